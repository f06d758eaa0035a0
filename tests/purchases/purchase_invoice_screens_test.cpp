// The purchase-invoice list, editor and line editor as a user drives them: a new invoice numbered from the list,
// its supplier with the supplier's payment method, three lines typed to the worked example, withholding and stamp,
// the instalments with one paid through the instalment card and the supplier chosen again; the stock of an article
// line; Annulla, the refused save, the delete; the image found, scanned and shown.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "accounting/TCassaDettaglio.h"
#include "accounting/TfrmScadenziarioDettaglio.h"
#include "accounting/forms.h"
#include "platform/os/files.h"
#include "platform/os/system_info.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "purchases/TfrmCarico.h"
#include "purchases/TfrmGrigliaCarico.h"
#include "purchases/TfrmModificaCaricoRighe.h"
#include "purchases/invoice_forms.h"
#include "purchases/purchase_rows.h"
#include "registries/TFornitori.h"
#include "registries/forms.h"
#include "shared/Tform_DB.h"
#include "shared/forms.h"
#include "shared/picture_files.h"
#include "shared/scanner.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"
#include "support/typing.h"

namespace {

using support::retype;
using ui::test::click;
using ui::test::pressKey;
using ui::test::type;

// Drives the purchase-invoice windows on a fresh archive with a scripted back end. A test queues
// what each modal window will do, through onInvoice() and onLine(), then clicks the list button
// that opens the invoice; the queued steps run inside that click. Results are read back from the
// windows and, through value(), from the tables.
class PurchaseInvoiceScreens : public ::testing::Test {
protected:
    struct MainWindow : ui::Form {
        explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
    };

    PurchaseInvoiceScreens() {
        // Created before the program's own forms, so this window becomes the main form and those
        // of the table come after it.
        app.createForm(mainWindow);
        std::vector<std::string> names{"form_DB"};
        for (const auto& part : {shared::forms(), registries::forms(), accounting::forms(), purchases::invoiceForms()})
            for (const ui::FormEntry& e : part) names.push_back(e.name);
        programForms().create(app, names);
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
        // Method 7 makes two instalments and belongs to the supplier; method 8 makes one and is
        // the default in the options. The number of instalments therefore tells a test which of
        // the two was applied.
        exec("insert into ModPagamento (Id, Descrizione, NumeroScadenze, GG1Scadenza, GG2Scadenza, FatturaFineMese) "
             "values (7, '30/60 fm', 2, 30, 60, true), (8, 'Rimessa diretta', 1, 0, 0, false)");
        exec("insert into Fornitor (Id, Fornitore, Pagamento_ID, Annullato) values (1, 'Ferramenta Rossi', 7, false)");
        exec("insert into Iva (Id, Descrizione, Iva) values (901, 'Ventidue', 22), (902, 'Dieci', 10), "
             "(903, 'Esente art. 10', 0)");
        exec("update opzioni set AliquotaIva = 22, Iva_ID = 901, Carico_ModPagamento_Id = 8, "
             "DuplicaFatturazioneInPrimaNota = false, AggiornaPrezzi_FatturaAcquisto = true");
        // Opened only after the rows above are in, so the tables start out with them. Rows that a
        // test writes later with exec() are seen by an open table only after requery(), which is
        // why many tests call it.
        for (db::Query* q :
             {&form_DB->Table1, &form_DB->Table5, &form_DB->Table9, &form_DB->TableModPaga,
              &form_DB->TableMovimentiCaricoTestata, &form_DB->TableMovimentiCarico, &form_DB->TableFatturaScadenze,
              &form_DB->TableOpzioni, &form_DB->TableIva, &form_DB->TableReparti, &form_DB->TableGriglie,
              &form_DB->TablePersonalizzazioni})
            q->open();
        mainWindow->show();
        frmGrigliaCarico->show();
    }
    // Scripted windows and messages that never came fail the test here, even if nothing else in it
    // noticed.
    ~PurchaseInvoiceScreens() override {
        EXPECT_TRUE(backEnd.unmet().empty()) << (backEnd.unmet().empty() ? "" : backEnd.unmet().front());
    }

    void exec(const std::string& jet) { form_DB->Connessione.execute(jet); }
    // Flattens a query into one string to compare: fields joined by a bar, rows by a semicolon, as
    // in "1|91,46|C;2|91,46|C". When no text results the answer is "(none)", so an empty table
    // cannot pass for an empty field.
    std::string value(const std::string& sql) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(sql);
        q.open();
        std::string s;
        for (q.first(); !q.eof(); q.next()) {
            if (!s.empty()) s += ";";
            for (int i = 0; i < q.fieldCount(); ++i) s += (i ? "|" : "") + q.fields(i).asString();
        }
        return s.empty() ? "(none)" : s;
    }
    void onInvoice(std::function<void(TfrmCarico&)> steps) {
        // The steps are copied into the script because it runs later, after this function has
        // returned. The cast holds because the script answers only to the form of that name.
        backEnd.onModal("frmCarico", [steps](ui::Form& f) { steps(static_cast<TfrmCarico&>(f)); });
    }
    void onLine(std::function<void(TfrmModificaCaricoRighe&)> steps) {
        backEnd.onModal("frmModificaCaricoRighe",
                        [steps](ui::Form& f) { steps(static_cast<TfrmModificaCaricoRighe&>(f)); });
    }
    // A new line typed: quantity, unit value, first discount and VAT code.
    void addLine(TfrmCarico& e, const std::string& quantita, const std::string& valore, const std::string& sconto,
                 const std::string& iva) {
        // Capturing the arguments by reference is fine here: the script runs during the click at
        // the end of this function, while they still exist.
        onLine([&](TfrmModificaCaricoRighe& l) {
            EXPECT_TRUE(l.spdAnnulla.visible());
            EXPECT_EQ(l.DBEdit8.text(), "Codice Art");
            // A new line starts as quantity 1 at a value of 1, which with the default 22 % makes
            // 1,22. Tests that change the default rate cannot use this helper.
            EXPECT_EQ(l.DBEdit4.text(), "1,22");
            retype(l.DBEdit2, quantita);
            retype(l.DBEdit6, valore);
            retype(l.DBEdit5, sconto);
            l.DBLookupComboBox1.userChoose(iva);
            click(l.spdIndietro);
        });
        click(e.spdInserisciDett);
    }
    // An invoice stored directly: supplier 1, number 12/A of 15/01/2025 registered on 20/01/2025, method 7; its Id.
    long long storedInvoice(const std::string& progressivo = "40") {
        // Written straight to the table, so no default, total or instalment is worked out for it.
        // Tests that need those add them or let the editor make them.
        exec("insert into fattura (Carico, FattNota, Storico, Num, ProgressivoCarico, NumeroCarico, Data, "
             "DataRegistrazione, Fornitore_ID, Fornitore, ModPagamento_Id) values (true, false, false, 1, " +
             progressivo + ", '12/A', #1/15/2025#, #1/20/2025#, 1, 'Ferramenta Rossi', 7)");
        const long long id = std::stoll(value("select max(Id) from fattura"));
        // Makes the new row the current record of the list, which is the one the list's buttons
        // open or delete.
        form_DB->TableMovimentiCaricoTestata.requery();
        form_DB->TableMovimentiCaricoTestata.locate("ID", db::Value(id));
        return id;
    }

