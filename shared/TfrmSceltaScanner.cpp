/*
 * Builds a fixed modal dialog around one list and turns the user's answer into a position in the
 * vector that scegli was given. The buttons and a double click end the dialog through its modal
 * result, and a result other than mrOk counts as no choice.
 */
#include "shared/TfrmSceltaScanner.h"

TfrmSceltaScanner::TfrmSceltaScanner(ui::Application& app) : ui::Form(app, "frmSceltaScanner") {
    setCaption("Scelta dello scanner");
    position = ui::FormPosition::ScreenCenter;
    borderStyle = ui::BorderStyle::Dialog;
    borderIcons = ui::BorderIcons::helpOnly();
    clientWidth = 460;
    clientHeight = 220;
    lblScanner.focusControl = &lstScanner;
    lblScanner.bounds = {8, 8, 150, 17};
    lstScanner.bounds = {8, 28, 444, 150};
    btnScegli.bounds = {256, 186, 94, 25};
    btnAnnulla.bounds = {358, 186, 94, 25};
    btnScegli.modalResult = ui::mrOk;
    btnAnnulla.modalResult = ui::mrCancel;
    lstScanner.onDblClick = [this] { setModalResult(ui::mrOk); };
}

int TfrmSceltaScanner::scegli(const std::vector<std::string>& descrizioni) {
    lstScanner.setItems(descrizioni);
    // With no descriptions there is no row 0 to select, so the index is -1.
    lstScanner.setItemIndex(descrizioni.empty() ? -1 : 0);
    if (showModal() != ui::mrOk) return -1;
    return lstScanner.itemIndex();
}
