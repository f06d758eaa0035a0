// The contract card and its row editor as a user drives them from the real contract list: the header's checks,
// the receipt, rows added by code, from the article list and free, edited, paid and closed, the deceased of the
// contract, the invoice of a billed row and the prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "cemetery/TfrmContrattiDettaglio.h"
#include "cemetery/TfrmGrigliaContratti.h"
#include "cemetery/TfrmGrigliaDefunti.h"
#include "cemetery/TfrmGrigliaRicercheVeloci.h"
#include "cemetery/TfrmModificaContratti.h"
#include "cemetery_forms_fixture.h"
#include "documents/document_services.h"
#include "platform/os/format.h"
#include "platform/os/system_info.h"
#include "platform/ui/test_db.h"
#include "registries/TForm2.h"

namespace {

using ui::test::click;
using ui::test::pressKey;
using ui::test::type;

// The invoice list, as the contract card knows it: each invoice it was asked to show.
struct Invoices : ui::Form, InvoiceList {
    explicit Invoices(ui::Application& app) : ui::Form(app, "frmGrigliaFatture") {}
    // The interface demands it, but these tests look only at the invoices shown, so it does
    // nothing.
    void deleteInvoice(bool) override {}
    void showInvoiceById(long long id) override { shown.push_back(id); }
    // Ids in the order they were asked for, repeats included, so a test can check both which
    // invoice was opened and how often.
    std::vector<long long> shown;
};

class ContractCardScreen : public CemeteryFormsTest {
protected:
    // The rows are inserted before the queries of this screen are opened, so opening them is
    // enough to see the data. TableDefunti is the exception: the base fixture has opened it
    // already, hence its requery after Verdi was added.
    ContractCardScreen() {
        bianchi = insert("insert into Clienti (NominativoVisualizzato, NominativoDocumenti, Pagamento_ID, Annullato) "
                         "values ('Bianchi Carlo', 'Bianchi Carlo doc', 0, false)");
        i22 = insert("insert into Iva (Descrizione, Iva) values ('22%', 22)");
        i10 = insert("insert into Iva (Descrizione, Iva) values ('10%', 10)");
        // Two articles with ten pieces each and different rates: L22 costs 10 with VAT 22%, F10
        // costs 50 with VAT 10%. The tests' totals and stock figures start from these numbers.
        exec("insert into prezziar (Id, Codice, Descrizione, Prezzo, Sconto, AliquotaIva, Iva_Id, Giacenza, Annullato) "
             "values (1, 'L22', 'Lume votivo', 10, 0, 22, " + std::to_string(i22) + ", 10, false), (2, 'F10', "
             "'Fiori', 50, 0, 10, " + std::to_string(i10) + ", 10, false)");
        // Free rows have no article to take a rate from and use this one, so the options must be
        // set before such a row is added.
        exec("update opzioni set AliquotaIva = 10, Iva_Id = " + std::to_string(i10));
        // Dates between hash signs are month first: #3/1/2025# is 1 March 2025, shown later as
        // 01/03/2025. The tests count on this contract being number 1 and open.
        contratto = insert("insert into ContrattiTestata (Numero, Data, Cliente_ID, Cliente, Chiuso, Storico) values "
                           "(1, #3/1/2025#, " + std::to_string(bianchi) + ", 'Bianchi Carlo doc', false, false)");
        verdi = insert("insert into Defunti (Cognome, NominativoVisualizzato) values ('Verdi', 'Verdi Ugo')");
        app.createForm(invoices);
        for (db::Query* q : {&form_DB->Table7, &form_DB->TableContrattiTestata, &form_DB->Table1, &form_DB->TableIva,
                             &form_DB->TableOpzioni, &form_DB->TableTempStampa})
            q->open();
        form_DB->TableDefunti.requery();
        frmGrigliaContratti->show();
    }
    // The id is the one of the connection's latest insert, so nothing else may be inserted between
    // the two lines.
    long long insert(const std::string& sql) {
        exec(sql);
        return form_DB->Connessione.lastInsertId();
    }
    void exec(const std::string& sql) { form_DB->Connessione.execute(sql); }
    // Gives the first row with its fields joined by a bar, or an empty string for no rows. A null
    // field adds no text of its own, so a quantity of 1, unpaid and without a payment date, reads
    // 1|False|.
    std::string value(const std::string& sql) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(sql);
        q.open();
        if (q.isEmpty()) return "";
        std::string out;
        for (int i = 0; i < q.fieldCount(); ++i) out += (i ? "|" : "") + q.fields(i).asString();
        return out;
    }
    // Same bar format as value, but one string for each row, so whole tables can be compared; the
    // row order is up to the SQL passed in.
    std::vector<std::string> rows(const std::string& sql) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(sql);
        q.open();
        std::vector<std::string> out;
        for (q.first(); !q.eof(); q.next()) {
            std::string r;
            for (int i = 0; i < q.fieldCount(); ++i) r += (i ? "|" : "") + q.fields(i).asString();
            out.push_back(r);
        }
        return out;
    }
    // The card on the contract, from the list's Avanti; the script runs while it is shown.
    void card(const std::function<void(TfrmContrattiDettaglio&)>& script) {
        // Tests also write to the tables with direct SQL, so the list is read again before the
        // contract is looked up.
        frmGrigliaContratti->lista.reload();
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
        // its own checks.
        ASSERT_TRUE(form_DB->TableContrattiTestata.locate("Id", db::Value(contratto)));
        // Set from within the modal script; without it, a card that never opened would let the
        // test pass with none of the script's checks run.
        bool shown = false;
        onModal<TfrmContrattiDettaglio>("frmContrattiDettaglio", [&](TfrmContrattiDettaglio& c) {
            shown = true;
            script(c);
        });
        // The card is modal, so the whole script runs inside this click. The script must therefore
        // close the card itself, for example with spdIndietro.
        click(frmGrigliaContratti->ToolBar1.spdAvanti);
        EXPECT_TRUE(shown);
    }
    // The row editor on the current row of the rows page; the script runs while it is shown.
    void editRow(ui::Control& opener, const std::function<void(TfrmModificaContratti&)>& script) {
        // Works like card, one modal level deeper: it is called from a running card script, and
        // opener is the button that leads to the editor.
        bool shown = false;
        onModal<TfrmModificaContratti>("frmModificaContratti", [&](TfrmModificaContratti& r) {
            shown = true;
            script(r);
        });
        click(opener);
        EXPECT_TRUE(shown);
    }
    // Typing only fills the code box; the row is added on Enter, which also empties the box for
    // the next code.
    void byCode(TfrmContrattiDettaglio& c, const std::string& code) {
        type(c.Edit1, code);
        pressKey(c.Edit1, ui::Key::Enter);
    }
    // What the field holds rubbed out key by key, then the text typed.
    static void retype(ui::DBEdit& field, const std::string& text) {
        // The length is read once at the start, so the loop sends a fixed number of backspaces
        // even while the field shrinks. An empty text just clears the field.
        for (size_t n = field.text().size(); n > 0; --n) pressKey(field, ui::Key::Backspace);
        if (!text.empty()) type(field, text);
    }
    std::string id() const { return std::to_string(contratto); }
    // Reads the stored flag as the text True or False, not what the card shows, so it tells
    // whether the change has reached the table.
    std::string closed() { return value("select Chiuso from ContrattiTestata where Id = " + id()); }

    // Ids of the inserted rows, assigned in the constructor and used to build later SQL and locate
    // calls.
    long long bianchi = 0, i22 = 0, i10 = 0, contratto = 0, verdi = 0;
    Invoices* invoices = nullptr;
};

