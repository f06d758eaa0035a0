// The cash book as a user keeps it: entries typed through the list and the entry card, the filters and totals,
// a document's row protected from deletion, the checks of the card.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "accounting/TCassaDettaglio.h"
#include "accounting/TForm5.h"
#include "accounting/cash_book.h"
#include "accounting_forms_fixture.h"
#include "platform/os/datetime.h"
#include "platform/os/format.h"

namespace {

using ui::test::click;
using ui::test::pressKey;
using ui::test::type;

// Adds banks, customers and a VAT rate to the accounting fixture. A test inserts its rows first,
// then calls openList, which runs the year's query behind Form5. From there it checks three
// places: listed() reads the query as filtered, totals() reads the labels on the form, and
// stored() reads the archive, where rows hidden from the list can still be seen.
class CashBookForms : public AccountingFormsTest {
protected:
    CashBookForms() {
        // The IDs are fixed because withRows and the expected values refer to them. The apostrophe
        // in the first customer's name is there for the search by customer, which must quote it.
        exec(
            "insert into Bank (ID, Banca, Iban, Annullato) values (1, 'Credito Emiliano', "
            "'IT60X0542811101000000123456', "
            "false), (2, 'Banca Popolare', 'IT40S0542811101000000123457', false)");
        exec(
            "insert into Clienti (Id, NominativoVisualizzato, NominativoDocumenti, Annullato) values (1, 'D''Angelo "
            "Srl', 'D''Angelo Srl', false), (2, 'Rossi Mario', 'Rossi Mario', false)");
        exec("insert into Iva (Id, Descrizione, Iva) values (90, 'Prova 22 per cento', 22)");
        // The base constructor opened these queries before the rows above existed, so without a
        // requery the lookup boxes would not offer them.
        for (db::Query* q : {&form_DB->Table5, &form_DB->Table7, &form_DB->TableIva}) q->requery();
        form_DB->cmdFiltriClick();
    }
    // The list as the main window's "Prima Nota" opens it.
    void openList() {
        db::Query& q = form_DB->TableCercaPrimaNota;
        // The filter goes first, so that one left by an earlier search cannot hide rows of the
        // newly opened list. BitBtn3Click then empties the search boxes before the form appears.
        q.setFilter("");
        q.close();
        q.sql.setText(accounting::currentCashBookSql(year));
        q.open();
        Form5->BitBtn3Click();
        Form5->show();
    }
    // Rows of this year: cash, bank and outside the cash, with customers, banks and departments.
    void withRows() {
        // The list shows rows 1 to 4. Row 5 is marked Storico and row 6 belongs to last year, so
        // both stay out of the list and its totals but still count in the archive. Row 3 has an
        // amount on both sides; row 4 is a sales invoice's own row, with Fattura_ID 5 and no
        // Tipologia_ID.
        exec(
            "insert into finanzia (ID, Data, Operazione, Entrata, Uscita, Note, Tipo, Tipologia_ID, Cliente_id, "
            "Banca_ID, Reparto, Fattura_ID, Storico) values "
            "(1, #" +
            md(3, 1) +
            "#, 'Incasso marmi', 100, null, 'contanti', 'A', 1, 1, null, 'Marmi', 0, false), "
            "(2, #" +
            md(3, 5) +
            "#, 'Bonifico fiori', null, 40.25, null, 'A', 2, 2, 1, 'Fiori', 0, false), "
            "(3, #" +
            md(4, 2) +
            "#, 'Anticipo', 10.5, 0.25, 'n', 'A', 3, null, 2, null, 0, false), "
            "(4, #" +
            md(4, 3) +
            "#, 'Emessa fattura n° 7', null, 500, null, '1', null, 2, null, null, 5, false), "
            "(5, #" +
            md(1, 10) +
            "#, 'Vecchia', 1, null, null, 'A', 1, null, null, null, 0, true), "
            "(6, #12/31/" +
            std::to_string(year - 1) +
            "#, 'Anno scorso', 1, null, null, 'A', 1, null, null, null, 0, "
            "false)");
    }
    // Date literals in the statements put the month first: md(4, 2) gives 4/2 and the year, the
    // second of April.
    std::string md(int month, int day) {
        return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
    }
    // The date boxes take the day first, padded to two digits: dmy(2, 4) gives 02/04 and the year,
    // the same day as md(4, 2). Mind the swapped arguments.
    std::string dmy(int day, int month) {
        return (day < 10 ? "0" : "") + std::to_string(day) + (month < 10 ? "/0" : "/") + std::to_string(month) + "/" +
               std::to_string(year);
    }
    // The rows come in the query's own order, newest date first until a title click sorts them.
    std::vector<std::string> listed() { return column(form_DB->TableCercaPrimaNota, "Operazione"); }
    std::vector<std::string> totals() {
        return {Form5->lblEntrate.caption(), Form5->lblUscite.caption(), Form5->lblTotale.caption()};
    }
    // Call this before the click that opens the card. The script serves one showing, so each
    // further opening needs its own.
    void onCard(std::function<void(TCassaDettaglio&)> action) { onModal<TCassaDettaglio>("CassaDettaglio", action); }

