// The repeated blocks of the body editor: what an add puts in a new row, the next line number, the delete with its
// own rows and the references to a deleted line, the title sorts, and the automatic VAT summary.
#include "billora_fixture.h"
#include "editor/child_blocks.h"
#include "editor/detail_forms.h"
#include "platform/os/datetime.h"

namespace {

using billora::form_DB;
using billora::Form1;
using billora::TfrmModifica_PA_Body;

// Each test hands inInvoice a lambda that runs while the editor is open. Checks inside the lambda
// see the editor's live state, and checks after inInvoice returns see what is still stored once
// the editor has closed.
class ChildBlocksTest : public BilloraTest {
protected:
    // One invoice of the given format, opened in the editor for the steps.
    void inInvoice(const std::string& formato, std::function<void(TfrmModifica_PA_Body&)> steps) {
        // The tests rely on this row getting key 1. Seed rows with PA_FE_Body_Id 1 belong to the
        // opened invoice, and those with 2 stand for a different invoice that must not leak into
        // the results.
        sql("insert into PA_FE_Body (DatiGenerali_TipoDocumento, DatiGenerali_Numero, "
            "DatiTrasmissione_FormatoTrasmissione) values ('TD01', '7', '" + formato + "')");
        // The seeds go in after the invoice and before the application starts, so the editor finds
        // them when it opens. A test must fill the list before it calls inInvoice; anything added
        // later is not inserted.
        for (const std::string& s : before) sql(s);
        started();
        // The handler has to be registered before the click below, because that click is what
        // opens the editor. The steps are captured by copy, so the handler does not depend on the
        // parameter's lifetime.
        backEnd.onModal("frmModifica_PA_Body", [steps](ui::Form& f) {
            auto& e = static_cast<TfrmModifica_PA_Body&>(f);
            steps(e);
            // A fatal assertion inside the steps returns from their lambda only, so the editor is
            // still closed here and the checks after inInvoice still run.
            e.close();
        });
        ui::test::click(Form1->spdModifica);
    }
    // The detail form of a block closes as soon as it opens; what it saw is recorded.
    void closes(const std::string& form, std::vector<std::string>* seen = nullptr) {
        // The capture copies the pointer, not the vector, so the caller's vector must still exist
        // when the form opens.
        backEnd.onModal(form, [=](ui::Form& f) {
            // The cast is unchecked: the name passed in must be that of a form derived from
            // FinestraBlocco.
            auto& d = static_cast<billora::FinestraBlocco&>(f);
            if (seen) {
                // The two states are recorded as words in fixed order, each with a trailing space,
                // so expected strings need it too: "Annulla modificata " when both hold, "Annulla
                // " when only the button shows, and an empty string when neither does.
                std::string what = d.spdAnnulla.visible() ? "Annulla " : "";
                what += d.modified ? "modificata " : "";
                seen->push_back(what);
            }
            // The flag is cleared only after it has been recorded, so the record keeps the state
            // the form had on opening.
            d.modified = false;
            f.close();
        });
    }
    // A button of the editor pressed on its own tab.
    static void press(TfrmModifica_PA_Body& e, ui::Control& bottone) {
        // The walk goes on to the root instead of stopping at the first sheet, so a button nested
        // at any depth has its enclosing sheet activated before the click.
        for (ui::Control* c = &bottone; c; c = c->parent())
            if (auto* tab = dynamic_cast<ui::TabSheet*>(c)) e.PageControl1.setActivePage(tab);
        ui::test::click(bottone);
    }
    std::vector<std::string> before;
};

TEST_F(ChildBlocksTest, AnAddSavesTheRowWithItsDefaultsAndOpensItsForm) {
    // The expected date is zero-padded day/month/year text, so 5 March 2024 reads "05/03/2024".
    // That is ten characters plus the terminator, which fits the buffer.
    const os::DateParts oggi = os::decode(os::today());
    char today[16];
    std::snprintf(today, sizeof today, "%02d/%02d/%04d", oggi.day, oggi.month, oggi.year);
    inInvoice("FPA12", [&](TfrmModifica_PA_Body& e) {
        // Each case pairs a block with the default read back from its row and the state its form
        // shows on opening. For the lines, "1/1.0" is line number 1, the first for this invoice,
        // joined to a quantity of 1.0.
        const struct {
            const char* tabella;
            const char* form;
            const char* colonne;  // read back from the stored row
            std::string atteso;
            const char* visto;
        } cases[] = {
            {"PA_FE_Body_ScontoMaggiorazione", "frmModifica_PA_Body_ScontoMaggiorazione", "Percentuale", "0",
             "Annulla modificata "},
            {"PA_FE_Body_DatiCassaPrevidenziale", "frmModifica_PA_Body_CassaPrevidenziale", "AlCassa", "0",
             "Annulla modificata "},
            {"PA_FE_Body_DatiRitenuta", "frmModifica_PA_Body_DatiRitenuta", "ImportoRitenuta", "0",
             "Annulla modificata "},
            {"PA_FE_Body_DatiBeniServizi_DettaglioLinee", "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee",
             "NumeroLinea || '/' || Quantita", "1/1.0", "Annulla "},
            {"PA_FE_Body_DatiBeniServizi_DatiRiepilogo", "frmModifica_PA_Body_DatiRiepilogo", "EsigibilitaIva", "S",
             "Annulla "},
            {"PA_FE_Body_DatiPagamento", "frmModifica_PA_Body_DatiPagamento", "CondizioniPagamento", "TP02",
             "Annulla "},
            {"PA_FE_Body_DatiDDT", "frmModifica_PA_Body_DatiDDT", "DataDDT", today, "Annulla "},
            {"PA_FE_Body_DatiContratto", "frmModifica_PA_Body_DatiContratto", "Data", today, "Annulla modificata "},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.tabella);
            std::vector<std::string> seen;
            closes(c.form, &seen);
            press(e, e.blocco(c.tabella).aggiungi);
            // Exactly one entry means that the press opened the form once. A failure here leaves
            // the steps lambda, so the remaining cases are skipped.
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0], c.visto);
            // The query has no filter, so the match also proves that the table holds one row. The
            // count after it proves that this row is tied to the opened invoice.
            EXPECT_EQ(joined(std::string("select ") + c.colonne + " from " + c.tabella), c.atteso);
            EXPECT_EQ(joined(std::string("select count(*) from ") + c.tabella + " where PA_FE_Body_Id = 1"), "1");
            // The form can still be found after closing. Its Annulla button was visible during the
            // add and must be hidden again afterwards.
            auto* d = static_cast<billora::FinestraBlocco*>(app.findForm(c.form));
            EXPECT_FALSE(d->spdAnnulla.visible());
        }
    });
}

