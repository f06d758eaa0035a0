// The supplier-order list, editor and line editor as a user drives them: a new order numbered from the list, its
// supplier checked before the lines page, lines by code and as free lines edited to the worked example, the
// totals, Annulla taking the order with its lines, the mail and the silent delete on an empty list.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/system_info.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "platform/ui/test_db.h"
#include "purchases/TfrmGrigliaOrdini.h"
#include "purchases/TfrmModificaOrdiniRighe.h"
#include "purchases/TfrmOrdini.h"
#include "purchases/order_forms.h"
#include "registries/TForm2.h"
#include "registries/forms.h"
#include "shared/TfrmEmail.h"
#include "shared/Tform_DB.h"
#include "shared/forms.h"
#include "shell/quiescia_program.h"
#include "shared/smtp_server_fixture.h"
#include "support/archive_fixture.h"
#include "support/typing.h"

namespace {

using support::retype;
using ui::test::click;
using ui::test::pressKey;
using ui::test::type;

// Runs the real forms on a test back end. A window opened modally is driven by a script that has
// to be registered before the click that opens it, and an expected message before the action that
// shows it. The click returns when the window has closed, so what follows it sees the finished
// result.
class SupplierOrderScreens : public ::testing::Test {
protected:
    // An empty form takes the place of the main window, so the lists and editors can be tested
    // without the program's own.
    struct MainWindow : ui::Form {
        explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
    };

    SupplierOrderScreens() {
        app.createForm(mainWindow);
        // The data module comes first, then the forms of the three areas under test. After the
        // creation the global form pointers used below are valid.
        std::vector<std::string> names{"form_DB"};
        for (const auto& part : {shared::forms(), registries::forms(), purchases::orderForms()})
            for (const ui::FormEntry& e : part) names.push_back(e.name);
        programForms().create(app, names);
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
        // The rows are written before the tables are opened, so the open tables see them without a
        // requery. The article costs 10 with 22 % VAT, 12,2 in all, and has a stock of 4.
        exec("insert into Fornitor (Id, Fornitore, Email, Annullato) values (1, 'Ferramenta Rossi', "
             "'ordini@rossi.test', false)");
        exec("insert into Iva (Id, Descrizione, Iva) values (901, 'Ventidue', 22)");
        exec("insert into prezziar (Id, Codice, Descrizione, Fornitore_ValoreUnitario, Fornitore_AliquotaIva, "
             "Fornitore_Iva_id, PrezzoFornitore, Giacenza, Annullato) values (1, 'V1', 'Vite', 10, 22, 901, 12.2, 4, "
             "false)");
        exec("update opzioni set AliquotaIva = 22, Iva_Id = 901, PrezzoOrdini = false");
        // The tables the screens work on are opened here, after the connection and the data are
        // ready.
        for (db::Query* q : {&form_DB->Table1, &form_DB->Table8, &form_DB->Table9, &form_DB->TableOrdiniTestata,
                             &form_DB->TableOrdiniRighe, &form_DB->TableOpzioni, &form_DB->TableIva,
                             &form_DB->TableReparti, &form_DB->TableGriglie, &form_DB->TablePersonalizzazioni,
                             &form_DB->TableTempStampa})
            q->open();
        mainWindow->show();
        frmGrigliaOrdini->show();
    }
    // A scripted window or message that never came up fails the test here; without this check the
    // expectations inside a script that never ran would go unnoticed.
    ~SupplierOrderScreens() override {
        EXPECT_TRUE(backEnd.unmet().empty()) << (backEnd.unmet().empty() ? "" : backEnd.unmet().front());
    }

