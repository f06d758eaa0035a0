// The delivery-note and voucher editors and their line editors as a user drives them from the real lists: the
// header's checks, lines by code, the charge lines, the line editor's save with its stock, a refused line, a
// line deleted after the question; and the rules of the charge lines and of the line checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "accounting/forms.h"
#include "platform/os/datetime.h"
#include "platform/os/system_info.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "platform/ui/test_db.h"
#include "registries/forms.h"
#include "sales/TfrmConto.h"
#include "sales/TfrmDDT.h"
#include "sales/TfrmGrigliaDocumenti.h"
#include "sales/TfrmModificaCommesse.h"
#include "sales/TfrmModificaDDTRighe.h"
#include "sales/ddt_voucher_lines.h"
#include "sales/forms.h"
#include "shared/Tform_DB.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"

namespace {

using ui::test::click;
using ui::test::dblClick;
using ui::test::pressKey;
using ui::test::type;

// Calls sales::RigaSpesa directly, with no form or database, once per row of the table, and
// compares the four values it returns.
TEST(DeliveryNoteAndVoucherLines, ChargeLinesTakeThePercentageOrTheAmountWithVat) {
    // The amounts in the options include VAT, so the taxable unit value is worked back from them:
    // 12,20 / 1,22 = 10 and 6,10 / 1,22 = 5. The percentage touches transport alone: the last case
    // has it switched on, with 200 taxable, and still gets the fixed 5.
    struct Caso {
        sales::Spesa spesa;
        bool percentuale;
        double imponibile;
        const char* descrizione;
        const char* tipo;
        double valoreUnitario, valoreTotale;
    } casi[] = {
        {sales::Spesa::Trasporto, true, 200, "Spese di Trasporto", "T", 20, 24.4},  // 10 % of 200, + 22 %
        {sales::Spesa::Trasporto, true, 0, "Spese di Trasporto", "T", 0, 0},        // before any article line
        {sales::Spesa::Trasporto, false, 200, "Spese di Trasporto", "T", 10, 12.2}, // 12,20 with VAT
        {sales::Spesa::Incasso, true, 200, "Spese di Incasso", "S", 5, 6.1},        // 6,10 with VAT
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.descrizione);
        // The percentage flag comes first, then the 10 %, then the fixed transport and collection
        // amounts, both with VAT. Only the flag changes from case to case.
        const sales::OpzioniSpese o{c.percentuale, 10, 12.2, 6.1};
        const sales::ValoriRigaSpesa v = sales::RigaSpesa(c.spesa, o, 22, c.imponibile);
        EXPECT_EQ(v.descrizione, c.descrizione);
        EXPECT_EQ(v.tipoRiga, c.tipo);
        // Dividing by 1,22 gives no exact binary number, so the values are compared within a small
        // tolerance.
        EXPECT_NEAR(v.valoreUnitario, c.valoreUnitario, 1e-9);
        EXPECT_NEAR(v.valoreTotale, c.valoreTotale, 1e-9);
    }
}

// Gives the same line to both checks, so that each row shows where the two editors differ. Both
// want the quantity. The delivery note lets a missing unit value or VAT rate pass but wants the
// description; the voucher does the opposite.
TEST(DeliveryNoteAndVoucherLines, EachLineEditorChecksItsOwnFields) {
    using sales::RigaInModifica;
    // The missing fields are std::nullopt, not 0. A check that treated 0 as missing would also
    // stop a line given for free, which is why the two must stay distinct.
    struct Caso {
        RigaInModifica riga;
        const char* ddt;    // the delivery note's message, "" when it passes
        const char* buono;  // the voucher's
    } casi[] = {
        {{std::nullopt, 1, 0, 22, 0, "Vite"}, "Attenzione manca la quantità", "Attenzione manca la quantità"},
        {{1, std::nullopt, 0, 22, 0, "Vite"}, "", "Attenzione manca il Valore Unitario"},
        {{1, 1, 0, std::nullopt, 0, "Vite"}, "", "Attenzione manca l'Aliquota Iva"},
        {{1, 1, 0, 22, 0, ""}, "Attenzione manca la Descrizione", ""},
    };
    for (const Caso& c : casi) {
        const auto d = sales::ControllaRigaDdt(c.riga);
        const auto b = sales::ControllaRigaBuono(c.riga);
        // A check returns nothing when the line passes, and the table writes that as an empty
        // message.
        EXPECT_EQ(d ? d->messaggio : "", c.ddt);
        EXPECT_EQ(b ? b->messaggio : "", c.buono);
    }
}

