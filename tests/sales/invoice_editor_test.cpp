// The sales invoice editor as a user drives it: the customer and payment method chosen, the header's checks, the
// pages hidden while the header is refused, Indietro and Annulla, the instalments, the date order, the print.
#include "sales/TForm7.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "accounting/TfrmScadenziarioDettaglio.h"
#include "accounting/forms.h"
#include "documents/document_services.h"
#include "platform/os/datetime.h"
#include "platform/os/system_info.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "platform/ui/test_db.h"
#include "registries/TForm2.h"
#include "registries/TfrmAspetto.h"
#include "registries/TfrmClienti.h"
#include "registries/TfrmPorto.h"
#include "registries/forms.h"
#include "sales/TfrmModificaFatture.h"
#include "sales/forms.h"
#include "sales/invoice_delete.h"
#include "shared/Tform_DB.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"

namespace {

using ui::test::click;
using ui::test::pressKey;
using ui::test::type;
using ui::test::dblClick;

// Runs the editor inside a program built from the registered forms, on an archive with two
// customers, two payment methods, two banks and invoice 10. A test changes the archive with exec
// or option, then calls edit with a script that acts while the editor is shown modally. What the
// editor has written is read back through stored or value. Messages must be announced with
// expectMessage before the action that raises them, and the destructor fails the test if an
// announced one did not appear.
class InvoiceEditor : public ::testing::Test {
protected:
    struct MainWindow : ui::Form {
        explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
    };
    // The invoice list as the editor knows it: its delete of the current invoice.
    struct List : ui::Form, InvoiceList {
        // The form carries the real list's name and implements InvoiceList, so the editor's calls
        // to the list arrive here.
        explicit List(ui::Application& app) : ui::Form(app, "frmGrigliaFatture") {}
        // The second member of the recorded pair is the opposite of ask, so {10, true} means that
        // invoice 10 was deleted without a question. Just the header row is removed.
        void deleteInvoice(bool ask) override {
            deleted.push_back({form_DB->Table3.fieldByName("Id").asLargeInt(), !ask});
            form_DB->Connessione.execute("delete from fattura where Id = " +
                                         std::to_string(form_DB->Table3.fieldByName("Id").asLargeInt()));
        }
        void showInvoiceById(long long) override {}
        std::vector<std::pair<long long, bool>> deleted;
    };

    // No form has an empty name, so this leaves none out.
    InvoiceEditor() : InvoiceEditor("") {}
    // A program without the form of that name.
    explicit InvoiceEditor(const std::string& absent) {
        app.createForm(mainWindow);
        // Collects the names of all forms registered by the three parts, except the invoice list
        // and the form a test wants absent.
        std::vector<std::string> names{"form_DB"};
        for (const auto& part : {registries::forms(), accounting::forms(), sales::forms()})
            for (const ui::FormEntry& e : part)
                if (e.name != "frmGrigliaFatture" && e.name != absent)
                    names.push_back(e.name);  // the stand-in below takes the list's place
        programForms().create(app, names);
        app.createForm(list);
        // form_DB is there only after the forms have been created, so the archive is connected
        // here, ahead of the inserts that need it.
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
        // The two customers differ in what the editor copies. Rossi has a VAT number and payment
        // method 2; Alba has no VAT number, method 0, and is a public body with split payment.
        exec("insert into Clienti (Id, Cliente, NominativoVisualizzato, NominativoDocumenti, Iva, Pagamento_ID, "
             "PubblicaAmministrazione, ScissionePagamenti, Annullato) values "
             "(1, 'Rossi', 'Rossi Mario', 'Mario Rossi', '01234567897', 2, false, false, false), "
             "(2, 'Alba', 'Comune di Alba', 'Comune di Alba', '', 0, true, true, false)");
        exec("insert into ModPagamento (Id, Descrizione, NumeroScadenze, GG1Scadenza, GG2Scadenza) values "
             "(2, 'Bonifico 30 60', 2, 30, 60), (4, 'Rimessa 30', 1, 30, 0)");
        exec("insert into Bank (ID, Banca, Annullato) values (3, 'Credito', false), (5, 'Cassa Rurale', false)");
        exec("insert into FatturaPorto (ID, Codice, Descrizione) values (1, 'EXW', 'Franco fabbrica')");
        // Dates between # signs are month first, so this is 10 March 2024. The invoice has 100
        // taxable, 22 tax and 122 in total, and starts without instalments or lines.
        exec("insert into fattura (Id, Num, Data, Cliente_ID, Cliente, ModPagamento_Id, Banca_ID, TotImponibile, "
             "TotImposta, TotFattura, Carico, FattNota, Storico) values "
             "(10, 5, #3/10/2024#, 1, 'Mario Rossi', 4, 3, 100, 22, 122, false, false, false)");
        // These datasets are opened after the inserts so that they hold the rows. A test that adds
        // to one of them by SQL has to requery it before the editor can see the new row. The
        // invoices, Table3, are opened in edit.
        for (db::Query* q : {&form_DB->Table1, &form_DB->Table2, &form_DB->Table5, &form_DB->Table7, &form_DB->Table8,
                             &form_DB->Table12, &form_DB->TableModPaga, &form_DB->TableOpzioni, &form_DB->TablePorto,
                             &form_DB->TableAspetto, &form_DB->TableGriglie, &form_DB->TableIva,
                             &form_DB->TableReparti, &form_DB->TableNazioni, &form_DB->TableCategoriaClienti,
                             &form_DB->TableTempStampa, &form_DB->TablePersonalizzazioni})
            q->open();
        mainWindow->show();
    }
    // Runs after each test, while backEnd still exists, and prints the first announced message
    // that did not appear.
    ~InvoiceEditor() override {
        EXPECT_TRUE(backEnd.unmet().empty()) << (backEnd.unmet().empty() ? "" : backEnd.unmet().front());
    }

    void exec(const std::string& jet) { form_DB->Connessione.execute(jet); }
    // The options are held in an open dataset, so without the requery the editor would go on using
    // the old values.
    void option(const std::string& assignments) {
        exec("update opzioni set " + assignments);
        form_DB->TableOpzioni.requery();
    }
    // Reads with a query of its own, so the result shows what is in the archive and not what is
    // still pending in the editor's datasets. Fields are joined by "|"; a null gives an empty
    // text, booleans give True or False, and decimals have a comma.
    std::vector<std::string> stored(const std::string& sql) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(sql);
        q.open();
        std::vector<std::string> out;
        for (q.first(); !q.eof(); q.next()) {
            std::string row;
            for (int i = 0; i < q.fieldCount(); ++i) row += (i ? "|" : "") + q.fields(i).asString();
            out.push_back(row);
        }
        return out;
    }
    // "(none)" tells a missing row from a row whose field is empty.
    std::string value(const std::string& sql) {
        const std::vector<std::string> rows = stored(sql);
        return rows.empty() ? "(none)" : rows.front();
    }
    // The editor on invoice `id`, as the list opens it, with the script acting while it is shown.
    void edit(long long id, const std::function<void(TForm7&)>& script, bool fresh = false) {
        // Tests change the invoice by SQL beforehand, so the dataset is read again before the
        // cursor is placed on it. A failed ASSERT leaves just this function, and the test goes on
        // without the editor having been opened.
        db::Query& f = form_DB->Table3;
        if (!f.active()) f.open();
        f.requery();
        ASSERT_TRUE(f.locate("Id", db::Value(id)));
        // The script has to be registered before showInvoice, which does not return until the
        // editor is closed. With fresh true the editor treats the invoice as a new one and offers
        // Annulla.
        backEnd.onModal("Form7", [script](ui::Form& form) { script(static_cast<TForm7&>(form)); });
        Form7->showInvoice(fresh);
        // The script must close the editor itself, normally with Indietro.
        EXPECT_FALSE(Form7->visible());
    }

    // Members are destroyed in reverse order, so the application goes before the back end it
    // refers to, and the archive goes last.
    testing_support::ArchiveFixture archive;
    MainWindow* mainWindow = nullptr;
    List* list = nullptr;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
};

