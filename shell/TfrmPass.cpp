/*
 * Builds a small password box without border icons, moves the focus to its edit whenever the
 * window is activated, and ends with mrOk on Enter.
 */
#include "shell/TfrmPass.h"

TfrmPass* frmPass = nullptr;

TfrmPass::TfrmPass(ui::Application& app) : ui::Form(app, "frmPass") {
    setCaption("Password");
    clientWidth = 324;
    clientHeight = 75;
    position = ui::FormPosition::ScreenCenter;
    borderStyle = ui::BorderStyle::Dialog;
    borderIcons = {false, false, false, false};
    Label1.font.bold = true;
    Label1.focusControl = &Edit1;
    Edit1.passwordChar = U'*';
    onActivate = [this] { FormActivate(); };
    Edit1.onKeyPress = [this](char32_t& key) { Edit1KeyPress(key); };
}

void TfrmPass::FormActivate() { Edit1.setFocus(); }

void TfrmPass::Edit1KeyPress(char32_t& key) {
    if (key == U'\r') {
        // Zeroing the key consumes the Enter, so the edit does not handle it too.
        key = 0;
        setModalResult(ui::mrOk);
    }
}