    // Read once, so that the rows inserted and the SQL of the list speak of the same year.
    const int year = os::decode(os::today()).year;
};

TEST_F(CashBookForms, CaptionsToolBarAndColumns) {
    openList();
    auto& list = *Form5;
    EXPECT_EQ(list.caption(), "Prima nota");
    EXPECT_EQ(list.helpContext, 7100);
    std::vector<std::string> buttons;
    for (ui::Control* c : list.ToolBar1.children()) buttons.push_back(static_cast<ui::SpeedButton*>(c)->caption());
    EXPECT_EQ(buttons, (std::vector<std::string>{"Aiuto", "Ricarica", "Indietro", "Elimina", "Aggiungi", "Avanti"}));
    std::vector<std::string> columns;
    // A width of 64 is left out of the text: "Data" means 64 wide, "Operazione 224" means 224
    // wide.
    for (const ui::GridColumn& c : list.DBGrid1.shownColumns())
        columns.push_back(c.fieldName + (c.width == 64 ? "" : " " + std::to_string(c.width)));
    EXPECT_EQ(columns, (std::vector<std::string>{"Data", "Tipologia", "Operazione 224", "Entrata 66", "Uscita 69",
                                                 "Fornitore 114", "Cliente 120", "ModPagamento 132", "Banca",
                                                 "Iban 101", "Reparto 87"}));
    EXPECT_TRUE(list.FlagTutti.checked());
    EXPECT_EQ(CassaDettaglio->caption(), "Prima nota");
    EXPECT_EQ(CassaDettaglio->helpContext, 7200);
    EXPECT_FALSE(CassaDettaglio->ToolBar1.spdSalva.visible());
    EXPECT_EQ(CassaDettaglio->SpeedButton14.hint, "Cerca il tipo di Conto");
}

// A cash takings typed by hand and a bank payment: each a new row, its card, and the totals of the list.
TEST_F(CashBookForms, ACashEntryAndABankEntry) {
    openList();
    // An empty list shows zeros, not blank labels.
    EXPECT_EQ(totals(), (std::vector<std::string>{"0,00", "0,00", "0,00"}));
    onCard([this](TCassaDettaglio& card) {
        EXPECT_TRUE(card.ToolBar1.spdAnnulla.visible());
        EXPECT_EQ(card.DBEdit1.text(), os::dateToStr(os::today()));
        type(card.DBEdit2, "Incasso contanti");
        // A decimal point is typed and the box turns it into the comma of the Italian format.
        type(card.DBEdit3, "100.5");
        EXPECT_EQ(card.DBEdit3.text(), "100,5");
        ui::test::choose(card.DBLookupComboBox3, "Cassa");
        ui::test::choose(card.DBLookupComboBox2, "Rossi Mario");
        click(card.ToolBar1.spdIndietro);
    });
    // The script above runs inside this click; when it returns, the card has been closed and the
    // row saved.
    click(Form5->ToolBar1.spdInserisci);
    EXPECT_FALSE(CassaDettaglio->ToolBar1.spdAnnulla.visible());
    onCard([](TCassaDettaglio& card) {
        type(card.DBEdit2, "Bonifico al fornitore");
        type(card.DBEdit4, "30");
        ui::test::choose(card.DBLookupComboBox3, "Banca");
        ui::test::choose(card.DBLookupComboBox4, "Banca Popolare");
        click(card.ToolBar1.spdIndietro);
    });
    click(Form5->ToolBar1.spdInserisci);
    // A null joined with & adds nothing, so empty places are null columns. "A|1|100,5||2||0" is a
    // typed cash row of 100,5 in, no expense, customer 2, no bank, not in the history. The script
    // never set Tipo or Storico; the program fills them.
    EXPECT_EQ(stored("select Tipo & '|' & Tipologia_ID & '|' & Entrata & '|' & Uscita & '|' & Cliente_id & '|' & "
                     "Banca_ID & '|' & Storico as r from finanzia order by ID",
                     "r"),
              (std::vector<std::string>{"A|1|100,5||2||0", "A|2||30||2|0"}));
    // Both rows carry today's date, so the one entered last is expected first.
    EXPECT_EQ(listed(), (std::vector<std::string>{"Bonifico al fornitore", "Incasso contanti"}));
    EXPECT_EQ(totals(), (std::vector<std::string>{"100,50", "30,00", "70,50"}));
}

// A year above 2^31 cents: 15.000.000,00 and 7.286.109,93 taken, 1.000.000,00 paid: 22.286.109,93 in,
// 1.000.000 out, balance 21.286.109,93.
TEST_F(CashBookForms, TheTotalsOfAYearAboveTwentyOneMillion) {
    exec("insert into finanzia (Data, Operazione, Entrata, Uscita, Tipo, Tipologia_ID, Fattura_ID, Storico) values "
         "(#" + md(3, 1) + "#, 'Saldo impianto', 15000000, null, 'A', 2, 0, false), (#" + md(3, 2) +
         "#, 'Rata', 7286109.93, null, 'A', 2, 0, false), (#" + md(3, 3) + "#, 'Fornitore', null, 1000000, 'A', 2, "
         "0, false)");
    openList();
    EXPECT_EQ(totals(), (std::vector<std::string>{"22.286.109,93", "1.000.000,00", "21.286.109,93"}));
}

TEST_F(CashBookForms, FiltersNarrowTheRowsAndTheTotalsFollow) {
    withRows();
    openList();
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"Emessa fattura n° 7", "Anticipo", "Bonifico fiori", "Incasso marmi"}));
    // In: 100 + 10,50. Out: 40,25 + 0,25 + 500. The balance is 110,50 - 540,50 = -430,00.
    EXPECT_EQ(totals(), (std::vector<std::string>{"110,50", "540,50", "-430,00"}));
    auto& f = *Form5;
    struct Case {
        std::function<void()> steps;
        std::vector<std::string> rows;
        std::vector<std::string> totals;
    };
    // Each case gives the steps on the search boxes, the rows left and their totals. The three
    // kinds of entry are chosen by a click that searches at once; row 4 has no Tipologia_ID and so
    // appears under none of them.
    const Case cases[] = {
        {[&] { click(f.flagCassa); }, {"Incasso marmi"}, {"100,00", "0,00", "100,00"}},
        {[&] { click(f.flagBanca); }, {"Bonifico fiori"}, {"0,00", "40,25", "-40,25"}},
        {[&] { click(f.flagFuoriCassa); }, {"Anticipo"}, {"10,50", "0,25", "10,25"}},
        {[&] {
             type(f.txtOperazione, "Bon");
             // Enter in this box starts the search without BitBtn2.
             pressKey(f.txtOperazione, ui::Key::Enter);
         },
         {"Bonifico fiori"},
         {"0,00", "40,25", "-40,25"}},
        {[&] {
             // The apostrophe must be doubled in the filter, or it would end the quoted text after
             // the D.
             type(f.Edit1, "D'Ang");
             click(f.BitBtn2);
         },
         {"Incasso marmi"},
         {"100,00", "0,00", "100,00"}},
        {[&] {
             type(f.Edit4, "Fio");
             click(f.BitBtn2);
         },
         {"Bonifico fiori"},
         {"0,00", "40,25", "-40,25"}},
        {[&] {
             // The first day is included: row 3 is dated 2 April and stays. The expense is 0,25 +
             // 500 = 500,25.
             type(f.maskDaData, dmy(2, 4));
             click(f.BitBtn2);
         },
         {"Emessa fattura n° 7", "Anticipo"},
         {"10,50", "500,25", "-489,75"}},
        // Day and month as typed: 5 March, not 3 May.
        {[&] {
             type(f.maskDaData, dmy(5, 3));
             type(f.maskAData, dmy(5, 3));
             click(f.BitBtn2);
         },
         {"Bonifico fiori"},
         {"0,00", "40,25", "-40,25"}},
        // A date not typed to its end is no condition.
        {[&] {
             type(f.maskAData, "05/0");
             click(f.BitBtn2);
         },
         {"Emessa fattura n° 7", "Anticipo", "Bonifico fiori", "Incasso marmi"},
         {"110,50", "540,50", "-430,00"}},
        {[&] { ui::test::choose(f.DBLookupComboBox4, "IT60X0542811101000000123456"); },
         {"Bonifico fiori"},
         {"0,00", "40,25", "-40,25"}},
        {[&] {
             // A lone asterisk sets no condition, so the note alone narrows the list to
             // "contanti".
             type(f.txtOperazione, "*");
             type(f.txtNote, "cont");
             click(f.BitBtn2);
         },
         {"Incasso marmi"},
         {"100,00", "0,00", "100,00"}},
    };
    for (const Case& c : cases) {
        // The reset keeps the boxes of one case from adding their conditions to the next.
        click(f.BitBtn3);
        c.steps();
        EXPECT_EQ(listed(), c.rows) << form_DB->TableCercaPrimaNota.filter();
        EXPECT_EQ(totals(), c.totals) << form_DB->TableCercaPrimaNota.filter();
    }
    // The bank box emptied with Backspace searches at once.
    click(f.BitBtn3);
    ui::test::choose(f.DBLookupComboBox4, "IT40S0542811101000000123457");
    EXPECT_EQ(listed(), (std::vector<std::string>{"Anticipo"}));
    pressKey(f.DBLookupComboBox4, ui::Key::Backspace);
    EXPECT_EQ(listed().size(), 4u);
}

