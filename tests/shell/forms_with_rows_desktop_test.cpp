// Every form of the program on an archive that holds rows with long values (long names, amounts in the millions,
// dates), laid out in a real window offscreen: what shows values that depend on rows reads whole.
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop/layout_check.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"
#include "registries/TfrmTrovaRegCassa.h"
#include "sales/TfrmTrovaFattura.h"
#include "sales/credit_note_import.h"
#include "shared/Tform_DB.h"
#include "shell/TForm1.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"
#include "support/rows_fixture.h"

namespace {

std::vector<ui::PageControl*> pageControls(ui::Control& c) {
    std::vector<ui::PageControl*> found;
    for (ui::Control* k : c.children()) {
        if (auto* pages = dynamic_cast<ui::PageControl*>(k)) found.push_back(pages);
        for (ui::PageControl* p : pageControls(*k)) found.push_back(p);
    }
    return found;
}

TEST(EveryFormOnTheDesktop, ReadsWholeWithRowsInIt) {
    testing_support::ArchiveFixture archive;
    testing_support::fillWithLongRows(archive.connectionString());
    desktop::QtBackEnd backEnd;
    ui::Application app(backEnd);
    app.printerSource = [] { return std::vector<std::string>{"Stampa su file (PDF)"}; };
    CreaProgramma(app);
    form_DB->Connessione.connectionString = archive.connectionString();
    form_DB->Connessione.open();
    Form1->cmdConnessioneClick();  // every table the program opens at start
    // The finders show what their search found.
    db::Query& fatture = form_DB->TableTrovaFattura;
    fatture.sql.setText(sales::SqlFattureDelCliente(1));
    fatture.open();
    ASSERT_GT(fatture.recordCount(), 0);
    frmTrovaRegCassa->spdAggiornaClick();
    // And the searches the screens open themselves, on what they find first.
    for (db::Query* q : form_DB->queries()) {
        if (q->active() || q->sql.text().empty()) continue;
        try {
            q->open();
        } catch (const std::exception&) {
            // a statement that waits for its screen's values
        }
    }
    ASSERT_GT(form_DB->TableCercaPrimaNota.recordCount(), 0);
    ASSERT_GT(form_DB->TableContrattiRighe.recordCount(), 0);
    // The pictures, to look at: <build>/tests/screens-rows/<instance name>.png.
    const std::filesystem::path folder = std::filesystem::path(TEST_PROGRAM_DIR).parent_path() / "tests" / "screens-rows";
    std::filesystem::create_directories(folder);
    for (const ui::FormEntry& entry : programForms().entries()) {
        ui::Form* form = entry.instance();
        ASSERT_NE(form, nullptr) << entry.name;
        for (const std::string& fault : desktop::layoutFaults(*form)) ADD_FAILURE() << fault;
        desktop::renderFormToPng(*form, (folder / (form->name() + ".png")).string());
        for (ui::PageControl* pages : pageControls(*form)) {
            ui::TabSheet* active = pages->activePage();
            for (ui::TabSheet* sheet : pages->pages()) {
                if (sheet == active || !sheet->tabVisible()) continue;
                pages->setActivePage(sheet);
                desktop::renderFormToPng(*form, (folder / (form->name() + "-" + sheet->name() + ".png")).string());
            }
            pages->setActivePage(active);
        }
    }
}

}  // namespace
