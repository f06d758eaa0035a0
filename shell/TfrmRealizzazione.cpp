/*
 * Sets up the about box and wires its two buttons: help goes through a simulated F1, so it takes
 * the same route as the key itself, and back closes the window.
 */
#include "shell/TfrmRealizzazione.h"

TfrmRealizzazione* frmRealizzazione = nullptr;

TfrmRealizzazione::TfrmRealizzazione(ui::Application& app) : ui::Form(app, "frmRealizzazione") {
    setCaption("Realizzazione");
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    bounds.width = 868;
    bounds.height = 300;
    helpContext = 12000;
    Image1.autoSize = true;
    spdHelp.onClick = [this] { spdHelpClick(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
}

void TfrmRealizzazione::spdHelpClick() { application().simulateKey(ui::Key::F1); }

void TfrmRealizzazione::spdIndietroClick() { close(); }
