/*
 * Checks what recalculating an invoice leaves in the archive: its totals, its instalments and the
 * linked row in finanzia. The fixture stores one invoice with four lines, a payment method and a
 * set of options before each test. A test changes the invoice by SQL if it needs another case,
 * generates the instalments where there is a payment method, recalculates, and then reads the
 * stored rows back as text. Instalments are generated before the totals, so the amounts compared
 * are those that stand after the recalculation.
 */
#include <gtest/gtest.h>

#include <string>

#include "documents/instalments.h"
#include "sales/invoice_recalc.h"
#include "support/invoice_archive.h"

namespace {

class InvoiceRecalc : public salestest::InvoiceArchive {
protected:
    // The base SetUp comes first because the inserts work on the archive it prepares. Rates and
    // payment method go in before the invoice and its lines, since their new ids are spliced into
    // the later statements.
    void SetUp() override {
        InvoiceArchive::SetUp();
        const std::string i22 = std::to_string(insert("INSERT INTO Iva (Descrizione, Iva) VALUES ('22%', 22)"));
        const std::string i10 = std::to_string(insert("INSERT INTO Iva (Descrizione, Iva) VALUES ('10%', 10)"));
        const std::string n4 = std::to_string(
            insert("INSERT INTO Iva (Descrizione, Iva, Pa_Natura_Codice) VALUES ('Esente art. 10', 0, 'N4')"));
        // Three instalments at 30, 60 and 90 days, moved to month end: from 15/01/2025, 30 days
        // reach 14/02 and so 28/02, and 90 days reach 15/04 and so 30/04.
        metodo = std::to_string(insert(
            "INSERT INTO ModPagamento (Descrizione, NumeroScadenze, GG1Scadenza, GG2Scadenza, GG3Scadenza, "
            "FatturaFineMese) VALUES ('30/60/90 fm', 3, 30, 60, 90, true)"));
        fattura = insert("INSERT INTO fattura (Num, Data, Carico, FattNota, RitAccontoAziende, ModPagamento_Id) "
                         "VALUES (7, #1/15/2025#, false, false, true, " + metodo + ")");
        const std::string f = std::to_string(fattura);
        // the worked example: 3 x 45,50 less 10 % at 22 %; 2 x 12,345 at 10 %; 1 x 50,00 exempt (N4)
        insert("INSERT INTO fattdett (NumFatt, Um, ValoreUnitario, Sconto, AliquotaIva, Iva_Id, TipoRiga) VALUES (" +
               f + ", 3, 45.5, 10, 22, " + i22 + ", 'N')");
        insert("INSERT INTO fattdett (NumFatt, Um, ValoreUnitario, Sconto, AliquotaIva, Iva_Id, TipoRiga) VALUES (" +
               f + ", 2, 12.345, 0, 10, " + i10 + ", 'N')");
        insert("INSERT INTO fattdett (NumFatt, Um, ValoreUnitario, Sconto, AliquotaIva, Iva_Id, TipoRiga) VALUES (" +
               f + ", 1, 50, 0, 0, " + n4 + ", 'A')");
        // a line still without quantity adds nothing
        insert("INSERT INTO fattdett (NumFatt, ValoreUnitario, AliquotaIva, Iva_Id) VALUES (" + f + ", 999, 22, " +
               i22 + ")");
        // The withholding depends on the invoice too: the split payment test leaves this option
        // on, clears RitAccontoAziende on the invoice and expects a total with nothing withheld.
        opzioni.ritenutaAcconto = true;
        opzioni.marcaDaBolloDocumenti = true;
        opzioni.limiteMaxMarcaBollo = 77.47;
        opzioni.marcaBolloVirtuale = true;
        opzioni.importoMarcaBollo = 2;
    }
    std::string metodo;
    long long fattura = 0;
    sales::OpzioniTotali opzioni;
};

}  // namespace

