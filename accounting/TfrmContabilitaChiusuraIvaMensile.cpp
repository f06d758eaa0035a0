/*
 * Hands the monthly type to SchedaChiusuraIva, under a form name of its own.
 */
#include "accounting/TfrmContabilitaChiusuraIvaMensile.h"

TfrmContabilitaChiusuraIvaMensile* frmContabilitaChiusuraIvaMensile = nullptr;

TfrmContabilitaChiusuraIvaMensile::TfrmContabilitaChiusuraIvaMensile(ui::Application& app) : SchedaChiusuraIva(app, "frmContabilitaChiusuraIvaMensile", TipoMensile()) {}
