/*
 * Shows a block of text lines in a modal window, from which the user copies the whole or the
 * selected part to the clipboard.
 */
#include "shell/TfrmIndirizziEmail.h"

TfrmIndirizziEmail* frmIndirizziEmail = nullptr;

TfrmIndirizziEmail::TfrmIndirizziEmail(ui::Application& app) : ui::Form(app, "frmIndirizziEmail") {
    setCaption("Indirizzi Email");
    windowState = ui::WindowState::Maximized;
    clientWidth = 800;
    clientHeight = 560;
    borderIcons = ui::BorderIcons::helpOnly();
    helpContext = 2820;
    RichEdit1.align = ui::Align::Client;
    RichEdit1.wordWrap = false;  // both scroll bars
    RichEdit1.popupMenu = &PopupMenu1;
    Cop1.onClick = [this] { Cop1Click(); };
    Copia1.onClick = [this] { Copia1Click(); };
    SpeedButton1.onClick = [this] { SpeedButton1Click(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
}

void TfrmIndirizziEmail::showAddresses(const std::vector<std::string>& lines) {
    // The lines go in first, because showModal returns only once the window is closed.
    RichEdit1.setLines(lines);
    showModal();
}

void TfrmIndirizziEmail::Cop1Click() {
    // The copy works on the selection, so everything is selected first.
    RichEdit1.selectAll();
    RichEdit1.copyToClipboard();
}

void TfrmIndirizziEmail::Copia1Click() { RichEdit1.copyToClipboard(); }

// Goes through the F1 key, so the button and the keyboard share one path.
void TfrmIndirizziEmail::SpeedButton1Click() { application().simulateKey(ui::Key::F1); }

void TfrmIndirizziEmail::spdIndietroClick() { close(); }