// The number is the highest of the same invoice plus one. With 1, 2 and 5 stored the next is 6, so
// the gap at 3 and 4 is not filled and the 40 of invoice 2 does not count. Invoice 3 has no lines
// and starts at 1.
TEST_F(ChildBlocksTest, TheNextLineNumberFollowsTheHighestStoredAndTheFormatGivesTheVatDue) {
    before = {"insert into PA_FE_Body_DatiBeniServizi_DettaglioLinee (PA_FE_Body_Id, NumeroLinea) values (1, 1)",
              "insert into PA_FE_Body_DatiBeniServizi_DettaglioLinee (PA_FE_Body_Id, NumeroLinea) values (1, 2)",
              "insert into PA_FE_Body_DatiBeniServizi_DettaglioLinee (PA_FE_Body_Id, NumeroLinea) values (1, 5)",
              "insert into PA_FE_Body_DatiBeniServizi_DettaglioLinee (PA_FE_Body_Id, NumeroLinea) values (2, 40)"};
    inInvoice("FPR12", [&](TfrmModifica_PA_Body& e) {
        EXPECT_EQ(billora::ProssimoNumeroLinea(form_DB->Connessione, 1), 6);
        EXPECT_EQ(billora::ProssimoNumeroLinea(form_DB->Connessione, 3), 1);
        closes("frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee");
        closes("frmModifica_PA_Body_DatiRiepilogo");
        press(e, e.blocco("PA_FE_Body_DatiBeniServizi_DettaglioLinee").aggiungi);
        press(e, e.blocco("PA_FE_Body_DatiBeniServizi_DatiRiepilogo").aggiungi);
    });
    EXPECT_EQ(joined("select NumeroLinea from PA_FE_Body_DatiBeniServizi_DettaglioLinee where PA_FE_Body_Id = 1 "
                     "order by NumeroLinea"),
              "1,2,5,6");
    // The same add under FPA12 stores S, as the defaults test above expects; FPR12 gives I.
    EXPECT_EQ(joined("select EsigibilitaIva from PA_FE_Body_DatiBeniServizi_DatiRiepilogo"), "I");
}