TEST_F(CashBookForms, ResetEmptiesEveryBoxAndAnImpossibleDateIsSaid) {
    withRows();
    openList();
    auto& f = *Form5;
    click(f.flagCassa);
    type(f.txtOperazione, "abc");
    type(f.maskDaData, "01/01/2000");
    click(f.BitBtn2);
    // No operation starts with "abc", so the list is empty and the totals must fall to zero
    // instead of keeping the earlier sums.
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(totals(), (std::vector<std::string>{"0,00", "0,00", "0,00"}));
    click(f.BitBtn3);
    EXPECT_TRUE(f.FlagTutti.checked());
    EXPECT_EQ(f.txtOperazione.text(), "");
    EXPECT_TRUE(f.maskDaData.empty());
    EXPECT_EQ(form_DB->TableCercaPrimaNota.filter(), "");
    EXPECT_EQ(listed().size(), 4u);
    // A date that does not exist stops the search and says so; the rows shown stay.
    type(f.maskAData, "31/02/" + std::to_string(year));
    // The message is announced before the click because the search asks for its answer while the
    // click is still running.
    backEnd.expectMessage("Attenzione la data 31/02/" + std::to_string(year) + " non è valida", ui::IDOK,
                          "Messaggio di errore");
    click(f.BitBtn2);
    EXPECT_EQ(listed().size(), 4u);
    // The focus goes to the box with the wrong date, ready for correction.
    EXPECT_TRUE(f.maskAData.focused());
    // Escape in a date box empties it and goes back to "Operazione".
    pressKey(f.maskAData, ui::Key::Escape);
    EXPECT_TRUE(f.maskAData.empty());
    EXPECT_TRUE(f.txtOperazione.focused());
}

