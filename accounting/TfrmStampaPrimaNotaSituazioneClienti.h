#pragma once
// The cash-book situation of the customers: their documents and cash-book rows, of one customer or all, over
// a period that may be open on either side.
#include "accounting/print_form_bases.h"

class TfrmStampaPrimaNotaSituazioneClienti : public SituazionePrimaNota {
public:
    explicit TfrmStampaPrimaNotaSituazioneClienti(ui::Application& app);
    // Code 84 for what the boxes hold; no box is required.
    void SpeedButton4Click();
};

extern TfrmStampaPrimaNotaSituazioneClienti* frmStampaPrimaNotaSituazioneClienti;