    // Takes the program's own SQL dialect, with # dates that put the month first and true or false
    // as words.
    void exec(const std::string& jet) { form_DB->Connessione.execute(jet); }
    // Goes straight to SQLite, for the statements about triggers. A failed ASSERT leaves only this
    // helper and not the test that called it.
    void raw(const char* sql) {
        ASSERT_EQ(sqlite3_exec(form_DB->Connessione.handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // Returns the first row only, its fields joined by "|" and a null field as empty text;
    // "(none)" keeps a missing row apart from a row of nulls. The query reads the archive and not
    // the open tables, so a change still being edited on a form does not show.
    std::string value(const std::string& sql) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(sql);
        q.open();
        if (q.isEmpty()) return "(none)";
        std::string s;
        for (int i = 0; i < q.fieldCount(); ++i) s += (i ? "|" : "") + q.fields(i).asString();
        return s;
    }
    // The script is copied into the handler and runs later, while the click that opens the editor
    // is still in progress; this is why the tests can capture their local variables by reference.
    // The cast relies on the form name belonging to this class.
    void onOrder(std::function<void(TfrmOrdini&)> steps) {
        backEnd.onModal("frmOrdini", [steps](ui::Form& f) { steps(static_cast<TfrmOrdini&>(f)); });
    }
    void onLine(std::function<void(TfrmModificaOrdiniRighe&)> steps) {
        backEnd.onModal("frmModificaOrdiniRighe",
                        [steps](ui::Form& f) { steps(static_cast<TfrmModificaOrdiniRighe&>(f)); });
    }

    // Members are destroyed in reverse order: the application goes before the back end it refers
    // to, and the archive goes last, after the forms that use it.
    testing_support::ArchiveFixture archive;
    MainWindow* mainWindow = nullptr;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
};

TEST_F(SupplierOrderScreens, ANewOrderWithTheWorkedExampleIsTotalledAndMailed) {
    // The next number follows the highest current order, 57 + 1 = 58; counting the archived order
    // 90 would give 91.
    exec("insert into OrdiniTestata (Numero, Storico) values (57, false), (90, true)");
    // The rows were written past the open table, which shows them only after a requery.
    form_DB->TableOrdiniTestata.requery();
    onOrder([&](TfrmOrdini& e) {
        EXPECT_TRUE(e.ToolBar2.spdAnnulla.visible());
        EXPECT_EQ(e.DBEdit2.text(), "58");
        // no supplier yet: the lines page stays empty
        backEnd.expectMessage("Attenzione: Prima di inserire le righe è necessario salvare il Fornitore!!!",
                              ui::IDOK, "Messaggio di Avviso!!");
        // The page is selected while the order has no supplier, so the warning appears and the
        // group with the lines stays hidden. Choosing a supplier and selecting the page again
        // shows it.
        e.PageControl1.userSelect(e.TabSheet2);
        EXPECT_FALSE(e.GroupBox1.visible());
        e.DBLookupComboBox1.userChoose("Ferramenta Rossi");
        e.PageControl1.userSelect(e.TabSheet2);
        EXPECT_TRUE(e.GroupBox1.visible());

        // Enter looks the code up and adds the article as a line with quantity 1; the box is then
        // emptied for the next code.
        type(e.Edit1, "V1");
        pressKey(e.Edit1, ui::Key::Enter);
        EXPECT_EQ(e.Edit1.text(), "");
        backEnd.expectMessage("Codice non trovato!!!", ui::IDOK, "Errore di ricerca");
        // A text that would match every article if it were spliced into the SQL as typed. It has
        // to be looked up as a plain code and reported as not found.
        type(e.Edit1, "X' or '1'='1");
        pressKey(e.Edit1, ui::Key::Enter);

        // the free line edited to 2 x 10.00 less 10 % then 5 % at 22 %
        onLine([&](TfrmModificaOrdiniRighe& l) {
            EXPECT_TRUE(l.spdAnnulla.visible());
            // A free line starts as one piece at 1 with the default VAT of 22 %, hence 1,22.
            EXPECT_EQ(l.DBEdit4.text(), "1,22");
            // 2 x 10 = 20, less 10 % = 18, less 5 % = 17,10; with VAT of 3,762 the price is
            // 20,862, shown as 20,86.
            retype(l.DBEdit2, "2");
            retype(l.DBEdit6, "10");
            retype(l.DBEdit5, "10");
            retype(l.DBEdit3, "5");
            l.CalcoloClick();
            EXPECT_EQ(l.DBEdit4.text(), "20,86");
            click(l.spdIndietro);
        });
        // This click adds the free line and opens the line editor, so the script above has run by
        // the time the totals are read.
        click(e.spdArticoloNonArchivio);
        EXPECT_EQ(e.DBEdit5.text(), "27,10");  // 10 + 17.10
        EXPECT_EQ(e.DBEdit4.text(), "5,96");  // 2.20 + 3.762, rounded once
        EXPECT_EQ(e.DBEdit3.text(), "33,06");

        // the order's own report, not the due dates; Stampa is not beside the tests
        const std::string program = os::programFolder() + "Stampa";
        // Any such program is removed first, so the launch fails in the same way on every machine
        // and the expected message is the one that appears.
        std::filesystem::remove(program);
        backEnd.expectMessage("Impossibile avviare il programma di stampa:\n" + program, ui::IDOK, "Stampa");
        click(e.SpeedButton2);
        // The report name is written to the table before the print program is started, so it can
        // be checked even though the start fails.
        EXPECT_EQ(value("select NomeReport from TempStampa"), os::programFolder() + "OrdiniFornitori.rpt");

        backEnd.onModal("frmEmail", [](ui::Form& f) {
            auto& m = static_cast<TfrmEmail&>(f);
            // Finding the text at position 0 means that the subject starts with it.
            EXPECT_EQ(m.txtOggetto.text().rfind("Ordine ", 0), 0u);
            EXPECT_NE(m.txtTesto.text().find("Ordine n°58"), std::string::npos);
            EXPECT_NE(m.txtTesto.text().find("Articolo : Vite    Quantità : 1"), std::string::npos);
            // The address comes from the supplier's record, and the list holds nothing else.
            EXPECT_EQ(m.txtDestinatario.items(), std::vector<std::string>{"ordini@rossi.test"});
            // The mail window is left without sending; the sending itself has its own test with a
            // server.
            click(m.spdIndietro);
        });
        click(e.spdEmail);
        click(e.ToolBar2.spdIndietro);
    });
    // Everything scripted above happens during this click. The checks after it read what was left
    // in the archive once the editor had closed.
    click(frmGrigliaOrdini->ToolBar1.spdInserisci);
    EXPECT_EQ(value("select Numero, TotImponibile, TotImposta, TotaleOrdine, Fornitore from OrdiniTestata where "
                    "Numero = 58"),
              "58|27,1|5,96|33,06|Ferramenta Rossi");
    EXPECT_EQ(value("select count(*) from OrdiniRighe"), "2");
    EXPECT_EQ(value("select TotaleImponibile, ValoreTotale from OrdiniRighe where TipoRiga = 'A'"), "17,1|20,86");
    // Ordering goods does not move the stock: the article is still at 4.
    EXPECT_EQ(value("select Giacenza from prezziar"), "4");
}

TEST_F(SupplierOrderScreens, AnnullaTakesTheNewOrderWithItsLinesAndAnEmptyListDeletesNothing) {
    onOrder([&](TfrmOrdini& e) {
        e.DBLookupComboBox1.userChoose("Ferramenta Rossi");
        e.PageControl1.userSelect(e.TabSheet2);
        type(e.Edit1, "V1");
        pressKey(e.Edit1, ui::Key::Enter);
        // By now the order has a supplier and a line. Cancelling has to take away both, as the two
        // counts of 0 show.
        click(e.ToolBar2.spdAnnulla);
    });
    click(frmGrigliaOrdini->ToolBar1.spdInserisci);
    EXPECT_EQ(value("select count(*) from OrdiniTestata"), "0");
    EXPECT_EQ(value("select count(*) from OrdiniRighe"), "0");

    // an empty list: Elimina asks nothing and deletes nothing
    exec("insert into OrdiniRighe (Ordine_ID, Descrizione) values (0, 'senza ordine')");
    // The line inserted above belongs to order 0, the id an empty list could yield; a delete that
    // went ahead on it would take that line. No message is announced either, since no question
    // should be asked.
    click(frmGrigliaOrdini->ToolBar1.spdElimina);
    EXPECT_EQ(value("select count(*) from OrdiniRighe"), "1");
}

TEST_F(SupplierOrderScreens, TheLineEditorDropsAFreshLineAndTheTotalsFollowEachChangeOfTheLines) {
    // The date is 4 March, with the month first.
    exec("insert into OrdiniTestata (Numero, Data, Fornitore_ID, Fornitore, Storico) values (4, #3/4/2025#, 1, "
         "'Ferramenta Rossi', false)");
    form_DB->TableOrdiniTestata.requery();
    onOrder([&](TfrmOrdini& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        type(e.Edit1, "V1");
        pressKey(e.Edit1, ui::Key::Enter);
        EXPECT_EQ(e.DBEdit3.text(), "12,20");
        // a fresh transport line dropped by the line editor's Annulla
        onLine([&](TfrmModificaOrdiniRighe& l) {
            // The cancel button is offered only for a line just added. On a stored line, opened
            // further down, it is hidden, because there it would delete something that was there
            // before.
            EXPECT_TRUE(l.spdAnnulla.visible());
            click(l.spdAnnulla);
        });
        click(e.SpeedButton18);
        // The transport line is gone, and the article line added before it is untouched.
        EXPECT_EQ(value("select count(*), min(Codice) from OrdiniRighe"), "1|V1");
        // a stored line opens without Annulla; its new quantity counts in the totals
        onLine([&](TfrmModificaOrdiniRighe& l) {
            EXPECT_FALSE(l.spdAnnulla.visible());
            // No recalculation is called here: leaving the editor is enough to bring the price to
            // 2 x 10 plus 22 %, 24,40.
            retype(l.DBEdit2, "2");
            click(l.spdIndietro);
        });
        click(e.spdAvantiDett);
        EXPECT_EQ(e.DBEdit3.text(), "24,40");
        // Deletes the line without a question, and the totals on the form go back to zero at once.
        click(e.spdEliminaDett);
        EXPECT_EQ(value("select count(*) from OrdiniRighe"), "0");
        EXPECT_EQ(e.DBEdit3.text(), "0,00");
        click(e.ToolBar2.spdIndietro);
    });
    click(frmGrigliaOrdini->ToolBar1.spdAvanti);
    // The zeros are stored with the order too, so the list does not keep the totals of a line that
    // no longer exists.
    EXPECT_EQ(value("select TotImponibile, TotaleOrdine from OrdiniTestata where Numero = 4"), "0|0");
}

TEST_F(SupplierOrderScreens, TheLineEditorWorksTheUnitValueBackAndALineWithoutVatCodeKeepsItsPrice) {
    // The order gets a fixed ID because the line below has to refer to it.
    exec("insert into OrdiniTestata (ID, Numero, Data, Fornitore_ID, Fornitore, Storico) values (7, 5, #3/4/2025#, "
         "1, 'Ferramenta Rossi', false)");
    // The price of 99 does not fit its line on purpose of the first check: 3 x 5 plus 22 % is
    // 18,30, so a recalculation on opening or leaving would show up as a changed price.
    exec("insert into OrdiniRighe (Ordine_ID, Codice, Descrizione, Um, ValoreUnitario, Iva_ID, AliquotaIva, "
         "TotaleImponibile, ValoreTotale) values (7, 'L1', 'Lastra', 3, 5, 901, 22, 15, 99)");
    form_DB->TableOrdiniTestata.requery();
    onOrder([&](TfrmOrdini& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        // left without a change: nothing is posted again
        onLine([&](TfrmModificaOrdiniRighe& l) {
            EXPECT_EQ(l.Label4.caption(), "Prezzo Finale");
            EXPECT_FALSE(l.spdSalva.visible());
            click(l.spdIndietro);
        });
        click(e.spdAvantiDett);
        // Still 99, so opening and leaving the editor has written nothing.
        EXPECT_EQ(value("select ValoreTotale from OrdiniRighe"), "99");
        // the VAT code cleared with its rate: the unit value at the options' rate, the price left as typed
        onLine([&](TfrmModificaOrdiniRighe& l) {
            // Backspace empties the VAT code; from here on the line has no rate of its own.
            pressKey(l.DBLookupComboBox1, ui::Key::Backspace);
            EXPECT_EQ(l.DBLookupComboBox1.text(), "");
            retype(l.DBEdit4, "10");
            // Works the unit value back from the price: 10 / 1,22 = 8,1967 without VAT, divided by
            // 3 pieces gives 2,7322. The rate of 22 % comes from the options, as the line has
            // none.
            click(l.BitBtn1);
            EXPECT_EQ(l.DBEdit6.text(), "2,7322");
            // With no VAT code the calculation leaves the typed price of 10 alone. The value is
            // read from the open table, because the line has not been posted yet.
            l.CalcoloClick();
            EXPECT_EQ(form_DB->TableOrdiniRighe.fieldByName("ValoreTotale").asFloat(), 10);
            click(l.spdIndietro);
        });
        click(e.spdAvantiDett);
        click(e.ToolBar2.spdIndietro);
    });
    click(frmGrigliaOrdini->ToolBar1.spdAvanti);
    // saved without VAT: 3 x 2.7322
    EXPECT_EQ(value("select Iva_ID, AliquotaIva, TotaleImponibile, ValoreTotale from OrdiniRighe"),
              "||8,1966|8,2");
    // The order's total rounds the line's 8,1966 to 8,2, and no VAT is added to it.
    EXPECT_EQ(value("select TotImposta, TotaleOrdine from OrdiniTestata"), "0|8,2");
}

TEST_F(SupplierOrderScreens, AggiungiTakesTheChosenArticlesAndEmptiesTheListsBoxesButTheCategory) {
    exec("insert into OrdiniTestata (Numero, Data, Fornitore_ID, Fornitore, Storico) values (6, #3/4/2025#, 1, "
         "'Ferramenta Rossi', false)");
    form_DB->TableOrdiniTestata.requery();
    onOrder([&](TfrmOrdini& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        // The article list opens as a window of its own; a row is picked in it and the forward
        // button hands it to the order.
        backEnd.onModal("Form2", [](ui::Form& f) {
            auto& list = static_cast<TForm2&>(f);
            type(list.Edit10, "minuteria");
            type(list.Edit1, "V");
            type(list.Edit2, "Vi");
            ui::test::clickRow(list.DBGrid1, 1);
            click(list.spdAvanti);
        });
        click(e.spdInserisciDett);
        // The line takes its unit value and price from the article's supplier prices, with a
        // quantity of 1.
        EXPECT_EQ(value("select Codice, Um, ValoreUnitario, ValoreTotale from OrdiniRighe"), "V1|1|10|12,2");
        EXPECT_EQ(e.DBEdit3.text(), "12,20");
        // Two of these boxes were filled in above; a text left behind would narrow the list the
        // next time it is opened.
        for (ui::Edit* box : {&Form2->Edit1, &Form2->Edit2, &Form2->Edit5, &Form2->Edit6})
            EXPECT_EQ(box->text(), "") << box->name();
        EXPECT_EQ(Form2->Edit10.text(), "minuteria");
        // The article table is shared with other code, so its filter has to go back to the plain
        // one that hides only cancelled articles.
        EXPECT_EQ(form_DB->Table1.filter(), "Annullato = false");
        click(e.ToolBar2.spdIndietro);
    });
    click(frmGrigliaOrdini->ToolBar1.spdAvanti);
}

TEST_F(SupplierOrderScreens, TheOrderIsMailedToTheSupplierThroughTheMailServer) {
    // A mail server inside the test, without encryption, listening on a port of its own that is
    // passed to the options below.
    smtptest::Certificates certs;
    smtptest::Server server(certs, {.mode = "plain"});
    // The server is reached on this machine without encryption or login. PrezzoOrdini is turned
    // on, unlike in the fixture, and the mail is later checked for the order's total.
    exec("update opzioni set SmtpHost = '127.0.0.1', SmtpPorta = " + std::to_string(server.port) +
         ", SmtpMittenteEmail = 'ufficio@ditta.example', SmtpCriptato = false, SmtpAutenticazioneServer = false, "
         "PrezzoOrdini = true");
    // The options were changed past the open table; without the requery the mail window would
    // still work with the old ones.
    form_DB->TableOpzioni.requery();
    exec("insert into OrdiniTestata (Numero, Data, Fornitore_ID, Fornitore, Storico) values (3, #3/4/2025#, 1, "
         "'Ferramenta Rossi', false)");
    form_DB->TableOrdiniTestata.requery();
    onOrder([&](TfrmOrdini& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        type(e.Edit1, "V1");
        pressKey(e.Edit1, ui::Key::Enter);
        // a note typed on the header goes out with the mail's header, saved first
        e.PageControl1.userSelect(e.TabSheet1);
        // The note is typed last and not saved by hand, so it is still being edited when the mail
        // button is clicked.
        type(e.DBEdit10, "urgente");
        backEnd.onModal("frmEmail", [&](ui::Form&) {
            // Waiting is limited to three seconds for the connection and for the answer, so a
            // server that does not respond fails the test instead of holding it up.
            frmEmail->AttesaConnessioneMs = 3000;
            frmEmail->AttesaRispostaMs = 3000;
            backEnd.expectMessage("Termine Invio Messaggi !", ui::IDOK, "Messaggio di Avviso");
            click(frmEmail->spdEmail);
            click(frmEmail->spdIndietro);
        });
        click(e.spdEmail);
        click(e.ToolBar2.spdIndietro);
    });
    click(frmGrigliaOrdini->ToolBar1.spdAvanti);
    const auto received = server.received();
    // Stops the test here if nothing arrived, since the checks below read the first message.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].rcpt, std::vector<std::string>{"ordini@rossi.test"});
    EXPECT_NE(received[0].text.find("Ordine n\u00b03 Data: 04/03/2025"), std::string::npos) << received[0].text;
    EXPECT_NE(received[0].text.find("Codice : V1  Articolo : Vite    Quantit\u00e0 : 1"), std::string::npos);
    EXPECT_NE(received[0].text.find(" Totale Ordine : 12,2"), std::string::npos) << received[0].text;
    // The note was stored with the order.
    EXPECT_EQ(value("select Note from OrdiniTestata where Numero = 3"), "urgente");
}

// The grid is read-only; a delete the archive refuses half way leaves the order with its lines and says so; once
// the cause is gone the same delete goes through and the list stands on the order before it.
TEST_F(SupplierOrderScreens, AFailedDeleteChangesNothingAndSaysSoThenTheListStandsOnTheOrderBefore) {
    EXPECT_TRUE(frmGrigliaOrdini->DBGrid1.readOnly);
    // Order 2 stands in the middle and is the only one with lines, so the place of the list after
    // the delete can be told from both neighbours.
    exec("insert into OrdiniTestata (ID, Numero, Data, Storico) values (1, 1, #3/1/2025#, false), "
         "(2, 2, #3/2/2025#, false), (3, 3, #3/3/2025#, false)");
    exec("insert into OrdiniRighe (Ordine_ID, Descrizione) values (2, 'Vite'), (2, 'Dado')");
    // Counts the orders and their lines together, so one comparison shows whether a delete was
    // complete or partial.
    const auto stato = [this] {
        return value("select (select count(*) from OrdiniTestata), (select count(*) from OrdiniRighe)");
    };
    db::Query& ordini = form_DB->TableOrdiniTestata;
    ordini.requery();
    // The trigger makes SQLite refuse the delete of a line. Its text has to come back in the
    // message the user sees.
    raw("CREATE TRIGGER rifiuta BEFORE DELETE ON OrdiniRighe BEGIN SELECT RAISE(ABORT, 'riga bloccata'); END");
    ASSERT_TRUE(ordini.locate("ID", db::Value(2)));
    backEnd.expectMessage("Sei sicuro di voler eliminare l' ordine?", ui::IDYES, "Messaggio di avviso");
    backEnd.expectMessage("Impossibile eliminare l'ordine: nulla è stato modificato.\nriga bloccata", ui::IDOK,
                          "Messaggio di errore");
    click(frmGrigliaOrdini->ToolBar1.spdElimina);
    // All three orders and both lines are still there, so the refused delete was undone as a
    // whole.
    EXPECT_EQ(stato(), "3|2");
    // The failed delete has closed its transaction; one left open would hold back the writes that
    // follow.
    EXPECT_EQ(form_DB->Connessione.transactionDepth(), 0);

    raw("DROP TRIGGER rifiuta");
    // The list is put on order 2 again, so the second attempt does not depend on where the failed
    // one left it.
    ASSERT_TRUE(ordini.locate("ID", db::Value(2)));
    backEnd.expectMessage("Sei sicuro di voler eliminare l' ordine?", ui::IDYES, "Messaggio di avviso");
    click(frmGrigliaOrdini->ToolBar1.spdElimina);
    EXPECT_EQ(stato(), "2|0");
    // The list stands on order 1, the one before the deleted order, and not on order 3 after it.
    EXPECT_EQ(ordini.fieldByName("ID").asLargeInt(), 1);
}

}  // namespace