// Builds the program's own forms over a fresh archive. A test scripts the modal editor first and
// then clicks a button of the list; the script runs inside that click, and the checks after it
// read what the editor left in the archive.
class DeliveryNotesAndVouchers : public ::testing::Test {
protected:
    struct MainWindow : ui::Form {
        explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
    };

    // The order matters: the forms are created first, because form_DB holds the connection; then
    // the connection is opened, the rows are written, the shared queries are opened so that they
    // already see those rows, and the lists are shown last.
    DeliveryNotesAndVouchers() {
        app.createForm(mainWindow);
        std::vector<std::string> names{"form_DB"};
        for (const auto& part : {registries::forms(), accounting::forms(), sales::forms()})
            for (const ui::FormEntry& e : part) names.push_back(e.name);
        // The editors are created by name through the program's own registry, together with the
        // forms of registries and accounting, so the lists open the real editors.
        programForms().create(app, names);
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
        exec("insert into Clienti (Id, Cliente, NominativoVisualizzato, NominativoDocumenti, DestinazioneMerce, "
             "Annullato) values (1, 'Rossi', 'Rossi Mario', 'Mario Rossi', 'Via Roma 1', false)");
        exec("insert into Iva (Id, Descrizione, Iva) values (93, '22 per cento', 22)");
        // The one article of these tests: price 100, VAT 22 %, ten pieces in stock, shelf S4. The
        // stock and totals expected below all start from these numbers.
        exec("insert into prezziar (Id, Codice, Descrizione, Prezzo, Sconto, AliquotaIva, Iva_Id, Giacenza, "
             "Scaffale, Annullato) values (1, 'A22', 'Vaso', 100, 0, 22, 93, 10, 'S4', false)");
        // Transport starts as 10 % of the taxable amount, with 12,20 as the fixed alternative. The
        // default rate is 22 %, which one test changes to 10 %.
        exec("update opzioni set AliquotaIva = 22, Iva_Id = 93, SpeseTrasporto_Percentuale = true, "
             "SpeseTrasporto_Percentuale_Valore = 10, Spese_di_Trasporto = 12.2, Spese_di_Incasso = 6.1, "
             "IncrementaNumeroRigaArticoli = true, MarcaDaBolloDocumenti = false");
        for (db::Query* q : {&form_DB->Table1, &form_DB->Table7, &form_DB->Table12, &form_DB->Table13,
                             &form_DB->Table15, &form_DB->TableOpzioni, &form_DB->TablePersonalizzazioni,
                             &form_DB->TableGriglie, &form_DB->TableSerieFatturazione, &form_DB->TableTempStampa,
                             &form_DB->TableIva, &form_DB->TableReparti, &form_DB->Table14,
                             &form_DB->TableDDTRighe})
            q->open();
        for (sales::GrigliaDocumenti* l : {static_cast<sales::GrigliaDocumenti*>(frmGrigliaDDT),
                                           static_cast<sales::GrigliaDocumenti*>(frmGrigliaConti)}) {
            // The lists take the time from this function, so a new document is dated 10 March 2026
            // at 9:05 whenever the tests run.
            l->Adesso = [] { return os::encodeDateTime(2026, 3, 10, 9, 5, 0); };
            l->show();
        }
        mainWindow->show();
    }
    ~DeliveryNotesAndVouchers() override {
        // A message or a modal form that was expected but did not appear stays in unmet(), so a
        // step that silently did nothing fails the test here.
        EXPECT_TRUE(backEnd.unmet().empty()) << (backEnd.unmet().empty() ? "" : backEnd.unmet().front());
    }

