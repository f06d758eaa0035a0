#pragma once
// The field-help viewer: the FatturaPA description of the field whose "?" button was pressed, shown beside the
// window that asked for it.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace billora {

class TfrmDescrizioneFunzionali : public ui::Form {
public:
    explicit TfrmDescrizioneFunzionali(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdModifica{&ToolBar1, "spdModifica", "Indietro"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Codice"};
    ui::DBEdit DBEdit1;
    ui::Label Label2{&Panel1, "Label2", "Titolo"};
    ui::DBEdit DBEdit2;
    ui::Label Label3{&Panel1, "Label3", "Descrizione"};
    ui::DBMemo DBMemo1;

    void spdModificaClick();
};

extern TfrmDescrizioneFunzionali* frmDescrizioneFunzionali;

}  // namespace billora
