/*
 * Runs the report printing code on a fixture archive and checks its results: the text of exported
 * PDFs, exit codes, error texts, and the preview's pages and zoom. A test stores a request in the
 * database first, through ScriviRichiestaStampa or richiestaEsportazione, and only then starts the
 * code that reads it, so a change to the TempStampa row has to fall between the two steps. The
 * preview is driven in two ways: with the fixture's test back end, where a script registered
 * beforehand acts as the user, and with the Qt back end, where widget sizes and pixels can be
 * measured.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QWheelEvent>

#include "apps/stampa/TfrmAnteprima.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"
#include "platform/db/errors.h"
#include "platform/os/process.h"
#include "report_program_fixture.h"

namespace {

namespace fs = std::filesystem;

// The absent strings matter as much as the present ones: they show that the request's selection
// reached the report. Code 49 prints one customer's form, so Verdi Lucia must be missing, while
// the list of code 1 counts two customers and leaves out Neri Franco. The invoice figures belong
// together: 22% of 1.234,50 is 271,59, and the sum is 1.506,09.
TEST_F(ReportProgramFolder, AnExportWritesThePdfOfTheRecordOrOfTheList) {
    struct Case {
        int codice;
        // Both lists are matched as plain substrings, in no order, so a short entry such as Verdi
        // also rules out a longer text that contains it.
        std::vector<std::string> presenti, assenti;
    } cases[] = {
        {49,
         {"Onoranze Bianchi s.r.l.", "Via Garibaldi 12 - 20121 Milano (MI)", "Informativa sul trattamento dei dati",
          "Rossi Mario", "RSSMRA70A01F205X", "Via Roma 5", "20100 Milano (MI)", "Firma dell'interessato",
          "Stampato il", "Pagina 1 di 1"},
         {"Verdi Lucia"}},
        {1, {"Elenco clienti", "Rossi Mario", "Verdi Lucia", "09876543210", "Clienti in elenco: 2"}, {"Neri Franco"}},
        {30, {"Elenco fatture di vendita", "05/03/2024", "Rossi Mario", "1.234,50", "271,59", "1.506,09"}, {"Verdi"}},
        {33, {"Elenco note di credito", "09/03/2024", "Verdi Lucia", "122,00"}, {"Rossi"}},
        {2, {"Elenco articoli e servizi", "LAP01", "Lapide in marmo", "1.234,50", "22%"}, {}},
        {3, {"Elenco fornitori", "Marmi Carrara s.p.a.", "11122233344"}, {}},
        {104, {"Contratti per defunti", "Bianchi Carlo", "15/01/2024"}, {}},
        // No definition: the table of the statement's columns under the report's title.
        {9, {"Prima nota", "Nessun dato da stampare."}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codice);
        const std::string testo = esporta(c.codice);
        for (const std::string& t : c.presenti) EXPECT_NE(testo.find(t), std::string::npos) << t << "\n" << testo;
        for (const std::string& t : c.assenti) EXPECT_EQ(testo.find(t), std::string::npos) << t;
    }
}

TEST_F(ReportProgramFolder, AFailingStatementEndsTheProgramWithTheStatement) {
    const std::string istruzione = "SELECT Clienti.Inesistente FROM Clienti";
    std::string erroreDb;
    // The statement is run here first to learn the database's own wording of the error, which the
    // program's output must then repeat.
    try {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(istruzione);
        q.open();
    } catch (const db::DatabaseError& e) {
        erroreDb = e.what();
    }
    // Without an error text the statement would have succeeded and the comparison below would
    // prove nothing.
    ASSERT_FALSE(erroreDb.empty());
    const std::string pdf = cartella + "fallita.pdf";
    // An export already exists at the target path, so the test can tell whether a failed run
    // leaves it as it was.
    os::writeTextFile(pdf, "esportazione precedente", os::TextEncoding::Utf8);
    richiestaEsportazione(1, pdf);
    // The request must be written first, or there would be no row to change. The update has no
    // condition, so it replaces the statement in whatever rows TempStampa holds.
    form_DB->Connessione.execute("update TempStampa set Query = '" + DuplicaApici(istruzione) + "'");

    // Runs the built program as a separate process, so the exit code and the error stream are
    // those a calling program would get.
    const os::ProcessResult esito = os::runAndWaitCapturingErrors(cartella + "Stampa");
    EXPECT_EQ(esito.exitCode, 1);
    EXPECT_EQ(esito.errorOutput, "Impossibile eseguire l'istruzione del report: " + erroreDb + "\n\n" + istruzione + "\n");
    EXPECT_EQ(os::readTextFile(pdf), "esportazione precedente");  // nothing half written over it
}

TEST_F(ReportProgram, PrintModeShowsThePreviewAndPrintsFromIt) {
    // Enough customers for three pages.
    for (int i = 1; i <= 120; ++i)
        form_DB->Connessione.execute("insert into Clienti (NominativoDocumenti, Annullato) values ('Cliente " +
                                     std::to_string(1000 + i) + "', false)");
    form_DB->Connessione.execute("update opzioni set StampanteDefault = false");
    // The options were changed by direct SQL, so the open TableOpzioni has to be read again to see
    // the new value.
    form_DB->TableOpzioni.requery();
    // The request is written from this global, so it has to be set before ScriviRichiestaStampa.
    CodiceStampa = 1;
    ASSERT_TRUE(form_DB->ScriviRichiestaStampa());

    // Stands in for the printer: it records the calls and returns a destination name, which the
    // preview then shows after "Inviato a".
    struct StampanteDiProva : stampa::Stampante {
        std::vector<std::pair<size_t, bool>> stampe;  // pages, printer asked
        std::string stampa(const stampa::Documento& d, bool scegli) override {
            stampe.emplace_back(d.pagine.size(), scegli);
            return "Stampa su file (PDF)";
        }
    } stampante;
    std::vector<std::string> stati;
    // The script must be registered before EseguiAnteprima, which shows the form modally and
    // returns only once the script has closed it with spdIndietro.
    backEnd.onModal("frmAnteprima", [&](ui::Form& f) {
        auto& a = static_cast<TfrmAnteprima&>(f);
        EXPECT_EQ(a.caption(), "Anteprima di stampa - Elenco clienti");
        EXPECT_FALSE(a.imgPagina.picture.empty());
        EXPECT_FALSE(a.spdPrecedente.enabled());
        stati.push_back(a.StatusBar1.simpleText);
        ui::test::click(a.spdSuccessiva);
        stati.push_back(a.StatusBar1.simpleText);
        ui::test::click(a.spdSuccessiva);
        stati.push_back(a.StatusBar1.simpleText);
        EXPECT_FALSE(a.spdSuccessiva.enabled());
        ui::test::click(a.spdStampa);
        stati.push_back(a.StatusBar1.simpleText);
        ui::test::click(a.spdIndietro);
    });
    EXPECT_EQ(stampa::EseguiAnteprima(form_DB->Connessione, ambiente, app, stampante), 0);
    // One text before the first click, one after each page step and one after printing; the total
    // of three pages rests on the 120 customers added above.
    EXPECT_EQ(stati, (std::vector<std::string>{"Pagina 1 di 3", "Pagina 2 di 3", "Pagina 3 di 3",
                                               "Inviato a Stampa su file (PDF)"}));
    // The count is asserted first because the next line indexes the vector.
    ASSERT_EQ(stampante.stampe.size(), 1u);
    EXPECT_EQ(stampante.stampe[0], std::make_pair(size_t{3}, true));  // Setup: the printer is asked for
}

TEST_F(ReportProgram, PrintModeTellsWhyNothingIsShown) {
    // Returns no destination name. Neither run below gets as far as printing, since no form is
    // shown.
    struct NessunaStampante : stampa::Stampante {
        std::string stampa(const stampa::Documento&, bool) override { return {}; }
    } stampante;
    // No request has been written yet, so the first run finds nothing for this workstation; the
    // second finds a row whose code is 0. Both end with 1.
    backEnd.expectMessage("Nessuna richiesta di stampa per la postazione " + NomeComputerLocale +
                              ": il programma di stampa si avvia dalle stampe di Quiescia.",
                          ui::IDOK, "Stampa");
    EXPECT_EQ(stampa::EseguiAnteprima(form_DB->Connessione, ambiente, app, stampante), 1);
    CodiceStampa = 0;
    ASSERT_TRUE(form_DB->ScriviRichiestaStampa());
    backEnd.expectMessage("La richiesta di stampa non indica alcun report da stampare.", ui::IDOK, "Stampa");
    EXPECT_EQ(stampa::EseguiAnteprima(form_DB->Connessione, ambiente, app, stampante), 1);
    EXPECT_TRUE(backEnd.shownForms().empty());
}

TEST_F(ReportProgram, BadExportRequestsAreRefusedWithTheirReason) {
    const std::string pdf = cartella + "rifiutata.pdf";
    struct Case {
        const char* nome;
        // SET clause applied to the stored request; when empty, the request stays as
        // richiestaEsportazione wrote it.
        std::string modifica;  // of the request row
        std::string file;
        // Expected beginning of the error text. An empty one marks the case that must succeed
        // instead.
        std::string motivo;
    } cases[] = {
        {"another export format", "TipoEsportazione = 2", pdf,
         "Il formato di esportazione 2 non è disponibile: il programma di stampa esporta in PDF."},
        {"no export file", "FileEsportazione = ''", pdf, "La richiesta di esportazione non indica il file da scrivere."},
        {"a folder that does not exist", "", cartella + "manca/rifiutata.pdf",
         "Impossibile scrivere il file di esportazione " + cartella + "manca/rifiutata.pdf: "},
        {"a statement that changes data", "Query = 'DELETE FROM Clienti'", pdf,
         "L'istruzione del report non è una selezione di dati e non viene eseguita:\nDELETE FROM Clienti"},
        {"a report file outside the program folder is not read", "NomeReport = '/etc/passwd'", pdf, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        // A PDF left by an earlier case would falsify the existence check at the end of the loop.
        fs::remove(pdf);
        richiestaEsportazione(1, c.file);
        if (!c.modifica.empty()) form_DB->Connessione.execute("update TempStampa set " + c.modifica);
        std::ostringstream errori;
        const int esito = stampa::EseguiEsportazione(form_DB->Connessione, ambiente, errori);
        // Here the report name points at a file elsewhere. The export still succeeds, with the
        // name used for the title; root: would appear in the text if the file itself had been
        // read.
        if (c.motivo.empty()) {
            EXPECT_EQ(esito, 0) << errori.str();
            const std::string testo = testoPdf(pdf);
            EXPECT_NE(testo.find("passwd"), std::string::npos);  // the plain table, titled by the file's name
            EXPECT_EQ(testo.find("root:"), std::string::npos);
            continue;
        }
        EXPECT_EQ(esito, 1);
        // Compared as a prefix, because the message about the missing folder may go on after its
        // colon with a cause the test does not fix.
        EXPECT_EQ(errori.str().substr(0, c.motivo.size()), c.motivo) << errori.str();
        EXPECT_FALSE(fs::exists(pdf));
    }
    // The DELETE request is judged by its effect too: the three customers of the archive are still
    // there after the loop.
    db::Query clienti(&form_DB->Connessione);
    clienti.sql.setText("select * from Clienti");
    clienti.open();
    EXPECT_EQ(clienti.recordCount(), 3);
}

// Every report code prints something right on the fixture archive: its designed layout when the program folder
// has one, else the table of its statement, under the report's title.
TEST_F(ReportProgram, EveryCodePrintsItsLayoutOrATable) {
    const std::string pdf = cartella + "codice.pdf";
    for (int codice = 1; codice <= 104; ++codice) {
        SCOPED_TRACE(codice);
        fs::remove(pdf);
        richiestaEsportazione(codice, pdf);
        bool interrompi = false;
        // Looks up the request for the same code, to learn the report name from which the expected
        // title follows.
        const auto r = RichiestaPerCodice(*form_DB, codice, interrompi);
        ASSERT_TRUE(r);
        const std::string nome = r->report.empty() ? r->orizzontale : r->report;
        const std::string definizione = ambiente.cartella + nome;
        const std::string titolo = os::fileExists(definizione)
                                       ? stampa::LeggiDefinizione(os::readTextFile(definizione), nome).titolo
                                       : stampa::TitoloDelReport(nome);
        std::ostringstream errori;
        ASSERT_EQ(stampa::EseguiEsportazione(form_DB->Connessione, ambiente, errori), 0) << errori.str();
        const std::string testo = testoPdf(pdf);
        EXPECT_NE(testo.find(titolo), std::string::npos) << titolo << "\n" << testo;
        // The total is left open, since the number of pages depends on the report.
        EXPECT_NE(testo.find("Pagina 1 di "), std::string::npos);
    }
}

// The preview in a real window, offscreen: the page fills the window under the tool bar.
TEST_F(ReportProgram, ThePreviewOpensInARealWindow) {
    CodiceStampa = 49;
    ASSERT_TRUE(form_DB->ScriviRichiestaStampa());
    const stampa::Lavoro lavoro =
        stampa::PreparaLavoro(form_DB->Connessione, stampa::RichiestaDellaPostazione(form_DB->Connessione, ambiente),
                              ambiente);
    desktop::QtBackEnd desktop;
    ui::Application finestre(desktop);
    TfrmAnteprima& anteprima = finestre.createForm(frmAnteprima);
    // The form is created directly, not through EseguiAnteprima, so its picture has to be loaded
    // by hand before it is drawn.
    anteprima.imgPagina.picture.loadFromBytes(stampa::ImmaginePagina(lavoro.documento, 0, 110));
    const std::string png = cartella + "anteprima.png";
    desktop::renderFormToPng(anteprima, png);
    const QImage immagine(QString::fromStdString(png));
    ASSERT_FALSE(immagine.isNull());
    // Mostly the white of the page in the middle of the window.
    const QRgb centro = immagine.pixel(immagine.width() / 2, immagine.height() / 2);
    // qGray runs from 0 for black to 255 for white; over 200 accepts paper white and light shades
    // but not a dark or middle grey.
    EXPECT_GT(qGray(centro), 200);
}

// The preview opens as wide as its window, the text readable, and zooms: the whole page, larger, smaller, and with
// Ctrl and the mouse wheel.
TEST_F(ReportProgram, ThePreviewZooms) {
    CodiceStampa = 49;
    ASSERT_TRUE(form_DB->ScriviRichiestaStampa());
    const stampa::Lavoro lavoro =
        stampa::PreparaLavoro(form_DB->Connessione, stampa::RichiestaDellaPostazione(form_DB->Connessione, ambiente),
                              ambiente);
    desktop::QtBackEnd desktop;
    ui::Application finestre(desktop);
    TfrmAnteprima& anteprima = finestre.createForm(frmAnteprima);
    anteprima.imgPagina.picture.loadFromBytes(stampa::ImmaginePagina(lavoro.documento, 0, 150));
    anteprima.show();
    // Qt lays out and resizes widgets while handling events, so they are processed before each
    // size is read.
    QApplication::processEvents();
    // The cast gives null when the control is not backed by a scroll area; the asserts stop the
    // test before a null pointer is used.
    auto* area = qobject_cast<QScrollArea*>(desktop.widget(anteprima.imgPagina));
    ASSERT_NE(area, nullptr);
    auto* pagina = qobject_cast<QLabel*>(area->widget());
    ASSERT_NE(pagina, nullptr);
    // The viewport is the visible part without scroll bars, which is the room the page has to fit.
    const int larghezza = area->viewport()->width();
    EXPECT_GT(larghezza, 0);
    // First as wide as the window (on a screen of a usual width, the text as large as on paper).
    EXPECT_NEAR(pagina->width(), larghezza, 30);

    desktop.widget(anteprima.spdPaginaIntera)->setFocus();
    anteprima.spdPaginaIntera.userClick();
    QApplication::processEvents();
    EXPECT_LE(pagina->height(), area->viewport()->height());
    EXPECT_LE(pagina->width(), larghezza);
    // Height of the fitted page, the base for the zoom steps: a page of 800 pixels goes to 1000 on
    // a step up, then back to 800 and on to 640 with two steps down.
    const int intera = pagina->height();

    anteprima.spdIngrandisci.userClick();
    QApplication::processEvents();
    EXPECT_NEAR(pagina->height(), intera * 1.25, 3);
    anteprima.spdRiduci.userClick();
    anteprima.spdRiduci.userClick();
    QApplication::processEvents();
    EXPECT_NEAR(pagina->height(), intera / 1.25, 3);

    // Ctrl and the wheel over the page: a step larger per notch.
    const int prima = pagina->height();
    // Qt counts wheel turns in eighths of a degree, so a delta of 120 is one ordinary notch of 15
    // degrees; the control modifier turns it from scrolling into zooming.
    QWheelEvent rotella(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                        Qt::NoScrollPhase, false);
    QApplication::sendEvent(area->viewport(), &rotella);
    QApplication::processEvents();
    EXPECT_NEAR(pagina->height(), prima * 1.25, 3);
    anteprima.spdLarghezza.userClick();
    QApplication::processEvents();
    EXPECT_NEAR(pagina->width(), larghezza, 30);
    anteprima.hide();
}

// Printing into a file proposes the options' export folder, else the user's documents folder.
TEST_F(ReportProgram, PrintingToAFileProposesTheExportFolder) {
    const std::string esportazioni = ::testing::TempDir() + "esportati_stampa";
    // The first call needs a folder that exists; create_directories also accepts one left by an
    // earlier run.
    fs::create_directories(esportazioni);
    form_DB->Connessione.execute("update opzioni set CartellaEsportazioneDocumenti = '" + esportazioni + "'");
    EXPECT_EQ(stampa::CartellaEsportazione(form_DB->Connessione), esportazioni);
    // A configured folder that is missing counts as none: the result is empty, not the path.
    form_DB->Connessione.execute("update opzioni set CartellaEsportazioneDocumenti = '" + esportazioni + "/manca'");
    EXPECT_EQ(stampa::CartellaEsportazione(form_DB->Connessione), "");
}

}  // namespace
