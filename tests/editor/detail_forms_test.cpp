// The detail windows of the body's blocks: each save check with its message, the line's nature question and F2,
// the pension fund's nature, the withholding reason looked up as a value, the IBAN and the proposed payment amount,
// and Annulla of a new row with its own rows.
#include "billora_fixture.h"
#include "editor/child_blocks.h"
#include "editor/detail_forms.h"
#include "editor/pickers.h"

namespace {

using billora::FinestraBlocco;
using billora::form_DB;
using billora::Form1;
using billora::TfrmModifica_PA_Body;

// Fixture shared by the tests of the detail windows. A test fills before with its block rows, runs
// its steps inside the open invoice editor through inInvoice, and reads the tables once the editor
// is closed, so what it finds there was really written.
class DetailFormsTest : public BilloraTest {
protected:
    // Creates one TD01 invoice, adds the rows in before, starts the program and runs steps while
    // the invoice editor is open as a modal window. The rows in before name their invoice as
    // PA_FE_Body_Id 1, so this invoice has to be the first one inserted. The total of 99 is what
    // the money display test reads back.
    void inInvoice(std::function<void(TfrmModifica_PA_Body&)> steps) {
        sql("insert into PA_FE_Body (DatiGenerali_TipoDocumento, DatiGenerali_Numero, "
            "DatiTrasmissione_FormatoTrasmissione, ImportoTotaleDocumento) values ('TD01', '7', 'FPR12', 99)");
        for (const std::string& s : before) sql(s);
        started();
        // The handler has to be registered before the click, because the click opens the modal
        // window and the handler runs inside it. Closing the editor at the end of the handler lets
        // the click return.
        backEnd.onModal("frmModifica_PA_Body", [steps](ui::Form& f) {
            auto& e = static_cast<TfrmModifica_PA_Body&>(f);
            steps(e);
            e.close();
        });
        ui::test::click(Form1->spdModifica);
    }
    // The row's values set as if typed, then Indietro.
    static void indietro(FinestraBlocco& f, const std::vector<std::pair<std::string, db::Value>>& valori) {
        // A refused save leaves the row in edit, so edit is called only when the row is in another
        // state. Values from an earlier refusal therefore stay, and a later call needs to pass
        // just the fields that change.
        db::Query& q = f.riga();
        if (q.state() != db::DataSetState::Edit) q.edit();
        for (const auto& [c, v] : valori) q.fieldByName(c).setValue(v);
        // The values go straight into the fields and not through the controls, so the flag of a
        // changed detail is raised by hand before Indietro runs its checks.
        f.DettaglioModificato = true;
        f.spdIndietroClick();
    }
    // Runs Indietro with values that must be turned down. The message is expected before the save
    // is tried, since it appears during the call. Afterwards the detail must be marked invalid and
    // still changed, so that the same row can be corrected and saved again.
    void refused(FinestraBlocco& f, const std::vector<std::pair<std::string, db::Value>>& valori,
                 const std::string& messaggio) {
        backEnd.expectMessage(messaggio, ui::IDOK, "Messaggio di errore");
        indietro(f, valori);
        EXPECT_TRUE(f.DettaglioNonValido) << messaggio;
        EXPECT_TRUE(f.DettaglioModificato) << messaggio;
    }
    // Finds a window by name without showing it. The name must belong to a form that exists
    // already, because the pointer is dereferenced at once; the reference cast throws
    // std::bad_cast when the form is not a block window.
    static FinestraBlocco& form(ui::Application& app, const std::string& nome) {
        return dynamic_cast<FinestraBlocco&>(*app.findForm(nome));
    }
    // Statements run before the program starts, in the given order. Child rows rely on their
    // parents being the first of their table, hence the literal keys of 1.
    std::vector<std::string> before;
};

using V = std::vector<std::pair<std::string, db::Value>>;

TEST_F(DetailFormsTest, EachSimpleFormRefusesAnEmptyRequiredFieldWithItsMessageThenSaves) {
    const std::string L = "PA_FE_Body_DatiBeniServizi_DettaglioLinee";
    // Each block gets a single row holding just its keys, so that every required field starts null
    // and the first save finds it missing.
    before = {"insert into PA_FE_Body_Causali (PA_FE_Body_Id) values (1)",
              "insert into PA_FE_Body_DatiSAL (PA_FE_Body_Id) values (1)",
              "insert into PA_FE_Body_ScontoMaggiorazione (PA_FE_Body_Id) values (1)",
              "insert into PA_FE_Body_DatiContratto (PA_FE_Body_Id) values (1)",
              "insert into PA_FE_Body_DatiDDT (PA_FE_Body_Id) values (1)",
              "insert into PA_FE_Body_DatiBeniServizi_DatiRiepilogo (PA_FE_Body_Id) values (1)",
              "insert into PA_FE_Body_Allegati (PA_FE_Body_Id) values (1)",
              "insert into PA_FE_Body_DatiDDT_Riferimenti (PA_FE_Body_Id, PA_FE_Body_DatiDDT_Id) values (1, 1)"};
    // The attachment check looks at the disk, so a real file is written. The folder alone serves
    // as the path that exists but is no file.
    const std::string file = folder() + "allegato.pdf";
    write("allegato.pdf", "%PDF");
    inInvoice([&](TfrmModifica_PA_Body&) {
        // No DDT window has loaded these references for its own row, so the query is pointed by
        // hand at the whole table, which holds one row here.
        form_DB->TablePA_FE_Body_DatiDDT_Riferimenti.close();
        form_DB->TablePA_FE_Body_DatiDDT_Riferimenti.sql.setText("select * from PA_FE_Body_DatiDDT_Riferimenti");
        form_DB->TablePA_FE_Body_DatiDDT_Riferimenti.open();
        // In each case vuoti is written before the refused save and pieni corrects the row
        // afterwards. An empty vuoti leaves the row as it stands, with the required field still
        // null. Cases of the same form must stay next to each other and in the order of that
        // form's checks, because they work on one row.
        const struct {
            const char* form;
            V vuoti;
            const char* messaggio;
            V pieni;
        } cases[] = {
            {"frmModifica_PA_Body_Causali", {}, "Attenzione manca la Descrizione", {{"Descrizione", "Servizi"}}},
            {"frmModifica_PA_Body_DatiSAL", {}, "Attenzione manca il Riferimanto fase", {{"RiferimentoFase", 2}}},
            {"frmModifica_PA_Body_ScontoMaggiorazione", {{"Tipo", "ZZ"}}, "Attenzione manca il Tipo",
             {{"Tipo", "SC"}}},
            {"frmModifica_PA_Body_DatiContratto", {}, "Attenzione manca l'IdDocumento", {{"IdDocumento", "C-1"}}},
            {"frmModifica_PA_Body_DatiDDT", {}, "Attenzione manca il numero del DDT",
             {{"NumeroDDT", "D1"}, {"DataDDT", "01/02/2026"}}},
            {"frmModifica_PA_Body_DatiDDT", {{"DataDDT", db::Value()}}, "Attenzione manca la data",
             {{"DataDDT", "01/02/2026"}}},
            {"frmModifica_PA_Body_DatiDDT_Dettaglio", {}, "Attenzione manca il Riferimanto linea",
             {{"RiferimentoNumeroLinea", 3}}},
            {"frmModifica_PA_Body_DatiDDT_Dettaglio", {{"RiferimentoNumeroLinea", 10000}},
             "Attenzione il riferimento linea deve essere un numero da 1 a 9999", {{"RiferimentoNumeroLinea", 9999}}},
            {"frmModifica_PA_Body_DatiRiepilogo", {}, "Attenzione manca l'aliquota iva", {{"AliquotaIva", 22}}},
            {"frmModifica_PA_Body_DatiRiepilogo", {}, "Attenzione manca l'imponibile", {{"ImponibileImporto", 100}}},
            {"frmModifica_PA_Body_DatiRiepilogo", {}, "Attenzione manca l'imposta", {{"Imposta", 22}}},
            {"frmModifica_PA_Body_Allegati", {}, "Attenzione manca il nome dell'allegato",
             {{"NomeAttachment", "allegato.pdf"}}},
            {"frmModifica_PA_Body_Allegati", {}, "Attenzione manca il Percorso dell'allegato",
             {{"PercorsoCompleto", folder()}}},
            {"frmModifica_PA_Body_Allegati", {}, "Attenzione il File non risulta esistere nel percorso definito !",
             {{"PercorsoCompleto", file}}},
        };
        // Each refusal, then the field filled; the form's last case saves.
        const std::size_t n = std::size(cases);
        // Worked through for the tax summary: the first refusal is for the rate, then 22 is set
        // without saving; the second is for the taxable amount, then 100 is set; the third is for
        // the tax, and as the next case belongs to another form, Indietro runs again with 22 and
        // must save.
        for (std::size_t i = 0; i < n; ++i) {
            const auto& c = cases[i];
            SCOPED_TRACE(std::string(c.form) + ": " + c.messaggio);
            FinestraBlocco& f = form(app, c.form);
            refused(f, c.vuoti, c.messaggio);
            // While the next case uses the same form, the field is filled and nothing is saved, so
            // the row stays in edit for the next refusal. For the DDT both number and date are
            // filled here, and the next case clears the date again with a null value to reach the
            // date message.
            if (i + 1 < n && std::string(cases[i + 1].form) == c.form) {
                for (const auto& [colonna, v] : c.pieni) f.riga().fieldByName(colonna).setValue(v);
                continue;
            }
            indietro(f, c.pieni);
            EXPECT_FALSE(f.DettaglioNonValido);
        }
        // Every form saved at its last step.
        for (const char* nome : {"frmModifica_PA_Body_Causali", "frmModifica_PA_Body_DatiDDT_Dettaglio",
                                 "frmModifica_PA_Body_Allegati"}) {
            EXPECT_FALSE(form(app, nome).DettaglioNonValido) << nome;
            // The helper raises this flag before each Indietro, so finding it lowered shows that
            // the successful save cleared it.
            EXPECT_FALSE(form(app, nome).DettaglioModificato) << nome;
        }
    });
    EXPECT_EQ(joined("select Descrizione from PA_FE_Body_Causali"), "Servizi");
    // 10000 was refused and 9999 accepted, which fixes the upper end of the range for a line
    // reference.
    EXPECT_EQ(joined("select RiferimentoNumeroLinea from PA_FE_Body_DatiDDT_Riferimenti"), "9999");
    EXPECT_EQ(joined("select PercorsoCompleto from PA_FE_Body_Allegati"), file);
}

TEST_F(DetailFormsTest, TheLineComparesItsRateAsANumberAndKeepsItsNatureUntilTheSaveGoesThrough) {
    const std::string L = "PA_FE_Body_DatiBeniServizi_DettaglioLinee";
    // One line with three discount rows for the price calculation: 1.5 off as an amount, 0.5 added
    // as an amount, and 5 per cent off that has no amount.
    before = {"insert into " + L + " (PA_FE_Body_Id, NumeroLinea, Descrizione, Quantita, PrezzoUnitario) values "
              "(1, 1, 'Lavori', 2, 10)",
              "insert into " + L + "_Sconto (PA_FE_Body_Id, " + L + "_Id, Tipo, Importo) values (1, 1, 'SC', 1.5)",
              "insert into " + L + "_Sconto (PA_FE_Body_Id, " + L + "_Id, Tipo, Importo) values (1, 1, 'MG', 0.5)",
              "insert into " + L + "_Sconto (PA_FE_Body_Id, " + L + "_Id, Tipo, Percentuale) values (1, 1, 'SC', 5)"};
    inInvoice([&](TfrmModifica_PA_Body& e) {
        // The cast to the line's own class is needed for CalcolaPrezzoTotale, which is called
        // directly here in place of the key press.
        auto& f = static_cast<billora::TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee&>(
            form(app, "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee"));
        backEnd.onModal("frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee", [&](ui::Form& w) {
            // F2: 2 x 10, less 2 x 1.5, plus 2 x 0.5; the percentage alone counts for nothing.
            f.CalcolaPrezzoTotale();
            EXPECT_DOUBLE_EQ(f.riga().fieldByName("PrezzoTotale").asFloat(), 18);
            // The rate is set as the number 0.0 with a null nature, so the check has to recognise
            // zero by value and not by how it is written.
            refused(f, {{"AliquotaIva", 0.0}, {"Natura", db::Value()}},
                    "Attenzione con Iva a Zero è necessario specificare la natura !");
            // A rate of 22 beside a nature: No keeps the form open with the nature.
            backEnd.expectMessage("con aliquota IVA diversa da zero non deve essere presente il campo Natura ! "
                                  "Provvedo a azzerare il valore ?",
                                  ui::IDNO, "Messaggio di avviso");
            // Answering No counts as a refusal although no error message follows: the detail stays
            // invalid, and both the rate and the nature stay in the row for the next attempt.
            indietro(f, {{"AliquotaIva", 22.0}, {"Natura", "N4"}});
            EXPECT_TRUE(f.DettaglioNonValido);
            // Yes, then a refused withholding: the nature is still there.
            backEnd.expectMessage("con aliquota IVA diversa da zero non deve essere presente il campo Natura ! "
                                  "Provvedo a azzerare il valore ?",
                                  ui::IDYES);
            // Two messages belong to this one save, first the nature question and then the
            // withholding error. If the nature were cleared as soon as Yes is answered, the user
            // would lose it in a save that did not happen.
            refused(f, {{"Ritenuta", "NO"}},
                    "Attenzione il solo valore per la Ritenuta e' di SI altrimenti lasciare vuoto!");
            EXPECT_EQ(f.riga().fieldByName("Natura").asString(), "N4");
            backEnd.expectMessage("con aliquota IVA diversa da zero non deve essere presente il campo Natura ! "
                                  "Provvedo a azzerare il valore ?",
                                  ui::IDYES);
            // The nature is still in the row, so the question comes a second time, and this time
            // Yes leads to a completed save. The withholding is accepted in lower case and stored
            // as typed.
            indietro(f, {{"Ritenuta", "si"}});
            EXPECT_FALSE(f.DettaglioNonValido);
            refused(f, {{"NumeroLinea", 10000}}, "Attenzione il Numero Linea deve essere un numero da 1 a 9999");
            // The refused number 10000 is still in the open edit. Cancelling the row and lowering
            // both flags leaves the window with nothing pending, and the table keeps the values of
            // the save before.
            f.riga().cancel();
            f.DettaglioModificato = false;
            f.DettaglioNonValido = false;
            w.close();
        });
        e.PageControl1.setActivePage(&e.tabDettaglioLinee);
        ui::test::click(e.blocco(L).modifica);
    });
    // The total of 18 was calculated and not typed, so its presence here shows that the calculated
    // value is saved together with the rest of the row.
    EXPECT_EQ(joined("select PrezzoTotale || '/' || AliquotaIva || '/' || Ritenuta from " + L), "18.0/22.0/si");
    EXPECT_EQ(joined("select count(*) from " + L + " where Natura is null"), "1");
}

TEST_F(DetailFormsTest, ThePensionFundKeepsItsNatureUntilTheChecksPassAndTheReasonIsLookedUpAsAValue) {
    before = {"insert into PA_FE_Body_DatiCassaPrevidenziale (PA_FE_Body_Id, TipoCassa, AlCassa, "
              "ImportoContributoCassa) values (1, 'TC22', 4, 10)",
              "insert into PA_FE_Body_DatiRitenuta (PA_FE_Body_Id, TipoRitenuta, ImportoRitenuta, AliquotaRitenuta) "
              "values (1, 'RT01', 20, 20)"};
    inInvoice([&](TfrmModifica_PA_Body&) {
        FinestraBlocco& cassa = form(app, "frmModifica_PA_Body_CassaPrevidenziale");
        // Unlike the invoice line, the fund is given no question to answer about a nature beside a
        // rate of 22. The withholding x is refused first, and the nature must outlive that
        // refusal; it is gone once the save with SI goes through.
        refused(cassa, {{"AliquotaIva", 22.0}, {"Natura", "N4"}, {"Ritenuta", "x"}},
                "Attenzione il solo valore per la Ritenuta e' di SI altrimenti lasciare vuoto!");
        EXPECT_EQ(cassa.riga().fieldByName("Natura").asString(), "N4");
        indietro(cassa, {{"Ritenuta", "SI"}});
        EXPECT_FALSE(cassa.DettaglioNonValido);

        FinestraBlocco& ritenuta = form(app, "frmModifica_PA_Body_DatiRitenuta");
        db::Query& causali = form_DB->TablePa_Ritenute_CausalePagamento;
        // The number of reasons before any lookup, compared after each refusal to show that a
        // lookup does not leave the shared list filtered.
        const int tutte = causali.recordCount();
        // Pasted into a quoted filter, the lone quote would break the statement and the second
        // text would match every row. Looked up as values, both are simply codes that do not
        // exist, just like ZZ, and get the same message.
        for (const char* ostile : {"'", "A' or '1'='1", "ZZ"}) {
            SCOPED_TRACE(ostile);
            refused(ritenuta, {{"CausalePagamento", ostile}},
                    "Attenzione il codice inserito per la Causale relativa alle ritenute non è conforme ai codici "
                    "da poter utilizzare!");
            EXPECT_EQ(causali.recordCount(), tutte);
        }
        indietro(ritenuta, {{"CausalePagamento", "A"}});
        EXPECT_FALSE(ritenuta.DettaglioNonValido);
    });
    EXPECT_EQ(joined("select count(*) from PA_FE_Body_DatiCassaPrevidenziale where Natura is null"), "1");
    EXPECT_EQ(joined("select CausalePagamento from PA_FE_Body_DatiRitenuta"), "A");
}

TEST_F(DetailFormsTest, AnIbanIsCheckedAgainstTheSchemaAndTheProposedAmountIsRoundedLessTheWithholding) {
    // The third code has 26 characters and passes here, although the payment form below refuses
    // it. The rejected ones contain a blank, lack the country letters, or have just three
    // characters after the check digits.
    const struct {
        const char* iban;
        bool valido;
    } ibans[] = {{"IT60X0542811101000000123456", true}, {"DE89370400440532013000", true},
                 {"IT60X054281110100000012345", true}, {"DE89 3704", false}, {"1234567890123456", false},
                 {"DE89ABC", false}};
    for (const auto& c : ibans) {
        SCOPED_TRACE(c.iban);
        EXPECT_EQ(billora::IbanValido(c.iban), c.valido);
    }
    using billora::ImportoPagamentoProposto;
    const std::vector<billora::RigaRiepilogo> riepilogo = {{"I", 100, 22}, {"S", 50, 11}, {"I", 0.333, 0.07}};
    EXPECT_DOUBLE_EQ(ImportoPagamentoProposto(riepilogo, true, 2, 0, 999), 174.4);
    EXPECT_DOUBLE_EQ(ImportoPagamentoProposto(riepilogo, false, 2, 20, 999), 152.4);
    EXPECT_DOUBLE_EQ(ImportoPagamentoProposto({}, true, 2, 20, 999), 999);

    before = {"insert into PA_FE_Body_DatiPagamento (PA_FE_Body_Id, CondizioniPagamento) values (1, 'TP02')",
              "insert into PA_FE_Body_DatiPagamento_Dettaglio (PA_FE_Body_Id, PA_FE_Body_DatiPagamento_Id, "
              "ModalitaPagamento, ImportoPagamento) values (1, 1, 'MP05', 10)"};
    inInvoice([&](TfrmModifica_PA_Body&) {
        db::Query& d = form_DB->TablePA_FE_Body_DatiPagamento_Dettaglio;
        d.close();
        d.sql.setText("select * from PA_FE_Body_DatiPagamento_Dettaglio");
        d.open();
        FinestraBlocco& f = form(app, "frmModifica_PA_Body_DatiPagamento_Dettaglio");
        // The form is stricter than IbanValido: an Italian code of 26 characters is refused for
        // its length, while the German one of 22 in the next step gets past this check and fails
        // on the days instead.
        refused(f, {{"Iban", "IT60X054281110100000012345"}}, "Attenzione il codice Iban deve essere di almeno 27 caratteri");
        refused(f, {{"Iban", "DE89370400440532013000"}, {"GiorniTerminiPagamento", 1000}},
                "Attenzione i giorni dei termini di pagamento devono essere un numero da 0 a 999");
        // Each step corrects the previous error and brings in the next one. The 30 days now pass,
        // and the Bic of 7 characters is stopped one short of the 8 that the last step supplies.
        refused(f, {{"GiorniTerminiPagamento", 30}, {"Bic", "ABCDEF1"}},
                "Attenzione il codice Bic deve essere di almeno 8 caratteri");
        indietro(f, {{"Bic", "DEUTDEFF"}});
        EXPECT_FALSE(f.DettaglioNonValido);
    });
    EXPECT_EQ(joined("select Iban from PA_FE_Body_DatiPagamento_Dettaglio"), "DE89370400440532013000");
}

TEST_F(DetailFormsTest, AnnullaOfANewContractTakesItsLineReferencesWithoutAQuestion) {
    inInvoice([&](TfrmModifica_PA_Body& e) {
        // The handlers are nested like the windows: the contract's is registered before its
        // Aggiungi is clicked, and the reference's inside it, before the click that opens the
        // second window.
        backEnd.onModal("frmModifica_PA_Body_DatiContratto", [&](ui::Form& w) {
            auto& f = static_cast<FinestraBlocco&>(w);
            EXPECT_TRUE(f.spdAnnulla.visible());
            backEnd.onModal("frmModifica_PA_Body_DatiContratto_Dettaglio", [&](ui::Form& r) {
                auto& rif = static_cast<FinestraBlocco&>(r);
                indietro(rif, {{"RiferimentoNumeroLinea", 1}});
            });
            f.sottoRighe(0).aggiungi.click();
            // The reference is already in the table before Annulla is pressed, so cancelling the
            // contract has to delete stored rows and not just drop an unsaved edit.
            EXPECT_EQ(joined("select count(*) from PA_FE_Body_DatiContratto_Riferimenti"), "1");
            // No message is expected, so Annulla has to remove the contract and its reference
            // without asking.
            f.spdAnnullaClick();
        });
        e.PageControl1.setActivePage(&e.tabOrdini);
        ui::test::click(e.blocco("PA_FE_Body_DatiContratto").aggiungi);
    });
    // The two counts are joined as text, so 00 means no contract and no reference left.
    EXPECT_EQ(joined("select count(*) from PA_FE_Body_DatiContratto") +
                  joined("select count(*) from PA_FE_Body_DatiContratto_Riferimenti"),
              "00");
}

}  // namespace

