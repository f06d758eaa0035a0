// The main window's buttons as a user presses them: the lists they open, the notice of a screen the program does
// not have yet, the print requests, the programs and videos they start, the history and due-date tabs.
#include "einvoice/import_store.h"
#include <gtest/gtest.h>

#include <set>

#include "accounting/TfrmScadenziario.h"
#include "accounting/TfrmScadenziarioDettaglio.h"
#include "agenda/type_tables.h"
#include "cemetery/TfrmGrigliaCategorieDefunti.h"
#include "platform/os/process.h"
#include "platform/os/system_info.h"
#include "platform/ui/form_table.h"
#include "registries/TfrmArchivioTipologie.h"
#include "registries/TfrmCategorieClienti_Griglia.h"
#include "sales/TfrmGrigliaNoteCredito.h"
#include "startup_fixture.h"

namespace {

using ui::test::click;
using ui::test::type;

const char* const nonDisponibile = "Funzione non ancora disponibile";

// A list of a screen the program does not have yet, standing in under its instance name: a grid with the two name
// columns, and the search boxes the launchers empty.
template <const char* Nome>
struct ListaProva : ui::Form {
    // The members below are built before this body runs, although they are declared after it, so
    // the grid is ready to take its columns. Nome reaches the base as the form's name, by which
    // the tests and the launchers find it.
    explicit ListaProva(ui::Application& app) : ui::Form(app, Nome) {
        DBGrid1.addColumn("Cliente", "Cliente", 100);
        DBGrid1.addColumn("Fornitore", "Fornitore", 100);
    }
    ui::DBGrid DBGrid1{this, "DBGrid1"};
    ui::Edit Edit2{this, "Edit2"};
    ui::MaskEdit maskDaData{this, "maskDaData", "!99/99/0000;1;_"};
};
// A string literal cannot be a template argument, so each name needs an array of its own. The two
// arrays also make the two lists distinct types.
inline constexpr char grigliaFatture[] = "frmGrigliaFatture";
inline constexpr char grigliaCarico[] = "frmGrigliaCarico";
// Globals outlive the application, which lets them go.
ListaProva<grigliaFatture>* frmGrigliaFatture = nullptr;
ListaProva<grigliaCarico>* frmGrigliaCarico = nullptr;

// Fixture with the program started and its ways out replaced: programs and desktop openings are
// written to lists instead of being run, so a test can press a button and compare what it asked
// for.
class MainWindow : public StartupTest {
protected:
    // The hooks are put in place before start(), so that whatever the start-up itself might launch
    // is recorded too and no real process runs.
    MainWindow() {
        Form1->AvviaProgramma = [this](const std::string& programma, const std::vector<std::string>& argomenti) {
            avviati.push_back(programma);
            // Arguments are joined to the program with spaces, which is why a start of Billora
            // with the argument 7 is compared as "Billora 7".
            for (const std::string& a : argomenti) avviati.back() += " " + a;
        };
        Form1->ApriConDesktop = [this](const std::string& cosa) { aperti.push_back(cosa); };
        start();
    }
    // Every modal form that opens is closed at once and noted.
    void closeEveryModalForm() {
        // A handler is registered for each form in the program's table, whichever button may open
        // it. The name is noted before the close, so the order of opening is kept.
        for (const ui::FormEntry& e : programForms().entries())
            backEnd.onModal(e.name, [this](ui::Form& f) {
                modali.push_back(f.name());
                f.close();
            });
    }
    // The tab that holds the control comes to the front.
    static void showTabOf(ui::Control& c) {
        // Climbs from the control through its parents and activates each tab sheet on the way; the
        // climb ends at the form, which has no parent.
        for (ui::Control* p = &c; p; p = p->parent())
            if (auto* tab = dynamic_cast<ui::TabSheet*>(p)) Form1->pgcBarra.setActivePage(tab);
    }
    // The user brings the button's tab to the front and clicks it.
    static void clickOnTab(ui::ButtonControl& b) {
        showTabOf(b);
        click(b);
    }
    // A click as the user makes it, or, for a button nothing shows, as its handler runs.
    static void press(ui::ButtonControl& b) {
        // A hidden button cannot be clicked as a user would, so its handler is called directly.
        // The table test needs this because it covers the buttons that nothing shows as well.
        if (b.visible()) {
            click(b);
        } else {
            b.onClick();
        }
    }
    // What was started, as program and arguments in one string, one entry per start.
    std::vector<std::string> avviati;
    // What was handed to the desktop to open: a local path or an address.
    std::vector<std::string> aperti;
    // Names of the modal forms, in the order they opened; filled only after closeEveryModalForm.
    std::vector<std::string> modali;
};

// Every button of the tabs does what it is for: its screen, a print request, a program, a video, or the notice
// that the screen is not part of the program yet.
TEST_F(MainWindow, EveryButtonOfTheTabsDoesSomething) {
    // Modale is a form that blocks until it is closed, Finestra one that stays open beside the
    // main window. NonDisponibile is never written in the table: the loop below derives it when
    // the program's table has no form of that name.
    enum Effetto { Modale, Finestra, NonDisponibile, Stampa, Programma, Video, Messaggio, SceltaFile };
    struct Case {
        const char* button;
        Effetto effetto;
        // Read according to the effect: a form's name, a print code, a program with its argument,
        // a video's file name or the text of a message. The cancelled file choice needs none.
        const char* what = "";
    };
    const Case cases[] = {
        {"btnReparti", Modale, "frmReparti"},
        {"btnContabilitaConti", Finestra, "frmArchivioContabilita"},
        {"btnPersonale", Modale, "frmGrigliaPersonale"},
        {"btnFornitori", Modale, "Fornitori"},
        {"btnModalitaPagamento", Modale, "frmModPagam"},
        {"btnIva", Modale, "frmGrigliaIva"},
        {"btnArticoli", Modale, "Form2"},
        {"btnClienti", Modale, "frmClienti"},
        {"btnComuni", Modale, "frmGrigliaComuni"},
        {"btnBanche", Modale, "frmGrigliaBanche"},
        {"btnTipologie", Finestra, "frmArchivioTipologie"},
        {"btnArchivioAvvisi", Modale, "frmGrigliaAvvisi"},
        {"btnDefunti", Modale, "frmGrigliaDefunti"},
        {"btnArchivioAreeCimitero", Modale, "frmGrigliaAreeCimitero"},
        {"btnAttivitaPrimaNota", Finestra, "Form5"},
        {"btnAttivitaChiusuraIva", Finestra, "frmGrigliaContabilitaChiusuraIva"},
        {"btnAttivitaOpzioni", Modale, "frmOpzioni"},
        {"btnAttivitaCalendario", Modale, "frmGrigliaCalendario"},
        {"btnFatturaElettronica", Programma, "Billora 7"},
        {"btnEsportazioni", Programma, "Esportazioni"},
        {"btnAttivitaAvvisiClienti", Modale, "frmAvvisiClienti_Campi"},
        {"btnBuoni", Modale, "frmGrigliaConti"},
        {"btnDDTClienti", Modale, "frmGrigliaDDT"},
        {"btnContratti", Modale, "frmGrigliaContratti"},
        {"btnFattureClienti", Modale, "frmGrigliaFatture"},
        {"btnNoteCreditoClienti", Modale, "frmGrigliaNoteCredito"},
        {"btnPreventivi", Modale, "frmGrigliaPreventivi"},
        {"btnOrdiniClienti", Modale, "frmGrigliaOrdiniClienti"},
        {"btnNoteCreditoFornitori", Modale, "frmGrigliaNoteCreditoFornitori"},
        {"btnFattureFornitori", Modale, "frmGrigliaCarico"},
        {"btnOrdiniFornitori", Modale, "frmGrigliaOrdini"},
        {"BitBtn1", SceltaFile},
        {"btnStampeFattureClienti", Stampa, "30"},
        {"btnStampeFattureClientiReparto", Stampa, "53"},
        {"btnStampeNoteCreditoClienti", Stampa, "33"},
        {"btnStampePreventiviClienti", Stampa, "35"},
        {"btnStampeContratti", Stampa, "69"},
        {"btnStampeContrattiEstesa", Stampa, "70"},
        {"btnStampeContrattiXDefunti", Stampa, "104"},
        {"btnStampeFattureFornitori", Stampa, "31"},
        {"btnStampeFattureFornitoriReparto", Stampa, "67"},
        {"btnStampeNoteCreditoFornitori", Stampa, "55"},
        {"btnStampeArticoli", Stampa, "2"},
        {"btnStampeClienti", Stampa, "1"},
        {"btnStampeFornitori", Stampa, "3"},
        {"btnStampePersonale", Finestra, "frmStampaPersonale"},
        {"btnStampeScadenziario", Finestra, "frmStampaScadenziario"},
        {"btnStampeContabilita", Finestra, "frmStampaContabilita"},
        {"btnStampePrimaNota", Finestra, "frmStampaPrimNota"},
        {"btnStampaCalendario", Stampa, "80"},
        {"btnStampeDefunti", Stampa, "103"},
        {"btnStoricoNoteCreditoClienti", Modale, "frmGrigliaNoteCredito"},
        {"btnStoricoFattureClienti", Modale, "frmGrigliaFatture"},
        {"btnStoricoPreventiviClienti", Modale, "frmGrigliaPreventivi"},
        {"btnStoricoFattureFornitori", Modale, "frmGrigliaCarico"},
        {"btnStoricoNoteCreditoFornitori", Modale, "frmGrigliaNoteCreditoFornitori"},
        {"btnStoricoPrimaNota", Modale, "Form5"},
        {"btnStoricoCalendario", Modale, "frmGrigliaCalendario"},
        {"btnScadenziarioScadenzeFornitori", Modale, "frmScadenziario"},
        {"btnScadenziarioScadenzeClienti", Modale, "frmScadenziario"},
        {"btnScadenziarioPagamentiClienti", Modale, "frmScadenziario"},
        {"btnScadenziarioPagamentiFornitori", Modale, "frmScadenziario"},
        {"BitBtn5", Messaggio, "Non risultano pagamenti non registrati"},
        {"btnUtilityRealizzazione", Finestra, "frmRealizzazione"},
        {"btnErroriFatturaElettronica", Modale, "frmGrigliaErroriFatturazioneElettronica"},
        {"BitBtn2", Video, "Quiescia_Introduzione.mp4"},
        {"BitBtn6", Video, "Griglie.mp4"},
        {"BitBtn7", Video, "Archivio_Clienti.mp4"},
        {"BitBtn8", Video, "Quiescia_Archivio_Articoli_Servizi.mp4"},
        {"BitBtn16", Video, "Scadenziario.mp4"},
        {"BitBtn17", Video, "Stampe.mp4"},
        {"BitBtn18", Video, "Storico.mp4"},
        {"BitBtn19", Video, "Utility.mp4"},
        {"BitBtn27", Video, "Stampe_Reports.mp4"},
        {"BitBtn4", Video, "Quiescia_Archivio_Defunti.mp4"},
        {"BitBtn9", Video, "Attivita_Avvisi_clienti.mp4"},
        {"BitBtn10", Video, "Attivita_Calendario.mp4"},
        {"BitBtn11", Video, "Attivita_Chiusura_Iva.mp4"},
        {"BitBtn12", Video, "Attivita_Esportazioni.mp4"},
        {"BitBtn13", Video, "Attivita_Fatturazione_Elettronica_Estesa.mp4"},
        {"BitBtn14", Video, "Attivita_PrimaNota.mp4"},
        {"BitBtn15", Video, "Quiescia_Opzioni.mp4"},
        {"BitBtn20", Video, "Quiescia_Fatture.mp4"},
        {"BitBtn21", Video, "Documenti_Clienti_Note_Credito.mp4"},
        {"BitBtn22", Video, "Quiescia_Preventivi.mp4"},
        {"BitBtn3", Video, "Quiescia_Contratti.mp4"},
        {"BitBtn24", Video, "Documenti_Fornitori_Fatture.mp4"},
        {"BitBtn25", Video, "Documenti_Fornitori_Importa_fattura_elettronica_xml.mp4"},
        {"BitBtn26", Video, "Documenti_Fornitori_NoteCredito.mp4"},
    };
    // The table names every button of the tabs.
    std::set<std::string> inTable;
    for (const Case& c : cases) inTable.insert(c.button);
    std::set<std::string> onTabs;
    std::vector<ui::Control*> daVedere{&Form1->pgcBarra};
    // Walks the whole tree under the tab control with an explicit stack, so buttons nested in
    // panels or groups are found at any depth.
    while (!daVedere.empty()) {
        ui::Control* c = daVedere.back();
        daVedere.pop_back();
        if (dynamic_cast<ui::ButtonControl*>(c)) onTabs.insert(c->name());
        for (ui::Control* figlio : c->children()) daVedere.push_back(figlio);
    }
    // The sets must match both ways: a new button without a row fails, and so does a row whose
    // button is gone. Adding a button to the tabs therefore means adding its row above.
    EXPECT_EQ(inTable, onTabs);

    // The history buttons refuse to open without a valid period, and some of them want both dates
    // in one year, so a whole year is set for the loop.
    Form1->maskDa.setText("01/01/2026");
    Form1->maskA.setText("31/12/2026");
    // Empty files are enough for the two programs to count as present; without them their buttons
    // would report a missing program instead of starting it.
    write("Billora", "");
    write("Esportazioni", "");
    closeEveryModalForm();
    for (const Case& c : cases) {
        auto& b = *dynamic_cast<ui::ButtonControl*>(ui::findControl(*Form1, c.button));
        SCOPED_TRACE(b.name());
        // The records are emptied for each button, because the checks below compare whole lists
        // and would otherwise see what earlier buttons did.
        modali.clear();
        avviati.clear();
        aperti.clear();
        backEnd.clearRecords();
        // A screen the program does not have yet is told as such.
        const Effetto effetto =
            (c.effetto == Modale || c.effetto == Finestra) && !programForms().find(c.what) ? NonDisponibile : c.effetto;
        // Dialogs are answered while the click is still running, so their answers are set up
        // before it. The second switch, after the click, looks at what it left behind.
        switch (effetto) {
            case NonDisponibile: backEnd.expectMessage(nonDisponibile, ui::IDOK, "Messaggio di avviso"); break;
            case Messaggio: backEnd.expectMessage(c.what, ui::IDOK, "Messaggio di avviso"); break;
            case SceltaFile: backEnd.expectOpenDialog(std::nullopt); break;  // cancelled: nothing else
            case Stampa:
                // No print program is put in the folder, so each print button ends in this
                // message. The request is stored all the same, and that is what the check after
                // the click reads.
                backEnd.expectMessage("Impossibile avviare il programma di stampa:\n" + os::programFolder() + "Stampa");
                break;
            default: break;
        }
        showTabOf(b);
        press(b);
        EXPECT_TRUE(backEnd.unmet().empty());
        switch (effetto) {
            // The whole list is compared, so a button that opens a second modal form besides its
            // own fails too.
            case Modale: EXPECT_EQ(modali, std::vector<std::string>{c.what}); break;
            case Finestra: {
                // A window that is not modal is still open when the click returns, so it is looked
                // up by name. It is closed here to keep it from standing open while the next
                // buttons are pressed.
                ui::Form* f = app.findForm(c.what);
                ASSERT_NE(f, nullptr);
                EXPECT_TRUE(f->visible());
                f->close();
                break;
            }
            case Stampa:
                EXPECT_EQ(CodiceStampa, std::stoi(c.what));
                // The count stays at one although many print buttons run in this loop: a new
                // request takes the place of the previous one.
                EXPECT_EQ(form_DB->TableTempStampa.recordCount(), 1);
                break;
            case Programma: EXPECT_EQ(avviati, std::vector<std::string>{folder() + c.what}); break;
            case Video:
                // None of the videos is in the program folder here, so the tutorial page is asked
                // for each of them.
                EXPECT_EQ(aperti, std::vector<std::string>{"https://video.quiescia.example/FilmatoLocale.php?Video=/Video/" +
                                                           std::string(c.what)});
                break;
            case NonDisponibile:
            case SceltaFile:
            // The three effects share one check: a notice, a message or a cancelled choice must
            // not be followed by a modal form.
            case Messaggio: EXPECT_TRUE(modali.empty()); break;
        }
    }
}

TEST_F(MainWindow, TheImportOfAReceivedInvoiceAsksWhenTheFileIsNotForThisCompanyAndEndsWithItsMessage) {
    backEnd.expectOpenDialog(std::string(TEST_SOURCE_DIR) + "/tests/einvoice/ricevute/ordinaria.xml");
    // The question is answered with No, yet the closing message still comes: both expectations
    // must be met, in one click.
    backEnd.expectMessage(einvoice::DomandaNonIndirizzato, ui::IDNO, "Messaggio di avviso");
    backEnd.expectMessage(einvoice::TermineImportazione, ui::IDOK, "Messaggio di avviso");
    clickOnTab(Form1->BitBtn1);
    EXPECT_TRUE(backEnd.unmet().empty());
    // The update sets the field to its own value, so it changes nothing and serves as a count:
    // execute returns the rows it touched, and 0 means that the table is empty.
    EXPECT_EQ(form_DB->Connessione.execute("update fattura set Storico = Storico"), 0);  // no document written
}


// The file is looked for at each press: the first press finds none and starts nothing, the next
// two start the program twice, as no running copy holds the second one back.
TEST_F(MainWindow, TheExternalProgramsStartFromTheProgramFolderAsOftenAsPressedOrSayTheyAreMissing) {
    backEnd.expectMessage("Impossibile avviare il programma Billora:\n" + folder() +
                          "Billora\nIl programma non si trova nella cartella del programma.");
    clickOnTab(Form1->btnFatturaElettronica);
    EXPECT_TRUE(avviati.empty());
    write("Billora", "");
    clickOnTab(Form1->btnFatturaElettronica);
    clickOnTab(Form1->btnFatturaElettronica);
    EXPECT_EQ(avviati, (std::vector<std::string>{folder() + "Billora 7", folder() + "Billora 7"}));

    // A file that cannot run is told too, through the real process start.
    Form1->AvviaProgramma = [](const std::string& p, const std::vector<std::string>& a) { os::startProcess(p, a); };
    // The file exists, so the check for a missing program passes, but it is empty and cannot be
    // run.
    write("Esportazioni", "");
    std::string why;
    // The reason comes from the operating system and its wording varies. The same start is tried
    // here first to learn the text, which must then appear in the message box.
    try {
        os::startProcess(folder() + "Esportazioni");
    } catch (const os::ProcessError& e) {
        why = e.what();
    }
    // Without a failure there would be no reason to compare, so the test stops here if the start
    // went through.
    ASSERT_FALSE(why.empty());
    backEnd.expectMessage("Impossibile avviare il programma Esportazioni:\n" + folder() + "Esportazioni\n" + why);
    clickOnTab(Form1->btnEsportazioni);
}

// Both clicks happen in one run of the program, which shows that the folder is searched at each
// click and not once at the start.
TEST_F(MainWindow, AVideoPlaysFromTheProgramFolderWhenItIsThereElseFromTheTutorialPage) {
    clickOnTab(Form1->BitBtn2);
    write("Quiescia_Introduzione.mp4", "video");
    clickOnTab(Form1->BitBtn2);
    EXPECT_EQ(aperti, (std::vector<std::string>{
                          "https://video.quiescia.example/FilmatoLocale.php?Video=/Video/Quiescia_Introduzione.mp4",
                          folder() + "Quiescia_Introduzione.mp4"}));
}

// The history tab on documents of two years.
class HistoryTab : public MainWindow {
protected:
    // The tests below count on these rows. Invoice 2 and the first cash entry carry an hour on the
    // last day of 2025, so a period that ended at midnight would lose them. Document 7 is a
    // purchase dated in 2025 but registered in 2026, and 8 is a credit note.
    HistoryTab() {
        app.createForm(frmGrigliaFatture);
        app.createForm(frmGrigliaCarico);
        sql("insert into fattura (Num, Data, DataRegistrazione, FattNota, Carico, Storico) values "
            "(1, '2025-03-10 00:00:00', '2025-03-10 00:00:00', 0, 0, 1), "
            "(2, '2025-12-31 18:30:00', '2025-12-31 18:30:00', 0, 0, 1), "
            "(3, '2026-01-05 00:00:00', '2026-01-05 00:00:00', 0, 0, 0), "
            "(7, '2025-12-20 00:00:00', '2026-01-08 00:00:00', 0, 1, 0), "
            "(8, '2025-11-20 00:00:00', '2025-11-25 00:00:00', 1, 0, 1)");
        sql("insert into finanzia (Data, Operazione, Entrata, Storico) values "
            "('2025-12-31 17:00:00', 'Incasso di fine anno', 10, 1), ('2026-01-02 00:00:00', 'Incasso', 5, 0)");
        // Gives the invoice list a statement of its own, without a period. It returns the three
        // customer invoices 1, 2 and 3, which is how a test can tell that it has been put back.
        form_DB->Table3.sql.setText("select * from fattura where Carico = false and FattNota = false order by Num");
        form_DB->Table3.open();
    }
    // The dates go in as text, so an incomplete or impossible date reaches the button's own
    // checks.
    void period(const char* da, const char* a) {
        Form1->maskDa.setText(da);
        Form1->maskA.setText(a);
    }
    // The given column of the query's rows while the list is open.
    std::vector<std::string> shownWhileOpen(const char* list, ui::BitBtn& button, db::Query& q, const char* column) {
        std::vector<std::string> rows;
        bool storico = false;
        // The query holds the period's rows only while the list is open, so they are read inside
        // the handler. The same goes for StoricoAttivo, which is noted here and checked after the
        // click.
        backEnd.onModal(list, [&](ui::Form& f) {
            storico = StoricoAttivo;
            // Starts from the first row explicitly, because the cursor may stand elsewhere when
            // the list opens.
            for (q.first(); !q.eof(); q.next()) rows.push_back(q.fieldByName(column).asString());
            f.close();
        });
        clickOnTab(button);
        EXPECT_TRUE(storico);
        return rows;
    }
};

TEST_F(HistoryTab, TheInvoicesOfThePeriodWholeLastDayIncludedThenTheListsOwnRowsAgain) {
    // The list's own statement is kept to compare with afterwards: the history button replaces it
    // for as long as the list is open and must put it back.
    const std::string own = form_DB->Table3.sql.text();
    period("01/01/2025", "31/12/2025");
    const auto shown = [&] {
        std::vector<std::string> rows;
        backEnd.onModal("frmGrigliaFatture", [&](ui::Form& f) {
            EXPECT_TRUE(StoricoAttivo);
            // There is no call to first() here, so the expected rows also show that the list opens
            // on its first row.
            for (db::Query& q = form_DB->Table3; !q.eof(); q.next()) rows.push_back(q.fieldByName("Num").asString());
            f.close();
        });
        clickOnTab(Form1->btnStoricoFattureClienti);
        return rows;
    }();
    // Invoice 2, of 31/12/2025 at 18:30, belongs to the period; invoice 3, of 05/01/2026, does
    // not.
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2"}));
    EXPECT_FALSE(StoricoAttivo);
    EXPECT_EQ(form_DB->Table3.sql.text(), own);
    // Restoring the text alone would not do: the query must be open again and show its three rows,
    // since other screens read it.
    EXPECT_TRUE(form_DB->Table3.active());
    EXPECT_EQ(form_DB->Table3.recordCount(), 3);
}

// Purchase 7 was registered on 08/01/2026, in the second year of this period. The customers'
// invoices refuse the very same dates, as a later test shows, so the rule of a single year must
// not be applied to this button.
TEST_F(HistoryTab, PurchaseInvoicesAcceptAPeriodOverTwoYearsByRegistrationDate) {
    period("01/12/2025", "31/01/2026");
    EXPECT_EQ(shownWhileOpen("frmGrigliaCarico", Form1->btnStoricoFattureFornitori, form_DB->TableMovimentiCaricoTestata, "Num"),
              std::vector<std::string>{"7"});
    EXPECT_FALSE(StoricoAttivo);
}

TEST_F(HistoryTab, TheCashBookOfThePeriodHoldsTheWholeLastDay) {
    period("01/12/2025", "31/12/2025");
    // The takings of 31/12/2025 at 17:00 are in; those of 02/01/2026 are out.
    EXPECT_EQ(shownWhileOpen("Form5", Form1->btnStoricoPrimaNota, form_DB->TableCercaPrimaNota, "Operazione"),
              std::vector<std::string>{"Incasso di fine anno"});
}

TEST_F(HistoryTab, PeriodsThatCannotBeUsedAreRefusedAndChangeNothing) {
    struct Case {
        const char* da;
        const char* a;
        const char* message;
    };
    // One case for each refusal: no start, no end, a year cut short, a day that does not exist (31
    // February), and two valid dates in different years. Each has its own text, so the message
    // also tells which check stopped the button.
    const Case cases[] = {
        {"", "31/12/2025", "Attenzione E' necessario definire la data di inizio..."},
        {"01/01/2025", "", "Attenzione E' necessario definire la data di fine..."},
        {"01/01/20", "31/12/2025", "Attenzione la data di inizio non è una data completa e valida (gg/mm/aaaa)..."},
        {"01/01/2025", "31/02/2025", "Attenzione la data di fine non è una data completa e valida (gg/mm/aaaa)..."},
        {"01/12/2025", "31/01/2026",
         "Attenzione E' necessario che la data di inizio e la data di fine abbiano lo stesso anno..."},
    };
    const std::string own = form_DB->Table3.sql.text();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.da) + " - " + c.a);
        period(c.da, c.a);
        backEnd.expectMessage(c.message, ui::IDOK, "Messaggio di avviso!!");
        clickOnTab(Form1->btnStoricoFattureClienti);
        EXPECT_TRUE(backEnd.unmet().empty());
        EXPECT_FALSE(StoricoAttivo);
        // The refusal must come before the statement is replaced; otherwise the list would keep
        // the rows of a period that was never shown.
        EXPECT_EQ(form_DB->Table3.sql.text(), own);
    }
}

