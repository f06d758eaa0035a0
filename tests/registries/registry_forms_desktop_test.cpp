// The registries' lists and cards drawn in real windows, offscreen, as PNG files under the build folder.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <initializer_list>

#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"
#include "registries/TAnaBanca.h"
#include "registries/TfrmAspetto.h"
#include "registries/TfrmCategorieClienti.h"
#include "registries/TfrmCategorieClienti_Griglia.h"
#include "registries/TfrmCategorieFornitori.h"
#include "registries/TfrmCategorieFornitori_Griglia.h"
#include "registries/TfrmGrigliaBanche.h"
#include "registries/TfrmGrigliaIva.h"
#include "registries/TfrmModificaIva.h"
#include "registries/TfrmPorto.h"
#include "registries/TfrmReparti.h"
#include "registries/TfrmRepartiDett.h"
#include "registries/bank_and_municipality_forms.h"
#include "registries/small_registry_forms.h"
#include "shared/Tform_DB.h"
#include "support/archive_fixture.h"

namespace {

// The main window and the data module on a fresh archive, in the Qt back end.
class RegistriesOnTheDesktop : public ::testing::Test {
protected:
    struct MainWindow : ui::Form {
        explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
    };

    RegistriesOnTheDesktop() {
        app.createForm(mainWindow);
        app.createForm(form_DB);
        registries::createBankAndMunicipalityForms(app);
        registries::createSmallRegistryForms(app);
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
    }

    // Each form becomes a PNG of its width with something drawn on it.
    static void expectDrawn(std::initializer_list<ui::Form*> forms) {
        const std::filesystem::path folder = std::filesystem::path(TEST_PROGRAM_DIR).parent_path() / "screens";
        std::filesystem::create_directories(folder);
        for (ui::Form* form : forms) {
            SCOPED_TRACE(form->name());
            const std::string file = (folder / (form->name() + ".png")).string();
            desktop::renderFormToPng(*form, file);
            QImage image(QString::fromStdString(file));
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.width(), form->clientWidth);
            bool drawn = false;
            for (int y = 0; y < image.height() && !drawn; y += 4)
                for (int x = 0; x < image.width() && !drawn; x += 4) drawn = image.pixel(x, y) != image.pixel(0, 0);
            EXPECT_TRUE(drawn);
        }
    }

    testing_support::ArchiveFixture archive;
    desktop::QtBackEnd backEnd;
    ui::Application app{backEnd};
    MainWindow* mainWindow = nullptr;
};

TEST_F(RegistriesOnTheDesktop, BankListAndCardAreDrawn) {
    form_DB->Connessione.execute(
        "insert into Bank (Banca, Via, Comune, Cap, Provincia, Iban, SaldoInizioAnno, Annullato) values "
        "('Credito Emiliano', 'Via Emilia 12', 'Bologna', '40100', 'BO', 'IT60X0542811101000000123456', 1250.5, false), "
        "('Banca d''Alba', 'Piazza Duomo 3', 'Alba', '12051', 'CN', 'IT02A0306909606100000063223', 0, false), "
        "('Banca Popolare', 'Via Verdi 7', 'Modena', '41121', 'MO', 'IT40S0542811101000000123457', 300, false)");
    for (db::Query* q : {&form_DB->Table5, &form_DB->Table8}) q->open();
    expectDrawn({frmGrigliaBanche, AnaBanca});
}

TEST_F(RegistriesOnTheDesktop, EverySmallRegistryFormIsDrawn) {
    form_DB->Connessione.execute("insert into Reparti (Descrizione, Numero) values ('Fiori', 1), ('Lapidi', 2)");
    form_DB->Connessione.execute(
        "insert into Iva (Descrizione, Iva, NumeroRepartoFiscale) values ('Ordinaria', 22, 1)");
    form_DB->Connessione.execute("insert into ClientiCategoria (Descrizione, ColoreCategoria) values ('Agenzie', 255)");
    form_DB->Connessione.execute("insert into FornitorCategoria (Descrizione) values ('Marmisti')");
    form_DB->Connessione.execute("insert into FatturaAspetto (Descrizione) values ('Cartoni')");
    form_DB->Connessione.execute("insert into FatturaPorto (Codice, Descrizione) values ('EXW', 'Franco fabbrica')");
    for (db::Query* q : {&form_DB->TableReparti, &form_DB->TableIva, &form_DB->TablePa_Natura,
                         &form_DB->TableCategoriaClienti, &form_DB->TableCategorieFornitori, &form_DB->TableAspetto,
                         &form_DB->TablePorto})
        q->open();
    expectDrawn({frmReparti, frmRepartiDett, frmGrigliaIva, frmModificaIva, frmCategorieClienti_Griglia,
                 frmCategorieClienti, frmCategorieFornitori_Griglia, frmCategorieFornitori, frmAspetto, frmPorto});
}

}  // namespace
