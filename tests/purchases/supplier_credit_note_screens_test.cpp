// The supplier credit-note list, editor, line editor and invoice finder as a user drives them: a note made from a
// purchase invoice with Trova Fattura and Importa Righe, its refund paid and kept through a change of method; a
// note refused before its lines, a line refused without quantity, edited to the worked example, a fresh line and
// then the fresh note dropped with Annulla; the silent delete on an empty list.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/datetime.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "purchases/TfrmGrigliaNoteCreditoFornitori.h"
#include "purchases/TfrmModificaNotaCreditoFornitoreRighe.h"
#include "purchases/TfrmNotaCreditoFornitore.h"
#include "purchases/TfrmTrovaFatturaAcquisto.h"
#include "purchases/credit_note_forms.h"
#include "purchases/supplier_credit_notes.h"
#include "registries/forms.h"
#include "shared/Tform_DB.h"
#include "shared/forms.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"
#include "support/typing.h"

namespace {

using support::retype;
using ui::test::click;
using ui::test::pressKey;
using ui::test::type;

// Builds the program's forms on a fresh archive and leaves the credit-note list showing. Tests
// queue the steps and messages they expect, then click in the list; the queued steps run inside
// that click while the modal editor is open.
class SupplierCreditNoteScreens : public ::testing::Test {
protected:
    struct MainWindow : ui::Form {
        explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
    };

    // The order matters: the forms are created first because the connection lives on form_DB, then
    // the connection is opened, the rows are inserted and only then are the tables opened, so that
    // they load those rows.
    SupplierCreditNoteScreens() {
        app.createForm(mainWindow);
        std::vector<std::string> names{"form_DB"};
        for (const auto& part : {shared::forms(), registries::forms(), purchases::creditNoteForms()})
            for (const ui::FormEntry& e : part) names.push_back(e.name);
        programForms().create(app, names);
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
        // Method 1 gives one instalment and method 2 gives two. The supplier below points to
        // method 1, which the editor proposes as soon as that supplier is chosen.
        exec("insert into ModPagamento (Id, Descrizione, NumeroScadenze, GG1Scadenza, GG2Scadenza) values "
             "(1, 'Rimessa 30', 1, 30, 0), (2, 'Due rate', 2, 30, 60)");
        exec("insert into Fornitor (Id, Fornitore, Pagamento_ID, Annullato) values (1, 'Ferramenta Rossi', 1, false)");
        exec("insert into Iva (Id, Descrizione, Iva) values (901, 'Ventidue', 22)");
        exec("insert into prezziar (Id, Codice, Descrizione, Giacenza, Annullato) values (1, 'V1', 'Vite', 10, false)");
        // The 22 % rate is what a fresh line starts with. With shared numbering off, purchase
        // invoices do not push up the numbers of the notes.
        exec("update opzioni set AliquotaIva = 22, Iva_Id = 901, DuplicaFatturazioneInPrimaNota = true, "
             "NumerazioneUnicaNoteCredito = false");
        for (db::Query* q : {&form_DB->Table1, &form_DB->Table9, &form_DB->TableNotaCreditoFornitore,
                             &form_DB->TableOpzioni, &form_DB->TableIva, &form_DB->TableModPaga, &form_DB->Table5,
                             &form_DB->TableGriglie, &form_DB->TablePersonalizzazioni})
            q->open();
        mainWindow->show();
        frmGrigliaNoteCreditoFornitori->show();
    }
    // Fails the test if a queued message or modal form never came up, so a question that was not
    // asked is caught even without a check in the test body.
    ~SupplierCreditNoteScreens() override {
        EXPECT_TRUE(backEnd.unmet().empty()) << (backEnd.unmet().empty() ? "" : backEnd.unmet().front());
    }