TEST_F(ContractCardScreen, PagesCaptionsAndTheRowsGrid) {
    card([&](TfrmContrattiDettaglio& c) {
        EXPECT_EQ(c.caption(), "Contratti");
        EXPECT_EQ(c.helpContext, 21100);
        EXPECT_EQ(c.TabSheet1.caption, "   Testata   ");
        EXPECT_EQ(c.TabSheet2.caption, "   Righe   ");
        EXPECT_EQ(c.TabSheet3.caption, "  Defunti  ");
        EXPECT_FALSE(c.ToolBar1.spdAnnulla.visible());
        EXPECT_FALSE(c.ToolBar1.spdSalva.visible());
        EXPECT_EQ(c.DBEdit1.text(), "1");
        EXPECT_EQ(c.DBLookupComboBox1.text(), "Bianchi Carlo");
        // Collected in display order, so the check covers the position of the columns as well as
        // their titles.
        std::vector<std::string> titles;
        for (const ui::GridColumn& col : c.DBGrid1.shownColumns()) titles.push_back(col.title);
        EXPECT_EQ(titles, (std::vector<std::string>{"Data inizio", "Data Fine", "Data Pagamento", "Quantità", "Codice",
                                                    "Descrizione", "Valore Unitario", "Sconto", "Prezzo Finale",
                                                    "N° Riga", "Note"}));
        click(c.ToolBar1.spdIndietro);
    });
}

