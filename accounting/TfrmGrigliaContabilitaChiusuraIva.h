#pragma once
// The list of the quarterly VAT settlements; its card is frmContabilitaChiusuraIva.
#include "accounting/settlement_form_bases.h"

class TfrmGrigliaContabilitaChiusuraIva : public ListaChiusureIva {
public:
    explicit TfrmGrigliaContabilitaChiusuraIva(ui::Application& app);
};

extern TfrmGrigliaContabilitaChiusuraIva* frmGrigliaContabilitaChiusuraIva;
