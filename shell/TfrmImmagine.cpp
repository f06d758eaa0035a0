/*
 * Shows a picture file fitted to the window and, on a double click, hands the same file to the
 * desktop through apriFile.
 */
#include "shell/TfrmImmagine.h"

#include <filesystem>

#include "platform/os/process.h"
#include "shared/Tform_DB.h"

TfrmImmagine* frmImmagine = nullptr;

TfrmImmagine::TfrmImmagine(ui::Application& app) : ui::Form(app, "frmImmagine") {
    setCaption("Visualizza Immagine");
    windowState = ui::WindowState::Maximized;
    clientWidth = 800;
    clientHeight = 560;
    borderIcons = ui::BorderIcons::helpOnly();
    Image1.align = ui::Align::Client;
    Image1.center = true;
    Image1.proportional = true;
    // Kept in a member, so the way of opening can be replaced without touching the click handler.
    apriFile = [](const std::string& file) { os::openWithDesktop(file); };
    Image1.onDblClick = [this] { Image1DblClick(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
}

void TfrmImmagine::showPicture(const std::string& file) {
    PercorsoImmagine = file;
    Image1.picture.clear();
    Image1.picture.loadFromFile(file);
    show();
}

void TfrmImmagine::Image1DblClick() {
    std::error_code error;
    // With the error_code argument, a path that cannot be examined gives false instead of an
    // exception.
    if (!PercorsoImmagine.empty() && std::filesystem::exists(PercorsoImmagine, error)) apriFile(PercorsoImmagine);
}

void TfrmImmagine::spdIndietroClick() { close(); }
