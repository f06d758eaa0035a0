#pragma once
// The list of deceased persons, also the deceased picker of the contracts; its card is frmDefuntiDettaglio.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/menu.h"
#include "shared/list_card.h"

class TfrmGrigliaDefunti : public ui::Form {
public:
    explicit TfrmGrigliaDefunti(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Ricerche Per :"};
    ui::Label Label2{&Panel1, "Label2", "Defunto"};
    ui::Edit Edit1{&Panel1, "Edit1"};
    ui::Label Label3{&Panel1, "Label3", "Cod. Fiscale"};
    ui::Edit Edit4{&Panel1, "Edit4"};
    ui::Label Label4{&Panel1, "Label4", " Note"};
    ui::Edit Edit5{&Panel1, "Edit5"};
    ui::Label Label5{&Panel1, "Label5", "Categoria"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::Label Label6{&Panel1, "Label6", "Area"};
    ui::DBLookupComboBox DBLookupComboBox2{&Panel1, "DBLookupComboBox2"};
    ui::BitBtn Filtra{&Panel1, "Filtra", "cerca"};
    ui::BitBtn BitBtn3{&Panel1, "BitBtn3", "reset"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmGrigliaDefunti"};
    ui::MenuItem Selezionatutti1{&PopupMenu1, "Selezionatutti1", "Seleziona tutti"};

    // True while the list serves as a picker; DefuntoScelto tells that it was left with a deceased.
    bool SelezioneDefunto = false;
    bool DefuntoScelto = false;

    // Avanti (or the chosen deceased in picker mode), Aggiungi (also the contract card's new deceased:
    // lista.insert()), Elimina, Ricarica, the search on "cerca", Enter and the lookups, "reset"; the launcher's
    // lista.open() and the pickers' lista.pick().
    listcard::ListProtocol lista;
};

extern TfrmGrigliaDefunti* frmGrigliaDefunti;