    testing_support::ArchiveFixture archive;
    MainWindow* mainWindow = nullptr;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
};

TEST_F(PurchaseInvoiceScreens, TheWorkedInvoiceIsTotalledAndAPaidInstalmentOutlivesTheSupplierChosenAgain) {
    // The archived 90 is there as a decoy: the next number is 17 + 1 = 18, not 91.
    exec("insert into fattura (Carico, FattNota, Storico, ProgressivoCarico) values (true, false, false, 17), "
         "(true, false, true, 90)");
    form_DB->TableMovimentiCaricoTestata.requery();
    onInvoice([&](TfrmCarico& e) {
        EXPECT_TRUE(e.ToolBar1.spdAnnulla.visible());
        EXPECT_EQ(e.DBEdit9.text(), "18");  // after the highest not archived
        type(e.DBEdit2, "12/A");
        // the supplier brings its payment method, which makes two instalments
        e.DBLookupComboBox2.userChoose("Ferramenta Rossi");
        EXPECT_EQ(e.DBLookupComboBox6.text(), "30/60 fm");
        // Two instalments mean the supplier's method 7 replaced the default 8, which would have
        // made one.
        EXPECT_EQ(form_DB->TableFatturaScadenze.recordCount(), 2);

        e.PageControl1.userSelect(e.TabSheet2);
        addLine(e, "2", "45,5", "10", "Ventidue");  // 91 less 10 % = 81,90, VAT 18,018
        addLine(e, "3", "20", "0", "Dieci");        // 60, VAT 6
        addLine(e, "1", "25", "0", "Esente art. 10");
        EXPECT_EQ(form_DB->TableMovimentiCarico.recordCount(), 3);
        e.PageControl1.userSelect(e.TabSheet1);
        // the withholding and the stamp go into the total as typed, on leaving their fields
        ui::test::focus(e.DBEdit7);
        retype(e.DBEdit7, "10");
        ui::test::focus(e.DBEdit11);
        retype(e.DBEdit11, "2");
        ui::test::focus(e.DBEdit12);
        // 81,90 + 60 + 25 = 166,90; 18,018 + 6 = 24,018 -> 24,02; 166,90 + 24,02 - 10 + 2 = 182,92
        EXPECT_EQ(e.DBEdit5.text(), "166,90");
        EXPECT_EQ(e.DBEdit4.text(), "24,02");
        EXPECT_EQ(e.DBEdit1.text(), "182,92");
        // 182,92 divided by two is 91,46 exactly, so there is no cent left over to place.
        EXPECT_EQ(value("select Numero, Importo, Tipo from FatturaScadenze order by Numero"), "1|91,46|C;2|91,46|C");

        // the first instalment paid through the instalment card, on the supplier's side
        e.DBGrid3.userClickRow(1);
        backEnd.onModal("frmScadenziarioDettaglio", [&](ui::Form& card) {
            auto& s = static_cast<TfrmScadenziarioDettaglio&>(card);
            EXPECT_EQ(s.Label2.caption(), "Fornitore");
            EXPECT_TRUE(s.LookFornitori.visible());
            click(s.Button1);
            click(s.ToolBar1.spdIndietro);
        });
        click(e.spdModificaPiccolo);
        // Id and payment date are kept to compare later. The same pair after the supplier is
        // chosen again proves that the paid row survived and was not deleted and made anew.
        const std::string pagata = value("select Id, DataPagamento from FatturaScadenze where Numero = 1");

        // the supplier chosen again keeps the paid instalment and says so
        backEnd.expectMessage("Attenzione: la fattura ha 1 rata già pagata, che è stata mantenuta con i pagamenti "
                              "registrati (91,46); le nuove scadenze ripartiscono l'importo ancora da pagare "
                              "(91,46).",
                              ui::IDOK, "Messaggio di avviso");
        e.DBLookupComboBox2.userChoose("Ferramenta Rossi");
        EXPECT_EQ(value("select Id, DataPagamento from FatturaScadenze where DataPagamento is not null"), pagata);
        EXPECT_EQ(value("select sum(Importo) from FatturaScadenze"), "182,92");
        click(e.ToolBar1.spdIndietro);
    });
    // Everything scripted above happens inside this click, which returns when the editor closes.
    // Only then are the stored values checked.
    click(frmGrigliaCarico->ToolBar1.spdInserisci);
    // Read from the table the amount is 166,9, while the editor shows 166,90: the two decimals
    // belong to the field's display, not to the value.
    EXPECT_EQ(value("select ProgressivoCarico, NumeroCarico, Fornitore, TotImponibile, TotImposta, TotFattura, Carico "
                    "from fattura where ProgressivoCarico = 18"),
              "18|12/A|Ferramenta Rossi|166,9|24,02|182,92|True");
}

