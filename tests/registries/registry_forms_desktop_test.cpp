// Every form of the registries drawn in a real window, offscreen, as a PNG file under the build folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <filesystem>

#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"
#include "registries/TfrmClientiDett.h"
#include "registry_forms_fixture.h"

namespace {

// An empty form with only a name, created ahead of the registries' own forms.
struct MainWindow : ui::Form {
    explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
};
MainWindow* mainWindow = nullptr;

TEST(RegistriesOnTheDesktop, EveryFormIsDrawn) {
    // The order of these three matters: they are destroyed in reverse, so the application goes
    // before the back end it was built on, and the archive goes last.
    testing_support::ArchiveFixture archive;
    desktop::QtBackEnd backEnd;
    ui::Application app(backEnd);
    app.createForm(mainWindow);
    programForms().create(app, registryFormNames());
    // form_DB can be used only once the forms have been created, and its connection has to be open
    // before the inserts and queries that follow.
    form_DB->Connessione.connectionString = archive.connectionString();
    form_DB->Connessione.open();
    form_DB->Connessione.execute(
        "insert into Bank (Banca, Via, Comune, Cap, Provincia, Iban, SaldoInizioAnno, Annullato) values "
        "('Credito Emiliano', 'Via Emilia 12', 'Bologna', '40100', 'BO', 'IT60X0542811101000000123456', 1250.5, false), "
        "('Banca d''Alba', 'Piazza Duomo 3', 'Alba', '12051', 'CN', 'IT02A0306909606100000063223', 0, false)");
    form_DB->Connessione.execute("insert into Reparti (Descrizione, Numero) values ('Fiori', 1), ('Lapidi', 2)");
    form_DB->Connessione.execute(
        "insert into Iva (Descrizione, Iva, NumeroRepartoFiscale) values ('Ordinaria', 22, 1)");
    form_DB->Connessione.execute("insert into ClientiCategoria (Descrizione, ColoreCategoria) values ('Agenzie', 255)");
    form_DB->Connessione.execute("insert into FornitorCategoria (Descrizione) values ('Marmisti')");
    form_DB->Connessione.execute("insert into FatturaAspetto (Descrizione) values ('Cartoni')");
    form_DB->Connessione.execute("insert into FatturaPorto (Codice, Descrizione) values ('EXW', 'Franco fabbrica')");
    form_DB->Connessione.execute(
        "insert into Clienti (Codice, NominativoVisualizzato, Cliente, Citta, IdPaese, Annullato) values "
        "('1', 'Rossi Mario', 'Rossi Mario', 'Alba', 'IT', false)");
    // Opened after the inserts, so the sample rows are there at the first read and the lists are
    // not drawn empty.
    for (db::Query* q : {&form_DB->Table5, &form_DB->Table7, &form_DB->Table8, &form_DB->TableReparti,
                         &form_DB->TableIva, &form_DB->TablePa_Natura, &form_DB->TableCategoriaClienti,
                         &form_DB->TableCategorieFornitori, &form_DB->TableAspetto, &form_DB->TablePorto,
                         &form_DB->TableModPaga, &form_DB->TableCategoriePrezziar, &form_DB->TableNazioni})
        q->open();

    // A "screens" folder beside the one named by TEST_PROGRAM_DIR. Creating it again is harmless
    // when it already exists.
    const std::filesystem::path folder = std::filesystem::path(TEST_PROGRAM_DIR).parent_path() / "screens";
    std::filesystem::create_directories(folder);
    for (const ui::FormEntry& entry : registries::forms()) {
        SCOPED_TRACE(entry.name);
        ui::Form& form = *entry.instance();
        const std::string file = (folder / (form.name() + ".png")).string();
        desktop::renderFormToPng(form, file);
        QImage image(QString::fromStdString(file));
        // Ends the test at the first picture that cannot be read, since there would be no pixels
        // to compare.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), form.clientWidth);
        // Samples every fourth pixel in both directions and stops at the first that differs from
        // the top left corner. A picture in one plain colour fails; so would one whose drawing
        // fell entirely between the samples.
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; y += 4)
            for (int x = 0; x < image.width() && !drawn; x += 4) drawn = image.pixel(x, y) != image.pixel(0, 0);
        EXPECT_TRUE(drawn);
    }
}

// The lists of the card's lookups (countries, municipalities) hold long names: read, they must not widen its
// columns until the card falls into one column that scrolls, its tool bar out of sight.
TEST(RegistriesOnTheDesktop, TheCustomerCardFitsItsWindowOnceItsListsAreRead) {
    testing_support::ArchiveFixture archive;
    desktop::QtBackEnd backEnd;
    ui::Application app(backEnd);
    app.createForm(mainWindow);
    programForms().create(app, registryFormNames());
    form_DB->Connessione.connectionString = archive.connectionString();
    form_DB->Connessione.open();
    for (db::Query* q : {&form_DB->Table7, &form_DB->Table8, &form_DB->TableCategoriaClienti, &form_DB->TableModPaga,
                         &form_DB->TableNazioni, &form_DB->TableProvince})
        q->open();
    // Without a long list of countries the layout would not be put to the test, so a short one
    // stops here.
    ASSERT_GT(form_DB->TableNazioni.recordCount(), 100);
    TfrmClientiDett& card = *frmClientiDett;
    card.show();
    // Qt shows and lays out widgets while handling events, so sizes are worth reading only after
    // this.
    QApplication::processEvents();
    QWidget* window = backEnd.widget(card)->window();
    // The limit used further down is the window's height, so it must first be the designed one; a
    // window that had grown would hide the problem.
    ASSERT_EQ(window->height(), card.clientHeight);
    auto* scroll = window->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // A visible bar would mean that the contents are taller than the window.
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    for (ui::TabSheet* page : {&card.TabSheet1, &card.TabSheet2}) {
        // Only the active page has its controls on show, so each page is brought forward and laid
        // out before it is measured.
        card.PageControl1.setActivePage(page);
        QApplication::processEvents();
        for (const ui::Control* c : page->children()) {
            QWidget* w = backEnd.widget(*c);
            // Controls without a widget, or hidden ones, have no position to check.
            if (!w || !w->isVisible()) continue;
            // A widget's own position is relative to its parent, so its corner is mapped to the
            // window first. QRect counts the bottom inclusively: a control at 100 with a height of
            // 20 ends at 119.
            const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
            EXPECT_LE(r.bottom(), window->height()) << c->name();
        }
    }
    card.hide();
}

}  // namespace
