// The program's start as a user meets it: the archive path, the feature file, the administrator password, the
// update script, the module switches, the history flags, the reminder and the main window's first buttons.
#include "startup_fixture.h"

#include "accounting/TForm5.h"
#include "accounting/TfrmArchivioContabilita.h"
#include "accounting/TfrmPromemoriaScadenze.h"
#include "accounting/TfrmScadenziarioDettaglio.h"
#include "accounting/TfrmStampaPrimNota.h"
#include "accounting/TfrmStampaScadenziario.h"
#include "platform/db/errors.h"
#include "platform/os/datetime.h"
#include "platform/os/password_hash.h"
#include "registries/TfrmClienti.h"
#include "registries/TfrmGrigliaBanche.h"
#include "registries/TfrmGrigliaComuni.h"
#include "sales/TForm7.h"
#include "shell/TSplashForm.h"
#include "shell/TfrmRealizzazione.h"

namespace {

using ui::test::click;
using ui::test::type;

// Searches depth first, the control itself before its children, and returns the first match or
// nullptr. The callers use the result at once, so a name put in their tables has to exist on the
// form.
ui::Control* byName(ui::Control& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (ui::Control* c : root.children())
        if (ui::Control* found = byName(*c, name)) return found;
    return nullptr;
}

TEST_F(StartupTest, FirstStartWritesTheArchivePathAndOpensTheMainWindow) {
    // The helper writes through a connection of its own, before the start, because the start reads
    // the company name once for the caption checked below.
    sql("update ditta set RagSoc = 'Onoranze Rossi'");
    start();
    EXPECT_TRUE(Form1->AvvioCompletato);
    EXPECT_EQ(os::readBinaryFile(folder() + "percorso.txt"), folder() + "archivio.mdb\r\n");
    EXPECT_EQ(PercorsoDatabase, folder() + "archivio.mdb");
    // The two globals are not the same thing. PercorsoDatabase is the archive that was opened,
    // while after a start PercorsoArchivio is the program folder plus "Archivio.mdb", even when
    // percorso.txt names another file. Switching archive with btnLavoraRete sets it to the chosen
    // path.
    EXPECT_EQ(PercorsoArchivio, folder() + "Archivio.mdb");
    EXPECT_EQ(Form1->Memo1.lines().front(), folder() + "archivio.mdb");
    EXPECT_EQ(Form1->caption(), "Quiescia - Onoranze Rossi");
    EXPECT_TRUE(form_DB->Connessione.connected());
    EXPECT_NE(StringaConnessione.find(";Jet OLEDB:System database=" + folder() + "kyv.mdw;"), std::string::npos);
    EXPECT_TRUE(form_DB->Table5.active());
    EXPECT_EQ(form_DB->Table5.filter(), "Annullato = false");
    // This workstation's notice row is made once.
    EXPECT_EQ(scalar("select count(*) from TempAvvisi"), "1");
    EXPECT_EQ(backEnd.cursor, ui::Cursor::Default);
}

TEST_F(StartupTest, APathFileOfSeveralLinesNamesTheArchiveOnItsFirstLine) {
    std::filesystem::copy_file(archive.archivePath(), folder() + "altro.mdb");
    write("percorso.txt", folder() + "altro.mdb\r\nC:\\vecchio\\archivio.mdb\r\n");
    start();
    EXPECT_EQ(PercorsoDatabase, folder() + "altro.mdb");
    EXPECT_EQ(PercorsoArchivio, folder() + "Archivio.mdb");
    EXPECT_EQ(form_DB->Connessione.settings().dataSource, folder() + "altro.mdb");
}

// The order of the start is the point. The feature file is looked for before percorso.txt is
// written and before the connection opens, so a refused start leaves neither behind. The expected
// message needs no check here, since the fixture's destructor fails the test when it was not
// shown.
TEST_F(StartupTest, WithoutTheFeatureFileTheProgramEndsBeforeTouchingAnything) {
    os::deleteFile(folder() + "permessi.kyv");
    backEnd.expectMessage("manca il file dei permessi !", ui::IDOK, "Messaggio di avviso");
    start();
    EXPECT_TRUE(app.terminated());
    EXPECT_FALSE(form_DB->Connessione.connected());
    EXPECT_FALSE(os::fileExists(folder() + "percorso.txt"));
}

TEST_F(StartupTest, AMissingHelpIsReportedAndTheStartGoesOn) {
    // Only the page is removed and the help folder stays, so the check has to look for index.html
    // itself. PercorsoHelp is set all the same.
    os::deleteFile(folder() + "help/index.html");
    backEnd.expectMessage("File di Help non Trovato\n" + folder() + "help");
    start();
    EXPECT_TRUE(Form1->AvvioCompletato);
    EXPECT_EQ(PercorsoHelp, folder() + "help");
}

TEST_F(StartupTest, AStartWithTheHelpInPlaceShowsNoMessage) {
    start();
    EXPECT_TRUE(Form1->AvvioCompletato);
    EXPECT_TRUE(backEnd.shownMessages().empty());
    EXPECT_EQ(app.helpFile, folder() + "help");
}

// Keywords are found by containment and without regard to case: "all" works as "ALL", and
// "tabarchivio" opens its tab. "ALL" gives the full profile only when it stands alone. In every
// case here the Video tab is offered, even for an empty file, which differs from a missing one in
// that the program still starts.
TEST_F(StartupTest, TheFeatureProfileHidesTabsAndButtons) {
    struct Case {
        const char* file;
        std::vector<std::string> tabs;   // the tabs offered
        std::vector<std::string> shown;  // buttons that must show
        std::vector<std::string> hidden;
    };
    // The captions are compared exactly, so the two trailing spaces of names such as "Archivio  "
    // belong to them. The full profile does not show everything: btnBuoni and btnOrdiniFornitori
    // stay hidden in the first case.
    const Case cases[] = {
        {"all", {"Archivio  ", "Attività", "Documenti Clienti  ", "Documenti Fornitori  ", "Stampe  ", "Storico  ",
                 "Scadenziario  ", "Utility", "Video"},
         {"btnBanche", "btnClienti"}, {"btnBuoni", "btnOrdiniFornitori"}},
        {"tabarchivio\r\nBTNBANCHE BTNCOMUNI", {"Archivio  ", "Video"}, {"btnBanche", "btnComuni"},
         {"btnClienti", "btnReparti"}},
        // A longer keyword grants the shorter one it contains.
        {"TABSTAMPE BTNSTAMPECONTRATTIESTESA", {"Stampe  ", "Video"},
         {"btnStampeContratti", "btnStampeContrattiEstesa"}, {"btnStampeClienti"}},
        // "ALL" beside a keyword is not the full profile; the hidden design buttons stay hidden.
        {"ALL TABARCHIVIO TABDOCCLIENTI BTNBUONI", {"Archivio  ", "Documenti Clienti  ", "Video"}, {},
         {"btnBanche", "btnBuoni"}},
        {"", {"Video"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The program afresh for each profile.
        ui::test::TestBackEnd caseBackEnd;
        // The application is declared after the back end it is built on and so is destroyed before
        // it. CreaProgramma then points the global Form1 at the new program, so its folder has to
        // be set again before the window is shown.
        ui::Application caseApp{caseBackEnd};
        caseApp.printerSource = app.printerSource;
        CreaProgramma(caseApp);
        Form1->CartellaProgramma = folder();
        write("permessi.kyv", c.file);
        Form1->show();
        std::vector<std::string> tabs;
        // The pages are walked in their own order, so the comparison checks the sequence of the
        // tabs as well as which ones are visible.
        for (ui::TabSheet* t : Form1->pgcBarra.pages())
            if (t->tabVisible()) tabs.push_back(t->caption);
        EXPECT_EQ(tabs, c.tabs);
        for (const std::string& b : c.shown) EXPECT_TRUE(byName(*Form1, b)->visible()) << b;
        for (const std::string& b : c.hidden) EXPECT_FALSE(byName(*Form1, b)->visible()) << b;
    }
}

// PASSWORDACCESSO in the feature file waives the prompt although the archive holds a password.
// Otherwise one wrong entry is enough to end the program: the prompt count stays at 1, with no
// second try. The comparison respects case, as "segreta 1" shows against "Segreta 1".
TEST_F(StartupTest, TheAdministratorPasswordIsAskedUnlessTheProfileWaivesIt) {
    sql("update opzioni set PasswordAmministratore = '" + os::hashPassword("Segreta 1") + "'");
    struct Case {
        const char* profile;
        // An empty string is not the same as nullptr: the prompt appears and is answered with
        // Enter alone, which must be refused.
        const char* typed;  // nullptr: no prompt expected
        bool starts;
    };
    const Case cases[] = {
        {"TABARCHIVIO PASSWORDACCESSO", nullptr, true},
        {"ALL", "Segreta 1", true},
        {"ALL", "segreta 1", false},
        {"ALL", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " / " + (c.typed ? c.typed : "-"));
        ui::test::TestBackEnd caseBackEnd;
        ui::Application caseApp{caseBackEnd};
        caseApp.printerSource = app.printerSource;
        CreaProgramma(caseApp);
        Form1->CartellaProgramma = folder();
        write("permessi.kyv", c.profile);
        // The marker row shows how far the start went, because a start that goes on deletes this
        // workstation's rows from TempStampa. The table is emptied first: the third case leaves
        // its row behind, and without the delete the fourth would count 2 instead of 1.
        sql("delete from TempStampa");
        sql("insert into TempStampa (NomeComputer) values ('" + NomeComputerLocale + "')");
        int prompts = 0;
        if (c.typed)
            caseBackEnd.onModal("frmPass", [&](ui::Form&) {
                ++prompts;
                EXPECT_EQ(frmPass->Edit1.text(), "");
                // The "\r" stands for Enter, which confirms the password; without it the text
                // would be typed but not submitted.
                type(frmPass->Edit1, std::string(c.typed) + "\r");
            });
        Form1->show();
        EXPECT_EQ(prompts, c.typed ? 1 : 0);
        EXPECT_EQ(Form1->AvvioCompletato, c.starts);
        EXPECT_EQ(caseApp.terminated(), !c.starts);
        // The password is kept in the archive's own opzioni table, so the connection is already
        // open when the prompt appears. A refusal therefore has to close it again.
        EXPECT_EQ(form_DB->Connessione.connected(), c.starts);
        if (!c.starts) {
            // Nothing after the prompt ran.
            EXPECT_EQ(scalar("select count(*) from TempStampa"), "1");
            EXPECT_FALSE(form_DB->Table5.active());
        }
    }
}

// The script is looked for in the program folder at start and removed once it has run. An empty
// script is no error: it is removed too and the start goes on.
TEST_F(StartupTest, TheUpdateScriptRunsOnceAndIsDeleted) {
    struct Case {
        const char* script;
        const char* banks;
    };
    const Case cases[] = {
        {"insert into Bank (Banca) values ('Prima');\r\ninsert into Bank (Banca) values ('Seconda');\r\n",
         "Prima,Seconda"},
        {"insert into Bank (Banca) values ('Sola');\r\n  update Bank set Comune = 'Alba'", "Sola"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // All cases work on the same archive and the check compares the whole table, so the banks
        // of the previous case have to go first.
        sql("delete from Bank");
        ui::test::TestBackEnd caseBackEnd;
        ui::Application caseApp{caseBackEnd};
        caseApp.printerSource = app.printerSource;
        CreaProgramma(caseApp);
        Form1->CartellaProgramma = folder();
        write("SQLAggio.sql", c.script);
        Form1->show();
        EXPECT_TRUE(Form1->AvvioCompletato);
        EXPECT_FALSE(os::fileExists(folder() + "SQLAggio.sql"));
        EXPECT_EQ(joined("select Banca from Bank order by Banca"), c.banks);
    }
    EXPECT_EQ(scalar("select Comune from Bank"), "");
}

// The start remembers how far the script got. The first attempt inserts "Una" and stops at
// statement 2; the second resumes at statement 2, so "Una" is still there once; after the table
// exists, statements 2 and 3 run and "Due" is added. Running the script from the top each time
// would leave three rows of "Una".
TEST_F(StartupTest, AFailingUpdateStatementStopsTheStartAndIsNotRepeatedWithTheOnesBeforeIt) {
    write("SQLAggio.sql",
          "insert into Bank (Banca) values ('Una');\r\ninsert into TabellaAssente (x) values (1);\r\n"
          "insert into Bank (Banca) values ('Due');");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        try {
            // Calling the handler directly lets the exception reach the test, and it can be called
            // again because AvvioCompletato is still false after a failed start.
            Form1->FormActivate();
            ADD_FAILURE() << "the start went on";
        } catch (const db::DatabaseError& e) {
            // The number in the message counts statements from 1, so the one on the absent table
            // is the second.
            EXPECT_NE(std::string(e.what()).find("istruzione 2"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(Form1->AvvioCompletato);
        EXPECT_TRUE(os::fileExists(folder() + "SQLAggio.sql"));
        EXPECT_EQ(scalar("select count(*) from Bank where Banca = 'Una'"), "1");
    }
    // The table appears; the next start goes on from the failed statement.
    sql("create table TabellaAssente (x integer)");
    Form1->FormActivate();
    EXPECT_TRUE(Form1->AvvioCompletato);
    // The names come sorted, so "Due" precedes "Una" although it was inserted later.
    EXPECT_EQ(joined("select Banca from Bank order by Banca"), "Due,Una");
    EXPECT_EQ(scalar("select count(*) from TabellaAssente"), "1");
    EXPECT_FALSE(os::fileExists(folder() + "SQLAggio.sql"));
    // Once the script has finished, this side file has to go along with it, or it would still be
    // lying there when another script arrives.
    EXPECT_FALSE(os::fileExists(folder() + "SQLAggio.sql.fatti"));
}

TEST_F(StartupTest, SwitchedOffModulesHideTheirButtonsAndKeepTheirQueriesClosed) {
    // The feature file still says "ALL", so what disappears below is hidden by these switches in
    // the archive and not by the profile. They have to be set before the start, which reads them.
    sql("update ApplicazioneModuli set Contabilita = false, Contratti = false, FattureAcquisto = false, "
        "FattureVendita = false, PrimaNota = false, preventivi = false, ddtClienti = false, Buoni = false, "
        "NoteCreditoClienti = false, NoteCreditoFornitori = false, Scadenziario = false, Ordini = false, "
        "OrdiniClienti = false, Assistenza = false, Scarico = false, RegistratoreCassa = false");
    // With the fixture's date in December 2026, a delivery note of 2020 would be moved to the
    // history if its module were on. It is the probe for the last check of this test.
    sql("insert into Ddt (Data, Storico) values ('2020-05-05 00:00:00', false)");
    start();
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &Form1->btnFattureFornitori, &Form1->btnAttivitaChiusuraIva, &Form1->btnContabilitaConti,
             &Form1->btnFattureClienti, &Form1->btnPreventivi, &Form1->btnNoteCreditoClienti,
             &Form1->btnNoteCreditoFornitori, &Form1->btnContratti, &Form1->btnAttivitaPrimaNota,
             &Form1->btnStampeScadenziario})
        EXPECT_FALSE(c->visible()) << c->name();
    EXPECT_FALSE(Form1->tabScadenziario.tabVisible());
    // No switch above concerns the banks, so this button shows that the rest of the window is left
    // alone.
    EXPECT_TRUE(Form1->btnBanche.visible());
    // without quotes the invoice editor imports contract rows only
    ASSERT_NE(Form7, nullptr);
    EXPECT_FALSE(Form7->GroupBox5.visible());
    EXPECT_TRUE(Form7->GroupBox12.visible());
    // Hiding a button is not enough: the queries behind the modules must not be opened either,
    // while the options query, which belongs to none of them, is.
    for (db::Query* q : {&form_DB->Table2, &form_DB->Table3, &form_DB->Table11, &form_DB->Table13,
                         &form_DB->TableContabilitaConti, &form_DB->TableContrattiTestata})
        EXPECT_FALSE(q->active()) << q->name;
    EXPECT_TRUE(form_DB->TableOpzioni.active());
    // The delivery notes' history flags are left as they were.
    EXPECT_EQ(scalar("select Storico from Ddt"), "False");
}

// The flags are recomputed in both directions, so each table gets one row to set and one to clear.
// The delivery note of 2026-12-31 becomes history and that of 2027-01-01 stops being so.
TEST_F(StartupTest, OnTheFirstOfJanuaryLastYearsDocumentsBecomeHistory) {
    // The date has to be replaced before the start, since the history flags are worked out from it
    // while starting.
    Form1->Oggi = [] { return os::encodeDate(2027, 1, 1); };
    sql("insert into Ddt (Numero, Data, Storico) values (1, '2026-12-31 00:00:00', false), "
        "(2, '2027-01-01 00:00:00', true)");
    // Orders stay current a year longer than delivery notes: on 2027-01-01 the order of 2025-12-31
    // is history, while that of 2026-01-01 is not and has its flag cleared.
    sql("insert into OrdiniTestata (Numero, Data, Storico) values (1, '2025-12-31 00:00:00', false), "
        "(2, '2026-01-01 00:00:00', true)");
    // Here the flag follows the payment date: a date makes the instalment paid, null makes it
    // open, whatever was stored. Sorted by Operazione, "aperta" comes first, hence "False,True".
    sql("insert into FatturaScadenze (Operazione, DataPagamento, Pagato) values ('pagata', '2026-11-02 00:00:00', "
        "false), ('aperta', null, true)");
    start();
    EXPECT_EQ(joined("select Storico from Ddt order by Numero"), "True,False");
    EXPECT_EQ(joined("select Storico from OrdiniTestata order by Numero"),
              "True,False");
    EXPECT_EQ(joined("select Pagato from FatturaScadenze order by Operazione"),
              "False,True");
}

TEST_F(StartupTest, TheReminderShowsOnlyWhenSomethingIsDue) {
    sql("update opzioni set PromemoriaScadenze = true");
    sql("insert into FatturaScadenze (Operazione, Tipo, DataScadenza, Importo) values "
        "('Fattura 7', 'F', '2026-12-30 00:00:00', 120.5)");
    start();
    EXPECT_TRUE(Form1->AvvioCompletato);
    // The instalment falls due on the 30th and today is the 21st, so no reminder appears and the
    // grid has just its heading and one empty row.
    EXPECT_EQ(frmPromemoriaScadenze->StringGrid1.rowCount(), 2);

    // Due today: shown with one filled row and one empty row under it, at this activation and the next.
    sql("update FatturaScadenze set DataScadenza = '2026-12-21 00:00:00'");
    int shown = 0;
    // The handler stays registered after its first use, which is why the count goes on to 2 at the
    // later activation. It closes the reminder with its own button so that the modal call returns.
    backEnd.onModal("frmPromemoriaScadenze", [&](ui::Form&) {
        ++shown;
        click(frmPromemoriaScadenze->spdIndietro);
    });
    // The main window is already active, so another window is brought up first; coming back to
    // Form1 is then a real activation, and that is what runs the reminder again.
    frmRealizzazione->show();
    app.userActivate(*Form1);
    EXPECT_EQ(shown, 1);
    // This is a reference to the live grid, so the checks after the second activation read the
    // refilled cells.
    const ui::StringGrid& g = frmPromemoriaScadenze->StringGrid1;
    // One heading, one due instalment and the empty row under it make 3. The amount 120.5 appears
    // with a decimal comma.
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.cell(0, 0), "Data Scadenza");
    EXPECT_EQ(g.cell(0, 1), "21/12/2026");
    EXPECT_EQ(g.cell(4, 1), "120,5");
    EXPECT_EQ(g.cell(1, 1), "Fattura 7");
    EXPECT_EQ(g.cell(8, 1), "F");
    EXPECT_EQ(g.cell(5, 1), "");
    EXPECT_EQ(g.cell(1, 2), "");
    EXPECT_EQ(frmPromemoriaScadenze->StringGrid2.rowCount(), 2);
    EXPECT_EQ(frmPromemoriaScadenze->StringGrid2.cell(5, 0), "Id");

    // A payment method whose description sorts before "0" stays out; notices due today or earlier and not
    // concluded are listed.
    sql("insert into ModPagamento (Descrizione) values (' Bonifico')");
    // The leading space of " Bonifico" (code 32) sorts before "0" (code 48), so the instalment is
    // still listed but its payment column stays empty, just as it was without a method.
    sql("update FatturaScadenze set ModPagamento_Id = (select max(Id) from ModPagamento)");
    // The three notices share the same event date, so only the notice date and the flag can tell
    // them apart. With today at 2026-12-21, the first was due on the 20th and is listed, the
    // second waits for the 22nd, and the third is past its date but concluded.
    sql("insert into Calendario (Data, DataAvviso, Conclusa, TipologiaCalendario, Cliente) values "
        "('2026-12-28 00:00:00', '2026-12-20 00:00:00', false, 'Ricorrenza', 'Bianchi'), "
        "('2026-12-28 00:00:00', '2026-12-22 00:00:00', false, 'Futura', 'Verdi'), "
        "('2026-12-28 00:00:00', '2026-12-01 00:00:00', true, 'Conclusa', 'Neri')");
    frmRealizzazione->show();
    app.userActivate(*Form1);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(g.cell(5, 1), "");
    const ui::StringGrid& n = frmPromemoriaScadenze->StringGrid2;
    // The count is again heading, one notice and one empty row.
    EXPECT_EQ(n.rowCount(), 3);
    EXPECT_EQ(n.cell(1, 1), "Ricorrenza");
    EXPECT_EQ(n.cell(2, 1), "Bianchi");
    EXPECT_EQ(n.cell(0, 1), "28/12/2026");
}

// Each list is opened with a leftover filter or search text in place where that matters, so the
// final checks show that opening it clears the leftovers and not merely that they were never set.
TEST_F(StartupTest, RegistryListsOpenFromTheMainWindow) {
    // Something is due: the reminder shows at start, and not again when a modal list closes.
    sql("update opzioni set PromemoriaScadenze = true");
    sql("insert into FatturaScadenze (Operazione, Tipo, DataScadenza) values ('Fattura 1', 'F', '2026-12-01')");
    int reminders = 0;
    backEnd.onModal("frmPromemoriaScadenze", [&](ui::Form& f) {
        ++reminders;
        f.close();
    });
    start();
    std::vector<std::string> opened;
    // Every handler records the form and closes it at once, because a modal form would otherwise
    // keep the click from returning. The recorded order must match the order of the clicks below.
    for (const char* form : {"frmGrigliaBanche", "frmGrigliaComuni", "frmReparti", "frmModPagam", "frmGrigliaIva",
                             "frmClienti", "Fornitori", "Form2"})
        backEnd.onModal(form, [&opened](ui::Form& f) {
            opened.push_back(f.name());
            f.close();
        });
    form_DB->TableReparti.setFilter("Descrizione like 'a*'");
    click(Form1->btnBanche);
    click(Form1->btnComuni);
    click(Form1->btnReparti);
    click(Form1->btnModalitaPagamento);
    click(Form1->btnIva);
    frmClienti->Edit1.setText("ross");
    click(Form1->btnClienti);
    form_DB->Table9.setFilter("Fornitore like 'x*'");
    click(Form1->btnFornitori);
    form_DB->Table1.setFilter("Codice like 'x*'");
    click(Form1->btnArticoli);
    EXPECT_EQ(opened, (std::vector<std::string>{"frmGrigliaBanche", "frmGrigliaComuni", "frmReparti", "frmModPagam",
                                                "frmGrigliaIva", "frmClienti", "Fornitori", "Form2"}));
    EXPECT_EQ(frmClienti->Edit1.text(), "");
    EXPECT_EQ(form_DB->Table7.filter(), "Annullato = 0");
    // The supplier and article pickers of the documents find their queries on the rows not cancelled.
    EXPECT_EQ(form_DB->Table9.filter(), "Annullato = 0");
    EXPECT_EQ(form_DB->Table1.filter(), "Annullato = 0");
    // The one reminder is that of the start. Eight modal lists have been closed since, each
    // returning to the main window, and none of them may count as a new activation.
    EXPECT_EQ(reminders, 1);
    // The start leaves this query filtered on "Annullato = false"; after the lists have been
    // opened, no filter is left on it.
    EXPECT_EQ(form_DB->Table5.filter(), "");
    EXPECT_EQ(form_DB->TableReparti.filter(), "");
}

TEST_F(StartupTest, AccountingScreensOpenFromTheMainWindow) {
    // The reminder at start opens a due instalment on its card.
    sql("update opzioni set PromemoriaScadenze = true");
    // The supplier gets a fixed Id because the instalment below refers to it by number, and the
    // card has to turn that number back into "Fiori Srl".
    sql("insert into Fornitor (Id, Fornitore, Annullato) values (1, 'Fiori Srl', false)");
    sql("insert into FatturaScadenze (Operazione, Tipo, DataScadenza, Fornitore_id) values ('Acquisto 3', 'C', "
        "'2026-12-01', 1)");
    std::vector<std::string> seen;
    // The handler for the card is registered inside that of the reminder, before the double click,
    // because the double click opens the card modally and returns only when it is closed. Row 1 is
    // the first instalment, row 0 being the heading.
    backEnd.onModal("frmPromemoriaScadenze", [&](ui::Form& f) {
        backEnd.onModal("frmScadenziarioDettaglio", [&](ui::Form& card) {
            seen.push_back(frmScadenziarioDettaglio->Label2.caption() + " " +
                           frmScadenziarioDettaglio->LookFornitori.text());
            card.close();
        });
        frmPromemoriaScadenze->StringGrid1.userDblClickCell(0, 1);
        f.close();
    });
    start();
    EXPECT_EQ(seen, (std::vector<std::string>{"Fornitore Fiori Srl"}));

    // The cash book of this year, not in the history, newest first, with its filters reset.
    const std::string year = std::to_string(os::decode(os::today()).year);
    const std::string lastYear = std::to_string(os::decode(os::today()).year - 1);
    // Of the four rows, "Anno scorso" drops out by its year and "Storico" by its flag. The other
    // two remain, with February before January.
    sql("insert into finanzia (Data, Operazione, Storico) values ('" + year + "-01-02', 'Gennaio', false), ('" + year +
        "-02-03', 'Febbraio', false), ('" + lastYear + "-12-31', 'Anno scorso', false), ('" + year +
        "-01-05', 'Storico', true)");
    // Left in place, this text would hide "Gennaio"; both rows appear only if opening the screen
    // clears the filter.
    Form5->txtOperazione.setText("Feb");
    Form1->pgcBarra.setActivePage(&Form1->tabAttivita);
    click(Form1->btnAttivitaPrimaNota);
    EXPECT_TRUE(Form5->visible());
    EXPECT_EQ(Form5->txtOperazione.text(), "");
    std::vector<std::string> rows;
    // The loop starts from the row where the screen left its query, so it also checks that the
    // query is open and positioned at its beginning.
    for (db::Query& q = form_DB->TableCercaPrimaNota; !q.eof(); q.next())
        rows.push_back(q.fieldByName("Operazione").asString());
    EXPECT_EQ(rows, (std::vector<std::string>{"Febbraio", "Gennaio"}));

    // The chart of accounts and the two print menus open beside the main window.
    Form1->pgcBarra.setActivePage(&Form1->tabArchivio);
    click(Form1->btnContabilitaConti);
    Form1->pgcBarra.setActivePage(&Form1->tabStampe);
    click(Form1->btnStampePrimaNota);
    click(Form1->btnStampeScadenziario);
    for (ui::Form* f : std::initializer_list<ui::Form*>{frmArchivioContabilita, frmStampaPrimNota, frmStampaScadenziario})
        EXPECT_TRUE(f->visible()) << f->name();
}

// The shortcut goes through the main menu, and a second press undoes the first, so the button is a
// toggle that starts hidden. Leaving with btnEsci has to close the connection as well as end the
// program.
TEST_F(StartupTest, CtrlDTogglesTheCompanyButtonAndEsciEndsTheProgram) {
    start();
    EXPECT_FALSE(Form1->Button2.visible());
    Form1->MainMenu1.dispatchShortcut({ui::Key::D, {.ctrl = true}});
    EXPECT_TRUE(Form1->Button2.visible());
    Form1->MainMenu1.dispatchShortcut({ui::Key::D, {.ctrl = true}});
    EXPECT_FALSE(Form1->Button2.visible());
    click(Form1->btnEsci);
    EXPECT_TRUE(app.terminated());
    EXPECT_FALSE(form_DB->Connessione.connected());
}

}  // namespace

namespace {

// The script is removed as soon as its last statement has run, before the later steps. Both
// attempts then fail on the missing table, but the second does so without the script: a repeat
// would have inserted "Nuova" twice.
TEST_F(StartupTest, AnErrorAfterTheUpdateScriptDoesNotRunItAgain) {
    // The script itself breaks a later step of the start.
    write("SQLAggio.sql", "insert into Bank (Banca) values ('Nuova');\r\ndrop table TempAvvisiClienti;");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        EXPECT_THROW(Form1->FormActivate(), db::DatabaseError);
        EXPECT_FALSE(Form1->AvvioCompletato);
    }
    EXPECT_FALSE(os::fileExists(folder() + "SQLAggio.sql"));
    EXPECT_EQ(scalar("select count(*) from Bank where Banca = 'Nuova'"), "1");
}

TEST_F(StartupTest, F1OnTheMainWindowOpensItsHelpTopic) {
    start();
    click(Form1->btnHelp);
    // The test stops here if the count is wrong, since the next line reads the first element.
    ASSERT_EQ(backEnd.helpRequests().size(), 1u);
    EXPECT_EQ(backEnd.helpRequests()[0], (ui::test::HelpRequest{folder() + "help", 100}));
}

TEST_F(StartupTest, LavoraInReteSwitchesToTheChosenArchive) {
    start();
    // Cancelled: nothing changes.
    backEnd.expectOpenDialog(std::nullopt);
    click(Form1->btnLavoraRete);
    EXPECT_EQ(PercorsoDatabase, folder() + "archivio.mdb");
    EXPECT_EQ(backEnd.shownDialogs().back().filter, "Database|archivio.mdb");

    std::filesystem::create_directory(archive.folder() / "rete");
    const std::string chosen = folder() + "rete/archivio.mdb";
    std::filesystem::copy_file(archive.archivePath(), chosen);
    {
        // The block closes this connection before the program opens the same file. The new company
        // name and password exist only in this copy, so seeing them later proves that the switch
        // reached it.
        db::Connection c;
        c.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + chosen;
        c.open();
        c.execute("update ditta set RagSoc = 'Sede di rete'");
        // The password is stored here as plain text, not as a hash, and must still be accepted
        // when typed.
        c.execute("update opzioni set PasswordAmministratore = 'chiara'");
    }
    backEnd.expectOpenDialog(chosen);
    // The prompt belongs to the switch: the chosen archive has its own password, and it is asked
    // even though the program is already running.
    backEnd.onModal("frmPass", [](ui::Form&) { type(frmPass->Edit1, "chiara\r"); });
    click(Form1->btnLavoraRete);
    // The choice is written to the path file, so the next start opens the same archive without
    // asking.
    EXPECT_EQ(os::readBinaryFile(folder() + "percorso.txt"), chosen + "\r\n");
    EXPECT_EQ(PercorsoArchivio, chosen);
    EXPECT_EQ(form_DB->Connessione.settings().dataSource, chosen);
    EXPECT_TRUE(form_DB->Table5.active());
    // The company heading is read again from the new archive, where it was changed above; a value
    // kept from the first one would show here.
    EXPECT_EQ(IntestazioneDitta, "Sede di rete");
    EXPECT_FALSE(app.terminated());
}

}  // namespace

namespace {

// The layouts the start-up restores among the forms that exist, in the start-up's order.
const char* const restoredLayouts[] = {"Form2_Griglia",
                                       "Form7_DBGrid2",
                                       "Form7_DBGrid3",
                                       "Fornitori_Griglia",
                                       "frmCarico_DBGrid1",
                                       "frmCarico_DBGrid3",
                                       "frmGrigliaCarico_Griglia",
                                       "frmClienti_Griglia",
                                       "frmGrigliaOrdini_Griglia",
                                       "frmConto_Griglia",
                                       "frmDDT_Griglia",
                                       "frmGrigliaBanche_Griglia",
                                       "frmGrigliaComuni_Griglia",
                                       "frmGrigliaFatture_Griglia",
                                       "frmGrigliaPersonale_Griglia",
                                       "frmPersonaleDettaglio_DBGrid2",
                                       "frmPersonaleDettaglio_DBGrid4",
                                       "frmPersonaleDettaglio_DBGrid1",
                                       "frmModPagam_Griglia",
                                       "frmNotaCreditoDBGrid1",
                                       "frmNotaCreditoDBGrid3",
                                       "frmOrdini_Griglia",
                                       "frmPreventivi_Griglia",
                                       "frmReparti_Griglia",
                                       "frmScadenziario_Griglia",
                                       "frmGrigliaPreventivi_Griglia",
                                       "frmGrigliaDDT_Griglia",
                                       "frmGrigliaNoteCredito_Griglia",
                                       "frmGrigliaConti_Griglia",
                                       "Form5_DBGrid1",
                                       "frmTrovaCap",
                                       "frmCategoriePrezziar",
                                       "frmCategorieClienti_Griglia",
                                       "frmCategorieFornitori_Griglia",
                                       "frmGrigliaContabilitaClassi",
                                       "frmGrigliaContabilitaConti",
                                       "frmGrigliaContabilitaRaggruppamenti",
                                       "frmGrigliaNoteCreditoFornitori",
                                       "frmNotaCreditoFornitore_DBGrid1",
                                       "frmNotaCreditoFornitore_DBGrid3",
                                       "frmTrovaFatturaAcquisto",
                                       "frmGrigliaContabilitaChiusuraIva",
                                       "frmContabilitaChiusuraIva_DBGrid1",
                                       "frmContabilitaChiusuraIva_DBGrid2",
                                       "frmContabilitaChiusuraIva_DBGrid3",
                                       "frmGrigliaIva",
                                       "frmGrigliaContratti",
                                       "frmContrattiDettaglio",
                                       "frmStoriaContabilita",
                                       "frmGrigliaCalendario",
                                       "frmGrigliaOrdiniClienti",
                                       "frmOrdiniClienti",
                                       "frmContabilitaChiusuraIvaMensile_DBGrid1",
                                       "frmContabilitaChiusuraIvaMensile_DBGrid2",
                                       "frmGrigliaContabilitaChiusuraIvaMensile",
                                       "frmTrovaPA",
                                       "frmGrigliaErroriFatturazioneElettronica",
                                       "frmGrigliaAvvisi",
                                       "frmGrigliaRicercheVeloci"};

// The order of restoredLayouts matters, because the stored rows are compared as a sequence: first
// the row "a" that was already there, then one row for each layout as the start restores it. A
// layout added to the start needs its entry at the same place in the table.
TEST_F(StartupTest, EachWorkstationClearsAndSeesOnlyItsOwnTemporaryRows) {
    // The name is set before the start, which uses it for its temporary rows. Its apostrophe has
    // to be doubled inside a statement, as in the two inserts below, while the global holds it as
    // it is.
    NomeComputerLocale = "PC d'Ufficio";
    sql("insert into TempStampa (NomeComputer) values ('PC d''Ufficio'), ('CASSA')");
    sql("insert into Griglie (NomeComputer, NomeGriglia) values ('PC d''Ufficio', 'a'), ('CASSA', 'b')");
    start();
    // The start deletes the rows of its own workstation and leaves those of "CASSA", which may be
    // printing from the same archive at that moment.
    EXPECT_EQ(joined("select NomeComputer from TempStampa"), "CASSA");
    std::vector<std::string> layouts;
    // The query lists only this workstation's layouts, so row "b" of "CASSA" must not turn up
    // among them.
    for (db::Query& g = form_DB->TableGriglie; !g.eof(); g.next())
        layouts.push_back(g.fieldByName("NomeComputer").asString() + " " + g.fieldByName("NomeGriglia").asString());
    // The layouts restored at start are stored for this workstation alone.
    std::vector<std::string> expected{"PC d'Ufficio a"};
    for (const char* layout : restoredLayouts) expected.push_back(std::string("PC d'Ufficio ") + layout);
    EXPECT_EQ(layouts, expected);
    EXPECT_EQ(form_DB->TableTempAvvisi.fieldByName("NomeComputer").asString(), "PC d'Ufficio");
    // A second start of the same workstation does not add a second notice row.
    Form1->AvvioCompletato = false;
    Form1->FormActivate();
    EXPECT_EQ(scalar("select count(*) from TempAvvisi where NomeComputer = 'PC d''Ufficio'"), "1");
}

// Closing the window has to do the same as btnEsci, so both the end of the program and the closed
// connection are checked again.
TEST_F(StartupTest, ClosingTheMainWindowEndsTheProgramLikeEsci) {
    start();
    EXPECT_TRUE(Form1->close());
    EXPECT_TRUE(app.terminated());
    EXPECT_FALSE(form_DB->Connessione.connected());
}

TEST_F(StartupTest, TheInitialTabIsTheOneTheOptionsName) {
    // The tabs are counted from 0 in the order of the full profile: Archivio is 0, Stampe 4 and
    // Storico 5.
    sql("update opzioni set TabIniziale = 5");
    start();
    EXPECT_EQ(Form1->pgcBarra.activePage(), &Form1->tabStorico);
}

}  // namespace

namespace {

// No archive is involved, since CreaProgramma only creates the forms and the start waits for the
// main window to be activated. Without the fixture there is also no destructor to check the
// expected messages, hence the explicit check at the end.
TEST(Splash, ThePrinterCheckAndTheMainWindowAfterTheSplash) {
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
    app.printerSource = [] { return std::vector<std::string>{}; };
    TSplashForm splash(app);
    EXPECT_EQ(splash.caption(), "Quiescia");
    backEnd.expectMessage(
        "Attenzione per poter utilizzare il Software è nessario che ci sia installata almeno una stampante sul "
        "computer corrente!!",
        ui::IDOK, "Messaggio di avviso!!");
    // False means that the program must not go on. The same splash answers differently two lines
    // later, so the printers are looked up at each activation and not once when it is created.
    EXPECT_FALSE(splash.FormActivate());
    app.printerSource = [] { return std::vector<std::string>{"Stampa su file (PDF)"}; };
    EXPECT_TRUE(splash.FormActivate());
    CreaProgramma(app);
    EXPECT_EQ(app.mainForm(), Form1);
    EXPECT_EQ(app.title, "Quiescia");
    // The splash window, then the program's forms as its form table has them.
    std::vector<std::string> names;
    // The splash comes first because it was created before CreaProgramma ran. The other names must
    // follow the form table exactly, in number and order.
    for (ui::Form* f : app.forms()) names.push_back(f->name());
    std::vector<std::string> expected{"SplashForm"};
    for (const ui::FormEntry& e : programForms().entries()) expected.push_back(e.name);
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(backEnd.unmet().empty());
}

}  // namespace

namespace {

TEST_F(StartupTest, ThePathMemoTakesTheFocusColourAndMovesOnWithTheArrows) {
    start();
    Form1->Memo1.setFocus();
    EXPECT_EQ(Form1->Memo1.color, ui::clAqua);
    // Down moves to the next control and the memo loses its focus colour on leaving, so the white
    // below also shows that it noticed the loss of focus.
    ui::test::pressKey(Form1->Memo1, ui::Key::Down);
    EXPECT_EQ(Form1->activeControl(), &Form1->btnEsci);
    EXPECT_EQ(Form1->Memo1.color, ui::clWhite);
    // The key is sent to the memo itself although btnEsci now has the focus, so both moves are
    // measured from the memo: Down leads to btnEsci and Up to btnLavoraRete.
    ui::test::pressKey(Form1->Memo1, ui::Key::Up);
    EXPECT_EQ(Form1->activeControl(), &Form1->btnLavoraRete);
}

}  // namespace