TEST_F(PurchaseInvoiceScreens, AnnullaDropsTheNewInvoiceAndARefusedSaveKeepsTheTyping) {
    // Dropping a new invoice must leave neither its row nor instalments already made for it, hence
    // both counts.
    onInvoice([&](TfrmCarico& e) { click(e.ToolBar1.spdAnnulla); });
    click(frmGrigliaCarico->ToolBar1.spdInserisci);
    EXPECT_EQ(value("select count(*) from fattura"), "0");
    EXPECT_EQ(value("select count(*) from FatturaScadenze"), "0");

    storedInvoice();
    onInvoice([&](TfrmCarico& e) {
        // Annulla is offered only while the invoice is new; on a stored one it is hidden.
        EXPECT_FALSE(e.ToolBar1.spdAnnulla.visible());
        // Without a number the save is refused. The note is typed before that and read again after
        // it, to show that the refusal neither closes the window nor reloads the record.
        retype(e.DBEdit2, "");
        type(e.DBEdit6, "da pagare a vista");
        backEnd.expectMessage("Attenzione manca il numero di fattura", ui::IDOK, "Messaggio di errore");
        click(e.ToolBar1.spdIndietro);  // stays open, the note still there
        EXPECT_EQ(e.DBEdit6.text(), "da pagare a vista");
        type(e.DBEdit2, "12/B");
        click(e.ToolBar1.spdIndietro);
    });
    click(frmGrigliaCarico->ToolBar1.spdAvanti);
    EXPECT_EQ(value("select NumeroCarico, Note from fattura"), "12/B|da pagare a vista");
}

TEST_F(PurchaseInvoiceScreens, AnArticleLineLoadsItsChangeOfQuantityAndItsDeleteTakesItOut) {
    exec("insert into prezziar (Id, Codice, Descrizione, Giacenza, PercentualeRicarico, Annullato) values "
         "(5, 'V1', 'Vite', 10, 30, false)");
    const long long id = storedInvoice();
    exec("insert into Movimenti (Fattura_ID, NumeroRiga, Codice, Um, ValoreUnitario, Sconto, AliquotaIva, Iva_ID, "
         "TipoRiga, Articolo_ID, Scarico) values (" + std::to_string(id) + ", 1, 'V1', 3, 10, 10, 22, 901, 'N', 5, "
         "false)");
    // The line was inserted directly, so the stock it would have loaded is added by hand: 10 + 3 =
    // 13. The editor must then work from the difference to the old quantity.
    exec("update prezziar set Giacenza = 13 where Id = 5");  // what the 3 loaded
    form_DB->Table1.requery();
    onInvoice([&](TfrmCarico& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        onLine([&](TfrmModificaCaricoRighe& l) {
            EXPECT_FALSE(l.spdAnnulla.visible());
            // From 3 to 5 the stock moves by 2, from 13 to 15; adding the full new quantity would
            // give 18. Net price 10 less 10 % is 9, with VAT 9 x 1,22 = 10,98, and with the 30 %
            // markup 9 x 1,30 = 11,70. The invoice comes to 5 x 9 x 1,22 = 54,90.
            retype(l.DBEdit2, "5");
            click(l.spdIndietro);
        });
        click(e.spdAvantiDett);
        // 5 x 10 less 10 % at 22 %: the article's stock by 2, its purchase price 10,98 and a 30 % markup on 9
        EXPECT_EQ(value("select Giacenza, Fornitore_ValoreUnitario, Fornitore_Sconto1, PrezzoFornitore, Prezzo from "
                        "prezziar where Id = 5"),
                  "15|10|10|10,98|11,7");
        EXPECT_EQ(e.DBEdit1.text(), "54,90");

        // The question is answered No, then Yes. The second click still finds the line, and the
        // stock goes back by the whole 5 only one time: 15 - 5 = 10.
        backEnd.expectMessage("Sei sicuro di voler eliminare la riga?", ui::IDNO, "Messaggio di avviso");
        click(e.spdEliminaDett);
        backEnd.expectMessage("Sei sicuro di voler eliminare la riga?", ui::IDYES, "Messaggio di avviso");
        click(e.spdEliminaDett);
        EXPECT_EQ(value("select Giacenza from prezziar where Id = 5"), "10");
        EXPECT_EQ(e.DBEdit1.text(), "0,00");
        click(e.ToolBar1.spdIndietro);
    });
    click(frmGrigliaCarico->ToolBar1.spdAvanti);
}

TEST_F(PurchaseInvoiceScreens, AnnullaOnAFreshLineTakesItAwayAndTheTotalsComeBack) {
    const long long id = storedInvoice();
    // The line already there is worth 50 x 1,22 = 61,00. That is the total the invoice must return
    // to when the second line is dropped.
    exec("insert into Movimenti (Fattura_ID, NumeroRiga, Um, ValoreUnitario, AliquotaIva, TipoRiga) values (" +
         std::to_string(id) + ", 1, 1, 50, 22, 'A')");
    onInvoice([&](TfrmCarico& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        // the quantity emptied: the line is refused and the window stays, until Annulla drops the line
        onLine([&](TfrmModificaCaricoRighe& l) {
            EXPECT_EQ(l.DBEdit1.text(), "Descrizione Articolo");
            retype(l.DBEdit2, "");
            backEnd.expectMessage("Attenzione manca la quantità", ui::IDOK, "Messaggio di avviso");
            click(l.spdIndietro);
            // The refused save leaves this flag set and the window open. Annulla must still be
            // able to take the line away in that state.
            EXPECT_TRUE(l.RigaCaricoNonValida);
            click(l.spdAnnulla);
        });
        click(e.spdInserisciDett);
        EXPECT_EQ(value("select count(*) from Movimenti"), "1");
        EXPECT_EQ(e.DBEdit1.text(), "61,00");
        click(e.ToolBar1.spdIndietro);
    });
    click(frmGrigliaCarico->ToolBar1.spdAvanti);
}

