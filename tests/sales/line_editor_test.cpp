// The invoice line editor as the user drives it: the recomputation while typing, the unit price worked back, the
// checks and the save with its stock by difference and the invoice's totals, Annulla of a fresh line, the last
// price to the customer and the account picker; and the rules behind it.
#include "sales/TfrmModificaFatture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <string>

#include "documents/line_rules.h"
#include "documents/line_tables.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "platform/ui/test_db.h"
#include "shared/Tform_DB.h"
#include "shared/account_picker.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"

namespace {

using ui::test::click;
using ui::test::pressKey;
using ui::test::type;

// An empty quantity or discount counts as zero, while an empty price or rate gives no total at all
// rather than 0. The third value is the discount: 2 × 10 less 10 % is 18, and with 22 % VAT 21.96.
TEST(LineEditorRules, TheTotalWhileEditingCountsEmptyValuesAsZeroAtTheExactRate) {
    struct Case {
        std::optional<double> quantita, prezzo, sconto, aliquota;
        std::optional<double> totale;
    } cases[] = {
        {2, 10, std::nullopt, 22, 24.4},   // 20 + 22 %
        {2, 10, 10, 22, 21.96},            // 18 + 22 %
        {std::nullopt, 10, 0, 22, 0},      // no quantity: 0
        {3, 10, 0, 10.5, 33.15},           // 30 + 10.5 %, not 10 %
        {1, std::nullopt, 0, 22, std::nullopt},
        {1, 10, 0, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto t = sales::TotaleRigaInModifica({c.quantita, c.prezzo, c.sconto, c.aliquota, std::nullopt, "x"});
        // Stops the test on a mismatch, so the comparison below has an expected value whenever
        // there is a result.
        ASSERT_EQ(t.has_value(), c.totale.has_value());
        if (t) {
            EXPECT_DOUBLE_EQ(*t, *c.totale);
        }
    }
}

// The price is the total without VAT, divided by the quantity, with the discount undone, to four
// decimals: 10 / 1.22 / 3 = 2.7322. An empty quantity counts as 1 and an empty rate takes the
// second argument, so 110 at 10 % gives 100. A line with its own rate ignores that argument, as
// 122 at 22 % shows.
TEST(LineEditorRules, TheUnitPriceIsWorkedBackFromTheTotal) {
    struct Case {
        std::optional<double> quantita, sconto, aliquota, totale;
        double prezzo;
    } cases[] = {
        {3, std::nullopt, 22, 10, 2.7322},
        {1, 0, 22, 122, 100},
        {std::nullopt, std::nullopt, std::nullopt, 110, 100},  // quantity 1 at the options' 10 %
        {2, 50, 0, 100, 100},                                  // 50 each before halving
    };
    // The price of 1 passed in is the value about to be replaced and has no part in the result.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(sales::ValoreUnitarioDaTotale({c.quantita, 1, c.sconto, c.aliquota, c.totale, "x"}, 10),
                         c.prezzo);
    try {
        // Without a total there is nothing to work back from, so the function throws instead of
        // returning a price. Reaching the next line means that it did not.
        sales::ValoreUnitarioDaTotale({1, 1, 0, 22, std::nullopt, "x"}, 22);
        ADD_FAILURE();
    } catch (const sales::RigaNonValida& e) {
        EXPECT_STREQ(e.what(), "Attenzione Inserire il Valore Ivato prima di calcolare il valore unitario");
    }
}

// Only the first missing value is reported, in the order quantity, unit price, rate, description.
// The first case lacks all four and names just the quantity. The field returned with the message
// tells the form where to put the focus.
TEST(LineEditorRules, TheSaveChecksInOrderAndStoresAtTheExactRate) {
    using sales::CampoRiga;
    struct Case {
        sales::RigaInModifica riga;
        std::string messaggio;
        std::optional<CampoRiga> campo;
    } cases[] = {
        {{std::nullopt, std::nullopt, 0, std::nullopt, 0, ""}, "Attenzione manca la quantità", CampoRiga::Quantita},
        {{1, std::nullopt, 0, std::nullopt, 0, ""}, "Attenzione manca il Valore Unitario", CampoRiga::ValoreUnitario},
        {{1, 5, 0, std::nullopt, 0, ""}, "Attenzione manca l'Aliquota Iva", CampoRiga::AliquotaIva},
        {{1, 5, 0, 22, 0, ""}, "Attenzione manca la descrizione", CampoRiga::Descrizione},
        {{1, 5, 0, 22, 0, "Vite"}, "", std::nullopt},
    };
    for (const Case& c : cases) {
        // An empty result means that the line may be saved.
        const auto r = sales::ControllaRiga(c.riga);
        ASSERT_EQ(r.has_value(), c.campo.has_value()) << c.messaggio;
        if (r) {
            EXPECT_EQ(r->messaggio, c.messaggio);
            EXPECT_EQ(r->campo, *c.campo);
        }
    }
    // 3 × 3.333 less 10 % = 8.9991 taxable, kept unrounded; + 10.5 % = 9.9440... → 9.94.
    const sales::ImportiRiga i = sales::ImportiRigaSalvata({3, 3.333, 10, 10.5, std::nullopt, "x"});
    // The taxable amount keeps its decimals and only the total is rounded to cents. The rate keeps
    // its fraction as well: at a plain 10 % the total would be 9.90.
    EXPECT_DOUBLE_EQ(i.totaleImponibile, 8.9991);
    EXPECT_DOUBLE_EQ(i.valoreTotale, 9.94);
    // The first quantity wins when there is one, and the second is used only when the first is
    // empty.
    EXPECT_EQ(sales::QuantitaPrecedente(2, 5), 2);
    EXPECT_EQ(sales::QuantitaPrecedente(std::nullopt, 5), 5);
}

// The invoice editor's part of the protocol, standing in for Form7.
struct StandInInvoiceEditor : ui::Form, InvoiceEditor {
    explicit StandInInvoiceEditor(ui::Application& app) : ui::Form(app, "Form7") {}
    void showInvoice(bool) override {}
    // Counts the calls and notes whether the lines query still held an unposted edit at that
    // moment. Totals read from the archive would miss such an edit, so the line has to be posted
    // before this is called.
    void recalculateTotals() override {
        ++totals;
        pendingAtTotals = form_DB->Table4.state() != db::DataSetState::Browse;
    }
    // Really deletes the current line, so that a test can check both the archive and the row the
    // cursor moves to.
    void deleteCurrentLine() override {
        withoutAsking = true;  // this delete never asks
        sales::EliminaRigaCorrente(form_DB->Table4, sales::RigheFattura());
    }
    bool saveHeader() override { return true; }
    void paymentMethodChosen() override {}