    // Takes SQL in the Access dialect, where a date stands between # signs with the month first:
    // #3/10/2026# is 10 March.
    void exec(const std::string& jet) { form_DB->Connessione.execute(jet); }
    // Reads the first row through a query of its own, so it sees what is stored and not what a
    // form still holds unposted. The fields are joined with "|", a null gives an empty piece, and
    // "(none)" tells a missing row from an empty one.
    std::string value(const std::string& sql) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(sql);
        q.open();
        if (q.isEmpty()) return "(none)";
        std::string row;
        for (int i = 0; i < q.fieldCount(); ++i) row += (i ? "|" : "") + q.fields(i).asString();
        return row;
    }
    // The stock of the fixture's article, as the text of the stored number.
    std::string stock() { return value("select Giacenza from prezziar where Id = 1"); }
    // The line editor on its window, the script acting while it is shown.
    void onLineEditor(const char* name, const std::function<void(sales::EditorRigheDocumento&)>& script) {
        // Must be called before the click that opens the line editor, since the script runs inside
        // that click. Both line editors are reached through their common base, so one helper
        // serves notes and vouchers.
        backEnd.onModal(name, [script](ui::Form& f) { script(static_cast<sales::EditorRigheDocumento&>(f)); });
    }
    // Empties the box key by key and then types, so that the control sees the same keys as from a
    // user. The control must be an edit box that accepts Backspace: in one that ignores it the
    // loop would not end.
    static void retype(ui::Control& c, const std::string& text) {
        auto& box = static_cast<ui::Edit&>(c);
        while (!box.text().empty()) pressKey(box, ui::Key::Backspace);
        if (!text.empty()) type(box, text);
    }

    // The members are destroyed in reverse order: the application goes before the back end it was
    // built on, and the archive goes last.
    testing_support::ArchiveFixture archive;
    MainWindow* mainWindow = nullptr;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
};

TEST_F(DeliveryNotesAndVouchers, ADeliveryNoteWithBothTransportChargesAndItsQuantityOfGoods) {
    backEnd.onModal("frmDDT", [&](ui::Form& f) {
        auto& e = static_cast<TfrmDDT&>(f);
        EXPECT_EQ(e.caption(), "Documenti di Trasporto");
        // Annulla is offered because the note has just been added; on a note opened from the list
        // it is hidden.
        EXPECT_TRUE(e.ToolBar2.spdAnnulla.visible());
        EXPECT_EQ(e.DBEdit3.text(), "09.05");  // the list's time, "hh.mm"
        // The lines page shows nothing before the header's checks pass.
        backEnd.expectMessage("Attenzione manca il Cliente destinatario della merce", ui::IDOK, "Messaggio di errore");
        e.PageControl1.userSelect(e.TabSheet2);
        // The refused change of page leaves the user on the header, where the missing customer can
        // be chosen.
        EXPECT_EQ(e.PageControl1.activePage(), &e.TabSheet1);
        // The box shows NominativoVisualizzato, "Rossi Mario", while the note stores
        // NominativoDocumenti, "Mario Rossi". The choice also brings in the customer's delivery
        // address.
        e.DBLookupComboBox1.userChoose("Rossi Mario");
        EXPECT_EQ(e.DBMemo2.text(), "Via Roma 1");
        type(e.DBEdit15, "Vasi");
        type(e.DBEdit16, "1");
        e.PageControl1.userSelect(e.TabSheet2);
        // ASSERT leaves only this script, not the whole test, but it keeps the steps below from
        // working on a page that is not shown.
        ASSERT_EQ(e.PageControl1.activePage(), &e.TabSheet2);
        EXPECT_TRUE(e.GroupBox1.visible());

        type(e.Edit2, "A22");
        pressKey(e.Edit2, ui::Key::Enter);
        EXPECT_EQ(form_DB->TableDDTRighe.recordCount(), 1);
        EXPECT_EQ(stock(), "9");  // the new line takes its one piece out of stock
        // The quantity raised to 2 in the line editor: one more piece goes out.
        onLineEditor("frmModificaDDTRighe", [&](sales::EditorRigheDocumento& r) {
            EXPECT_EQ(r.caption(), "Modifica DDT righe");
            // This line was already in the note, so it has no Annulla; a charge line just added
            // has one.
            EXPECT_FALSE(r.spdAnnulla.visible());
            EXPECT_FALSE(r.DBLookupComboBox5.visible());
            // Only the difference from the stored quantity may move stock: 2 - 1 = 1, from 9 to 8.
            // Taking out the whole new quantity would leave 7.
            retype(r.DBEdit2, "2");
            click(r.spdIndietro);
        });
        dblClick(e.DBGrid1);
        EXPECT_EQ(stock(), "8");
        // Two pieces at 100, without VAT.
        EXPECT_EQ(e.TotImp.text(), "200,00");

        // 10 % of the taxable 200 as transport charge, then the fixed one of 12,20 with VAT.
        for (bool percentuale : {true, false}) {
            // The option goes straight into the table and TableOpzioni is not read again here, yet
            // the next click has to follow the new setting.
            exec(std::string("update opzioni set SpeseTrasporto_Percentuale = ") + (percentuale ? "true" : "false"));
            onLineEditor("frmModificaDDTRighe", [&](sales::EditorRigheDocumento& r) {
                EXPECT_TRUE(r.spdAnnulla.visible());
                EXPECT_EQ(r.DBEdit1.text(), "Spese di Trasporto");
                click(r.spdIndietro);
            });
            click(e.SpeedButton3);
        }
        // The percentage is taken on the goods already in the note: 10 % of 200 is 20, and 20 x
        // 1,22 = 24,4.
        EXPECT_EQ(value("select TipoRiga, ValoreUnitario, ValoreTotale from DDTRighe where NumeroRiga = 2"),
                  "T|20|24,4");
        EXPECT_EQ(value("select TipoRiga, ValoreUnitario, ValoreTotale from DDTRighe where NumeroRiga = 3"),
                  "T|10|12,2");
        // The "1" typed in the header has been replaced by the count of the lines, charges
        // included: 2 vases + 1 + 1 = 4.
        EXPECT_EQ(e.DBEdit16.text(), "4 PZ");
        EXPECT_EQ(e.TotFattura.text(), "280,60");  // 230 + 22 %
        click(e.ToolBar2.spdIndietro);
    });
    click(frmGrigliaDDT->ToolBar1.spdInserisci);
    // The taxable amount is 200 + 20 + 10 = 230 and its VAT is 50,6. This reads the stored header,
    // so it also shows that closing the editor posted the totals.
    EXPECT_EQ(value("select Cliente, Natura, Quantita, TotImponibile, TotImposta, TotDDT from Ddt"),
              "Mario Rossi|Vasi|4 PZ|230|50,6|280,6");
    // The two charge lines moved no stock.
    EXPECT_EQ(stock(), "8");
}

