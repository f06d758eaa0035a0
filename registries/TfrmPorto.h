#pragma once
// The one-record editor of the carriage terms, with a navigator instead of a list.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/form_services.h"

class TfrmPorto : public ui::Form, public RecordEditor {
public:
    explicit TfrmPorto(ui::Application& app);

    ui::Panel Panel2{this, "Panel2"};
    ui::DBNavigator DBNavigator2;
    ui::Button Button3{&Panel2, "Button3", "-"};
    ui::Button Button4{&Panel2, "Button4", "+"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Codice (incoterms)"};
    ui::DBEdit DBEdit1;
    ui::Label Label2{&Panel1, "Label2", "Descrizione"};
    ui::DBEdit DBEdit2;
    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdSalva{&ToolBar1, "spdSalva", "Salva"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};

    // The last save was refused: Indietro keeps the editor open. `modified` is the unsaved-changes flag.
    bool salvataggioFallito = false;

    // "-": deletes the current row after asking.
    void Button3Click();
    // "+": a new row, stored only when saved; also the documents' quick add.
    void Button4Click();
    void spdSalvaClick();
    // RecordEditor
    void addRecord() override;
    void showRecord() override { showModal(); }
    void spdIndietroClick();

private:
    // The required fields, each with its message.
    bool completo();
};

extern TfrmPorto* frmPorto;
