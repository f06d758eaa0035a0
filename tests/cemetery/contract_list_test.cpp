// The contract list and the quick searches as a user drives them: the filter with hostile text, the numbering of
// new contracts, the delete, the card reached through its interface, and the searches over contract rows.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "cemetery/TfrmGrigliaContratti.h"
#include "cemetery/TfrmGrigliaDefunti.h"
#include "cemetery/TfrmGrigliaRicercheVeloci.h"
#include "cemetery/contract_forms.h"
#include "cemetery_forms_fixture.h"
#include "platform/os/format.h"

namespace {

using ui::test::click;
using ui::test::pressKey;
using ui::test::type;

// The contract card, as the list knows it: each showing noted with the contract and the rows it was shown on.
struct Card : ui::Form, ContractCard {
    explicit Card(ui::Application& app) : ui::Form(app, "frmContrattiDettaglio") {}
    // Notes what the shared form_DB datasets stand on at the moment of the call, so a test sees
    // whether the list had placed them before it showed the card. An existing contract 2 whose
    // current row is "prima", with one deceased, is noted as "2 [prima] 1"; a fresh contract 5 as
    // "nuovo 5 [] 0".
    void showContract(bool fresh) override {
        std::string righe;
        db::Query& r = form_DB->TableContrattiRighe;
        // A closed or empty rows query has no current row to read, so the brackets then stay
        // empty.
        if (r.active() && !r.isEmpty()) righe = r.fieldByName("Note").asString();
        shown.push_back(std::string(fresh ? "nuovo " : "") +
                        form_DB->TableContrattiTestata.fieldByName("Numero").asString() + " [" + righe + "] " +
                        std::to_string(form_DB->TableContrattiDefunti.recordCount()));
        // Calling an empty std::function throws, so the hook runs only when one has been set.
        if (onShow) onShow();
    }
    std::vector<std::string> shown;
    std::function<void()> onShow;
};

// Seeds two customers, four contracts and two deceased, then shows the list. The tests count on
// these exact rows: changing a date, a customer or a link changes the number strings they expect.
class ContractListScreen : public CemeteryFormsTest {
protected:
    // The list's tests show their own stand-in for the card.
    ContractListScreen() : CemeteryFormsTest({"frmContrattiDettaglio", "frmModificaContratti"}) {
        bianchi = insert("insert into Clienti (NominativoVisualizzato, NominativoDocumenti, Via, Annullato) values "
                         "('Bianchi Carlo', 'Bianchi Carlo', 'Via Roma 3', false)");
        // The doubled apostrophe is SQL quoting for "Piazza d'Armi 1"; the address search for
        // "d'Armi" depends on this row.
        rossi = insert("insert into Clienti (NominativoVisualizzato, NominativoDocumenti, Via, Annullato) values "
                       "('Rossi Ada', 'Rossi Ada', 'Piazza d''Armi 1', false)");
        // Date literals are month first. Contract 2 carries a time, 15:30, so that a filter up to
        // 28/02/2025 finds it only if the bound covers the whole day. Contract 3 is the closed
        // one, for the colour test. Contract 4 is archived: it is missing from the list's "3,2,1"
        // but its rows turn up in the quick searches.
        c1 = contratto(1, bianchi, "#1/10/2025#", false);
        c2 = contratto(2, rossi, "#2/28/2025 15:30:00#", false);
        c3 = contratto(3, bianchi, "#3/1/2025#", true);
        c4 = contratto(4, rossi, "#4/1/2025#", false, true);  // archived
        verdi = insert("insert into Defunti (Cognome, NominativoVisualizzato) values ('Verdi', 'Verdi Ugo')");
        neri = insert("insert into Defunti (Cognome, NominativoVisualizzato) values ('Neri', 'Neri Eva')");
        // Verdi is in contracts 1 and 2, one for each customer, while Neri is in none. The filter
        // cases need both: a deceased who matches several contracts and one who must empty the
        // list.
        for (long long c : {c1, c2})
            insert("insert into ContrattiDefunti (Testata_ID, Defunto_ID, Defunto) values (" + std::to_string(c) + ", " +
                   std::to_string(verdi) + ", 'Verdi Ugo')");
        // The rows above were written by plain SQL, so the datasets are opened or read again only
        // now, before the list is shown on them.
        for (db::Query* q : {&form_DB->Table7, &form_DB->TableContrattiTestata, &form_DB->Table1}) q->open();
        form_DB->TableDefunti.requery();
        frmGrigliaContratti->show();
    }
    // Returns the id of the last row written. A statement that inserts several rows gives no id
    // for the earlier ones, so callers that need an id insert one row at a time.
    long long insert(const std::string& sql) {
        form_DB->Connessione.execute(sql);
        return form_DB->Connessione.lastInsertId();
    }
    // data goes into the statement as it is and so must be a complete literal with its # marks.
    // The customer's name is copied from Clienti by a subselect, so the customer has to be
    // inserted first.
    long long contratto(int numero, long long cliente, const std::string& data, bool chiuso, bool storico = false) {
        return insert("insert into ContrattiTestata (Numero, Cliente_ID, Cliente, Data, Chiuso, Storico) values (" +
                      std::to_string(numero) + ", " + std::to_string(cliente) + ", (select NominativoDocumenti from "
                      "Clienti where Id = " + std::to_string(cliente) + "), " + data + ", " +
                      (chiuso ? "true" : "false") + ", " + (storico ? "true" : "false") + ")");
    }
    // Joins the numbers in the order of the dataset, so a comparison checks the sorting as well as
    // the contents. An empty list gives "".
    std::string shownNumbers() {
        std::string out;
        for (const std::string& n : column(form_DB->TableContrattiTestata, "Numero")) out += (out.empty() ? "" : ",") + n;
        return out;
    }
    // The query must name its column v. No row at all and an empty value both come back as "", so
    // a test that must tell them apart should count rows instead.
    std::string scalar(const std::string& sql) {
        const std::vector<std::string> v = stored(sql, "v");
        return v.empty() ? "" : v.front();
    }
    // Until this is called card is null and the list finds no card to open; tests use that state
    // first to check the "Funzione non ancora disponibile" message.
    void withCard() { app.createForm(card); }