// The credit-note list numbers a note added in the history within the year shown, as the invoice list does: it is
// told that year while it is open, and forgets it afterwards.
TEST_F(HistoryTab, TheCreditNoteListIsToldTheYearItShows) {
    ASSERT_NE(frmGrigliaNoteCredito, nullptr);
    // No credit note of 2024 exists in the test data, so the year can only come from the dates and
    // not from the rows found.
    period("01/02/2024", "30/11/2024");
    int whileOpen = 0;
    backEnd.onModal("frmGrigliaNoteCredito", [&](ui::Form& f) {
        // Read while the list is open, because the value is back to 0 by the time the click
        // returns.
        whileOpen = frmGrigliaNoteCredito->AnnoStorico;
        f.close();
    });
    clickOnTab(Form1->btnStoricoNoteCreditoClienti);
    EXPECT_EQ(whileOpen, 2024);
    // 0 stands for no history year, the state in which the list is opened from its ordinary
    // button.
    EXPECT_EQ(frmGrigliaNoteCredito->AnnoStorico, 0);
}

TEST_F(HistoryTab, AFailureWhileTheListIsOpenStillRestoresTheStatementAndTheSwitch) {
    const std::string own = form_DB->TableNotaCredito.sql.text();
    period("01/01/2025", "31/12/2025");
    backEnd.onModal("frmGrigliaNoteCredito", [](ui::Form& f) {
        // Note 8 being the current row proves that the period's statement was in force when the
        // failure came.
        EXPECT_EQ(form_DB->TableNotaCredito.fieldByName("Num").asInteger(), 8);
        f.close();
        // The exception leaves through the modal call, so the statement and the switch can come
        // back only if they are restored on that path as well as on the normal one.
        throw std::runtime_error("guasto");
    });
    // The handler is called directly, so that the exception reaches this check without passing
    // through the simulated click.
    EXPECT_THROW(Form1->btnStoricoNoteCreditoClientiClick(), std::runtime_error);
    EXPECT_FALSE(StoricoAttivo);
    EXPECT_EQ(form_DB->TableNotaCredito.sql.text(), own);
}

