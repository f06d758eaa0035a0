#pragma once
// The cash-book situation of the suppliers: their purchase documents and cash-book rows, of one supplier or
// all, between two dates.
#include "accounting/print_form_bases.h"

class TfrmStampaPrimaNotaSituazioneFornitori : public SituazionePrimaNota {
public:
    explicit TfrmStampaPrimaNotaSituazioneFornitori(ui::Application& app);
    // Code 85, once both dates hold something.
    void SpeedButton4Click();
};

extern TfrmStampaPrimaNotaSituazioneFornitori* frmStampaPrimaNotaSituazioneFornitori;