TEST_F(PurchaseInvoiceScreens, TheListDeletesAnInvoiceWithItsInstalmentsLinesAndStockAfterTheQuestion) {
    exec("insert into prezziar (Id, Codice, Giacenza, Annullato) values (5, 'V1', 13, false)");
    // Two invoices, so the delete has to hit the current one, the second, and leave the first
    // alone. Afterwards the list stands on the one that remains.
    const long long prima = storedInvoice("1");
    const long long id = storedInvoice("2");
    const std::string f = std::to_string(id);
    // The line's 3 pieces are part of the 13 in stock, so deleting the invoice must bring the
    // article to 10.
    exec("insert into Movimenti (Fattura_ID, Um, ValoreUnitario, AliquotaIva, TipoRiga, Articolo_ID) values (" + f +
         ", 3, 10, 22, 'N', 5)");
    exec("insert into FatturaScadenze (Fattura_ID, Tipo, Numero, Importo) values (" + f + ", 'C', 1, 36.6)");
    // After a No nothing may be gone, so the line is counted before the question is asked again.
    backEnd.expectMessage("Sei sicuro di voler eliminare la fattura?", ui::IDNO, "Messaggio di avviso");
    click(frmGrigliaCarico->ToolBar1.spdElimina);
    EXPECT_EQ(value("select count(*) from Movimenti"), "1");
    backEnd.expectMessage("Sei sicuro di voler eliminare la fattura?", ui::IDYES, "Messaggio di avviso");
    click(frmGrigliaCarico->ToolBar1.spdElimina);
    EXPECT_EQ(value("select Id from fattura"), std::to_string(prima));
    EXPECT_EQ(value("select count(*) from Movimenti"), "0");
    EXPECT_EQ(value("select count(*) from FatturaScadenze"), "0");
    EXPECT_EQ(value("select Giacenza from prezziar"), "10");
    EXPECT_EQ(form_DB->TableMovimentiCaricoTestata.fieldByName("ID").asLargeInt(), prima);
}

TEST_F(PurchaseInvoiceScreens, TheFilterJoinsItsClausesInOrderAndAPartialDateAsksNothing) {
    struct Caso {
        purchases::CriteriCarico k;
        std::string filtro;
    };
    // A lone asterisk counts as no criterion, and an apostrophe is doubled inside the quoted text.
    // A date still holding mask blanks, such as 01/02/20__, adds no clause. A complete date that
    // does not exist, 31/02/2025, gives "ID = 0", which shows no invoice instead of all of them.
    const Caso casi[] = {
        {{.numero = "*", .fornitore = "*"}, ""},
        {{.fornitore = "Dell'Orto"}, "Fornitore like 'Dell''Orto*'"},
        {{.numero = "12", .daData = "01/02/2025", .fornitore = "Ro"},
         "NumeroCarico like '12*' and Data >= #01/02/2025# and Fornitore like 'Ro*'"},
        {{.aData = "01/02/20__", .daDataRegistrazione = "31/12/2024", .aDataRegistrazione = "31/01/2025"},
         "DataRegistrazione >= #31/12/2024# and DataRegistrazione <= #31/01/2025#"},
        {{.daData = "31/02/2025"}, "ID = 0"},
    };
    for (const Caso& c : casi) EXPECT_EQ(purchases::FiltroCarico(c.k), c.filtro) << c.filtro;

    storedInvoice();
    // The first invoice gets the supplier Rossi and keeps number 12/A; the second gets number 77
    // and keeps Ferramenta Rossi. Each criterion typed below can then match only one of them.
    exec("update fattura set Fornitore = 'Rossi' where Id = (select min(Id) from fattura)");
    storedInvoice();
    exec("update fattura set NumeroCarico = '77' where Id = (select max(Id) from fattura)");
    form_DB->TableMovimentiCaricoTestata.requery();
    type(frmGrigliaCarico->Edit2, "7");
    EXPECT_EQ(form_DB->TableMovimentiCaricoTestata.recordCount(), 1);
    // The number is emptied before the supplier is typed because the clauses are joined with
    // "and": number 77 and a supplier beginning with Ros would match nothing.
    retype(frmGrigliaCarico->Edit2, "");
    // The pattern is tied to the start of the name, so Ros finds Rossi but not Ferramenta Rossi.
    type(frmGrigliaCarico->Edit1, "Ros");
    EXPECT_EQ(form_DB->TableMovimentiCaricoTestata.recordCount(), 1);
}

TEST_F(PurchaseInvoiceScreens, TheDuplicateChecksWarnAndChangeNothing) {
    storedInvoice("40");
    const long long id = storedInvoice("41");
    // The two invoices share number and date. Taking the supplier off the second one lets the test
    // choose it in the editor, which is the step that starts the first check.
    exec("update fattura set Fornitore_ID = Null, Fornitore = Null where Id = " + std::to_string(id));
    form_DB->TableMovimentiCaricoTestata.requery();
    form_DB->TableMovimentiCaricoTestata.locate("ID", db::Value(id));
    const char* titolo = "Attenzione si è caricato una fattura fornitore già presente in archivio";
    onInvoice([&](TfrmCarico& e) {
        // the same supplier, number and date
        backEnd.expectMessage("Attenzione la fattura 12/A è già presente in altri 1 Record.", ui::IDOK, titolo);
        e.DBLookupComboBox2.userChoose("Ferramenta Rossi");
        // the same registration number in the year
        ui::test::focus(e.DBEdit9);
        // Registration number 41 becomes 40, already used by the first invoice. The check runs on
        // leaving the field, so the message is queued just before the focus moves on.
        retype(e.DBEdit9, "40");
        backEnd.expectMessage("Attenzione il Numero Progressivo (Numero:40) è già presente in altri 1 Record.",
                              ui::IDOK, "Attenzione si è inserito un numero progressivo già presente in archivio");
        ui::test::focus(e.DBEdit2);
        // the same number and date on another purchase document
        backEnd.expectMessage("Attenzione la data ed il Numero di Fattura:12/A è già presente in altri 1 Record.",
                              ui::IDOK, titolo);
        ui::test::focus(e.DBEdit6);
        // The warning does not put the old number back, and Indietro saves the duplicate: the row
        // ends with 40.
        EXPECT_EQ(e.DBEdit9.text(), "40");
        click(e.ToolBar1.spdIndietro);
    });
    click(frmGrigliaCarico->ToolBar1.spdAvanti);
    EXPECT_EQ(value("select ProgressivoCarico, NumeroCarico, Fornitore_ID from fattura where Id = " +
                    std::to_string(id)),
              "40|12/A|1");
}

