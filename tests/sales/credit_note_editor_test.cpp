// The credit-note editor and its line editor as a user drives them, with the real list and invoice search: the
// reference invoice found and its lines imported (twice), stock back and forth, the totals, the checks, Annulla of
// a new note, the payment method emptied, the window closed by its frame.
#include "sales/TfrmNotaCredito.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accounting/forms.h"
#include "platform/os/datetime.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "platform/ui/test_db.h"
#include "registries/forms.h"
#include "sales/TfrmGrigliaNoteCredito.h"
#include "sales/TfrmModificaNotaCreditoRighe.h"
#include "sales/TfrmTrovaFattura.h"
#include "sales/forms.h"
#include "shared/Tform_DB.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"

namespace {

using ui::test::click;
using ui::test::pressKey;
using ui::test::type;

// Each test has the registries, accounting and sales windows on an archive with a customer, a
// price list, invoice 10 with three lines and credit note 20, still without lines or reference.
// Notes and invoices share the table fattura, told apart by FattNota. Windows are modal, so a
// script for a window and the messages it will meet are registered first, and the click or open
// that follows runs them and returns once the window is closed.
class CreditNoteEditorTest : public ::testing::Test {
protected:
    struct MainWindow : ui::Form {
        explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
        ui::MaskEdit maskDa{this, "maskDa", "!99/99/0000;1;_"};
    };

    CreditNoteEditorTest() {
        app.createForm(mainWindow);
        // The forms come from the lists the program itself registers, with the data module named
        // before them. form_DB can be used from create onwards.
        std::vector<std::string> names{"form_DB"};
        for (const auto& part : {registries::forms(), accounting::forms(), sales::forms()})
            for (const ui::FormEntry& e : part) names.push_back(e.name);
        programForms().create(app, names);
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
        // Different names, so a test can tell which one is shown: the customer box uses Rossi
        // Mario, the documents carry Mario Rossi.
        exec("insert into Clienti (Id, Cliente, NominativoVisualizzato, NominativoDocumenti, Iva, Pagamento_ID, "
             "PubblicaAmministrazione, ScissionePagamenti, Annullato) values "
             "(1, 'Rossi', 'Rossi Mario', 'Mario Rossi', '01234567897', 0, false, false, false)");
        exec("insert into ModPagamento (Id, Descrizione, NumeroScadenze, GG1Scadenza) values (4, 'Rimessa 30', 1, 30)");
        i22 = id("insert into Iva (Descrizione, Iva) values ('22%', 22)");
        const std::string i10 = id("insert into Iva (Descrizione, Iva) values ('10%', 10)");
        const std::string n4 =
            id("insert into Iva (Descrizione, Iva, Pa_Natura_Codice) values ('Esente art. 10', 0, 'N4')");
        exec("insert into prezziar (Id, Codice, Descrizione, Prezzo, AliquotaIva, Iva_Id, Giacenza, Annullato) "
             "values (1, 'A22', 'Vaso', 45.5, 22, " + i22 + ", 10, false), (2, 'B10', 'Bulbi', 12.345, 10, " + i10 +
             ", 10, false), (3, 'E50', 'Servizio', 50, 0, " + n4 + ", 0, false)");
        // The invoice the note refers to: 3 vases less 10 %, 2 bulbs, a service, and a free line.
        exec("insert into fattura (Id, Num, SerieFatturazione, Data, Cliente_ID, Cliente, ModPagamento_Id, Carico, "
             "FattNota, Storico) values (10, 5, 'A', #3/10/2024#, 1, 'Mario Rossi', 4, false, false, false)");
        // Um holds the quantity: 3 x 45,5 = 136,5, less 10 % gives 122,85. The 10 that the insert
        // puts after these values is NumFatt, which ties the line to its invoice.
        for (const std::string& v :
             {"1, 1, 'A22', 'Vaso', 1, 'N', 3, 45.5, 10, 122.85, 22, " + i22,
              "2, 2, 'B10', 'Bulbi', 2, 'N', 2, 12.345, 0, 24.69, 10, " + i10,
              "3, 3, 'E50', 'Servizio', 3, 'N', 1, 50, 0, 50, 0, " + n4})
            exec("insert into fattdett (IDX, NumeroRiga, Codice, Descrizione, Articolo_ID, TipoRiga, Um, "
                 "ValoreUnitario, Sconto, TotaleImponibile, AliquotaIva, Iva_Id, NumFatt) values (" + v + ", 10)");
        // The note starts complete, with date, number, payment method and customer, so Indietro
        // can save it unless a test takes something away.
        exec("insert into fattura (Id, Num, Data, Cliente_ID, Cliente, ModPagamento_Id, TotImponibile, TotImposta, "
             "TotFattura, Carico, FattNota, Storico, NonNumerare) values "
             "(20, 1, #3/20/2024#, 1, 'Mario Rossi', 4, 0, 0, 0, false, true, false, false)");
        // The AliquotaIva of 22 given here is the rate a free line starts with. With
        // RitenutaAcconto and MarcaDaBolloDocumenti off, the expected totals are plain taxable
        // plus VAT.
        option("IncrementaNumeroRigaArticoli = true, RitenutaAcconto = false, MarcaDaBolloDocumenti = false, "
               "DuplicaFatturazioneInPrimaNota = true, AliquotaIva = 22, Iva_Id = " + i22);
        // Opened after the inserts, since an open table shows the rows that were there when it was
        // opened or last requeried.
        for (db::Query* q : {&form_DB->Table1, &form_DB->Table2, &form_DB->Table5, &form_DB->Table7, &form_DB->Table8,
                             &form_DB->Table12, &form_DB->TableModPaga, &form_DB->TableOpzioni, &form_DB->TablePorto,
                             &form_DB->TableAspetto, &form_DB->TableGriglie, &form_DB->TableIva,
                             &form_DB->TableReparti, &form_DB->TableNotaCredito, &form_DB->TableTempStampa,
                             &form_DB->TablePersonalizzazioni})
            q->open();
        mainWindow->show();
    }
    ~CreditNoteEditorTest() override {
        // An expected message that never appeared fails the test here. The body of a destructor
        // runs before the members go, so backEnd can still be asked.
        EXPECT_TRUE(backEnd.unmet().empty()) << (backEnd.unmet().empty() ? "" : backEnd.unmet().front());
    }

