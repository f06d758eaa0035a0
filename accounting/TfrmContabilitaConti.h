#pragma once
// The card of one account: the one row of its own query, with the grouping it belongs to.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmContabilitaConti : public ui::Form {
public:
    explicit TfrmContabilitaConti(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    ui::DBEdit DBEdit2;
    ui::Label Label2{&Panel1, "Label2", "Raggruppamento"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::SpeedButton SpeedButton14{&Panel1, "SpeedButton14", "..."};

    // Salva, Indietro, Annulla (the new account removed without a question).
    listcard::CardSaving salvataggio;

    // The grouping picker, on the account's grouping; the grouping chosen becomes the account's.
    void SpeedButton14Click();
};

extern TfrmContabilitaConti* frmContabilitaConti;