TEST_F(DeliveryNotesAndVouchers, TheNotesCodeBoxHasNoFindAndTotalsAgainAfterACodeNoArticleHas) {
    backEnd.onModal("frmDDT", [&](ui::Form& f) {
        auto& e = static_cast<TfrmDDT&>(f);
        e.DBLookupComboBox1.userChoose("Rossi Mario");
        type(e.DBEdit15, "Vasi");
        type(e.DBEdit16, "1");
        e.PageControl1.userSelect(e.TabSheet2);
        ASSERT_EQ(e.PageControl1.activePage(), &e.TabSheet2);
        // Entering the same code twice makes two lines of one piece; it does not raise the
        // quantity of the first.
        for (int i = 0; i < 2; ++i) {
            type(e.Edit2, "A22");
            pressKey(e.Edit2, ui::Key::Enter);
            EXPECT_EQ(e.Edit2.text(), "");
        }
        ASSERT_EQ(form_DB->TableDDTRighe.recordCount(), 2);
        EXPECT_EQ(form_DB->TableDDTRighe.fieldByName("NumeroRiga").asInteger(), 2);
        // F3 finds nothing in a delivery note: the second line stays current.
        type(e.Edit2, "A22");
        pressKey(e.Edit2, ui::Key::F3);
        EXPECT_EQ(form_DB->TableDDTRighe.fieldByName("NumeroRiga").asInteger(), 2);
        // type() adds to what the box holds, so the code left there by the F3 step has to go
        // before the next one.
        e.Edit2.clear();
        // A code no article has: said, the box emptied, and the totals made again from the stored lines.
        exec("update Ddt set TotImponibile = 0, TotDDT = 0");
        type(e.Edit2, "ZZZ");
        backEnd.expectMessage(sales::kCodiceNonInArchivio, ui::IDOK, "Messaggio di avviso");
        pressKey(e.Edit2, ui::Key::Enter);
        EXPECT_EQ(e.Edit2.text(), "");
        EXPECT_EQ(form_DB->TableDDTRighe.recordCount(), 2);
        // The stored totals were set to zero just before, so 200,00 can only come from adding up
        // the two lines of 100.
        EXPECT_EQ(e.TotImp.text(), "200,00");
        click(e.ToolBar2.spdIndietro);
    });
    click(frmGrigliaDDT->ToolBar1.spdInserisci);
    EXPECT_EQ(value("select TotImponibile from Ddt"), "200");
}

