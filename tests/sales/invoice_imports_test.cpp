/*
 * Checks how a quote or a contract row is billed by copying it into a stored sales invoice, and
 * how that copy is undone. A fixture seeds one invoice, one quote and one contract row in a test
 * archive. The import tests take a text snapshot of the affected tables, call the import, compare
 * lines, stock, flags, links and totals with literal values, then undo the import or have it
 * refused and expect the snapshot back. Totals must be calculated before the first snapshot,
 * because the seeded header has none. A separate table-driven test covers the choice of account
 * for a copied line.
 */
#include <gtest/gtest.h>

#include <string>

#include "documents/instalments.h"
#include "sales/invoice_imports.h"
#include "sales/invoice_recalc.h"
#include "support/invoice_archive.h"

namespace {

// The kind decides first: S and T, in either case, take the collection and transport accounts even
// when the article has its own account 77. The other kinds tried here use the article's account if
// there is one and fall back to the goods account, so N with 77 gives 77 and N without one gives
// 1.
TEST(InvoiceImports, EachCopiedLineTakesTheAccountOfItsKind) {
    sales::OpzioniImportazione o;
    o.contoMerce = 1;
    o.contoSpeseTrasporto = 2;
    o.contoSpeseIncasso = 3;
    struct Caso {
        const char* tipo;
        // An absent account and a stored 0 are separate cases with the same result: both mean the
        // article has no account, so the goods account 1 is expected.
        std::optional<long long> contoArticolo;
        long long conto;
    } casi[] = {{"S", 77, 3}, {"s", std::nullopt, 3}, {"T", 77, 2}, {"t", std::nullopt, 2}, {"N", 77, 77},
                {"N", 0, 1},  {"N", std::nullopt, 1}, {"A", std::nullopt, 1}};
    for (const Caso& c : casi) EXPECT_EQ(sales::ContoRigaImportata(c.tipo, c.contoArticolo, o), c.conto) << c.tipo;
}

// Customer 1's invoice with one line (1 x 100,00 at 22 %); a quote of the customer with three lines, stored out
// of their order: a screw line (2 x 10,00, the screw's own sales account 77), a transport charge (5,00) and a
// free line without description or period (1,00); a contract row of the customer (300,00). The screws' stock is 10.
class InvoiceImport : public salestest::InvoiceArchive {
protected:
    // Rows go in parents first, because the id that insert returns is pasted into the SQL of the
    // rows that refer to it.
    void SetUp() override {
        InvoiceArchive::SetUp();
        iva = std::to_string(insert("INSERT INTO Iva (Descrizione, Iva) VALUES ('22%', 22)"));
        // Account 77 differs from the three option accounts 1, 2 and 3, so an imported line shows
        // which source its account came from.
        vite = std::to_string(insert("INSERT INTO prezziar (Descrizione, Giacenza, ContabilitaContoFattureVendita_ID, "
                                     "Annullato) VALUES ('Vite', 10, 77, false)"));
        cliente = std::to_string(insert("INSERT INTO Clienti (Cliente) VALUES ('Rossi')"));
        const std::string metodo = std::to_string(
            insert("INSERT INTO ModPagamento (Descrizione, NumeroScadenze, GG1Scadenza) VALUES ('30 gg', 1, 30)"));
        fattura = insert("INSERT INTO fattura (Num, Data, Carico, FattNota, Cliente_ID, ModPagamento_Id) VALUES (7, "
                         "#3/10/2026#, false, false, " + cliente + ", " + metodo + ")");
        f = std::to_string(fattura);
        // This line is given no account, quote or note, so those columns stay empty in the
        // expected text and set it apart from imported lines.
        insert("INSERT INTO fattdett (NumFatt, NumeroRiga, Um, ValoreUnitario, Sconto, AliquotaIva, Iva_Id, TipoRiga) "
               "VALUES (" + f + ", 1, 1, 100, 0, 22, " + iva + ", 'A')");
        // Date literals are month first while values read back print day first: #3/5/2026# is 5
        // March and comes back as 05/03/2026.
        preventivo = insert("INSERT INTO PreventiTestata (Numero, Data, Cliente_ID, Fatturato) VALUES (3, #3/5/2026#, " +
                            cliente + ", false)");
        p = std::to_string(preventivo);
        insert("INSERT INTO PreventiRighe (Prev_ID, NumeroRiga, Articolo_ID, Codice, Descrizione, TipoRiga, Um, "
               "ValoreUnitario, Sconto, AliquotaIva, Iva_Id, DataInizioPeriodo, DataFinePeriodo, "
               "RiferimentoAmministrazione) VALUES (" + p + ", 2, " + vite + ", 'V1', 'Viti', 'N', 2, 10, 0, 22, " +
               iva + ", #1/1/2026#, #12/31/2026#, 'RIF-9')");
        insert("INSERT INTO PreventiRighe (Prev_ID, NumeroRiga, Descrizione, TipoRiga, Um, ValoreUnitario, Sconto, "
               "AliquotaIva, Iva_Id) VALUES (" + p + ", 1, 'Trasporto', 'T', 1, 5, 0, 22, " + iva + ")");
        insert("INSERT INTO PreventiRighe (Prev_ID, NumeroRiga, TipoRiga, Um, ValoreUnitario, Sconto, AliquotaIva, "
               "Iva_Id) VALUES (" + p + ", 3, 'A', 1, 1, 0, 22, " + iva + ")");
        contratto = std::to_string(insert(
            "INSERT INTO ContrattiTestata (Numero, Data, Cliente_ID) VALUES (12, #1/2/2026#, " + cliente + ")"));
        riga = insert("INSERT INTO ContrattiRighe (Testata_ID, NumeroRiga, DataInizioPeriodo, DataFinePeriodo, "
                      "Descrizione, TipoRiga, Articolo_ID, Um, ValoreUnitario, Sconto, AliquotaIva, Iva_Id, Fatturato) "
                      "VALUES (" + contratto + ", 2, #1/1/2026#, #12/31/2026#, 'Canone', 'N', " + vite +
                      ", 1, 300, 0, 22, " + iva + ", false)");
        r = std::to_string(riga);
        o.incrementaNumeroRiga = true;
        o.contoMerce = 1;
        o.contoSpeseTrasporto = 2;
        o.contoSpeseIncasso = 3;
    }
    // The invoice's lines: number, kind, account, quote, contract row, description, note, period start, reference.
    std::string righe() {
        db::Query q(&connection);
        q.sql.setText("SELECT NumeroRiga, TipoRiga, ContabilitaConti_ID, Prev_ID, ContrattoRiga_ID, Descrizione, Note, "
                      "DataInizioPeriodo, RiferimentoAmministrazione FROM fattdett WHERE NumFatt = " + f +
                      " ORDER BY NumeroRiga");
        q.open();
        std::string s;
        for (q.first(); !q.eof(); q.next()) {
            // A null column adds no text but keeps its separator, so each line has nine fields and
            // a missing value shows as two adjacent bars.
            for (int i = 0; i < q.fieldCount(); ++i) s += (i ? "|" : "") + q.fields(i).asString();
            s += "\n";
        }
        return s;
    }
    std::string giacenza() { return scalar("SELECT Giacenza FROM prezziar WHERE Id = " + vite); }
    std::string totali() { return row("SELECT TotImponibile, TotImposta, TotFattura FROM fattura WHERE Id = " + f); }
    // Everything an import touches, to compare before and after.
    std::string stato() {
        // The invoice's totals are not part of this text, so tests that care about them compare
        // totali() separately.
        return righe() + giacenza() + "|" + row("SELECT Fatturato FROM PreventiTestata WHERE Id = " + p) + "|" +
               row("SELECT Fatturato, Fattura_ID FROM ContrattiRighe WHERE IDX = " + r) + "|" +
               scalar("SELECT count(*) FROM FatturaPreventiviRighe") + "|" +
               scalar("SELECT count(*) FROM FatturaContrattiRighe");
    }