TEST_F(InvoiceEditor, ItsPagesButtonsAndGridsAreTheInvoiceEditorsOwn) {
    edit(10, [](TForm7& e) {
        EXPECT_EQ(e.caption(), "Fatturazione");
        EXPECT_EQ(e.helpContext, 4100);
        EXPECT_FALSE(e.borderIcons.systemMenu);
        std::vector<std::string> pages, buttons;
        for (ui::TabSheet* p : e.PageControl1.pages()) pages.push_back(p->caption);
        EXPECT_EQ(pages, (std::vector<std::string>{"Testata", "Righe", "Importazioni", "Accompagnatoria", "Allegati",
                                                   "Altro"}));
        EXPECT_EQ(e.PageControl1.activePage(), &e.TabSheet1);
        // Hidden buttons are skipped, so the expected list is what the user sees. The cast relies
        // on the toolbar holding speed buttons among its visible children.
        for (ui::Control* c : e.ToolBar1.children())
            if (c->visible()) buttons.push_back(static_cast<ui::SpeedButton*>(c)->caption());
        EXPECT_EQ(buttons, (std::vector<std::string>{"Aiuto", "prima nota", "Esporta xml", "Stampa", "Indietro"}));
        std::vector<std::string> titles;
        for (const ui::GridColumn& c : e.DBGrid3.shownColumns()) titles.push_back(c.title);
        EXPECT_EQ(titles, (std::vector<std::string>{"Operazione", "Data Scadenza", "Importo"}));
        EXPECT_EQ(e.DBGrid3.hint, "Le righe azzurre sono state già pagate");
        // The lookup shows the customer's display name, not the document name 'Mario Rossi' that
        // is stored on the invoice.
        EXPECT_EQ(e.DBLookupComboBox2.text(), "Rossi Mario");
        EXPECT_EQ(e.DBLookupComboBox6.text(), "Rimessa 30");
        click(e.ToolBar1.spdIndietro);
    });
}

TEST_F(InvoiceEditor, ChoosingACustomerCopiesItsDataAndMakesTheInstalmentsAgain) {
    // Each case starts without a customer and with method 4. The amounts come from the stored
    // totals: Rossi's method 2 splits 122 into 61 and 61, while Alba's split payment leaves the 22
    // of tax out, so method 4 gives a single instalment of 100.
    const struct Case {
        const char* customer;
        bool withholdingOption;
        bool withholdingBefore;
        const char* format;
        bool withholdingAfter;
        const char* method;  // ModPagamento_Id afterwards
        bool split;
        std::vector<std::string> instalments;  // Numero|Importo
    } cases[] = {
        // The customer's own method (2 instalments of 61); a VAT number with the option on: withholding.
        {"Rossi Mario", true, false, "FPR12", true, "2", false, {"1|61", "2|61"}},
        // Method 0: the invoice's method stays and its instalments are made again; no VAT number: no withholding.
        {"Comune di Alba", true, true, "FPA12", false, "4", true, {"1|100"}},
        // The option off leaves the flag as it was.
        {"Comune di Alba", false, true, "FPA12", true, "4", true, {"1|100"}},
        {"Rossi Mario", false, false, "FPR12", false, "2", false, {"1|61", "2|61"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.customer) + (c.withholdingOption ? " option on" : " option off"));
        option(std::string("RitenutaAcconto = ") + (c.withholdingOption ? "true" : "false"));
        // The customer is emptied so that the choice is a real change, and method 4 is put back
        // because an earlier case may have replaced it. The instalments are deleted so that those
        // found later were made by this choice.
        exec("update fattura set Cliente_ID = null, ModPagamento_Id = 4, ScissionePagamenti = false, "
             "RitAccontoAziende = " + std::string(c.withholdingBefore ? "true" : "false") + " where Id = 10");
        exec("delete from FatturaScadenze");
        edit(10, [&](TForm7& e) {
            e.DBLookupComboBox2.userChoose(c.customer);
            EXPECT_TRUE(e.modified);
            // The instalments are already in the archive while the editor is still open.
            EXPECT_EQ(stored("select Numero, Importo from FatturaScadenze where Fattura_ID = 10 order by Numero"),
                      c.instalments);
            // The grid's dataset must have been read again too, or it would still show the old
            // instalments.
            EXPECT_EQ(form_DB->TableFatturaScadenze.recordCount(), static_cast<int>(c.instalments.size()));
            click(e.ToolBar1.spdIndietro);
        });
        // Read after closing, because the header's other fields are checked as Indietro leaves
        // them.
        EXPECT_EQ(value("select Cliente, DatiTrasmissione_FormatoTrasmissione, RitAccontoAziende, ModPagamento_Id, "
                        "ScissionePagamenti from fattura where Id = 10"),
                  std::string(c.customer == std::string("Rossi Mario") ? "Mario Rossi" : "Comune di Alba") + "|" +
                      c.format + "|" + (c.withholdingAfter ? "True" : "False") + "|" + c.method + "|" +
                      (c.split ? "True" : "False"));
    }
}

TEST_F(InvoiceEditor, TheCustomerSearchChoosesTheCustomerAsTheLookupDoes) {
    edit(10, [&](TForm7& e) {
        // The search form runs modally inside the click on spdTrova, so its script is registered
        // first. SelezioneCliente tells the form that it was opened to choose a customer.
        backEnd.onModal("frmClienti", [](ui::Form& f) {
            auto& clienti = static_cast<TfrmClienti&>(f);
            EXPECT_TRUE(clienti.SelezioneCliente);
            EXPECT_EQ(form_DB->Table7.filter(), "Annullato = 0");
            // spdAvanti takes the row under the cursor, so the cursor is moved to customer 2
            // first.
            ASSERT_TRUE(form_DB->Table7.locate("Id", db::Value(2)));
            click(clienti.ToolBar1.spdAvanti);
        });
        click(e.spdTrova);
        EXPECT_EQ(e.DBLookupComboBox2.text(), "Comune di Alba");
        // The flag must be off again, or the customer list would still be in choosing mode the
        // next time it opens.
        EXPECT_FALSE(frmClienti->SelezioneCliente);
        // Left without a choice: the invoice keeps its customer.
        backEnd.onModal("frmClienti", [](ui::Form& f) { click(static_cast<TfrmClienti&>(f).ToolBar1.spdIndietro); });
        click(e.spdTrova);
        EXPECT_EQ(e.DBLookupComboBox2.text(), "Comune di Alba");
        click(e.ToolBar1.spdIndietro);
    });
    // The search must copy the same data as the lookup, including the document name and the format
    // for a public body.
    EXPECT_EQ(value("select Cliente_ID, Cliente, DatiTrasmissione_FormatoTrasmissione from fattura where Id = 10"),
              "2|Comune di Alba|FPA12");
}