    int totals = 0;
    bool pendingAtTotals = false;
    // Stays empty until a delete is requested, which tells "never called" apart from a call.
    std::optional<bool> withoutAsking;
};

// The account list's part, standing in for frmGrigliaContabilitaConti.
struct StandInAccountList : ui::Form, AccountPicker {
    explicit StandInAccountList(ui::Application& app) : ui::Form(app, "frmGrigliaContabilitaConti") {}
    // Returns at once with the account set by the test. The counter shows whether the list was
    // asked for at all, which the returned value alone could not tell.
    std::optional<long long> pickAccount() override {
        ++shown;
        return chosen;
    }
    int shown = 0;
    std::optional<long long> chosen;
};

class LineEditor : public ::testing::Test {
protected:
    struct MainWindow : ui::Form {
        explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
    };

    // The forms are created first because the connection and the queries belong to form_DB. The
    // connection is opened next, then the rows are inserted, and only then are the lookup queries
    // opened, so that they contain those rows.
    LineEditor() {
        app.createForm(mainWindow);
        programForms().create(app, {"form_DB", "frmModificaFatture"});
        app.createForm(form7);
        app.createForm(accounts);
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
        exec("INSERT INTO Clienti (Id, Cliente) VALUES (1, 'Rossi'), (2, 'Bianchi')");
        exec("INSERT INTO Iva (Id, Descrizione, Iva) VALUES (901, 'Ventidue', 22), (902, 'Dieci', 10)");
        exec("INSERT INTO ContabilitaConti (ID, Descrizione) VALUES (905, 'Merci'), (906, 'Servizi')");
        exec("INSERT INTO prezziar (Id, Codice, Descrizione, Giacenza, Annullato) VALUES (1, 'V1', 'Vite', 10, false)");
        // Changes the options row already in the archive. A fresh free line takes its rate of 22
        // from here.
        exec("UPDATE opzioni SET AliquotaIva = 22, Iva_Id = 901");
        exec("INSERT INTO fattura (Id, Num, Data, Cliente_ID, Carico, FattNota) VALUES (10, 7, #3/15/2025#, 1, false, "
             "false)");
        // These queries stay open for the whole test. SQL run directly on the connection does not
        // reach rows already loaded, so tests that change such a table refresh or requery it
        // afterwards.
        for (db::Query* q : {&form_DB->Table1, &form_DB->TableIva, &form_DB->TableReparti,
                             &form_DB->TableContabilitaCercaConti, &form_DB->TableModuli, &form_DB->TableOpzioni})
            q->open();
        form_DB->Table3.sql.setText("select * from fattura where Id = 10");
        form_DB->Table3.open();
        mainWindow->show();
    }
    // A message or window that a test expected but that did not appear fails the test here. The
    // text after the check is evaluated only on failure, so front() is not reached on an empty
    // list.
    ~LineEditor() override { EXPECT_TRUE(backEnd.unmet().empty()) << backEnd.unmet().front(); }

