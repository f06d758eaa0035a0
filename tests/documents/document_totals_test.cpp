/*
 * Checks the totals of sales documents twice on one worked example. First the calculation runs
 * alone, on lines and options held in memory, with variations in the kind of document, the stamp
 * limit and the withholding. Then the same lines are stored under each kind of document, and the
 * writer of that kind must put the same figures into its header. The expected numbers are common
 * to both halves, so a change in rounding has to be carried through both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/document_totals.h"
#include "platform/db/errors.h"
#include "support/invoice_archive.h"

namespace {

using sales::DocumentoVendita;

// The worked example: 3 x 45,50 less 10 % at 22 %, 2 x 12,345 at 10 %, 1 x 50,00 at 10,5 %, and a line still
// without quantity, which adds nothing.
//   net  136,50 - 13,65 = 122,85   +   24,69   +   50,00              = 197,54
//   VAT  122,85 x 22 % = 27,027    +   2,469   +   50,00 x 10,5 % = 5,25 = 34,746 -> 34,75
//   (the 10,5 % rate is taken as it is: cut to 10 % it would give 5,00 and a VAT of 34,50)
//   withholding 197,54 x 20 % = 39,508 -> 39,51; stamp 2,00 since the limit 77,47 is below 197,54
//   quote  197,54 + 34,75 - 39,51 + 2,00 = 194,78;   order, delivery note, voucher  197,54 + 34,75 + 2,00 = 234,29
std::vector<sales::RigaTotali> esempio() {
    // Each line is quantity, unit price, discount in percent, VAT rate and a text. The last line
    // has no quantity but a price of 999, so counting it by mistake would show in the totals.
    return {{3.0, 45.5, 10, 22, ""}, {2.0, 12.345, 0, 10, ""}, {1.0, 50, 0, 10.5, ""}, {std::nullopt, 999, 0, 22, ""}};
}

// Withholding and stamp are both switched on here; the tests change single fields on their own
// copy.
sales::OpzioniTotali opzioni() {
    sales::OpzioniTotali o;
    o.ritenutaAcconto = true;
    o.marcaDaBolloDocumenti = true;
    o.limiteMaxMarcaBollo = 77.47;
    o.importoMarcaBollo = 2;
    return o;
}

TEST(DocumentTotals, EachKindTotalsTheWorkedExample) {
    struct Caso {
        const char* cosa;
        DocumentoVendita tipo;
        bool ritenuta;
        double limite;
        bool bolloDaOpzioni;
        bool ritenutaDaOpzioni;
        // The expected ritenutaAcconto is 39,51 only where three things meet: a quote, the flag on
        // the document and the option. If one is missing it is 0, as in 197,54 + 34,75 + 2 =
        // 234,29.
        double imponibile, imposta, ritenutaAcconto, bollo, totale;
    } casi[] = {
        {"quote with withholding and stamp", DocumentoVendita::Preventivo, true, 77.47, true, true, 197.54, 34.75,
         39.51, 2, 194.78},
        {"quote without withholding on it", DocumentoVendita::Preventivo, false, 77.47, true, true, 197.54, 34.75, 0,
         2, 234.29},
        {"quote, withholding off in the options", DocumentoVendita::Preventivo, true, 77.47, true, false, 197.54,
         34.75, 0, 2, 234.29},
        {"quote, taxable equal to the limit: no stamp", DocumentoVendita::Preventivo, true, 197.54, true, true,
         197.54, 34.75, 39.51, 0, 192.78},
        {"quote, one cent below the taxable: stamp", DocumentoVendita::Preventivo, true, 197.53, true, true, 197.54,
         34.75, 39.51, 2, 194.78},
        {"quote, stamps not added: the typed 1,50 stays", DocumentoVendita::Preventivo, true, 77.47, false, true,
         197.54, 34.75, 39.51, 1.5, 194.28},
        {"order: never withholding", DocumentoVendita::OrdineCliente, true, 77.47, true, true, 197.54, 34.75, 0, 2,
         234.29},
        {"delivery note", DocumentoVendita::Ddt, true, 77.47, true, true, 197.54, 34.75, 0, 2, 234.29},
        {"voucher", DocumentoVendita::Buono, true, 77.47, true, true, 197.54, 34.75, 0, 2, 234.29},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        sales::OpzioniTotali o = opzioni();
        o.limiteMaxMarcaBollo = c.limite;
        o.marcaDaBolloDocumenti = c.bolloDaOpzioni;
        o.ritenutaAcconto = c.ritenutaDaOpzioni;
        // The 1.5 is the stamp typed on the document. With stamps added by the options it is
        // replaced, by 2 above the limit or by 0 at it; otherwise it stays, which gives 194,28.
        const sales::TotaliDocumento t = sales::CalcolaTotaliDocumento(c.tipo, esempio(), c.ritenuta, 1.5, o);
        EXPECT_DOUBLE_EQ(t.totImponibile, c.imponibile);
        EXPECT_DOUBLE_EQ(t.totImposta, c.imposta);
        EXPECT_DOUBLE_EQ(t.ritenutaAcconto, c.ritenutaAcconto);
        EXPECT_DOUBLE_EQ(t.importoMarcaBollo, c.bollo);
        // The total is a sum of rounded amounts that binary fractions hold inexactly, so it is
        // compared with a tolerance.
        EXPECT_NEAR(t.totale, c.totale, 1e-9);
        // 3 + 2 + 1; the line without quantity adds nothing.
        EXPECT_DOUBLE_EQ(t.quantita, 6);
    }
}

TEST(DocumentTotals, ADocumentWithoutQuantitiesTotalsNothing) {
    // With stamps added and a limit of 0 a taxable amount of 0 carries no stamp; a quote's withholding is 0.
    sales::OpzioniTotali o = opzioni();
    o.limiteMaxMarcaBollo = 0;
    // The typed stamp of 2 is passed in and must still come out as 0: the limit has to be
    // exceeded, and 0 is not above 0.
    const auto t = sales::CalcolaTotaliDocumento(DocumentoVendita::Preventivo, {{std::nullopt, 10, 0, 22, ""}},
                                                 true, 2, o);
    EXPECT_EQ(t.totImponibile, 0);
    EXPECT_EQ(t.importoMarcaBollo, 0);
    EXPECT_EQ(t.totale, 0);
    EXPECT_EQ(sales::TestoQuantitaDdt(t.quantita), "0 PZ");
}

// 2 + 1 + 0,5 gives "3,5 PZ"; a whole number is written without decimals, as in "0 PZ" and "6 PZ".
TEST(DocumentTotals, TheDeliveryNoteQuantityIsWrittenWithTheDecimalComma) {
    const auto t = sales::CalcolaTotaliDocumento(
        DocumentoVendita::Ddt, {{2.0, 1, 0, 22, ""}, {1.0, 1, 0, 22, ""}, {0.5, 1, 0, 22, ""}}, false, 0, opzioni());
    EXPECT_EQ(sales::TestoQuantitaDdt(t.quantita), "3,5 PZ");
}

// The writers: the worked example's lines stored under each kind of document, its totals written into the header.
class DocumentTotalsStored : public salestest::InvoiceArchive {};

TEST_F(DocumentTotalsStored, EachWriterStoresTheTotalsOfItsDocument) {
    struct Caso {
        const char* testata;
        const char* righe;
        const char* collegamento;
        const char* colonne;
        // The four writers share one signature, so the table can hold a pointer to each and the
        // loop treats them alike.
        sales::TotaliDocumento (*ricalcola)(db::Connection&, long long, const sales::OpzioniTotali&);
        // The columns named in colonne, in that order, joined by a bar and with a decimal comma.
        std::string atteso;
    } casi[] = {
        {"PreventiTestata", "PreventiRighe", "Prev_ID", "TotImponibile, TotImposta, RitenutaAcconto, ImportoMarcaBollo, TotalePreventivo",
         sales::RicalcolaTotaliPreventivo, "197,54|34,75|39,51|2|194,78"},
        {"OrdiniClientiTestata", "OrdiniClientiRighe", "Ordine_ID", "TotImponibile, TotImposta, ImportoMarcaBollo, TotaleOrdine",
         sales::RicalcolaTotaliOrdineCliente, "197,54|34,75|2|234,29"},
        {"Ddt", "DDTRighe", "DDT_ID", "TotImponibile, TotImposta, ImportoMarcaBollo, TotDDT, Quantita",
         sales::RicalcolaTotaliDDT, "197,54|34,75|2|234,29|6 PZ"},
        {"TotaliCo", "Conti", "Testata_ID", "TotImponibile, TotImposta, ImportoMarcaBollo, TotFattura",
         sales::RicalcolaTotaliBuono, "197,54|34,75|2|234,29"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testata);
        // The quote's header alone carries the withholding flag, and it takes its number as a
        // number where the others take text.
        const std::string testata = std::string(c.testata) == "PreventiTestata"
                                        ? "INSERT INTO PreventiTestata (Numero, RitAccontoAziende) VALUES (1, true)"
                                        : std::string("INSERT INTO ") + c.testata + " (Numero) VALUES ('1')";
        const long long id = insert(testata);
        // another document's line, which must not count
        insert(std::string("INSERT INTO ") + c.righe + " (" + c.collegamento + ", Um, ValoreUnitario, AliquotaIva) "
               "VALUES (" + std::to_string(id + 100) + ", 1, 1000, 22)");
        // The quantity goes into the column Um. Null there is the stored form of the line still
        // without quantity.
        for (const char* valori : {"3, 45.5, 10, 22", "2, 12.345, 0, 10", "1, 50, 0, 10.5", "Null, 999, 0, 22"})
            insert(std::string("INSERT INTO ") + c.righe + " (" + c.collegamento +
                   ", Um, ValoreUnitario, Sconto, AliquotaIva) VALUES (" + std::to_string(id) + ", " + valori + ")");
        c.ricalcola(connection, id, opzioni());
        // The totals are read back from the header, so the test checks what was written and not
        // what the writer returned.
        EXPECT_EQ(row(std::string("SELECT ") + c.colonne + " FROM " + c.testata + " WHERE " +
                      (std::string(c.testata) == "Ddt" ? "ID" : "Id") + " = " + std::to_string(id)),
                  c.atteso);
        // No writer may leave a transaction open, or the next document's changes would hang on it.
        EXPECT_EQ(connection.transactionDepth(), 0);
    }
    // A header that does not exist is an error, not a silent update of no rows.
    EXPECT_THROW(sales::RicalcolaTotaliBuono(connection, 999, opzioni()), db::DatabaseError);
}

}  // namespace
