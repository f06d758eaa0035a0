// The lists of quotes, orders, delivery notes and vouchers as a user works them: the criteria typed, a new
// document numbered and handed to its editor, a document deleted with its lines and stock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/system_info.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "platform/ui/test_db.h"
#include "sales/TfrmGrigliaDocumenti.h"
#include "sales/series_choosers.h"
#include "shared/Tform_DB.h"
#include "support/archive_fixture.h"

namespace {

using ui::test::click;
using ui::test::type;

// The editors the lists open, standing in under their instance names: they note each call.
template <const char* Nome>
struct Editori : ui::Form, QuoteEditor, CustomerOrderEditor, DeliveryNoteEditor, VoucherEditor {
    // One class answers for all four editors; the template argument only gives the instance name,
    // which is how a list finds its editor.
    explicit Editori(ui::Application& app) : ui::Form(app, Nome) {}
    void showQuote(bool fresh) override { note("preventivo", fresh); }
    void showOrder(bool fresh) override { note("ordine", fresh); }
    void showDeliveryNote(bool fresh) override { note("ddt", fresh); }
    void showVoucher(bool fresh) override { note("buono", fresh); }
    // Adds " nuovo" for a document just added, so one comparison of chiamate covers the call, its
    // number of times and the fresh flag.
    void note(const char* cosa, bool fresh) { chiamate.push_back(std::string(cosa) + (fresh ? " nuovo" : "")); }
    std::vector<std::string> chiamate;
};
// A string literal cannot be a template argument, so each name is an array with static storage.
inline constexpr char preventivi[] = "frmPreventivi", ordini[] = "frmOrdiniClienti", ddt[] = "frmDDT",
                      conto[] = "frmConto";
// These stay unset until a test calls conEditori(); the tests that skip it have lists without an
// editor.
Editori<preventivi>* frmPreventivi = nullptr;
Editori<ordini>* frmOrdiniClienti = nullptr;
Editori<ddt>* frmDDT = nullptr;
Editori<conto>* frmConto = nullptr;

// A quote editor that reads the lines itself as it shows the quote: what the lines query held when it was shown.
struct EditorCheLeggeLeRighe : ui::Form, QuoteEditor {
    explicit EditorCheLeggeLeRighe(ui::Application& app) : ui::Form(app, "frmPreventivi") {}
    // Keeps the SQL of the lines query as it stands at the moment of the call, which shows whether
    // the list had already changed it.
    void showQuote(bool) override { righe = form_DB->Table11.sql.text(); }
    // Answering true tells the list to leave the lines query alone.
    bool readsItsRows() const override { return true; }
    std::string righe;
};
EditorCheLeggeLeRighe* editorCheLegge = nullptr;

class DocumentLists : public ::testing::Test {
protected:
    DocumentLists() {
        // form_DB comes first because it holds the connection, and the queries opened below work
        // through it.
        app.createForm(form_DB);
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
        for (db::Query* q : {&form_DB->Table1, &form_DB->Table7, &form_DB->Table12, &form_DB->Table13,
                             &form_DB->Table15, &form_DB->Table16, &form_DB->TableOrdiniClientiTestata,
                             &form_DB->TableOpzioni, &form_DB->TablePersonalizzazioni, &form_DB->TableGriglie,
                             &form_DB->TableSerieFatturazione, &form_DB->TableTempStampa, &form_DB->Table11,
                             &form_DB->Table14})
            q->open();
        app.createForm(frmSceltaSerieDdt);
        app.createForm(frmGrigliaPreventivi);
        app.createForm(frmGrigliaOrdiniClienti);
        app.createForm(frmGrigliaDDT);
        app.createForm(frmGrigliaConti);
        for (sales::GrigliaDocumenti* l : liste()) {
            // Fixes the lists' clock at 10 March 2026, 9:05, so the date and time of a new
            // document are known.
            l->Adesso = [] { return os::encodeDateTime(2026, 3, 10, 9, 5, 0); };
            l->show();  // as the user sees it
        }
    }
    ~DocumentLists() override {
        // StoricoAttivo is global, so a test that stops while it is on would otherwise leave the
        // next one in history mode.
        StoricoAttivo = false;
        EXPECT_TRUE(backEnd.unmet().empty()) << (backEnd.unmet().empty() ? "" : backEnd.unmet().front());
    }
    void conEditori() {
        app.createForm(frmPreventivi);
        app.createForm(frmOrdiniClienti);
        app.createForm(frmDDT);
        app.createForm(frmConto);
    }
    // Reads the pointers at each call, so it may be used only after the lists have been created.
    static std::vector<sales::GrigliaDocumenti*> liste() {
        return {frmGrigliaPreventivi, frmGrigliaOrdiniClienti, frmGrigliaDDT, frmGrigliaConti};
    }
    // Returns the id of the last row inserted, which means something only when the statement was
    // an INSERT.
    long long exec(const std::string& jet) {
        form_DB->Connessione.execute(jet);
        return form_DB->Connessione.lastInsertId();
    }
    // Walks the query from its first row and leaves it at the end. A test that needs a current row
    // afterwards has to place the query again.
    static std::vector<std::string> colonna(db::Query& q, const std::string& campo) {
        std::vector<std::string> v;
        for (q.first(); !q.eof(); q.next()) v.push_back(q.fieldByName(campo).asString());
        return v;
    }
    // Gives the first field of the first row. A null and a missing row both come back as empty
    // text.
    std::string scalar(const std::string& sql) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(sql);
        q.open();
        return q.isEmpty() ? "" : q.fields(0).asString();
    }