TEST_F(HistoryTab, LeavingTheStartDateFillsTheEndOfItsYearAndEscEmptiesADate) {
    struct Case {
        const char* da;
        const char* a;
        const char* after;
    };
    // A complete start date fills an empty end with 31 December of its year; an incomplete one
    // leaves the end blank, seen here as the mask's underscores; an end already typed is kept.
    const Case cases[] = {
        {"15/03/2019", "", "31/12/2019"},
        {"15/03/20", "", "__/__/____"},
        {"15/03/2019", "01/06/2019", "01/06/2019"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.da);
        Form1->pgcBarra.setActivePage(&Form1->tabStorico);
        period(c.da, c.a);
        // Entering the start date and then moving to the button is what triggers the filling:
        // setting the text alone does not leave the field.
        ui::test::focus(Form1->maskDa);
        ui::test::focus(Form1->btnStoricoFattureClienti);
        EXPECT_EQ(Form1->maskA.text(), c.after);
    }
    ui::test::focus(Form1->maskA);
    ui::test::pressKey(Form1->maskA, ui::Key::Escape);
    EXPECT_TRUE(Form1->maskA.empty());
    // Escape in the end date also sends the focus back to the start date, so the period can be
    // typed again from its beginning.
    EXPECT_EQ(Form1->activeControl(), &Form1->maskDa);
}

