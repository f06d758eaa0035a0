// Due dates as a user keeps them: the four selections of the due-date list, the red rows, the filter, an
// instalment paid and unpaid on its card with its cash-book row, deleted with it, and the reminder opening it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "accounting/TCassaDettaglio.h"
#include "accounting/TfrmPromemoriaScadenze.h"
#include "accounting/TfrmScadenziario.h"
#include "accounting/TfrmScadenziarioDettaglio.h"
#include "accounting/instalments.h"
#include "accounting_forms_fixture.h"
#include "platform/os/datetime.h"
#include "platform/os/format.h"

namespace {

using accounting::DueDateSelection;
using ui::test::click;
using ui::test::pressKey;
using ui::test::type;

// The user empties a box by pressing Backspace to its start.
void erase(ui::TextControl& box) {
    while (!box.text().empty()) pressKey(box, ui::Key::Backspace);
}

// Sets up seven instalments around today and gives the tests their way in. inList opens the
// due-date list in one selection and closes it after the steps, onCard prepares the steps for the
// card opened from it, and listed, cashRows and instalment read the results. Steps must be
// registered before the action that opens their form.
class DueDateForms : public AccountingFormsTest {
protected:
    DueDateForms() {
        exec(
            "insert into Clienti (Id, NominativoVisualizzato, NominativoDocumenti, Annullato) values (1, 'Rossi "
            "Mario', 'Rossi Mario', false)");
        exec("insert into Fornitor (Id, Fornitore, Annullato) values (1, 'Fiori Srl', false)");
        exec("insert into ModPagamento (Id, Descrizione) values (2, 'Bonifico')");
        exec("insert into Bank (ID, Banca, Iban, Annullato) values (3, 'Credito', 'IT60X', false)");
        // Document 10 carries number 7 and document 11 number 12, so a search by document number
        // can be told apart from one by key.
        exec(
            "insert into fattura (Id, Num, Data, SerieFatturazione) values (10, 7, #3/5/2024#, 'A'), "
            "(11, 12, #3/6/2024#, null)");
        // Unpaid and paid, of both sides; instalment 6 paid although its flag says otherwise, 7 unpaid although
        // its flag says paid.
        exec(
            "insert into FatturaScadenze (Id, Tipo, Fattura_ID, Numero, Operazione, DataScadenza, Importo, "
            "DataPagamento, Pagato, ModPagamento_Id, Banca_ID, Cliente_id, Fornitore_id, Dettagli) values "
            "(1, 'F', 10, 1, 'Rata 1 fattura 7', #" +
            date(-1) +
            "#, 150.5, null, false, 2, 3, 1, null, 'acconto'), "
            "(2, 'N', 11, 1, 'Rimborso nota 12', #" +
            date(0) +
            "#, 40, null, false, 2, null, 1, null, null), "
            "(3, 'C', 11, 1, 'Acquisto marmi', #" +
            date(1) +
            "#, 80, null, false, 2, 3, null, 1, null), "
            "(4, 'B', 11, 1, 'Rimborso fornitore', #" +
            date(-5) +
            "#, 20, null, false, 2, null, null, 1, null), "
            "(5, 'F', 10, 2, 'Rata 2 fattura 7', #" +
            date(-10) + "#, 100, #" + date(-9) +
            "#, true, 2, 3, 1, null, "
            "null), "
            "(6, 'F', 10, 3, 'Rata 3 fattura 7', #" +
            date(-8) + "#, 10, #" + date(-8) +
            "#, false, 2, 3, 1, null, "
            "null), "
            "(7, 'F', 10, 4, 'Rata 4 fattura 7', #" +
            date(-3) + "#, 10, null, true, 2, 3, 1, null, null)");
        // The parties, payment methods and other lookups were filled by SQL, so they are read
        // again before a card looks a name up in them.
        for (db::Query* q : {&form_DB->Table5, &form_DB->Table7, &form_DB->Table9, &form_DB->TableModPaga})
            q->requery();
        form_DB->cmdFiltriClick();
    }
    // Today plus some days, month/day/year.
    static std::string date(int days) {
        // Test dates hang on the current day, so what is overdue stays overdue whenever the tests
        // run. The days are added to the day count and decoded afterwards, so month ends need no
        // care: one day before 1 March comes out as the last day of February.
        const os::DateParts d = os::decode(os::DateTime(os::today().value + days));
        return std::to_string(d.month) + "/" + std::to_string(d.day) + "/" + std::to_string(d.year);
    }
    // The list in a selection, with the user's steps while it is shown.
    void inList(DueDateSelection selection, std::function<void(TfrmScadenziario&)> steps) {
        // The closing click belongs to this helper, so the steps must leave the list open. The
        // steps are copied into the handler.
        onModal<TfrmScadenziario>("frmScadenziario", [steps](TfrmScadenziario& list) {
            steps(list);
            click(list.ToolBar1.spdIndietro);
        });
        // Returns once the list has closed, so checks written after inList see the finished state.
        frmScadenziario->apri(selection);
    }
    // Unlike inList this does not close the card: the action itself has to leave it, because how
    // it is left is often what is being tested.
    void onCard(std::function<void(TfrmScadenziarioDettaglio&)> action) {
        onModal<TfrmScadenziarioDettaglio>("frmScadenziarioDettaglio", action);
    }
    // The keys in the order and under the filter of the list. Reading them walks the dataset, so
    // the tests locate their row again before acting on it.
    std::vector<std::string> listed() { return column(form_DB->TableCercaFattureScadenze, "Id"); }
    std::vector<std::string> cashRows() {
        // One string per cash-book row, oldest first: instalment, type, money in, money out. A
        // null joins as empty text, while a stored zero shows as 0, so the two can be told apart.
        // Amounts carry a decimal comma.
        return stored(
            "select FatturaScadenze_Id & '|' & Tipo & '|' & Entrata & '|' & Uscita as r from finanzia "
            "order by ID",
            "r");
    }
    std::string instalment(int id, const std::string& columns) {
        // Reads one row by key; at(0) throws if the instalment does not exist, which fails the
        // test instead of comparing with nothing.
        return stored("select " + columns + " as r from FatturaScadenze where Id = " + std::to_string(id), "r").at(0);
    }
    // The grid gives the style of its current row, so the row is located first. The check inside
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    bool red(TfrmScadenziario& list, int id) {
        EXPECT_TRUE(form_DB->TableCercaFattureScadenze.locate("Id", db::Value(id)));
        return list.DBGrid1.cellStyle(0).background == ui::clRed;
    }
};

// Types F and N belong to the customers' side, C and B to the suppliers'. A payment date, not the
// paid flag, decides between due dates and payments: instalment 6 is listed as paid and 7 as
// unpaid against their flags.
TEST_F(DueDateForms, FourSelectionsWithTheirCaptionColumnAndCardSide) {
    struct Case {
        DueDateSelection selection;
        const char* caption;
        std::vector<std::string> ids;
        bool customers;
    };
    // Unpaid rows come earliest due first: 7 was due three days ago, 1 yesterday, 2 is due today.
    // No supplier instalment has a payment date, so the last list is empty.
    const Case cases[] = {
        {DueDateSelection::CustomerDueDates, "Scadenziario Clienti", {"7", "1", "2"}, true},
        {DueDateSelection::SupplierDueDates, "Scadenziario Fornitori", {"4", "3"}, false},
        {DueDateSelection::CustomerPayments, "Pagamenti Clienti", {"5", "6"}, true},
        {DueDateSelection::SupplierPayments, "Pagamenti Fornitori", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        inList(c.selection, [&](TfrmScadenziario& list) {
            EXPECT_EQ(list.caption(), c.caption);
            EXPECT_EQ(listed(), c.ids);
            std::vector<std::string> shown;
            // The other columns are ignored; what matters is that exactly one of the two party
            // columns is shown, the one for this side.
            for (const ui::GridColumn& col : list.DBGrid1.shownColumns())
                if (col.fieldName == "Cliente" || col.fieldName == "Fornitore") shown.push_back(col.fieldName);
            EXPECT_EQ(shown, (std::vector<std::string>{c.customers ? "Cliente" : "Fornitore"}));
            // The card has not been opened yet, but the list has already set it to its side, so
            // whichever row is opened shows the right party box.
            EXPECT_EQ(frmScadenziarioDettaglio->Label2.caption(), c.customers ? "Cliente" : "Fornitore");
            EXPECT_EQ(frmScadenziarioDettaglio->LookClienti.visible(), c.customers);
            EXPECT_EQ(frmScadenziarioDettaglio->LookFornitori.visible(), !c.customers);
            // Applies a filter so that there is something to remove when the list closes.
            type(list.txtCliente, "Ross");
            click(list.BitBtn2);
        });
        // The filter goes when the list closes.
        EXPECT_EQ(form_DB->TableCercaFattureScadenze.filter(), "");
    }
}

// Red: unpaid and due before today, by the payment date, whatever the flag says.
TEST_F(DueDateForms, RedRowsAreTheUnpaidOnesAlreadyDue) {
    inList(DueDateSelection::CustomerDueDates, [this](TfrmScadenziario& list) {
        EXPECT_EQ(list.DBGrid1.hint, "Le righe rosse sono le operazioni già scadute!!!");
        EXPECT_TRUE(red(list, 1));   // due yesterday
        EXPECT_FALSE(red(list, 2));  // due today
        EXPECT_TRUE(red(list, 7));   // unpaid, though flagged paid
    });
    inList(DueDateSelection::CustomerPayments, [this](TfrmScadenziario& list) {
        EXPECT_FALSE(red(list, 5));
        EXPECT_FALSE(red(list, 6));  // paid, though not flagged so
    });
    // Instalment 4 was due five days ago and 3 falls due tomorrow. The rule is the same on the
    // suppliers' side.
    inList(DueDateSelection::SupplierDueDates, [this](TfrmScadenziario& list) {
        EXPECT_TRUE(red(list, 4));
        EXPECT_FALSE(red(list, 3));
    });
}

// Covers the filter by document number, details and start date, its removal, and a number that
// cannot be read, in one open list of three unpaid rows.
TEST_F(DueDateForms, FilterOfTheListAndADocumentNumberThatIsNoNumber) {
    inList(DueDateSelection::CustomerDueDates, [this](TfrmScadenziario& list) {
        type(list.Edit4, "7");
        // Enter in the box applies the filter as the button does. Number 7 is document 10, which
        // has unpaid instalments 7 and 1; instalment 2 is on document 12 and drops out.
        pressKey(list.Edit4, ui::Key::Enter);
        EXPECT_EQ(listed(), (std::vector<std::string>{"7", "1"}));
        // The second term is added to the number still in its box. Of the two rows left,
        // instalment 1 has "acconto" in its details.
        type(list.Edit2, "acc");
        click(list.BitBtn2);
        EXPECT_EQ(listed(), (std::vector<std::string>{"1"}));
        // Empties the boxes and lifts the filter in one go.
        click(list.BitBtn3);
        EXPECT_EQ(list.Edit4.text(), "");
        EXPECT_EQ(listed().size(), 3u);
        // A number that is not whole stops the search before it is applied: the three rows stay
        // and the cursor returns to the box at fault.
        type(list.Edit4, "sette");
        backEnd.expectMessage(accounting::documentNumberNotWhole, ui::IDOK, "Messaggio di errore");
        click(list.BitBtn2);
        EXPECT_EQ(listed().size(), 3u);
        EXPECT_TRUE(list.Edit4.focused());
        list.Edit4.clear();
        // The start date is inclusive: the instalment due today remains, while those of yesterday
        // and three days ago go.
        type(list.maskDaScadenza, os::dateToStr(os::today()));
        click(list.BitBtn2);
        EXPECT_EQ(listed(), (std::vector<std::string>{"2"}));
        // Escape empties the date box and moves on to the first box. The list is not asked for
        // again here.
        pressKey(list.maskDaScadenza, ui::Key::Escape);
        EXPECT_TRUE(list.maskDaScadenza.empty());
        EXPECT_TRUE(list.Edit1.focused());
    });
}

// Paid on the card opened from the unpaid list: its cash-book row is written with it and it leaves the list;
// unpaid again from the payments list: the row goes and so does the instalment from that list.
TEST_F(DueDateForms, AnInstalmentPaidAndUnpaidWithItsCashBookRow) {
    // The cash-book row is written together with the payment when this option is on.
    setOption("DuplicaFatturazioneInPrimaNota = true");
    inList(DueDateSelection::CustomerDueDates, [this](TfrmScadenziario& list) {
        // Avanti opens the card on the list's current row, so the instalment is located first.
        ASSERT_TRUE(form_DB->TableCercaFattureScadenze.locate("Id", db::Value(1)));
        onCard([](TfrmScadenziarioDettaglio& card) {
            EXPECT_EQ(card.caption(), "Scadenze");
            EXPECT_EQ(card.LookClienti.text(), "Rossi Mario");
            // Puts today's date in as the payment date. This is what makes the instalment paid
            // once the card is saved.
            click(card.Button1);
            EXPECT_EQ(card.DBEdit6.text(), os::dateToStr(os::today()));
            click(card.ToolBar1.spdIndietro);
        });
        click(list.ToolBar1.spdAvanti);
        // The list was read again when the card closed; with a payment date the instalment no
        // longer belongs to the unpaid selection.
        EXPECT_EQ(listed(), (std::vector<std::string>{"7", "2"}));
    });
    // A customer's invoice instalment is money coming in, so 150,5 stands in the third place and
    // the money going out is 0.
    EXPECT_EQ(cashRows(), (std::vector<std::string>{"1|F|150,5|0"}));
    // The link runs both ways: the cash-book row names the instalment, and the instalment keeps
    // the key of that row. The paid flag was set in the same save.
    EXPECT_EQ(instalment(1, "Pagato & '|' & (Finanzia_id > 0)"), "1|1");
    inList(DueDateSelection::CustomerPayments, [this](TfrmScadenziario& list) {
        EXPECT_EQ(listed(), (std::vector<std::string>{"5", "6", "1"}));
        ASSERT_TRUE(form_DB->TableCercaFattureScadenze.locate("Id", db::Value(1)));
        onCard([](TfrmScadenziarioDettaglio& card) {
            // Emptying the payment date takes the payment back. The details are replaced in the
            // same edit, to show that an ordinary change is saved along with it.
            erase(card.DBEdit6);
            erase(card.DBEdit7);
            type(card.DBEdit7, "ritornato");
            click(card.ToolBar1.spdIndietro);
        });
        click(list.ToolBar1.spdAvanti);
        EXPECT_EQ(listed(), (std::vector<std::string>{"5", "6"}));
    });
    EXPECT_TRUE(cashRows().empty());
    // The flag is down and the key of the deleted cash-book row is null, seen as nothing between
    // the bars, so the instalment does not point at a row that is gone.
    EXPECT_EQ(instalment(1, "Pagato & '|' & Finanzia_id & '|' & Dettagli"), "0||ritornato");
}

// Empties one required field at a time and restores it before the next, so a message can only come
// from its own field.
TEST_F(DueDateForms, TheCardsRequiredFieldsInOrder) {
    // The card is opened without the list here, so its dataset is pointed at instalment 3 by hand
    // and the card is told to show the supplier's side.
    form_DB->TableFatturaScadenze.close();
    form_DB->TableFatturaScadenze.sql.setText("select * from FatturaScadenze where ID = 3");
    form_DB->TableFatturaScadenze.open();
    frmScadenziarioDettaglio->modoCliente(false);
    onCard([this](TfrmScadenziarioDettaglio& card) {
        EXPECT_EQ(card.LookFornitori.text(), "Fiori Srl");
        const struct {
            ui::Control& box;
            const char* message;
        } fields[] = {
            {card.DBEdit3, "Attenzione manca la data della scadenza !!"},
            {card.DBEdit2, "Attenzione manca la descrizione dell'operazione !!"},
            {card.DBEdit4, "Attenzione manca l'importo !!"},
            {card.DBEdit1, "Attenzione manca il numero cronologico di pagamento !!"},
            {card.DBLookupComboBox1, "Attenzione manca la modalità di pagamento !!"},
        };
        for (const auto& f : fields) {
            // A text box is emptied key by key with Backspace; the payment method is a lookup box,
            // which is emptied with Delete.
            if (auto* edit = dynamic_cast<ui::DBEdit*>(&f.box))
                erase(*edit);
            else
                pressKey(card.DBLookupComboBox1, ui::Key::Delete);
            backEnd.expectMessage(f.message, ui::IDOK, "Messaggio di errore");
            click(card.ToolBar1.spdIndietro);
            // A refused save keeps the card open, puts the cursor in the field that is missing and
            // marks the save as failed.
            EXPECT_TRUE(card.visible());
            EXPECT_TRUE(f.box.focused()) << f.message;
            EXPECT_TRUE(card.salvataggio.failed);
            // Put back for the next field.
            form_DB->TableFatturaScadenze.cancel();
        }
        // After the last cancel there are no changes pending, so the card closes without a
        // message.
        click(card.ToolBar1.spdIndietro);
    });
    // Opens the card and runs the steps above, which were registered but not yet used.
    frmScadenziarioDettaglio->salvataggio.show();
    EXPECT_EQ(instalment(3, "Operazione & '|' & Importo"), "Acquisto marmi|80");
}

// Deletes one instalment with the option on and one with it off, next to a cash-book row that
// belongs to neither.
TEST_F(DueDateForms, DeletedWithItsCashBookRowsUnderTheOption) {
    exec(
        "insert into finanzia (FatturaScadenze_Id, Tipo, Entrata) values (5, 'F', 100), (6, 'F', 10), "
        "(0, '1', null)");
    setOption("DuplicaFatturazioneInPrimaNota = true");
    inList(DueDateSelection::CustomerPayments, [this](TfrmScadenziario& list) {
        ASSERT_TRUE(form_DB->TableCercaFattureScadenze.locate("Id", db::Value(5)));
        backEnd.expectMessage("Sei sicuro di voler eliminare il Record?", ui::IDNO, "Messaggio di avviso");
        click(list.ToolBar1.spdElimina);
        EXPECT_EQ(listed().size(), 2u);
        // Located again because reading the list has moved the cursor; the delete takes the
        // current row.
        ASSERT_TRUE(form_DB->TableCercaFattureScadenze.locate("Id", db::Value(5)));
        backEnd.expectMessage("Sei sicuro di voler eliminare il Record?", ui::IDYES, "Messaggio di avviso");
        click(list.ToolBar1.spdElimina);
        EXPECT_EQ(listed(), (std::vector<std::string>{"6"}));
    });
    // Now the same delete with the option off. Instalment 6 is the one row left in the selection,
    // so it is current as soon as the list opens.
    setOption("DuplicaFatturazioneInPrimaNota = false");
    inList(DueDateSelection::CustomerPayments, [this](TfrmScadenziario& list) {
        backEnd.expectMessage("Sei sicuro di voler eliminare il Record?", ui::IDYES, "Messaggio di avviso");
        click(list.ToolBar1.spdElimina);
        EXPECT_TRUE(listed().empty());
    });
    // The document's own row stays; the row of the instalment deleted without the option stays too, no longer
    // naming the instalment that went.
    EXPECT_EQ(cashRows(), (std::vector<std::string>{"|F|10|", "0|1||"}));
    EXPECT_EQ(stored("select count(*) as n from FatturaScadenze where Id in (5, 6)", "n"),
              (std::vector<std::string>{"0"}));
}

// A cash-book row the archive refuses: the instalment is not saved either, and the card stays open on it.
TEST_F(DueDateForms, ARefusedCashBookRowKeepsTheInstalmentUnpaidAndTheCardOpen) {
    setOption("DuplicaFatturazioneInPrimaNota = true");
    // The trigger makes an insert into the cash book fail inside the database, through the same
    // connection the forms use. The payment and its row have to succeed or fail together.
    ASSERT_EQ(sqlite3_exec(form_DB->Connessione.handle(),
                           "CREATE TRIGGER rifiuta BEFORE INSERT ON finanzia BEGIN SELECT RAISE(ABORT, 'prima nota "
                           "bloccata'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    inList(DueDateSelection::CustomerDueDates, [this](TfrmScadenziario& list) {
        ASSERT_TRUE(form_DB->TableCercaFattureScadenze.locate("Id", db::Value(1)));
        onCard([this](TfrmScadenziarioDettaglio& card) {
            click(card.Button1);
            // The reason given by the database is passed on to the user after a fixed opening
            // line.
            backEnd.expectMessage("Il record non è stato salvato:\nprima nota bloccata", ui::IDOK, "Messaggio di errore");
            click(card.ToolBar1.spdIndietro);
            EXPECT_TRUE(card.visible());
            // The date is still on the card while the archive has the instalment unpaid, so the
            // user can try again without entering it anew.
            EXPECT_EQ(card.DBEdit6.text(), os::dateToStr(os::today()));
            EXPECT_EQ(instalment(1, "Pagato & '|' & DataPagamento"), "0|");
            // With the obstacle gone the same card is saved by a second click, without touching a
            // field.
            ASSERT_EQ(sqlite3_exec(form_DB->Connessione.handle(), "DROP TRIGGER rifiuta", nullptr, nullptr, nullptr),
                      SQLITE_OK);
            click(card.ToolBar1.spdIndietro);
        });
        click(list.ToolBar1.spdAvanti);
    });
    // One row: the failed attempt left nothing behind and the second wrote it once.
    EXPECT_EQ(cashRows(), (std::vector<std::string>{"1|F|150,5|0"}));
    // A flag read by itself comes back as "True"; joined to other columns, as in the tests above,
    // it reads as 1 or 0.
    EXPECT_EQ(instalment(1, "Pagato"), "True");
}

// Follows a receipt from choosing its file to the file going missing, and the card's button to the
// cash book before and after the payment.
TEST_F(DueDateForms, ThePaymentsFileAndItsCashBookRowFromTheCard) {
    setOption("DuplicaFatturazioneInPrimaNota = true");
    const std::filesystem::path file = archive.folder() / "ricevuta.pdf";
    // The stream is a temporary, so the file is written and closed by the end of this statement
    // and exists when the card looks for it.
    std::ofstream(file) << "ricevuta";
    std::vector<std::string> opened;
    // Replaces the opening of a file with a recorder, so no viewer starts and the path passed can
    // be checked.
    frmScadenziarioDettaglio->apriFile = [&opened](const std::string& f) { opened.push_back(f); };
    inList(DueDateSelection::CustomerDueDates, [&](TfrmScadenziario& list) {
        ASSERT_TRUE(form_DB->TableCercaFattureScadenze.locate("Id", db::Value(2)));
        onCard([&](TfrmScadenziarioDettaglio& card) {
            backEnd.expectMessage("Attenzione manca il percorso dell'immagine", ui::IDOK, "Messaggio di errore");
            click(card.Button7);
            // Answers the file dialog with this path; the card then puts it in its path box.
            backEnd.expectOpenDialog(file.string());
            click(card.SpeedButton15);
            EXPECT_EQ(card.DBEdit8.text(), file.string());
            click(card.Button7);
            EXPECT_EQ(opened, (std::vector<std::string>{file.string()}));
            // Nothing to see in the cash book before the payment is saved.
            click(card.spdPrimaNota);
            click(card.Button1);
            click(card.ToolBar1.spdIndietro);
        });
        click(list.ToolBar1.spdAvanti);
    });
    // The path has been saved with the instalment, and the file is now taken away to bring up the
    // message about a missing file.
    std::filesystem::remove(file);
    inList(DueDateSelection::CustomerPayments, [&](TfrmScadenziario& list) {
        ASSERT_TRUE(form_DB->TableCercaFattureScadenze.locate("Id", db::Value(2)));
        onCard([&](TfrmScadenziarioDettaglio& card) {
            backEnd.expectMessage("Il file: " + file.string() + " non esiste più oppure e' stato spostato !!!",
                                  ui::IDOK, "Messaggio di errore");
            click(card.Button7);
            // With the payment saved, the button opens the cash-book card on the row written for
            // it, with its description and amount.
            onModal<TCassaDettaglio>("CassaDettaglio", [](TCassaDettaglio& entry) {
                EXPECT_EQ(entry.DBEdit2.text(), "Rimborso nota 12");
                EXPECT_EQ(entry.DBEdit4.text(), "40,00");
                EXPECT_TRUE(entry.DBEdit4.enabled());
                click(entry.ToolBar1.spdIndietro);
            });
            click(card.spdPrimaNota);
            click(card.ToolBar1.spdIndietro);
        });
        click(list.ToolBar1.spdAvanti);
    });
    // Type N is a refund to a customer, so the amount is money going out. Opening the row from the
    // card has not added a second one.
    EXPECT_EQ(cashRows(), (std::vector<std::string>{"2|N|0|40"}));
}

// Adds the reminder window to the same seven instalments. Its grid holds plain text, so a row may
// name an instalment that no longer exists.
class Reminder : public DueDateForms {
protected:
    // The rows as the main window fills them: the instalment's Id in column 7, its Tipo in column 8.
    void fill(const std::vector<std::pair<std::string, std::string>>& rows) {
        auto& grid = frmPromemoriaScadenze->StringGrid1;
        // Two rows more than the data: the header at row 0, which is why the data starts at row 1,
        // and an empty row at the end.
        grid.setRowCount(static_cast<int>(rows.size()) + 2);
        for (size_t i = 0; i < rows.size(); ++i) {
            grid.setCell(7, static_cast<int>(i) + 1, rows[i].first);
            grid.setCell(8, static_cast<int>(i) + 1, rows[i].second);
        }
        frmPromemoriaScadenze->show();
    }
};

// A row's type decides the side: F and N open the card for the customer, B for the supplier. A key
// without an instalment, the empty row and the header open nothing.
TEST_F(Reminder, ADoubleClickOpensTheInstalmentOnItsSide) {
    fill({{"1", "F"}, {"4", "B"}, {"2", "N"}, {"99", "C"}});
    auto& grid = frmPromemoriaScadenze->StringGrid1;
    const struct {
        int row;
        bool opens;
        const char* label;
        const char* party;
    } cases[] = {{1, true, "Cliente", "Rossi Mario"},
                 {2, true, "Fornitore", "Fiori Srl"},
                 {3, true, "Cliente", "Rossi Mario"},
                 {4, false, "", ""},   // deleted meanwhile
                 {5, false, "", ""},   // the trailing empty row
                 {0, false, "", ""}};  // the header
    for (const auto& c : cases) {
        bool shown = false;
        if (c.opens)
            onModal<TfrmScadenziarioDettaglio>("frmScadenziarioDettaglio", [&](TfrmScadenziarioDettaglio& card) {
                shown = true;
                EXPECT_EQ(card.Label2.caption(), c.label);
                // Reads whichever party box is visible, so the name is checked on the side the
                // card has chosen.
                EXPECT_EQ((card.LookClienti.visible() ? card.LookClienti : card.LookFornitori).text(), c.party);
                click(card.ToolBar1.spdIndietro);
            });
        grid.userDblClickCell(0, c.row);
        EXPECT_EQ(shown, c.opens) << c.row;
        // Takes the steps away again. They hold a reference to the flag declared in this pass of
        // the loop, so they must not be left for a later one to run.
        backEnd.onModal("frmScadenziarioDettaglio", {});
    }
    // Without the appointment card among these forms, the user is told.
    auto& calendar = frmPromemoriaScadenze->StringGrid2;
    // A filled row in the calendar brings up one message.
    calendar.setCell(5, 1, "3");
    backEnd.expectMessage("Funzione non ancora disponibile", ui::IDOK, "Messaggio di avviso");
    calendar.userDblClickCell(0, 1);
    // The header row is double-clicked with no message expected.
    calendar.userDblClickCell(0, 0);
}

}  // namespace