    // The application is built on the back end, so it is declared after it and destroyed before
    // it; the archive outlives both.
    testing_support::ArchiveFixture archive;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
};

// The four lists share one base class, and the table holds what may differ between them: title,
// help page, export button and the caption of Avanti.
TEST_F(DocumentLists, EachListIsOfTheOneDesign) {
    struct Caso {
        sales::GrigliaDocumenti* lista;
        const char* titolo;
        int aiuto;
        bool esporta;
        const char* avanti;
    } casi[] = {{frmGrigliaPreventivi, "Preventivi", 18200, true, "Avanti"},
                {frmGrigliaOrdiniClienti, "Ordini Clienti", 14000, false, "Avanti"},
                {frmGrigliaDDT, "Documenti di Trasporto Clienti", 18600, false, "Modifica"},
                {frmGrigliaConti, "Buoni", 18500, true, "Avanti"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.titolo);
        EXPECT_EQ(c.lista->caption(), c.titolo);
        EXPECT_EQ(c.lista->helpContext, c.aiuto);
        EXPECT_EQ(c.lista->spdEsportaDocumento.visible(), c.esporta);
        EXPECT_EQ(c.lista->ToolBar1.spdAvanti.caption(), c.avanti);
        EXPECT_FALSE(c.lista->btnRequery.visible());
        EXPECT_EQ(c.lista->GroupBox1.caption, "Filtra per ");
    }
    // The extra criteria are pointers, null in a list that lacks them, so code shared by the lists
    // has to test them before use.
    EXPECT_NE(frmGrigliaOrdiniClienti->Edit1, nullptr);
    EXPECT_NE(frmGrigliaDDT->txtSerie, nullptr);
    EXPECT_EQ(frmGrigliaPreventivi->Edit1, nullptr);
}

// Without its editor in the program, a list says so and adds nothing.
TEST_F(DocumentLists, WithoutItsEditorAListSaysSoAndAddsNothing) {
    // Avanti needs a current document, or it would have nothing to open.
    exec("INSERT INTO PreventiTestata (Numero, Storico) VALUES (1, false)");
    form_DB->Table16.requery();
    for (auto* b : {&frmGrigliaPreventivi->ToolBar1.spdInserisci, &frmGrigliaPreventivi->ToolBar1.spdAvanti}) {
        backEnd.expectMessage("Funzione non ancora disponibile", ui::IDOK, "Messaggio di avviso");
        click(*b);
    }
    // The count is still 1, so Inserisci found the editor missing before it added a row.
    EXPECT_EQ(scalar("SELECT count(*) FROM PreventiTestata"), "1");
}

