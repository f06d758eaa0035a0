#pragma once
// The administrator password prompt: the typed text is shown as "*", Enter closes it.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class TfrmPass : public ui::Form {
public:
    explicit TfrmPass(ui::Application& app);
    ui::Label Label1{this, "Label1", "Inserisci la Password"};
    ui::Edit Edit1{this, "Edit1"};
    void FormActivate();
    void Edit1KeyPress(char32_t& key);
};

extern TfrmPass* frmPass;
