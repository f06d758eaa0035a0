/*
 * A form with a single input, the account list, on which both buttons of the panel work: one sets
 * its key, the other reads it.
 */
#pragma once
// The account whose situation is printed (code 29) over the period of the accounting print form.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

class TfrmStampaSituazioneConto : public ui::Form {
public:
    explicit TfrmStampaSituazioneConto(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Conto"};
    // Shows the Conto text but holds the row's ID as its key, and the key is what the print uses.
    ui::DBLookupComboBox DBLookupComboBox2{&Panel1, "DBLookupComboBox2"};
    ui::SpeedButton SpeedButton14{&Panel1, "SpeedButton14", "..."};
    ui::Button btnStampaSituazioneConto{&Panel1, "btnStampaSituazioneConto", "Situazione Conto"};

    void SpeedButton14Click();
    void btnStampaSituazioneContoClick();
};

extern TfrmStampaSituazioneConto* frmStampaSituazioneConto;