// The brief's walk: two rows (one by code, one free), one deceased, the contract closed once both rows are.
TEST_F(ContractCardScreen, TwoRowsAndOneDeceasedThenClosedWhenItsRowsAre) {
    // A new row's period is the current calendar year, not the year of the contract, so the
    // expected dates have to follow the clock.
    const int year = os::decode(os::today()).year;
    card([&](TfrmContrattiDettaglio& c) {
        c.PageControl1.userSelect(c.TabSheet2);
        byCode(c, "L22");
        EXPECT_EQ(c.Edit1.text(), "");
        // A free row: its total follows the options' 10 % instead of 1,22.
        editRow(c.spdArticoloNonArchivio, [&](TfrmModificaContratti& r) {
            EXPECT_EQ(r.caption(), "Contratti Righe");
            EXPECT_TRUE(r.spdAnnulla.visible());
            EXPECT_EQ(r.DBMemo1.text(), "Articolo da inserire");
            // One piece at 1 plus 10% is 1,10. The field shows two decimals, while the stored
            // value read further down comes out as 1,1.
            EXPECT_EQ(r.DBEdit4.text(), "1,10");
            click(r.spdIndietro);
        });
        EXPECT_EQ(form_DB->TableContrattiRighe.recordCount(), 2);
        // Another free row dropped with Annulla goes without a question.
        editRow(c.spdArticoloNonArchivio, [&](TfrmModificaContratti& r) { click(r.spdAnnulla); });
        EXPECT_EQ(form_DB->TableContrattiRighe.recordCount(), 2);

        // The deceased, picked from the deceased list.
        c.PageControl1.userSelect(c.TabSheet3);
        // The picker is shown from within the card's own script, so its script is registered just
        // before the click that opens it.
        onModal<TfrmGrigliaDefunti>("frmGrigliaDefunti", [](TfrmGrigliaDefunti& d) {
            ASSERT_TRUE(form_DB->TableDefunti.locate("Cognome", db::Value("Verdi")));
            click(d.ToolBar1.spdAvanti);
        });
        click(c.SpeedButton10);
        EXPECT_EQ(form_DB->TableContrattiDefunti.fieldByName("Defunto").asString(), "Verdi Ugo");

        // Each row closed in the row editor; the contract follows.
        c.PageControl1.userSelect(c.TabSheet2);
        // The contract is expected to close with its last open row: after row 1 one row is still
        // open and the flag stays False, after row 2 it turns True.
        for (int row : {1, 2}) {
            ui::test::clickRow(c.DBGrid1, row);
            editRow(c.spdAvantiDett, [](TfrmModificaContratti& r) {
                click(r.DBCheckBox1);
                click(r.spdIndietro);
            });
            EXPECT_EQ(closed(), row == 1 ? "False" : "True");
        }
        EXPECT_TRUE(c.DBCheckBox1.checked());
        click(c.ToolBar1.spdIndietro);
    });
    // Fills two of the compared columns, start and end of the period, and so contains the
    // separator itself.
    const std::string period = "01/01/" + std::to_string(year) + "|31/12/" + std::to_string(year);
    // The article row has type N and keeps its own rate, 10 plus 22% giving 12,2; the free row has
    // type A, no code and the options' 10%. Data is the contract's date in both. Ordering by IDX
    // lists the rows as they were added.
    EXPECT_EQ(rows("select TipoRiga, Codice, Descrizione, Um, ValoreUnitario, AliquotaIva, ValoreTotale, Data, "
                   "DataInizioPeriodo, DataFinePeriodo, Pagato, Chiuso, Fatturato from ContrattiRighe order by IDX"),
              (std::vector<std::string>{
                  "N|L22|Lume votivo|1|10|22|12,2|01/03/2025|" + period + "|False|True|False",
                  "A||Articolo da inserire|1|1|10|1,1|01/03/2025|" + period + "|False|True|False"}));
    EXPECT_EQ(rows("select Testata_ID, Defunto_ID, Defunto from ContrattiDefunti"),
              (std::vector<std::string>{id() + "|" + std::to_string(verdi) + "|Verdi Ugo"}));
    // The article row took its one piece out of stock; the free row none.
    EXPECT_EQ(value("select Giacenza from prezziar where Id = 1"), "9");

    // A new open row reopens the contract; deleting it closes it again.
    card([&](TfrmContrattiDettaglio& c) {
        c.PageControl1.userSelect(c.TabSheet2);
        // The added row becomes the current one, which is why the delete button further down
        // removes F10 and not one of the closed rows.
        byCode(c, "F10");
        EXPECT_EQ(closed(), "False");
        backEnd.expectMessage("Sei sicuro di voler eliminare la riga?", ui::IDYES, "Messaggio di avviso");
        click(c.spdEliminaDett);
        EXPECT_EQ(closed(), "True");
        click(c.ToolBar1.spdIndietro);
    });
}