TEST_F(PurchaseInvoiceScreens, EmptyingThePaymentMethodTakesOnlyTheUnpaidInstalments) {
    const long long id = storedInvoice();
    const std::string f = std::to_string(id);
    exec("update fattura set TotFattura = 100 where Id = " + f);
    // One instalment of 45,55 is paid and one of 54,45 is open, together the invoice's 100.
    exec("insert into FatturaScadenze (Fattura_ID, Tipo, Numero, Importo, DataScadenza, DataPagamento, Pagato) values "
         "(" + f + ", 'C', 1, 45.55, #2/28/2025#, #2/27/2025#, true), (" + f + ", 'C', 2, 54.45, #3/31/2025#, Null, "
         "false)");
    onInvoice([&](TfrmCarico& e) {
        backEnd.expectMessage("Attenzione: la fattura ha 1 rata già pagata, che è stata mantenuta.", ui::IDOK,
                              "Messaggio di avviso");
        // Backspace empties the lookup. The open instalment goes and the paid one stays, announced
        // by a shorter message than the one used when a new method follows.
        pressKey(e.DBLookupComboBox6, ui::Key::Backspace);
        EXPECT_EQ(e.DBLookupComboBox6.text(), "");
        EXPECT_EQ(value("select Numero, Importo from FatturaScadenze"), "1|45,55");
        backEnd.expectMessage("Attenzione manca la Modalità di pagamento", ui::IDOK, "Messaggio di errore");
        // Without a payment method the save is refused, so the window stays open for the next
        // choice.
        click(e.ToolBar1.spdIndietro);
        // another method: what is still owed in its instalments, the paid one kept
        backEnd.expectMessage("Attenzione: la fattura ha 1 rata già pagata, che è stata mantenuta con i pagamenti "
                              "registrati (45,55); le nuove scadenze ripartiscono l'importo ancora da pagare (54,45).",
                              ui::IDOK, "Messaggio di avviso");
        // Method 8 has one instalment, so it takes all that is owed: 100 - 45,55 = 54,45. It is
        // numbered 2 because the kept instalment already holds number 1.
        e.DBLookupComboBox6.userChoose("Rimessa diretta");
        click(e.ToolBar1.spdIndietro);
    });
    click(frmGrigliaCarico->ToolBar1.spdAvanti);
    EXPECT_EQ(value("select Numero, Importo, Pagato from FatturaScadenze order by Numero"), "1|45,55|True;2|54,45|False");
    EXPECT_EQ(value("select ModPagamento_Id from fattura"), "8");
}

TEST_F(PurchaseInvoiceScreens, TheSupplierIsPickedAmongThoseNotCancelledClearedAndShownOnItsCard) {
    // Supplier 2 uses method 8, so picking it must change the invoice's method and leave one
    // instalment. Supplier 3 is cancelled, and the list's filter must keep it out.
    exec("insert into Fornitor (Id, Fornitore, Pagamento_ID, Annullato) values (2, 'Idraulica Bianchi', 8, false), "
         "(3, 'Vecchia Ditta', 7, true)");
    form_DB->Table9.requery();
    const long long id = storedInvoice();
    onInvoice([&](TfrmCarico& e) {
        EXPECT_EQ(e.spdTrova.hint, "Cerca il fornitore");
        EXPECT_EQ(e.SpeedButton1.hint, "Nuovo fornitore");
        EXPECT_EQ(e.SpeedButton4.hint, "Scheda del fornitore");
        // picked in the supplier list: its name, key and payment method, whose instalments follow
        backEnd.onModal("Fornitori", [](ui::Form& f) {
            EXPECT_EQ(form_DB->Table9.filter(), "Annullato = 0");
            // ASSERT_TRUE returns only from this lambda, not from the test, so a supplier that is
            // not found leaves the list open and the back end reports that.
            ASSERT_TRUE(form_DB->Table9.locate("Id", db::Value(2)));
            click(static_cast<TFornitori&>(f).ToolBar1.spdAvanti);
        });
        click(e.spdTrova);
        EXPECT_EQ(e.DBLookupComboBox2.text(), "Idraulica Bianchi");
        EXPECT_EQ(e.DBLookupComboBox6.text(), "Rimessa diretta");
        EXPECT_EQ(value("select Numero, Tipo from FatturaScadenze"), "1|C");
        // its card, found by the invoice's key
        form_DB->Table9.first();
        backEnd.onModal("frmFornitDett", [](ui::Form& f) {
            EXPECT_EQ(form_DB->Table9.fieldByName("Id").asLargeInt(), 2);
            f.close();
        });
        click(e.SpeedButton4);
        // Backspace clears the supplier's key and name
        pressKey(e.DBLookupComboBox2, ui::Key::Backspace);
        EXPECT_EQ(e.DBLookupComboBox2.text(), "");
        // Key and name are stored separately in the invoice, so both have to become null; a name
        // left behind would hide that the supplier is missing.
        EXPECT_TRUE(form_DB->TableMovimentiCaricoTestata.fieldByName("Fornitore_ID").isNull());
        EXPECT_TRUE(form_DB->TableMovimentiCaricoTestata.fieldByName("Fornitore").isNull());
        backEnd.expectMessage("Attenzione manca il Fornitore della fattura", ui::IDOK, "Messaggio di errore");
        click(e.ToolBar1.spdIndietro);
        // Choosing the supplier again after the refusal restores key, name and payment method, and
        // the save then goes through.
        e.DBLookupComboBox2.userChoose("Idraulica Bianchi");
        click(e.ToolBar1.spdIndietro);
    });
    click(frmGrigliaCarico->ToolBar1.spdAvanti);
    EXPECT_EQ(value("select Fornitore_ID, Fornitore, ModPagamento_Id from fattura where Id = " + std::to_string(id)),
              "2|Idraulica Bianchi|8");
}

