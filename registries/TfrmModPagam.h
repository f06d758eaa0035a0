#pragma once
// The list of payment methods; its card is frmModPagamDett.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/form_services.h"
#include "shared/list_card.h"

class TfrmModPagam : public ui::Form, public RegistryList {
public:
    explicit TfrmModPagam(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Ricerca Per Descrizione"};
    ui::Edit Edit1{&Panel1, "Edit1"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmModPagam_Griglia"};
    // Avanti, Aggiungi (also the quick add of the invoice windows and the supplier card: lista.insert()), Elimina,
    // Ricarica, the search.
    listcard::ListProtocol lista;
    // RegistryList
    bool addRow() override { return lista.insert(); }
    bool pickRow() override { return lista.pick(); }
};

extern TfrmModPagam* frmModPagam;