    void exec(const std::string& sql) { form_DB->Connessione.execute(sql); }
    // Reads through a query of its own, so it sees what has been posted and not what is still
    // being typed. Only the first row is returned, its fields joined by a bar. A null field reads
    // as empty text, and "(none)" means that no row matched.
    std::string stored(const std::string& sql) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(sql);
        q.open();
        std::string s;
        if (q.isEmpty()) return "(none)";
        for (int i = 0; i < q.fieldCount(); ++i) s += (i ? "|" : "") + q.fields(i).asString();
        return s;
    }
    // A line of the invoice, the lines query open on it.
    long long line(const std::string& kind, const std::string& quantity, const std::string& price = "10",
                   const std::string& rate = "22", const std::string& description = "'Vite'") {
        // The arguments become part of the SQL as they are: texts must bring their own quotes, as
        // in "'N'", and prices use a decimal point. ValoreTotale starts at 0 and TotaleImponibile
        // is left null, so other values found later show that the editor saved the line.
        exec("INSERT INTO fattdett (NumFatt, Articolo_ID, TipoRiga, Um, ValoreUnitario, Sconto, AliquotaIva, Iva_Id, "
             "Descrizione, ValoreTotale) VALUES (10, 1, " + kind + ", " + quantity + ", " + price + ", 0, " + rate +
             ", 901, " + description + ", 0)");
        // The id is taken right after the insert, before another statement can change it.
        const long long id = form_DB->Connessione.lastInsertId();
        openLines(id);
        return id;
    }
    // The query is closed while its text is changed and reopened to load lines just inserted by
    // SQL. The locate matters because the editor works on the current row of Table4.
    void openLines(long long current) {
        db::Query& righe = form_DB->Table4;
        righe.close();
        righe.sql.setText("select * from fattdett where NumFatt = 10 order by NumeroRiga, IDX");
        righe.open();
        righe.locate("IDX", db::Value(current));
    }
    // Must be called before editLine(), since the steps run while the window is open. They are
    // copied into the handler, but whatever they capture by reference has to live until editLine()
    // returns. The steps should end by closing the window.
    void whileOpen(std::function<void(TfrmModificaFatture&)> steps) {
        backEnd.onModal("frmModificaFatture", [steps](ui::Form& f) { steps(static_cast<TfrmModificaFatture&>(f)); });
    }
    // Empties an edit with Backspace, then types the text.
    static void retype(ui::Control& edit, const std::string& current, const std::string& text) {
        // One Backspace for each byte, so the current text must be exactly what the edit shows, in
        // plain ASCII: a price of 10 has to be given as "10,00".
        for (size_t i = 0; i < current.size(); ++i) pressKey(edit, ui::Key::Backspace);
        if (!text.empty()) type(edit, text);
    }
    // Reads the stock from the archive. The copy in the open Table1 can differ, and some tests
    // check both.
    std::string stock() { return stored("SELECT Giacenza FROM prezziar WHERE Id = 1"); }