TEST_F(DeliveryNotesAndVouchers, ARefusedLineIsNeverPostedAndAnnullaDropsItAndItsRefusal) {
    // A note stored with its customer, goods and quantity passes the header's checks, so the lines
    // page opens at once.
    exec("insert into Ddt (ID, Numero, Data, Cliente_ID, Natura, Quantita, Storico) values "
         "(5, 1, #3/10/2026#, 1, 'Vasi', '1 PZ', false)");
    exec("insert into Iva (Id, Descrizione, Iva) values (94, '10 per cento', 10)");
    // With a default rate of 10 % instead of 22 %, the price with VAT shows which rate the new
    // line took.
    exec("update opzioni set AliquotaIva = 10, Iva_Id = 94");
    // Table13 was opened by the fixture before this note existed, and has to read it before the
    // list can open it.
    form_DB->Table13.requery();
    backEnd.onModal("frmDDT", [&](ui::Form& f) {
        auto& e = static_cast<TfrmDDT&>(f);
        EXPECT_FALSE(e.ToolBar2.spdAnnulla.visible());
        e.PageControl1.userSelect(e.TabSheet2);
        // This script is set up inside the note's own script, because the line editor opens as a
        // second modal form on top of the first.
        onLineEditor("frmModificaDDTRighe", [&](sales::EditorRigheDocumento& r) {
            // The line is stored with this placeholder description before its editor opens. A
            // later refusal therefore concerns a row that is already in the archive.
            EXPECT_EQ(r.DBEdit1.text(), "Articolo da inserire");
            EXPECT_EQ(r.DBEdit4.text(), "1,10");  // 1 + the default rate
            retype(r.DBEdit1, "");
            backEnd.expectMessage("Attenzione manca la Descrizione", ui::IDOK, "Messaggio di avviso");
            click(r.spdIndietro);
            EXPECT_TRUE(r.visible());
            EXPECT_TRUE(r.RigaRifiutata);
            // The emptied description stays in the editor, and the stored row keeps its earlier
            // text.
            EXPECT_EQ(value("select Descrizione from DDTRighe"), "Articolo da inserire");
            // Annulla deletes the stored line too and clears RigaRifiutata, so the refusal does
            // not outlive the line it was about.
            click(r.spdAnnulla);
            EXPECT_FALSE(r.RigaRifiutata);
        });
        click(e.spdArticoloNonArchivio);
        EXPECT_EQ(value("select count(*) from DDTRighe"), "0");
        EXPECT_EQ(e.TotFattura.text(), "0,00");
        click(e.ToolBar2.spdIndietro);
    });
    // Avanti opens the current document, while Inserisci adds a new one.
    click(frmGrigliaDDT->ToolBar1.spdAvanti);
}

TEST_F(DeliveryNotesAndVouchers, AVoucherLineByCodeWhoseShelfCannotBeWrittenLeavesNoLineAndNoStockMoved) {
    // Without the shelf column the line by code cannot be completed: nothing of it may stay.
    exec("ALTER TABLE Conti DROP COLUMN Scaffale");
    backEnd.onModal("frmConto", [&](ui::Form& f) {
        auto& e = static_cast<TfrmConto&>(f);
        e.DBLookupComboBox3.userChoose("Rossi");
        e.PageControl1.userSelect(e.TabSheet2);
        ASSERT_EQ(e.PageControl1.activePage(), &e.TabSheet2);
        type(e.Edit1, "A22");
        // The message carries the database's own error text, so it names the column that is
        // missing.
        backEnd.expectMessage("Il record non è stato salvato:\nno such column: Scaffale", ui::IDOK,
                              "Messaggio di errore");
        pressKey(e.Edit1, ui::Key::Enter);
        // The stored rows, the stock and the open query are checked separately: a line undone in
        // the archive could still show in the grid, or the piece could already have been taken
        // out, leaving 9.
        EXPECT_EQ(value("select count(*) from Conti"), "0");
        EXPECT_EQ(stock(), "10");
        EXPECT_EQ(form_DB->Table14.recordCount(), 0);
        click(e.ToolBar2.spdIndietro);
    });
    click(frmGrigliaConti->ToolBar1.spdInserisci);
}

