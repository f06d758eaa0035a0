#pragma once
// The postal-code search over the street index of one municipality: a double click chooses the current row of
// TableIndirizzi, Indietro leaves without a choice.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmTrovaCap : public ui::Form {
public:
    explicit TfrmTrovaCap(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::GroupBox GroupBox1{this, "GroupBox1", "Cerca"};
    ui::Label Label1{&GroupBox1, "Label1", "Frazione"};
    ui::Edit Edit1{&GroupBox1, "Edit1"};
    ui::Label Label2{&GroupBox1, "Label2", "Indirizzo"};
    ui::Edit Edit2{&GroupBox1, "Edit2"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmTrovaCap"};
    // The search and the sort.
    listcard::ListProtocol lista;

    void spdIndietroClick();
    void DBGrid1DblClick();
};

extern TfrmTrovaCap* frmTrovaCap;
// The last postal-code search was left without a choice.
extern bool RicercaCapAnnullata;
