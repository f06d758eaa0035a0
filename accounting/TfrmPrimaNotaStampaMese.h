#pragma once
// The cash book of one month, from an opening balance typed or computed.
#include "accounting/print_form_bases.h"

class TfrmPrimaNotaStampaMese : public StampaPrimaNotaMese {
public:
    explicit TfrmPrimaNotaStampaMese(ui::Application& app);
    // The option's opening balance plus every cash movement before the month.
    void CalcolaClick();
    // Code 86, with whatever opening balance the box holds.
    void SpeedButton6Click();
};

extern TfrmPrimaNotaStampaMese* frmPrimaNotaStampaMese;
