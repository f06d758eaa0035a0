// Tidewell: started by the warehouse program with the mode (1 to 7) as its only argument, it runs one
// synchronisation job between this point of sale's archive and the firm's online database, showing the step
// and its progress, and ends by itself.
#include <exception>
#include <string>
#include <vector>

#include "apps/common/archive_schema.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"
#include "platform/os/system_info.h"
#include "platform/ui/application.h"
#include "shell/startup_files.h"
#include "sync/TForm1.h"

int main(int argc, char** argv) {
    desktop::QtBackEnd backEnd;
    ui::Application app(backEnd);
    app.title = "Tidewell";
    try {
        apps::showArchiveAmounts();
        std::vector<std::string> argomenti(argv + 1, argv + argc);
        tidewell::TForm1 form1(app, os::programFolder(), argomenti, [](const std::string& percorso) {
            return CostruisciStringaConnessione(percorso, LeggiAccountGruppoLavoro());
        });
        app.setMainForm(&form1);
        if (const auto richiesta = desktop::screenshotRequest(argc, argv))
            return desktop::takeScreenshot(app, *richiesta);
        app.run();
    } catch (const std::exception& e) {
        app.showException(e);
    }
    return 0;
}
