// The small registries' forms drawn in real windows, offscreen, as PNG files under the build folder.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"
#include "registries/TfrmAspetto.h"
#include "registries/TfrmCategorieClienti.h"
#include "registries/TfrmCategorieClienti_Griglia.h"
#include "registries/TfrmCategorieFornitori.h"
#include "registries/TfrmCategorieFornitori_Griglia.h"
#include "registries/TfrmGrigliaIva.h"
#include "registries/TfrmModificaIva.h"
#include "registries/TfrmPorto.h"
#include "registries/TfrmReparti.h"
#include "registries/TfrmRepartiDett.h"
#include "registries/small_registry_forms.h"
#include "shared/Tform_DB.h"
#include "support/archive_fixture.h"

namespace {

// Draws each small registry form through the Qt back end into a PNG file and reads the file back
// to see that something was painted. The data module and the forms are created first, then the
// archive is connected and given sample rows, then the queries are opened, so the forms are drawn
// with data behind them. The main window is only an empty form that the application creates before
// the others.
struct MainWindow : ui::Form {
    explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
};
MainWindow* mainWindow = nullptr;

TEST(SmallRegistriesOnTheDesktop, EveryFormIsDrawn) {
    // Declared first and so destroyed last, after the application and the back end.
    testing_support::ArchiveFixture archive;
    desktop::QtBackEnd backEnd;
    ui::Application app(backEnd);
    app.createForm(mainWindow);
    app.createForm(form_DB);
    registries::createSmallRegistryForms(app);
    form_DB->Connessione.connectionString = archive.connectionString();
    form_DB->Connessione.open();
    form_DB->Connessione.execute("insert into Reparti (Descrizione, Numero) values ('Fiori', 1), ('Lapidi', 2)");
    form_DB->Connessione.execute(
        "insert into Iva (Descrizione, Iva, NumeroRepartoFiscale) values ('Ordinaria', 22, 1)");
    form_DB->Connessione.execute("insert into ClientiCategoria (Descrizione, ColoreCategoria) values ('Agenzie', 255)");
    form_DB->Connessione.execute("insert into FornitorCategoria (Descrizione) values ('Marmisti')");
    form_DB->Connessione.execute("insert into FatturaAspetto (Descrizione) values ('Cartoni')");
    form_DB->Connessione.execute("insert into FatturaPorto (Codice, Descrizione) values ('EXW', 'Franco fabbrica')");
    // Opened after the inserts, so the rows just stored are among those read.
    for (db::Query* q : {&form_DB->TableReparti, &form_DB->TableIva, &form_DB->TablePa_Natura,
                         &form_DB->TableCategoriaClienti, &form_DB->TableCategorieFornitori, &form_DB->TableAspetto,
                         &form_DB->TablePorto})
        q->open();

    // The pictures go to a "screens" folder beside the test program's own folder.
    const std::filesystem::path folder = std::filesystem::path(TEST_PROGRAM_DIR).parent_path() / "screens";
    std::filesystem::create_directories(folder);
    for (ui::Form* form : std::initializer_list<ui::Form*>{
             frmReparti, frmRepartiDett, frmGrigliaIva, frmModificaIva, frmCategorieClienti_Griglia,
             frmCategorieClienti, frmCategorieFornitori_Griglia, frmCategorieFornitori, frmAspetto, frmPorto}) {
        // Names the form in the message of any check that fails in this round.
        SCOPED_TRACE(form->name());
        const std::string file = (folder / (form->name() + ".png")).string();
        desktop::renderFormToPng(*form, file);
        QImage image(QString::fromStdString(file));
        // A missing or unreadable file ends the test here, as the checks below need an image.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), form->clientWidth);
        bool drawn = false;
        // Every fourth pixel in both directions is compared with the top left one, stopping at the
        // first that differs; a picture of one flat colour fails.
        for (int y = 0; y < image.height() && !drawn; y += 4)
            for (int x = 0; x < image.width() && !drawn; x += 4) drawn = image.pixel(x, y) != image.pixel(0, 0);
        EXPECT_TRUE(drawn);
    }
}

}  // namespace