TEST_F(PurchaseInvoiceScreens, AnInstalmentAddedByHandIsTheSuppliersAndItsDeleteAsksFirst) {
    const long long id = storedInvoice();
    onInvoice([&](TfrmCarico& e) {
        // The card is opened on a row that has already been inserted, so the table can be queried
        // from inside the script.
        backEnd.onModal("frmScadenziarioDettaglio", [&](ui::Form& card) {
            auto& s = static_cast<TfrmScadenziarioDettaglio&>(card);
            EXPECT_EQ(s.Label2.caption(), "Fornitore");
            // numbered after none, due today, with the invoice's payment method and supplier, the bank left empty
            EXPECT_EQ(value("select Numero, Tipo, Importo, ModPagamento_Id, Banca_ID, Fornitore_ID, Fattura_ID, Pagato "
                            "from FatturaScadenze"),
                      "1|C|0|7||1|" + std::to_string(id) + "|False");
            EXPECT_EQ(form_DB->TableFatturaScadenze.fieldByName("DataScadenza").asDateTime(), os::today());
            // Annulla on the card removes the row that the button had just inserted, so the count
            // goes back to 0.
            click(s.ToolBar1.spdAnnulla);
        });
        click(e.spdInserisciPiccolo);
        EXPECT_EQ(value("select count(*) from FatturaScadenze"), "0");
        // A second instalment is inserted directly to try the delete. The open table is requeried
        // so that the grid has a row to delete.
        exec("insert into FatturaScadenze (Fattura_ID, Tipo, Numero, Importo, DataScadenza, Pagato) values (" +
             std::to_string(id) + ", 'C', 1, 10, #2/28/2025#, false)");
        form_DB->TableFatturaScadenze.requery();
        backEnd.expectMessage("Sei sicuro di voler eliminare il Record?", ui::IDNO, "Messaggio di avviso");
        click(e.spdEliminaPiccolo);
        EXPECT_EQ(value("select count(*) from FatturaScadenze"), "1");
        backEnd.expectMessage("Sei sicuro di voler eliminare il Record?", ui::IDYES, "Messaggio di avviso");
        click(e.spdEliminaPiccolo);
        EXPECT_EQ(value("select count(*) from FatturaScadenze"), "0");
        click(e.ToolBar1.spdIndietro);
    });
    click(frmGrigliaCarico->ToolBar1.spdAvanti);
}

TEST_F(PurchaseInvoiceScreens, TheCashBookButtonShowsTheInvoicesOwnRow) {
    // The fixture switches this option off, so here it is set and the options table, open since
    // the fixture, is read again.
    exec("update opzioni set DuplicaFatturazioneInPrimaNota = true");
    form_DB->TableOpzioni.requery();
    onInvoice([&](TfrmCarico& e) {
        backEnd.onModal("CassaDettaglio", [&](ui::Form& card) {
            // The cash-book row is already there while the invoice is still new and unsaved. The
            // card must stand on that very row, known by its type and by the invoice's key.
            EXPECT_EQ(value("select count(*) from finanzia where Tipo = '3' and Fattura_Id = " +
                            std::to_string(e.acquisto.id())),
                      "1");
            EXPECT_EQ(form_DB->Table2.fieldByName("Tipo").asString(), "3");
            EXPECT_EQ(form_DB->Table2.fieldByName("Fattura_Id").asLargeInt(), e.acquisto.id());
            click(static_cast<TCassaDettaglio&>(card).ToolBar1.spdIndietro);
        });
        click(e.spdPrimaNota);
        // Dropping the new invoice has to take the cash-book row along, or a movement without an
        // invoice would remain.
        click(e.ToolBar1.spdAnnulla);
    });
    click(frmGrigliaCarico->ToolBar1.spdInserisci);
    EXPECT_EQ(value("select count(*) from finanzia"), "0");
}

TEST_F(PurchaseInvoiceScreens, InHistoryModeANewInvoiceIsArchivedAndNumberedWithinTheYearShown) {
    // The archived invoice of 2021 has number 6 and the current one of 2025 has 30. In the 2021
    // history the next number is 7, which shows that neither 2025 nor the rows not archived are
    // counted.
    exec("insert into fattura (Carico, FattNota, Storico, ProgressivoCarico, DataRegistrazione) values "
         "(true, false, true, 6, #5/4/2021#), (true, false, false, 30, #5/4/2025#)");
    // This is a global that outlives the test, so it is put back before the end. The checks in
    // between are EXPECT, which go on after a failure and still reach that line.
    StoricoAttivo = true;
    frmGrigliaCarico->AnnoStorico = 2021;
    onInvoice([&](TfrmCarico& e) {
        EXPECT_EQ(e.DBEdit9.text(), "7");
        // A registration date of today would fall outside the year shown, so the new invoice gets
        // the last day of 2021.
        EXPECT_EQ(e.DBEdit10.text(), "31/12/2021");
        click(e.ToolBar1.spdAnnulla);
    });
    click(frmGrigliaCarico->ToolBar1.spdInserisci);
    // outside the period shown, the reason it has no instalments is said all the same
    exec("update ModPagamento set NumeroScadenze = 13 where Id = 8");
    backEnd.expectMessage("Attenzione: la modalità di pagamento prevede 13 scadenze, al massimo 12: le scadenze non "
                          "sono state generate.",
                          ui::IDOK, "Messaggio di avviso");
    onInvoice([&](TfrmCarico& e) {
        EXPECT_EQ(form_DB->TableFatturaScadenze.recordCount(), 0);
        click(e.ToolBar1.spdAnnulla);
    });
    click(frmGrigliaCarico->ToolBar1.spdInserisci);
    StoricoAttivo = false;
    frmGrigliaCarico->AnnoStorico = 0;
    EXPECT_EQ(value("select count(*) from fattura"), "2");
}

TEST_F(PurchaseInvoiceScreens, VediOpensOnlyAnImageOrPdfThatIsThere) {
    storedInvoice();
    const std::filesystem::path cartella = archive.folder();
    // Three files tell name and content apart: a real PDF header, a shell script with a PDF
    // extension and a script under its own extension. Only the first may be opened.
    os::writeBinaryFile((cartella / "fattura.pdf").string(), "%PDF-1.4\n");
    os::writeBinaryFile((cartella / "script.pdf").string(), "#!/bin/sh\nrm -rf ~\n");
    os::writeBinaryFile((cartella / "programma.sh").string(), "#!/bin/sh\n");
    std::vector<std::string> aperti;
    // The opener is replaced by one that only notes the path, so no outside program starts and the
    // test can count what would have been opened.
    frmCarico->acquisto.apriFile = [&](const std::string& f) { aperti.push_back(f); };
    onInvoice([&](TfrmCarico& e) {
        backEnd.expectMessage("Attenzione manca il percorso dell'immagine", ui::IDOK, "Messaggio di errore");
        click(e.Button7);
        // Trova: the file chosen becomes the invoice's image
        backEnd.expectOpenPictureDialog((cartella / "fattura.pdf").string());
        click(e.Button4);
        EXPECT_EQ(e.DBEdit8.text(), (cartella / "fattura.pdf").string());
        click(e.Button7);
        EXPECT_EQ(aperti, (std::vector<std::string>{(cartella / "fattura.pdf").string()}));
        // The script.pdf case is refused for its content, since its extension alone would pass.
        for (const char* file : {"script.pdf", "programma.sh"}) {
            const std::string percorso = (cartella / file).string();
            retype(e.DBEdit8, percorso);
            backEnd.expectMessage("Il file: " + percorso + " non è un'immagine né un documento PDF.", ui::IDOK,
                                  "Messaggio di errore");
            click(e.Button7);
        }
        const std::string sparito = (cartella / "sparito.jpg").string();
        retype(e.DBEdit8, sparito);
        backEnd.expectMessage("Il file: " + sparito + " non esiste più!!!", ui::IDOK, "Messaggio di errore");
        click(e.Button7);
        // Still the one path from the real PDF: none of the refused or vanished files reached the
        // opener.
        EXPECT_EQ(aperti.size(), 1u);
        click(e.ToolBar1.spdIndietro);
    });
    click(frmGrigliaCarico->ToolBar1.spdAvanti);
    // The path is stored as typed even though the file is gone; existence is checked when the
    // image is opened, not when the invoice is saved.
    EXPECT_EQ(value("select Immagine from fattura"), (cartella / "sparito.jpg").string());
}

