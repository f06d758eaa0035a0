#pragma once
// The cash book of one month and one bank, from the bank's opening balance typed or computed.
#include "accounting/print_form_bases.h"

class TfrmPrimaNotaStampaBanca : public StampaPrimaNotaMese {
public:
    explicit TfrmPrimaNotaStampaBanca(ui::Application& app);

    ui::Label Label4{&Panel1, "Label4", "Banca"};
    ui::DBLookupComboBox DBLookupComboBox4{&Panel1, "DBLookupComboBox4"};

    // The bank's own opening balance plus the bank's cash movements before the month.
    void CalcolaClick();
    // Code 87, with whatever opening balance the box holds.
    void SpeedButton6Click();

private:
    bool bancaScelta();
};

extern TfrmPrimaNotaStampaBanca* frmPrimaNotaStampaBanca;
