#pragma once
// The list of municipalities, with its search panel; its card is frmComuniDett.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/form_services.h"
#include "shared/list_card.h"

class TfrmGrigliaComuni : public ui::Form, public RegistryList {
public:
    explicit TfrmGrigliaComuni(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Cerca Per:"};
    ui::Label Label2{&Panel1, "Label2", "Descrizione"};
    ui::Edit Edit2{&Panel1, "Edit2"};
    ui::Label Label3{&Panel1, "Label3", "Provincia"};
    ui::Edit Edit4{&Panel1, "Edit4"};
    ui::Label Label4{&Panel1, "Label4", "Cap"};
    ui::Edit txtCap{&Panel1, "txtCap"};
    ui::Label Label5{&Panel1, "Label5", "Codice Istat"};
    ui::Edit Edit3{&Panel1, "Edit3"};
    ui::Label Label6{&Panel1, "Label6", "Codice Belfiore"};
    ui::Edit Edit1{&Panel1, "Edit1"};
    ui::Label Label7{&Panel1, "Label7", "Prefisso"};
    ui::Edit Edit5{&Panel1, "Edit5"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmGrigliaComuni_Griglia"};
    // Avanti, Aggiungi (also the quick add of the customer, supplier, deceased and staff cards: lista.insert()),
    // Elimina, Ricarica, the search.
    listcard::ListProtocol lista;
    // RegistryList
    bool addRow() override { return lista.insert(); }
    bool pickRow() override { return lista.pick(); }
};

extern TfrmGrigliaComuni* frmGrigliaComuni;
