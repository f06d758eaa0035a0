/*
 * Turns a form into an image or a PNG file, and serves the command-line request for one.
 * screenshotRequest picks the form name and file out of the arguments, takeScreenshot looks the
 * form up, and renderFormToPng saves what renderForm grabs from the window. Failures travel as
 * exceptions up to takeScreenshot, which turns them into exit code 1.
 */
#include "platform/desktop/screenshot.h"

#include <cstring>
#include <iostream>
#include <stdexcept>

#include <QApplication>
#include <QWidget>

#include "platform/desktop/form_window.h"
#include "platform/desktop/qt_back_end.h"

namespace desktop {

QImage renderForm(ui::Form& form) {
    auto* backEnd = dynamic_cast<QtBackEnd*>(&form.application().backEnd());
    if (!backEnd) throw std::logic_error("form " + form.name() + " does not run on the desktop back end");
    FormWindow& w = backEnd->window(form);
    QWidget& top = w.window();
    if (top.isVisible()) {
        // A window already on show is grabbed as it is, once its waiting events, such as repaints,
        // have run.
        QApplication::processEvents();
        return top.grab().toImage();
    }
    // Shown off the screen for the drawing, with its events kept from the form.
    w.quiet = true;
    w.refreshAll();
    // Must be set before show(), or the window would appear on the screen.
    top.setAttribute(Qt::WA_DontShowOnScreen, true);
    top.show();
    QApplication::processEvents();
    w.relayout();
    QImage image = top.grab().toImage();
    top.hide();
    top.setAttribute(Qt::WA_DontShowOnScreen, false);
    // Cleared only after hide(), so that the hiding is kept from the form as well.
    w.quiet = false;
    return image;
}

void renderFormToPng(ui::Form& form, const std::string& path) {
    if (!renderForm(form).save(QString::fromStdString(path), "PNG"))
        throw std::runtime_error("Impossibile scrivere il file " + path);
}

std::optional<ScreenshotRequest> screenshotRequest(int argc, const char* const* argv) {
    // Two more arguments must follow the switch: with argc 4 it is found only at index 1.
    for (int i = 1; i + 2 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0) return ScreenshotRequest{argv[i + 1], argv[i + 2]};
    return std::nullopt;
}

int takeScreenshot(ui::Application& app, const ScreenshotRequest& request) {
    ui::Form* form = app.findForm(request.form);
    if (!form) {
        std::cerr << "no form named " << request.form << "\n";
        return 1;
    }
    try {
        // Drawn without being shown: nothing the form does when it opens (start-up steps, questions) runs.
        renderFormToPng(*form, request.file);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace desktop
