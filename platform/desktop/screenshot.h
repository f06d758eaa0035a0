#pragma once
// Pictures of forms drawn offscreen, for looking at a screen without a display. A program started with
// "--screenshot <FormName> <file.png>" writes the named form's picture instead of running.
#include <optional>
#include <string>

#include <QImage>

#include "platform/ui/application.h"

namespace desktop {

// The form's window as it is drawn (built when needed); a hidden form is drawn without showing it. The
// form's application must run on the desktop back end (std::logic_error otherwise).
QImage renderForm(ui::Form& form);
// Writes renderForm as a PNG file; std::runtime_error naming the file when it cannot be written.
void renderFormToPng(ui::Form& form, const std::string& path);

struct ScreenshotRequest {
    std::string form;  // instance or class name (frmGrigliaBanche, TfrmGrigliaBanche)
    std::string file;
};
// The "--screenshot <FormName> <file.png>" arguments, if given.
std::optional<ScreenshotRequest> screenshotRequest(int argc, const char* const* argv);
// Shows the requested form of the application and writes its picture. Returns the program's exit code:
// 0, or 1 with the reason on standard error when the form is unknown or the file cannot be written.
int takeScreenshot(ui::Application& app, const ScreenshotRequest& request);

}  // namespace desktop
