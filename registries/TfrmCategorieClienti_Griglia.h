#pragma once
// The list of customer categories, searched by description; its editor is frmCategorieClienti.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmCategorieClienti_Griglia : public ui::Form {
public:
    explicit TfrmCategorieClienti_Griglia(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Ricerca Per Descrizione"};
    ui::Edit Edit1{&Panel1, "Edit1"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmCategorieClienti_Griglia"};
    // Avanti, Aggiungi (also the customer card's quick add: lista.insert()), Elimina (the category's customers
    // lose their copy of its colour), Ricarica, the search.
    listcard::ListProtocol lista;
};

extern TfrmCategorieClienti_Griglia* frmCategorieClienti_Griglia;
