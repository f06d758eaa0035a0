#pragma once
// The card of one department: the current row of the department list's query.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmRepartiDett : public ui::Form {
public:
    explicit TfrmRepartiDett(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    ui::DBEdit DBEdit2;
    ui::Label Label2{&Panel1, "Label2", "Numero Reparto Fiscale"};
    ui::DBEdit DBEdit3;

    // Salva, Indietro, Annulla; `salvataggio.failed` is the save-refused flag, `modified` the unsaved-changes flag.
    listcard::CardSaving salvataggio;
};

extern TfrmRepartiDett* frmRepartiDett;