TEST_F(DeliveryNotesAndVouchers, AVoucherPaidAndUnpaidWithItsStockOutAndBack) {
    backEnd.onModal("frmConto", [&](ui::Form& f) {
        auto& e = static_cast<TfrmConto&>(f);
        EXPECT_EQ(e.caption(), "Buoni");
        e.DBLookupComboBox3.userChoose("Rossi");
        e.PageControl1.userSelect(e.TabSheet2);
        ASSERT_EQ(e.PageControl1.activePage(), &e.TabSheet2);
        type(e.Edit1, "ZZ");
        backEnd.expectMessage("Codice non trovato!!!", ui::IDOK, "Errore di ricerca");
        pressKey(e.Edit1, ui::Key::Enter);
        // "A22" is found only if the failed search has emptied the box: typing adds to the text,
        // and "ZZA22" is no article's code.
        type(e.Edit1, "A22");
        pressKey(e.Edit1, ui::Key::Enter);
        // The shelf is copied from the article into the line, and the quantity starts at 1.
        EXPECT_EQ(value("select Codice, Scaffale, Um from Conti"), "A22|S4|1");
        onLineEditor("frmModificaCommesse", [&](sales::EditorRigheDocumento& r) {
            EXPECT_EQ(r.caption(), "Modifica righe Buono");
            EXPECT_FALSE(r.DBEdit3.visible());
            // The new line had already taken one piece, leaving 9; raising it to 3 takes two more,
            // leaving 7.
            retype(r.DBEdit2, "3");
            click(r.spdIndietro);
        });
        click(e.spdAvantiDett);
        EXPECT_EQ(stock(), "7");
        // 3 x 100 = 300, plus 22 % is 366.
        EXPECT_EQ(e.DBEdit2.text(), "366,00");
        e.PageControl1.userSelect(e.TabSheet1);
        click(e.DBCheckBox2);
        click(e.ToolBar2.spdIndietro);
    });
    click(frmGrigliaConti->ToolBar1.spdInserisci);
    EXPECT_EQ(value("select Cliente_Id, Pagato, TotImponibile, TotFattura from TotaliCo"), "1|True|300|366");

    // Unpaid again; then the line deleted, without a question, gives its three pieces back.
    backEnd.onModal("frmConto", [&](ui::Form& f) {
        auto& e = static_cast<TfrmConto&>(f);
        EXPECT_TRUE(e.DBCheckBox2.checked());
        // A second click on the box takes the payment back.
        click(e.DBCheckBox2);
        e.PageControl1.userSelect(e.TabSheet2);
        EXPECT_EQ(stock(), "7");
        click(e.spdEliminaDett);
        // The whole quantity of the line returns: 7 + 3 = 10.
        EXPECT_EQ(stock(), "10");
        EXPECT_EQ(e.DBEdit2.text(), "0,00");
        click(e.ToolBar2.spdIndietro);
    });
    click(frmGrigliaConti->ToolBar1.spdAvanti);
    EXPECT_EQ(value("select Pagato, TotFattura from TotaliCo"), "False|0");
}

// The three lines are written straight into the table, so the stock still stands at 10 when the
// deleting begins. Null and zero quantities give back nothing, and the last line gives back its
// two.
TEST_F(DeliveryNotesAndVouchers, ALineOfNoQuantityGivesNoStockBackWhenDeleted) {
    exec("insert into TotaliCo (Id, Numero, Data, Cliente_Id, Pagato, Storico) values "
         "(7, 3, #3/10/2026#, 1, false, false)");
    exec("insert into Conti (Testata_ID, Articolo_ID, TipoRiga, Um, NumeroRiga) values "
         "(7, 1, 'N', null, 1), (7, 1, 'N', 0, 2), (7, 1, 'N', 2, 3)");
    form_DB->Table15.requery();
    backEnd.onModal("frmConto", [&](ui::Form& f) {
        auto& e = static_cast<TfrmConto&>(f);
        e.PageControl1.userSelect(e.TabSheet2);
        for (const char* atteso : {"10", "10", "12"}) {
            // Going back to the first line each time deletes them in the order null, 0, 2, which
            // the expected stocks 10, 10, 12 follow.
            form_DB->Table14.first();
            click(e.spdEliminaDett);
            EXPECT_EQ(stock(), atteso);
        }
        click(e.ToolBar2.spdIndietro);
    });
    click(frmGrigliaConti->ToolBar1.spdAvanti);
}

