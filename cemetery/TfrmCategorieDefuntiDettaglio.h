#pragma once
// The card of una categoria dei defunti: the current row of its list's query.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/form_services.h"
#include "shared/list_card.h"

class TfrmCategorieDefuntiDettaglio : public ui::Form, public RegistryCard {
public:
    explicit TfrmCategorieDefuntiDettaglio(ui::Application& app);
    void showCard() override { salvataggio.show(); }

    listcard::CardToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    ui::DBEdit DBEdit1;

    // Salva, Indietro, Annulla; `salvataggio.failed` is the save-refused flag, the form's `modified` the
    // unsaved-changes flag.
    listcard::CardSaving salvataggio;
};

extern TfrmCategorieDefuntiDettaglio* frmCategorieDefuntiDettaglio;