// Amounts read as money, unit prices with the decimals they keep; quantities and rates as they are.
TEST_F(DetailFormsTest, TheInvoiceAndItsLinesShowTheirAmountsAsMoney) {
    const std::string L = "PA_FE_Body_DatiBeniServizi_DettaglioLinee";
    // The total is 2.5 x 1234.5678 = 3086.4195 rounded to cents. The unit price has four decimals
    // on purpose, to show that its display does not cut them to two.
    before = {"insert into " + L + " (PA_FE_Body_Id, NumeroLinea, Descrizione, Quantita, PrezzoUnitario, "
              "PrezzoTotale, AliquotaIva) values (1, 1, 'Lavori', 2.5, 1234.5678, 3086.42, 22)"};
    inInvoice([&](TfrmModifica_PA_Body& e) {
        auto* totale = dynamic_cast<ui::DBEdit*>(e.controllo("ImportoTotaleDocumento"));
        // A control of another type gives a null pointer here. The assertion then leaves just this
        // lambda, and inInvoice still closes the editor.
        ASSERT_NE(totale, nullptr);
        EXPECT_EQ(totale->text(), "99,00");
        auto& f = form(app, "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee");
        backEnd.onModal("frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee", [&](ui::Form& w) {
            // The texts shown are compared, not the stored values: a dot for thousands and a comma
            // for decimals, with no zeros added to the quantity or the rate.
            const std::pair<const char*, const char*> shown[] = {
                {"PrezzoUnitario", "1.234,5678"}, {"PrezzoTotale", "3.086,42"}, {"Quantita", "2,5"},
                {"AliquotaIva", "22"}};
            for (const auto& [colonna, testo] : shown) EXPECT_EQ(f.mostrato(colonna), testo) << colonna;
            w.close();
        });
        e.PageControl1.setActivePage(&e.tabDettaglioLinee);
        ui::test::click(e.blocco(L).modifica);
    });
}

