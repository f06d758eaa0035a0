#pragma once
// Shown while a scanner sends its image: which device, and Annulla to stop. The scan runs as soon as the window
// is up; the window closes when it ends.
#include <functional>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"

class TfrmAcquisizione : public ui::Form {
public:
    explicit TfrmAcquisizione(ui::Application& app);

    ui::Label lblStato{this, "lblStato"};
    ui::Button btnAnnulla{this, "btnAnnulla", "Annulla"};

    // Shows the window and runs the scan in it; the scan asks `prosegui` between blocks of data, which lets the
    // user act and tells whether Annulla was pressed.
    void esegui(const std::string& dispositivo, const std::function<void(const std::function<bool()>& prosegui)>& scan);
    bool annullata() const { return annulla_; }

private:
    std::function<void()> lavoro_;
    bool annulla_ = false;
};