    // Dates go between # signs with the month first: #3/10/2024# is the 10 March that reads back
    // as 10/03/2024.
    void exec(const std::string& jet) { form_DB->Connessione.execute(jet); }
    std::string id(const std::string& sql) {
        exec(sql);
        return std::to_string(form_DB->Connessione.lastInsertId());
    }
    void option(const std::string& assignments) {
        exec("update opzioni set " + assignments);
        // An open TableOpzioni would go on showing the old settings without the requery; the
        // constructor's call comes before it is opened.
        if (form_DB->TableOpzioni.active()) form_DB->TableOpzioni.requery();
    }
    std::vector<std::string> stored(const std::string& sql) {
        // A query of its own sees what has been written to the database, not the edits still
        // pending in the window's tables. That is how the tests tell saved from merely typed.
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
    std::string value(const std::string& sql) {
        const std::vector<std::string> rows = stored(sql);
        // No row reads as (none), which keeps it apart from a row whose field is empty.
        return rows.empty() ? "(none)" : rows.front();
    }
    std::string stock() { return value("select Giacenza from prezziar where Id = 1") + " " +
                                 value("select Giacenza from prezziar where Id = 2") + " " +
                                 value("select Giacenza from prezziar where Id = 3"); }
    // The editor on note `id`, as the list's Avanti opens it, with the script acting while it is shown.
    void edit(long long id, const std::function<void(TfrmNotaCredito&)>& script) {
        // Two windows, one inside the other: the list's script registers the editor's and clicks
        // Avanti, which returns when the editor has closed, and then closes the list. A script
        // must therefore end by closing the editor. The captures by reference stay valid because
        // the open at the end does not return before the list is closed.
        backEnd.onModal("frmGrigliaNoteCredito", [&](ui::Form& l) {
            ASSERT_TRUE(form_DB->TableNotaCredito.locate("Id", db::Value(id)));
            backEnd.onModal("frmNotaCredito",
                            [script](ui::Form& form) { script(static_cast<TfrmNotaCredito&>(form)); });
            click(frmGrigliaNoteCredito->ToolBar1.spdAvanti);
            EXPECT_FALSE(frmNotaCredito->visible());
            l.close();
        });
        // Tests change the note by SQL before calling this, and the requery makes the table see it
        // before locate looks for the row.
        form_DB->TableNotaCredito.requery();
        frmGrigliaNoteCredito->open();
    }
    void onLineEditor(const std::function<void(TfrmModificaNotaCreditoRighe&)>& script) {
        backEnd.onModal("frmModificaNotaCreditoRighe",
                        [script](ui::Form& f) { script(static_cast<TfrmModificaNotaCreditoRighe&>(f)); });
    }
    void importa(TfrmNotaCredito& e) {
        backEnd.expectMessage("Importazione avvenuta con successo !", ui::IDOK, "Messaggio di Conferma");
        click(e.btnImporta);
    }

    // The order of the members matters: the archive outlives the application, and backEnd has to
    // exist before app, which is built on it and destroyed before it.
    testing_support::ArchiveFixture archive;
    MainWindow* mainWindow = nullptr;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
    std::string i22;
};

TEST_F(CreditNoteEditorTest, ItsTabsButtonsAndGrids) {
    edit(20, [](TfrmNotaCredito& e) {
        EXPECT_EQ(e.caption(), "Note di Credito");
        EXPECT_EQ(e.helpContext, 5100);
        std::vector<std::string> pages, buttons, columns;
        for (ui::TabSheet* p : e.PageControl1.pages()) pages.push_back(p->caption);
        EXPECT_EQ(pages, (std::vector<std::string>{"Testata     ", "  Righe  ", "  Accompagnatoria  ", "Allegati",
                                                   "   Altro   "}));
        for (ui::Control* c : e.ToolBar1.children())
            if (c->visible()) buttons.push_back(static_cast<ui::SpeedButton*>(c)->caption());
        // Hidden buttons are left out; Annulla is missing because the note is not a new one.
        EXPECT_EQ(buttons, (std::vector<std::string>{"Aiuto", "prima nota", "Esporta xml", "Stampa", "Indietro"}));
        for (int i = 0; i < e.DBGrid1.columnCount(); ++i) columns.push_back(e.DBGrid1.column(i).title);
        EXPECT_EQ(columns, (std::vector<std::string>{"Quantita", "Codice", "Descrizione", "Valore Unitario", "Iva",
                                                     "Sconto", "Totale", "N°Riga", "Note"}));
        EXPECT_EQ(e.DBGrid3.hint, "Modifica e visualizza le date relative alla scadenza dei pagamenti");
        std::string gridLabel;
        // The label is recognised by the control it gives the focus to; if none pointed to
        // DBGrid3, the caption would stay empty and the comparison fail.
        for (ui::Control* c : e.GroupBox1.children())
            if (auto* l = dynamic_cast<ui::Label*>(c); l && l->focusControl == &e.DBGrid3) gridLabel = l->caption();
        EXPECT_EQ(gridLabel, "Scadenza Pagamenti");
        EXPECT_EQ(e.DBLookupComboBox3.text(), "Rossi Mario");
        click(e.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(frmModificaNotaCreditoRighe->caption(), "Modifica Nota di Credito");
    EXPECT_EQ(frmModificaNotaCreditoRighe->helpContext, 2850);
    EXPECT_EQ(frmModificaNotaCreditoRighe->Label10.caption(), "Contabilità conto");
}

// The reference found among the customer's invoices, its lines imported twice, a line deleted and one changed in
// the line editor; the stock follows every step.
//
// Lines after the import: a free line 1 x 1,00 at 22 %, then 3 x 45,50 less 10 % = 122,85 at 22 %,
// 2 x 12,345 = 24,69 at 10 %, 50,00 exempt. Taxable 198,54; VAT 0,22 + 27,027 + 2,469 = 29,716 -> 29,72;
// total 228,26, one instalment. Without the vases: taxable 75,69, VAT 0,22 + 2,469 = 2,689 -> 2,69, total 78,38.
TEST_F(CreditNoteEditorTest, AReferenceInvoiceItsLinesImportedTwiceAndTheStock) {
    edit(20, [&](TfrmNotaCredito& e) {
        backEnd.onModal("frmTrovaFattura", [](ui::Form&) {
            EXPECT_EQ(form_DB->TableTrovaFattura.recordCount(), 1);  // the note itself is no invoice
            click(frmTrovaFattura->spdAvanti);
        });
        click(e.Button3);
        EXPECT_EQ(e.DBText1.caption(), "5");
        EXPECT_EQ(e.DBText2.caption(), "A");
        // Stored with the note's checks (the note is complete).
        EXPECT_EQ(value("select NCFattIDRif, NCFattNumRif, NCFatSerieRif, NCFattDataRif from fattura where Id = 20"),
                  "10|5|A|10/03/2024");

        e.PageControl1.userSelect(e.TabSheet2);
        // Indietro without typing keeps the fresh line as it was made. Its empty Fattura_ID marks
        // it as not imported.
        onLineEditor([](TfrmModificaNotaCreditoRighe& r) {
            EXPECT_TRUE(r.spdAnnulla.visible());
            click(r.spdIndietro);
        });
        click(e.spdArticoloNonArchivio);
        EXPECT_EQ(value("select NumeroRiga, Descrizione, Fattura_ID from NotaCreditoRighe"), "1|Articolo da inserire|");

        e.PageControl1.userSelect(e.TabSheet1);
        // The second import has to replace the first one's lines: with them added again there
        // would be seven rows and a stock of 16 14 2. The free line, which has no Fattura_ID,
        // stays as number 1.
        for (int volta = 0; volta < 2; ++volta) {
            SCOPED_TRACE(volta);
            importa(e);
            EXPECT_EQ(stored("select NumeroRiga, Codice, Um, Fattura_ID from NotaCreditoRighe where NotaCredito_ID = "
                             "20 order by NumeroRiga"),
                      (std::vector<std::string>{"1||1|", "2|A22|3|10", "3|B10|2|10", "4|E50|1|10"}));
            // A credit note brings goods back: 10 + 3, 10 + 2 and 0 + 1.
            EXPECT_EQ(stock(), "13 12 1");
            EXPECT_EQ(form_DB->TableNCRighe.recordCount(), 4);
            EXPECT_EQ(e.DBText5.caption(), "228,26");
        }
        EXPECT_EQ(value("select Note from NotaCreditoRighe where Codice = 'A22'"),
                  " Fattura numero: 5 Serie: A Data: 10/03/2024");
        // Read from the database while the window is still open: the import stores the totals and
        // does not wait for Indietro.
        EXPECT_EQ(value("select TotImponibile, TotImposta, TotFattura from fattura where Id = 20"),
                  "198,54|29,72|228,26");
        EXPECT_EQ(stored("select Importo from FatturaScadenze where Fattura_ID = 20"),
                  (std::vector<std::string>{"228,26"}));

        // The vases deleted: their quantity leaves the stock again.
        e.PageControl1.userSelect(e.TabSheet2);
        // Row 2 is the line of vases, after the free line. The check that follows is fatal because
        // the later steps would delete whatever line is current.
        ui::test::clickRow(e.DBGrid1, 2);
        ASSERT_EQ(form_DB->TableNCRighe.fieldByName("Codice").asString(), "A22");
        backEnd.expectMessage("Sei sicuro di voler eliminare il record ?", ui::IDNO, "Messaggio di avviso");
        click(e.spdEliminaDett);
        EXPECT_EQ(stock(), "13 12 1");
        backEnd.expectMessage("Sei sicuro di voler eliminare il record ?", ui::IDYES, "Messaggio di avviso");
        click(e.spdEliminaDett);
        EXPECT_EQ(stock(), "10 12 1");
        EXPECT_EQ(e.DBEdit5.text(), "78,38");

        // The bulbs from 2 to 5 and back to 1 in the line editor: the stock takes the difference each time.
        for (auto [quantita, giacenza] : {std::pair{"5", "10 15 1"}, std::pair{"1", "10 11 1"}}) {
            ASSERT_TRUE(form_DB->TableNCRighe.locate("Codice", db::Value(std::string("B10"))));
            onLineEditor([quantita = quantita](TfrmModificaNotaCreditoRighe& r) {
                // Annulla belongs to a line just added, where it deletes it; on an existing one it
                // is hidden.
                EXPECT_FALSE(r.spdAnnulla.visible());
                r.DBEdit2.clear();
                type(r.DBEdit2, quantita);
                click(r.spdIndietro);
            });
            click(e.spdAvantiDett);
            EXPECT_EQ(stock(), giacenza);
        }
        click(e.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(value("select FattNota, Carico from fattura where Id = 20"), "True|False");
}

TEST_F(CreditNoteEditorTest, ImportingWithoutAReferenceOrWithoutACustomerSaysSo) {
    exec("update fattura set Cliente_ID = null where Id = 20");
    edit(20, [&](TfrmNotaCredito& e) {
        // The reference is asked for first, although the customer is missing as well.
        backEnd.expectMessage("Attenzione E' necessario trovare e scegliere una fattura prima di poterne importare le "
                              "righe", ui::IDOK, "Messaggio di errore");
        click(e.btnImporta);
        backEnd.expectMessage("Attenzione E' necessario scegliere il Cliente prima di poter proseguire", ui::IDOK,
                              "Messaggio di errore");
        click(e.Button3);
        EXPECT_TRUE(stored("select IDX from NotaCreditoRighe").empty());
        // Marked as unchanged, the note can be left without the checks, which would refuse it for
        // want of a customer.
        e.modified = false;
        click(e.ToolBar1.spdIndietro);
    });
}

// The save's checks in their order, the first page's checks (which save nothing) on leaving it, and the frame.
TEST_F(CreditNoteEditorTest, TheChecksOfTheSaveAndOfTheFirstPage) {
    // Each case lacks one thing fewer than the one before, so the message names the first check to
    // fail: date, payment method, number, customer.
    const struct Case {
        const char* update;
        const char* message;
    } cases[] = {
        {"Data = null, Num = null, ModPagamento_Id = null, Cliente_ID = null", "Attenzione manca la data"},
        {"Num = null, ModPagamento_Id = null, Cliente_ID = null", "Attenzione manca la Modalità di pagamento"},
        {"Num = null, Cliente_ID = null", "Attenzione manca il numero di nota credito"},
        {"Cliente_ID = null", "Attenzione manca il Cliente"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Everything is put back before the case takes its part away, so no case depends on the
        // one before. IdMarcaBollo is emptied too, or the M1 saved last time would hide a save
        // that failed.
        exec("update fattura set Data = #3/20/2024#, Num = 1, ModPagamento_Id = 4, Cliente_ID = 1, IdMarcaBollo = null "
             "where Id = 20");
        exec(std::string("update fattura set ") + c.update + " where Id = 20");
        edit(20, [&](TfrmNotaCredito& e) {
            // Typing marks the note as changed, which is what makes Indietro run the checks.
            type(e.DBEdit7, "M1");
            backEnd.expectMessage(c.message, ui::IDOK, "Messaggio di errore");
            click(e.ToolBar1.spdIndietro);
            EXPECT_TRUE(e.visible());
            EXPECT_EQ(e.PageControl1.activePage(), &e.TabSheet1);
            // Completed, the note is saved and the window closes.
            db::Query& n = form_DB->TableNotaCredito;
            // The missing values go into the table the window edits, not through SQL, so the edit
            // already under way with M1 is kept and saved with them.
            n.edit();
            n.fieldByName("Data").setAsDateTime(os::encodeDate(2024, 3, 20));
            n.fieldByName("Num").setAsInteger(1);
            n.fieldByName("ModPagamento_Id").setAsInteger(4);
            n.fieldByName("Cliente_ID").setAsInteger(1);
            click(e.ToolBar1.spdIndietro);
        });
        EXPECT_EQ(value("select IdMarcaBollo from fattura where Id = 20"), "M1");
    }

    // Leaving the first page checks number, date and customer and stores nothing; the customer's check names it.
    const struct PageCase {
        const char* update;
        const char* message;
    } pages[] = {
        {"Num = null, Data = null", "Attenzione: Prima di inserire le righe è necessario salvare il numero di Nota "
                                    "Credito!!!"},
        {"Data = null", "Attenzione: Prima di inserire le righe è necessario salvare la data di Nota Credito!!!"},
        {"Cliente_ID = null", "Attenzione: Prima di inserire le righe è necessario salvare la Fattura di "
                              "riferimento!!!"},
    };
    // Here the number is checked before the date, the other way round from the save: the first
    // case lacks both and is told about the number.
    for (const PageCase& c : pages) {
        SCOPED_TRACE(c.message);
        exec("update fattura set Data = #3/20/2024#, Num = 1, ModPagamento_Id = 4, Cliente_ID = 1 where Id = 20");
        exec(std::string("update fattura set ") + c.update + " where Id = 20");
        edit(20, [&](TfrmNotaCredito& e) {
            backEnd.expectMessage(c.message, ui::IDOK, "Messaggio di Avviso!!");
            e.PageControl1.userSelect(e.TabSheet2);
            // GroupBox2 stays hidden until the first page passes, as the complete note further
            // down shows.
            EXPECT_FALSE(e.GroupBox2.visible());
            e.modified = false;
            click(e.ToolBar1.spdIndietro);
        });
    }

    // Closed by its frame, a note is neither checked nor saved: an incomplete one closes without a message, a
    // complete one keeps what was stored.
    exec("update fattura set Data = #3/20/2024#, Num = null, ModPagamento_Id = 4, Cliente_ID = 1 where Id = 20");
    edit(20, [&](TfrmNotaCredito& e) {
        type(e.DBEdit7, "M2");
        EXPECT_TRUE(e.close());
    });
    // M1 is left from the last case of the first loop; M2, typed and not saved, must not have
    // replaced it.
    EXPECT_EQ(value("select IdMarcaBollo from fattura where Id = 20"), "M1");
    exec("update fattura set Data = #3/20/2024#, Num = 1, ModPagamento_Id = 4, Cliente_ID = 1 where Id = 20");
    edit(20, [&](TfrmNotaCredito& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        EXPECT_TRUE(e.GroupBox2.visible());
        e.PageControl1.userSelect(e.TabSheet5);
        type(e.DBEdit13, "Reso merce");
        EXPECT_TRUE(e.close());
    });
    // The row is there and its Causale is empty; a missing row would read (none).
    EXPECT_EQ(value("select Causale from fattura where Id = 20"), "");
}

// Backspace on the payment method: the instalments still owed go with their cash-book rows, the paid one stays.
TEST_F(CreditNoteEditorTest, BackspaceOnThePaymentMethodKeepsThePaidInstalment) {
    // One instalment of 30 paid and one of 20 owed, each with its row in finanzia.
    // FatturaScadenze_Id is the link by which the owed one's row must go along with it.
    const std::string pagata = id("insert into FatturaScadenze (Fattura_ID, Numero, Tipo, Importo, Pagato, "
                                  "DataPagamento) values (20, 1, 'N', 30, true, #4/1/2024#)");
    const std::string dovuta =
        id("insert into FatturaScadenze (Fattura_ID, Numero, Tipo, Importo, Pagato) values (20, 2, 'N', 20, false)");
    exec("insert into finanzia (Fattura_ID, Tipo, Uscita, FatturaScadenze_Id) values (20, '2', 30, " + pagata + ")");
    exec("insert into finanzia (Fattura_ID, Tipo, Uscita, FatturaScadenze_Id) values (20, '2', 20, " + dovuta + ")");
    edit(20, [&](TfrmNotaCredito& e) {
        backEnd.expectMessage("Attenzione: la nota di credito ha 1 rata già pagata, che è stata mantenuta.", ui::IDOK,
                              "Messaggio di avviso");
        pressKey(e.DBLookupComboBox6, ui::Key::Backspace);
        EXPECT_EQ(stored("select Id from FatturaScadenze where Fattura_ID = 20"), (std::vector<std::string>{pagata}));
        EXPECT_EQ(stored("select FatturaScadenze_Id from finanzia where Fattura_ID = 20"),
                  (std::vector<std::string>{pagata}));
        EXPECT_EQ(form_DB->TableFatturaScadenze.recordCount(), 1);
        backEnd.expectMessage("Attenzione manca la Modalità di pagamento", ui::IDOK, "Messaggio di errore");
        click(e.ToolBar1.spdIndietro);
        EXPECT_TRUE(e.visible());
        // The note has no lines and a total of 0, and 30,00 is already paid, so choosing the
        // method again leaves nothing to spread over new instalments. The message is registered
        // before both the choice and the click.
        backEnd.expectMessage("Attenzione: la nota di credito ha 1 rata già pagata, che è stata mantenuta con i "
                              "pagamenti registrati (30,00): non resta alcun importo da ripartire in nuove scadenze.",
                              ui::IDOK, "Messaggio di avviso");
        e.DBLookupComboBox6.userChoose("Rimessa 30");
        click(e.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(value("select ModPagamento_Id from fattura where Id = 20"), "4");
}

// Annulla of a note just made by the list's Aggiungi: the note goes through the list's delete, without asking.
TEST_F(CreditNoteEditorTest, AnnullaOfANewNoteDeletesIt) {
    option("ModPagamento_Id = 4");
    const std::string prima = value("select count(*) from fattura where FattNota = true");
    // The edit helper cannot serve here, since it opens an existing note through Avanti; Aggiungi
    // makes a new one.
    backEnd.onModal("frmGrigliaNoteCredito", [&](ui::Form& l) {
        backEnd.onModal("frmNotaCredito", [&](ui::Form& f) {
            auto& e = static_cast<TfrmNotaCredito&>(f);
            EXPECT_TRUE(e.ToolBar1.spdAnnulla.visible());
            // The new note is already stored while the editor is open, which is why Annulla has to
            // delete it rather than just close.
            EXPECT_EQ(value("select count(*) from fattura where FattNota = true"), std::to_string(std::stoi(prima) + 1));
            type(e.DBEdit7, "da buttare");
            click(e.ToolBar1.spdAnnulla);
        });
        click(frmGrigliaNoteCredito->ToolBar1.spdInserisci);
        // The same window object serves new and existing notes, so Annulla has to be hidden again,
        // or it would be offered on the next existing one.
        EXPECT_FALSE(frmNotaCredito->ToolBar1.spdAnnulla.visible());
        l.close();
    });
    frmGrigliaNoteCredito->open();
    EXPECT_EQ(value("select count(*) from fattura where FattNota = true"), prima);
}

// The line editor computes an empty quantity as one piece; a fresh line's Annulla deletes it without asking.
TEST_F(CreditNoteEditorTest, TheLineEditorsOwnRules) {
    edit(20, [&](TfrmNotaCredito& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        onLineEditor([](TfrmModificaNotaCreditoRighe& r) {
            r.DBEdit6.clear();
            type(r.DBEdit6, "10");
            r.DBEdit2.clear();
            // Moving the focus off the quantity makes the editor compute: 1 x 10,00 plus 22 % is
            // 12,20.
            ui::test::focus(r.DBEdit5);
            EXPECT_EQ(r.DBEdit4.text(), "12,20");
            click(r.spdAnnulla);
        });
        click(e.spdArticoloNonArchivio);
        EXPECT_TRUE(stored("select IDX from NotaCreditoRighe").empty());
        // A code typed adds its line, numbered after the others, and keeps the box's text.
        type(e.Edit1, "E50");
        pressKey(e.Edit1, ui::Key::Enter);
        // The text kept in the box lets a second Enter add the article again. Numbering starts at
        // 1 because the line cancelled above is gone.
        pressKey(e.Edit1, ui::Key::Enter);
        EXPECT_EQ(e.Edit1.text(), "E50");
        EXPECT_EQ(stored("select NumeroRiga from NotaCreditoRighe order by NumeroRiga"),
                  (std::vector<std::string>{"1", "2"}));
        // Two services at 50,00, exempt, so no VAT is added.
        EXPECT_EQ(e.DBEdit5.text(), "100,00");
        click(e.ToolBar1.spdIndietro);
    });
}

}  // namespace
