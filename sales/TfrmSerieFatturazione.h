#pragma once
// The registry of the number series: one series at a time, a navigator, "+" and "-"; Indietro saves.
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

class TfrmSerieFatturazione : public ui::Form {
public:
    explicit TfrmSerieFatturazione(ui::Application& app);

    ui::Panel Panel2{this, "Panel2"};
    ui::DBNavigator DBNavigator2;
    ui::Button Button3{&Panel2, "Button3", "-"};
    ui::Button Button4{&Panel2, "Button4", "+"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Serie"};
    ui::DBEdit DBEdit1{&Panel1, "DBEdit1"};
    ui::Label Label2{&Panel1, "Label2", "Descrizione"};
    ui::DBEdit DBEdit2{&Panel1, "DBEdit2"};
    ui::Label Label3{&Panel1, "Label3", "Note"};
    ui::DBEdit DBEdit3{&Panel1, "DBEdit3"};
    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdSalva{&ToolBar1, "spdSalva", "Salva"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};

    // The last save was refused: Indietro keeps the registry open. `modified` is the unsaved-changes flag.
    bool salvataggioFallito = false;

    // "-": deletes the current series after asking.
    void Button3Click();
    // "+": a new series, stored when saved.
    void Button4Click();
    void spdSalvaClick();
    void spdIndietroClick();

private:
    // Why the current row may not be stored, or empty.
    std::string motivoRifiuto();
};

extern TfrmSerieFatturazione* frmSerieFatturazione;
