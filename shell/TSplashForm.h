#pragma once
// The window shown while the program creates its forms; it ends the program when no printer is installed.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class TSplashForm : public ui::Form {
public:
    explicit TSplashForm(ui::Application& app);
    ui::Panel Panel1{this, "Panel1"};
    ui::Image Image1{&Panel1, "Image1"};
    ui::Label Label1{&Panel1, "Label1", "Quiescia"};
    ui::Panel Bevel1{&Panel1, "Bevel1"};
    ui::Label Label2{&Panel1, "Label2", "sto Caricando..."};
    // False when the program must end.
    bool FormActivate();
};

extern TSplashForm* SplashForm;