// The numbers across history and series: archived documents never count, the history period follows its own
// highest number, each delivery-note series has its own sequence, an order counts its numbers by value.
TEST_F(DocumentLists, AddNumbersEachDocumentAndHandsItToItsEditor) {
    conEditori();
    // The withholding option is copied into each new quote, as RitAccontoAziende shows below.
    exec("UPDATE opzioni SET RitenutaAcconto = true");
    form_DB->TableOpzioni.requery();
    // The archived quote 40 must not count, so the next one after 2 is 3. The order numbers are
    // text: compared as text '9' would come after '10', and 'R-77' is no number at all; by value
    // the highest is 10 and the next is 11. The one voucher is archived, so the vouchers start
    // from 1.
    for (const char* sql : {"INSERT INTO PreventiTestata (Numero, Storico) VALUES (40, true)",
                            "INSERT INTO PreventiTestata (Numero, Storico) VALUES (2, false)",
                            "INSERT INTO OrdiniClientiTestata (Numero, NumeroInterno, Storico) VALUES ('10', 1, false)",
                            "INSERT INTO OrdiniClientiTestata (Numero, NumeroInterno, Storico) VALUES ('9', 2, false)",
                            "INSERT INTO OrdiniClientiTestata (Numero, NumeroInterno, Storico) VALUES ('R-77', 3, false)",
                            "INSERT INTO TotaliCo (Numero, Storico) VALUES (6, true)"})
        exec(sql);
    // The header queries were opened by the fixture before these rows existed.
    for (sales::GrigliaDocumenti* l : liste()) l->testata().requery();
    // The quotes' defaults are those stored under "PreventiviTestata", not under the table's name.
    exec("INSERT INTO Personalizzazioni (NomeTabella, NomeCampo, Tipo, Valore) VALUES "
         "('PreventiviTestata', 'Note', 't', 'Validità 30 giorni'), ('PreventiTestata', 'Note', 't', 'altro')");
    form_DB->TablePersonalizzazioni.requery();

    // a criterion typed stays, the new document is shown all the same
    type(frmGrigliaPreventivi->Edit2, "2");
    click(frmGrigliaPreventivi->ToolBar1.spdInserisci);
    db::Query& preventivi = form_DB->Table16;
    // The query stands on the new quote after the click, so its fields can be read without
    // searching for it.
    EXPECT_EQ(preventivi.fieldByName("Numero").asString(), "3");
    EXPECT_EQ(preventivi.fieldByName("Data").asString(), "10/03/2026");
    EXPECT_TRUE(preventivi.fieldByName("RitAccontoAziende").asBoolean());
    EXPECT_FALSE(preventivi.fieldByName("Storico").asBoolean());
    // Two defaults are stored for the same field under two table names; this is the one the quotes
    // must take.
    EXPECT_EQ(preventivi.fieldByName("Note").asString(), "Validità 30 giorni");
    EXPECT_EQ(frmGrigliaPreventivi->Edit2.text(), "2");
    EXPECT_EQ(frmPreventivi->chiamate, std::vector<std::string>{"preventivo nuovo"});

    // history mode: after the highest number of the period shown, archived
    preventivi.close();
    // History mode needs both the flag and a query on archived documents, because the number
    // follows the rows of the period shown: 40 + 1 = 41, whatever the active quotes have reached.
    preventivi.sql.setText("select * from PreventiTestata where Storico = true Order By Numero");
    preventivi.open();
    StoricoAttivo = true;
    click(frmGrigliaPreventivi->ToolBar1.spdInserisci);
    EXPECT_EQ(preventivi.fieldByName("Numero").asString(), "41");
    EXPECT_TRUE(preventivi.fieldByName("Storico").asBoolean());
    // Switched off again so that the order and the voucher below are added as active documents.
    StoricoAttivo = false;

    click(frmGrigliaOrdiniClienti->ToolBar1.spdInserisci);
    EXPECT_EQ(form_DB->TableOrdiniClientiTestata.fieldByName("Numero").asString(), "11");
    // The internal number takes the same 11. The internal numbers stored are 1, 2 and 3, so a
    // count of its own would have given 4.
    EXPECT_EQ(form_DB->TableOrdiniClientiTestata.fieldByName("NumeroInterno").asString(), "11");
    click(frmGrigliaConti->ToolBar1.spdInserisci);
    EXPECT_EQ(form_DB->Table15.fieldByName("Numero").asString(), "1");
    EXPECT_EQ(frmOrdiniClienti->chiamate, std::vector<std::string>{"ordine nuovo"});
    EXPECT_EQ(frmConto->chiamate, std::vector<std::string>{"buono nuovo"});
}

