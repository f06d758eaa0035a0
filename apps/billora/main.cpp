// Billora: the invoice list, whose first activation connects the invoice archive and the main archive. Started
// by the main program with one argument; "--screenshot <Form> <file.png>" writes a picture of a form instead.
#include <exception>
#include <string>
#include <vector>

#include "apps/common/archive_schema.h"
#include "editor/billora_program.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
    desktop::QtBackEnd backEnd;
    ui::Application app(backEnd);
    try {
        apps::showArchiveAmounts();
        const auto richiesta = desktop::screenshotRequest(argc, argv);
        std::vector<std::string> argomenti(argv + 1, argv + argc);
        // A picture is drawn, not run: the forms need no caller.
        if (richiesta) argomenti = {"--screenshot"};
        billora::CreaProgramma(app, argomenti);
        if (richiesta) return desktop::takeScreenshot(app, *richiesta);
        if (app.terminated()) return 0;
        app.run();
    } catch (const std::exception& e) {
        app.showException(e);
    }
    return 0;
}