TEST_F(DeliveryNotesAndVouchers, TheVouchersCustomerEmptiedWaitsForTheSaveWhichChecksNothing) {
    exec("insert into TotaliCo (Id, Numero, Data, Cliente_Id, Pagato, Storico) values "
         "(7, 3, #3/10/2026#, 1, false, false)");
    form_DB->Table15.requery();
    backEnd.onModal("frmConto", [&](ui::Form& f) {
        auto& e = static_cast<TfrmConto&>(f);
        pressKey(e.DBLookupComboBox3, ui::Key::Backspace);
        // Emptying the customer only marks the voucher as modified; the posting is left to the
        // save.
        EXPECT_TRUE(e.modified);
        EXPECT_EQ(value("select Cliente_Id from TotaliCo"), "1");  // nothing posted yet
        // No number and no date: saved all the same, and Indietro closes.
        retype(e.DBEdit5, "");
        retype(e.DBEdit6, "");
        // No message is expected here, so the voucher has to close without a complaint about the
        // three empty fields.
        click(e.ToolBar2.spdIndietro);
        EXPECT_FALSE(e.visible());
    });
    click(frmGrigliaConti->ToolBar1.spdAvanti);
    // Three nulls joined by value() give "||".
    EXPECT_EQ(value("select Numero, Data, Cliente_Id from TotaliCo"), "||");
}

TEST_F(DeliveryNotesAndVouchers, StampaPrintsTheNoteAndTheVoucherWithTheirOwnReports) {
    exec("insert into Ddt (ID, Numero, Data, Cliente_ID, Natura, Quantita, Storico) values "
         "(5, 1, #3/10/2026#, 1, 'Vasi', '1 PZ', false)");
    exec("insert into TotaliCo (Id, Numero, Data, Cliente_Id, Pagato, Storico) values "
         "(7, 3, #3/10/2026#, 1, false, false)");
    form_DB->Table13.requery();
    form_DB->Table15.requery();
    const std::string program = os::programFolder() + "Stampa";
    // With no print program in its place the start has to fail, so the test meets a known message
    // and launches nothing. Removing a file that is not there is no error.
    std::filesystem::remove(program);
    // Clicks a print button, expects the failed start and then reads the report name from
    // TempStampa: the request is written there even though the program does not start.
    const auto printed = [&](ui::Control& stampa, const char* report) {
        backEnd.expectMessage("Impossibile avviare il programma di stampa:\n" + program, ui::IDOK, "Stampa");
        click(stampa);
        EXPECT_EQ(value("select NomeReport from TempStampa"), os::programFolder() + report);
    };
    backEnd.onModal("frmDDT", [&](ui::Form& f) {
        auto& e = static_cast<TfrmDDT&>(f);
        // The text is typed but not saved by hand. Without the post before printing, the report
        // would read the note from the archive without it.
        type(e.DBEdit4, "fragile");  // posted before the print
        printed(e.SpeedButton1, "Ddt.rpt");
        EXPECT_EQ(value("select Note from Ddt"), "fragile");
        // The report's query is limited to the document that is open, by its ID and not by its
        // number, which is 1.
        EXPECT_NE(value("select Query from TempStampa").find("Ddt.ID = 5"), std::string::npos);
        click(e.ToolBar2.spdIndietro);
    });
    click(frmGrigliaDDT->ToolBar1.spdAvanti);
    // CodiceStampa is a global that keeps the last report asked for, so it can still be read after
    // the editor has closed.
    EXPECT_EQ(CodiceStampa, 106);
    backEnd.onModal("frmConto", [&](ui::Form& f) {
        auto& e = static_cast<TfrmConto&>(f);
        EXPECT_EQ(e.spdPrivacy.caption(), "Stampa ");
        printed(e.spdPrivacy, "Buoni.rpt");
        EXPECT_NE(value("select Query from TempStampa").find("TotaliCo.Id = 7"), std::string::npos);
        click(e.ToolBar2.spdIndietro);
    });
    click(frmGrigliaConti->ToolBar1.spdAvanti);
    EXPECT_EQ(CodiceStampa, 107);
}

}  // namespace