TEST_F(DocumentLists, EachDeliveryNoteSeriesHasItsOwnSequence) {
    conEditori();
    // An UPDATE changes nothing in an empty table, so the row is made first when there is none.
    if (scalar("SELECT count(*) FROM ditta") == "0") exec("INSERT INTO ditta (FatturazioneMultipla) VALUES (true)");
    exec("UPDATE ditta SET FatturazioneMultipla = true");
    form_DB->Table12.requery();
    // Series A has reached 5 and B has reached 9; the archived 30 of series A must not count.
    exec("INSERT INTO Ddt (Numero, SerieFatturazione, Storico) VALUES (5, 'A', false)");
    exec("INSERT INTO Ddt (Numero, SerieFatturazione, Storico) VALUES (9, 'B', false)");
    exec("INSERT INTO Ddt (Numero, SerieFatturazione, Storico) VALUES (30, 'A', true)");
    form_DB->Table13.requery();
    for (const char* serie : {"A", "B", "A"}) {
        backEnd.onModal("frmSceltaSerieDdt", [serie](ui::Form& f) {
            // The script stands in for the user's choice: it writes the series into the current
            // record of Table13 and closes the chooser.
            form_DB->Table13.fieldByName("SerieFatturazione").setAsString(serie);
            f.close();
        });
        click(frmGrigliaDDT->ToolBar1.spdInserisci);
    }
    // Two active notes from the start plus the three added.
    EXPECT_EQ(scalar("SELECT count(*) FROM Ddt WHERE Storico = false"), "5");
    db::Query nuovi(&form_DB->Connessione);
    // The notes written by SQL have no time, so asking for one leaves just those added from the
    // list.
    nuovi.sql.setText("SELECT SerieFatturazione, Numero, Ora FROM Ddt WHERE Storico = false AND Ora Is Not Null "
                      "ORDER BY ID");
    nuovi.open();
    std::vector<std::string> v;
    for (nuovi.first(); !nuovi.eof(); nuovi.next())
        v.push_back(nuovi.fields(0).asString() + nuovi.fields(1).asString() + " " + nuovi.fields(2).asString());
    // The second A follows the first one added, 6 then 7, while B goes on from 9 to 10 between
    // them.
    EXPECT_EQ(v, (std::vector<std::string>{"A6 09.05", "B10 09.05", "A7 09.05"}));
    EXPECT_EQ(frmDDT->chiamate.size(), 3u);
}

