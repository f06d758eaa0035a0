// Draws forms offscreen to PNG files:
//   form_screenshot <file.png>                       the sample form with every kind of control (frmEsempio)
//   form_screenshot --screenshot <FormName> <file>   one form of the program, or the sample form
//   form_screenshot --all <folder>                   every form of the program, <instance name>.png each (and
//                                                    <instance name>-<page>.png for its other pages), and the
//                                                    sample form; what a user could not read is listed
//   form_screenshot --billora ...                    the same for the forms of Billora
//   form_screenshot --archive <file.mdb> --all ...   the forms of the program showing the rows of that archive
//                                                    (a copy: the program's start writes its workstation rows)
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "apps/common/archive_schema.h"
#include "platform/desktop/layout_check.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/sample_form.h"
#include "platform/desktop/screenshot.h"
#include "editor/billora_program.h"
#include "shared/Tform_DB.h"
#include "shell/TForm1.h"
#include "shell/quiescia_program.h"

namespace {

std::vector<ui::PageControl*> pageControls(ui::Control& c) {
    std::vector<ui::PageControl*> found;
    for (ui::Control* k : c.children()) {
        if (auto* pages = dynamic_cast<ui::PageControl*>(k)) found.push_back(pages);
        for (ui::PageControl* p : pageControls(*k)) found.push_back(p);
    }
    return found;
}

int drawAll(ui::Application& app, const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    int written = 0;
    int faults = 0;
    auto draw = [&](ui::Form& form, const std::string& name) {
        try {
            desktop::renderFormToPng(form, (folder / (name + ".png")).string());
            ++written;
            return true;
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            return false;
        }
    };
    for (ui::Form* form : app.forms()) {
        if (!draw(*form, form->name())) return 1;
        // The other pages of its page controls, <instance name>-<page>.png.
        for (ui::PageControl* pages : pageControls(*form)) {
            ui::TabSheet* active = pages->activePage();
            for (ui::TabSheet* sheet : pages->pages()) {
                if (sheet == active || !sheet->tabVisible()) continue;
                pages->setActivePage(sheet);
                if (!draw(*form, form->name() + "-" + sheet->name())) return 1;
            }
            pages->setActivePage(active);
        }
        for (const std::string& fault : desktop::layoutFaults(*form)) {
            std::cerr << fault << "\n";
            ++faults;
        }
    }
    std::cout << written << " pictures of " << app.forms().size() << " forms drawn into " << folder.string() << "; "
              << faults << " layout faults\n";
    return 0;
}

}  // namespace

// The program's tables opened on the archive as its start opens them, and the searches its screens open.
void openArchive(const std::string& file) {
    form_DB->Connessione.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file;
    form_DB->Connessione.open();
    Form1->cmdConnessioneClick();
    for (db::Query* q : form_DB->queries()) {
        if (q->active() || q->sql.text().empty()) continue;
        try {
            q->open();
        } catch (const std::exception&) {
            // a statement that waits for its screen's values
        }
    }
}

int main(int argc, char** argv) {
    std::string archive;
    if (argc > 2 && std::strcmp(argv[1], "--archive") == 0) {
        archive = argv[2];
        argc -= 2;
        argv[2] = argv[0];
        argv += 2;
    }
    const bool billoraForms = argc > 1 && std::strcmp(argv[1], "--billora") == 0;
    if (billoraForms) {
        --argc;
        ++argv;
        argv[0] = argv[-1];
    }
    auto request = desktop::screenshotRequest(argc, argv);
    const bool all = argc == 3 && std::strcmp(argv[1], "--all") == 0;
    if (!request && !all && argc == 2) request = desktop::ScreenshotRequest{"frmEsempio", argv[1]};
    if (!request && !all) {
        std::cerr << "usage: form_screenshot [--archive <file.mdb>] [--billora] <file.png> | form_screenshot "
                     "[--billora] --screenshot <FormName> <file.png> | form_screenshot [--billora] --all <folder>\n";
        return 2;
    }
    apps::showArchiveAmounts();
    desktop::SampleForm* form = nullptr;  // outlives the application, which lets it go
    desktop::QtBackEnd backEnd;
    ui::Application app(backEnd);
    app.printerSource = [] { return std::vector<std::string>{"Stampa su file (PDF)"}; };
    // Drawn, not run: the forms are created as the program creates them, and nothing opens an archive.
    if (billoraForms) {
        billora::CreaProgramma(app, {"--screenshot"});
    } else {
        CreaProgramma(app);
        app.createForm(form);
        if (!archive.empty()) openArchive(archive);
    }
    if (all) return drawAll(app, argv[2]);
    return desktop::takeScreenshot(app, *request);
}
