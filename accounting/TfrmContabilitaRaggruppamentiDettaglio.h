#pragma once
// The card of one grouping: the one row of its own query, with the class it belongs to.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmContabilitaRaggruppamentiDettaglio : public ui::Form {
public:
    explicit TfrmContabilitaRaggruppamentiDettaglio(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    ui::DBEdit DBEdit2;
    ui::Label Label2{&Panel1, "Label2", "Classe"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::Button Button1{&Panel1, "Button1", "...."};

    // Salva, Indietro, Annulla (the new grouping removed without a question).
    listcard::CardSaving salvataggio;

    // The card of the grouping's class (or of the class list's current one), to edit its description.
    void Button1Click();
};

extern TfrmContabilitaRaggruppamentiDettaglio* frmContabilitaRaggruppamentiDettaglio;