// Every keystroke filters; a text that is not a number finds nothing and never reaches the filter as it is.
TEST_F(DocumentLists, TheCriteriaFilterAsTheyAreTypedHostileTextsIncluded) {
    const std::string rossi = std::to_string(exec("INSERT INTO Clienti (NominativoVisualizzato) VALUES ('Rossi')"));
    exec("INSERT INTO Clienti (NominativoVisualizzato) VALUES ('Bianchi')");
    form_DB->Table7.requery();
    // Quote 3 is of 5 March and 31 of 6 April, both for Rossi; 13 is of 5 April with no customer.
    // Each criterion below therefore leaves a different set.
    for (const std::string& v : {"3, #3/5/2026#, " + rossi, std::string("13, #4/5/2026#, 0"),
                                 "31, #4/6/2026#, " + rossi})
        exec("INSERT INTO PreventiTestata (Numero, Data, Cliente_ID, Storico) VALUES (" + v + ", false)");
    exec("INSERT INTO OrdiniClientiTestata (Numero, Data, Storico) VALUES ('O''Brien-1', #3/5/2026#, false)");
    exec("INSERT INTO OrdiniClientiTestata (Numero, Data, Storico) VALUES ('12', #3/5/2026#, false)");
    form_DB->Table16.requery();
    form_DB->TableOrdiniClientiTestata.requery();
    TfrmGrigliaPreventivi& l = *frmGrigliaPreventivi;
    db::Query& q = form_DB->Table16;

    // The number is matched whole: 13 and 31 contain a 3 and are left out.
    type(l.Edit2, "3");
    EXPECT_EQ(colonna(q, "Numero"), std::vector<std::string>{"3"});
    // Typing adds to the box, which now holds "31".
    type(l.Edit2, "1");
    EXPECT_EQ(colonna(q, "Numero"), std::vector<std::string>{"31"});
    l.Edit2.clear();
    for (const char* ostile : {"3 or 1=1", "3' or '1'='1", "*/", "(", "#1/1/2000#"}) {
        // Setting the text filters as typing does. Text joined to the filter as it stands would
        // list every quote with "3 or 1=1", or fail on the unclosed bracket.
        l.Edit2.setText(ostile);
        EXPECT_TRUE(q.isEmpty()) << ostile;
    }
    // An asterisk alone is the exception among the texts that are not numbers: it lists
    // everything.
    l.Edit2.setText("*");
    EXPECT_EQ(q.recordCount(), 3);
    l.Edit2.clear();

    type(l.maskDaData, "01/04/2026");
    EXPECT_EQ(colonna(q, "Numero"), (std::vector<std::string>{"13", "31"}));
    type(l.maskAData, "05/04");  // half a date adds nothing yet
    EXPECT_EQ(q.recordCount(), 2);
    // Completes the date to 05/04/2026. Quote 13 is of that very day, so the end date is included.
    type(l.maskAData, "/2026");
    EXPECT_EQ(colonna(q, "Numero"), std::vector<std::string>{"13"});
    // Esc empties the date and filters again at once, while the start date stays in force: 13 and
    // 31 are back.
    ui::test::pressKey(l.maskAData, ui::Key::Escape);
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_TRUE(l.maskAData.empty());
    EXPECT_EQ(l.activeControl(), &l.DBLookupComboBox1);  // the quotes' Esc goes on to the customer
    type(frmGrigliaDDT->maskDaData, "01/01");
    ui::test::pressKey(frmGrigliaDDT->maskDaData, ui::Key::Escape);
    EXPECT_EQ(frmGrigliaDDT->activeControl(), &frmGrigliaDDT->Edit2);  // the others' to the number
    // The customer adds to the start date: quote 3 is also Rossi's, but it is of March.
    ui::test::choose(l.DBLookupComboBox1, "Rossi");
    EXPECT_EQ(colonna(q, "Numero"), std::vector<std::string>{"31"});
    // Backspace empties the customer and lifts its criterion.
    ui::test::pressKey(l.DBLookupComboBox1, ui::Key::Backspace);
    EXPECT_EQ(q.recordCount(), 2);

    // an order's number is found by its beginning, apostrophes and all
    type(frmGrigliaOrdiniClienti->Edit2, "O'B");
    // Unlike the quotes, whose number must match whole, three characters are enough here. The
    // apostrophe has to be doubled on its way into the filter, or it would end the text early.
    EXPECT_EQ(colonna(form_DB->TableOrdiniClientiTestata, "Numero"), std::vector<std::string>{"O'Brien-1"});
}