// The due-date tab: each side's instalments by their kind, with the due-date list's own conditions: an empty kind
// is not the suppliers' ('C', 'B') and so stands on the customer side; a null kind is on neither side.
TEST_F(MainWindow, TheDueDateButtonsListEachSidesInstalments) {
    // The rows are inserted out of date order and mix open with paid instalments. A payment date
    // moves a row from the due dates to the payments, and the kind decides the side.
    sql("insert into Fornitor (Id, Fornitore) values (4, 'Marmi Srl')");
    sql("insert into FatturaScadenze (Numero, Tipo, DataScadenza, DataPagamento, Cliente_id, Fornitore_id, Operazione) "
        "values (1, 'F', '2026-02-01', Null, 1, Null, 'fattura aperta'), "
        "(1, 'N', '2026-01-01', Null, 1, Null, 'nota aperta'), "
        "(1, 'F', '2026-01-15', '2026-01-20', 1, Null, 'fattura pagata'), "
        "(1, 'C', '2026-03-01', Null, Null, 4, 'acquisto aperto'), "
        "(1, 'B', '2026-03-02', '2026-03-05', Null, 4, 'nota fornitore pagata'), "
        "(2, Null, '2026-04-01', Null, 1, Null, 'senza tipo di cliente'), "
        "(3, '', '2026-04-02', Null, Null, 4, 'senza tipo di fornitore')");
    struct Case {
        // A pointer to the member names the button at compile time, so a renamed button fails to
        // build instead of being missed by a search for its name.
        ui::BitBtn TForm1::*button;
        const char* caption;
        // Expected in order of due date: "nota aperta" of 1 January comes before "fattura aperta"
        // of 1 February, although it was inserted after it.
        std::vector<std::string> rows;
        bool clienteShown;
    };
    // The row with the null kind appears in none of the four lists: in SQL a comparison with null
    // is not true, whether it asks for the suppliers' kinds or for the others.
    const Case cases[] = {
        {&TForm1::btnScadenziarioScadenzeClienti, "Scadenziario Clienti",
         {"nota aperta", "fattura aperta", "senza tipo di fornitore"}, true},
        {&TForm1::btnScadenziarioScadenzeFornitori, "Scadenziario Fornitori", {"acquisto aperto"}, false},
        {&TForm1::btnScadenziarioPagamentiClienti, "Pagamenti Clienti", {"fattura pagata"}, true},
        {&TForm1::btnScadenziarioPagamentiFornitori, "Pagamenti Fornitori", {"nota fornitore pagata"}, false},
    };
    Form1->pgcBarra.setActivePage(&Form1->tabScadenziario);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        std::vector<std::string> rows;
        backEnd.onModal("frmScadenziario", [&](ui::Form& f) {
            EXPECT_EQ(f.caption(), c.caption);
            db::Query& q = form_DB->TableCercaFattureScadenze;
            for (q.first(); !q.eof(); q.next()) rows.push_back(q.fieldByName("Operazione").asString());
            const auto shown = [](const char* field) {
                // Finds the column by its field, since its position may change; a column that is
                // missing counts as hidden.
                for (int i = 0; i < frmScadenziario->DBGrid1.columnCount(); ++i)
                    if (frmScadenziario->DBGrid1.column(i).fieldName == field)
                        return frmScadenziario->DBGrid1.column(i).visible;
                return false;
            };
            EXPECT_EQ(shown("Cliente"), c.clienteShown);
            EXPECT_EQ(shown("Fornitore"), !c.clienteShown);
            // The detail card serves both sides too, so the list must switch its label and its
            // lookup box together with the grid's columns.
            EXPECT_EQ(frmScadenziarioDettaglio->Label2.caption(), c.clienteShown ? "Cliente" : "Fornitore");
            EXPECT_EQ(frmScadenziarioDettaglio->LookClienti.visible(), c.clienteShown);
            EXPECT_EQ(frmScadenziarioDettaglio->LookFornitori.visible(), !c.clienteShown);
            // Leaves a filter behind, as a search in the list would; the check after the click
            // shows that closing the list removes it.
            form_DB->TableCercaFattureScadenze.setFilter("Operazione like 'x*'");
            f.close();
        });
        clickOnTab(Form1->*c.button);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(form_DB->TableCercaFattureScadenze.filter(), "");
    }
}

