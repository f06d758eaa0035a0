/*
 * Hands the quarterly type to SchedaChiusuraIva, which supplies the card's behaviour.
 */
#include "accounting/TfrmContabilitaChiusuraIva.h"

TfrmContabilitaChiusuraIva* frmContabilitaChiusuraIva = nullptr;

TfrmContabilitaChiusuraIva::TfrmContabilitaChiusuraIva(ui::Application& app) : SchedaChiusuraIva(app, "frmContabilitaChiusuraIva", TipoTrimestrale()) {}