// Stock moves by the difference between the old and the new quantity. F10 starts at 10 and goes to
// 9 when added with quantity 1, to 7 at quantity 3, back to 9 at 1, to 6 at 4, and to 10 again
// when the row is deleted.
TEST_F(ContractCardScreen, TheRowEditorChecksPaysAndMovesStockByTheChangeOfQuantity) {
    card([&](TfrmContrattiDettaglio& c) {
        c.PageControl1.userSelect(c.TabSheet2);
        byCode(c, "F10");
        // A refused save keeps the editor open and posts nothing, the closed-state walk included.
        editRow(c.spdAvantiDett, [&](TfrmModificaContratti& r) {
            // Each pass empties one field, expects its message and then puts the old text back, so
            // that the next pass is refused for its own field and not for an earlier one.
            for (auto [field, message] : {std::pair<ui::DBEdit*, const char*>{&r.DBEdit2, "Attenzione manca la quantità"},
                                          {&r.DBEdit6, "Attenzione manca il Valore Unitario"}}) {
                SCOPED_TRACE(message);
                const std::string before = field->text();
                retype(*field, "");
                backEnd.expectMessage(message, ui::IDOK, "Messaggio di avviso");
                click(r.spdIndietro);
                EXPECT_TRUE(r.RigaContrattoNonValida);
                EXPECT_TRUE(r.visible());
                // The emptied value has not reached the table, and the query is still in Edit, so
                // the user can go on correcting the same row.
                EXPECT_EQ(value("select Um, ValoreUnitario from ContrattiRighe"), "1|50");
                EXPECT_EQ(form_DB->TableContrattiRighe.state(), db::DataSetState::Edit);
                retype(*field, before);
            }
            r.DBLookupComboBox1.clearValue();
            // AliquotaIva is a field of the row besides the choice in the lookup, so it is emptied
            // as well to make the VAT rate missing.
            form_DB->TableContrattiRighe.fieldByName("AliquotaIva").clear();
            backEnd.expectMessage("Attenzione manca l'Aliquota Iva", ui::IDOK, "Messaggio di avviso");
            click(r.spdIndietro);
            EXPECT_EQ(value("select AliquotaIva from ContrattiRighe"), "10");
            // VAT 10 % on quantity 3, unit value 50, discount 10 %: taxable 135, total 148,5; paid today.
            ASSERT_TRUE(form_DB->TableIva.locate("Id", db::Value(i10)));
            // Calls the click handler directly after placing the VAT query on the wanted row,
            // which stands for picking that entry in the drop-down list.
            r.DBLookupComboBox1Click();
            retype(r.DBEdit2, "3");
            retype(r.DBEdit5, "10");
            // Pays the row: once it is saved, Pagato is true and the payment date is today.
            click(r.Button1);
            click(r.spdIndietro);
        });
        EXPECT_EQ(value("select Um, TotaleImponibile, ValoreTotale, Pagato, DataPagamento from ContrattiRighe"),
                  "3|135|148,5|True|" + os::dateToStr(os::today()));
        EXPECT_EQ(value("select Giacenza from prezziar where Id = 2"), "7");
        // Unchanged: Indietro saves nothing and moves nothing; the payment date cleared makes the row unpaid.
        editRow(c.spdAvantiDett, [&](TfrmModificaContratti& r) {
            // Opening the editor must not count as a change, or Indietro would have something to
            // save on a row nobody touched.
            EXPECT_FALSE(r.modified);
            // Billed is the invoice's to set: the box cannot be ticked by hand.
            EXPECT_FALSE(r.DBCheckBox2.enabled());
            click(r.spdIndietro);
        });
        EXPECT_EQ(value("select Giacenza from prezziar where Id = 2"), "7");
        editRow(c.spdAvantiDett, [&](TfrmModificaContratti& r) {
            // Pagato follows the payment date: with the date emptied, the saved row is unpaid
            // again. The quantity goes from 3 to 1 in the same save, which returns two pieces.
            retype(r.DBEdit1, "");
            retype(r.DBEdit2, "1");
            click(r.spdIndietro);
        });
        EXPECT_EQ(value("select Um, Pagato, DataPagamento from ContrattiRighe"), "1|False|");
        EXPECT_EQ(value("select Giacenza from prezziar where Id = 2"), "9");
        ui::CellStyle style;
        // The drawing handler is called directly, so the colour of the unpaid row can be checked
        // without painting the grid.
        c.DBGrid1.onDrawColumnCell(0, c.DBGrid1.shownColumns()[0], style);
        EXPECT_EQ(style.background, ui::clRed);
        // Deleted, it gives its quantity back.
        editRow(c.spdAvantiDett, [&](TfrmModificaContratti& r) {
            retype(r.DBEdit2, "4");
            click(r.spdIndietro);
        });
        EXPECT_EQ(value("select Giacenza from prezziar where Id = 2"), "6");
        backEnd.expectMessage("Sei sicuro di voler eliminare la riga?", ui::IDYES, "Messaggio di avviso");
        click(c.spdEliminaDett);
        // Deleting adds the quantity last saved, 4, to the 6 in stock, not the 1 with which the
        // row was first added.
        EXPECT_EQ(value("select Giacenza from prezziar where Id = 2"), "10");
        click(c.ToolBar1.spdIndietro);
    });
}