// SANE's test device, configured in a folder of the process (SANE reads it once per process): 490 x 150 pixels.
TEST_F(PurchaseInvoiceScreens, AScanThroughSanesTestDeviceIsStoredAsJpegAndAsPng) {
    // The process number in the name keeps test programs running at the same time out of each
    // other's configuration.
    const std::filesystem::path sane = os::programFolder() + "sane-carico-" + std::to_string(::getpid());
    std::filesystem::create_directories(sane);
    ::setenv("SANE_CONFIG_DIR", sane.c_str(), 1);
    // Only the test device is listed, so a scanner attached to the machine cannot be picked by
    // chance.
    std::ofstream(sane / "dll.conf") << "test\n";
    // 254 dots per inch are 10 per millimetre, so an area of 49 x 15 mm gives the 490 x 150 pixels
    // checked below.
    std::ofstream(sane / "test.conf") << "number_of_devices 1\nresolution 254\nbr_x 49\nbr_y 15\n"
                                         "mode Color\ndepth 8\ntest-picture \"Grid\"\n";
    storedInvoice();
    // The upper-case extension is deliberate: the format follows the file name whatever its case,
    // so this one must come out as JPEG.
    const std::string jpeg = (archive.folder() / "scansione.JPG").string();
    const std::string png = (archive.folder() / "scansione.png").string();
    onInvoice([&](TfrmCarico& e) {
        // cancelled at the save dialog: nothing written, the image unchanged
        backEnd.expectSavePictureDialog(std::nullopt);
        click(e.Button6);
        EXPECT_EQ(e.DBEdit8.text(), "");
        for (const std::string& nome : {jpeg, png}) {
            backEnd.expectSavePictureDialog(nome);
            click(e.Button6);
            EXPECT_EQ(e.DBEdit8.text(), nome);
        }
        click(e.ToolBar1.spdIndietro);
    });
    click(frmGrigliaCarico->ToolBar1.spdAvanti);
    ScaricaTwain();
    // With an error code remove_all() does not throw, so a folder that cannot be deleted does not
    // fail the test.
    std::error_code ignorato;
    std::filesystem::remove_all(sane, ignorato);

    const std::string j = os::readBinaryFile(jpeg), p = os::readBinaryFile(png);
    const logo::Bytes bj(j.begin(), j.end()), bp(p.begin(), p.end());
    const auto dallaJpeg = logo::DaJpeg(bj);
    const auto dallaPng = logo::DaPng(bp);
    // An ASSERT, because the lines below dereference both results: if either file could not be
    // decoded the test has to stop here.
    ASSERT_TRUE(dallaJpeg && dallaPng);
    EXPECT_EQ(dallaJpeg->larghezza, 490);
    EXPECT_EQ(dallaJpeg->altezza, 150);
    EXPECT_EQ(dallaPng->larghezza, 490);
    EXPECT_EQ(dallaPng->altezza, 150);
    // the grid's top left square is white, black to its right: PNG keeps every pixel
    EXPECT_EQ(dallaPng->rgb[0], 255);
    // Three bytes a pixel, so this is the red value of the pixel at column 100 of the first row.
    // Only the PNG is compared exactly, since JPEG may shift the values.
    EXPECT_EQ(dallaPng->rgb[100 * 3], 0);
    // Each scan replaces the image of the invoice, so the last file saved, the PNG, is the one
    // stored.
    EXPECT_EQ(value("select Immagine from fattura"), png);
}

TEST_F(PurchaseInvoiceScreens, AWithholdingSavedWithoutLeavingItsFieldCountsAndAmountsReadAsMoney) {
    const long long id = storedInvoice();
    // A value of 1000,5 makes the amounts pass a thousand, so the thousands point shows up: 2 x
    // 1000,5 = 2.001,00, with VAT 2.441,22.
    exec("insert into Movimenti (Fattura_ID, NumeroRiga, Um, ValoreUnitario, Sconto, AliquotaIva, Iva_ID, TipoRiga) "
         "values (" + std::to_string(id) + ", 1, 1, 1000.5, 0, 22, 901, 'A')");
    onInvoice([&](TfrmCarico& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        onLine([&](TfrmModificaCaricoRighe& l) {
            retype(l.DBEdit2, "2");
            // Leaving the quantity field is what brings the two totals of the line up to date
            // before they are read.
            ui::test::focus(l.DBEdit6);
            EXPECT_EQ(l.DBEdit10.text(), "2.001,00");
            EXPECT_EQ(l.DBEdit4.text(), "2.441,22");
            click(l.spdIndietro);
        });
        click(e.spdAvantiDett);
        EXPECT_EQ(e.DBGrid1.cellText(5), "2.001,00");
        EXPECT_EQ(e.DBGrid1.cellText(7), "2.441,22");
        e.PageControl1.userSelect(e.TabSheet1);
        EXPECT_EQ(e.DBEdit1.text(), "2.441,22");
        // the withholding and the stamp typed, then Indietro at once: the total takes them all the same
        ui::test::focus(e.DBEdit7);
        retype(e.DBEdit7, "200");
        ui::test::focus(e.DBEdit11);
        // No other field gets the focus after this one. Indietro itself has to take up the stamp
        // still being typed, or the total would miss the last 2.
        retype(e.DBEdit11, "2");
        click(e.ToolBar1.spdIndietro);
    });
    // The list's grid is read after the editor has closed, so it must show the saved total without
    // a requery from the test.
    click(frmGrigliaCarico->ToolBar1.spdAvanti);
    // 2.001,00 + 440,22 - 200 + 2; the two instalments share it
    EXPECT_EQ(value("select RitenutaAcconto, ImportoMarcaBollo, TotFattura from fattura"), "200|2|2243,22");
    EXPECT_EQ(value("select sum(Importo) from FatturaScadenze"), "2243,22");
    EXPECT_EQ(frmGrigliaCarico->DBGrid1.cellText(5), "2.243,22");
}

