#pragma once
// The customer picker: the main archive's customers, searched by name, VAT number and tax code; the body
// editor's "Cerca" takes the invoice's customer from it.
#include "editor/TForm1.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace billora {

// Set by "Avanti" when a customer was chosen; the caller clears it before and after.
inline bool CessionarioScelto = false;

class TfrmGriglia_CessionarioCommittente : public ui::Form {
public:
    explicit TfrmGriglia_CessionarioCommittente(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdAggiorna{&ToolBar1, "spdAggiorna", "Ricarica"};
    ui::SpeedButton SpeedButton2{&ToolBar1, "SpeedButton2", "Indietro"};
    ui::SpeedButton SpeedButton3{&ToolBar1, "SpeedButton3", "Avanti"};
    ui::GroupBox GroupBox1{this, "GroupBox1", "Cerca Per:"};
    ui::Label Label1{&GroupBox1, "Label1", "Denominaz."};
    ui::Edit Edit2{&GroupBox1, "Edit2"};
    ui::Label Label2{&GroupBox1, "Label2", "Cognome"};
    ui::Edit Edit5{&GroupBox1, "Edit5"};
    ui::Label Label3{&GroupBox1, "Label3", "P.Iva"};
    ui::Edit Edit3{&GroupBox1, "Edit3"};
    ui::Label Label4{&GroupBox1, "Label4", "Nome"};
    ui::Edit Edit4{&GroupBox1, "Edit4"};
    ui::Label Label5{&GroupBox1, "Label5", "Cod. Fisc."};
    ui::Edit Edit6{&GroupBox1, "Edit6"};
    ui::Button Button1{&GroupBox1, "Button1", "Reset"};
    ui::DBGrid DBGrid1;
    MenuGriglia PopupMenu1;

    // The search: each filled box keeps the customers whose column begins with its text; cancelled customers
    // are never offered.
    void Edit2Change();
    // The boxes emptied and the filter removed.
    void Button1Click();
    void SpeedButton3Click();
};

extern TfrmGriglia_CessionarioCommittente* frmGriglia_CessionarioCommittente;

}  // namespace billora