namespace {

// A payment without details: the message, then a new detail with the amount proposed; once it is saved the
// payment saves too, and nothing more is added.
TEST_F(DetailFormsTest, APaymentWithoutDetailsAddsOneProposedDetailAndThenSaves) {
    // The proposed amount comes from these rows: 100 + 22 from the summary, less 20 withheld,
    // makes 102.
    before = {"insert into PA_FE_Body_DatiPagamento (PA_FE_Body_Id, CondizioniPagamento) values (1, 'TP02')",
              "insert into PA_FE_Body_DatiBeniServizi_DatiRiepilogo (PA_FE_Body_Id, EsigibilitaIva, "
              "ImponibileImporto, Imposta) values (1, 'I', 100, 22)",
              "insert into PA_FE_Body_DatiRitenuta (PA_FE_Body_Id, ImportoRitenuta) values (1, 20)"};
    inInvoice([&](TfrmModifica_PA_Body& e) {
        backEnd.onModal("frmModifica_PA_Body_DatiPagamento", [&](ui::Form& w) {
            auto& f = static_cast<FinestraBlocco&>(w);
            // This handler must be in place before Indietro is called on the payment, because that
            // call itself opens the window of the new detail. The amount is already filled in, so
            // the method of payment is all that is typed.
            backEnd.onModal("frmModifica_PA_Body_DatiPagamento_Dettaglio", [&](ui::Form& d) {
                auto& dettaglio = static_cast<FinestraBlocco&>(d);
                EXPECT_TRUE(dettaglio.spdAnnulla.visible());
                EXPECT_DOUBLE_EQ(dettaglio.riga().fieldByName("ImportoPagamento").asFloat(), 102);
                indietro(dettaglio, {{"ModalitaPagamento", "MP05"}});
            });
            backEnd.expectMessage("Attenzione manca il dettaglio di pagamento. Il file non può essere completo se "
                                  "mancano queste informazioni !",
                                  ui::IDOK, "Messaggio di errore");
            // No values are passed, but the helper still marks the payment as changed, which makes
            // the checks run. The same call shows the message, adds the detail and ends with a
            // valid payment.
            indietro(f, {});
            EXPECT_FALSE(f.DettaglioNonValido);
        });
        e.PageControl1.setActivePage(&e.tabDatiPagamento);
        ui::test::click(e.blocco("PA_FE_Body_DatiPagamento").modifica);
    });
    // A single pair in the result also shows that one detail was added and not two.
    EXPECT_EQ(joined("select ModalitaPagamento || ' ' || ImportoPagamento from PA_FE_Body_DatiPagamento_Dettaglio"),
              "MP05 102.0");
}

// "Cerca" of a line reference: a message on an invoice without lines, the chosen line's number and key otherwise.
TEST_F(DetailFormsTest, TheLineReferenceSearchTakesTheChosenLine) {
    before = {"insert into PA_FE_Body_DatiDDT (PA_FE_Body_Id, NumeroDDT) values (1, 'D1')",
              "insert into PA_FE_Body_DatiDDT_Riferimenti (PA_FE_Body_Id, PA_FE_Body_DatiDDT_Id) values (1, 1)"};
    inInvoice([&](TfrmModifica_PA_Body&) {
        db::Query& r = form_DB->TablePA_FE_Body_DatiDDT_Riferimenti;
        r.close();
        r.sql.setText("select * from PA_FE_Body_DatiDDT_Riferimenti");
        r.open();
        FinestraBlocco& f = form(app, "frmModifica_PA_Body_DatiDDT_Dettaglio");
        // The search button is looked up by name among the children of the field panel; without a
        // match the pointer stays null and the assertion ends the steps.
        ui::SpeedButton* trovato = nullptr;
        for (ui::Control* c : f.pnlCampi.children())
            if (c->name() == "SpeedButton1") trovato = dynamic_cast<ui::SpeedButton*>(c);
        ASSERT_NE(trovato, nullptr);
        ui::SpeedButton& cerca = *trovato;
        backEnd.expectMessage("Attenzione ancora non sono state caricate le linee di dettaglio della fattura !",
                              ui::IDOK, "Messaggio di errore");
        cerca.click();
        // The line is inserted while the window is open, so the second click must read the lines
        // again and not rely on the empty result of the first.
        sql("insert into PA_FE_Body_DatiBeniServizi_DettaglioLinee (PA_FE_Body_Id, NumeroLinea) values (1, 4)");
        backEnd.onModal("frmGriglia_CercaLineeFattura", [](ui::Form& p) {
            // The flag tells the caller that the picker was closed with a choice. The picker holds
            // one line, which is therefore the one taken.
            billora::LineaScelta = true;
            p.close();
        });
        cerca.click();
        // The search has to mark the detail as changed by itself, so Indietro is called directly
        // here and not through the helper that raises the flag.
        EXPECT_TRUE(f.DettaglioModificato);
        f.spdIndietroClick();
    });
    // The line has number 4 and key 1, two different values, so a mix-up of the two columns would
    // show.
    EXPECT_EQ(joined("select RiferimentoNumeroLinea || '/' || PA_FatturaElettronica_DatiBeniServizi_Id from "
                     "PA_FE_Body_DatiDDT_Riferimenti"),
              "4/1");
}

}  // namespace
