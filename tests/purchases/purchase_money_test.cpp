/*
 * Checks how a purchase invoice's lines, payment method, withholding and stamp become stored
 * totals, instalments and cash-book rows. The fixture writes one invoice through SQL, the tests
 * run the purchases functions on its id, and the results are read back from the tables as text and
 * compared with amounts worked out by hand. Changes made halfway, such as a payment or a new
 * quantity, are also written by SQL, so the next call has to pick them up from the database. The
 * last test passes lines straight to the calculation and uses no archive.
 */
#include <gtest/gtest.h>

#include <string>

#include "purchases/purchase_money.h"
#include "support/invoice_archive.h"

namespace {

using sales::ModoScadenze;

// Holds an invoice with four lines whose total is 211,54 and a two-instalment method. The amounts
// expected in the tests depend on these rows, so changing a price, rate or discount here means
// working them out again.
class PurchaseMoney : public salestest::InvoiceArchive {
protected:
    void SetUp() override {
        // The base set-up comes first because the inserts below write into the archive it
        // prepares.
        InvoiceArchive::SetUp();
        fornitore = std::to_string(insert("INSERT INTO Fornitor (Fornitore) VALUES ('Marmi Rossi')"));
        // From the invoice date 15/01/2025, 30 and 60 days lead to 14/02 and 16/03; moved to the
        // end of the month they give the 28/02 and 31/03 expected below.
        metodo = std::to_string(insert("INSERT INTO ModPagamento (Descrizione, NumeroScadenze, GG1Scadenza, "
                                       "GG2Scadenza, FatturaFineMese) VALUES ('30/60 fm', 2, 30, 60, true)"));
        // The invoice date and the registration date differ, so a check can tell which one was
        // used: the document's cash-book row carries 20/01, its description 15/01. The final 10
        // and 2 are the withholding and the stamp.
        fattura = insert("INSERT INTO fattura (Carico, FattNota, NumeroCarico, Data, DataRegistrazione, Fornitore_ID, "
                         "ModPagamento_Id, RitenutaAcconto, ImportoMarcaBollo) VALUES (true, false, '12/A', "
                         "#1/15/2025#, #1/20/2025#, " + fornitore + ", " + metodo + ", 10, 2)");
        f = std::to_string(fattura);
        // 3 x 45,50 less 10 % then 5 % at 22 %: 116,7075, VAT 25,67565
        riga1 = insert("INSERT INTO Movimenti (Fattura_ID, Um, ValoreUnitario, Sconto, Sconto2, AliquotaIva, TipoRiga) "
                       "VALUES (" + f + ", 3, 45.5, 10, 5, 22, 'N')");
        // 2 x 12,345 at 10 %: 24,69, VAT 2,469
        insert("INSERT INTO Movimenti (Fattura_ID, Um, ValoreUnitario, AliquotaIva, TipoRiga) VALUES (" + f +
               ", 2, 12.345, 10, 'N')");
        // 1 x 50,00 exempt
        insert("INSERT INTO Movimenti (Fattura_ID, Um, ValoreUnitario, AliquotaIva, TipoRiga) VALUES (" + f +
               ", 1, 50, 0, 'A')");
        // a line still without quantity adds nothing
        insert("INSERT INTO Movimenti (Fattura_ID, ValoreUnitario, AliquotaIva, TipoRiga) VALUES (" + f +
               ", 999, 22, 'A')");
    }
    // Ids kept as text because they are spliced into the SQL; the numeric invoice id below goes to
    // the purchases functions.
    std::string fornitore, metodo, f;
    long long fattura = 0, riga1 = 0;
};

// Net 116,7075 + 24,69 + 50 = 191,3975 -> 191,40; VAT 25,67565 + 2,469 = 28,14465 -> 28,14;
// total 191,40 + 28,14 - 10,00 withholding + 2,00 stamp = 211,54, in two instalments of 105,77.
TEST_F(PurchaseMoney, TheWorkedExampleWithItsInstalmentsAndCashBookRows) {
    // Here the instalments are generated before any explicit recalculation, the reverse of the
    // order in the tests below; the recalculation that follows must still end with one set of
    // rows.
    purchases::GeneraScadenzeEPrimaNotaCarico(connection, fattura, ModoScadenze::Rigenera, true);
    const auto e = purchases::RicalcolaTotaliCarico(connection, fattura, true);
    EXPECT_TRUE(e.avviso.empty()) << e.avviso;
    // VAT is rounded once, on the sum: rounding line by line would give 25,68 + 2,47 = 28,15 and
    // fail. Values read back have a decimal comma and no trailing zeros, hence 191,4.
    EXPECT_EQ(row("SELECT TotImponibile, TotImposta, TotFattura FROM fattura WHERE Id = " + f), "191,4|28,14|211,54");
    EXPECT_EQ(row("SELECT Importo, DataScadenza, Tipo, Pagato, Fornitore_id, Operazione FROM FatturaScadenze "
                  "WHERE Numero = 1"),
              "105,77|28/02/2025|C|False|" + fornitore + "|1° Rata Fattura di acquisto N° 12/A  Data: 15/01/2025 ");
    EXPECT_EQ(row("SELECT Importo, DataScadenza FROM FatturaScadenze WHERE Numero = 2"), "105,77|31/03/2025");
    // The document row has the total in Entrata and nothing in Uscita, which shows as the empty
    // field between the two bars.
    EXPECT_EQ(row("SELECT Entrata, Uscita, Data, Fornitore_id, Operazione FROM finanzia WHERE Tipo = '3' AND "
                  "Fattura_ID = " + f),
              "211,54||20/01/2025|" + fornitore + "|Ricevuta fattura di acquisto n° 12/A  Data: 15/01/2025 ");
    EXPECT_EQ(scalar("SELECT Finanzia_id FROM fattura WHERE Id = " + f),
              scalar("SELECT ID FROM finanzia WHERE Tipo = '3'"));
    // Unpaid instalments have no cash-book row, so the document row is the only one.
    EXPECT_EQ(scalar("SELECT Count(*) FROM finanzia"), "1");
}

// An instalment paid on the instalment card stays, with its payment row, when the supplier is chosen again; the
// rest of the total goes into new instalments, and a later change of the totals leaves the paid one as it is.
TEST_F(PurchaseMoney, APaidInstalmentIsNeverLost) {
    purchases::RicalcolaTotaliCarico(connection, fattura, true);
    purchases::GeneraScadenzeEPrimaNotaCarico(connection, fattura, ModoScadenze::Rigenera, true);
    const std::string pagata = scalar("SELECT Id FROM FatturaScadenze WHERE Numero = 1");
    // A payment is two linked changes: the instalment is marked paid, and a cash-book row points
    // to it through FatturaScadenze_Id.
    connection.execute("UPDATE FatturaScadenze SET Pagato = true, DataPagamento = #2/28/2025# WHERE Id = " + pagata);
    insert("INSERT INTO finanzia (Data, Operazione, Uscita, Tipo, FatturaScadenze_Id, Fattura_ID) VALUES "
           "(#2/28/2025#, 'Pagamento', 105.77, 'C', " + pagata + ", " + f + ")");

    // A paid instalment does not stop the regeneration; the call completes and reports it in
    // avviso.
    const auto esito = purchases::GeneraScadenzeEPrimaNotaCarico(connection, fattura, ModoScadenze::Rigenera, true);
    EXPECT_NE(esito.avviso.find("1 rata già pagata"), std::string::npos) << esito.avviso;
    EXPECT_EQ(row("SELECT Pagato, Importo, DataPagamento FROM FatturaScadenze WHERE Id = " + pagata),
              "True|105,77|28/02/2025");
    EXPECT_EQ(scalar("SELECT Count(*) FROM finanzia WHERE FatturaScadenze_Id = " + pagata), "1");
    // The paid instalment plus two new ones for the remaining 105,77.
    EXPECT_EQ(scalar("SELECT Count(*) FROM FatturaScadenze WHERE Fattura_ID = " + f), "3");
    // 105,77 cannot be halved in whole cents, so the sum is checked to catch a cent lost or gained
    // in the split.
    EXPECT_NEAR(number("SELECT Sum(Importo) FROM FatturaScadenze WHERE Fattura_ID = " + f), 211.54, 1e-6);

    // the first line's quantity goes to 4: net 230,30, VAT 36,7032 -> 36,70, total 259,00
    connection.execute("UPDATE Movimenti SET Um = 4 WHERE ID = " + std::to_string(riga1));
    // The unpaid instalments must now add up to 259,00 - 105,77 = 153,23.
    purchases::RicalcolaTotaliCarico(connection, fattura, true);
    EXPECT_EQ(scalar("SELECT TotFattura FROM fattura WHERE Id = " + f), "259");
    EXPECT_EQ(row("SELECT Pagato, Importo FROM FatturaScadenze WHERE Id = " + pagata), "True|105,77");
    EXPECT_NEAR(number("SELECT Sum(Importo) FROM FatturaScadenze WHERE Fattura_ID = " + f), 259.0, 1e-6);
    EXPECT_EQ(scalar("SELECT Entrata FROM finanzia WHERE Tipo = '3' AND Fattura_ID = " + f), "259");
}

// Payment on receipt: one paid instalment on the invoice date, its payment in Uscita beside the document row.
// Regenerating twice leaves one document row and one set of instalments.
TEST_F(PurchaseMoney, PaymentOnReceipt) {
    connection.execute("UPDATE ModPagamento SET NumeroScadenze = 0 WHERE Id = " + metodo);
    purchases::RicalcolaTotaliCarico(connection, fattura, true);
    purchases::GeneraScadenzeEPrimaNotaCarico(connection, fattura, ModoScadenze::Rigenera, true);
    // This run finds an instalment already marked paid, yet it must not add a second one beside it
    // as in the previous test.
    purchases::GeneraScadenzeEPrimaNotaCarico(connection, fattura, ModoScadenze::Rigenera, true);
    EXPECT_EQ(scalar("SELECT Count(*) FROM FatturaScadenze WHERE Fattura_ID = " + f), "1");
    EXPECT_EQ(row("SELECT Pagato, DataPagamento, Importo, Operazione FROM FatturaScadenze WHERE Fattura_ID = " + f),
              "True|15/01/2025|211,54|Pagamento Fattura di acquisto N° 12/A  Data: 15/01/2025 ");
    const std::string rata = scalar("SELECT Id FROM FatturaScadenze");
    EXPECT_EQ(row("SELECT Tipo, Uscita, Entrata FROM finanzia WHERE FatturaScadenze_Id = " + rata), "C|211,54|");
    EXPECT_EQ(scalar("SELECT Finanzia_id FROM FatturaScadenze WHERE Id = " + rata),
              scalar("SELECT ID FROM finanzia WHERE FatturaScadenze_Id = " + rata));
    EXPECT_EQ(scalar("SELECT Count(*) FROM finanzia WHERE Tipo = '3'"), "1");
    // One document row and one payment row; a payment left over from the first run would make
    // three.
    EXPECT_EQ(scalar("SELECT Count(*) FROM finanzia"), "2");
}

// Without the cash-book option nothing is written to the cash book nor taken from it.
TEST_F(PurchaseMoney, WithoutTheOptionTheCashBookIsLeftAlone) {
    // The row is tied to this invoice, so a clean-up by Fattura_ID would remove it.
    insert("INSERT INTO finanzia (Operazione, Tipo, Fattura_ID) VALUES ('a mano', 'X', " + f + ")");
    purchases::RicalcolaTotaliCarico(connection, fattura, false);
    purchases::GeneraScadenzeEPrimaNotaCarico(connection, fattura, ModoScadenze::Rigenera, false);
    EXPECT_EQ(scalar("SELECT Count(*) FROM finanzia"), "1");
    EXPECT_EQ(scalar("SELECT Count(*) FROM FatturaScadenze WHERE Fattura_ID = " + f), "2");
}

// Methods the instalments cannot follow are refused before anything is written; the totals are kept.
TEST_F(PurchaseMoney, RefusedPaymentMethods) {
    purchases::RicalcolaTotaliCarico(connection, fattura, true);
    purchases::GeneraScadenzeEPrimaNotaCarico(connection, fattura, ModoScadenze::Rigenera, true);
    // The changes add up from case to case, but each later one alters the invoice's own link to
    // its method, so the 13 set first no longer matters.
    struct Caso {
        std::string sql, messaggio;
    } casi[] = {
        {"UPDATE ModPagamento SET NumeroScadenze = 13", "al massimo 12"},
        {"UPDATE fattura SET ModPagamento_Id = Null", "non ha una modalità di pagamento"},
        {"UPDATE fattura SET ModPagamento_Id = 9999", "non esiste più"},
    };
    for (const Caso& c : casi) {
        connection.execute(c.sql);
        try {
            purchases::GeneraScadenzeEPrimaNotaCarico(connection, fattura, ModoScadenze::Rigenera, true);
            // Reached only if the call did not throw.
            ADD_FAILURE() << c.sql;
        } catch (const sales::DocumentoNonCalcolabile& e) {
            EXPECT_NE(std::string(e.what()).find(c.messaggio), std::string::npos) << e.what();
        }
        // The two instalments and the document row generated before the loop must survive each
        // refusal.
        EXPECT_EQ(scalar("SELECT Count(*) FROM FatturaScadenze WHERE Fattura_ID = " + f), "2") << c.sql;
        EXPECT_EQ(scalar("SELECT Count(*) FROM finanzia"), "1") << c.sql;
        // The same problem that makes the generation throw comes back here as a warning, and the
        // total is still written.
        const auto e = purchases::RicalcolaTotaliCarico(connection, fattura, true);
        EXPECT_NE(e.avviso.find(c.messaggio), std::string::npos) << e.avviso;
        EXPECT_EQ(scalar("SELECT TotFattura FROM fattura WHERE Id = " + f), "211,54");
    }
}

// The totals alone leave the instalments as a received file gave them.
TEST_F(PurchaseMoney, TheTotalsAloneLeaveTheInstalments) {
    // 200 differs from the invoice total, so instalments recalculated from 211,54 would be
    // noticed.
    insert("INSERT INTO FatturaScadenze (Fattura_ID, Numero, DataScadenza, Importo, Tipo) VALUES (" + f +
           ", 1, #3/10/2025#, 200, 'C')");
    const auto t = purchases::ScriviTotaliCarico(connection, fattura);
    EXPECT_DOUBLE_EQ(t.totFattura, 211.54);
    EXPECT_EQ(scalar("SELECT TotFattura FROM fattura WHERE Id = " + f), "211,54");
    EXPECT_EQ(scalar("SELECT Count(*) FROM FatturaScadenze"), "1");
    EXPECT_EQ(row("SELECT Importo, DataScadenza FROM FatturaScadenze"), "200|10/03/2025");
}

// An invoice without lines: total = stamp - withholding.
TEST(PurchaseTotals, WithoutLinesAndWithAnExactRate) {
    // 0 + 0 - 10 + 2 = -8: a negative total is returned as it is, not raised to zero.
    EXPECT_DOUBLE_EQ(purchases::CalcolaTotaliCarico({}, 10, 2).totFattura, -8);
    purchases::RigaCarico r;
    r.quantita = 1;
    r.prezzo = 100;
    // A rate cut to a whole number would give 10 of VAT instead of 10,5.
    r.aliquotaIva = 10.5;
    const auto t = purchases::CalcolaTotaliCarico({r}, 0, 0);
    EXPECT_DOUBLE_EQ(t.totImposta, 10.5);
    EXPECT_DOUBLE_EQ(t.totFattura, 110.5);
}

}  // namespace
