// Quiescia: one running copy per user session, the splash window while the forms are created, then the main
// window, whose first activation runs the start-up sequence. "--screenshot <Form> <file.png>" writes a
// picture of a form instead of running.
#include <exception>

#include "apps/common/archive_schema.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"
#include "platform/os/printers.h"
#include "platform/ui/application.h"
#include "shared/scanner.h"
#include "shell/TSplashForm.h"
#include "shell/quiescia_program.h"

int main(int argc, char** argv) {
    desktop::QtBackEnd backEnd;
    ui::Application app(backEnd);
    app.title = "Quiescia";
    app.printerSource = os::printerNames;
    os::SingleInstance istanza;
    try {
        apps::showArchiveAmounts();
        if (!IstanzaUnica(app, istanza)) return 0;
        TSplashForm splash(app);
        SplashForm = &splash;
        splash.show();
        app.processMessages();
        if (!splash.FormActivate()) return 0;
        CreaProgramma(app);
        splash.hide();
        if (const auto richiesta = desktop::screenshotRequest(argc, argv))
            return desktop::takeScreenshot(app, *richiesta);
        app.run();
        ScaricaTwain();
    } catch (const std::exception& e) {
        app.showException(e);
    }
    return 0;
}
