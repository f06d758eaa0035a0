#pragma once
// The choice of the scanner to use when several are installed; made for one question and then dropped.
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"

class TfrmSceltaScanner : public ui::Form {
public:
    explicit TfrmSceltaScanner(ui::Application& app);

    ui::Label lblScanner{this, "lblScanner", "Scanner disponibili"};
    ui::ListBox lstScanner{this, "lstScanner"};
    ui::Button btnScegli{this, "btnScegli", "Scegli"};
    ui::Button btnAnnulla{this, "btnAnnulla", "Annulla"};

    // Shows the descriptions with the first one selected; the index chosen, or -1 when the user cancelled.
    int scegli(const std::vector<std::string>& descrizioni);
};