TEST_F(ChildBlocksTest, DeletingALineTakesItsRowsAndEveryReferenceToItsNumberInOneStep) {
    const std::string L = "PA_FE_Body_DatiBeniServizi_DettaglioLinee";
    // Line 'uno' has both key 1 and number 1, and 'due' has 2 for both. The _Codici, _Sconto and
    // _Altro rows point to a line by key, while the Riferimenti rows point to it by number, so the
    // delete has to follow both kinds of link.
    before = {"insert into " + L + " (PA_FE_Body_Id, NumeroLinea, Descrizione) values (1, 1, 'uno')",
              "insert into " + L + " (PA_FE_Body_Id, NumeroLinea, Descrizione) values (1, 2, 'due')",
              "insert into " + L + "_Codici (PA_FE_Body_Id, " + L + "_Id, CodiceTipo) values (1, 1, 'EAN')",
              "insert into " + L + "_Sconto (PA_FE_Body_Id, " + L + "_Id, Tipo) values (1, 1, 'SC')",
              "insert into " + L + "_Altro (PA_FE_Body_Id, " + L + "_Id, TipoDato) values (1, 1, 'X')",
              "insert into " + L + "_Codici (PA_FE_Body_Id, " + L + "_Id, CodiceTipo) values (1, 2, 'SKU')",
              "insert into PA_FE_Body_DatiDDT (PA_FE_Body_Id, NumeroDDT) values (1, 'D1')",
              "insert into PA_FE_Body_DatiDDT_Riferimenti (PA_FE_Body_Id, PA_FE_Body_DatiDDT_Id, "
              "RiferimentoNumeroLinea) values (1, 1, 1)",
              "insert into PA_FE_Body_DatiDDT_Riferimenti (PA_FE_Body_Id, PA_FE_Body_DatiDDT_Id, "
              "RiferimentoNumeroLinea) values (1, 1, 2)",
              "insert into PA_FE_Body_DatiOrdineAcquisto (PA_FE_Body_Id, IdDocumento) values (1, 'O1')",
              "insert into PA_FE_Body_DatiOrdineAcquisto_Riferimenti (PA_FE_Body_Id, PA_FE_Body_DatiOrdineAcquisto_Id, "
              "RiferimentoNumeroLinea) values (1, 1, 1)"};
    inInvoice("FPR12", [&](TfrmModifica_PA_Body& e) {
        auto& linee = e.blocco(L);
        // A No keeps everything.
        backEnd.expectMessage("Sei sicuro di voler eliminare il Record del dettaglio ?", ui::IDNO, "Messaggio di avviso");
        press(e, linee.elimina);
        EXPECT_EQ(joined("select count(*) from " + L), "2");
        ASSERT_TRUE(form_DB->TablePA_FE_Body_DatiBeniServizi_DettaglioLinee.locate("NumeroLinea", db::Value(1)));
        backEnd.expectMessage("Sei sicuro di voler eliminare il Record del dettaglio ?", ui::IDYES);
        press(e, linee.elimina);
    });
    EXPECT_EQ(joined("select Descrizione from " + L), "due");
    EXPECT_EQ(joined("select CodiceTipo from " + L + "_Codici"), "SKU");
    EXPECT_EQ(joined("select count(*) from " + L + "_Sconto") + joined("select count(*) from " + L + "_Altro"), "00");
    EXPECT_EQ(joined("select RiferimentoNumeroLinea from PA_FE_Body_DatiDDT_Riferimenti"), "2");
    EXPECT_EQ(joined("select count(*) from PA_FE_Body_DatiOrdineAcquisto_Riferimenti"), "0");
}