// The types and categories window opens each list; a type table kept through it.
TEST_F(MainWindow, ATypeTableIsKeptFromTheTypesAndCategoriesWindow) {
    clickOnTab(Form1->btnTipologie);
    auto& tipologie = *frmArchivioTipologie;
    EXPECT_EQ(tipologie.caption(), "Tipologie - Categorie");
    // The filter and the search box are filled beforehand, so that finding them empty inside the
    // handler proves that the opening cleared them.
    form_DB->TableTipoDocumenti.setFilter("Descrizione like 'z*'");
    frmGrigliaTipoDocumenti->Edit1.setText("z");
    // Handlers are nested as the screens are: this one runs when the list opens, and it registers
    // the card's handler before the click that opens the card. Casting the form is valid because
    // the handler is bound to that form's name.
    backEnd.onModal("frmGrigliaTipoDocumenti", [this](ui::Form& f) {
        auto& lista = static_cast<TfrmGrigliaTipoDocumenti&>(f);
        EXPECT_EQ(lista.Edit1.text(), "");
        EXPECT_EQ(form_DB->TableTipoDocumenti.filter(), "");
        EXPECT_EQ(lista.windowState, ui::WindowState::Maximized);
        // Counts the card's openings. If the card never opened, the checks in its handler would
        // not run and nothing else would say so.
        int shown = 0;
        backEnd.onModal("frmTipoDocumenti", [this, &shown](ui::Form& card) {
            auto& scheda = static_cast<TfrmTipoDocumenti&>(card);
            ++shown;
            EXPECT_TRUE(scheda.ToolBar1.spdAnnulla.visible());
            EXPECT_FALSE(scheda.ToolBar1.spdHelp.visible());
            EXPECT_EQ(scheda.DBEdit1.text(), "");
            // Leaving the card without a description is refused and the card stays open; after the
            // description is typed, the same button saves and closes it.
            backEnd.expectMessage("Attenzione manca la Descrizione", ui::IDOK, "Messaggio di errore");
            click(scheda.ToolBar1.spdIndietro);
            EXPECT_TRUE(scheda.visible());
            type(scheda.DBEdit1, "Carta d'identità");
            click(scheda.ToolBar1.spdIndietro);
        });
        click(lista.ToolBar1.spdInserisci);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(joined("select Descrizione from TipoDocumenti"), "Carta d'identità");
        type(lista.Edit1, "Car");
        // What is typed in the search box becomes a filter on the start of the description.
        EXPECT_EQ(form_DB->TableTipoDocumenti.filter(), "Descrizione like 'Car*'");
        // Answered with No, so the row must still be there afterwards.
        backEnd.expectMessage("Sei sicuro di voler eliminare il tipo di documento?", ui::IDNO, "Messaggio di avviso");
        click(lista.ToolBar1.spdElimina);
        EXPECT_EQ(joined("select Descrizione from TipoDocumenti"), "Carta d'identità");
        // Its grid's menu stores the layout for this workstation.
        ui::test::rightClick(lista.DBGrid1);
        click(lista.SalvaGriglia1);
        EXPECT_EQ(joined("select NomeComputer from Griglie where NomeGriglia = 'frmGrigliaTipoDocumenti'"),
                  NomeComputerLocale);
        click(lista.ToolBar1.spdIndietro);
    });
    click(tipologie.btnTipoDocumenti);
    // "Car" was in the search box when the list closed, so the box and the filter are cleared on
    // closing as well as on opening.
    EXPECT_EQ(frmGrigliaTipoDocumenti->Edit1.text(), "");
    EXPECT_EQ(form_DB->TableTipoDocumenti.filter(), "");
    // Annulla on a new entry removes it without a question.
    backEnd.onModal("frmGrigliaTipologieCalendario", [this](ui::Form& f) {
        auto& lista = static_cast<TfrmGrigliaTipologieCalendario&>(f);
        backEnd.onModal("frmTipologiaCalendario", [](ui::Form& card) {
            click(static_cast<TfrmTipologiaCalendario&>(card).ToolBar1.spdAnnulla);
        });
        click(lista.ToolBar1.spdInserisci);
        // The new entry was begun but never kept: nothing of it may remain in the table.
        EXPECT_EQ(joined("select Descrizione from TipologiaCalendario"), "");
        f.close();
    });
    click(tipologie.btnArchivioTipologieCalendario);
    // The deceased categories open with their search box and filter empty, and leave them so.
    frmGrigliaCategorieDefunti->Edit1.setText("Ambo");
    form_DB->TableCategoriaDefunti.setFilter("Descrizione = 'Ambo'");
    // The filter is switched on as well as set, so a row left out by it would really be missing
    // from the list if the opening did not clear it.
    form_DB->TableCategoriaDefunti.setFiltered(true);
    backEnd.onModal("frmGrigliaCategorieDefunti", [](ui::Form& f) {
        auto& lista = static_cast<TfrmGrigliaCategorieDefunti&>(f);
        EXPECT_EQ(lista.Edit1.text(), "");
        EXPECT_EQ(form_DB->TableCategoriaDefunti.filter(), "");
        // Puts text back before closing, so the empty box checked below can only come from the
        // closing.
        lista.Edit1.setText("Bambini");
        f.close();
    });
    click(tipologie.btnCategorieDefunti);
    EXPECT_EQ(frmGrigliaCategorieDefunti->Edit1.text(), "");
    EXPECT_EQ(form_DB->TableCategoriaDefunti.filter(), "");
    click(tipologie.spdIndietro);
    EXPECT_FALSE(tipologie.visible());
}

