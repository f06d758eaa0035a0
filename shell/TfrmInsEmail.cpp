/*
 * Sets up a centred dialog for one line of text; its only button closes the window and neither
 * checks nor stores what was typed.
 */
#include "shell/TfrmInsEmail.h"

TfrmInsEmail* frmInsEmail = nullptr;

TfrmInsEmail::TfrmInsEmail(ui::Application& app) : ui::Form(app, "frmInsEmail") {
    setCaption("Inserisci Email");
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    bounds.width = 492;
    bounds.height = 245;
    Label1.focusControl = &txtEmail;
    txtEmail.bounds.width = 360;
    spdIndietro.onClick = [this] { spdIndietroClick(); };
}

void TfrmInsEmail::spdIndietroClick() { close(); }
