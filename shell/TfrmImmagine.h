#pragma once
// The picture viewer: a picture that callers load, scaled to the window; a double click opens its file with
// the desktop's picture program.
#include <functional>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "shared/form_services.h"

class TfrmImmagine : public ui::Form, public PictureViewer {
public:
    explicit TfrmImmagine(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Image Image1{this, "Image1"};

    // Opens a file with the desktop's default program.
    std::function<void(const std::string&)> apriFile;

    // Empty first, then the file's picture; the viewer is shown without waiting.
    void showPicture(const std::string& file) override;
    void Image1DblClick();
    void spdIndietroClick();
};

extern TfrmImmagine* frmImmagine;