    // The ids are kept as text for building SQL; the invoice, quote and contract row are also kept
    // as numbers below for the calls under test.
    std::string iva, vite, cliente, f, p, contratto, r;
    long long fattura = 0, preventivo = 0, riga = 0;
    sales::OpzioniImportazione o;
};

// Imported: 2 x 10,00 + 5,00 + 1,00 more taxable, 126,00 in all, VAT 27,72, total 153,72; the screws leave stock.
TEST_F(InvoiceImport, AQuoteIsImportedAndUndoneWithItsStockAndLinks) {
    // The seeded header has no totals. Calculating them now gives the undo a real baseline to
    // return to: 100 plus 22 % is 122.
    sales::RicalcolaTotaliFattura(connection, fattura, o.totali, false);
    const std::string prima = stato(), totaliPrima = totali();
    ASSERT_EQ(totaliPrima, "100|22|122");

    const auto e = sales::ImportaPreventivo(connection, fattura, preventivo, o);
    EXPECT_EQ(e.righe, 3);
    // Of the three copied lines just the screw line refers to an article, so one article moves,
    // and its stock goes from 10 to 8.
    EXPECT_EQ(e.articoliMossi, 1);
    EXPECT_EQ(connection.transactionDepth(), 0);
    // after the invoice's own line, in the quote's order; the accounts of transport, the article and goods
    EXPECT_EQ(righe(), "1|A|||||||\n"
                       "2|T|2|" + p + "||Trasporto|Preventivo n° 3||\n"
                       "3|N|77|" + p + "||Viti|Preventivo n° 3|01/01/2026|RIF-9\n"
                       "4|A|1|" + p + "|||Preventivo n° 3||\n");
    EXPECT_EQ(giacenza(), "8");
    EXPECT_EQ(row("SELECT Fatturato FROM PreventiTestata WHERE Id = " + p), "True");
    EXPECT_EQ(row("SELECT Fattura_ID, Preventivo_Id, Numero, Data FROM FatturaPreventiviRighe"),
              f + "|" + p + "|3|05/03/2026");
    EXPECT_EQ(totali(), "126|27,72|153,72");
    // The payment method has one instalment, so its amount must equal the new invoice total; this
    // shows that the import also brings the instalments up to date.
    EXPECT_EQ(scalar("SELECT Importo FROM FatturaScadenze WHERE Fattura_ID = " + f), "153,72");
    EXPECT_TRUE(sales::PreventiviDaFatturare(connection, std::stoll(cliente)).empty());

    // imported again into the same invoice: one link, one set of lines, the stock taken once
    sales::ImportaPreventivo(connection, fattura, preventivo, o);
    // Four is the invoice's own line plus the quote's three. Repeating the import on the same
    // invoice is accepted, whereas a different invoice is refused, as a later test shows.
    EXPECT_EQ(scalar("SELECT count(*) FROM fattdett WHERE NumFatt = " + f), "4");
    EXPECT_EQ(scalar("SELECT count(*) FROM FatturaPreventiviRighe"), "1");
    EXPECT_EQ(giacenza(), "8");

    const auto u = sales::AnnullaImportazionePreventivo(connection, fattura, preventivo, o);
    EXPECT_EQ(u.righe, 3);
    EXPECT_EQ(u.articoliMossi, 1);
    // Equality here means the copied lines and the link are gone, the stock is back to 10 and the
    // quote is again marked as not invoiced.
    EXPECT_EQ(stato(), prima);
    EXPECT_EQ(totali(), totaliPrima);
    EXPECT_EQ(sales::PreventiviDaFatturare(connection, std::stoll(cliente)).size(), 1u);
}

TEST_F(InvoiceImport, AContractRowIsImportedAndUndoneAndIsBillableAgain) {
    sales::RicalcolaTotaliFattura(connection, fattura, o.totali, false);
    const std::string prima = stato(), totaliPrima = totali();

    const auto e = sales::ImportaRigaContratto(connection, fattura, riga, o);
    EXPECT_EQ(e.righe, 1);
    // The account is again the article's 77, but the contract row fills its own link column and,
    // unlike a quote, leaves the note empty.
    EXPECT_EQ(righe(), "1|A|||||||\n2|N|77||" + r + "|Canone||01/01/2026|\n");
    EXPECT_EQ(giacenza(), "10");  // contract rows move no stock
    // The contract row itself records the invoice that billed it, in addition to the link table,
    // so an undo has to clear both.
    EXPECT_EQ(row("SELECT Fatturato, Fattura_ID FROM ContrattiRighe WHERE IDX = " + r), "True|" + f);
    EXPECT_EQ(row("SELECT Fattura_ID, Contratto_Id, Riga_ID, Numero, Data, NumeroRiga FROM FatturaContrattiRighe"),
              f + "|" + contratto + "|" + r + "|12|02/01/2026|2");
    // 100 plus the row's 300 is 400 taxable; 22 % of that is 88, which makes 488.
    EXPECT_EQ(totali(), "400|88|488");
    EXPECT_TRUE(sales::RigheContrattoDaFatturare(connection, std::stoll(cliente)).empty());

    sales::AnnullaImportazioneRigaContratto(connection, fattura, riga, o);
    EXPECT_EQ(stato(), prima);
    // Nothing after the bar means the invoice reference was emptied, not just the flag reset.
    EXPECT_EQ(row("SELECT Fatturato, Fattura_ID FROM ContrattiRighe WHERE IDX = " + r), "False|");
    EXPECT_EQ(totali(), totaliPrima);
    ASSERT_EQ(sales::RigheContrattoDaFatturare(connection, std::stoll(cliente)).size(), 1u);
}

// A source already billed by another invoice, or an invoice that is not stored, changes nothing.
TEST_F(InvoiceImport, WhatCannotBeImportedLeavesEverythingAsItWas) {
    const long long altra = insert("INSERT INTO fattura (Num, Carico, FattNota, Cliente_ID) VALUES (8, false, false, " +
                                   cliente + ")");
    sales::ImportaPreventivo(connection, altra, preventivo, o);
    sales::ImportaRigaContratto(connection, altra, riga, o);
    // The snapshot is taken after invoice 8 has billed both sources, so it holds their links and
    // flags, and the refused calls below must leave those in place.
    const std::string prima = stato();
    try {
        sales::ImportaPreventivo(connection, fattura, preventivo, o);
        ADD_FAILURE() << "imported twice";
    } catch (const sales::DocumentoNonCalcolabile& e) {
        // The message names the other invoice by its number, 8, and not by its row id.
        EXPECT_STREQ(e.what(), "Il preventivo è già stato importato nella fattura n° 8");
    }
    EXPECT_THROW(sales::ImportaRigaContratto(connection, fattura, riga, o), sales::DocumentoNonCalcolabile);
    try {
        // The quote is already billed by invoice 8 at this point, yet the expected message is the
        // one about saving the invoice first. A missing invoice must therefore be reported ahead
        // of an already billed quote.
        sales::ImportaPreventivo(connection, 999, preventivo, o);
        ADD_FAILURE() << "imported into no invoice";
    } catch (const sales::DocumentoNonCalcolabile& e) {
        EXPECT_STREQ(e.what(), sales::kSalvaFatturaPrimaDelPreventivo);
    }
    EXPECT_THROW(sales::ImportaRigaContratto(connection, 999, riga, o), sales::DocumentoNonCalcolabile);
    EXPECT_EQ(stato(), prima);
    // A refusal must also close any transaction it opened, or later work on this connection would
    // run inside it.
    EXPECT_EQ(connection.transactionDepth(), 0);
}

TEST_F(InvoiceImport, TheListsOfferTheCustomersSourcesNotInvoicedInDateOrder) {
    // Dated before the fixture's quote but inserted after it, so insertion order would fail the
    // check. The two quotes that follow must stay out: one is already invoiced, the other belongs
    // to customer 999.
    insert("INSERT INTO PreventiTestata (Numero, Data, Cliente_ID, Fatturato) VALUES (1, #1/20/2025#, " + cliente +
           ", false)");
    insert("INSERT INTO PreventiTestata (Numero, Data, Cliente_ID, Fatturato) VALUES (9, #1/1/2026#, " + cliente +
           ", true)");
    insert("INSERT INTO PreventiTestata (Numero, Data, Cliente_ID, Fatturato) VALUES (4, #1/1/2026#, 999, false)");
    std::string offerti;
    for (const auto& q : sales::PreventiviDaFatturare(connection, std::stoll(cliente))) offerti += q.scelta + ";";
    EXPECT_EQ(offerti, "N° 1 Data: 20/01/2025;N° 3 Data: 05/03/2026;");

    // Same idea for contract rows: this one is stored second but its period starts a year earlier,
    // so it must be listed first, while row 3 is left out because it is already invoiced.
    insert("INSERT INTO ContrattiRighe (Testata_ID, NumeroRiga, DataInizioPeriodo, DataFinePeriodo, Fatturato) VALUES (" +
           contratto + ", 1, #1/1/2025#, #12/31/2025#, false)");
    insert("INSERT INTO ContrattiRighe (Testata_ID, NumeroRiga, Fatturato) VALUES (" + contratto + ", 3, true)");
    offerti.clear();
    for (const auto& g : sales::RigheContrattoDaFatturare(connection, std::stoll(cliente))) offerti += g.scelta + ";";
    EXPECT_EQ(offerti, " Num. Riga: 1 Data inizio:01/01/2025 data fine: 31/12/2025; Num. Riga: 2 Data inizio:01/01/2026 "
                       "data fine: 31/12/2026;");
}

}  // namespace