TEST_F(MainWindow, DeletingAStaffCategoryLeavesNoStaffMemberPointingAtIt) {
    sql("insert into CategoriePersonale (Id, Descrizione) values (5, 'Autisti'), (6, 'Necrofori')");
    sql("insert into Personale (Cognome, CategoriaPersonale_ID) values ('Rossi', 5), ('Bianchi', 6)");
    // The rows were inserted by statement, behind the query's back, so it is read again before the
    // list shows it.
    form_DB->TableCategoriePersonale.requery();
    backEnd.onModal("frmGrigliaCategoriePersonale", [this](ui::Form& f) {
        auto& lista = static_cast<TfrmGrigliaCategoriePersonale&>(f);
        EXPECT_EQ(lista.windowState, ui::WindowState::Normal);
        EXPECT_EQ(lista.caption(), "Categorie Personale");
        // Elimina acts on the current row, so the cursor is first put on category 5.
        form_DB->TableCategoriePersonale.locate("Id", db::Value(5));
        backEnd.expectMessage("Sei sicuro di voler eliminare la Categoria?", ui::IDYES, "Messaggio di avviso");
        click(lista.ToolBar1.spdElimina);
        f.close();
    });
    clickOnTab(Form1->btnTipologie);
    click(frmArchivioTipologie->BitBtn1);
    EXPECT_EQ(joined("select Descrizione from CategoriePersonale"), "Necrofori");
    // Nz turns a null into 0. In order of surname Bianchi keeps category 6 and Rossi, whose
    // category 5 was deleted, shows 0: the member stays and just the reference goes.
    EXPECT_EQ(joined("select Nz(CategoriaPersonale_ID, 0) from Personale order by Cognome"), "6,0");
}

}  // namespace