TEST_F(CashBookForms, ADocumentsRowIsProtectedWhileTheOptionIsSet) {
    withRows();
    setOption("DuplicaFatturazioneInPrimaNota = true");
    openList();
    auto& f = *Form5;
    // The tool bar acts on the list's current row, so each step first locates the row it means.
    // Row 4 has Fattura_ID 5 and is therefore locked by the option.
    ASSERT_TRUE(form_DB->TableCercaPrimaNota.locate("ID", db::Value(4)));
    backEnd.expectMessage(accounting::documentRowRefused, ui::IDOK, "Messaggio di errore");
    click(f.ToolBar1.spdElimina);
    // The refusal comes without a question, and the count of six includes the two rows that the
    // list does not show.
    EXPECT_EQ(stored("select count(*) as n from finanzia", "n"), (std::vector<std::string>{"6"}));
    // Opened from the list, its money and parties are locked; the rest can be changed and is saved.
    onCard([](TCassaDettaglio& card) {
        for (ui::Control* c :
             std::initializer_list<ui::Control*>{&card.DBEdit1, &card.DBEdit2, &card.DBEdit3, &card.DBEdit4,
                                                 &card.DBLookupComboBox1, &card.DBLookupComboBox2})
            EXPECT_FALSE(c->enabled()) << c->name();
        EXPECT_FALSE(card.ToolBar1.spdAnnulla.visible());
        type(card.DBEdit5, "da incassare");
        ui::test::choose(card.DBLookupComboBox3, "Banca");
        click(card.ToolBar1.spdIndietro);
    });
    click(f.ToolBar1.spdAvanti);
    // The note was null and the kind was empty before; both changes reach the archive although the
    // amounts are locked.
    EXPECT_EQ(stored("select Note & '|' & Tipologia_ID as r from finanzia where ID = 4", "r"),
              (std::vector<std::string>{"da incassare|2"}));
    // A row typed by hand opens unlocked and goes after the question.
    ASSERT_TRUE(form_DB->TableCercaPrimaNota.locate("ID", db::Value(1)));
    onCard([](TCassaDettaglio& card) {
        EXPECT_TRUE(card.DBEdit3.enabled());
        click(card.ToolBar1.spdIndietro);
    });
    click(f.ToolBar1.spdAvanti);
    backEnd.expectMessage("Sei sicuro di voler eliminare l'operazione?", ui::IDYES, "Messaggio di avviso");
    // Elimina needs row 1 as the current row, so it is located again after the card has been open.
    ASSERT_TRUE(form_DB->TableCercaPrimaNota.locate("ID", db::Value(1)));
    click(f.ToolBar1.spdElimina);
    // Without row 1 the income drops from 110,50 to 10,50, and 10,50 - 540,50 = -530,00.
    EXPECT_EQ(totals(), (std::vector<std::string>{"10,50", "540,50", "-530,00"}));
    // With the option off, a document's row opens unlocked and can be deleted.
    setOption("DuplicaFatturazioneInPrimaNota = false");
    // Row 4 still has its Fattura_ID; it is the option alone that now leaves it unlocked.
    ASSERT_TRUE(form_DB->TableCercaPrimaNota.locate("ID", db::Value(4)));
    onCard([](TCassaDettaglio& card) {
        EXPECT_TRUE(card.DBEdit3.enabled());
        click(card.ToolBar1.spdIndietro);
    });
    click(f.ToolBar1.spdAvanti);
    backEnd.expectMessage("Sei sicuro di voler eliminare l'operazione?", ui::IDYES, "Messaggio di avviso");
    ASSERT_TRUE(form_DB->TableCercaPrimaNota.locate("ID", db::Value(4)));
    click(f.ToolBar1.spdElimina);
    // Rows 1 and 4 are gone. Rows 5 and 6 were never on the list and must be untouched.
    EXPECT_EQ(stored("select ID from finanzia order by ID", "ID"), (std::vector<std::string>{"2", "3", "5", "6"}));
}

