#pragma once
// The list of article categories; its card is frmCategoriePrezziarDett.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmCategoriePrezziar : public ui::Form {
public:
    explicit TfrmCategoriePrezziar(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Ricerca Per Descrizione"};
    ui::Edit Edit1{&Panel1, "Edit1"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmCategoriePrezziar"};
    // Avanti, Aggiungi (also the article card's new-category entry: lista.insert()), Elimina, Ricarica, the
    // search.
    listcard::ListProtocol lista;
};

extern TfrmCategoriePrezziar* frmCategoriePrezziar;
