// Several instalments paid at once from the customer and supplier cards: the lists, the running totals, the payment
// with its cash-book rows, a payment the archive refuses, and two workstations choosing at once.
#include "sales/cumulative_payment.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/os/datetime.h"
#include "platform/os/format.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "platform/ui/test_db.h"
#include "registries/TfrmClientiDett.h"
#include "registries/TfrmFornitDett.h"
#include "registries/forms.h"
#include "sales/TfrmPagaFatture.h"
#include "sales/TfrmPagaFattureModPagamento.h"
#include "sales/forms.h"
#include "shared/Tform_DB.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"

namespace {

using ui::test::click;
using ui::test::type;

class CumulativePayment : public ::testing::Test {
protected:
    struct MainWindow : ui::Form {
        explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
    };

    CumulativePayment() {
        app.createForm(mainWindow);
        std::vector<std::string> names{"form_DB"};
        for (const auto& part : {registries::forms(), sales::forms()})
            for (const ui::FormEntry& e : part) names.push_back(e.name);
        programForms().create(app, names);
        NomeComputerLocale = "CASSA1";
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
        exec(
            "insert into Clienti (Id, Codice, Cliente, NominativoVisualizzato, NominativoDocumenti, IdPaese, "
            "Sede_Nazione, Via, Cap, Citta, Provincia, Iva, Annullato) values (1, '1', 'Rossi Mario', 'Rossi Mario', "
            "'Rossi Mario', 'IT', 'IT', 'Via Roma 1', '40100', 'Bologna', 'BO', '01234567897', false), (2, '2', 'Verdi "
            "Anna', 'Verdi Anna', 'Verdi Anna', 'IT', 'IT', 'Via Po 2', '12051', 'Alba', 'CN', '', false)");
        exec(
            "insert into Fornitor (Id, Fornitore, Comune, Provincia, IdPaese, Annullato) values (1, 'Fiori Srl', "
            "'Bologna', 'BO', 'IT', false)");
        exec("insert into ModPagamento (Id, Descrizione) values (2, 'Bonifico'), (4, 'Contanti')");
        exec("insert into Bank (ID, Banca, Iban, Annullato) values (3, 'Credito', 'IT60X', false)");
        // Two sales invoices and a credit note of customer 1, a credit note of customer 2, a purchase invoice.
        exec(
            "insert into fattura (Id, Num, Data, Cliente_id, Fornitore_id, FattNota, Carico) values (10, 7, "
            "#3/5/2024#, 1, null, false, false), (11, 8, #3/6/2024#, 1, null, false, false), (12, 2, #3/7/2024#, 1, "
            "null, true, false), (13, 3, #3/8/2024#, 2, null, true, false), (14, 90, #3/9/2024#, null, 1, false, "
            "true)");
        exec(
            "insert into FatturaScadenze (Id, Tipo, Fattura_ID, Numero, Operazione, DataScadenza, Importo, Pagato, "
            "ModPagamento_Id, Banca_ID, Cliente_id, Fornitore_id) values (1, 'F', 10, 1, 'Rata 1 fattura 7', "
            "#4/30/2024#, 100, false, 4, null, 1, null), (2, 'F', 10, 2, 'Rata 2 fattura 7', #5/31/2024#, 50.5, false, "
            "4, null, 1, null), (3, 'F', 11, 1, 'Rata 1 fattura 8', #4/15/2024#, 20, false, 4, 3, 1, null), (4, 'F', "
            "11, 2, 'Rata 2 fattura 8', #6/30/2024#, 30, true, 4, null, 1, null), (5, 'N', 12, 1, 'Rimborso nota 2', "
            "#4/1/2024#, 15, false, 4, null, 1, null), (6, 'N', 13, 1, 'Rimborso nota 3', #4/1/2024#, 12, false, 4, "
            "null, 2, null), (7, 'C', 14, 1, 'Rata 1 fattura 90', #4/20/2024#, 80, false, 4, null, null, 1)");
        for (db::Query* q : {&form_DB->Table2, &form_DB->Table5, &form_DB->Table7, &form_DB->Table8, &form_DB->Table9,
                             &form_DB->TableModPaga, &form_DB->TableOpzioni, &form_DB->TableIva, &form_DB->TableReparti,
                             &form_DB->TableProvince, &form_DB->TableRegioni, &form_DB->TableNazioni,
                             &form_DB->TableCategoriaClienti, &form_DB->TableGriglie})
            q->open();
        exec("update opzioni set DuplicaFatturazioneInPrimaNota = true");
        form_DB->TableOpzioni.requery();
        mainWindow->show();
    }
    ~CumulativePayment() override {
        EXPECT_TRUE(backEnd.unmet().empty()) << (backEnd.unmet().empty() ? "" : backEnd.unmet().front());
    }

