// Draws forms offscreen to PNG files:
//   form_screenshot <file.png>                       the sample form with every kind of control (frmEsempio)
//   form_screenshot --screenshot <FormName> <file>   one form of the program, or the sample form
//   form_screenshot --all <folder>                   every form of the program, <instance name>.png each, and
//                                                    the sample form; what a user could not read is listed
#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/desktop/layout_check.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/sample_form.h"
#include "platform/desktop/screenshot.h"
#include "shell/quiescia_program.h"

namespace {

int drawAll(ui::Application& app, const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    int written = 0;
    int faults = 0;
    for (ui::Form* form : app.forms()) {
        const std::string file = (folder / (form->name() + ".png")).string();
        try {
            desktop::renderFormToPng(*form, file);
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            return 1;
        }
        ++written;
        for (const std::string& fault : desktop::layoutFaults(*form)) {
            std::cerr << fault << "\n";
            ++faults;
        }
    }
    std::cout << written << " forms drawn into " << folder.string() << "; " << faults << " layout faults\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto request = desktop::screenshotRequest(argc, argv);
    const bool all = argc == 3 && std::strcmp(argv[1], "--all") == 0;
    if (!request && !all && argc == 2) request = desktop::ScreenshotRequest{"frmEsempio", argv[1]};
    if (!request && !all) {
        std::cerr << "usage: form_screenshot <file.png> | form_screenshot --screenshot <FormName> <file.png> | "
                     "form_screenshot --all <folder>\n";
        return 2;
    }
    desktop::QtBackEnd backEnd;
    ui::Application app(backEnd);
    app.printerSource = [] { return std::vector<std::string>{"Stampa su file (PDF)"}; };
    // Drawn, not run: the forms are created as the program creates them, and nothing opens an archive.
    CreaProgramma(app);
    desktop::SampleForm* sample = nullptr;
    app.createForm(sample);
    if (all) return drawAll(app, argv[2]);
    return desktop::takeScreenshot(app, *request);
}
