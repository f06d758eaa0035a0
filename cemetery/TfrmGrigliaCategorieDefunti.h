#pragma once
// The list of le categorie dei defunti, searched by description; its card is frmCategorieDefuntiDettaglio.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/form_services.h"
#include "shared/list_card.h"

class TfrmGrigliaCategorieDefunti : public ui::Form, public ListLauncher, public RegistryList {
public:
    explicit TfrmGrigliaCategorieDefunti(ui::Application& app);
    void openList() override { lista.open(); }
    bool addRow() override { return lista.insert(); }
    bool pickRow() override { return lista.pick(); }

    listcard::ListToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Ricerca Per Descrizione"};
    ui::Edit Edit1{&Panel1, "Edit1"};
    ui::DBGrid DBGrid1;
    // Avanti, Aggiungi (also the quick add of the other screens: lista.insert()), Elimina, Ricarica, the search;
    // the launcher's lista.open().
    listcard::ListProtocol lista;
};

extern TfrmGrigliaCategorieDefunti* frmGrigliaCategorieDefunti;