// Taxable 197,54, VAT 29,50, withholding 39,51, stamp 2,00, total 189,53 (the arithmetic is in
// tests/documents/totals_test.cpp); three instalments of 189,53: 63,18 + 63,18 + 63,17 (189,53 - 126,36).
TEST_F(InvoiceRecalc, TheWorkedExampleIsWrittenWithItsInstalments) {
    const std::string f = std::to_string(fattura);
    sales::GeneraScadenzeEPrimaNotaFattura(connection, fattura, sales::ModoScadenze::Rigenera, true);
    const auto e = sales::RicalcolaTotaliFattura(connection, fattura, opzioni, true);
    EXPECT_TRUE(e.avviso.empty()) << e.avviso;
    EXPECT_EQ(row("SELECT TotImponibile, TotImposta, RitenutaAcconto, ImportoMarcaBollo, MarcaBolloVirtuale, TotFattura "
                  "FROM fattura WHERE Id = " + f),
              "197,54|29,5|39,51|2|True|189,53");
    // One summary group for each of the three rates. The exempt group comes first although its
    // line was inserted third, and the line without quantity adds no group.
    ASSERT_EQ(e.totali.riepilogo.size(), 3u);
    EXPECT_EQ(e.totali.riepilogo[0].natura, "N4");
    EXPECT_EQ(row("SELECT Importo, DataScadenza FROM FatturaScadenze WHERE Numero = 1"), "63,18|28/02/2025");
    EXPECT_EQ(row("SELECT Importo, DataScadenza FROM FatturaScadenze WHERE Numero = 3"), "63,17|30/04/2025");
    // The sum is made in floating point, so it is compared with a tolerance rather than as text.
    EXPECT_NEAR(number("SELECT sum(Importo) FROM FatturaScadenze WHERE Fattura_ID = " + f), 189.53, 1e-6);
    EXPECT_EQ(scalar("SELECT Uscita FROM finanzia WHERE Tipo = '1' AND Fattura_ID = " + f), "189,53");
}

// Split payment: the instalments split taxable + stamp, 197,54 + 2,00 = 199,54: 66,51 + 66,51 + 66,52.
TEST_F(InvoiceRecalc, SplitPaymentInstalments) {
    const std::string f = std::to_string(fattura);
    connection.execute("UPDATE fattura SET ScissionePagamenti = true, RitAccontoAziende = false WHERE Id = " + f);
    sales::GeneraScadenzeEPrimaNotaFattura(connection, fattura, sales::ModoScadenze::Rigenera, true);
    sales::RicalcolaTotaliFattura(connection, fattura, opzioni, true);
    // total 197,54 + 29,50 + 2,00 = 229,04
    EXPECT_EQ(scalar("SELECT TotFattura FROM fattura WHERE Id = " + f), "229,04");
    EXPECT_EQ(scalar("SELECT Importo FROM FatturaScadenze WHERE Numero = 3"), "66,52");
    EXPECT_NEAR(number("SELECT sum(Importo) FROM FatturaScadenze WHERE Fattura_ID = " + f), 199.54, 1e-6);
    // The finanzia row follows the amount to be paid, 199,54, and not the invoice total of 229,04,
    // which still includes the VAT.
    EXPECT_EQ(scalar("SELECT Uscita FROM finanzia WHERE Tipo = '1' AND Fattura_ID = " + f), "199,54");
}

// Without a payment method the totals are written all the same and the user is told about the instalments.
TEST_F(InvoiceRecalc, TotalsWithoutAPaymentMethod) {
    const std::string f = std::to_string(fattura);
    connection.execute("UPDATE fattura SET ModPagamento_Id = Null WHERE Id = " + f);
    const auto e = sales::RicalcolaTotaliFattura(connection, fattura, opzioni, true);
    EXPECT_NE(e.avviso.find("modalità di pagamento"), std::string::npos) << e.avviso;
    EXPECT_EQ(scalar("SELECT TotFattura FROM fattura WHERE Id = " + f), "189,53");
    // The path that ends with a notice must also close its transaction, or later work on this
    // connection would run inside it.
    EXPECT_EQ(connection.transactionDepth(), 0);
}