    void exec(const std::string& jet) { form_DB->Connessione.execute(jet); }
    // Runs a query of its own and joins the first row's fields with a bar, so it reads what is
    // stored and not what the screens' open tables hold. No row gives "(none)", which differs from
    // a row holding an empty value.
    std::string value(const std::string& sql) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(sql);
        q.open();
        if (q.isEmpty()) return "(none)";
        std::string s;
        for (int i = 0; i < q.fieldCount(); ++i) s += (i ? "|" : "") + q.fields(i).asString();
        return s;
    }
    // Has to be called before the click that opens the editor, since the click does not return
    // until the form closes. The cast relies on the form name matching the type.
    void onNote(std::function<void(TfrmNotaCreditoFornitore&)> steps) {
        backEnd.onModal("frmNotaCreditoFornitore",
                        [steps](ui::Form& f) { steps(static_cast<TfrmNotaCreditoFornitore&>(f)); });
    }
    void onLine(std::function<void(TfrmModificaNotaCreditoFornitoreRighe&)> steps) {
        backEnd.onModal("frmModificaNotaCreditoFornitoreRighe",
                        [steps](ui::Form& f) { steps(static_cast<TfrmModificaNotaCreditoFornitoreRighe&>(f)); });
    }
    TfrmGrigliaNoteCreditoFornitori& lista() { return *frmGrigliaNoteCreditoFornitori; }
    // Goes straight to SQLite for statements in its own syntax, such as triggers. ASSERT_EQ leaves
    // just this helper, so a failure is recorded but the calling test carries on.
    void raw(const char* sql) {
        ASSERT_EQ(sqlite3_exec(form_DB->Connessione.handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

    // Members are destroyed in reverse order: app goes before the back end it was built on, and
    // the archive goes last.
    testing_support::ArchiveFixture archive;
    MainWindow* mainWindow = nullptr;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
};

TEST_F(SupplierCreditNoteScreens, ANoteFromAPurchaseInvoiceWithItsRefundPaidAndKept) {
    exec("insert into fattura (Id, Carico, FattNota, Storico, ProgressivoCarico, NumeroCarico, Data, "
         "DataRegistrazione, Fornitore_ID, Fornitore) values (50, true, false, false, 5, 'F7', #2/1/2025#, "
         "#2/3/2025#, 1, 'Ferramenta Rossi')");
    // Two lines to tell apart at import: 2 x 100 with 22 % makes 244, while the one marked
    // Scarico, worth 366, must stay behind.
    exec("insert into Movimenti (Fattura_ID, NumeroRiga, Um, ValoreUnitario, AliquotaIva, PrezzoCompleto, TipoRiga, "
         "Articolo_ID, Descrizione, Scarico) values (50, 1, 2, 100, 22, 244, 'N', 1, 'Vite', false), "
         "(50, 2, 3, 100, 22, 366, 'N', 1, 'Scarico del magazzino', true)");
    onNote([&](TfrmNotaCreditoFornitore& e) {
        EXPECT_TRUE(e.ToolBar1.spdAnnulla.visible());
        // The invoice already stored has number 5, yet the first note gets 1, as the two are
        // numbered apart.
        EXPECT_EQ(e.DBEdit9.text(), "1");
        retype(e.DBEdit3, "NC1");
        // The finder needs a supplier first: the first click on the button gives this message, and
        // the same click after the choice opens the finder.
        backEnd.expectMessage(purchases::kScegliFornitore, ui::IDOK, "Messaggio di errore");
        click(e.Button1);
        e.DBLookupComboBox2.userChoose("Ferramenta Rossi");
        EXPECT_EQ(e.DBLookupComboBox6.text(), "Rimessa 30");
        // The double click takes the row the finder stands on, here the supplier's single invoice.
        backEnd.onModal("frmTrovaFatturaAcquisto",
                        [](ui::Form& f) { static_cast<TfrmTrovaFatturaAcquisto&>(f).DBGrid1DblClick(); });
        click(e.Button1);
        EXPECT_EQ(e.DBText1.caption(), "F7");
        backEnd.expectMessage(purchases::kImportazioneRiuscita, ui::IDOK, "Messaggio di Conferma");
        click(e.btnImporta);
        EXPECT_EQ(e.DBEdit4.text(), "200,00");
        EXPECT_EQ(e.DBEdit10.text(), "244,00");
        click(e.ToolBar1.spdIndietro);
    });
    click(lista().ToolBar1.spdInserisci);

    const std::string nota = value("select Id from fattura where FattNota = true");
    EXPECT_EQ(value("select ProgressivoCarico, NumeroCarico, Fornitore, NCFattIDRif, TotFattura from fattura where "
                    "Id = " + nota),
              "1|NC1|Ferramenta Rossi|50|244");
    EXPECT_EQ(value("select Count(*) from NotaCreditoCaricoRighe"), "1");
    // The imported line sends 2 pieces back to the supplier, so the stock falls from 10 to 8.
    EXPECT_EQ(value("select Giacenza from prezziar"), "8");
    EXPECT_EQ(value("select Tipo, Importo, Pagato from FatturaScadenze where Fattura_ID = " + nota), "B|244|False");
    EXPECT_EQ(value("select Uscita from finanzia where Tipo = '4' and Fattura_ID = " + nota), "244");

    // the refund comes in; another payment method keeps it and says so
    exec("update FatturaScadenze set Pagato = true, DataPagamento = #3/15/2025#");
    onNote([&](TfrmNotaCreditoFornitore& e) {
        EXPECT_FALSE(e.ToolBar1.spdAnnulla.visible());
        // The 244,00 already paid equals the note's total, so nothing is left to spread over the
        // two instalments of the new method.
        backEnd.expectMessage("Attenzione: la nota di credito ha 1 rata già pagata, che è stata mantenuta con i "
                              "pagamenti registrati (244,00): non resta alcun importo da ripartire in nuove scadenze.",
                              ui::IDOK, "Messaggio di avviso");
        e.DBLookupComboBox6.userChoose("Due rate");
        click(e.ToolBar1.spdIndietro);
    });
    click(lista().ToolBar1.spdAvanti);
    // Still one row for the full amount with its payment date, although the note itself now
    // carries method 2.
    EXPECT_EQ(value("select Count(*), Sum(Importo) from FatturaScadenze where Fattura_ID = " + nota), "1|244");
    EXPECT_EQ(value("select Pagato, DataPagamento from FatturaScadenze"), "True|15/03/2025");
    EXPECT_EQ(value("select ModPagamento_Id from fattura where Id = " + nota), "2");
}

TEST_F(SupplierCreditNoteScreens, LinesOfANoteAndTheFreshNoteDroppedWithAnnulla) {
    // Elimina on an empty list asks nothing and deletes nothing
    exec("insert into finanzia (Operazione, Tipo) values ('di nessun documento', 'X')");
    click(lista().ToolBar1.spdElimina);
    EXPECT_EQ(value("select Count(*) from finanzia"), "1");

    onNote([&](TfrmNotaCreditoFornitore& e) {
        e.DBLookupComboBox2.userChoose("Ferramenta Rossi");
        // the supplier's number is missing: the lines stay out of reach, what was typed stays
        retype(e.DBEdit12, "reso merce");
        backEnd.expectMessage("Attenzione manca il numero di Nota di Credito", ui::IDOK, "Messaggio di errore");
        // The page of the lines is refused until the note has its number. The group staying hidden
        // shows the refusal, and the text typed before it must not be lost.
        e.PageControl1.userSelect(e.TabSheet2);
        EXPECT_FALSE(e.GroupBox2.visible());
        EXPECT_EQ(e.DBEdit12.text(), "reso merce");
        retype(e.DBEdit3, "NC9");
        e.PageControl1.userSelect(e.TabSheet2);
        EXPECT_TRUE(e.GroupBox2.visible());

        onLine([&](TfrmModificaNotaCreditoFornitoreRighe& l) {
            EXPECT_TRUE(l.spdAnnulla.visible());
            EXPECT_EQ(l.DBMemo1.text(), "Articolo da inserire");
            // A fresh line is worth 1 before tax, and the 22 % from the options makes it 1,22.
            EXPECT_EQ(l.DBEdit4.text(), "1,22");
            retype(l.DBEdit2, "");
            backEnd.expectMessage("Attenzione manca la quantità", ui::IDOK, "Messaggio di avviso");
            // The refusal keeps the line editor open, which is why the steps can go on typing into
            // the same form.
            click(l.spdIndietro);
            EXPECT_TRUE(l.RigaNonValida);
            retype(l.DBEdit2, "2");
            retype(l.DBEdit6, "10");
            retype(l.DBEdit5, "10");
            retype(l.DBEdit3, "5");
            // 2 x 10 = 20, less 10 % = 18, less 5 % = 17,10; with 22 % that is 20,862, rounded to
            // 20,86.
            l.CalcoloClick();
            EXPECT_EQ(l.DBEdit10.text(), "17,10");
            EXPECT_EQ(l.DBEdit4.text(), "20,86");
            click(l.spdIndietro);
        });
        click(e.spdInserisciDett);
        EXPECT_EQ(e.DBEdit10.text(), "20,86");
        // The instalment is already stored with the new total while the note's editor is still
        // open, so dropping the note later has to remove it too.
        EXPECT_EQ(value("select Count(*), Sum(Importo) from FatturaScadenze where Tipo = 'B'"), "1|20,86");

        // a fresh line dropped: the totals as they were
        onLine([](TfrmModificaNotaCreditoFornitoreRighe& l) { click(l.spdAnnulla); });
        // The fresh line is given up inside this click; the count below shows that no trace of it
        // stays among the stored lines.
        click(e.spdInserisciDett);
        EXPECT_EQ(value("select Count(*) from NotaCreditoCaricoRighe"), "1");
        EXPECT_EQ(e.DBEdit10.text(), "20,86");

        // the lines' Elimina asks: No keeps the line, Yes takes it
        backEnd.expectMessage("Sei sicuro di voler eliminare il record ?", ui::IDNO, "Messaggio di avviso");
        click(e.spdEliminaDett);
        EXPECT_EQ(value("select Count(*) from NotaCreditoCaricoRighe"), "1");
        backEnd.expectMessage("Sei sicuro di voler eliminare il record ?", ui::IDYES, "Messaggio di avviso");
        click(e.spdEliminaDett);
        EXPECT_EQ(value("select Count(*) from NotaCreditoCaricoRighe"), "0");
        EXPECT_EQ(e.DBEdit10.text(), "0,00");
        // The note, its number and its supplier were stored while editing, so Annulla has to
        // delete rows and not merely close the form.
        click(e.ToolBar1.spdAnnulla);
    });
    click(lista().ToolBar1.spdInserisci);
    for (const char* sql : {"select Count(*) from fattura", "select Count(*) from NotaCreditoCaricoRighe",
                            "select Count(*) from FatturaScadenze"})
        EXPECT_EQ(value(sql), "0") << sql;
    EXPECT_EQ(value("select Count(*) from finanzia"), "1");
}

// Elimina asks first; No leaves the note, Yes takes it with its instalments, cash-book rows and lines, the stock
// they took out given back.
TEST_F(SupplierCreditNoteScreens, EliminaAsksAndGivesTheStockBack) {
    exec("insert into fattura (Id, Carico, FattNota, Storico, ProgressivoCarico) values (7, true, true, false, 3)");
    // The line is inserted directly, so the stock was never lowered for it and still reads 10.
    // Giving back its 4 pieces therefore ends at 14.
    exec("insert into NotaCreditoCaricoRighe (NotaCredito_ID, Um, TipoRiga, Articolo_ID) values (7, 4, 'N', 1)");
    exec("insert into FatturaScadenze (Fattura_ID, Tipo, Importo) values (7, 'B', 10)");
    exec("insert into finanzia (Fattura_ID, Tipo, Uscita) values (7, '4', 10)");
    // The table was opened by the fixture before these inserts and would not show the note
    // otherwise.
    form_DB->TableNotaCreditoFornitore.requery();
    // If No deleted the note, the list would be empty at the second click, no question would come,
    // and the unmet message would fail the test in the destructor.
    for (int risposta : {ui::IDNO, ui::IDYES}) {
        backEnd.expectMessage("Sei sicuro di voler eliminare la nota di credito?", risposta, "Messaggio di avviso");
        click(lista().ToolBar1.spdElimina);
    }
    for (const char* sql : {"select Count(*) from fattura", "select Count(*) from NotaCreditoCaricoRighe",
                            "select Count(*) from FatturaScadenze", "select Count(*) from finanzia"})
        EXPECT_EQ(value(sql), "0") << sql;
    EXPECT_EQ(value("select Giacenza from prezziar"), "14");
}

// "Vedi" hands the desktop only a picture or PDF that is there; leaving "Progressivo" warns of the same number in
// the same registration year, and the note still saves.
TEST_F(SupplierCreditNoteScreens, VediOpensOnlyAnExistingPictureAndTheNumberCheckOnlyWarns) {
    const os::DateParts oggi = os::decode(os::today());
    // Date literals put the month first, so the text is assembled by hand from today's parts.
    const std::string data = "#" + std::to_string(oggi.month) + "/" + std::to_string(oggi.day) + "/" +
                             std::to_string(oggi.year) + "#";
    // Three rows with number 1, of which one must count: the note registered this year. The note
    // of 2001 is in another year and the last row is an invoice, so the warning speaks of 1
    // record.
    exec("insert into fattura (Carico, FattNota, Storico, ProgressivoCarico, DataRegistrazione) values "
         "(true, true, false, 1, " + data + "), (true, true, false, 1, #1/1/2001#), (true, false, false, 1, " +
         data + ")");
    const std::filesystem::path& cartella = archive.folder();
    const std::string pdf = (cartella / "nota.pdf").string(), testo = (cartella / "nota.txt").string();
    // Both files have the same content, so it is the name that gets the .txt one refused.
    for (const std::string& f : {pdf, testo}) std::ofstream(f) << "%PDF-1.4";
    std::vector<std::string> aperti;
    onNote([&](TfrmNotaCreditoFornitore& e) {
        // Replaces the call to the desktop with one that records the path, so nothing is really
        // opened and the test can compare what would have been.
        e.acquisto.apriFile = [&](const std::string& f) { aperti.push_back(f); };
        EXPECT_EQ(e.DBEdit9.text(), "2");
        backEnd.expectMessage("Attenzione il Numero Progressivo (Numero:1) è già presente in altri 1 Record.",
                              ui::IDOK, purchases::kTitoloProgressivoGiaUsato);
        retype(e.DBEdit9, "1");
        retype(e.DBEdit3, "NC1");  // leaving the number warns
        struct Caso {
            std::string file, messaggio;
        } casi[] = {{"", "Attenzione manca il percorso dell'immagine"},
                    {pdf + "x", "Il file: " + pdf + "x non esiste più!!!"},
                    {testo, "Il file: " + testo + " non è un'immagine né un documento PDF."},
                    {pdf, ""}};
        for (const Caso& c : casi) {
            retype(e.DBEdit11, c.file);
            if (!c.messaggio.empty()) backEnd.expectMessage(c.messaggio, ui::IDOK, "Messaggio di errore");
            click(e.Button7);
        }
        click(e.ToolBar1.spdAnnulla);
    });
    click(lista().ToolBar1.spdInserisci);
    // Exactly one path: the three refused cases must not have reached the desktop.
    EXPECT_EQ(aperti, std::vector<std::string>{pdf});
}

// A delete the archive refuses half way leaves the note whole and says so; once the cause is gone the same delete
// goes through and the list stands on the note before it.
TEST_F(SupplierCreditNoteScreens, AFailedDeleteChangesNothingAndSaysSoThenTheListStandsOnTheNoteBefore) {
    exec("insert into fattura (Id, Carico, FattNota, Storico, ProgressivoCarico) values (6, true, true, false, 1), "
         "(7, true, true, false, 2), (8, true, true, false, 3)");
    exec("insert into NotaCreditoCaricoRighe (NotaCredito_ID, Um, TipoRiga, Articolo_ID) values (7, 4, 'N', 1)");
    exec("insert into FatturaScadenze (Fattura_ID, Tipo, Importo) values (7, 'B', 10)");
    exec("insert into finanzia (Fattura_ID, Tipo, Uscita) values (7, '4', 10)");
    // Takes the rows of four tables and the stock in one string, so a single comparison shows
    // whether anything changed.
    const auto stato = [this] {
        return value("select (select count(*) from fattura), (select count(*) from NotaCreditoCaricoRighe), "
                     "(select count(*) from FatturaScadenze), (select count(*) from finanzia), "
                     "(select Giacenza from prezziar)");
    };
    EXPECT_EQ(stato(), "3|1|1|1|10");
    db::Query& note = form_DB->TableNotaCreditoFornitore;
    note.requery();
    // The trigger refuses the delete of the note's line, so whatever the same operation changed
    // before that point has to be undone.
    raw("CREATE TRIGGER rifiuta BEFORE DELETE ON NotaCreditoCaricoRighe BEGIN SELECT RAISE(ABORT, 'riga bloccata'); "
        "END");
    ASSERT_TRUE(note.locate("ID", db::Value(7)));
    backEnd.expectMessage("Sei sicuro di voler eliminare la nota di credito?", ui::IDYES, "Messaggio di avviso");
    // The archive's own error text follows on a second line, so the user sees the cause as well as
    // the assurance that nothing changed.
    backEnd.expectMessage("Impossibile eliminare la nota di credito: nulla è stato modificato.\nriga bloccata",
                          ui::IDOK, "Messaggio di errore");
    click(lista().ToolBar1.spdElimina);
    EXPECT_EQ(stato(), "3|1|1|1|10");
    // A transaction left open would swallow the later writes, so the failed delete must have
    // closed its own.
    EXPECT_EQ(form_DB->Connessione.transactionDepth(), 0);

    raw("DROP TRIGGER rifiuta");
    // Located again so that the second attempt does not depend on where the failed one left the
    // list.
    ASSERT_TRUE(note.locate("ID", db::Value(7)));
    backEnd.expectMessage("Sei sicuro di voler eliminare la nota di credito?", ui::IDYES, "Messaggio di avviso");
    click(lista().ToolBar1.spdElimina);
    // Note 7 is gone with its line, instalment and cash-book row, and its 4 pieces are back: 10 +
    // 4 = 14.
    EXPECT_EQ(stato(), "2|0|0|0|14");
    EXPECT_EQ(note.fieldByName("ID").asLargeInt(), 6);
}

// In history mode a new note registered today lies outside the period the list shows: the editor shows that note
// on a statement of its own (not the note the list stood on), and the list has its period back afterwards.
TEST_F(SupplierCreditNoteScreens, ANewNoteOutsideThePeriodShownIsTheOneTheEditorShows) {
    // Note 7 lies in the period shown and note 8 outside it. The latter's 12 still counts for
    // numbering, so the new note gets 13 and not 4.
    exec("insert into fattura (Id, Carico, FattNota, Storico, ProgressivoCarico, DataRegistrazione) values "
         "(7, true, true, true, 3, #5/4/2021#), (8, true, true, false, 12, #5/4/2025#)");
    db::Query& note = form_DB->TableNotaCreditoFornitore;
    const std::string periodo = "select * from Fattura where DataRegistrazione >= #1/1/2021# and DataRegistrazione "
                                "<= #12/31/2021# and FattNota = true and Carico = true order by ProgressivoCarico, data";
    note.close();
    note.sql.setText(periodo);
    note.open();
    // A global switch that outlives the test, so it is turned off again after the editor closes.
    StoricoAttivo = true;
    onNote([&](TfrmNotaCreditoFornitore& e) {
        EXPECT_EQ(e.DBEdit9.text(), "13");
        // One record with number 13 means the shared table holds the new note alone, and not note
        // 7, on which the list stood.
        EXPECT_EQ(note.recordCount(), 1);
        EXPECT_TRUE(note.fieldByName("Storico").asBoolean());
        click(e.ToolBar1.spdAnnulla);
    });
    click(lista().ToolBar1.spdInserisci);
    StoricoAttivo = false;
    EXPECT_EQ(value("select count(*), min(Id), max(Id) from fattura"), "2|7|8");
    // The list's statement must come back word for word, or the user would lose the chosen period
    // after adding a note.
    EXPECT_EQ(note.sql.text(), periodo);
    EXPECT_EQ(note.recordCount(), 1);
    EXPECT_EQ(note.fieldByName("ID").asLargeInt(), 7);
}

// The filter typed into the list holds while the editor is shown; once it closes, every note shows again and the
// filter fields keep their text.
TEST_F(SupplierCreditNoteScreens, AfterTheEditorClosesTheListShowsEveryNoteAndTheFieldsKeepTheirText) {
    exec("insert into fattura (Id, Carico, FattNota, Storico, ProgressivoCarico, NumeroCarico) values "
         "(6, true, true, false, 1, '120'), (7, true, true, false, 2, '99')");
    db::Query& note = form_DB->TableNotaCreditoFornitore;
    note.requery();
    // The filter matches part of the number: 12 finds 120 and leaves out 99.
    type(lista().Edit1, "12");
    ASSERT_EQ(note.recordCount(), 1);
    onNote([&](TfrmNotaCreditoFornitore& e) {
        EXPECT_EQ(note.recordCount(), 1);
        EXPECT_EQ(note.fieldByName("ID").asLargeInt(), 6);
        click(e.ToolBar1.spdIndietro);
    });
    click(lista().ToolBar1.spdAvanti);
    // Filter and field now disagree on purpose: the text 12 stays while both notes show, so the
    // field's text does not tell whether a filter is active.
    EXPECT_EQ(note.filter(), "");
    EXPECT_EQ(note.recordCount(), 2);
    EXPECT_EQ(lista().Edit1.text(), "12");
}

}  // namespace
