#pragma once
// The list of supplier categories, searched by description; its editor is frmCategorieFornitori.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmCategorieFornitori_Griglia : public ui::Form {
public:
    explicit TfrmCategorieFornitori_Griglia(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Ricerca Per Descrizione"};
    ui::Edit Edit1{&Panel1, "Edit1"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmCategorieFornitori_Griglia"};
    // Avanti, Aggiungi (also the supplier card's quick add: lista.insert()), Elimina, Ricarica, the search.
    listcard::ListProtocol lista;
};

extern TfrmCategorieFornitori_Griglia* frmCategorieFornitori_Griglia;
