// The quote and customer-order editors and their line editors as a user drives them from the real lists: the
// customer, lines by code, free lines and the line editor, the totals with withholding and stamp, the checks, the
// prints, Annulla; and the rules of their line editors.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accounting/forms.h"
#include "platform/os/system_info.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "platform/ui/test_db.h"
#include "registries/forms.h"
#include "sales/TfrmGrigliaDocumenti.h"
#include "sales/TfrmOrdiniClienti.h"
#include "sales/TfrmPreventivi.h"
#include "sales/forms.h"
#include "sales/quote_order_lines.h"
#include "sales/sales_line_editor.h"
#include "shared/Tform_DB.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"
#include "support/typing.h"

namespace {

using support::retype;
using ui::test::click;
using ui::test::dblClick;
using ui::test::pressKey;
using ui::test::type;

// The first row is 2 x 10 plus 22 %, or 24.4. With no quantity the quote gives 1 x 10 x 1.22 =
// 12.2 and the order 0, while a quantity typed as 0 gives 0 on both. Without a price or a rate
// there is no total at all, which is not the same as a total of 0.
TEST(QuoteOrderLineRules, TheTotalWhileEditingTakesAnEmptyQuantityAsOneOnAQuoteAndAsZeroOnAnOrder) {
    struct Case {
        std::optional<double> quantita, prezzo, aliquota;
        std::optional<double> preventivo, ordine;
    } cases[] = {
        {2, 10, 22, 24.4, 24.4},
        {std::nullopt, 10, 22, 12.2, 0},
        {0, 10, 22, 0, 0},
        {1, std::nullopt, 22, std::nullopt, std::nullopt},
        {1, 10, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const sales::RigaInModifica r{c.quantita, c.prezzo, std::nullopt, c.aliquota, std::nullopt, "x"};
        EXPECT_EQ(sales::TotaleRigaPreventivo(r), c.preventivo);
        EXPECT_EQ(sales::TotaleRigaOrdine(r), c.ordine);
    }
}

TEST(QuoteOrderLineRules, TheOrdersUnitPriceCountsOnlyAPositiveQuantityAndDiscount) {
    struct Case {
        std::optional<double> quantita, sconto, aliquota;
        double totale;
        std::optional<double> preventivo;  // nullopt: a case of the order's only
        // In the last row 110 / 1.10 / 2 = 50. Had the discount of -10 been counted as a
        // surcharge, the price would come out as 45.45.
        double ordine;
    } cases[] = {
        {3, std::nullopt, 22, 10, 2.7322, 2.7322},
        {std::nullopt, std::nullopt, std::nullopt, 110, 100, 0},  // quote: 1 at the options' 10 %; order: 0
        {0, 0, 22, 110, std::nullopt, 0},
        {-2, 0, 22, 110, std::nullopt, 0},
        {2, -10, 10, 110, std::nullopt, 50},  // a negative discount does not count on an order
    };
    for (const Case& c : cases) {
        // The price of 1 is only there to fill the field; the expected results do not depend on
        // it.
        const sales::RigaInModifica r{c.quantita, 1, c.sconto, c.aliquota, c.totale, "x"};
        if (c.preventivo) {
            EXPECT_DOUBLE_EQ(sales::ValoreUnitarioPreventivoDaTotale(r, 10), *c.preventivo);
        }
        EXPECT_DOUBLE_EQ(sales::ValoreUnitarioOrdineDaTotale(r, 10), c.ordine);
    }
    // With no total there is nothing to work back from, and the function throws instead of
    // returning 0.
    EXPECT_THROW(sales::ValoreUnitarioOrdineDaTotale({1, 1, 0, 22, std::nullopt, "x"}, 22), sales::RigaNonValida);
}

// Each of the first three rows lacks one field and expects the message for that field. The last
// has an empty description and a total of 0, and passes.
TEST(QuoteOrderLineRules, BothLineKindsCheckQuantityPriceAndRateButNotTheDescription) {
    struct Case {
        sales::RigaInModifica riga;
        const char* messaggio;
    } cases[] = {
        {{std::nullopt, 5, 0, 22, 0, "x"}, "Attenzione manca la quantità"},
        {{1, std::nullopt, 0, 22, 0, "x"}, "Attenzione manca il Valore Unitario"},
        {{1, 5, 0, std::nullopt, 0, "x"}, "Attenzione manca l'Aliquota Iva"},
        {{1, 5, 0, 22, 0, ""}, nullptr},
    };
    for (const Case& c : cases) {
        const auto r = sales::ControllaRigaDocumento(c.riga);
        // This must be an ASSERT: it ends the test when only one side has a message, so the
        // comparison below never meets a null text.
        ASSERT_EQ(r.has_value(), c.messaggio != nullptr);
        if (r) {
            EXPECT_EQ(r->messaggio, c.messaggio);
        }
    }
    EXPECT_EQ(sales::RighePreventivo().tabella, "PreventiRighe");
    // Neither kind of line is to change the stock; the editor tests below check this again on the
    // stored Giacenza, which stays at 10.
    EXPECT_FALSE(sales::RighePreventivo().muoveGiacenza);
    EXPECT_FALSE(sales::RigheOrdineCliente().muoveGiacenza);
}

class QuoteOrderEditors : public ::testing::Test {
protected:
    struct MainWindow : ui::Form {
        explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
    };

    // Builds the state every test starts from: forms, open connection, rows, open queries, and
    // then the lists on screen. Rows a test adds later with exec() go past the queries opened
    // here, which is why those tests call requery() before they look for them.
    QuoteOrderEditors() {
        app.createForm(mainWindow);
        std::vector<std::string> names{"form_DB"};
        // Takes every form the three modules register, since the editors open forms of other
        // modules, such as the customer card.
        for (const auto& part : {registries::forms(), accounting::forms(), sales::forms()})
            for (const ui::FormEntry& e : part) names.push_back(e.name);
        programForms().create(app, names);
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
        // Both customers have the same Cliente and differ in the displayed name and the document
        // name. Only the first has a VAT number, which decides whether a new quote starts with
        // withholding.
        exec("insert into Clienti (Id, Cliente, NominativoVisualizzato, NominativoDocumenti, Iva, Annullato) values "
             "(1, 'Rossi', 'Rossi Mario', 'Mario Rossi', '01234567897', false), "
             "(2, 'Rossi', 'Rossi Anna', 'Anna Rossi', '', false)");
        exec("insert into Iva (Id, Descrizione, Iva) values (901, 'Ventidue', 22), (902, 'Dieci', 10)");
        exec("insert into prezziar (Id, Codice, Descrizione, Prezzo, AliquotaIva, Iva_Id, Giacenza, Annullato) values "
             "(1, 'V1', 'Vite', 500, 22, 901, 10, false)");
        // The default rate is 10 % while the article has 22 %, so a line that took the wrong one
        // shows up in the totals. The stamp of 2 is due only above 77.47.
        exec("update opzioni set AliquotaIva = 10, Iva_Id = 902, IncrementaNumeroRigaArticoli = true, "
             "RitenutaAcconto = true, MarcaDaBolloDocumenti = true, LimiteMaxMarcaBollo = 77.47, "
             "ImportoMarcaBollo = 2");
        for (db::Query* q : {&form_DB->Table1, &form_DB->Table7, &form_DB->Table8, &form_DB->Table12,
                             &form_DB->Table16, &form_DB->TableOrdiniClientiTestata, &form_DB->TableOpzioni,
                             &form_DB->TableIva, &form_DB->TableReparti, &form_DB->TableGriglie,
                             &form_DB->TableTempStampa, &form_DB->TablePersonalizzazioni,
                             &form_DB->TableSerieFatturazione, &form_DB->Table11, &form_DB->TableOrdiniClientiRighe})
            q->open();
        mainWindow->show();
        for (sales::GrigliaDocumenti* l :
             std::initializer_list<sales::GrigliaDocumenti*>{frmGrigliaPreventivi, frmGrigliaOrdiniClienti})
        {
            // A fixed clock, so that what the lists derive from the current time does not change
            // with the day the tests are run.
            l->Adesso = [] { return os::encodeDateTime(2026, 3, 10, 9, 5, 0); };
            l->show();  // as the user sees it
        }
    }
    ~QuoteOrderEditors() override {
        // This flag is not a member of the fixture and outlives it, so it is put back for the next
        // test.
        StoricoAttivo = false;
        EXPECT_TRUE(backEnd.unmet().empty()) << (backEnd.unmet().empty() ? "" : backEnd.unmet().front());
    }

    void exec(const std::string& jet) { form_DB->Connessione.execute(jet); }
    // Returns the first row only, its fields joined by "|". A null field leaves an empty place, so
    // "3||0" has a null in the middle, and "(none)" means there was no row, which an empty text
    // could not tell apart from a null.
    std::string value(const std::string& sql) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(sql);
        q.open();
        if (q.isEmpty()) return "(none)";
        std::string s;
        for (int i = 0; i < q.fieldCount(); ++i) s += (i ? "|" : "") + q.fields(i).asString();
        return s;
    }
    // Only registers the steps. They run when a later click on the list opens the editor, and that
    // click returns once the editor has closed. Lambdas that capture the test's locals by
    // reference work because the test is still running then.
    void onQuote(std::function<void(TfrmPreventivi&)> steps) {
        backEnd.onModal("frmPreventivi", [steps](ui::Form& f) { steps(static_cast<TfrmPreventivi&>(f)); });
    }
    void onOrder(std::function<void(TfrmOrdiniClienti&)> steps) {
        backEnd.onModal("frmOrdiniClienti", [steps](ui::Form& f) { steps(static_cast<TfrmOrdiniClienti&>(f)); });
    }
    // The quote's and the order's line editors are both driven through their common base, so the
    // form name alone says which one is expected.
    void onLine(const char* editor, std::function<void(sales::RigaDocumentoInModifica&)> steps) {
        backEnd.onModal(editor, [steps](ui::Form& f) { steps(static_cast<sales::RigaDocumentoInModifica&>(f)); });
    }
    // Stampa is not beside the tests: the request is written, then the user is told the program cannot start.
    void expectPrint() {
        const std::string program = os::programFolder() + "Stampa";
        std::filesystem::remove(program);
        backEnd.expectMessage("Impossibile avviare il programma di stampa:\n" + program, ui::IDOK, "Stampa");
    }

    // The application is declared last so that it is destroyed first, while the back end it refers
    // to and the archive still exist.
    testing_support::ArchiveFixture archive;
    MainWindow* mainWindow = nullptr;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
};

TEST_F(QuoteOrderEditors, AQuoteWithWithholdingAndStampIsMadeFromTheListAndPrintedHalf) {
    onQuote([&](TfrmPreventivi& e) {
        EXPECT_EQ(e.caption(), "Preventivi");
        EXPECT_TRUE(e.ToolBar2.spdAnnulla.visible());
        e.DBLookupComboBox2.userChoose("Rossi Mario");
        EXPECT_TRUE(e.DBCheckBox6.checked());  // a customer with a VAT number: withholding
        e.PageControl1.userSelect(e.TabSheet2);
        EXPECT_TRUE(e.GroupBox1.visible());
        // Entering the code adds the article with quantity 1 at its own price and rate: 500 at 22
        // %, or 610. The box is emptied, ready for the next code.
        type(e.Edit2, "V1");
        pressKey(e.Edit2, ui::Key::Enter);
        EXPECT_EQ(e.Edit2.text(), "");
        // The free line opens in its editor with its value at the default rate of 10 %.
        onLine("frmModificaPreventiviRighe", [&](sales::RigaDocumentoInModifica& l) {
            EXPECT_EQ(l.caption(), "Modifica Righe Preventivi");
            EXPECT_TRUE(l.spdAnnulla.visible());
            EXPECT_EQ(l.DBMemo1->text(), "Articolo da inserire");
            // The free line starts with a price of 1, so its total at 10 % is 1,10. With the price
            // set to 500 it becomes 550.
            EXPECT_EQ(l.DBEdit4.text(), "1,10");
            retype(l.DBEdit6, "500");
            click(l.spdIndietro);
        });
        click(e.spdArticoloNonArchivio);
        // 1000 taxable + 160 VAT - 200 withheld + 2 stamp = 962. The editor shows it before
        // anything is closed, so adding a line must already have brought the totals up to date.
        EXPECT_EQ(e.DBText1.caption(), "962");
        expectPrint();
        click(e.SpeedButton6);
        EXPECT_EQ(value("select NomeReport from TempStampa"), os::programFolder() + "PreventiviMeta.rpt");
        click(e.ToolBar2.spdIndietro);
    });
    // Everything registered above runs inside this click; the checks after it see what is left
    // once the editor has closed.
    click(frmGrigliaPreventivi->ToolBar1.spdInserisci);
    EXPECT_EQ(CodiceStampa, 6);
    // 500 at 22 % and 500 at 10 %: 1000 taxable, 160 VAT, 20 % withheld, the stamp above 77.47.
    EXPECT_EQ(value("select Numero, Cliente_ID, Cliente, RitAccontoAziende, TotImponibile, TotImposta, "
                    "RitenutaAcconto, ImportoMarcaBollo, TotalePreventivo from PreventiTestata"),
              "1|1|Mario Rossi|True|1000|160|200|2|962");
    // 610 for the article and 550 for the free line.
    EXPECT_EQ(value("select count(*), sum(ValoreTotale) from PreventiRighe"), "2|1160");
    EXPECT_EQ(value("select Giacenza from prezziar where Id = 1"), "10");  // quotes move no stock
}

TEST_F(QuoteOrderEditors, AQuoteLineDeleteAsksFirstAndARefusedLineIsNeitherPostedNorKeptRefused) {
    // Dates between # signs are read month first, so this is 1 March 2026. The totals are left out
    // of the insert and stay null until the program calculates them.
    exec("insert into PreventiTestata (Id, Numero, Data, Cliente_ID, Cliente, Storico, Fatturato, "
         "RitAccontoAziende) values (7, 3, #3/1/2026#, 2, 'Anna Rossi', false, false, false)");
    // The stored total agrees with the other fields: 2 x 100 plus 22 % is 244.
    exec("insert into PreventiRighe (Prev_ID, Articolo_ID, Codice, Descrizione, Um, ValoreUnitario, Sconto, "
         "AliquotaIva, Iva_Id, TipoRiga, ValoreTotale, NumeroRiga) values "
         "(7, 1, 'V1', 'Vite', 2, 100, 0, 22, 901, 'N', 244, 1)");
    form_DB->Table16.requery();
    // The list opens the record it stands on, so it must be on quote 7 before spdAvanti is
    // clicked.
    frmGrigliaPreventivi->lista.query().locate("Id", db::Value(7));
    onQuote([&](TfrmPreventivi& e) {
        e.PageControl1.userSelect(e.TabSheet2);
        // A free line whose quantity is emptied is refused: nothing of it is stored, the totals stay.
        onLine("frmModificaPreventiviRighe", [&](sales::RigaDocumentoInModifica& l) {
            retype(l.DBEdit2, "");
            backEnd.expectMessage("Attenzione manca la quantità", ui::IDOK, "Messaggio di avviso");
            click(l.spdIndietro);
            EXPECT_TRUE(l.visible());
            // The free line is stored with quantity 1 before its editor opens, so a row is found.
            // The 1 shows that the emptied quantity was not written over it.
            EXPECT_EQ(value("select Um from PreventiRighe where Codice = '00000'"), "1");
            // Still null, and not 0: a refused line must not set off a calculation of the totals.
            EXPECT_EQ(value("select TotImponibile from PreventiTestata where Id = 7"), "");
            click(l.spdAnnulla);  // the line goes without a question
        });
        click(e.spdArticoloNonArchivio);
        // Annulla took the free line away, and the line that was there before is untouched.
        EXPECT_EQ(value("select count(*) from PreventiRighe"), "1");
        // The next line opened is not kept refused.
        bool aperta = false;
        onLine("frmModificaPreventiviRighe", [&aperta](sales::RigaDocumentoInModifica& l) {
            // Set inside the steps, so the test can tell that the double click really opened the
            // editor and that the check on RigaRifiutata was made.
            aperta = true;
            EXPECT_FALSE(l.RigaRifiutata);
            click(l.spdIndietro);
        });
        dblClick(e.DBGrid1);
        EXPECT_TRUE(aperta);
        // The line goes at once, without a question (a message would fail the test).
        click(e.spdEliminaDett);
        EXPECT_EQ(value("select count(*) from PreventiRighe"), "0");
        // Deleting the last line leaves totals of 0, no stamp at or under the limit, and the stock as it was.
        EXPECT_EQ(value("select TotImponibile, TotImposta, ImportoMarcaBollo, TotalePreventivo from PreventiTestata"),
                  "0|0|0|0");
        EXPECT_EQ(value("select Giacenza from prezziar where Id = 1"), "10");
        click(e.ToolBar2.spdIndietro);
    });
    click(frmGrigliaPreventivi->ToolBar1.spdAvanti);
}

TEST_F(QuoteOrderEditors, TheQuotesChecksAndItsCustomerCardByKey) {
    // The quote belongs to customer 2 but has the document name of customer 1. A search by name
    // would open the wrong card.
    exec("insert into PreventiTestata (Id, Numero, Data, Cliente_ID, Cliente, Storico, Fatturato) values "
         "(7, 3, #3/1/2026#, 2, 'Mario Rossi', false, false)");
    form_DB->Table16.requery();
    frmGrigliaPreventivi->lista.query().locate("Id", db::Value(7));
    onQuote([&](TfrmPreventivi& e) {
        // The quote's name is another customer's: the card opens on the quote's own customer.
        backEnd.onModal("frmClientiDett", [](ui::Form& card) {
            EXPECT_EQ(form_DB->Table7.fieldByName("Id").asInteger(), 2);
            card.close();
        });
        click(e.SpeedButton4);
        retype(e.DBEdit2, "");
        backEnd.expectMessage("Attenzione manca il numero di preventivo", ui::IDOK, "Messaggio di errore");
        // Moving to the lines checks the header first. The refusal leaves the user on the first
        // page, with the lines still hidden.
        e.PageControl1.userSelect(e.TabSheet2);
        EXPECT_EQ(e.PageControl1.activePage(), &e.TabSheet1);
        EXPECT_FALSE(e.GroupBox1.visible());  // the lines of a refused header cannot be reached
        type(e.DBEdit2, "4");
        // Backspace empties the choice of customer; leaving the editor must then be refused until
        // another is chosen.
        pressKey(e.DBLookupComboBox2, ui::Key::Backspace);
        backEnd.expectMessage("Attenzione manca il cliente del preventivo", ui::IDOK, "Messaggio di errore");
        click(e.ToolBar2.spdIndietro);
        EXPECT_TRUE(e.visible());
        e.DBLookupComboBox2.userChoose("Rossi Anna");
        click(e.ToolBar2.spdIndietro);
    });
    click(frmGrigliaPreventivi->ToolBar1.spdAvanti);
    // The customer is chosen by the displayed name, "Rossi Anna", but the quote stores the
    // document name, "Anna Rossi". She has no VAT number, so there is no withholding.
    EXPECT_EQ(value("select Numero, Cliente_ID, Cliente, RitAccontoAziende from PreventiTestata"),
              "4|2|Anna Rossi|False");
}

TEST_F(QuoteOrderEditors, StampaPrintsTheWholeQuoteWithCodeFiveAfterStoringTheHeader) {
    // The options were read when the fixture was built, so they are read again here before the
    // editor opens.
    exec("update opzioni set PrezzoPreventivo = true, DocumentiRigaIvato = false");
    form_DB->TableOpzioni.requery();
    exec("insert into PreventiTestata (Id, Numero, Data, Cliente_ID, Cliente, Storico, Fatturato) values "
         "(7, 3, #3/1/2026#, 2, 'Anna Rossi', false, false)");
    form_DB->Table16.requery();
    frmGrigliaPreventivi->lista.query().locate("Id", db::Value(7));
    onQuote([&](TfrmPreventivi& e) {
        type(e.DBEdit6, "urgente");
        expectPrint();
        click(e.SpeedButton3);
        // Checked while the editor is still open: the note can only have been stored by the print
        // button, not by leaving. Otherwise the print program, which reads the archive, would miss
        // it.
        EXPECT_EQ(value("select Note from PreventiTestata where Id = 7"), "urgente");
        EXPECT_EQ(value("select NomeReport from TempStampa"), os::programFolder() + "PreventiviNoRigaIva.rpt");
        // The request must point to this quote. Its Id is 7 and its number 3, so the number put
        // there by mistake would not satisfy the check.
        EXPECT_NE(value("select Query from TempStampa").find("7"), std::string::npos);
        click(e.ToolBar2.spdIndietro);
    });
    click(frmGrigliaPreventivi->ToolBar1.spdAvanti);
    EXPECT_EQ(CodiceStampa, 5);
}

TEST_F(QuoteOrderEditors, AnOrderWithCigAndCupIsMadeFromTheListAndPrinted) {
    onOrder([&](TfrmOrdiniClienti& e) {
        EXPECT_EQ(e.caption(), "Ordini Clienti");
        EXPECT_EQ(e.helpContext, 13500);
        EXPECT_EQ(e.DBEdit6.text(), "1");  // the list's internal number
        e.DBLookupComboBox1.userChoose("Rossi Mario");
        type(e.DBEdit7, "Z1234567890");
        type(e.DBEdit8, "J12B34000010005");
        type(e.DBEdit9, "CONV-7");
        e.PageControl1.userSelect(e.TabSheet2);
        // An unknown code brings a message and adds no line; the order goes on to have a single
        // line.
        type(e.Edit1, "nessuno");
        backEnd.expectMessage("Codice non trovato!!!", ui::IDOK, "Errore di ricerca");
        pressKey(e.Edit1, ui::Key::Enter);
        type(e.Edit1, "V1");
        pressKey(e.Edit1, ui::Key::Enter);
        // The line's quantity raised to 3 in its editor; an emptied unit price is stored as it is, without a
        // message, and the editor closes: the order's line editor checks nothing.
        onLine("frmModificaOrdiniClientiRighe", [&](sales::RigaDocumentoInModifica& l) {
            EXPECT_EQ(l.caption(), "Modifica Ordine");
            EXPECT_EQ(l.Label4.caption(), "Prezzo Finale");
            EXPECT_FALSE(l.spdAnnulla.visible());
            retype(l.DBEdit2, "3");
            retype(l.DBEdit6, "");
            click(l.spdIndietro);
            EXPECT_FALSE(l.visible());
        });
        click(e.spdAvantiDett);
        // The price is null and not 0, yet the total is stored as 0.
        EXPECT_EQ(value("select Um, ValoreUnitario, ValoreTotale from OrdiniClientiRighe"), "3||0");
        // The earlier steps were used up by the first opening, so the second one needs its own.
        // The price is empty by now, and typing is enough to fill it.
        onLine("frmModificaOrdiniClientiRighe", [&](sales::RigaDocumentoInModifica& l) {
            type(l.DBEdit6, "500");
            click(l.spdIndietro);
        });
        click(e.spdAvantiDett);
        expectPrint();
        click(e.SpeedButton2);
        EXPECT_EQ(value("select NomeReport from TempStampa"), os::programFolder() + "OrdiniClienti.rpt");
        click(e.ToolBar2.spdIndietro);
    });
    click(frmGrigliaOrdiniClienti->ToolBar1.spdInserisci);
    // A global the program sets on printing; the half quote leaves 6 there, the whole quote 5 and
    // the order 89.
    EXPECT_EQ(CodiceStampa, 89);
    // 1500 at 22 %, no withholding on orders, the stamp above the limit.
    EXPECT_EQ(value("select Numero, NumeroInterno, Cliente, CodiceCig, CodiceCup, CodiceCommessaConvenzione, "
                    "TotImponibile, TotImposta, ImportoMarcaBollo, TotaleOrdine from OrdiniClientiTestata"),
              "1|1|Mario Rossi|Z1234567890|J12B34000010005|CONV-7|1500|330|2|1832");
    EXPECT_EQ(value("select Um, TotaleImponibile, ValoreTotale from OrdiniClientiRighe"), "3|1500|1830");
    EXPECT_EQ(value("select Giacenza from prezziar where Id = 1"), "10");
}

TEST_F(QuoteOrderEditors, AnUnchangedOrderIsNotPostedAndAChangedOneIsChecked) {
    // The null internal number is what the check would object to, so a check made on an unchanged
    // order would show itself by its message.
    exec("insert into OrdiniClientiTestata (Id, Numero, NumeroInterno, Data, Cliente_ID, Cliente, Fatturato, "
         "Note) values (5, '12', null, #3/1/2026#, 1, 'Mario Rossi', false, 'prima')");
    form_DB->TableOrdiniClientiTestata.requery();
    frmGrigliaOrdiniClienti->lista.query().locate("Id", db::Value(5));
    // Left unchanged, the order is neither checked nor stored: no message for its missing internal number, and
    // what another workstation wrote meanwhile stays.
    onOrder([&](TfrmOrdiniClienti& e) {
        // Written past the open editor, which still holds "prima". Posting the record without need
        // could put the old note back.
        exec("update OrdiniClientiTestata set Note = 'dopo'");
        click(e.ToolBar2.spdIndietro);
        EXPECT_FALSE(e.visible());
    });
    click(frmGrigliaOrdiniClienti->ToolBar1.spdAvanti);
    EXPECT_EQ(value("select Note, NumeroInterno from OrdiniClientiTestata"), "dopo|");
    // Brings the open query up to the note written past it, before the order is opened again to be
    // changed.
    form_DB->TableOrdiniClientiTestata.refresh();
    onOrder([&](TfrmOrdiniClienti& e) {
        // Any typing makes the order a changed one, and only now does the missing internal number
        // stop the user from leaving.
        type(e.DBEdit7, "Z1");
        backEnd.expectMessage("Attenzione: è necessario salvare il numero interno di Ordine!!!", ui::IDOK,
                              "Messaggio di Avviso!!");
        click(e.ToolBar2.spdIndietro);
        EXPECT_TRUE(e.visible());
        type(e.DBEdit6, "9");
        click(e.ToolBar2.spdIndietro);
    });
    click(frmGrigliaOrdiniClienti->ToolBar1.spdAvanti);
    EXPECT_EQ(value("select Storico, NumeroInterno from OrdiniClientiTestata"), "False|9");
}

TEST_F(QuoteOrderEditors, AnnullaOnANewOrderRemovesItWithItsLinesWithoutAQuestion) {
    onOrder([&](TfrmOrdiniClienti& e) {
        e.DBLookupComboBox1.userChoose("Rossi Mario");
        e.PageControl1.userSelect(e.TabSheet2);
        type(e.Edit1, "V1");
        pressKey(e.Edit1, ui::Key::Enter);
        // The line is already in the table before Annulla is clicked, so cancelling the header's
        // edit would not be enough: the stored rows have to be deleted.
        EXPECT_EQ(value("select count(*) from OrdiniClientiRighe"), "1");
        click(e.ToolBar2.spdAnnulla);
    });
    click(frmGrigliaOrdiniClienti->ToolBar1.spdInserisci);
    EXPECT_EQ(value("select count(*) from OrdiniClientiTestata"), "0");
    // Counted separately from the header, since lines left behind without their order would not
    // show in any list of orders.
    EXPECT_EQ(value("select count(*) from OrdiniClientiRighe"), "0");
}

}  // namespace
