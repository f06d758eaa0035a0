// The supplier orders' rules on a fresh archive: the list's filter, numbering from two workstations, the totals,
// the five kinds of new line, the delete and the e-mail.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/format.h"
#include "documents/query_open.h"
#include "purchases/supplier_orders.h"
#include "support/invoice_archive.h"

namespace {

using purchases::OrdineRighe;

// Blank input, a lone asterisk and an empty date mask add no condition. A half-typed date such as
// "01/02/20  " is skipped as well, leaving just the supplier condition, while a complete but
// impossible date like 31/02/2025, or a number box holding more than a number, turns the whole
// filter into "ID = 0". The expected dates go through os::dateToStr, so the cases follow whatever
// format that function writes.
TEST(SupplierOrderRules, TheFilterReadsNumbersAndDatesAndNeverTakesTheTextAsItIs) {
    struct Case {
        purchases::CriteriOrdini k;
        std::string filtro;
    } cases[] = {
        {{"", "", "", std::nullopt}, ""},
        {{"*", "  /  /    ", "", std::nullopt}, ""},
        {{"12", "", "", std::nullopt}, "Numero = 12"},
        {{"12", "01/02/2025", "", 4}, "Numero = 12 and Data >= #" + os::dateToStr(os::encodeDate(2025, 2, 1)) +
                                          "# and Fornitore_ID = 4"},
        {{"", "", "28/02/2025", std::nullopt}, "Data <= #" + os::dateToStr(os::encodeDate(2025, 2, 28)) + "#"},
        {{"", "01/02/20  ", "", 7}, "Fornitore_ID = 7"},
        {{"1 or 1=1", "", "", std::nullopt}, "ID = 0"},
        {{"", "31/02/2025", "", std::nullopt}, "ID = 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(purchases::FiltroOrdini(c.k), c.filtro) << c.k.numero << c.k.daData;
}

// Discounts compound instead of adding up: 2 x 10 = 20, less 10% is 18, less 5% is 17.1. VAT at
// 22% is 3.762, so the total of 20.862 is stored as 20.86. Adding the discounts to 15% would give
// 17 instead.
TEST(SupplierOrderRules, ASavedLineTakesItsDiscountsInTurnAndRefusesOneOfAHundred) {
    struct Case {
        purchases::RigaOrdine r;
        double imponibile, totale;
    } cases[] = {
        {{2, 10, 22, {10, 5, 0, 0}}, 17.1, 20.86},
        {{2, 10, 22, {-5, 0, 0, 0}}, 20, 24.4},  // a negative discount does not count
        {{0, 10, 22, {}}, 0, 0},
        {{1, 10, 10.5, {}}, 10, 11.05},  // the exact rate
        {{3, 5, 0, {}}, 15, 15},
    };
    for (const Case& c : cases) {
        const purchases::ImportiRigaOrdine i = purchases::ImportiRigaOrdineSalvata(c.r);
        // The taxable amount is a chain of floating-point products, so it is compared with a small
        // tolerance; the total is expected already rounded to cents.
        EXPECT_NEAR(i.totaleImponibile, c.imponibile, 1e-9);
        EXPECT_DOUBLE_EQ(i.valoreTotale, c.totale);
    }
    // The 100 stands in the second place, so the check has to cover later discounts and not just
    // the first.
    EXPECT_THROW(purchases::ImportiRigaOrdineSalvata({1, 10, 22, {0, 100, 0, 0}}), std::range_error);
    // This goes backwards, from a line total with VAT to a unit price at four decimals: 10 / 1.22
    // / 3 = 2.7322.
    EXPECT_DOUBLE_EQ(purchases::ValoreUnitarioRigaOrdine({3, 0, 22, {}}, 10), 2.7322);
    // The discount is undone too: 24.40 / 1.22 = 20, divided by 2 pieces is 10, divided by 0.9 is
    // 11.1111.
    EXPECT_DOUBLE_EQ(purchases::ValoreUnitarioRigaOrdine({2, 0, 22, {10, 0, 0, 0}}, 24.40), 11.1111);
    // A quantity of zero gives a price of 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(purchases::ValoreUnitarioRigaOrdine({0, 0, 22, {}}, 10), 0);
}

// Supplier 1 (with an address) and 2 (without), articles of supplier 1, an old invoiced order of supplier 1 with
// the bolt on it.
class SupplierOrders : public salestest::InvoiceArchive {
protected:
    // The figures here are inputs of the expected strings in the tests below, so changing a stock,
    // price or discount means recalculating those strings.
    void SetUp() override {
        InvoiceArchive::SetUp();
        fornitore = insert("INSERT INTO Fornitor (Fornitore, Email) VALUES ('Ferramenta Rossi', 'ordini@rossi.test')");
        senzaEmail = insert("INSERT INTO Fornitor (Fornitore) VALUES ('Bianchi')");
        const std::string f = std::to_string(fornitore);
        // Stock 3 against a minimum of 10 leaves 7 to order, and the discounts of 10 and 5 bring
        // the price of 10 down to 8.55.
        vite = articolo("V1", "Vite", f, 3, 10, 10, "10, 5", 22, 20.86);
        // The apostrophe in the code exercises quoting, and the stock of 2.5 makes the shortage a
        // fraction, 7.5.
        dado = articolo("D'1", "Dado", f, 2.5, 10, 4, "0, 0", 22, 4.88);
        // Below its minimum like the two above, but it also gets a line on the old order, which is
        // what keeps it out of the below-minimum import.
        bullone = articolo("B1", "Bullone", f, 0, 5, 1, "0, 0", 22, 1.22);
        articolo("R1", "Rondella", f, 8, 5, 1, "0, 0", 22, 1.22);  // above its minimum
        // Archived orders are left out of the numbering, so this number 1 does not stop the new
        // order from being number 1 as well.
        vecchio = insert("INSERT INTO OrdiniTestata (Numero, Data, Fornitore_ID, Storico, Fatturato) VALUES (1, "
                         "#1/10/2024#, " + f + ", true, true)");
        insert("INSERT INTO OrdiniRighe (Ordine_ID, Articolo_ID, Descrizione, Um) VALUES (" +
               std::to_string(vecchio) + ", " + std::to_string(bullone) + ", 'Bullone', 5)");
        // The UPDATE that follows needs a row to work on, so one is added when the options table
        // is empty.
        if (scalar("SELECT count(*) FROM opzioni") == "0") insert("INSERT INTO opzioni (AliquotaIva) VALUES (22)");
        // The transport charge includes VAT: 12.2 at 22% becomes a line of 10 net.
        connection.execute("UPDATE opzioni SET AliquotaIva = 22, Iva_Id = 3, Spese_di_Trasporto = 12.2, "
                           "CaricoFiltraFornitore = false, PrezzoOrdini = true");
        // The callback fills the supplier fields on the query that holds the new header; the
        // number comes from CreaOrdineNumerato itself.
        ordine = purchases::CreaOrdineNumerato(connection, os::encodeDate(2025, 3, 4), [&](db::Query& q) {
            q.fieldByName("Fornitore_ID").setValue(db::Value(fornitore));
            q.fieldByName("Fornitore").setAsString("Ferramenta Rossi");
        });
        // The functions that add lines take this small context of order, supplier and order date
        // instead of reading the header again.
        d = {ordine.id, fornitore, os::encodeDate(2025, 3, 4)};
    }
    // The sconti text holds two comma-separated values and is spliced in as it is, filling both
    // Fornitore_Sconto1 and Fornitore_Sconto2. Passing one value would leave the VALUES list a
    // column short.
    long long articolo(const char* codice, const char* descrizione, const std::string& f, double giacenza,
                       double minima, double prezzo, const char* sconti, double iva, double prezzoFornitore) {
        return insert(std::string("INSERT INTO prezziar (Codice, Descrizione, Reparto, Fornitore_ID, Giacenza, "
                                  "QuaMinima, Fornitore_ValoreUnitario, Fornitore_Sconto1, Fornitore_Sconto2, "
                                  "Fornitore_AliquotaIva, Fornitore_Iva_id, PrezzoFornitore, Annullato) VALUES ('") +
                      DuplicaApici(codice) + "', '" + descrizione + "', 'Ferramenta', " + f + ", " +
                      sales::numeroSql(giacenza) + ", " + std::to_string(minima) + ", " + std::to_string(prezzo) + ", " + sconti + ", " +
                      std::to_string(iva) + ", 3, " + std::to_string(prezzoFornitore) + ", false)");
    }
    // Doubles each apostrophe so that the text can stand inside a quoted SQL literal: D'1 becomes
    // D''1.
    static std::string DuplicaApici(const std::string& s) {
        std::string r;
        for (char ch : s) r += ch == '\'' ? std::string("''") : std::string(1, ch);
        return r;
    }
    // Writes the order's lines as text, one row per line with fields split by a bar, so a test can
    // compare them in one go. Sorting by Id gives the order of insertion, and the decimals come
    // out with a comma.
    std::string righe() {
        db::Query q(&connection);
        q.sql.setText("SELECT Codice, Descrizione, Um, ValoreUnitario, TotaleImponibile, ValoreTotale, TipoRiga, "
                      "AliquotaIva, Iva_ID FROM OrdiniRighe WHERE Ordine_ID = " + std::to_string(ordine.id) +
                      " ORDER BY Id");
        q.open();
        std::string s;
        for (q.first(); !q.eof(); q.next()) {
            for (int i = 0; i < q.fieldCount(); ++i) s += (i ? "|" : "") + q.fields(i).asString();
            s += "\n";
        }
        return s;
    }

    long long fornitore = 0, senzaEmail = 0, vite = 0, dado = 0, bullone = 0, vecchio = 0;
    purchases::NuovoOrdine ordine;
    OrdineRighe d;
};

// The next number is the highest among the orders not archived plus one: with 57 current and 90
// archived the result is 58, not 91.
TEST_F(SupplierOrders, ANewOrderFollowsTheCurrentOrdersOnlyAndTakesTheDefaults) {
    EXPECT_EQ(ordine.numero, 1);  // the archived order 1 does not count
    connection.execute("UPDATE OrdiniTestata SET Numero = 57 WHERE ID = " + std::to_string(ordine.id));
    insert("INSERT INTO OrdiniTestata (Numero, Storico) VALUES (90, true)");
    const auto n = purchases::CreaOrdineNumerato(connection, os::encodeDate(2025, 3, 5));
    EXPECT_EQ(n.numero, 58);
    EXPECT_EQ(row("SELECT Numero, Storico FROM OrdiniTestata WHERE ID = " + std::to_string(n.id)), "58|False");
}

// SetUp has already taken number 1, so two threads making 15 orders each should end at 31. Thirty
// distinct numbers with 31 as the highest show that none was given twice and none was skipped
// after the first order.
TEST_F(SupplierOrders, TwoWorkstationsNumberingAtOnceNeverShareANumber) {
    // Each thread appends to its own vector, so no lock is needed; the vectors are read after both
    // joins.
    std::vector<long long> numeri[2];
    std::vector<std::thread> postazioni;
    for (int p = 0; p < 2; ++p)
        postazioni.emplace_back([&, p] {
            // Each thread opens a connection of its own on the same archive, as two workstations
            // would, instead of sharing the fixture's.
            db::Connection c;
            c.connectionString = archive.connectionString();
            c.open();
            for (int i = 0; i < 15; ++i)
                numeri[p].push_back(purchases::CreaOrdineNumerato(c, os::encodeDate(2025, 3, 4)).numero);
        });
    for (std::thread& t : postazioni) t.join();
    std::set<long long> tutti(numeri[0].begin(), numeri[0].end());
    tutti.insert(numeri[1].begin(), numeri[1].end());
    EXPECT_EQ(tutti.size(), 30u);
    EXPECT_EQ(*tutti.rbegin(), 31);
}

// The first line gives 17.1 taxable, 3.762 VAT rounded to 3.76, and 20.86 in total. Both the
// stored header and the returned totals are checked.
TEST_F(SupplierOrders, TotalsOfTheWorkedExampleAndOneRoundingOverTheLines) {
    const std::string o = std::to_string(ordine.id);
    insert("INSERT INTO OrdiniRighe (Ordine_ID, Um, ValoreUnitario, Sconto, Sconto2, AliquotaIva) VALUES (" + o +
           ", 2, 10, 10, 5, 22)");
    purchases::TotaliOrdine t = purchases::RicalcolaTotaliOrdine(connection, ordine.id);
    EXPECT_EQ(row("SELECT TotImponibile, TotImposta, TotaleOrdine FROM OrdiniTestata WHERE ID = " + o),
              "17,1|3,76|20,86");
    EXPECT_DOUBLE_EQ(t.totale, 20.86);

    connection.execute("DELETE FROM OrdiniRighe");
    for (int i = 0; i < 2; ++i)  // VAT 0.125 each: 0.25 once rounded
        insert("INSERT INTO OrdiniRighe (Ordine_ID, Um, ValoreUnitario, AliquotaIva) VALUES (" + o + ", 1, 1.25, 10)");
    // The third line adds VAT of 1.05, so the sum is 0.125 + 0.125 + 1.05 = 1.30. Rounding each
    // 0.125 to cents before adding would move the result by a cent.
    insert("INSERT INTO OrdiniRighe (Ordine_ID, Um, ValoreUnitario, AliquotaIva) VALUES (" + o + ", 1, 10, 10.5)");
    t = purchases::RicalcolaTotaliOrdine(connection, ordine.id);
    EXPECT_DOUBLE_EQ(t.imponibile, 12.5);
    EXPECT_DOUBLE_EQ(t.imposta, 1.3);
    EXPECT_DOUBLE_EQ(t.totale, 13.8);

    connection.execute("DELETE FROM OrdiniRighe");
    // An order without lines gets zeros written over the earlier totals, so the old figures do not
    // linger in the header.
    t = purchases::RicalcolaTotaliOrdine(connection, ordine.id);
    EXPECT_EQ(row("SELECT TotImponibile, TotImposta, TotaleOrdine FROM OrdiniTestata WHERE ID = " + o), "0|0|0");
}

TEST_F(SupplierOrders, LinesFromEachOfTheFiveWaysMoveNoStock) {
    const os::DateTime oggi = os::encodeDate(2025, 3, 9);
    // The ids are given nut first, and the lines are expected in that same order.
    purchases::AggiungiRigheOrdineDaArticoli(connection, d, {dado, vite}, oggi);
    EXPECT_TRUE(purchases::AggiungiRigaOrdinePerCodice(connection, d, "D'1", oggi));
    // The whole text is looked up as one code. No article has it, so the call returns false and
    // adds no line.
    EXPECT_FALSE(purchases::AggiungiRigaOrdinePerCodice(connection, d, "D'1' or '1'='1", oggi));
    const purchases::OpzioniOrdini o = purchases::LeggiOpzioniOrdini(connection);
    purchases::AggiungiRigaTrasportoOrdine(connection, d, o, oggi);
    purchases::AggiungiRigaLiberaOrdine(connection, d, o, oggi);
    // The screw's total of 20,86 is the article's PrezzoFornitore, not 8.55 plus VAT, which would
    // be 10.43. The transport line is worked out from its gross amount, 12.2 / 1.22 = 10.
    EXPECT_EQ(righe(),
              "D'1|Dado|1|4|4|4,88|N|22|3\n"
              "V1|Vite|1|10|8,55|20,86|N|22|3\n"
              "D'1|Dado|1|4|4|4,88|N|22|3\n"
              "|Spese di Trasporto|1|10|10|12,2|T|22|3\n"
              "00000|Articolo da inserire|1|1|1|1,22|A|22|3\n");
    // picked articles carry the order's date, a code's line today's
    EXPECT_EQ(scalar("SELECT count(*) FROM OrdiniRighe WHERE Data = #3/4/2025#"), "4");
    // The transport and free lines also take the order's date, which makes four with the two
    // picked articles. The date literals are month first, so #3/9/2025# is 9 March.
    EXPECT_EQ(scalar("SELECT count(*) FROM OrdiniRighe WHERE Data = #3/9/2025#"), "1");

    // the free line's total follows the standard rate
    connection.execute("UPDATE opzioni SET AliquotaIva = 10");
    // The options are read again because o still holds the rate of 22; at 10% the free line of 1
    // totals 1.1.
    purchases::AggiungiRigaLiberaOrdine(connection, d, purchases::LeggiOpzioniOrdini(connection), oggi);
    EXPECT_EQ(scalar("SELECT max(ValoreTotale) FROM OrdiniRighe WHERE TipoRiga = 'A' and AliquotaIva = 10"), "1,1");
    EXPECT_EQ(scalar("SELECT Giacenza FROM prezziar WHERE Id = " + std::to_string(vite)), "3");

    const purchases::TotaliOrdine t = purchases::RicalcolaTotaliOrdine(connection, ordine.id);
    // The six lines add up to 28.55. The last 1 is the second free line, added after the rate
    // changed.
    EXPECT_DOUBLE_EQ(t.imponibile, 4 + 8.55 + 4 + 10 + 1 + 1);
}

// The quantity is the minimum less the stock: 7 screws at 8.55 are 59.85, or 73.02 with VAT, and
// 7.5 nuts at 4 are 30, or 36.6. The bolt is excluded although its order is archived and invoiced,
// and the washer, above its minimum, appears in neither list.
TEST_F(SupplierOrders, BelowMinimumImportLeavesOutWhatTheSupplierHasOnOrder) {
    purchases::EsitoSottoscorta e = purchases::ImportaSottoscorta(connection, d, os::encodeDate(2025, 3, 9));
    EXPECT_EQ(e.righe, 2);
    EXPECT_EQ(righe(), "V1|Vite|7|10|59,85|73,02|N|22|3\nD'1|Dado|7,5|4|30|36,6|N|22|3\n");
    EXPECT_EQ(purchases::MessaggioSottoscorta(e),
              "Articoli Inseriti correttamente : \nVite; Dado; \n Articoli Esclusi: \nBullone;  ");

    // A second run finds the screw and nut on the order just filled, so they move to the excluded
    // list and nothing is ordered twice.
    e = purchases::ImportaSottoscorta(connection, d, os::encodeDate(2025, 3, 9));
    EXPECT_EQ(e.righe, 0);
    EXPECT_EQ(purchases::MessaggioSottoscorta(e),
              "Articoli Inseriti correttamente : \nNessuno\n Articoli Esclusi: \nVite;  Dado;  Bullone;  ");

    // Without a supplier the import picks nothing and excludes nothing, so both halves of the
    // message say Nessuno.
    const auto nessuno = purchases::ImportaSottoscorta(connection, {ordine.id, std::nullopt, std::nullopt},
                                                       os::encodeDate(2025, 3, 9));
    EXPECT_EQ(purchases::MessaggioSottoscorta(nessuno),
              "Articoli Inseriti correttamente : \nNessuno\n Articoli Esclusi: \nNessuno");
}

// The four lines are the three added here plus the old order's bolt. Id 0 returns no value and
// deletes nothing; the real order returns its count of 3 lines, and the old order keeps its own.
TEST_F(SupplierOrders, DeletingTakesTheLinesAndTheOrderAndNothingForNoOrder) {
    purchases::AggiungiRigheOrdineDaArticoli(connection, d, {vite, dado, bullone}, os::encodeDate(2025, 3, 9));
    EXPECT_EQ(purchases::EliminaOrdine(connection, 0), std::nullopt);
    EXPECT_EQ(scalar("SELECT count(*) FROM OrdiniRighe"), "4");
    EXPECT_EQ(purchases::EliminaOrdine(connection, ordine.id), 3);
    EXPECT_EQ(scalar("SELECT count(*) FROM OrdiniRighe"), "1");
    EXPECT_EQ(scalar("SELECT count(*) FROM OrdiniTestata WHERE ID = " + std::to_string(ordine.id)), "0");
    EXPECT_EQ(scalar("SELECT Giacenza FROM prezziar WHERE Id = " + std::to_string(vite)), "3");
}

// The lines go in as screw, nut, transport and come out by description as Dado, Spese, Vite. A
// line without a code drops the "Codice :" part.
TEST_F(SupplierOrders, TheMailListsTheArticlesInDescriptionOrderWithTheHeadersNumber) {
    purchases::AggiungiRigheOrdineDaArticoli(connection, d, {vite, dado}, os::encodeDate(2025, 3, 9));
    purchases::AggiungiRigaTrasportoOrdine(connection, d, purchases::LeggiOpzioniOrdini(connection),
                                           os::encodeDate(2025, 3, 9));
    // Taxable 8.55 + 4 + 10 = 22.55 plus VAT of 4.961 gives the 27,51 in the mail. The screw's
    // stored ValoreTotale of 20.86 plays no part in it.
    purchases::RicalcolaTotaliOrdine(connection, ordine.id);
    const purchases::EmailOrdine e = purchases::ComponiEmailOrdine(connection, ordine.id, "Ditta Srl", true);
    EXPECT_EQ(e.destinatario, "ordini@rossi.test");
    EXPECT_EQ(e.oggetto, "Ordine Ditta Srl");
    EXPECT_EQ(e.testo, "Gentilissimo Ferramenta Rossi in riferimento a questo Ordine n°1 Data: 04/03/2025\n"
                       " ho necessità di richiederle i seguenti articoli : \n\n\n"
                       "Codice : D'1  Articolo : Dado    Quantità : 1\n"
                       "Articolo : Spese di Trasporto    Quantità : 1\n"
                       "Codice : V1  Articolo : Vite    Quantità : 1\n"
                       "\n Totale Ordine : 27,51\n"
                       "\n\nDistinti saluti :Ditta Srl");
    EXPECT_EQ(purchases::ComponiEmailOrdine(connection, ordine.id, "Ditta Srl", false).testo.find("Totale"),
              std::string::npos);

    connection.execute("DELETE FROM OrdiniRighe");
    // With no lines left the number and date still appear, so they cannot depend on a join with
    // the lines.
    EXPECT_NE(purchases::ComponiEmailOrdine(connection, ordine.id, "D", false).testo.find("Ordine n°1 Data: 04/03/2025"),
              std::string::npos);
    connection.execute("UPDATE OrdiniTestata SET Fornitore_ID = " + std::to_string(senzaEmail));
    // The header still carries the name Ferramenta Rossi, but its supplier id now leads to a
    // record without an address, and composing the mail throws.
    EXPECT_THROW(purchases::ComponiEmailOrdine(connection, ordine.id, "D", false), std::runtime_error);
}

}  // namespace