TEST_F(CashBookForms, TheCardsChecksAndItsAnnulla) {
    withRows();
    openList();
    auto& f = *Form5;
    // A filter that hides today's rows: the new row is opened all the same, and Annulla takes exactly it away.
    type(f.maskAData, "01/01/2000");
    click(f.BitBtn2);
    onCard([this](TCassaDettaglio& card) {
        backEnd.expectMessage("Attenzione manca l'Operazione", ui::IDOK, "Messaggio di errore");
        click(card.ToolBar1.spdIndietro);
        EXPECT_TRUE(card.visible());
        EXPECT_TRUE(card.DBEdit2.focused());
        // The new row is already in the archive while its card is open, six rows plus one, so
        // Annulla has to delete it and not merely close the card.
        EXPECT_EQ(stored("select count(*) as n from finanzia", "n"), (std::vector<std::string>{"7"}));
        click(card.ToolBar1.spdAnnulla);
    });
    click(f.ToolBar1.spdInserisci);
    EXPECT_EQ(stored("select ID from finanzia order by ID", "ID"),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));

    // Takings need their VAT rate; the rate chosen brings its percentage, Backspace takes both away.
    click(f.BitBtn3);
    ASSERT_TRUE(form_DB->TableCercaPrimaNota.locate("ID", db::Value(2)));
    onCard([this](TCassaDettaglio& card) {
        click(card.DBCheckBox16);
        backEnd.expectMessage("Attenzione manca l'Aliquota Iva", ui::IDOK, "Messaggio di errore");
        click(card.ToolBar1.spdIndietro);
        EXPECT_TRUE(card.visible());
        ui::test::choose(card.DBLookupComboBox21, "Prova 22 per cento");
        // The percentage is copied into the row as soon as the rate is chosen, before the card is
        // saved.
        EXPECT_EQ(form_DB->Table2.fieldByName("AliquotaIva").asString(), "22");
        click(card.ToolBar1.spdIndietro);
    });
    // The script above has not run yet: it waits for Avanti. The reset reloads the list first, so
    // row 2 is located once more.
    f.BitBtn3Click();
    ASSERT_TRUE(form_DB->TableCercaPrimaNota.locate("ID", db::Value(2)));
    click(f.ToolBar1.spdAvanti);
    EXPECT_EQ(stored("select Corrispettivi & '|' & Iva_Id & '|' & AliquotaIva as r from finanzia where ID = 2", "r"),
              (std::vector<std::string>{"1|90|22"}));
    ASSERT_TRUE(form_DB->TableCercaPrimaNota.locate("ID", db::Value(2)));
    onCard([](TCassaDettaglio& card) {
        pressKey(card.DBLookupComboBox21, ui::Key::Backspace);
        pressKey(card.DBLookupComboBox2, ui::Key::Delete);
        // The tick has to go as well, since a row marked as takings is refused without a rate.
        click(card.DBCheckBox16);
        click(card.ToolBar1.spdIndietro);
    });
    click(f.ToolBar1.spdAvanti);
    // "0|||" is the tick off followed by three nulls: rate, percentage and customer.
    EXPECT_EQ(stored("select Corrispettivi & '|' & Iva_Id & '|' & AliquotaIva & '|' & Cliente_id as r from finanzia "
                     "where ID = 2",
                     "r"),
              (std::vector<std::string>{"0|||"}));
}