    long long bianchi = 0, rossi = 0, c1 = 0, c2 = 0, c3 = 0, c4 = 0, verdi = 0, neri = 0;
    Card* card = nullptr;
};

TEST_F(ContractListScreen, CaptionsGridAndColours) {
    auto& l = *frmGrigliaContratti;
    EXPECT_EQ(l.caption(), "Contratti");
    EXPECT_EQ(l.helpContext, 21000);
    EXPECT_EQ(l.GroupBox1.caption, "Filtra per ");
    std::vector<std::string> titles;
    for (const ui::GridColumn& c : l.DBGrid1.shownColumns()) titles.push_back(c.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Numero", "Data", "Cliente", "Note"}));
    EXPECT_FALSE(l.btnRequery.visible());
    // the current contracts, newest first
    EXPECT_EQ(shownNumbers(), "3,2,1");
    // an open contract red, a closed one white
    ui::CellStyle style;
    // The drawing handler gets no contract as an argument: the colour follows the record the
    // dataset stands on, so each check locates its contract first. The same style object is used
    // twice, so the closed contract must overwrite the red left by the open one.
    ASSERT_TRUE(form_DB->TableContrattiTestata.locate("Numero", db::Value(2)));
    l.DBGrid1.onDrawColumnCell(0, l.DBGrid1.shownColumns()[0], style);
    EXPECT_EQ(style.background, ui::clRed);
    ASSERT_TRUE(form_DB->TableContrattiTestata.locate("Numero", db::Value(3)));
    l.DBGrid1.onDrawColumnCell(0, l.DBGrid1.shownColumns()[0], style);
    EXPECT_EQ(style.background, ui::clWhite);
}

TEST_F(ContractListScreen, TheFilterReadsItsBoxesAndKeepsTypedTextOutOfIt) {
    auto& l = *frmGrigliaContratti;
    // An empty string means that the box is not typed in, a null customer or deceased that nothing
    // is chosen, and a null message that no error box is expected.
    struct Case {
        const char *what, *numero, *da, *a, *cliente, *defunto, *shown;
        const char* message = nullptr;
    };
    // The expected lists follow from the seeded dates: from 01/02/2025 drops contract 1 of 10
    // January, and up to 28/02/2025 drops contract 3 of 1 March but keeps contract 2 at 15:30.
    // Input refused with a message leaves the full "3,2,1". Verdi alone gives "2,1", and adding
    // Rossi, who has contract 2 but not 1, leaves "2".
    const Case cases[] = {
        {"nothing", "", "", "", nullptr, nullptr, "3,2,1"},
        {"number", "2", "", "", nullptr, nullptr, "2"},
        {"a condition as the number", "2 or 1=1", "", "", nullptr, nullptr, "3,2,1",
         "Attenzione il numero 2 or 1=1 non è valido"},
        {"a quote as the number", "1' or ''='", "", "", nullptr, nullptr, "3,2,1",
         "Attenzione il numero 1' or ''=' non è valido"},
        {"from a date", "", "01/02/2025", "", nullptr, nullptr, "3,2"},
        {"to a date: the whole day", "", "", "28/02/2025", nullptr, nullptr, "2,1"},
        {"a two-digit year is ignored", "", "010225", "", nullptr, nullptr, "3,2,1"},
        {"no such day", "", "31/02/2025", "", nullptr, nullptr, "3,2,1", "Attenzione la data 31/02/2025 non è valida"},
        {"a year below 1000", "", "01/03/0112", "", nullptr, nullptr, "3,2,1",
         "Attenzione la data 01/03/0112 non è valida"},
        {"0024 typed for 2024", "", "01030024", "", nullptr, nullptr, "3,2,1",
         "Attenzione la data 01/03/0024 non è valida"},
        {"customer", "", "", "", "Bianchi Carlo", nullptr, "3,1"},
        {"a deceased in no contract empties the list", "", "", "", "Bianchi Carlo", "Neri Eva", ""},
        {"a deceased in two contracts, with the customer", "", "", "", "Rossi Ada", "Verdi Ugo", "2"},
        {"a deceased in two contracts", "", "", "", nullptr, "Verdi Ugo", "2,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets the boxes and the list, so that nothing typed or chosen in one case narrows the
        // next.
        click(l.BitBtn3);
        if (*c.numero) type(l.Edit2, c.numero);
        if (*c.da) type(l.maskDaData, c.da);
        if (*c.a) type(l.maskAData, c.a);
        if (c.cliente) l.DBLookupComboBox1.userChoose(c.cliente);
        if (c.defunto) l.DBLookupComboBox2.userChoose(c.defunto);
        // The answer has to be registered before the click, because the message box comes up while
        // the click is being handled.
        if (c.message) backEnd.expectMessage(c.message, ui::IDOK, "Messaggio di errore");
        click(l.BitBtn2);
        EXPECT_EQ(shownNumbers(), c.shown);
        // After an error the focus must be in the box at fault. In this table that is the number
        // box when a number was typed and the first date box otherwise; a case with a wrong second
        // date would need this line extended. The cast gives both arms of the conditional one
        // pointer type.
        if (c.message) EXPECT_EQ(l.activeControl(), *c.numero ? static_cast<ui::Control*>(&l.Edit2) : &l.maskDaData);
    }
    // Enter in the number box searches; Backspace in a lookup empties it and searches again
    click(l.BitBtn3);
    // Choosing from the lookup searches by itself: the list is checked with no click on the search
    // button.
    l.DBLookupComboBox1.userChoose("Rossi Ada");
    EXPECT_EQ(shownNumbers(), "2");
    pressKey(l.DBLookupComboBox1, ui::Key::Backspace);
    EXPECT_EQ(shownNumbers(), "3,2,1");
    type(l.Edit2, "3");
    pressKey(l.Edit2, ui::Key::Enter);
    EXPECT_EQ(shownNumbers(), "3");
    click(l.BitBtn3);
    EXPECT_EQ(shownNumbers(), "3,2,1");
    EXPECT_EQ(l.Edit2.text(), "");
}

TEST_F(ContractListScreen, TheDeceasedOfTheFilterIsPickedFromTheDeceasedList) {
    auto& l = *frmGrigliaContratti;
    // The handler is set before the click because the deceased list runs as a modal form inside
    // it. A failed ASSERT leaves only this lambda, not the test.
    onModal<TfrmGrigliaDefunti>("frmGrigliaDefunti", [](TfrmGrigliaDefunti& d) {
        ASSERT_TRUE(form_DB->TableDefunti.locate("Cognome", db::Value("Neri")));
        click(d.ToolBar1.spdAvanti);
    });
    click(l.spdTrova);
    // The choice is written into the lookup and the filter is applied at once. Neri is in no
    // contract, so an empty list is the right result.
    EXPECT_EQ(l.DBLookupComboBox2.text(), "Neri Eva");
    EXPECT_EQ(shownNumbers(), "");
}

TEST_F(ContractListScreen, NewContractsTakeTheNextNumberEvenAfterDeletesAndArchiving) {
    auto& l = *frmGrigliaContratti;
    // without the card no contract is made
    backEnd.expectMessage("Funzione non ancora disponibile", ui::IDOK, "Messaggio di avviso");
    click(l.ToolBar1.spdInserisci);
    // Still the four seeded contracts: the refused insert has left no half-made row behind.
    EXPECT_EQ(scalar("select count(*) as v from ContrattiTestata"), "4");
    withCard();
    // the filter goes, the boxes stay
    type(l.Edit2, "1");
    // With the filter on number 1 active, the new contract 5 would not be in the list. Inserting
    // therefore has to drop the filter, while the text in the box stays.
    click(l.BitBtn2);
    click(l.ToolBar1.spdInserisci);
    // The number is 5 although the highest in the current list is 3: archived contract 4 counts
    // too.
    EXPECT_EQ(card->shown, (std::vector<std::string>{"nuovo 5 [] 0"}));
    EXPECT_EQ(l.Edit2.text(), "1");
    EXPECT_EQ(scalar("select Data as v from ContrattiTestata where Numero = 5"), os::dateToStr(os::today()));
    EXPECT_EQ(scalar("select Storico as v from ContrattiTestata where Numero = 5"), "False");
    // the highest deleted: its number is not given again
    ASSERT_TRUE(form_DB->TableContrattiTestata.locate("Numero", db::Value(5)));
    backEnd.expectMessage("Sei sicuro di voler eliminare il Contratto?", ui::IDYES, "Messaggio di avviso");
    click(l.ToolBar1.spdElimina);
    // Contract 5 is gone and 4 is the highest left, yet the next number is 6. Taking the highest
    // stored number plus one would give 5 again.
    click(l.ToolBar1.spdInserisci);
    EXPECT_EQ(card->shown.back(), "nuovo 6 [] 0");
    // every contract archived: the numbers go on
    form_DB->Connessione.execute("update ContrattiTestata set Storico = true");
    // The archiving was done by SQL behind the list's back, so the list is refreshed before it is
    // checked.
    click(l.ToolBar1.spdAggiorna);
    EXPECT_EQ(shownNumbers(), "");
    click(l.ToolBar1.spdInserisci);
    EXPECT_EQ(card->shown.back(), "nuovo 7 [] 0");
    // in history mode the new contract is archived
    StoricoAttivo = true;
    // StoricoAttivo is a global and would carry over into later tests, so it is switched on for
    // this one click and put back straight after.
    click(l.ToolBar1.spdInserisci);
    StoricoAttivo = false;
    EXPECT_EQ(scalar("select Storico as v from ContrattiTestata where Numero = 8"), "True");
}

TEST_F(ContractListScreen, AvantiOpensTheCardOnTheContractWithItsRowsAndDeceased) {
    auto& l = *frmGrigliaContratti;
    // The rows are inserted with number 2 before number 1, so finding "prima" as the card's
    // current row shows that they are ordered by NumeroRiga and not by insertion.
    insert("insert into ContrattiRighe (Testata_ID, NumeroRiga, Note) values (" + std::to_string(c2) + ", 2, 'seconda'), (" +
           std::to_string(c2) + ", 1, 'prima')");
    ASSERT_TRUE(form_DB->TableContrattiTestata.locate("Numero", db::Value(2)));
    backEnd.expectMessage("Funzione non ancora disponibile", ui::IDOK, "Messaggio di avviso");
    click(l.ToolBar1.spdAvanti);
    withCard();
    click(l.ToolBar1.spdAvanti);
    // A double click on the grid must do the same as the Avanti button, hence two equal entries
    // below.
    ui::test::dblClick(l.DBGrid1);
    EXPECT_EQ(card->shown, (std::vector<std::string>{"2 [prima] 1", "2 [prima] 1"}));
    // Opening the card also leaves the article dataset limited to articles that are not cancelled.
    EXPECT_EQ(form_DB->Table1.filter(), "Annullato = false");
    // on an empty list nothing opens
    type(l.Edit2, "99");
    click(l.BitBtn2);
    click(l.ToolBar1.spdAvanti);
    // Still the two earlier showings: no contract has number 99, so Avanti had nothing to open.
    EXPECT_EQ(card->shown.size(), 2u);
}

// Gives contract 2 something to undo: a row with 3 pieces of an article that has 10 in stock, and
// a row with no article. The base constructor has run by then, so c2 and the open datasets can be
// used here.
class ContractDeleteOnTheList : public ContractListScreen {
protected:
    ContractDeleteOnTheList() {
        lume = insert("insert into prezziar (Descrizione, Giacenza, Annullato) values ('Lume', 10, false)");
        const std::string c = std::to_string(c2);
        riga = insert("insert into ContrattiRighe (Testata_ID, Articolo_ID, TipoRiga, Um) values (" + c + ", " +
                      std::to_string(lume) + ", 'N', 3)");
        insert("insert into ContrattiRighe (Testata_ID, TipoRiga, Um) values (" + c + ", 'A', 2)");
        // Table1 was opened before the article was inserted and has to be read again to hold it.
        form_DB->Table1.requery();
        // Leaves the list standing on contract 2, which the tests then delete without locating it.
        // EXPECT is used because googletest's ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(form_DB->TableContrattiTestata.locate("Numero", db::Value(2)));
    }
    // Contract 2's rows and links, whether it is there, and the article's stock.
    std::string state() {
        // Reads as rows, links, header, stock: "2 1 1 10" is the untouched contract, "0 0 0 13"
        // the deleted one with its 3 pieces returned.
        const std::string c = std::to_string(c2);
        return scalar("select count(*) as v from ContrattiRighe where Testata_ID = " + c) + " " +
               scalar("select count(*) as v from ContrattiDefunti where Testata_ID = " + c) + " " +
               scalar("select count(*) as v from ContrattiTestata where Id = " + c) + " " +
               scalar("select Giacenza as v from prezziar where Id = " + std::to_string(lume));
    }
    long long lume = 0, riga = 0;
};

TEST_F(ContractDeleteOnTheList, TheContractGoesWithItsRowsAndLinksAndTheStockComesBack) {
    auto& l = *frmGrigliaContratti;
    backEnd.expectMessage("Sei sicuro di voler eliminare il Contratto?", ui::IDNO, "Messaggio di avviso");
    click(l.ToolBar1.spdElimina);
    EXPECT_EQ(state(), "2 1 1 10");
    backEnd.expectMessage("Sei sicuro di voler eliminare il Contratto?", ui::IDYES, "Messaggio di avviso");
    click(l.ToolBar1.spdElimina);
    // 10 + 3 = 13: the row with the article gives its Um back to the stock, while the row with Um
    // 2 has no article and adds nothing.
    EXPECT_EQ(state(), "0 0 0 13");
    EXPECT_EQ(shownNumbers(), "3,1");
    ASSERT_TRUE(form_DB->Table1.locate("Id", db::Value(lume)));
    // The open article dataset must show the new stock too, without the test refreshing it.
    EXPECT_EQ(form_DB->Table1.fieldByName("Giacenza").asString(), "13");
    // the deceased stays, with his other contract
    EXPECT_EQ(scalar("select count(*) as v from ContrattiDefunti where Defunto_ID = " + std::to_string(verdi)), "1");
    // the card's Annulla deletes without asking
    ASSERT_TRUE(form_DB->TableContrattiTestata.locate("Numero", db::Value(1)));
    // No answer is registered here, since with false the confirmation is skipped.
    l.deleteContract(false);
    EXPECT_EQ(shownNumbers(), "3");
}

TEST_F(ContractDeleteOnTheList, IsRefusedForAnInvoicedRow) {
    auto& l = *frmGrigliaContratti;
    const long long fattura = insert("insert into fattura (Num, Carico, FattNota) values (9, false, false)");
    // Only one of the contract's two rows is marked as invoiced; that is enough to refuse the
    // whole delete.
    form_DB->Connessione.execute("update ContrattiRighe set Fatturato = true, Fattura_ID = " + std::to_string(fattura) +
                                 " where IDX = " + std::to_string(riga));
    // Two boxes are expected in this order: the refusal comes only after the user has confirmed.
    backEnd.expectMessage("Sei sicuro di voler eliminare il Contratto?", ui::IDYES, "Messaggio di avviso");
    backEnd.expectMessage("Impossibile eliminare il Contratto: alcune righe risultano fatturate.", ui::IDOK,
                          "Messaggio di avviso");
    click(l.ToolBar1.spdElimina);
    EXPECT_EQ(state(), "2 1 1 10");
    EXPECT_EQ(shownNumbers(), "3,2,1");
}

TEST_F(ContractDeleteOnTheList, AFailureHalfWayIsToldAndLeavesEverything) {
    auto& l = *frmGrigliaContratti;
    // The trigger makes SQLite refuse the delete of the contract header. It is created on the raw
    // handle, and its text must come back as the second line of the error message.
    ASSERT_EQ(sqlite3_exec(form_DB->Connessione.handle(),
                           "CREATE TRIGGER rifiuta BEFORE DELETE ON ContrattiTestata BEGIN SELECT RAISE(ABORT, "
                           "'archivio occupato'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    backEnd.expectMessage("Sei sicuro di voler eliminare il Contratto?", ui::IDYES, "Messaggio di avviso");
    backEnd.expectMessage("Il Contratto non è stato eliminato:\narchivio occupato", ui::IDOK, "Messaggio di errore");
    click(l.ToolBar1.spdElimina);
    // Rows, links and stock must be as before even though the header could not be deleted, so
    // whatever the delete had already done has to be rolled back.
    EXPECT_EQ(state(), "2 1 1 10");
    EXPECT_EQ(shownNumbers(), "3,2,1");
}

// ---------------------------------------------------------------------------------------------------------------

class QuickSearches : public ContractListScreen {
protected:
    QuickSearches() {
        // fine and pagata go in unquoted, as date literals or the word Null. Pagato is worked out
        // by comparing pagata with "Null", so that exact spelling is what marks a row as unpaid.
        // nota goes between quotes, so its apostrophes must come doubled.
        const auto riga = [this](long long c, const char* nota, const char* fine, const char* pagata) {
            return insert("insert into ContrattiRighe (Testata_ID, Descrizione, Note, DataFinePeriodo, DataPagamento, "
                          "Pagato) values (" + std::to_string(c) + ", 'Lampada', '" + nota + "', " + fine + ", " +
                          pagata + ", " + (std::string(pagata) == "Null" ? "false" : "true") + ")");
        };
        // The dates sit on the edges of the searches: one period ends at 18:00 on 31 December 2023
        // and one at midnight on 1 January 2023, and one payment is at 10:00 on 30 April.
        riga(c1, "fiori d''arancio", "#12/31/2023#", "#3/15/2023#");
        riga(c1, "lume", "#1/1/2023#", "Null");
        riga(c2, "fiori", "#12/31/2023 18:00:00#", "#4/30/2023 10:00:00#");
        riga(c3, "candela", "Null", "Null");
        riga(c4, "fiori", "#6/30/2024#", "#5/2/2023#");  // archived contract
    }
    // "cerca" in the quick searches opened by "Altre ricerche" with the list's filter as it is.
    void search(std::function<void(TfrmGrigliaRicercheVeloci&)> boxes, std::function<void(TfrmGrigliaRicercheVeloci&)> then) {
        // The form runs inside the click below, so both steps have finished before search returns,
        // and the lambdas passed in may safely refer to the caller's locals.
        onModal<TfrmGrigliaRicercheVeloci>("frmGrigliaRicercheVeloci", [boxes, then](TfrmGrigliaRicercheVeloci& q) {
            boxes(q);
            click(q.btnCerca);
            then(q);
            click(q.SpeedButton2);
        });
        click(frmGrigliaContratti->btnAttivitaRicercheVeloci);
    }
    // Tells a query that is not open ("closed") from one that found nothing (""). It walks the
    // dataset to its end, so a test that needs a certain current row must locate it afterwards.
    std::string found() {
        std::string out;
        db::Query& q = form_DB->TableCercaVeloci;
        if (!q.active()) return "closed";
        for (q.first(); !q.eof(); q.next())
            out += (out.empty() ? "" : ",") + q.fieldByName("Numero").asString() + ":" + q.fieldByName("Note").asString();
        return out;
    }
};

TEST_F(QuickSearches, EachBoxNarrowsTheRowsOfEveryContract) {
    struct Case {
        // For the year 2023 contract 1's "lume" drops out because it ends on the year's first
        // midnight, and contract 4's row because it ends in 2024. For payments from 15/03 to 30/04
        // the row paid at 10:00 on the last day stays, the one paid on 2 May goes, and unpaid rows
        // have no date to match.
        const char *what, *note, *via, *anno, *da, *a, *found;
    } cases[] = {
        {"nothing: every row of a contract with a customer, archived ones included", "", "", "", "", "",
         "1:fiori d'arancio,1:lume,2:fiori,3:candela,4:fiori"},
        {"a word of the notes, with or without star", "fiori*", "", "", "", "", "1:fiori d'arancio,2:fiori,4:fiori"},
        {"an apostrophe in the notes", "d'arancio", "", "", "", "", "1:fiori d'arancio"},
        {"hostile notes", "x' or '1'='1", "", "", "", "", ""},
        {"the address", "", "d'Armi", "", "", "", "2:fiori,4:fiori"},
        {"the year: ends during it, the whole last day, not on its first midnight", "", "", "2023", "", "", "1:fiori d'arancio,2:fiori"},
        {"payment dates: paid rows only, the whole last day", "", "", "", "15/03/2023", "30/04/2023",
         "1:fiori d'arancio,2:fiori"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        search(
            [&](TfrmGrigliaRicercheVeloci& q) {
                // Only the first element spells out the pair type; the others take it from there.
                // Boxes with no text are left untouched.
                for (auto [box, text] : {std::pair<ui::Control*, const char*>{&q.Edit9, c.note}, {&q.Edit1, c.via},
                                         {&q.Edit7, c.anno}, {&q.maskDaData, c.da}, {&q.maskAData, c.a}})
                    if (*text) type(*box, text);
            },
            [&](TfrmGrigliaRicercheVeloci&) { EXPECT_EQ(found(), c.found); });
    }
    // a year that is no number is told, and nothing is searched
    search(
        [&](TfrmGrigliaRicercheVeloci& q) {
            type(q.Edit7, "20'3");
            backEnd.expectMessage("Attenzione l'anno 20'3 non è valido", ui::IDOK, "Messaggio di errore");
        },
        [&](TfrmGrigliaRicercheVeloci& q) {
            // The search of the last case had left its query open, so "closed" also shows that
            // those old results are not taken for an answer to the wrong year.
            EXPECT_EQ(found(), "closed");
            EXPECT_EQ(q.activeControl(), &q.Edit7);
        });
}

TEST_F(QuickSearches, TheListsFilterIsTheirStartingCondition) {
    auto& l = *frmGrigliaContratti;
    l.DBLookupComboBox1.userChoose("Bianchi Carlo");
    type(l.maskAData, "28/02/2025");
    // The date was typed but never searched for in the list, so opening the quick searches must
    // read the boxes afresh. Bianchi has contracts 1 and 3, and the date drops 3, which leaves the
    // two rows of contract 1.
    search([](TfrmGrigliaRicercheVeloci&) {}, [&](TfrmGrigliaRicercheVeloci&) { EXPECT_EQ(found(), "1:fiori d'arancio,1:lume"); });
    // The condition is kept in a global as text: the date is turned month first and stretched to
    // the last second of the day.
    EXPECT_EQ(CondizioneContratti, "ContrattiTestata.Data <= #2/28/2025 23.59.59# and ContrattiTestata.Cliente_ID = " +
                                       std::to_string(bianchi));
    // a deceased in two contracts
    click(l.BitBtn3);
    l.DBLookupComboBox2.userChoose("Verdi Ugo");
    search([](TfrmGrigliaRicercheVeloci&) {},
           [&](TfrmGrigliaRicercheVeloci&) { EXPECT_EQ(found(), "1:fiori d'arancio,1:lume,2:fiori"); });
    // a hostile number stops before the quick searches open
    click(l.BitBtn3);
    type(l.Edit2, "1) or (1=1");
    backEnd.expectMessage("Attenzione il numero 1) or (1=1 non è valido", ui::IDOK, "Messaggio di errore");
    // No handler for the modal form is set here, as the wrong number must stop the click before
    // the form opens.
    click(l.btnAttivitaRicercheVeloci);
}

TEST_F(QuickSearches, AvantiOpensTheCardOnTheFoundRowOfACurrentContract) {
    withCard();
    search([](TfrmGrigliaRicercheVeloci& q) { type(q.Edit9, "fiori"); },
           [&](TfrmGrigliaRicercheVeloci& q) {
               db::Query& r = form_DB->TableCercaVeloci;
               // A search leaves no promise about the current row, so the wanted one is located
               // before the card is opened on it.
               ASSERT_TRUE(r.locate("Note", db::Value("fiori d'arancio")));
               click(q.SpeedButton3);
               // a row of an archived contract opens nothing
               ASSERT_TRUE(r.locate("Numero", db::Value(4)));
               click(q.SpeedButton3);
               // Three rows match "fiori": one each in contracts 1, 2 and 4. The archived one is
               // counted even though it cannot be opened.
               backEnd.expectMessage("3", ui::IDOK, "Numero dei records");
               click(q.ContaRecords1);
               // the results stay for "Ricarica"
               form_DB->Connessione.execute("update ContrattiRighe set Note = 'fiori rossi' where Note = 'fiori'");
               // The reload repeats the same search on the changed data. The update matched only
               // notes equal to "fiori", so "fiori d'arancio" keeps its text.
               click(q.spdAggiorna);
               EXPECT_EQ(found(), "1:fiori d'arancio,2:fiori rossi,4:fiori rossi");
           });
    // A single entry: the click on archived contract 4 added none. The card's current row is the
    // one found, and the 1 is Verdi, linked to contract 1.
    EXPECT_EQ(card->shown, (std::vector<std::string>{"1 [fiori d'arancio] 1"}));
    // reset closes the results and empties the boxes
    frmGrigliaRicercheVeloci->btnResetFiltriClick();
    // The results had stayed open after the form's modal run ended; it is the reset that closes
    // them.
    EXPECT_EQ(found(), "closed");
    EXPECT_EQ(frmGrigliaRicercheVeloci->Edit9.text(), "");
}

}  // namespace
