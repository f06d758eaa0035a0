/*
 * Sets up the shared settlement list for the monthly type; as the card comes through a lambda, its
 * form may be created after this one.
 */
#include "accounting/TfrmGrigliaContabilitaChiusuraIvaMensile.h"

#include "accounting/TfrmContabilitaChiusuraIvaMensile.h"

TfrmGrigliaContabilitaChiusuraIvaMensile* frmGrigliaContabilitaChiusuraIvaMensile = nullptr;

TfrmGrigliaContabilitaChiusuraIvaMensile::TfrmGrigliaContabilitaChiusuraIvaMensile(ui::Application& app)
    : ListaChiusureIva(app, "frmGrigliaContabilitaChiusuraIvaMensile", TipoMensile(),
                       []() -> SchedaChiusuraIva* { return frmContabilitaChiusuraIvaMensile; },
                       "Sei sicuro di voler eliminare questa mensilità ?") {}
