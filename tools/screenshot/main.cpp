// Draws a form offscreen to a PNG: form_screenshot [--screenshot <FormName>] <file.png>. The forms it
// knows are the sample form's (frmEsempio).
#include <iostream>

#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/sample_form.h"
#include "platform/desktop/screenshot.h"

int main(int argc, char** argv) {
    auto request = desktop::screenshotRequest(argc, argv);
    if (!request && argc == 2) request = desktop::ScreenshotRequest{"frmEsempio", argv[1]};
    if (!request) {
        std::cerr << "usage: form_screenshot <file.png> | form_screenshot --screenshot <FormName> <file.png>\n";
        return 2;
    }
    desktop::SampleForm* form = nullptr;  // outlives the application, which lets it go
    desktop::QtBackEnd backEnd;
    ui::Application app(backEnd);
    app.createForm(form);
    return desktop::takeScreenshot(app, *request);
}