    // Members are destroyed in reverse order: the application goes before the back end it refers
    // to, and the archive goes last.
    testing_support::ArchiveFixture archive;
    MainWindow* mainWindow = nullptr;
    StandInInvoiceEditor* form7 = nullptr;
    StandInAccountList* accounts = nullptr;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
};

TEST_F(LineEditor, AnExistingLineLeftAtOnceSavesAndRecomputesNothing) {
    const long long id = line("'N'", "2");
    whileOpen([](TfrmModificaFatture& f) {
        EXPECT_FALSE(f.spdAnnulla.visible());
        EXPECT_EQ(f.caption(), "Modifica righe Fattura");
        EXPECT_EQ(f.DBEdit2.text(), "2");
        click(f.spdIndietro);
    });
    frmModificaFatture->editLine(false);
    EXPECT_EQ(form7->totals, 0);
    // A save would have written 24,4 and 20. The stored 0 and the null taxable amount show that
    // leaving an untouched line writes nothing.
    EXPECT_EQ(stored("SELECT ValoreTotale, TotaleImponibile FROM fattdett WHERE IDX = " + std::to_string(id)), "0|");
    EXPECT_EQ(stock(), "10");
    EXPECT_TRUE(backEnd.shownMessages().empty());
}

// The stock falls by the new quantity less the old one: from 10, going from 2 to 5 leaves 7 and
// going from 5 to 2 gives 13. In the last case the same quantity is typed again: the line is saved
// and the totals are recalculated, but the stock stays at 10, even though 12 pieces exceed it.
TEST_F(LineEditor, TheSaveMovesStockByTheChangeOfQuantityOfAnArticleLineOnly) {
    struct Case {
        std::string kind, before, after;
        std::string stock, taxable, total, shownTotal;
    } cases[] = {
        {"'N'", "2", "5", "7", "50", "61", "61,00"},       // 3 more leave the stock
        {"'N'", "5", "2", "13", "20", "24,4", "24,40"},    // 3 come back
        {"'A'", "2", "5", "10", "50", "61", "61,00"},
        {"'n'", "2", "5", "10", "50", "61", "61,00"},      // only "N" moves stock from this editor
        {"'N'", "12", "12", "10", "120", "146,4", "146,40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + " " + c.before + " → " + c.after);
        exec("UPDATE prezziar SET Giacenza = 10 WHERE Id = 1");
        // The stock was reset by SQL behind the open query, which would otherwise keep the figure
        // left by the previous case.
        form_DB->Table1.refresh();
        const long long id = line(c.kind, c.before);
        const int totals = form7->totals;
        whileOpen([&](TfrmModificaFatture& f) {
            retype(f.DBEdit2, c.before, c.after);
            ui::test::focus(f.DBEdit6);  // leaving the quantity recomputes the total shown
            EXPECT_EQ(f.DBEdit4.text(), c.shownTotal);
            click(f.spdIndietro);
        });
        frmModificaFatture->editLine(false);
        EXPECT_EQ(stock(), c.stock);
        EXPECT_EQ(stored("SELECT Um, TotaleImponibile, ValoreTotale FROM fattdett WHERE IDX = " + std::to_string(id)),
                  c.after + "|" + c.taxable + "|" + c.total);
        EXPECT_EQ(form7->totals, totals + 1);
        // Proves the order of the save: the line was already posted when the totals were
        // requested.
        EXPECT_FALSE(form7->pendingAtTotals);
        EXPECT_EQ(form_DB->Table4.state(), db::DataSetState::Browse);
        // The article query already open must show the new stock too, not only the archive.
        EXPECT_EQ(form_DB->Table1.fieldByName("Giacenza").asString(), c.stock);
    }
}

// Each case empties one required field and types a note, so that both the refusal and the survival
// of other input can be seen. The same window then stays open for the correction and the second
// attempt.
TEST_F(LineEditor, ARefusedCheckKeepsTheLineAsTypedOutOfTheArchiveAndTheTotals) {
    struct Case {
        std::string column, message;
        std::function<ui::Control&(TfrmModificaFatture&)> field;
    } cases[] = {
        {"Um", "Attenzione manca la quantità", [](TfrmModificaFatture& f) -> ui::Control& { return f.DBEdit2; }},
        {"ValoreUnitario", "Attenzione manca il Valore Unitario",
         [](TfrmModificaFatture& f) -> ui::Control& { return f.DBEdit6; }},
        {"Descrizione", "Attenzione manca la descrizione",
         [](TfrmModificaFatture& f) -> ui::Control& { return f.DBMemo1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const long long id = line("'N'", "2");
        // The text as the edit displays it, needed both to delete it and to type it back.
        const std::string current = c.column == "Um" ? "2" : c.column == "ValoreUnitario" ? "10,00" : "Vite";
        whileOpen([&](TfrmModificaFatture& f) {
            retype(c.field(f), current, "");
            type(f.DBEdit3, "nota");
            // Registered before the click because the message appears while the click is being
            // handled.
            backEnd.expectMessage(c.message, ui::IDOK, "Messaggio di avviso");
            click(f.spdIndietro);
            // Still open, on the field to fill, with what was typed.
            EXPECT_TRUE(f.RigaFatturaNonValida);
            EXPECT_TRUE(c.field(f).focused());
            EXPECT_EQ(f.DBEdit3.text(), "nota");
            // The note is still null in the archive, hence the empty text before the first bar,
            // and the old quantity and price are untouched.
            EXPECT_EQ(stored("SELECT Note, Um, ValoreUnitario FROM fattdett WHERE IDX = " + std::to_string(id)),
                      "|2|10");
            EXPECT_EQ(form7->totals, 0);
            type(c.field(f), current);
            click(f.spdIndietro);
        });
        frmModificaFatture->editLine(false);
        EXPECT_EQ(stored("SELECT Note FROM fattdett WHERE IDX = " + std::to_string(id)), "nota");
        EXPECT_EQ(form7->totals, 1);
        // Back to zero, because the next case expects no recalculation up to its own refusal.
        form7->totals = 0;
    }
}

// Here the line passes the editor's checks and the database itself refuses it. Line and stock must
// change together: a failed save moves no stock, and the retry moves it once.
TEST_F(LineEditor, ALineTheArchiveRefusesStaysAsTypedAndMovesNoStock) {
    const long long id = line("'N'", "2");
    sqlite3* db = form_DB->Connessione.handle();
    // The trigger makes any update of a line fail with a known text, which the editor's error
    // message must repeat. The line was inserted beforehand and only updates are stopped.
    ASSERT_EQ(sqlite3_exec(db, "CREATE TRIGGER rifiuta BEFORE UPDATE ON fattdett BEGIN SELECT RAISE(ABORT, 'riga "
                               "rifiutata'); END", nullptr, nullptr, nullptr), SQLITE_OK);
    whileOpen([&](TfrmModificaFatture& f) {
        retype(f.DBEdit2, "2", "5");
        backEnd.expectMessage("Il record non è stato salvato:\nriga rifiutata", ui::IDOK, "Messaggio di errore");
        click(f.spdIndietro);
        EXPECT_TRUE(f.RigaFatturaNonValida);
        EXPECT_EQ(f.DBEdit2.text(), "5");
        // Neither the archive nor the open article query may show the three extra pieces, since
        // the line still has quantity 2 there.
        EXPECT_EQ(stock(), "10");
        EXPECT_EQ(form_DB->Table1.fieldByName("Giacenza").asString(), "10");
        EXPECT_EQ(stored("SELECT Um FROM fattdett WHERE IDX = " + std::to_string(id)), "2");
        EXPECT_EQ(form7->totals, 0);
        // Removed while the window is still open, so that the second click saves the same typed
        // values without any retyping.
        ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER rifiuta", nullptr, nullptr, nullptr), SQLITE_OK);
        click(f.spdIndietro);
    });
    frmModificaFatture->editLine(false);
    // 10 less 3. A stock already moved by the refused attempt would give 4.
    EXPECT_EQ(stock(), "7");
    EXPECT_EQ(stored("SELECT Um FROM fattdett WHERE IDX = " + std::to_string(id)), "5");
    EXPECT_EQ(form7->totals, 1);
}

TEST_F(LineEditor, ClearingTheVatRateIsRefusedAtTheRateAndChoosingOneCopiesIt) {
    const long long id = line("'N'", "2");
    whileOpen([&](TfrmModificaFatture& f) {
        EXPECT_EQ(f.DBLookupComboBox1.text(), "Ventidue");
        // Clearing the lookup empties both the rate and its id. If only the id were cleared, the
        // old rate would still satisfy the check on saving.
        pressKey(f.DBLookupComboBox1, ui::Key::Backspace);
        EXPECT_TRUE(f.DBLookupComboBox1.text().empty());
        EXPECT_TRUE(form_DB->Table4.fieldByName("AliquotaIva").isNull());
        EXPECT_TRUE(form_DB->Table4.fieldByName("Iva_Id").isNull());
        backEnd.expectMessage("Attenzione manca l'Aliquota Iva", ui::IDOK, "Messaggio di avviso");
        click(f.spdIndietro);
        EXPECT_TRUE(f.DBLookupComboBox1.focused());
        // Choosing an entry copies its rate into the line along with its id, and the total shown
        // follows at once.
        ui::test::choose(f.DBLookupComboBox1, "Dieci");
        EXPECT_EQ(f.DBEdit4.text(), "22,00");  // 2 × 10 + 10 %
        click(f.spdIndietro);
    });
    frmModificaFatture->editLine(false);
    EXPECT_EQ(stored("SELECT AliquotaIva, Iva_Id, ValoreTotale FROM fattdett WHERE IDX = " + std::to_string(id)),
              "10|902|22");
}

// The button replaces the unit price only when a total is present: with the total empty it shows
// the notice and leaves 10,00 in place. The typed total is not reformatted by the calculation, but
// the save stores one computed from the new price.
TEST_F(LineEditor, TheUnitPriceIsWorkedBackFromTheTypedTotal) {
    const long long id = line("'N'", "2");
    whileOpen([&](TfrmModificaFatture& f) {
        retype(f.DBEdit2, "2", "3");
        ui::test::focus(f.DBEdit4);
        EXPECT_EQ(f.DBEdit4.text(), "36,60");  // 3 × 10 + 22 %
        retype(f.DBEdit4, "36,60", "");
        backEnd.expectMessage("Attenzione Inserire il Valore Ivato prima di calcolare il valore unitario", ui::IDOK,
                              "Messaggio di avviso");
        click(f.BitBtn1);
        EXPECT_EQ(f.DBEdit6.text(), "10,00");
        type(f.DBEdit4, "10");
        click(f.BitBtn1);
        EXPECT_EQ(f.DBEdit6.text(), "2,7322");
        EXPECT_EQ(f.DBEdit4.text(), "10");  // as typed
        click(f.spdIndietro);
    });
    frmModificaFatture->editLine(false);
    // The save computes the total again from the worked-back price: 3 × 2.7322 + 22 % = 10.00.
    EXPECT_EQ(stored("SELECT Um, ValoreUnitario, ValoreTotale FROM fattdett WHERE IDX = " + std::to_string(id)),
              "3|2,7322|10");
}

// Amounts show as money and read back what they show: the thousands dot is never read as a decimal point.
TEST_F(LineEditor, AmountsShowAsMoneyAndReadBackAsShown) {
    const long long id = line("'N'", "2", "1234.56");
    whileOpen([&](TfrmModificaFatture& f) {
        EXPECT_EQ(f.DBEdit6.text(), "1.234,56");
        EXPECT_EQ(f.DBEdit2.text(), "2");  // a quantity keeps its own form
        // Backspace removes the last digit, so 1.234,56 becomes 1.234,5, and typing 75 gives
        // 1.234,575. Reading the thousands dot as a decimal point would turn this into a price of
        // about 1.
        ui::test::focus(f.DBEdit6);
        pressKey(f.DBEdit6, ui::Key::Backspace);
        type(f.DBEdit6, "75");
        EXPECT_EQ(f.DBEdit6.text(), "1.234,575");
        ui::test::focus(f.DBEdit2);  // leaving the unit value recomputes the total
        EXPECT_EQ(f.DBEdit6.text(), "1.234,575");
        EXPECT_EQ(f.DBEdit4.text(), "3.012,36");  // 2 × 1234.575 + 22 %
        // Typed with a dot and no comma, the value is read as 1234,5 and shown with two decimals
        // on leaving the field. Twice that plus 22 % is 3.012,18.
        retype(f.DBEdit6, "1.234,575", "1234.5");
        ui::test::focus(f.DBEdit2);
        EXPECT_EQ(f.DBEdit6.text(), "1.234,50");
        EXPECT_EQ(f.DBEdit4.text(), "3.012,18");
        click(f.spdIndietro);
    });
    frmModificaFatture->editLine(false);
    EXPECT_EQ(stored("SELECT ValoreUnitario, ValoreTotale FROM fattdett WHERE IDX = " + std::to_string(id)),
              "1234,5|3012,18");
}

// Unlike an existing line, a fresh one is saved even if nothing was typed, because its amounts
// must be computed and must enter the invoice's totals. Quantity 1 at price 1 with the options' 22
// % gives 1,22, and kind A leaves the stock alone.
TEST_F(LineEditor, AFreshFreeLineLeftAtOnceIsSavedWithItsDefaults) {
    const long long id = sales::AggiungiRigaLibera(form_DB->Connessione, sales::RigheFattura(),
                                                   {10, 1, os::encodeDate(2025, 3, 15)},
                                                   sales::LeggiOpzioniRighe(form_DB->Connessione), os::today());
    // The line was added through the connection, so the lines query has to be reopened before the
    // editor can stand on it.
    openLines(id);
    whileOpen([](TfrmModificaFatture& f) {
        EXPECT_TRUE(f.spdAnnulla.visible());
        EXPECT_EQ(f.DBMemo1.text(), "Articolo da inserire");
        click(f.spdIndietro);
    });
    frmModificaFatture->editLine(true);
    // The form object is used again for later lines, so the button of a fresh line must be hidden
    // once the window closes.
    EXPECT_FALSE(frmModificaFatture->spdAnnulla.visible());
    EXPECT_EQ(stored("SELECT TipoRiga, Um, ValoreUnitario, TotaleImponibile, ValoreTotale FROM fattdett WHERE IDX = " +
                     std::to_string(id)),
              "A|1|1|1|1,22");
    EXPECT_EQ(form7->totals, 1);
    EXPECT_EQ(stock(), "10");
}

TEST_F(LineEditor, AnnullaDropsARefusedFreshLineWithoutAskingAndTheNextLineOpensClean) {
    // Inserted before the fresh line, so that there is a row for the cursor to return to after the
    // delete.
    const long long before = line("'N'", "2");
    const long long fresh = line("'A'", "1", "1", "22", "'Articolo da inserire'");
    whileOpen([&](TfrmModificaFatture& f) {
        retype(f.DBMemo1, "Articolo da inserire", "");
        backEnd.expectMessage("Attenzione manca la descrizione", ui::IDOK, "Messaggio di avviso");
        click(f.spdIndietro);
        EXPECT_TRUE(f.RigaFatturaNonValida);
        click(f.spdAnnulla);
    });
    frmModificaFatture->editLine(true);
    // Shows that Annulla passes through the invoice editor's delete instead of removing the row by
    // itself.
    EXPECT_EQ(form7->withoutAsking, std::optional(true));
    // The same form serves the next line, so a refusal left set here would carry over to a line
    // that has nothing wrong.
    EXPECT_FALSE(frmModificaFatture->RigaFatturaNonValida);
    EXPECT_EQ(stored("SELECT Count(*) FROM fattdett WHERE IDX = " + std::to_string(fresh)), "0");
    EXPECT_EQ(form_DB->Table4.fieldByName("IDX").asLargeInt(), before);
    EXPECT_EQ(form7->totals, 0);

    // The line before opens clean and closes at once.
    whileOpen([](TfrmModificaFatture& f) { click(f.spdIndietro); });
    frmModificaFatture->editLine(false);
    EXPECT_FALSE(frmModificaFatture->visible());
    EXPECT_EQ(stored("SELECT Count(*) FROM fattdett WHERE NumFatt = 10"), "1");
}

// The answer is the latest sales invoice of the same customer with the same article, other than
// the one being edited. Invoice 10 is the newest of all, yet at first no invoice is found.
TEST_F(LineEditor, F12ShowsTheLastPriceInvoicedToThisCustomerForTheArticle) {
    line("'N'", "2");
    // Opens the editor anew for each question, so the second one runs after the other invoices
    // have been added.
    const auto lastPrice = [&](const std::string& message) {
        whileOpen([&](TfrmModificaFatture& f) {
            backEnd.expectMessage(message, ui::IDOK, "Messaggio di avviso");
            pressKey(f.DBEdit6, ui::Key::F12);
            click(f.spdIndietro);
        });
        frmModificaFatture->editLine(false);
    };
    lastPrice("Non sono presenti fatture per questo articolo e per questo Cliente!");
    // Earlier invoices of the customer (one archived), a credit note, a purchase, another customer's invoice.
    exec("INSERT INTO fattura (Id, Num, Data, Cliente_ID, Carico, FattNota, Storico) VALUES "
         "(11, 1, #1/10/2024#, 1, false, false, true), (12, 2, #2/20/2025#, 1, false, false, false), "
         "(13, 3, #3/1/2025#, 1, false, true, false), (14, 4, #3/2/2025#, 1, true, false, false), "
         "(15, 5, #3/3/2025#, 2, false, false, false), (16, 6, #3/4/2025#, 1, false, false, false)");
    exec("INSERT INTO fattdett (NumFatt, Articolo_ID, ValoreUnitario, Sconto) VALUES (11, 1, 8, 0), (12, 1, 9.5, 5), "
         "(13, 1, 1, 0), (14, 1, 2, 0), (15, 1, 3, 0), (16, 2, 4, 0)");
    // Invoice 12 wins over the older invoice 11. Those from 13 to 16 are dated later, but each
    // fails one condition; 16 has the right customer and another article.
    lastPrice("Ultima fattura: 20/02/2025\n Valore Unitario: 9,5\n Sconto: 5");
    // Asking for the price does not modify the line, so closing the window saves and recalculates
    // nothing.
    EXPECT_EQ(form7->totals, 0);
}

// With the module off, the button neither shows the list nor marks the line as modified, although
// an account is ready to be returned. With it on, the chosen id 906 appears by its description and
// is saved with the line.
TEST_F(LineEditor, TheAccountPickerWorksOnlyWithTheAccountingModule) {
    const long long id = line("'N'", "2");
    accounts->chosen = 906;
    for (bool module : {false, true}) {
        exec(std::string("UPDATE ApplicazioneModuli SET Contabilita = ") + (module ? "true" : "false"));
        // The modules query is already open and would keep the old setting without this.
        form_DB->TableModuli.requery();
        whileOpen([&](TfrmModificaFatture& f) {
            click(f.SpeedButton14);
            EXPECT_EQ(f.modified, module);
            EXPECT_EQ(f.DBLookupComboBox10.text(), module ? "Servizi" : "");
            click(f.spdIndietro);
        });
        frmModificaFatture->editLine(false);
        // The count runs over both passes: still 0 after the first and 1 after the second.
        EXPECT_EQ(accounts->shown, module ? 1 : 0);
    }
    EXPECT_EQ(stored("SELECT ContabilitaConti_ID FROM fattdett WHERE IDX = " + std::to_string(id)), "906");
}

// The help request must leave the editor open, since the next step still has to close it, and one
// click must produce exactly one request with the editor's own context number.
TEST_F(LineEditor, AiutoOpensTheLineEditorsHelp) {
    line("'N'", "2");
    app.helpFile = "quiescia.chm";
    whileOpen([](TfrmModificaFatture& f) {
        click(f.spdHelp);
        click(f.spdIndietro);
    });
    frmModificaFatture->editLine(false);
    ASSERT_EQ(backEnd.helpRequests().size(), 1u);
    EXPECT_EQ(backEnd.helpRequests()[0].context, 19940);
}

}  // namespace