// A save the archive refuses is told and keeps the card open on what was typed.
TEST_F(CashBookForms, ARefusedSaveKeepsTheCardOpen) {
    withRows();
    openList();
    char* error = nullptr;
    // The trigger is created directly on the SQLite handle and makes any update of finanzia fail.
    // Its text is what the card must show below its own sentence.
    ASSERT_EQ(sqlite3_exec(form_DB->Connessione.handle(),
                           "CREATE TRIGGER rifiuta BEFORE UPDATE ON finanzia BEGIN SELECT RAISE(ABORT, 'archivio "
                           "bloccato'); END",
                           nullptr, nullptr, &error),
              SQLITE_OK);
    ASSERT_TRUE(form_DB->TableCercaPrimaNota.locate("ID", db::Value(1)));
    onCard([this](TCassaDettaglio& card) {
        // Typing adds to the text already there: "contanti" becomes "contanti e assegni".
        type(card.DBEdit5, " e assegni");
        backEnd.expectMessage("Il record non è stato salvato:\narchivio bloccato", ui::IDOK, "Messaggio di errore");
        click(card.ToolBar1.spdIndietro);
        EXPECT_TRUE(card.visible());
        EXPECT_EQ(card.DBEdit5.text(), "contanti e assegni");
        // With the trigger gone, the same click on the same card must save what was typed, without
        // typing it again.
        ASSERT_EQ(sqlite3_exec(form_DB->Connessione.handle(), "DROP TRIGGER rifiuta", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        click(card.ToolBar1.spdIndietro);
    });
    click(Form5->ToolBar1.spdAvanti);
    EXPECT_EQ(stored("select Note from finanzia where ID = 1", "Note"),
              (std::vector<std::string>{"contanti e assegni"}));
}

TEST_F(CashBookForms, TitleClicksSortAscendingThenDescending) {
    withRows();
    openList();
    // Column 0 is Data. The earliest row shown is the one of 1 March; the older rows 5 and 6 are
    // not in the list, so they cannot come first.
    ui::test::clickTitle(Form5->DBGrid1, 0);
    EXPECT_EQ(form_DB->TableCercaPrimaNota.sort(), "Data ASC");
    EXPECT_EQ(listed().front(), "Incasso marmi");
    // A second click on the same title turns the order round, which brings the invoice of 3 April
    // to the top.
    ui::test::clickTitle(Form5->DBGrid1, 0);
    EXPECT_EQ(form_DB->TableCercaPrimaNota.sort(), "Data DESC");
    EXPECT_EQ(listed().front(), "Emessa fattura n° 7");
}

}  // namespace
