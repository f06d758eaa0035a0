/*
 * Sets up the shared settlement list for the quarterly type; the lambda reads the card's global
 * pointer when called, since it may still be null here.
 */
#include "accounting/TfrmGrigliaContabilitaChiusuraIva.h"

#include "accounting/TfrmContabilitaChiusuraIva.h"

TfrmGrigliaContabilitaChiusuraIva* frmGrigliaContabilitaChiusuraIva = nullptr;

TfrmGrigliaContabilitaChiusuraIva::TfrmGrigliaContabilitaChiusuraIva(ui::Application& app)
    : ListaChiusureIva(app, "frmGrigliaContabilitaChiusuraIva", TipoTrimestrale(),
                       []() -> SchedaChiusuraIva* { return frmContabilitaChiusuraIva; },
                       "Sei sicuro di voler eliminare questo Trimestre ?") {}