TEST_F(InvoiceEditor, TheCardButtonsShowTheChosenRowAndNothingWithoutOne) {
    const struct Case {
        const char* change;
        bool shown;
    } cases[] = {{"Cliente_ID = 2, ModPagamento_Id = 2", true}, {"Cliente_ID = null, ModPagamento_Id = 0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        exec(std::string("update fattura set ") + c.change + " where Id = 10");
        // The scripts note which row each card is on when it opens. In the second case neither
        // card may open, so the list stays empty.
        std::vector<std::string> shown;
        backEnd.onModal("frmClientiDett", [&](ui::Form& f) {
            shown.push_back("cliente " + form_DB->Table7.fieldByName("Id").asString());
            f.close();
        });
        backEnd.onModal("frmModPagamDett", [&](ui::Form& f) {
            shown.push_back("modalità " + form_DB->TableModPaga.fieldByName("Id").asString());
            f.close();
        });
        edit(10, [&](TForm7& e) {
            click(e.SpeedButton2);
            click(e.SpeedButton6);
            // Without pending changes Indietro closes at once. The second case has no customer, so
            // the header's checks would otherwise refuse to let it go.
            e.modified = false;
            click(e.ToolBar1.spdIndietro);
        });
        EXPECT_EQ(shown, c.shown ? (std::vector<std::string>{"cliente 2", "modalità 2"}) : std::vector<std::string>{});
    }
}

TEST_F(InvoiceEditor, ThePlusBesideThePaymentMethodOpensItsCardOnANewMethod) {
    std::string mostrata;
    // By the time the card opens, the new method must exist and be the current row. Its key is 5
    // because the highest so far is 4.
    backEnd.onModal("frmModPagamDett", [&](ui::Form& f) {
        mostrata = form_DB->TableModPaga.fieldByName("Id").asString();
        f.close();
    });
    edit(10, [&](TForm7& e) {
        click(e.SpeedButton5);
        e.modified = false;
        click(e.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(stored("select Id from ModPagamento order by Id"), (std::vector<std::string>{"2", "4", "5"}));
    EXPECT_EQ(mostrata, "5");
}

TEST_F(InvoiceEditor, GridTitlesSortUpThenDown) {
    // The larger amount is entered first, so sorting upwards has to change the order for the check
    // on 60 to pass.
    exec("insert into FatturaScadenze (Fattura_ID, Tipo, Numero, Importo) values (10, 'F', 1, 61), (10, 'F', 2, 60)");
    edit(10, [&](TForm7& e) {
        // Columns are counted from 0: title 2 of this grid is Importo. In the lines grid below, 1
        // is the code and 2 the description.
        ui::test::clickTitle(e.DBGrid3, 2);
        EXPECT_EQ(form_DB->TableFatturaScadenze.sort(), "Importo ASC");
        form_DB->TableFatturaScadenze.first();
        EXPECT_EQ(form_DB->TableFatturaScadenze.fieldByName("Importo").asString(), "60");
        ui::test::clickTitle(e.DBGrid3, 2);
        EXPECT_EQ(form_DB->TableFatturaScadenze.sort(), "Importo DESC");
        e.PageControl1.userSelect(e.TabSheet2);
        ui::test::clickTitle(e.DBGrid2, 2);  // the description sorts nothing
        EXPECT_EQ(form_DB->Table4.sort(), "");
        ui::test::clickTitle(e.DBGrid2, 1);
        EXPECT_EQ(form_DB->Table4.sort(), "Codice ASC");
        // The menu item switches between the two directions of the entry order, beginning with the
        // latest line first.
        click(e.Ordinaperinserimento1);
        EXPECT_EQ(form_DB->Table4.sort(), "IDX DESC");
        click(e.Ordinaperinserimento1);
        EXPECT_EQ(form_DB->Table4.sort(), "IDX ASC");
        click(e.ToolBar1.spdIndietro);
    });
}

TEST_F(InvoiceEditor, TheHeadersChecksRefuseInOrderAndKeepTheEditorOpen) {
    // A case with two faults shows which check comes first: with number and date both missing, the
    // date is reported. Method 99 does not exist and counts as missing. The stamp's number is
    // required just when the option is on, the amount is not 0, the stamp is not virtual and no
    // number is given.
    const struct Case {
        const char* change;  // of invoice 10 before it is opened
        const char* options;
        const char* message;  // empty: the save goes through
        const char* focused;
    } cases[] = {
        {"Data = null", "", "Attenzione manca la data", "DBEdit1"},
        {"Num = null, Data = null", "", "Attenzione manca la data", "DBEdit1"},
        {"Num = null", "", "Attenzione manca il numero di fattura", "DBEdit2"},
        {"Cliente_ID = null", "", "Attenzione manca il cliente della fattura", "DBLookupComboBox2"},
        {"ModPagamento_Id = null", "", "Attenzione manca la Modalità di pagamento", "DBLookupComboBox6"},
        {"ModPagamento_Id = 99", "", "Attenzione manca la Modalità di pagamento", "DBLookupComboBox6"},
        {"ImportoMarcaBollo = 2", "MarcaDaBolloDocumenti = true",
         "Attenzione manca il numero della marca da bollo", "DBEdit7"},
        {"ImportoMarcaBollo = 2, MarcaBolloVirtuale = true", "MarcaDaBolloDocumenti = true", "", ""},
        {"ImportoMarcaBollo = 2, IdMarcaBollo = '0123'", "MarcaDaBolloDocumenti = true", "", ""},
        {"ImportoMarcaBollo = 0", "MarcaDaBolloDocumenti = true", "", ""},
        {"ImportoMarcaBollo = 2", "MarcaDaBolloDocumenti = false", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Restores a complete header first, so that the fault of the case is the only one and
        // nothing is left from the case before.
        exec("update fattura set Num = 5, Data = #3/10/2024#, Cliente_ID = 1, ModPagamento_Id = 4, "
             "ImportoMarcaBollo = 0, MarcaBolloVirtuale = false, IdMarcaBollo = null, "
             "DatiTrasmissione_ProgressivoInvio = null, Causale = null where Id = 10");
        exec(std::string("update fattura set ") + c.change + " where Id = 10");
        option(*c.options ? c.options : "MarcaDaBolloDocumenti = false");
        edit(10, [&](TForm7& e) {
            // Typing a reason gives the editor something to save; without a change Indietro would
            // check nothing.
            e.PageControl1.userSelect(e.TabSheet6);
            type(e.DBEdit13, "Vendita");
            // setActivePage moves without the check that a user's change of page makes, so the
            // refusal below comes from Indietro.
            e.PageControl1.setActivePage(&e.TabSheet1);
            if (*c.message) {
                backEnd.expectMessage(c.message, ui::IDOK, "Messaggio di errore");
                click(e.ToolBar1.spdIndietro);
                // After a refusal the editor stays open with the typed text, and failed and
                // modified stay set, so no input is lost. The focus goes to the field that has to
                // be completed.
                EXPECT_TRUE(e.inModal());
                EXPECT_TRUE(e.salvataggio.failed);
                EXPECT_TRUE(e.modified);
                EXPECT_EQ(e.activeControl()->name(), c.focused);
                EXPECT_EQ(e.DBEdit13.text(), "Vendita");
                // All three steps are needed to get out: the failure mark is cleared, the pending
                // row is dropped and the editor is told that nothing has changed. The next
                // Indietro then closes without a check.
                e.salvataggio.failed = false;  // the user gives up: the row as it was
                form_DB->Table3.cancel();
                e.modified = false;
            }
            click(e.ToolBar1.spdIndietro);
        });
        // A refused save must not have stored the reason; an accepted one must have.
        EXPECT_EQ(value("select Causale from fattura where Id = 10"), *c.message ? "" : "Vendita");
    }
}

TEST_F(InvoiceEditor, IndietroWithoutChangesWritesNothingAndChecksNothing) {
    // The missing number would be refused by the header's checks, so closing without a message
    // proves that they did not run.
    exec("update fattura set Num = null where Id = 10");
    // SQLite's counter grows with each inserted, updated or deleted row, even when the values stay
    // the same. An equal count therefore shows that nothing at all was written.
    const int before = sqlite3_total_changes(form_DB->Connessione.handle());
    edit(10, [](TForm7& e) { click(e.ToolBar1.spdIndietro); });
    EXPECT_EQ(sqlite3_total_changes(form_DB->Connessione.handle()), before);
    EXPECT_TRUE(backEnd.shownMessages().empty());
}

TEST_F(InvoiceEditor, ARefusedHeaderHidesTheOtherPagesUntilItIsComplete) {
    exec("update fattura set Num = null where Id = 10");
    edit(10, [&](TForm7& e) {
        // An edit is needed for the change of page to save the header and so to check it.
        type(e.DBEdit10, "7");
        backEnd.expectMessage("Attenzione manca il numero di fattura", ui::IDOK, "Messaggio di errore");
        e.PageControl1.userSelect(e.TabSheet2);
        EXPECT_EQ(e.PageControl1.activePage(), &e.TabSheet1);
        // These boxes hold the contents of the other pages; hiding them keeps an incomplete
        // invoice from being worked on there.
        for (ui::Control* content : std::initializer_list<ui::Control*>{&e.GroupBox2, &e.GroupBox7, &e.GroupBox6,
                                                                         &e.GroupBox11, &e.GroupBox10})
            EXPECT_FALSE(content->visible()) << content->name();
        // Moving to the page by code does not get round the refusal: the button that adds lines
        // throws while the header is incomplete.
        e.PageControl1.setActivePage(&e.TabSheet2);
        EXPECT_THROW(click(e.spdInserisciDett), ui::PassThroughError);
        e.PageControl1.setActivePage(&e.TabSheet1);
        // The typed 7 is still pending and must not have reached the archive.
        EXPECT_EQ(value("select DatiTrasmissione_ProgressivoInvio from fattura where Id = 10"), "");

        type(e.DBEdit2, "6");
        // With the number present the same change of page saves the header, shows the contents
        // again and leaves nothing modified.
        e.PageControl1.userSelect(e.TabSheet2);
        EXPECT_EQ(e.PageControl1.activePage(), &e.TabSheet2);
        EXPECT_TRUE(e.GroupBox2.visible());
        EXPECT_FALSE(e.SpeedButton3.visible());  // kept hidden by the editor, not by the refusal
        EXPECT_FALSE(e.modified);
        EXPECT_EQ(value("select Num, DatiTrasmissione_ProgressivoInvio from fattura where Id = 10"), "6|7");
        click(e.ToolBar1.spdIndietro);
    });
}

// Righe refused for want of a payment method; once one is chosen (its own save runs without the checks), the next
// change of page checks again and shows the lines.
TEST_F(InvoiceEditor, ThePageRefusedForAMissingPaymentMethodOpensOnceOneIsChosen) {
    exec("update fattura set ModPagamento_Id = null where Id = 10");
    edit(10, [&](TForm7& e) {
        backEnd.expectMessage("Attenzione manca la Modalità di pagamento", ui::IDOK, "Messaggio di errore");
        e.PageControl1.userSelect(e.TabSheet2);
        EXPECT_EQ(e.PageControl1.activePage(), &e.TabSheet1);
        EXPECT_FALSE(e.GroupBox2.visible());
        // Choosing the method saves the header at once, which is why modified is false here. The
        // pages stay hidden until the next change of page runs the checks.
        e.DBLookupComboBox6.userChoose("Rimessa 30");
        EXPECT_FALSE(e.modified);
        e.PageControl1.userSelect(e.TabSheet2);
        EXPECT_EQ(e.PageControl1.activePage(), &e.TabSheet2);
        EXPECT_TRUE(e.GroupBox2.visible());
        click(e.ToolBar1.spdIndietro);
    }, true);  // a new invoice, as Aggiungi hands it to the editor
    EXPECT_EQ(value("select ModPagamento_Id from fattura where Id = 10"), "4");
}

TEST_F(InvoiceEditor, BackspaceOnThePaymentMethodKeepsThePaidInstalments) {
    // Two instalments of 61 for the total of 122, the first of them paid. They have fixed keys so
    // that the one kept can be recognised.
    exec("insert into FatturaScadenze (Id, Fattura_ID, Tipo, Numero, Operazione, DataScadenza, Importo, Pagato, "
         "DataPagamento, Cliente_id) values (1, 10, 'F', 1, 'Rata 1', #4/9/2024#, 61, true, #4/9/2024#, 1), "
         "(2, 10, 'F', 2, 'Rata 2', #5/9/2024#, 61, false, null, 1)");
    edit(10, [&](TForm7& e) {
        EXPECT_EQ(form_DB->TableFatturaScadenze.recordCount(), 2);
        e.DBGrid3.userClickRow(1);
        // cellStyle describes the row under the cursor, so the row is clicked before its colour is
        // read.
        EXPECT_EQ(e.DBGrid3.cellStyle(0).background, ui::clAqua);
        e.DBGrid3.userClickRow(2);
        EXPECT_EQ(e.DBGrid3.cellStyle(0).background, ui::clWindow);

        backEnd.expectMessage("Attenzione: la fattura ha 1 rata già pagata, che è stata mantenuta.", ui::IDOK,
                              "Messaggio di avviso");
        // Emptying the method deletes the instalments still owed but keeps the paid one, and the
        // message tells the user so.
        pressKey(e.DBLookupComboBox6, ui::Key::Backspace);
        EXPECT_TRUE(e.modified);
        EXPECT_EQ(e.DBLookupComboBox6.text(), "");
        EXPECT_EQ(stored("select Id, Importo, Pagato from FatturaScadenze"), (std::vector<std::string>{"1|61|True"}));
        EXPECT_EQ(form_DB->TableFatturaScadenze.recordCount(), 1);

        // Chosen again: what is still owed is split afresh after the paid instalment.
        backEnd.expectMessage("Attenzione: la fattura ha 1 rata già pagata, che è stata mantenuta con i pagamenti "
                              "registrati (61,00); le nuove scadenze ripartiscono l'importo ancora da pagare (61,00).",
                              ui::IDOK, "Messaggio di avviso");
        e.DBLookupComboBox6.userChoose("Bonifico 30 60");
        // 122 less the 61 already paid leaves 61, split by the new method into 30,50 and 30,50.
        // The numbering goes on after the paid instalment, with 2 and 3.
        EXPECT_EQ(stored("select Numero, Importo, Pagato from FatturaScadenze order by Numero"),
                  (std::vector<std::string>{"1|61|True", "2|30,5|False", "3|30,5|False"}));
        click(e.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(value("select ModPagamento_Id from fattura where Id = 10"), "2");
}

TEST_F(InvoiceEditor, TheBankGoesIntoEveryInstalmentAndBackspaceTakesItOut) {
    exec("insert into FatturaScadenze (Fattura_ID, Tipo, Numero, Importo, Banca_ID) values (10, 'F', 1, 61, 3), "
         "(10, 'F', 2, 61, 3)");
    edit(10, [&](TForm7& e) {
        e.DBLookupComboBox4.userChoose("Cassa Rurale");
        // With distinct, a single row proves that both instalments carry the new bank.
        EXPECT_EQ(stored("select distinct Banca_ID from FatturaScadenze"), (std::vector<std::string>{"5"}));
        pressKey(e.DBLookupComboBox4, ui::Key::Delete);
        // Taking the bank out writes 0 in the instalments, while the invoice's own field is left
        // empty, as the last check of this test shows.
        EXPECT_EQ(stored("select distinct Banca_ID from FatturaScadenze"), (std::vector<std::string>{"0"}));
        click(e.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(value("select Banca_ID from fattura where Id = 10"), "");
}

TEST_F(InvoiceEditor, TheInstalmentButtonsAddOpenAndDelete) {
    option("DuplicaFatturazioneInPrimaNota = true");
    exec("insert into FatturaScadenze (Id, Fattura_ID, Tipo, Numero, Importo, DataScadenza) values "
         "(1, 10, 'F', 1, 40, #4/9/2024#), (2, 10, 'F', 2, 41, #5/9/2024#), (3, 10, 'F', 3, 41, #6/9/2024#)");
    // Ties a cash-book row to instalment 3, the one that is deleted at the end.
    exec("insert into finanzia (Tipo, Fattura_ID, FatturaScadenze_Id, Entrata) values ('F', 10, 3, 41)");
    edit(10, [&](TForm7& e) {
        // Added: number 4, today, nothing to pay yet, the invoice's method and bank; its Annulla takes it away.
        backEnd.onModal("frmScadenziarioDettaglio", [&](ui::Form& card) {
            auto& s = static_cast<TfrmScadenziarioDettaglio&>(card);
            EXPECT_TRUE(s.ToolBar1.spdAnnulla.visible());
            EXPECT_EQ(s.Label2.caption(), "Cliente");
            EXPECT_TRUE(s.LookClienti.visible());
            EXPECT_FALSE(s.LookFornitori.visible());
            EXPECT_EQ(value("select Numero, Tipo, Importo, ModPagamento_Id, Banca_ID, Cliente_id, Pagato from "
                            "FatturaScadenze where Id > 3"),
                      "4|F|0|4|3|1|False");
            EXPECT_EQ(form_DB->TableFatturaScadenze.fieldByName("DataScadenza").asDateTime(), os::today());
            // Annulla on the card deletes the row just added and not merely the changes made to
            // it.
            click(s.ToolBar1.spdAnnulla);
        });
        click(e.spdInserisciPiccolo);
        // The button belongs to a new instalment. If it stayed visible, the next card, opened on
        // an existing instalment, would offer to delete it.
        EXPECT_FALSE(frmScadenziarioDettaglio->ToolBar1.spdAnnulla.visible());
        EXPECT_EQ(stored("select Id from FatturaScadenze order by Id"), (std::vector<std::string>{"1", "2", "3"}));

        // Opened on the row under the grid's cursor.
        e.DBGrid3.userClickRow(2);
        backEnd.onModal("frmScadenziarioDettaglio", [&](ui::Form& card) {
            EXPECT_EQ(form_DB->TableFatturaScadenze.fieldByName("Id").asInteger(), 2);
            click(static_cast<TfrmScadenziarioDettaglio&>(card).ToolBar1.spdIndietro);
        });
        // The double click must open the card on instalment 2, chosen by the click on the second
        // row.
        ui::test::dblClick(e.DBGrid3);

        // Deleted: No keeps it; Yes takes it with its cash-book row.
        e.DBGrid3.userClickRow(3);
        backEnd.expectMessage("Sei sicuro di voler eliminare il Record?", ui::IDNO, "Messaggio di avviso");
        click(e.spdEliminaPiccolo);
        EXPECT_EQ(stored("select Id from FatturaScadenze").size(), 3u);
        backEnd.expectMessage("Sei sicuro di voler eliminare il Record?", ui::IDYES, "Messaggio di avviso");
        click(e.spdEliminaPiccolo);
        EXPECT_EQ(stored("select Id from FatturaScadenze order by Id"), (std::vector<std::string>{"1", "2"}));
        // The cash-book row was linked through FatturaScadenze_Id = 3 and must go together with
        // the instalment.
        EXPECT_TRUE(stored("select ID from finanzia").empty());
        click(e.ToolBar1.spdIndietro);
    });
}

TEST_F(InvoiceEditor, AnEmptyInstalmentGridOpensAndDeletesNothing) {
    edit(10, [&](TForm7& e) {
        // With no row under the cursor both buttons do nothing, and the deletion does not even
        // ask; the check for shown messages below relies on this.
        click(e.spdModificaPiccolo);
        click(e.spdEliminaPiccolo);
        click(e.ToolBar1.spdIndietro);
    });
    EXPECT_TRUE(backEnd.shownMessages().empty());
}

TEST_F(InvoiceEditor, AnnullaDeletesTheNewInvoiceThroughTheListWithoutAsking) {
    // Without a customer the new invoice cannot pass the checks, so Annulla is tried at the point
    // where Indietro has been refused.
    exec("update fattura set Cliente_ID = null where Id = 10");
    edit(
        10,
        [&](TForm7& e) {
            // A new invoice counts as modified from the start, so Indietro checks it even if
            // nothing has been typed.
            EXPECT_TRUE(e.ToolBar1.spdAnnulla.visible());
            EXPECT_TRUE(e.modified);
            type(e.DBEdit10, "9");
            backEnd.expectMessage("Attenzione manca il cliente della fattura", ui::IDOK, "Messaggio di errore");
            click(e.ToolBar1.spdIndietro);
            ASSERT_TRUE(e.salvataggio.failed);
            // Annulla has to work after a failed save as well, and it clears the failure mark.
            click(e.ToolBar1.spdAnnulla);
            EXPECT_FALSE(e.salvataggio.failed);
        },
        true);
    // The deletion goes through the list's deleteInvoice with ask false, and it happens once.
    EXPECT_EQ(list->deleted, (std::vector<std::pair<long long, bool>>{{10, true}}));
    EXPECT_FALSE(Form7->ToolBar1.spdAnnulla.visible());
    EXPECT_TRUE(stored("select Id from fattura").empty());
}

TEST_F(InvoiceEditor, ALaterNumberWithAnEarlierDateIsWarnedAbout) {
    // Invoice 5 is dated 10 March. Number 4 is dated 12 March, later than its successor, and is
    // the one reported; number 3 of 1 March is in order.
    exec("insert into fattura (Id, Num, Data, Cliente_ID, ModPagamento_Id, Carico, FattNota, Storico) values "
         "(11, 4, #3/12/2024#, 1, 4, false, false, false), (12, 3, #3/1/2024#, 1, 4, false, false, false)");
    edit(10, [&](TForm7& e) {
        ui::test::focus(e.DBEdit2);
        ui::test::focus(e.DBEdit3);  // nothing changed: no check
        type(e.DBEdit10, "1");
        // The check runs when the focus leaves DBEdit2, so that field is entered first and left
        // again after the message has been announced.
        ui::test::focus(e.DBEdit2);
        backEnd.expectMessage("Attenzione la fattura precedente: la numero 4 presenta una data maggiore di quella che "
                              "si sta registrando ",
                              ui::IDOK, "Attenzione si sta registrando un documento in modo errato");
        ui::test::focus(e.DBEdit3);
        click(e.ToolBar1.spdIndietro);
    });
    // The message is a warning: the invoice is saved with its number all the same.
    EXPECT_EQ(value("select Num from fattura where Id = 10"), "5");
}

TEST_F(InvoiceEditor, PrintingPostsTheHeaderWithoutTheChecks) {
    exec("update fattura set Num = null where Id = 10");
    const std::string program = os::programFolder() + "Stampa";
    // With the print program missing, the start fails with a message known in advance and no other
    // process runs.
    std::filesystem::remove(program);
    edit(10, [&](TForm7& e) {
        type(e.DBEdit10, "7");
        backEnd.expectMessage("Impossibile avviare il programma di stampa:\n" + program, ui::IDOK, "Stampa");
        click(e.SpeedButton1);
        // The header is stored before printing although its number is missing, so that the typed 7
        // is in the archive when the report reads it.
        EXPECT_EQ(value("select DatiTrasmissione_ProgressivoInvio from fattura where Id = 10"), "7");
        // The report's file and query are handed over through the TempStampa table.
        EXPECT_EQ(value("select NomeReport from TempStampa"), os::programFolder() + "FattureNoRigaIva.rpt");
        EXPECT_NE(value("select Query from TempStampa").find("10"), std::string::npos);
        // The header is still incomplete: Indietro checks it.
        backEnd.expectMessage("Attenzione manca il numero di fattura", ui::IDOK, "Messaggio di errore");
        // Storing for the print does not count as a checked save: the editor still asks for the
        // number when it is left.
        click(e.ToolBar1.spdIndietro);
        type(e.DBEdit2, "5");
        click(e.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(CodiceStampa, 8);
}

TEST_F(InvoiceEditor, TheCashBookButtonNeedsTheOptionAndTheInvoicesRow) {
    exec("insert into finanzia (ID, Tipo, Fattura_ID, Operazione, Uscita) values (7, '1', 10, 'Emessa fattura', 122)");
    // Both conditions are needed: the option must be on and Finanzia_id must name a cash-book row.
    // A value of 0 means that there is none, and the button then does nothing.
    const struct Case {
        bool option;
        const char* row;
        bool shown;
    } cases[] = {{false, "7", false}, {true, "0", false}, {true, "7", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option ? "on " : "off ") + c.row);
        option(std::string("DuplicaFatturazioneInPrimaNota = ") + (c.option ? "true" : "false"));
        exec(std::string("update fattura set Finanzia_id = ") + c.row + " where Id = 10");
        bool shown = false;
        backEnd.onModal("CassaDettaglio", [&](ui::Form& f) {
            shown = true;
            // The cash-book dataset is narrowed to the invoice's row, so the card cannot move on
            // to another one.
            EXPECT_EQ(form_DB->Table2.fieldByName("ID").asInteger(), 7);
            EXPECT_EQ(form_DB->Table2.recordCount(), 1);
            f.close();
        });
        edit(10, [&](TForm7& e) {
            click(e.spdPrimaNota);
            click(e.ToolBar1.spdIndietro);
        });
        EXPECT_EQ(shown, c.shown);
    }
}

class InvoiceEditorWithoutCashBook : public InvoiceEditor {
protected:
    // Builds the program without the cash-book card, so the button finds no form to open.
    InvoiceEditorWithoutCashBook() : InvoiceEditor("CassaDettaglio") {}
};

TEST_F(InvoiceEditorWithoutCashBook, TheCashBookButtonSaysTheCardIsNotAvailable) {
    exec("insert into finanzia (ID, Tipo, Fattura_ID, Operazione, Uscita) values (7, '1', 10, 'Emessa fattura', 122)");
    // Option and row are both set, so the missing card is the one thing left to stop the button.
    option("DuplicaFatturazioneInPrimaNota = true");
    exec("update fattura set Finanzia_id = 7 where Id = 10");
    edit(10, [&](TForm7& e) {
        backEnd.expectMessage("Funzione non ancora disponibile", ui::IDOK, "Messaggio di avviso");
        click(e.spdPrimaNota);
        click(e.ToolBar1.spdIndietro);
    });
}

TEST_F(InvoiceEditor, ANewCarriageTermIsEnteredInItsEditor) {
    edit(10, [&](TForm7& e) {
        e.PageControl1.userSelect(e.TabSheet3);
        backEnd.onModal("frmPorto", [](ui::Form& f) {
            auto& porto = static_cast<TfrmPorto&>(f);
            // The form opens with a new row already begun; leaving it with Indietro stores that
            // row.
            EXPECT_EQ(form_DB->TablePorto.state(), db::DataSetState::Insert);
            type(porto.DBEdit1, "DAP");
            type(porto.DBEdit2, "Reso al luogo");
            click(porto.spdIndietro);
        });
        click(e.SpeedButton7);
        EXPECT_EQ(stored("select Codice from FatturaPorto order by ID"), (std::vector<std::string>{"EXW", "DAP"}));
        // The new term can be chosen at once, without the test reading the lookup's table again.
        e.DBLookupComboBox7.userChoose("Reso al luogo");
        click(e.ToolBar1.spdIndietro);
    });
    // The expected key is read from the archive, so the test does not depend on how keys are given
    // out.
    EXPECT_EQ(value("select Porto_ID from fattura where Id = 10"), value("select ID from FatturaPorto where Codice = 'DAP'"));
}

// The staff register as the editor reaches it: what it was asked.
struct StaffStandIn : ui::Form, StaffRegister {
    // The form takes the staff list's name and implements StaffRegister, writing down the calls it
    // receives instead of opening a card.
    explicit StaffStandIn(ui::Application& app) : ui::Form(app, "frmGrigliaPersonale") {}
    void addStaffMember() override { asked.push_back("nuovo dipendente"); }
    void showStaffCard(long long id) override { asked.push_back("dipendente " + std::to_string(id)); }
    std::vector<std::string> asked;
};
// Filled by createForm in the middle of the test below, so that its first part can run in a
// program without the register.
StaffStandIn* staffStandIn = nullptr;

TEST_F(InvoiceEditor, TheTransportCardButtonsShowTheRowTheInvoiceNamesAndTheCarrierIsAskedOfTheStaff) {
    exec("insert into FatturaAspetto (Id, Descrizione) values (3, 'Scatole')");
    // The dataset was opened by the fixture before this row existed.
    form_DB->TableAspetto.requery();
    exec("insert into Personale (ID, Personale) values (7, 'Bianchi')");
    edit(10, [&](TForm7& e) {
        // A program without the staff register says so.
        e.PageControl1.userSelect(e.TabSheet3);
        for (ui::SpeedButton* b : {&e.SpeedButton12, &e.SpeedButton11}) {
            backEnd.expectMessage("Funzione non ancora disponibile", ui::IDOK, "Messaggio di avviso");
            click(*b);
        }
        click(e.ToolBar1.spdIndietro);
    });
    app.createForm(staffStandIn);
    // Without a carriage term or a goods appearance no card opens, but the staff register is asked
    // in both cases, with key 0 when the invoice names no carrier.
    const struct Case {
        const char* change;
        std::vector<std::string> shown;
    } cases[] = {{"Porto_ID = 1, Aspetto_ID = 3, Personale_ID = 7", {"porto EXW", "aspetto Scatole", "dipendente 7"}},
                 {"Porto_ID = null, Aspetto_ID = 0, Personale_ID = null", {"dipendente 0"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        exec(std::string("update fattura set ") + c.change + " where Id = 10");
        std::vector<std::string> shown;
        backEnd.onModal("frmPorto", [&](ui::Form& f) {
            shown.push_back("porto " + form_DB->TablePorto.fieldByName("Codice").asString());
            f.close();
        });
        backEnd.onModal("frmAspetto", [&](ui::Form& f) {
            shown.push_back("aspetto " + form_DB->TableAspetto.fieldByName("Descrizione").asString());
            f.close();
        });
        // The same form serves all the cases, so the calls from the one before are removed first.
        staffStandIn->asked.clear();
        edit(10, [&](TForm7& e) {
            e.PageControl1.userSelect(e.TabSheet3);
            for (ui::SpeedButton* b : {&e.SpeedButton8, &e.SpeedButton10, &e.SpeedButton12}) click(*b);
            e.modified = false;
            click(e.ToolBar1.spdIndietro);
        });
        // The staff calls are added after the cards, which matches the order in which the three
        // buttons are clicked.
        shown.insert(shown.end(), staffStandIn->asked.begin(), staffStandIn->asked.end());
        EXPECT_EQ(shown, c.shown);
    }
    // "+" beside the carrier: a new member of the staff.
    edit(10, [&](TForm7& e) {
        e.PageControl1.userSelect(e.TabSheet3);
        click(e.SpeedButton11);
        click(e.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(staffStandIn->asked.back(), "nuovo dipendente");
}

TEST_F(InvoiceEditor, ANewGoodsAppearanceIsEnteredInItsEditorAndOfferedAtOnce) {
    edit(10, [&](TForm7& e) {
        e.PageControl1.userSelect(e.TabSheet3);
        backEnd.onModal("frmAspetto", [](ui::Form& f) {
            auto& aspetto = static_cast<TfrmAspetto&>(f);
            // The form must be on a new row: if it opened on an existing one, the typed text would
            // overwrite that row's description.
            EXPECT_EQ(form_DB->TableAspetto.state(), db::DataSetState::Insert);
            type(aspetto.DBEdit1, "Bancali");
            click(aspetto.spdIndietro);
        });
        click(e.SpeedButton9);
        e.DBLookupComboBox8.userChoose("Bancali");
        click(e.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(value("select Aspetto_ID from fattura where Id = 10"),
              value("select Id from FatturaAspetto where Descrizione = 'Bancali'"));
}

TEST_F(InvoiceEditor, AnAttachmentIsDeletedOnlyOnYes) {
    exec("insert into Fattura_Allegati (Fattura_Id, NomeAttachment) values (10, 'a.pdf'), (10, 'b.pdf')");
    edit(10, [&](TForm7& e) {
        e.PageControl1.userSelect(e.TabSheet5);
        EXPECT_EQ(form_DB->TableFatturaAllegati.fieldByName("NomeAttachment").asString(), "a.pdf");
        // The same click is answered first with No and then with Yes. If No deleted as well, both
        // attachments would be gone and b.pdf would not be found below.
        for (int answer : {ui::IDNO, ui::IDYES}) {
            backEnd.expectMessage("Sei sicuro di voler eliminare il Record dell'Allegato ?", answer,
                                  "Messaggio di avviso");
            click(e.spdEliminaAllegato);
        }
        EXPECT_EQ(stored("select NomeAttachment from Fattura_Allegati"), (std::vector<std::string>{"b.pdf"}));
        click(e.ToolBar1.spdIndietro);
    });
}

TEST_F(InvoiceEditor, TheExportStopsOnAnEmptyProgressiveAndTheMissingAttachmentFormSaysSo) {
    edit(10, [&](TForm7& e) {
        // Starts from another page, so that the move to the first page and the focus on the empty
        // field can be seen.
        e.PageControl1.setActivePage(&e.TabSheet6);
        backEnd.expectMessage("Attenzione manca il numero progressivo di trasmissione", ui::IDOK,
                              "Messaggio di errore");
        click(e.spdFatturaElettronica);
        EXPECT_EQ(e.PageControl1.activePage(), &e.TabSheet1);
        EXPECT_EQ(e.activeControl(), &e.DBEdit10);
        // This program is built without the attachment form.
        e.PageControl1.userSelect(e.TabSheet5);
        backEnd.expectMessage("Funzione non ancora disponibile", ui::IDOK, "Messaggio di avviso");
        click(e.spdInserisciAllegato);
        click(e.ToolBar1.spdIndietro);
    });
}

// The lines page: lines added from the article list, by code and free, found, deleted; the totals follow.
class InvoiceLinesPage : public InvoiceEditor {
protected:
    // Runs after the base constructor, which has already opened the datasets. It adds VAT rates,
    // articles and a three-instalment method, and sets up an invoice that starts at zero, liable
    // to withholding and stamp duty.
    InvoiceLinesPage() {
        i22 = id("insert into Iva (Descrizione, Iva) values ('22%', 22)");
        i10 = id("insert into Iva (Descrizione, Iva) values ('10%', 10)");
        n4 = id("insert into Iva (Descrizione, Iva, Pa_Natura_Codice) values ('Esente art. 10', 0, 'N4')");
        // Each article covers one case of the totals: A22 has a discount, B10 a price with three
        // decimals and E50 no VAT. X is cancelled and must not be found.
        exec("insert into prezziar (Id, Codice, Descrizione, Prezzo, Sconto, AliquotaIva, Iva_Id, Giacenza, "
             "Annullato) values (1, 'A22', 'Vaso', 45.5, 10, 22, " + i22 + ", 10, false), (2, 'B10', 'Bulbi', "
             "12.345, 0, 10, " + i10 + ", 10, false), (3, 'E50', 'Servizio', 50, 0, 0, " + n4 +
             ", 0, false), (4, 'X', 'Fuori listino', 1, 0, 22, " + i22 + ", 0, true)");
        exec("insert into ModPagamento (Id, Descrizione, NumeroScadenze, GG1Scadenza, GG2Scadenza, GG3Scadenza, "
             "FatturaFineMese) values (6, '30/60/90 fm', 3, 30, 60, 90, true)");
        // 15 January 2025, month first. Method 6 moves each due date to the end of its month.
        exec("update fattura set Data = #1/15/2025#, ModPagamento_Id = 6, TotImponibile = 0, TotImposta = 0, "
             "TotFattura = 0, RitAccontoAziende = true where Id = 10");
        option("RitenutaAcconto = true, MarcaDaBolloDocumenti = true, LimiteMaxMarcaBollo = 77.47, "
               "MarcaBolloVirtuale = true, ImportoMarcaBollo = 2, AliquotaIva = 22, Iva_Id = " + i22);
        // Articles and payment methods were read before these rows were added, so both are read
        // again.
        form_DB->Table1.requery();
        form_DB->TableModPaga.requery();
    }
    // The key belongs to the latest insert on the connection, so it is read before anything else
    // is inserted.
    std::string id(const std::string& sql) {
        exec(sql);
        return std::to_string(form_DB->Connessione.lastInsertId());
    }
    // Enter adds the article with this code as a new line, as the user does when typing codes one
    // after another.
    void byCode(TForm7& e, const std::string& code) {
        type(e.Edit1, code);
        pressKey(e.Edit1, ui::Key::Enter);
    }
    std::string i22, i10, n4;
};

// Taxable: 3 x 45,50 less 10 % = 122,85 at 22 %; 2 x 12,345 = 24,69 at 10 %; 50,00 exempt (N4): 197,54.
// VAT: 122,85 x 22 % = 27,027 and 24,69 x 10 % = 2,469, summed unrounded: 29,496 -> 29,50.
// Withholding 20 % of 197,54 = 39,508 -> 39,51; stamp 2,00 (taxable above 77,47), paid virtually.
// Total 197,54 + 29,50 - 39,51 + 2,00 = 189,53; three instalments at the ends of February, March and April of
// 63,18 + 63,18 + 63,17 (189,53 - 126,36).
TEST_F(InvoiceLinesPage, TheWorkedExampleTypedCodeByCode) {
    edit(10, [&](TForm7& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        // A repeated code makes a further line of one piece instead of raising a quantity, hence
        // six lines and not three.
        for (const char* code : {"A22", "A22", "A22", "B10", "B10", "E50"}) byCode(e, code);
        EXPECT_EQ(e.Edit1.text(), "");
        EXPECT_EQ(form_DB->Table4.recordCount(), 6);
        EXPECT_EQ(form_DB->Table4.fieldByName("Codice").asString(), "E50");
        EXPECT_EQ(e.DBEdit5.text(), "189,53");
        click(e.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(value("select TotImponibile, TotImposta, RitenutaAcconto, ImportoMarcaBollo, MarcaBolloVirtuale, "
                    "TotFattura from fattura where Id = 10"),
              "197,54|29,5|39,51|2|True|189,53");
    // 30, 60 and 90 days from 15 January lead to 14 February, 16 March and 15 April, each moved to
    // the end of its month.
    EXPECT_EQ(stored("select Importo, DataScadenza from FatturaScadenze where Fattura_ID = 10 order by Numero"),
              (std::vector<std::string>{"63,18|28/02/2025", "63,18|31/03/2025", "63,17|30/04/2025"}));
    // Each article line took its one piece out of stock.
    EXPECT_EQ(value("select Giacenza from prezziar where Id = 1"), "7");
}

TEST_F(InvoiceLinesPage, TheTotalsCountTheStoredLinesAndLeaveARefusedLinePending) {
    edit(10, [&](TForm7& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        byCode(e, "E50");
        db::Query& righe = form_DB->Table4;
        // Leaves the line in editing with quantity 7, while the archive still holds 1.
        righe.edit();
        righe.fieldByName("Um").setAsFloat(7);  // a line the line editor's checks refused
        e.recalculateTotals();
        EXPECT_EQ(righe.state(), db::DataSetState::Edit);
        EXPECT_EQ(value("select Um from fattdett"), "1");
        // The total uses the stored quantity: 1 x 50, not 7 x 50 = 350. Counting again neither
        // stores nor drops the pending line.
        EXPECT_EQ(e.DBEdit3.text(), "50,00");
        righe.cancel();
        click(e.ToolBar1.spdIndietro);
    });
}

TEST_F(InvoiceLinesPage, ACodeNoArticleHasAddsNothing) {
    edit(10, [&](TForm7& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        for (const char* code : {"Z9", "X"}) {  // unknown, and cancelled
            backEnd.expectMessage("Attenzione il codice non risulta in archivio!!!", ui::IDOK, "Messaggio di avviso");
            byCode(e, code);
            EXPECT_EQ(e.Edit1.text(), "");
        }
        EXPECT_TRUE(form_DB->Table4.isEmpty());
        // The article list must have the filter that hides cancelled articles, even after a search
        // that found nothing.
        EXPECT_EQ(form_DB->Table1.filter(), "annullato = false");
        click(e.ToolBar1.spdIndietro);
    });
}

TEST_F(InvoiceLinesPage, ChosenArticlesComeInTheListsSortAndNumberedAfterTheOthers) {
    for (bool increment : {true, false}) {
        SCOPED_TRACE(increment);
        option(std::string("IncrementaNumeroRigaArticoli = ") + (increment ? "true" : "false"));
        // The second round starts without the lines of the first, so its numbers do not depend on
        // them.
        exec("delete from fattdett");
        edit(10, [&](TForm7& e) {
            e.PageControl1.userSelect(e.TabSheet2);
            byCode(e, "E50");
            backEnd.onModal("Form2", [](ui::Form& f) {
                auto& list = static_cast<TForm2&>(f);
                ui::test::clickTitle(list.DBGrid1, 1);  // by description: Bulbi, Servizio, Vaso
                // The rows are chosen in the order 3, 1, 2, but the lines come in the order of the
                // sorted list: B10, E50, A22.
                ui::test::clickRow(list.DBGrid1, 3);
                ui::test::clickRow(list.DBGrid1, 1, {.ctrl = true});
                ui::test::clickRow(list.DBGrid1, 2, {.ctrl = true});
                click(list.spdAvanti);
            });
            click(e.spdInserisciDett);
            EXPECT_EQ(stored("select Codice, NumeroRiga from fattdett order by IDX"),
                      increment ? (std::vector<std::string>{"E50|1", "B10|2", "E50|3", "A22|4"})
                                : (std::vector<std::string>{"E50|1", "B10|1", "E50|1", "A22|1"}));
            EXPECT_EQ(form_DB->Table1.filter(), "annullato = false");
            // Leaving the list without a choice adds nothing.
            backEnd.onModal("Form2", [](ui::Form& f) { click(static_cast<TForm2&>(f).spdIndietro); });
            click(e.spdInserisciDett);
            EXPECT_EQ(form_DB->Table4.recordCount(), 4);
            click(e.ToolBar1.spdIndietro);
        });
        // The sort would stay on the shared dataset, and the next click on the same title would
        // then sort downwards and change the expected order.
        form_DB->Table1.setSort("");
    }
}

TEST_F(InvoiceLinesPage, F3FindsTheLineOfACodeAndLeavesTheCursorWhenNoneHasIt) {
    edit(10, [&](TForm7& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        for (const char* code : {"A22", "B10", "E50"}) byCode(e, code);
        type(e.Edit1, "B10");
        pressKey(e.Edit1, ui::Key::F3);
        EXPECT_EQ(form_DB->Table4.fieldByName("Codice").asString(), "B10");
        // Moves the cursor to E50, so that a search without a result can be told from one that
        // finds B10 again.
        ui::test::clickRow(e.DBGrid2, 3);
        e.Edit1.clear();
        type(e.Edit1, "b10");  // the whole code, case and all
        pressKey(e.Edit1, ui::Key::F3);
        // "b10" differs from the code in letter case, so no line matches and the cursor stays
        // where it was. No line is added either.
        EXPECT_EQ(form_DB->Table4.fieldByName("Codice").asString(), "E50");
        EXPECT_EQ(form_DB->Table4.recordCount(), 3);
        e.Edit1.clear();
        click(e.ToolBar1.spdIndietro);
    });
}

TEST_F(InvoiceLinesPage, DeletingALineAsksGivesTheStockBackAndTotalsAgain) {
    edit(10, [&](TForm7& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        for (const char* code : {"A22", "B10", "E50"}) byCode(e, code);
        // As the line editor leaves it: quantity 3, two more pieces out.
        exec("update fattdett set Um = 3 where Codice = 'A22'");
        // Entering the code took one piece, and these two make three, so the stock is 7 when the
        // line is deleted.
        exec("update prezziar set Giacenza = Giacenza - 2 where Id = 1");
        form_DB->Table4.requery();
        ui::test::clickRow(e.DBGrid2, 1);
        // With No the three lines must all remain.
        backEnd.expectMessage("Sei sicuro di voler eliminare la riga?", ui::IDNO, "Messaggio di avviso");
        click(e.spdEliminaDett);
        EXPECT_EQ(form_DB->Table4.recordCount(), 3);
        backEnd.expectMessage("Sei sicuro di voler eliminare la riga?", ui::IDYES, "Messaggio di avviso");
        click(e.spdEliminaDett);
        EXPECT_EQ(stored("select Codice from fattdett order by IDX"), (std::vector<std::string>{"B10", "E50"}));
        // After the deletion the cursor is on the line that followed the deleted one.
        EXPECT_EQ(form_DB->Table4.fieldByName("Codice").asString(), "B10");
        // 12,345 at 10 % and 50,00 exempt: 62,35; VAT 1,23; withholding 12,47; stamp 0 (not above 77,47).
        EXPECT_EQ(e.DBEdit3.text(), "62,35");
        // 62,35 + 1,23 - 12,47 = 51,11, with no stamp added.
        EXPECT_EQ(e.DBEdit5.text(), "51,11");
        click(e.ToolBar1.spdIndietro);
    });
    // The whole quantity of the line goes back, 7 + 3 = 10, and not just the one piece taken when
    // the code was entered.
    EXPECT_EQ(value("select Giacenza from prezziar where Id = 1"), "10");
}

TEST_F(InvoiceLinesPage, AFreeLineOpensTheLineEditorWhoseAnnullaDeletesItWithoutAsking) {
    edit(10, [&](TForm7& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        backEnd.onModal("frmModificaFatture", [&](ui::Form& f) {
            auto& riga = static_cast<TfrmModificaFatture&>(f);
            // The free line is stored before its editor opens, with quantity 1, price 1 and the
            // VAT rate from the options; its total of 1,22 includes the tax. Type A marks a line
            // without an article.
            EXPECT_TRUE(riga.spdAnnulla.visible());
            EXPECT_EQ(value("select Descrizione, Um, ValoreUnitario, AliquotaIva, TipoRiga, ValoreTotale from fattdett"),
                      "Articolo da inserire|1|1|22|A|1,22");
            // No message is announced here, because cancelling a line just added needs no
            // confirmation.
            click(riga.spdAnnulla);
        });
        click(e.spdArticoloNonArchivio);
        EXPECT_TRUE(stored("select IDX from fattdett").empty());

        // An existing line: no Annulla.
        byCode(e, "B10");
        backEnd.onModal("frmModificaFatture", [&](ui::Form& f) {
            auto& riga = static_cast<TfrmModificaFatture&>(f);
            EXPECT_FALSE(riga.spdAnnulla.visible());
            EXPECT_EQ(form_DB->Table4.fieldByName("Codice").asString(), "B10");
            click(riga.spdIndietro);
        });
        // A double click opens the same editor on the existing line, this time without Annulla.
        dblClick(e.DBGrid2);
        click(e.ToolBar1.spdIndietro);
    });
}

// The worked example again, the quantities typed into the line editor: its save totals the invoice.
TEST_F(InvoiceLinesPage, TheWorkedExampleWithQuantitiesFromTheLineEditor) {
    edit(10, [&](TForm7& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        for (const char* code : {"A22", "B10", "E50"}) byCode(e, code);
        // Rows are counted from 1 in the order of entry: A22 gets 3 pieces and B10 gets 2. E50
        // keeps its single piece, so the totals must equal those of the six separate lines.
        for (auto [row, quantity] : {std::pair{1, "3"}, std::pair{2, "2"}}) {
            ui::test::clickRow(e.DBGrid2, row);
            // The script runs later, inside the click below, so it holds its own copy of quantity.
            backEnd.onModal("frmModificaFatture", [quantity = quantity](ui::Form& f) {
                auto& riga = static_cast<TfrmModificaFatture&>(f);
                // The field still shows the quantity 1 and is emptied first, so that the typed
                // digits replace it.
                riga.DBEdit2.clear();
                type(riga.DBEdit2, quantity);
                click(riga.spdIndietro);
            });
            click(e.spdAvantiDett);
        }
        // The totals are already right when the line editor closes, before the invoice itself is
        // left.
        EXPECT_EQ(e.DBEdit3.text(), "197,54");
        EXPECT_EQ(e.DBEdit5.text(), "189,53");
        click(e.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(value("select TotImponibile, TotImposta, RitenutaAcconto, ImportoMarcaBollo, TotFattura from fattura "
                    "where Id = 10"),
              "197,54|29,5|39,51|2|189,53");
    EXPECT_EQ(stored("select Importo from FatturaScadenze where Fattura_ID = 10 order by Numero"),
              (std::vector<std::string>{"63,18", "63,18", "63,17"}));
}

// An invoice beyond 2^31 cents: 1.500 x 12.345,677 = 18.518.515,50 less 3,25 % (601.851,75375) =
// 17.916.663,74625 -> 17.916.663,75 taxable; VAT 22 % of the unrounded 17.916.663,74625 = 3.941.666,024175 ->
// 3.941.666,02; total 21.858.329,77 in three instalments of 21.858.329,77 / 3 = 7.286.109,923 -> 7.286.109,92,
// the last taking the rest: 21.858.329,77 - 14.572.219,84 = 7.286.109,93.
TEST_F(InvoiceLinesPage, AnInvoiceAboveTwentyOneMillionSavesItsInstalmentsAndReloads) {
    exec("insert into prezziar (Id, Codice, Descrizione, Prezzo, Sconto, AliquotaIva, Iva_Id, Giacenza, Annullato) "
         "values (5, 'M1', 'Impianto', 12345.677, 3.25, 22, " + i22 + ", 2000, false)");
    exec("insert into ModPagamento (Id, Descrizione, NumeroScadenze, GG1Scadenza, GG2Scadenza, GG3Scadenza) values "
         "(7, '30/60/90', 3, 30, 60, 90)");
    // Switches off withholding and, with the next line, the stamp, so that the total is just
    // taxable amount plus VAT.
    exec("update fattura set ModPagamento_Id = 7, RitAccontoAziende = false where Id = 10");
    option("MarcaDaBolloDocumenti = false");
    form_DB->Table1.requery();
    form_DB->TableModPaga.requery();
    edit(10, [&](TForm7& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        byCode(e, "M1");
        backEnd.onModal("frmModificaFatture", [](ui::Form& f) {
            auto& riga = static_cast<TfrmModificaFatture&>(f);
            riga.DBEdit2.clear();
            type(riga.DBEdit2, "1500");
            click(riga.spdIndietro);
        });
        click(e.spdAvantiDett);
        EXPECT_EQ(e.DBEdit3.text(), "17.916.663,75");
        EXPECT_EQ(e.DBEdit5.text(), "21.858.329,77");
        click(e.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(value("select TotImponibile, TotImposta, TotFattura from fattura where Id = 10"),
              "17916663,75|3941666,02|21858329,77");
    // The invoice has one line, so the line's total including VAT must equal the invoice's total
    // to the cent.
    EXPECT_EQ(value("select Um, ValoreTotale from fattdett where Codice = 'M1'"), "1500|21858329,77");
    EXPECT_EQ(stored("select Importo from FatturaScadenze where Fattura_ID = 10 order by Numero"),
              (std::vector<std::string>{"7286109,92", "7286109,92", "7286109,93"}));
    // The code took 1 piece and the change from 1 to 1500 another 1499: 2000 - 1500 = 500.
    EXPECT_EQ(value("select Giacenza from prezziar where Id = 5"), "500");
    // Reloaded, the editor shows the same totals and the instalments stay as they were.
    edit(10, [&](TForm7& e) {
        EXPECT_EQ(e.DBEdit5.text(), "21.858.329,77");
        EXPECT_EQ(form_DB->TableFatturaScadenze.recordCount(), 3);
        click(e.ToolBar1.spdIndietro);
    });
    // Opening and leaving the invoice must not split the total again: the extra cent stays on the
    // last instalment.
    EXPECT_EQ(stored("select Importo from FatturaScadenze where Fattura_ID = 10 order by Numero"),
              (std::vector<std::string>{"7286109,92", "7286109,92", "7286109,93"}));
}

// A line imported from a contract row: the row took the stock, so the line never moves it, neither when the line
// editor changes its quantity (1 -> 3) nor when the line or the invoice is deleted. The vase's stock stays 10.
TEST_F(InvoiceLinesPage, AContractRowsLineNeverMovesStock) {
    exec("insert into ContrattiTestata (Id, Numero, Data, Cliente_ID) values (40, 12, #1/2/2025#, 1)");
    exec("insert into ContrattiRighe (IDX, Testata_ID, NumeroRiga, DataInizioPeriodo, DataFinePeriodo, Descrizione, "
         "TipoRiga, Articolo_ID, Codice, Um, ValoreUnitario, Sconto, AliquotaIva, Iva_Id, Fatturato) values (41, 40, 1, "
         "#1/1/2025#, #12/31/2025#, 'Vaso', 'N', 1, 'A22', 1, 45.5, 0, 22, " + i22 + ", false)");
    // Used twice in the script. The second import can succeed because deleting the line makes the
    // contract row billable again.
    const auto importa = [&](TForm7& e) {
        e.PageControl1.userSelect(e.TabSheet4);
        backEnd.expectMessage("Riga 1 del Contratto n° 12 importata: 1 riga.", ui::IDOK, "Messaggio di avviso");
        e.DBLookupComboBox13.userChoose(1);
        // ContrattoRiga_ID is the mark by which the later steps recognise that this line must not
        // move stock.
        EXPECT_EQ(value("select Um, ContrattoRiga_ID from fattdett where NumFatt = 10"), "1|41");
        e.PageControl1.userSelect(e.TabSheet2);
    };
    edit(10, [&](TForm7& e) {
        importa(e);
        backEnd.onModal("frmModificaFatture", [](ui::Form& f) {
            auto& riga = static_cast<TfrmModificaFatture&>(f);
            riga.DBEdit2.clear();
            type(riga.DBEdit2, "3");
            click(riga.spdIndietro);
        });
        click(e.spdAvantiDett);
        // The new quantity is stored, so the unchanged stock below is not due to a refused save.
        EXPECT_EQ(value("select Um from fattdett where NumFatt = 10"), "3");
        EXPECT_EQ(value("select Giacenza from prezziar where Id = 1"), "10");
        backEnd.expectMessage("Sei sicuro di voler eliminare la riga?", ui::IDYES, "Messaggio di avviso");
        click(e.spdEliminaDett);
        EXPECT_TRUE(stored("select IDX from fattdett").empty());
        EXPECT_EQ(value("select Giacenza from prezziar where Id = 1"), "10");
        // Imported again so that the invoice has such a line when the whole invoice is deleted.
        importa(e);
        click(e.ToolBar1.spdIndietro);
    });
    // Called directly, because the fixture's List removes just the header row and would move no
    // stock in any case.
    sales::EliminaFattura(form_DB->Connessione, 10);
    EXPECT_EQ(value("select Giacenza from prezziar where Id = 1"), "10");
    // Deleting the invoice also frees the contract row, so it can be billed again.
    EXPECT_EQ(value("select Fatturato from ContrattiRighe where IDX = 41"), "False");
}

}  // namespace