namespace {

// Each member of the type-table family with its own captions, help, question and error caption, as its list and
// card show them to the user.
TEST_F(MainWindow, EachTypeTableAsksAndRefusesInItsOwnWords) {
    // One row for each list: the button that opens it, the names of list and card, and what must
    // differ between them. The lists share one base class, so a text or a flag passed wrongly to
    // one of them would show here.
    struct Case {
        ui::BitBtn TfrmArchivioTipologie::*button;
        const char* list;
        const char* card;
        const char* listCaption;
        const char* cardCaption;
        int help;
        bool maximised;
        // Whether the card's toolbar shows its help button; the list's help number is checked
        // apart from it.
        bool cardHelp;
        const char* question;
        const char* errorCaption;
    };
    const Case cases[] = {
        {&TfrmArchivioTipologie::BitBtn1, "frmGrigliaCategoriePersonale", "frmCategoriePersonaleDettaglio",
         "Categorie Personale", "Categorie Personale", 7300, false, false,
         "Sei sicuro di voler eliminare la Categoria?", "Messaggio di Errore"},
        {&TfrmArchivioTipologie::btnTipoDocumenti, "frmGrigliaTipoDocumenti", "frmTipoDocumenti", "Tipo di Documenti",
         "Tipo Documenti", 21900, true, false, "Sei sicuro di voler eliminare il tipo di documento?",
         "Messaggio di errore"},
        {&TfrmArchivioTipologie::btnArchivioTipologieCalendario, "frmGrigliaTipologieCalendario",
         "frmTipologiaCalendario", "Tipologie Calendario", "Tipologie di Calendario", 21900, true, true,
         "Sei sicuro di voler eliminare la tipologia di Calendario ?", "Messaggio di errore"},
        {&TfrmArchivioTipologie::btnTipoCostiPersonale, "frmGrigliaTipologieCostiPersonale",
         "frmTipologiaCostiPersonaleDettaglio", "Tipo costi Personale", "Tipo Costi per Personale", 21900, true, true,
         "Sei sicuro di voler eliminare la tipologia di costo per le Personale?", "Messaggio di Errore"},
        {&TfrmArchivioTipologie::btnTipoScadenzePersonale, "frmGrigliaTipologieScadenzePersonale",
         "frmTipologiaScadenzaPersonale", "Tipologie Scadenze Personale", "Tipologie Scadenze del Personale", 21900,
         true, true, "Sei sicuro di voler eliminare la tipologia di Scadenza ?", "Messaggio di errore"},
    };
    // The window is opened once and stays open, so the loop presses its buttons directly.
    clickOnTab(Form1->btnTipologie);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        backEnd.onModal(c.list, [&](ui::Form& f) {
            // The cast to the common base works for each row, which lets one handler check lists
            // of different classes.
            auto& lista = static_cast<agenda::ListaTipologia&>(f);
            EXPECT_EQ(lista.caption(), c.listCaption);
            EXPECT_EQ(lista.helpContext, c.help);
            EXPECT_EQ(lista.windowState == ui::WindowState::Maximized, c.maximised);
            // Elimina on an empty list asks nothing.
            click(lista.ToolBar1.spdElimina);
            backEnd.onModal(c.card, [&](ui::Form& card) {
                auto& scheda = static_cast<agenda::SchedaTipologia&>(card);
                EXPECT_EQ(scheda.caption(), c.cardCaption);
                EXPECT_EQ(scheda.ToolBar1.spdHelp.visible(), c.cardHelp);
                backEnd.expectMessage("Attenzione manca la Descrizione", ui::IDOK, c.errorCaption);
                // The first attempt, with no description, must bring the error under this table's
                // own caption; the second, after typing, closes the card.
                click(scheda.ToolBar1.spdIndietro);
                type(scheda.DBEdit1, "Prima");
                click(scheda.ToolBar1.spdIndietro);
            });
            click(lista.ToolBar1.spdInserisci);
            // The entry just added is deleted again, this time with Yes, so the table is empty
            // once more when the list closes.
            backEnd.expectMessage(c.question, ui::IDYES, "Messaggio di avviso");
            click(lista.ToolBar1.spdElimina);
            EXPECT_TRUE(lista.tipo.query.isEmpty());
            click(lista.ToolBar1.spdIndietro);
        });
        click(frmArchivioTipologie->*c.button);
        // An expected message that never came is left in unmet(), so this check catches a question
        // or an error that was skipped.
        EXPECT_TRUE(backEnd.unmet().empty());
    }
}

}  // namespace

