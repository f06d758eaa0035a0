#pragma once
// One e-mail address typed by hand; the text left in txtEmail when the dialog closes is the result.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

class TfrmInsEmail : public ui::Form {
public:
    explicit TfrmInsEmail(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Label Label1{this, "Label1", "email"};
    ui::Edit txtEmail{this, "txtEmail"};

    void spdIndietroClick();
};

extern TfrmInsEmail* frmInsEmail;
