#pragma once
// The card of one monthly VAT settlement.
#include "accounting/settlement_form_bases.h"

class TfrmContabilitaChiusuraIvaMensile : public SchedaChiusuraIva {
public:
    explicit TfrmContabilitaChiusuraIvaMensile(ui::Application& app);
};

extern TfrmContabilitaChiusuraIvaMensile* frmContabilitaChiusuraIvaMensile;