// Deleting a delivery note gives its articles back; the list stands on the document before it.
TEST_F(DocumentLists, DeleteAsksThenTakesTheLinesAndGivesTheStockBack) {
    const std::string vite = std::to_string(exec("INSERT INTO prezziar (Descrizione, Giacenza) VALUES ('Vite', 10)"));
    std::vector<long long> ddt;
    // Keeps the three ids, so that the lines can be tied to the middle note.
    for (int n : {1, 2, 3}) ddt.push_back(exec("INSERT INTO Ddt (Numero, Data, Storico) VALUES (" +
                                               std::to_string(n) + ", #3/" + std::to_string(n) + "/2026#, false)"));
    // The three lines tell the rule apart: an article line of 2, an article line of 0 and a line
    // of type T with 5 that names the same article.
    for (const char* v : {", 'N', 2", ", 'N', 0", ", 'T', 5"})
        exec("INSERT INTO DDTRighe (DDT_ID, Articolo_ID, TipoRiga, Um) VALUES (" + std::to_string(ddt[1]) + ", " +
             vite + v + ")");
    db::Query& q = form_DB->Table13;
    q.requery();
    // Records count from 1, so this is note number 2, the one with the lines.
    q.setRecNo(2);
    // Answered with No first: the same click must then leave all three notes in place.
    backEnd.expectMessage("Sei sicuro di voler eliminare il DDT??", ui::IDNO, "Messaggio di avviso");
    click(frmGrigliaDDT->ToolBar1.spdElimina);
    EXPECT_EQ(q.recordCount(), 3);
    backEnd.expectMessage("Sei sicuro di voler eliminare il DDT??", ui::IDYES, "Messaggio di avviso");
    click(frmGrigliaDDT->ToolBar1.spdElimina);
    EXPECT_EQ(colonna(q, "Numero"), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM DDTRighe"), "0");
    // Only lines of type N give stock back: 10 + 2 + 0 = 12. Counting the T line too would make
    // 17.
    EXPECT_EQ(scalar("SELECT Giacenza FROM prezziar WHERE Id = " + vite), "12");

    // an editor's Annulla: no question
    q.setRecNo(2);
    // Record 2 is now note number 3. No message is expected, so a question would not pass
    // unnoticed.
    static_cast<SalesDocumentList*>(frmGrigliaDDT)->deleteDocument(false);
    EXPECT_EQ(colonna(q, "Numero"), std::vector<std::string>{"1"});
}

// A voucher billed by an invoice keeps its link's target: its delete is refused and nothing goes.
TEST_F(DocumentLists, AVoucherLinkedToAnInvoiceIsNotDeleted) {
    const std::string buono = std::to_string(exec("INSERT INTO TotaliCo (Numero, Storico) VALUES (1, false)"));
    exec("INSERT INTO Conti (Testata_ID, Descrizione) VALUES (" + buono + ", 'Vaso')");
    const std::string fattura = std::to_string(exec("INSERT INTO fattura (Num) VALUES (4)"));
    // The row that ties the voucher to the invoice and makes the archive refuse the delete.
    exec("INSERT INTO FatturaContiRighe (Fattura_ID, Conto_ID) VALUES (" + fattura + ", " + buono + ")");
    form_DB->Table15.requery();
    // Both messages are set up before the click, in the order in which they come: the question,
    // then the refusal.
    backEnd.expectMessage("Sei sicuro di voler eliminare il Buono ??", ui::IDYES, "Messaggio di avviso");
    backEnd.expectMessage("Impossibile eliminare il documento:\nImpossibile eliminare: ci sono ancora conti delle "
                          "fatture che vi fanno riferimento (FatturaContiRighe.Conto_ID).",
                          ui::IDOK, "Messaggio di errore");
    click(frmGrigliaConti->ToolBar1.spdElimina);
    EXPECT_EQ(scalar("SELECT count(*) FROM TotaliCo"), "1");
    // The voucher's line is checked too, since a delete that went line by line before failing on
    // the header would leave an empty voucher.
    EXPECT_EQ(scalar("SELECT count(*) FROM Conti"), "1");
}

TEST_F(DocumentLists, UnpaidVouchersAreRed) {
    exec("INSERT INTO TotaliCo (Numero, Pagato, Storico) VALUES (1, true, false)");
    exec("INSERT INTO TotaliCo (Numero, Pagato, Storico) VALUES (2, false, false)");
    db::Query& q = form_DB->Table15;
    q.requery();
    ui::DBGrid& g = frmGrigliaConti->DBGrid1;
    // cellStyle() takes a column and answers for the current row, which here is the paid voucher.
    EXPECT_EQ(g.cellStyle(0).background, ui::clWhite);
    // Moves to the unpaid voucher; the grid follows the query's current row.
    q.next();
    EXPECT_EQ(g.cellStyle(2).background, ui::clRed);
    EXPECT_EQ(g.cellStyle(2).font.color, ui::clBlack);
    EXPECT_EQ(g.hint, "Le righe rosse identificano  i buoni ancora non pagati");
}

// Avanti reads the document's lines, whichever document was open before, and shows its editor.
TEST_F(DocumentLists, ForwardReadsTheCurrentDocumentsLinesForItsEditor) {
    conEditori();
    const long long a = exec("INSERT INTO PreventiTestata (Numero, Storico) VALUES (1, false)");
    const long long b = exec("INSERT INTO PreventiTestata (Numero, Storico) VALUES (2, false)");
    // One line for the first quote and two for the second, so the count alone tells whose lines
    // were read.
    for (long long p : {a, b, b}) exec("INSERT INTO PreventiRighe (Prev_ID) VALUES (" + std::to_string(p) + ")");
    form_DB->Table16.requery();
    form_DB->Table16.setRecNo(2);
    click(frmGrigliaPreventivi->ToolBar1.spdAvanti);
    EXPECT_EQ(form_DB->Table11.recordCount(), 2);
    // Called once and without "nuovo": the document was opened, not added.
    EXPECT_EQ(frmPreventivi->chiamate, std::vector<std::string>{"preventivo"});
}

// The lines are read once: an editor that reads them itself as it shows the document is left to it.
TEST_F(DocumentLists, AnEditorThatReadsTheLinesItselfIsLeftToReadThem) {
    app.createForm(editorCheLegge);
    exec("INSERT INTO PreventiTestata (Numero, Storico) VALUES (1, false)");
    form_DB->Table16.requery();
    // The lines query as the fixture opened it, before any document was chosen.
    const std::string prima = form_DB->Table11.sql.text();
    click(frmGrigliaPreventivi->ToolBar1.spdAvanti);
    // Nothing touched the query between the click and the editor's call.
    EXPECT_EQ(editorCheLegge->righe, prima);
    // Makes the comparison above mean something: if the starting text already held a condition on
    // a quote, the two could match even after the list had set its own.
    EXPECT_EQ(prima.find("Prev_ID ="), std::string::npos);
}

// The export names its file after the document: the folder of the options (or the program's when it does not
// exist) joined with a separator, the prefix, the number, "_", the year and the options' extension; then the
// report program is asked for the document's report.
TEST_F(DocumentLists, ExportNamesTheFileAfterTheDocumentAndAsksForItsReport) {
    // The month comes first in these dates; only their year goes into the file name.
    exec("INSERT INTO PreventiTestata (Numero, Data, Storico) VALUES (3, #3/5/2026#, false)");
    exec("INSERT INTO TotaliCo (Numero, Data, Storico) VALUES (8, #1/7/2025#, false)");
    form_DB->Table16.requery();
    form_DB->Table15.requery();
    const std::string stampa = "Impossibile avviare il programma di stampa:\n" + os::programFolder() + "Stampa";
    // The first and last folders differ in the closing slash and give one separator either way;
    // the middle one does not exist, so the program's folder takes its place.
    struct Caso {
        const char* cartella;
        sales::GrigliaDocumenti* lista;
        std::string file;
        int codice;
    } casi[] = {
        {"/tmp", frmGrigliaPreventivi, "/tmp/Preventivo_3_2026.pdf", 5},
        {"/cartella/che/non/esiste", frmGrigliaPreventivi, os::programFolder() + "Preventivo_3_2026.pdf", 5},
        {"/tmp/", frmGrigliaConti, "/tmp/Buono_8_2025.pdf", sales::CodiceStampaBuono},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.file);
        exec(std::string("UPDATE opzioni SET EstensioneEsportazione = 'pdf', CartellaEsportazioneDocumenti = '") +
             c.cartella + "'");
        // The export reads the options from this open query, so each case has to load its own
        // folder again.
        form_DB->TableOpzioni.requery();
        backEnd.expectMessage(stampa, ui::IDOK, "Stampa");
        click(c.lista->spdEsportaDocumento);
        // The export leaves its file name and report code in globals, where they can be read
        // although the report program did not start.
        EXPECT_EQ(FileDocumentoEsportato, c.file);
        EXPECT_EQ(CodiceStampa, c.codice);
        // The export flag is down again even after a failed start; left on, it would turn the next
        // print into an export.
        EXPECT_FALSE(ModalitaEsportazione);
    }
}

}  // namespace