// Enter moves on from field to field but stays in the VAT and department lookups.
TEST_F(ContractCardScreen, EnterStaysInTheRowEditorsLookups) {
    card([&](TfrmContrattiDettaglio& c) {
        c.PageControl1.userSelect(c.TabSheet2);
        byCode(c, "F10");
        editRow(c.spdAvantiDett, [&](TfrmModificaContratti& r) {
            for (ui::Control* box : std::initializer_list<ui::Control*>{&r.DBLookupComboBox1, &r.DBLookupComboBox5}) {
                // Focus is set first because the check needs to know which control was active when
                // Enter was pressed.
                ui::test::focus(*box);
                pressKey(*box, ui::Key::Enter);
                EXPECT_EQ(r.activeControl(), box) << box->name();
            }
            ui::test::focus(r.DBEdit2);
            pressKey(r.DBEdit2, ui::Key::Enter);
            // The test requires only that the focus moves, not where it goes, so it does not
            // depend on the tab order.
            EXPECT_NE(r.activeControl(), &r.DBEdit2);
            click(r.spdIndietro);
        });
        click(c.ToolBar1.spdIndietro);
    });
}

TEST_F(ContractCardScreen, ImpostaCountsTheReceiptsOfTheReceiptsYear) {
    const int year = os::decode(os::today()).year;
    // Takes the day first and writes the month-first literal that the SQL expects: date(5, 1, y)
    // becomes #1/5/y#, 5 January.
    const auto date = [](int d, int m, int y) {
        return "#" + std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y) + "#";
    };
    // Three receipts this year, 1, 2 and 5, and number 9 last year. The gap shows that the next
    // number is the highest plus one: counting the receipts would give 4 instead of 6.
    for (auto [number, when] : {std::pair{1, date(5, 1, year)}, {2, date(6, 1, year)}, {5, date(1, 2, year)},
                                {9, date(20, 12, year - 1)}})
        exec("insert into ContrattiTestata (Numero, Data, Cliente_ID, NumeroRicevuta, DataRicevuta) values (" +
             std::to_string(10 + number) + ", #1/1/2025#, " + std::to_string(bianchi) + ", " + std::to_string(number) +
             ", " + when + ")");
    struct Case {
        const char* what;
        std::string receiptDate;  // typed into "Data ricevuta" first
        const char* number;
    };
    const Case cases[] = {
        {"no receipt date: this year", "", "6"},
        {"a receipt of last year counts in last year", "15/12/" + std::to_string(year - 1), "10"},
        {"a year without receipts starts at 1", "15/12/" + std::to_string(year - 3), "1"},
    };
    // The cases share one contract: each overwrites the receipt date and number saved by the one
    // before.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        card([&](TfrmContrattiDettaglio& c) {
            // The date comes first, because Button2 takes from it the year to number in. With 9 as
            // last year's highest, a date in that year gives 10.
            retype(c.DBEdit5, k.receiptDate);
            click(c.Button2);
            EXPECT_EQ(c.DBEdit4.text(), k.number);
            // The number was set by the button, not typed, so the card must be marked as changed
            // for Indietro to save it; the query after the script checks that it did.
            EXPECT_TRUE(c.modified);
            click(c.ToolBar1.spdIndietro);
        });
        EXPECT_EQ(value("select NumeroRicevuta from ContrattiTestata where Id = " + id()), k.number);
    }
    card([&](TfrmContrattiDettaglio& c) {
        click(c.Button1);
        click(c.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(value("select DataRicevuta from ContrattiTestata where Id = " + id()), os::dateToStr(os::today()));
}

TEST_F(ContractCardScreen, ARefusedHeaderHidesOnlyTheRowsPage) {
    const char* const messages[] = {"Attenzione manca il numero del Contratto",
                                    "Attenzione manca la data del Contratto",
                                    "Attenzione manca il Cliente del Contratto"};
    // The three required fields are checked one at a time on the same contract, so each pass must
    // end with the header as it was; the query at the end of the loop confirms it.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(messages[i]);
        card([&](TfrmContrattiDettaglio& c) {
            // Two entries are enough: the customer is a lookup, cleared with Delete, so this array
            // is indexed just where i is below 2.
            ui::DBEdit* edits[] = {&c.DBEdit1, &c.DBEdit2};
            ui::Control* fields[] = {&c.DBEdit1, &c.DBEdit2, &c.DBLookupComboBox1};
            const std::string before = i == 0 ? "1" : "01/03/2025";
            if (i < 2) {
                retype(*edits[i], "");
            } else {
                pressKey(c.DBLookupComboBox1, ui::Key::Delete);
            }
            // The message is expected again before each step that repeats the check: going to the
            // rows page, going to the deceased page and closing.
            backEnd.expectMessage(messages[i], ui::IDOK, "Messaggio di errore");
            c.PageControl1.userSelect(c.TabSheet2);
            EXPECT_TRUE(c.salvataggio.failed);
            // The refused page change is undone: the header page is active again, with the focus
            // in the missing field.
            EXPECT_EQ(c.PageControl1.activePage(), &c.TabSheet1);
            EXPECT_EQ(c.activeControl(), fields[i]);
            // The deceased page stays usable, the rows page shows nothing.
            backEnd.expectMessage(messages[i], ui::IDOK, "Messaggio di errore");
            c.PageControl1.userSelect(c.TabSheet3);
            EXPECT_TRUE(c.GroupBox3.visible());
            EXPECT_FALSE(c.GroupBox2.visible());
            // Indietro does not close on it; fixed, the rows come back.
            c.PageControl1.userSelect(c.TabSheet1);
            backEnd.expectMessage(messages[i], ui::IDOK, "Messaggio di errore");
            click(c.ToolBar1.spdIndietro);
            EXPECT_TRUE(c.visible());
            if (i < 2) {
                type(*edits[i], before);
            } else {
                // The customer is not retyped like the other two: its row is located in Table7 and
                // the handler is run as if it had been picked.
                ASSERT_TRUE(form_DB->Table7.locate("Id", db::Value(bianchi)));
                c.DBLookupComboBox1Click();
            }
            c.PageControl1.userSelect(c.TabSheet2);
            EXPECT_TRUE(c.GroupBox2.visible());
            click(c.ToolBar1.spdIndietro);
        });
        EXPECT_EQ(value("select Numero, Data, Cliente_ID, Cliente from ContrattiTestata where Id = " + id()),
                  "1|01/03/2025|" + std::to_string(bianchi) + "|Bianchi Carlo doc");
    }
}

TEST_F(ContractCardScreen, TheInvoiceOfABilledRowOpensAndItsRowCannotBeDeleted) {
    const long long invoice = insert("insert into fattura (Num, Data, Cliente_ID) values (4, #4/1/2025#, " +
                                     std::to_string(bianchi) + ")");
    // This row and the invoice line inserted below point at each other. The second row carries the
    // billed flag with invoice id 0, so it shows that the flag alone is not enough to open an
    // invoice.
    const long long billed = insert("insert into ContrattiRighe (Testata_ID, NumeroRiga, TipoRiga, Um, Fatturato, "
                                    "Fattura_ID, Pagato) values (" + id() + ", 1, 'A', 1, true, " +
                                    std::to_string(invoice) + ", true)");
    exec("insert into ContrattiRighe (Testata_ID, NumeroRiga, TipoRiga, Um, Fatturato, Fattura_ID) values (" + id() +
         ", 2, 'A', 1, true, 0)");  // its invoice line deleted
    exec("insert into fattdett (NumFatt, ContrattoRiga_ID, TipoRiga, Um) values (" + std::to_string(invoice) + ", " +
         std::to_string(billed) + ", 'A', 1)");
    card([&](TfrmContrattiDettaglio& c) {
        c.PageControl1.userSelect(c.TabSheet2);
        ui::test::clickRow(c.DBGrid1, 1);
        click(c.VisualizzalaFattura1);
        EXPECT_EQ(invoices->shown, (std::vector<long long>{invoice}));
        ui::test::clickRow(c.DBGrid1, 2);
        backEnd.expectMessage("Attenzione il contratto non risulta essere fatturato!!!", ui::IDOK,
                              "Messaggio di avviso");
        click(c.VisualizzalaFattura1);
        // Still the one call from the first row: the second must not reach the invoice list with
        // id 0.
        EXPECT_EQ(invoices->shown.size(), 1u);
        // The invoice's line still points at the billed row: it stays.
        ui::test::clickRow(c.DBGrid1, 1);
        backEnd.expectMessage("Sei sicuro di voler eliminare la riga?", ui::IDYES, "Messaggio di avviso");
        // Two messages for one click: the question is answered with Yes, then the deletion is
        // refused because fattdett still refers to the row.
        backEnd.expectMessage("La riga non è stata eliminata:\nImpossibile eliminare: ci sono ancora righe di fatture "
                              "che vi fanno riferimento (fattdett.ContrattoRiga_ID).",
                              ui::IDOK, "Messaggio di errore");
        click(c.spdEliminaDett);
        EXPECT_EQ(form_DB->TableContrattiRighe.recordCount(), 2);
        click(c.ToolBar1.spdIndietro);
    });
}

TEST_F(ContractCardScreen, TheDeceasedAlreadyInAContractIsAskedForAndALinkRemoved) {
    // Verdi is linked to the contract beforehand, so picking the same person again from the list
    // raises the question.
    exec("insert into ContrattiDefunti (Testata_ID, Defunto_ID, Defunto) values (" + id() + ", " +
         std::to_string(verdi) + ", 'Verdi Ugo')");
    card([&](TfrmContrattiDettaglio& c) {
        c.PageControl1.userSelect(c.TabSheet3);
        const std::string question =
            "Attenzione il defunto Verdi Ugo è già presente nel contratto numero: 1 del: 01/03/2025Vuoi registrarlo "
            "ugualmente?";
        // Refusing adds nothing and accepting adds a second link to the same person, so the two
        // passes together leave two rows: a duplicate is allowed once confirmed.
        for (int answer : {ui::IDNO, ui::IDYES}) {
            onModal<TfrmGrigliaDefunti>("frmGrigliaDefunti", [](TfrmGrigliaDefunti& d) {
                ASSERT_TRUE(form_DB->TableDefunti.locate("Cognome", db::Value("Verdi")));
                click(d.ToolBar1.spdAvanti);
            });
            backEnd.expectMessage(question, answer, "Messaggio di avviso");
            click(c.SpeedButton10);
        }
        EXPECT_EQ(form_DB->TableContrattiDefunti.recordCount(), 2);
        // No is answered first here too: it keeps both links, and Yes then removes one of them.
        backEnd.expectMessage("Sei sicuro di voler eliminare il Defunto?", ui::IDNO, "Messaggio di avviso");
        click(c.SpeedButton9);
        backEnd.expectMessage("Sei sicuro di voler eliminare il Defunto?", ui::IDYES, "Messaggio di avviso");
        click(c.SpeedButton9);
        EXPECT_EQ(form_DB->TableContrattiDefunti.recordCount(), 1);
        // The deceased's card on the link.
        onModal<TfrmDefuntiDettaglio>("frmDefuntiDettaglio", [](TfrmDefuntiDettaglio& d) {
            EXPECT_EQ(form_DB->TableDefunti.fieldByName("Cognome").asString(), "Verdi");
            click(d.ToolBar1.spdIndietro);
        });
        ui::test::dblClick(c.DBGrid2);
        click(c.ToolBar1.spdIndietro);
    });
    // Removing a link must not touch the deceased, who is still in the archive.
    EXPECT_EQ(value("select count(*) from Defunti"), "1");
}

TEST_F(ContractCardScreen, ANewDeceasedRegisteredFromTheCardIsLinkedToTheContract) {
    card([&](TfrmContrattiDettaglio& c) {
        c.PageControl1.userSelect(c.TabSheet3);
        // SpeedButton8 registers a new person, unlike SpeedButton10, which picks an existing one.
        // Closing this card with Indietro is enough to save the person and link them to the
        // contract.
        onModal<TfrmDefuntiDettaglio>("frmDefuntiDettaglio", [](TfrmDefuntiDettaglio& d) {
            type(d.DBEdit1, "Neri");
            type(d.DBEdit2, "Eva");
            click(d.ToolBar1.spdIndietro);
        });
        click(c.SpeedButton8);
        // This is a global, so a value left set would outlive the card; the fixture's destructor
        // resets it for the following tests as well.
        EXPECT_FALSE(DefuntoDaContratto);
        EXPECT_EQ(form_DB->TableContrattiDefunti.fieldByName("Defunto").asString(), "Neri Eva");
        // A double click on a row opens it in the row editor, as Modifica does.
        c.PageControl1.userSelect(c.TabSheet2);
        byCode(c, "F10");
        bool edited = false;
        onModal<TfrmModificaContratti>("frmModificaContratti", [&](TfrmModificaContratti& r) {
            edited = true;
            // Annulla was visible for a free row still being added; a row that is already in the
            // contract is opened without it.
            EXPECT_FALSE(r.spdAnnulla.visible());
            click(r.spdIndietro);
        });
        ui::test::dblClick(c.DBGrid1);
        EXPECT_TRUE(edited);
        click(c.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(rows("select Testata_ID, Defunto from ContrattiDefunti"), (std::vector<std::string>{id() + "|Neri Eva"}));
}

TEST_F(ContractCardScreen, AnnullaDropsANewContractWithItsRows) {
    // The script is registered directly, not through card, since that helper opens the existing
    // contract and here the list's add button creates one.
    onModal<TfrmContrattiDettaglio>("frmContrattiDettaglio", [&](TfrmContrattiDettaglio& c) {
        EXPECT_TRUE(c.ToolBar1.spdAnnulla.visible());
        EXPECT_TRUE(c.modified);
        // The rows page stays closed to a header without a customer, so one is chosen before a row
        // is added; otherwise Annulla would have no row to drop.
        ASSERT_TRUE(form_DB->Table7.locate("Id", db::Value(bianchi)));
        c.DBLookupComboBox1Click();
        c.PageControl1.userSelect(c.TabSheet2);
        byCode(c, "L22");
        click(c.ToolBar1.spdAnnulla);
    });
    click(frmGrigliaContratti->ToolBar1.spdInserisci);
    // The one contract left is the fixture's. The new one was already stored while its card was
    // open, so Annulla has to delete it together with its row.
    EXPECT_EQ(value("select count(*) from ContrattiTestata"), "1");
    EXPECT_EQ(value("select count(*) from ContrattiRighe"), "0");
}

TEST_F(ContractCardScreen, StampaAndRicevutaPostTheHeaderAndAskForTheirReports) {
    const std::string program = os::programFolder() + "Stampa";
    // Makes the launch fail in a known way whether or not the program has been built there; what
    // is tested is the work done up to the launch.
    std::filesystem::remove(program);
    // Pointers to members let one loop body press either button, each paired with its report code
    // and file name.
    for (auto [button, code, report] : {std::tuple{&TfrmContrattiDettaglio::SpeedButton1, 68, "Contratti.rpt"},
                                        {&TfrmContrattiDettaglio::SpeedButton3, 7, "Ricevuta.rpt"}}) {
        SCOPED_TRACE(report);
        card([&](TfrmContrattiDettaglio& c) {
            retype(c.DBEdit3, std::string("nota ") + report);
            backEnd.expectMessage("Impossibile avviare il programma di stampa:\n" + program, ui::IDOK, "Stampa");
            click(c.*button);
            EXPECT_EQ(CodiceStampa, code);
            // Read while the card is still open, so it is the print button, not Indietro, that
            // must have stored the note.
            EXPECT_EQ(value("select Note from ContrattiTestata where Id = " + id()), std::string("nota ") + report);
            // The request is written before the program is started, so it is there even though the
            // launch failed.
            EXPECT_EQ(value("select NomeReport from TempStampa"), os::programFolder() + report);
            click(c.ToolBar1.spdIndietro);
        });
    }
}

// The quick searches open the card on the row they found, not on the contract's first row.
TEST_F(ContractCardScreen, FromTheQuickSearchesTheCardStandsOnTheFoundRow) {
    // The three rows have the same description and differ in their note. The one searched for is
    // in the middle, so a card standing on the first or the last row would fail.
    for (auto [numero, nota] : {std::pair{1, "lume"}, {2, "fiori"}, {3, "candela"}})
        exec("insert into ContrattiRighe (Testata_ID, NumeroRiga, Descrizione, Note, Pagato) values (" + id() + ", " +
             std::to_string(numero) + ", 'Lampada', '" + nota + "', false)");
    frmGrigliaContratti->lista.reload();
    // Declared outside the scripts because it is filled two modal levels down and checked after
    // both forms have closed. Still empty, it also fails the test if the card never opened.
    std::string onTheRow;
    onModal<TfrmGrigliaRicercheVeloci>("frmGrigliaRicercheVeloci", [&](TfrmGrigliaRicercheVeloci& q) {
        type(q.Edit9, "fiori");
        click(q.btnCerca);
        // Registered inside the search's script, before the click that opens the card from there.
        onModal<TfrmContrattiDettaglio>("frmContrattiDettaglio", [&](TfrmContrattiDettaglio& c) {
            c.PageControl1.userSelect(c.TabSheet2);
            onTheRow = form_DB->TableContrattiRighe.fieldByName("Note").asString();
            // The contract is loaded with its three rows and the card is placed on the found one,
            // not limited to it.
            EXPECT_EQ(form_DB->TableContrattiRighe.recordCount(), 3);
            click(c.ToolBar1.spdIndietro);
        });
        click(q.SpeedButton3);
        click(q.SpeedButton2);
    });
    click(frmGrigliaContratti->btnAttivitaRicercheVeloci);
    EXPECT_EQ(onTheRow, "fiori");
}

// Typing in the code box marks the card; opening a row clears the mark, the header having been stored on the way.
TEST_F(ContractCardScreen, ModificaClearsTheCardsModifiedMark) {
    card([&](TfrmContrattiDettaglio& c) {
        c.PageControl1.userSelect(c.TabSheet2);
        byCode(c, "L22");
        // The plus turns each captureless lambda into a plain function pointer; without it the two
        // would have different types and the braced list could not be deduced.
        for (auto open : {+[](TfrmContrattiDettaglio& c) { click(c.spdAvantiDett); },
                          +[](TfrmContrattiDettaglio& c) { ui::test::dblClick(c.DBGrid1); }}) {
            // Typed without Enter, so no row is added but the card counts as changed.
            type(c.Edit1, "x");
            ASSERT_TRUE(c.modified);
            bool shown = false;
            onModal<TfrmModificaContratti>("frmModificaContratti", [&](TfrmModificaContratti& r) {
                shown = true;
                // Checked while the editor is open, so the mark must have been cleared on the way
                // in and not after the return to the card.
                EXPECT_FALSE(c.modified);
                click(r.spdIndietro);
            });
            open(c);
            EXPECT_TRUE(shown);
            // Removes the leftover x, so the next pass starts from an empty code box.
            c.Edit1.clear();
        }
        click(c.ToolBar1.spdIndietro);
    });
}

}  // namespace
