#pragma once
// The card of one class: the current row of the class query.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmContabilitaClassiDettaglio : public ui::Form {
public:
    explicit TfrmContabilitaClassiDettaglio(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    ui::DBEdit DBEdit2;

    // Salva, Indietro, Annulla (the new class removed without a question); `salvataggio.failed` is the
    // save-failed flag, `modified` the unsaved-changes flag.
    listcard::CardSaving salvataggio;
};

extern TfrmContabilitaClassiDettaglio* frmContabilitaClassiDettaglio;
