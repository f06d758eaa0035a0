// The bank list and card drawn in real windows, offscreen, as PNG files under the build folder.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"
#include "registries/TAnaBanca.h"
#include "registries/TfrmGrigliaBanche.h"
#include "registries/bank_and_municipality_forms.h"
#include "shared/Tform_DB.h"
#include "support/archive_fixture.h"

namespace {

// An empty form that takes the place of the main window, created before the others.
struct MainWindow : ui::Form {
    explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
};
MainWindow* mainWindow = nullptr;

// The two forms are filled from a real archive, drawn to files, and each file is read back, so a
// drawing that was not written or came out blank fails.
TEST(BanksOnTheDesktop, ListAndCardAreDrawn) {
    // The order of these three matters at the end as well: they are destroyed in reverse, so the
    // application goes before the back end it was given.
    testing_support::ArchiveFixture archive;
    desktop::QtBackEnd backEnd;
    ui::Application app(backEnd);
    app.createForm(mainWindow);
    app.createForm(form_DB);
    registries::createBankAndMunicipalityForms(app);
    // The connection belongs to form_DB and can be set up only once that form exists.
    form_DB->Connessione.connectionString = archive.connectionString();
    form_DB->Connessione.open();
    form_DB->Connessione.execute(
        "insert into Bank (Banca, Via, Comune, Cap, Provincia, Iban, SaldoInizioAnno, Annullato) values "
        "('Credito Emiliano', 'Via Emilia 12', 'Bologna', '40100', 'BO', 'IT60X0542811101000000123456', 1250.5, false), "
        "('Banca d''Alba', 'Piazza Duomo 3', 'Alba', '12051', 'CN', 'IT02A0306909606100000063223', 0, false), "
        "('Banca Popolare', 'Via Verdi 7', 'Modena', '41121', 'MO', 'IT40S0542811101000000123457', 300, false)");
    for (db::Query* q : {&form_DB->Table5, &form_DB->Table8}) q->open();

    const std::filesystem::path folder = std::filesystem::path(TEST_PROGRAM_DIR).parent_path() / "screens";
    std::filesystem::create_directories(folder);
    for (ui::Form* form : std::initializer_list<ui::Form*>{frmGrigliaBanche, AnaBanca}) {
        SCOPED_TRACE(form->name());
        const std::string file = (folder / (form->name() + ".png")).string();
        desktop::renderFormToPng(*form, file);
        QImage image(QString::fromStdString(file));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), form->clientWidth);
        bool drawn = false;
        // Every fourth pixel in both directions is compared with the top left corner, and the
        // search stops at the first that differs. An image of a single colour leaves drawn false.
        for (int y = 0; y < image.height() && !drawn; y += 4)
            for (int x = 0; x < image.width() && !drawn; x += 4) drawn = image.pixel(x, y) != image.pixel(0, 0);
        EXPECT_TRUE(drawn);
    }
}

}  // namespace
