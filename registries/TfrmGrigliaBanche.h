#pragma once
// The list of the firm's banks, with its search boxes; its card is AnaBanca.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmGrigliaBanche : public ui::Form {
public:
    explicit TfrmGrigliaBanche(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::GroupBox GroupBox1{this, "GroupBox1", "Cerca Per:"};
    ui::Label Label1{&GroupBox1, "Label1", "Descrizione"};
    ui::Edit Edit2{&GroupBox1, "Edit2"};
    ui::Label Label2{&GroupBox1, "Label2", "Comune"};
    ui::Edit Edit4{&GroupBox1, "Edit4"};
    ui::Label Label3{&GroupBox1, "Label3", "Iban"};
    ui::Edit Edit3{&GroupBox1, "Edit3"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmGrigliaBanche_Griglia"};
    // Avanti, Aggiungi (also the quick add of the other screens: lista.insert()), Elimina, Ricarica, the search.
    listcard::ListProtocol lista;
};

extern TfrmGrigliaBanche* frmGrigliaBanche;