TEST_F(ChildBlocksTest, APaymentGoesWithItsDetailsAndAnEmptyGridAsksNothing) {
    before = {"insert into PA_FE_Body_DatiPagamento (PA_FE_Body_Id, CondizioniPagamento) values (1, 'TP01')",
              "insert into PA_FE_Body_DatiPagamento_Dettaglio (PA_FE_Body_Id, PA_FE_Body_DatiPagamento_Id, "
              "ImportoPagamento) values (1, 1, 10)"};
    inInvoice("FPR12", [&](TfrmModifica_PA_Body& e) {
        // Both blocks are empty, so the press must end before the confirmation question, and no
        // message is expected.
        press(e, e.blocco("PA_FE_Body_DatiSAL").elimina);
        press(e, e.blocco("PA_FE_Body_DatiDDT").elimina);
        EXPECT_TRUE(backEnd.shownMessages().empty());
        // The modify step reads the payment's own rows before its form opens.
        bool letti = false;
        backEnd.onModal("frmModifica_PA_Body_DatiPagamento", [&](ui::Form& f) {
            letti = form_DB->TablePA_FE_Body_DatiPagamento_Dettaglio.recordCount() == 1;
            f.close();
        });
        // The grid's handler is called directly, which takes the modify path rather than the add
        // path.
        e.blocco("PA_FE_Body_DatiPagamento").griglia.onDblClick();
        EXPECT_TRUE(letti);
        backEnd.expectMessage("Sei sicuro di voler eliminare il Record del pagamento ?", ui::IDYES);
        press(e, e.blocco("PA_FE_Body_DatiPagamento").elimina);
    });
    // Two counts are joined as text, so "00" means no payment and no detail row is left.
    EXPECT_EQ(joined("select count(*) from PA_FE_Body_DatiPagamento") +
                  joined("select count(*) from PA_FE_Body_DatiPagamento_Dettaglio"),
              "00");
}

TEST_F(ChildBlocksTest, TitleClicksSortAscendingThenDescendingAndTheLinesIgnoreDescrizione) {
    EXPECT_EQ(billora::OrdinamentoDopoClic("", "Quantita"), "Quantita ASC");
    EXPECT_EQ(billora::OrdinamentoDopoClic("Quantita ASC", "Quantita"), "Quantita DESC");
    EXPECT_EQ(billora::OrdinamentoDopoClic("Quantita DESC", "Quantita"), "Quantita ASC");
    // The direction flips from the current sort even when the column changes: after "Quantita
    // ASC", a click on NumeroLinea gives descending, not a fresh ascending sort.
    EXPECT_EQ(billora::OrdinamentoDopoClic("Quantita ASC", "NumeroLinea"), "NumeroLinea DESC");
    inInvoice("FPR12", [&](TfrmModifica_PA_Body& e) {
        auto& griglia = e.blocco("PA_FE_Body_DatiBeniServizi_DettaglioLinee").griglia;
        db::Query& q = form_DB->TablePA_FE_Body_DatiBeniServizi_DettaglioLinee;
        griglia.userTitleClick(2);  // Quantita
        EXPECT_EQ(q.sort(), "Quantita ASC");
        griglia.userTitleClick(1);  // Descrizione
        EXPECT_EQ(q.sort(), "Quantita ASC");
        // An unset handler is the expected state here: the first grid does not sort by title and
        // the second does not open a row on double click.
        EXPECT_FALSE(e.blocco("PA_FE_Body_DatiSAL").griglia.onTitleClick);
        EXPECT_FALSE(e.blocco("PA_FE_Body_DatiRitenuta").griglia.onDblClick);
    });
}

