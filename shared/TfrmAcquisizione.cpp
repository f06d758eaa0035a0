/*
 * Runs a scan inside a modal window. esegui stores the job and shows the window, whose activation
 * starts the job and closes the window when it returns. The callback given to the scan dispatches
 * pending messages and then reads annulla_, so a click on Annulla takes effect at the scan's next
 * call.
 */
#include "shared/TfrmAcquisizione.h"

#include <utility>

TfrmAcquisizione::TfrmAcquisizione(ui::Application& app) : ui::Form(app, "frmAcquisizione") {
    setCaption("Acquisizione immagine");
    position = ui::FormPosition::ScreenCenter;
    borderStyle = ui::BorderStyle::Dialog;
    borderIcons = ui::BorderIcons::helpOnly();
    clientWidth = 460;
    clientHeight = 80;
    lblStato.focusControl = &btnAnnulla;
    lblStato.bounds = {8, 12, 444, 17};
    btnAnnulla.bounds = {358, 44, 94, 25};
    btnAnnulla.hint = "Ferma l'acquisizione";
    btnAnnulla.showHint = true;
    btnAnnulla.onClick = [this] { annulla_ = true; };
    // The scan runs once the window shows, inside its own modal showing, and closes it at the end.
    onActivate = [this] {
        if (!lavoro_) return;
        // Emptied before the call, so a second activation during the scan finds nothing to start.
        auto lavoro = std::exchange(lavoro_, nullptr);
        lavoro();
        setModalResult(ui::mrOk);
        endModalIfDone();
    };
    onCloseQuery = [this](bool& puoChiudere) { puoChiudere = !lavoro_ && modalResult() != ui::mrNone; };
}

void TfrmAcquisizione::esegui(const std::string& dispositivo,
                              const std::function<void(const std::function<bool()>& prosegui)>& scan) {
    annulla_ = false;
    lblStato.setCaption("Acquisizione dallo scanner " + dispositivo + " in corso...");
    lavoro_ = [this, scan] {
        scan([this] {
            application().processMessages();
            return !annulla_;
        });
    };
    showModal();
}
