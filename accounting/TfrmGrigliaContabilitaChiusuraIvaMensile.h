#pragma once
// The list of the monthly VAT settlements; its card is frmContabilitaChiusuraIvaMensile.
#include "accounting/settlement_form_bases.h"

class TfrmGrigliaContabilitaChiusuraIvaMensile : public ListaChiusureIva {
public:
    explicit TfrmGrigliaContabilitaChiusuraIvaMensile(ui::Application& app);
};

extern TfrmGrigliaContabilitaChiusuraIvaMensile* frmGrigliaContabilitaChiusuraIvaMensile;