    void exec(const std::string& jet) { form_DB->Connessione.execute(jet); }
    void raw(const char* sql) {
        ASSERT_EQ(sqlite3_exec(form_DB->Connessione.handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // Each row of the archive, read afresh, as its columns' texts joined with "|".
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
    static std::vector<std::string> listed(db::Query& q, const char* field) {
        std::vector<std::string> out;
        for (q.first(); !q.eof(); q.next()) out.push_back(q.fieldByName(field).asString());
        q.first();
        return out;
    }
    static std::vector<std::string> totals(TfrmPagaFatture& f) {
        return {f.lblTotaleFatture.caption(), f.lblTotaleInPagamento.caption(), f.lblTotaleDaPagare.caption()};
    }
    // The customer's card shown, "Paga fatture" pressed, and the steps on the payment form.
    void payFromCustomerCard(long long id, std::function<void(TfrmPagaFatture&)> steps) {
        ASSERT_TRUE(form_DB->Table7.locate("Id", db::Value(id)));
        if (steps)
            backEnd.onModal("frmPagaFatture", [steps](ui::Form& f) {
                steps(static_cast<TfrmPagaFatture&>(f));
                if (f.visible()) click(static_cast<TfrmPagaFatture&>(f).spdIndietro);
            });
        backEnd.onModal("frmClientiDett", [](ui::Form& f) {
            auto& card = static_cast<TfrmClientiDett&>(f);
            click(card.btnAssegnoFornitori);
            click(card.ToolBar1.spdIndietro);
        });
        frmClientiDett->showModal();
    }
    // The dialog shown by "Paga fatture", with the steps on it.
    void onDialog(TfrmPagaFatture& form, std::function<void(TfrmPagaFattureModPagamento&)> steps) {
        backEnd.onModal("frmPagaFattureModPagamento", [steps](ui::Form& f) {
            steps(static_cast<TfrmPagaFattureModPagamento&>(f));
            if (f.visible()) click(static_cast<TfrmPagaFattureModPagamento&>(f).spdIndietro);
        });
        click(form.BitBtn2);
    }
    static void typeDate(TfrmPagaFattureModPagamento& d, const std::string& text) {
        d.maskData.clear();
        type(d.maskData, text);
    }

    testing_support::ArchiveFixture archive;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
    MainWindow* mainWindow = nullptr;
};

// Three instalments of two invoices chosen one by one and all together, given back and paid in one go: each paid with
// the dialog's data and given its own cash-book row, linked both ways.
TEST_F(CumulativePayment, ThreeInstalmentsOfTwoInvoicesPaidTogether) {
    payFromCustomerCard(1, [this](TfrmPagaFatture& form) {
        // Unpaid instalments of the sales invoices only, by due date; the credit note's is not offered.
        EXPECT_EQ(listed(form_DB->TableScadenzeCumulative, "Id"), (std::vector<std::string>{"3", "1", "2"}));
        EXPECT_EQ(totals(form), (std::vector<std::string>{"170,50", "0,00", "0,00"}));
        ASSERT_TRUE(form_DB->TableScadenzeCumulative.locate("Id", db::Value(2)));
        click(form.btnAggiungi);
        EXPECT_EQ(totals(form), (std::vector<std::string>{"170,50", "50,50", "120,00"}));
        EXPECT_EQ(listed(form_DB->TableScadenzeCumulative, "Id"), (std::vector<std::string>{"3", "1"}));
        click(form.BitBtn1);
        EXPECT_EQ(totals(form), (std::vector<std::string>{"170,50", "170,50", "0,00"}));
        EXPECT_TRUE(form_DB->TableScadenzeCumulative.isEmpty());
        EXPECT_EQ(stored("select Id from FatturaScadenze where TemporaneaSelezionata = true order by Id"),
                  (std::vector<std::string>{"1", "2", "3"}));
        // One given back returns to the list; a double click takes it again.
        ASSERT_TRUE(form_DB->TableTempScadenzeCumulative.locate("Scadenza_Id", db::Value(1)));
        click(form.BitBtn3);
        EXPECT_EQ(totals(form), (std::vector<std::string>{"170,50", "70,50", "100,00"}));
        EXPECT_EQ(listed(form_DB->TableScadenzeCumulative, "Id"), (std::vector<std::string>{"1"}));
        form.DBGrid1.userDblClickRow(1);
        EXPECT_EQ(totals(form), (std::vector<std::string>{"170,50", "170,50", "0,00"}));

        onDialog(form, [this](TfrmPagaFattureModPagamento& d) {
            EXPECT_EQ(d.maskData.text(), os::dateToStr(os::today()));
            ui::test::choose(d.DBLookupComboBox1, "Bonifico");
            type(d.Edit2, "saldo marzo");
            // No date, an impossible date, and No to the question: nothing is paid, the dialog stays.
            typeDate(d, "");
            backEnd.expectMessage("Attenzione E' necessario definire la data pagamento...", ui::IDOK,
                                  "Messaggio di avviso!!");
            click(d.BitBtn2);
            typeDate(d, "31022024");
            backEnd.expectMessage("Attenzione la data 31/02/2024 non è valida", ui::IDOK, "Messaggio di avviso!!");
            click(d.BitBtn2);
            typeDate(d, "15032024");
            backEnd.expectMessage("Sei sicuro di voler pagare le scadenze ?", ui::IDNO, "Messaggio di avviso");
            click(d.BitBtn2);
            EXPECT_TRUE(d.visible());
            EXPECT_TRUE(stored("select Id from FatturaScadenze where Pagato = true and Id <> 4").empty());
            backEnd.expectMessage("Sei sicuro di voler pagare le scadenze ?", ui::IDYES, "Messaggio di avviso");
            backEnd.expectMessage("pagamenti registrati con successo!", ui::IDOK, "Messaggio di avviso");
            click(d.BitBtn2);
            EXPECT_FALSE(d.visible());
        });
        EXPECT_TRUE(form.visible());
        EXPECT_TRUE(form_DB->TableScadenzeCumulative.isEmpty());
        EXPECT_TRUE(form_DB->TableTempScadenzeCumulative.isEmpty());
        EXPECT_EQ(totals(form), (std::vector<std::string>{"0,00", "0,00", "0,00"}));
    });
    // Paid on the date typed, with the chosen method; the bank of instalment 3 stays, as none was chosen.
    EXPECT_EQ(
        stored("select Id, Pagato, DataPagamento, ModPagamento_Id, Banca_ID, Dettagli, TemporaneaSelezionata from "
               "FatturaScadenze where Id in (1, 2, 3) order by Id"),
        (std::vector<std::string>{"1|True|15/03/2024|2||saldo marzo|False", "2|True|15/03/2024|2||saldo marzo|False",
                                  "3|True|15/03/2024|2|3|saldo marzo|False"}));
    // One cash-book row each, money in, linked both ways.
    EXPECT_EQ(
        stored(
            "select finanzia.FatturaScadenze_Id, finanzia.Fattura_ID, finanzia.Tipo, finanzia.Entrata, "
            "finanzia.Uscita, finanzia.Data, finanzia.Operazione, finanzia.Cliente_id, iif(FatturaScadenze.Finanzia_id "
            "= finanzia.ID, 'link', 'no') as Legame from finanzia inner join FatturaScadenze on "
            "finanzia.FatturaScadenze_Id = FatturaScadenze.Id order by finanzia.FatturaScadenze_Id"),
        (std::vector<std::string>{"1|10|F|100|0|15/03/2024|Rata 1 fattura 7|1|link",
                                  "2|10|F|50,5|0|15/03/2024|Rata 2 fattura 7|1|link",
                                  "3|11|F|20|0|15/03/2024|Rata 1 fattura 8|1|link"}));
    EXPECT_TRUE(stored("select id from TempFatturaScadenzeCumulativo").empty());
}

// The archive refuses the cash-book row of the third instalment: none of the three is paid, no cash-book row is left,
// the choice and the dialog stay; once the archive accepts, the same payment goes through.
TEST_F(CumulativePayment, APaymentThatFailsToPostPaysNothing) {
    raw("CREATE TRIGGER rifiuta BEFORE INSERT ON finanzia WHEN NEW.Entrata = 50.5 BEGIN SELECT RAISE(ABORT, 'prima "
        "nota bloccata'); END");
    payFromCustomerCard(1, [this](TfrmPagaFatture& form) {
        click(form.BitBtn1);
        onDialog(form, [this](TfrmPagaFattureModPagamento& d) {
            typeDate(d, "15032024");
            backEnd.expectMessage("Sei sicuro di voler pagare le scadenze ?", ui::IDYES, "Messaggio di avviso");
            backEnd.expectMessage("I pagamenti non sono stati registrati:\nprima nota bloccata", ui::IDOK,
                                  "Messaggio di errore");
            click(d.BitBtn2);
            EXPECT_TRUE(d.visible());
            EXPECT_TRUE(stored("select Id from FatturaScadenze where Pagato = true and Id <> 4").empty());
            EXPECT_TRUE(stored("select ID from finanzia").empty());
            EXPECT_EQ(stored("select Scadenza_Id from TempFatturaScadenzeCumulativo where NomeComputer = 'CASSA1' "
                             "order by Scadenza_Id"),
                      (std::vector<std::string>{"1", "2", "3"}));
            EXPECT_EQ(listed(form_DB->TableTempScadenzeCumulative, "Scadenza_Id").size(), 3u);
            raw("DROP TRIGGER rifiuta");
            backEnd.expectMessage("Sei sicuro di voler pagare le scadenze ?", ui::IDYES, "Messaggio di avviso");
            backEnd.expectMessage("pagamenti registrati con successo!", ui::IDOK, "Messaggio di avviso");
            click(d.BitBtn2);
        });
    });
    EXPECT_EQ(stored("select Id from FatturaScadenze where Pagato = true and Id <> 4 order by Id"),
              (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(stored("select count(*) from finanzia"), (std::vector<std::string>{"3"}));
}

// Another workstation (CASSA2) chooses while this one works: opening, giving back and paying here leave its choice and
// its flags alone, and what it chose stays offered here; an instalment it paid meanwhile stops the payment here without
// paying anything.
TEST_F(CumulativePayment, TwoWorkstationsChoosingAtOnce) {
    sales::scegliScadenze(form_DB->Connessione, "CASSA2", {1, 3});
    payFromCustomerCard(1, [this](TfrmPagaFatture& form) {
        EXPECT_EQ(listed(form_DB->TableScadenzeCumulative, "Id"), (std::vector<std::string>{"3", "1", "2"}));
        EXPECT_EQ(totals(form)[0], "170,50");
        ASSERT_TRUE(form_DB->TableScadenzeCumulative.locate("Id", db::Value(3)));
        click(form.btnAggiungi);
        EXPECT_EQ(listed(form_DB->TableTempScadenzeCumulative, "Scadenza_Id"), (std::vector<std::string>{"3"}));
        click(form.BitBtn3);
        // Still chosen on the other workstation: its flag stays.
        EXPECT_EQ(stored("select Id from FatturaScadenze where TemporaneaSelezionata = true order by Id"),
                  (std::vector<std::string>{"1", "3"}));
    });
    // Opening again forgets only this workstation's choice.
    payFromCustomerCard(1, [this](TfrmPagaFatture& form) {
        click(form.BitBtn1);
        click(form.BitBtn4);
        EXPECT_EQ(totals(form), (std::vector<std::string>{"170,50", "0,00", "170,50"}));
        ASSERT_TRUE(form_DB->TableScadenzeCumulative.locate("Id", db::Value(2)));
        click(form.btnAggiungi);
        ASSERT_TRUE(form_DB->TableScadenzeCumulative.locate("Id", db::Value(1)));
        click(form.btnAggiungi);
        // The other workstation pays instalment 1 first.
        exec("update FatturaScadenze set Pagato = true where Id = 1");
        onDialog(form, [this](TfrmPagaFattureModPagamento& d) {
            typeDate(d, "15032024");
            backEnd.expectMessage("Sei sicuro di voler pagare le scadenze ?", ui::IDYES, "Messaggio di avviso");
            backEnd.expectMessage(sales::scadenzaGiaPagata, ui::IDOK, "Messaggio di avviso");
            click(d.BitBtn2);
        });
    });
    EXPECT_EQ(stored("select Id from FatturaScadenze where Pagato = true order by Id"),
              (std::vector<std::string>{"1", "4"}));
    EXPECT_TRUE(stored("select ID from finanzia").empty());
    EXPECT_EQ(
        stored(
            "select NomeComputer, Scadenza_Id from TempFatturaScadenzeCumulativo order by NomeComputer, Scadenza_Id"),
        (std::vector<std::string>{"CASSA1|1", "CASSA1|2", "CASSA2|1", "CASSA2|3"}));
}

// What each card offers: the customer's sales invoices, the supplier's purchase invoices; a customer with only
// credit-note instalments is told there is nothing to pay, and nothing opens.
TEST_F(CumulativePayment, EachCardOffersItsOwnInvoices) {
    struct Case {
        sales::LatoPagamento lato;
        long long id;
        std::vector<std::string> ids;
    };
    for (const Case& c :
         {Case{sales::LatoPagamento::Cliente, 1, {"3", "1", "2"}}, Case{sales::LatoPagamento::Cliente, 2, {}},
          Case{sales::LatoPagamento::Fornitore, 1, {"7"}}}) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(sales::sqlScadenzeDaPagare(c.lato, c.id));
        q.bind("computer", "CASSA1");
        q.open();
        EXPECT_EQ(listed(q, "Id"), c.ids) << c.id;
    }
    backEnd.expectMessage("Non sono presenti scadenze non pagate", ui::IDOK, "Messaggio di avviso");
    payFromCustomerCard(2, nullptr);
    ASSERT_TRUE(form_DB->Table9.locate("Id", db::Value(1)));
    backEnd.onModal("frmPagaFatture", [this](ui::Form& f) {
        auto& form = static_cast<TfrmPagaFatture&>(f);
        EXPECT_EQ(listed(form_DB->TableScadenzeCumulative, "Id"), (std::vector<std::string>{"7"}));
        EXPECT_EQ(totals(form)[0], "80,00");
        click(form.spdIndietro);
    });
    backEnd.onModal("frmFornitDett", [](ui::Form& f) {
        auto& card = static_cast<TfrmFornitDett&>(f);
        card.PageControl1.userSelect(card.TabSheet2);
        click(card.btnAssegnoFornitori);
        click(card.ToolBar1.spdIndietro);
    });
    frmFornitDett->showModal();
}

}  // namespace