// Lines of 30.00 and 10.90 at 22 and a contribution of 1.00 at 22: 41.90 and 9.22. A rate no VAT-rate row has
// still gets its row; two natures at rate zero two rows; a rate cancelled by a negative line none.
TEST_F(ChildBlocksTest, TheAutomaticSummaryTakesEveryRateAndNatureOfTheLinesAndContributions) {
    const std::string L = "insert into PA_FE_Body_DatiBeniServizi_DettaglioLinee (PA_FE_Body_Id, NumeroLinea, "
                          "AliquotaIva, Natura, PrezzoTotale) values ";
    // Rate 4 nets 10 - 10 = 0 and gets no row. The 999 belongs to invoice 2 and must stay out of
    // the total for rate 22. The stored summary at rate 99 matches no line, so its disappearance
    // shows that the old rows were cleared.
    before = {L + "(1, 1, 22, '', 30)",     L + "(1, 2, 22, '', 10.9)",   L + "(1, 3, 7.5, '', 100)",
              L + "(1, 4, 0, 'N2.2', 50)",  L + "(1, 5, 0, 'N4', 20.004)", L + "(1, 6, 4, '', 10)",
              L + "(1, 7, 4, '', -10)",     L + "(2, 1, 22, '', 999)",
              "insert into PA_FE_Body_DatiCassaPrevidenziale (PA_FE_Body_Id, AliquotaIva, ImportoContributoCassa) "
              "values (1, 22, 1)",
              "insert into PA_FE_Body_DatiBeniServizi_DatiRiepilogo (PA_FE_Body_Id, AliquotaIva) values (1, 99)"};
    sql("insert into Iva (Descrizione, Iva) values ('22%', 22)", "archivio.mdb");
    inInvoice("FPA12", [&](TfrmModifica_PA_Body& e) {
        backEnd.expectMessage("Sei sicuro di voler creare automaticamente i dati di riepilogo? La procedura "
                              "cancellerà tutti i dati di riepilogo !",
                              ui::IDNO, "Messaggio di avviso");
        press(e, e.btnCreaRiepilogo);
        // After a No the rate 99 row is still there and nothing has been added.
        EXPECT_EQ(joined("select count(*) from PA_FE_Body_DatiBeniServizi_DatiRiepilogo"), "1");
        backEnd.expectMessage("Sei sicuro di voler creare automaticamente i dati di riepilogo? La procedura "
                              "cancellerà tutti i dati di riepilogo !",
                              ui::IDYES);
        press(e, e.btnCreaRiepilogo);
        // The form's own query is checked while the editor is open, so it must have been reloaded
        // with the new rows: two at rate 0, one at 7.5 and one at 22.
        EXPECT_EQ(form_DB->TablePA_FE_Body_DatiBeniServizi_DatiRiepilogo.recordCount(), 4);
    });
    // One ordering serves every query below, so the same position in each result is the same
    // summary row.
    const std::string r = "from PA_FE_Body_DatiBeniServizi_DatiRiepilogo order by AliquotaIva, Natura";
    // Numbers read with the decimal comma, joined by commas.
    EXPECT_EQ(joined("select AliquotaIva " + r), "0,0,7,5,22");
    // The two rated rows have an empty nature, hence the trailing commas.
    EXPECT_EQ(joined("select Natura " + r), "N2.2,N4,,");
    // The values are 50, 20, 100 and 41,9. The N4 line of 20.004 is rounded to two decimals, and
    // 41,9 is 30 + 10.9 + the contribution of 1.
    EXPECT_EQ(joined("select ImponibileImporto " + r), "50,20,100,41,9");
    // The values are 0, 0, 7,5 and 9,22; the last is 41.9 × 22% = 9.218, rounded.
    EXPECT_EQ(joined("select Imposta " + r), "0,0,7,5,9,22");
    EXPECT_EQ(joined("select EsigibilitaIva " + r), "S,S,S,S");
}

}  // namespace
