#pragma once
// The card of one quarterly VAT settlement.
#include "accounting/settlement_form_bases.h"

class TfrmContabilitaChiusuraIva : public SchedaChiusuraIva {
public:
    explicit TfrmContabilitaChiusuraIva(ui::Application& app);
};

extern TfrmContabilitaChiusuraIva* frmContabilitaChiusuraIva;