namespace {

// A list is opened in its neutral state (the credit notes' by its own open, a list that the program gets later
// found by its name); when it closes, the queries are as the other screens expect them.
TEST_F(MainWindow, AListIsOpenedEmptiedAndLeavesItsQueriesAsTheOtherScreensExpect) {
    // The leading colons pick the global list by its full name; the estimates' list is found by
    // its form name, and its controls by theirs, so its class need not be known here.
    for (ui::Form* f : std::initializer_list<ui::Form*>{::frmGrigliaNoteCredito, app.findForm("frmGrigliaPreventivi")}) {
        static_cast<ui::Edit*>(ui::findControl(*f, "Edit2"))->setText("Rossi");
        static_cast<ui::MaskEdit*>(ui::findControl(*f, "maskDaData"))->setText("01/01/2026");
    }
    sql("insert into FatturaScadenze (Operazione, Tipo) values ('rata', 'F')");
    form_DB->TableFatturaScadenze.requery();
    // Filters that other screens might have left behind; they match no row and would leave the
    // lists empty if they stayed.
    for (db::Query* q : {&form_DB->TableNotaCredito, &form_DB->Table3}) q->setFilter("Id = 99");
    // The instalments keep a filter that shows no row, and lose one that shows rows.
    form_DB->TableFatturaScadenze.setFilter("Tipo = 'N'");
    backEnd.onModal("frmGrigliaNoteCredito", [](ui::Form& f) { f.close(); });
    clickOnTab(Form1->btnNoteCreditoClienti);
    EXPECT_EQ(form_DB->TableFatturaScadenze.filter(), "Tipo = 'N'");
    form_DB->TableFatturaScadenze.setFilter("Tipo = 'F'");
    backEnd.onModal("frmGrigliaNoteCredito", [](ui::Form& f) {
        // Checked while the list is open, since this is the state the user finds: no search text,
        // no date and no filter.
        EXPECT_EQ(::frmGrigliaNoteCredito->Edit2.text(), "");
        EXPECT_TRUE(::frmGrigliaNoteCredito->maskDaData.empty());
        EXPECT_EQ(form_DB->TableNotaCredito.filter(), "");
        f.close();
    });
    clickOnTab(Form1->btnNoteCreditoClienti);
    // Opening the credit notes also clears the filter of the invoices' query, not just that of its
    // own.
    EXPECT_EQ(form_DB->Table3.filter(), "");
    EXPECT_EQ(form_DB->TableFatturaScadenze.filter(), "");

    // The customers' query is lent to the estimates' list: its filter is lifted while the list is
    // open, so that cancelled customers can be found too, and is put back when the list closes.
    form_DB->Table7.setFilter("Annullato = 0");
    backEnd.onModal("frmGrigliaPreventivi", [](ui::Form& f) {
        EXPECT_EQ(static_cast<ui::Edit*>(ui::findControl(f, "Edit2"))->text(), "");
        EXPECT_EQ(form_DB->Table7.filter(), "");
        f.close();
    });
    clickOnTab(Form1->btnPreventivi);
    // The customer pickers of the documents rely on the customers' base filter.
    EXPECT_EQ(form_DB->Table7.filter(), "Annullato = 0");
}

}  // namespace