TEST_F(PurchaseInvoiceScreens, AFreshLineTakesTheOptionsRateAndTheNextNumber) {
    const long long id = storedInvoice();
    exec("insert into Movimenti (Fattura_ID, NumeroRiga, Um, ValoreUnitario, AliquotaIva, TipoRiga) values (" +
         std::to_string(id) + ", 1, 1, 50, 22, 'A')");
    // The line already there has 22 %, the options now say 10 %. A fresh line must follow the
    // options, not copy the line before it.
    exec("update opzioni set AliquotaIva = 10, Iva_ID = 902");
    form_DB->TableOpzioni.requery();
    onInvoice([&](TfrmCarico& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        onLine([&](TfrmModificaCaricoRighe& l) {
            // a total of 1 at 10 %, not at 22 %
            EXPECT_EQ(l.DBEdit4.text(), "1,10");
            EXPECT_EQ(l.DBLookupComboBox1.text(), "Dieci");
            EXPECT_EQ(l.DBEdit11.text(), "2");
            click(l.spdIndietro);
        });
        click(e.spdInserisciDett);
        // The old line's 61,00 plus the new line's 1,10.
        EXPECT_EQ(e.DBEdit1.text(), "62,10");
        click(e.ToolBar1.spdIndietro);
    });
    click(frmGrigliaCarico->ToolBar1.spdAvanti);
    EXPECT_EQ(value("select NumeroRiga, AliquotaIva, Iva_ID, PrezzoCompleto from Movimenti where NumeroRiga = 2"),
              "2|10|902|1,1");
}

TEST_F(PurchaseInvoiceScreens, ANewInvoiceTakesTheTablesDefaultOverTheOptionsPaymentMethod) {
    // This default for the invoice table names method 7, while the options still say 8. The two
    // instalments seen in the editor show that the table's own default wins.
    exec("insert into Personalizzazioni (NomeTabella, NomeCampo, Tipo, Valore) values ('fatturaCarico', "
         "'ModPagamento_Id', 'n', '7')");
    form_DB->TablePersonalizzazioni.requery();
    // No supplier matches this filter. Left in place it would hide the new invoice, which has no
    // supplier yet, so the insert has to empty it first.
    type(frmGrigliaCarico->Edit1, "Nessuno");
    onInvoice([&](TfrmCarico& e) {
        // the list shows the new invoice: the supplier filter was emptied
        EXPECT_EQ(frmGrigliaCarico->Edit1.text(), "");
        EXPECT_EQ(form_DB->TableMovimentiCaricoTestata.recordCount(), 1);
        // With no invoice in the archive the numbering starts from 1.
        EXPECT_EQ(e.DBEdit9.text(), "1");
        EXPECT_EQ(e.DBLookupComboBox6.text(), "30/60 fm");
        EXPECT_EQ(form_DB->TableFatturaScadenze.recordCount(), 2);
        click(e.ToolBar1.spdAnnulla);
    });
    click(frmGrigliaCarico->ToolBar1.spdInserisci);
    EXPECT_EQ(value("select count(*) from fattura"), "0");
    EXPECT_EQ(value("select count(*) from FatturaScadenze"), "0");
}

TEST_F(PurchaseInvoiceScreens, TheUnitValueWorkedBackFromTheTotalOrTheTaxableAmount) {
    const long long id = storedInvoice();
    exec("insert into Movimenti (Fattura_ID, NumeroRiga, Um, ValoreUnitario, Sconto, AliquotaIva, Iva_ID, TipoRiga) "
         "values (" + std::to_string(id) + ", 1, 2, 1, 0, 22, 901, 'A')");
    onInvoice([&](TfrmCarico& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        onLine([&](TfrmModificaCaricoRighe& l) {
            // 1.220 with VAT for two: 500 each, 1.000 taxable
            ui::test::focus(l.DBEdit4);
            retype(l.DBEdit4, "1220");
            // The button works back from the typed total: 1220 / 1,22 = 1000 taxable, divided by
            // quantity 2 is 500.
            click(l.BitBtn1);
            EXPECT_EQ(l.DBEdit6.text(), "500,00");
            EXPECT_EQ(l.DBEdit10.text(), "1.000,00");
            // a taxable amount of 90 after 10 % for one: 100, and the total at 22 %
            retype(l.DBEdit2, "1");
            retype(l.DBEdit5, "10");
            ui::test::focus(l.DBEdit10);
            retype(l.DBEdit10, "90");
            // Here the taxable amount is the start and the discount has to be undone: 90 / 0,90 =
            // 100 for one piece. The total then follows as 90 x 1,22 = 109,80.
            click(l.BitBtn2);
            EXPECT_EQ(l.DBEdit6.text(), "100,00");
            EXPECT_EQ(l.DBEdit10.text(), "90,00");
            EXPECT_EQ(l.DBEdit4.text(), "109,80");
            click(l.spdIndietro);
        });
        click(e.spdAvantiDett);
        click(e.ToolBar1.spdIndietro);
    });
    click(frmGrigliaCarico->ToolBar1.spdAvanti);
    // The values worked back must also be the ones saved in the line, and the invoice's total must
    // take them over.
    EXPECT_EQ(value("select Um, ValoreUnitario, Sconto, TotaleImponibile, PrezzoCompleto from Movimenti"),
              "1|100|10|90|109,8");
    EXPECT_EQ(value("select TotFattura from fattura"), "109,8");
}

}  // namespace
