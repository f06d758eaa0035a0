#pragma once
// The editor of one supplier category: the current row of the category list's query.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmCategorieFornitori : public ui::Form {
public:
    explicit TfrmCategorieFornitori(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    ui::DBEdit DBEdit2;

    // Salva, Indietro, Annulla; `salvataggio.failed` is the save-refused flag, `modified` the unsaved-changes flag.
    listcard::CardSaving salvataggio;
};

extern TfrmCategorieFornitori* frmCategorieFornitori;
