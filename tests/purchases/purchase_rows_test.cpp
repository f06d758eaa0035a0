/*
 * Drives the saving, numbering and deletion of purchase invoices against a real archive and reads
 * the outcome back with SQL. The fixture stores one payment method, one article with 10 in stock
 * and one invoice with the number 1, and the expected figures start from these. A line built by
 * the fixture goes through the save call, which moves stock, prices, totals and instalments
 * together, so a test checks several tables after one call. Invoice deletion and numbering are
 * checked the same way, the latter also from two threads with a connection each.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <set>
#include <thread>
#include <vector>

#include "platform/db/connection.h"
#include "purchases/purchase_rows.h"
#include "support/invoice_archive.h"

namespace {

using purchases::RigaCaricoDaSalvare;

class PurchaseRows : public salestest::InvoiceArchive {
protected:
    void SetUp() override {
        InvoiceArchive::SetUp();
        // The method's id is spliced into the invoice's insert below, so this row has to exist
        // first. Its two instalments are what the instalment counts of 2 in the tests come from.
        metodo = std::to_string(insert("INSERT INTO ModPagamento (Descrizione, NumeroScadenze, GG1Scadenza, "
                                       "GG2Scadenza, FatturaFineMese) VALUES ('30/60 fm', 2, 30, 60, true)"));
        // Stock 10 and a 30 % markup are the base of the expected values: a line of 3 gives 13,
        // and a net cost of 9 gives a price of 11,70.
        articolo = insert("INSERT INTO prezziar (Codice, Giacenza, PercentualeRicarico, Prezzo, Sconto, AliquotaIva, "
                          "Iva_Id) VALUES ('MAR1', 10, 30, 5, 0, 22, 1)");
        // Dates between # signs are month first: #1/20/2025# is 20 January and reads back as
        // 20/01/2025. Document date and registration date differ, so a test can tell which of them
        // was used.
        fattura = insert("INSERT INTO fattura (Carico, FattNota, Storico, ProgressivoCarico, NumeroCarico, Data, "
                         "DataRegistrazione, ModPagamento_Id) VALUES (true, false, false, 1, '7', #1/15/2025#, "
                         "#1/20/2025#, " + metodo + ")");
    }
    // Builds a line that has no id yet, so saving it adds a row. A unit value of 10 less the first
    // discount of 10 % costs 9 net; quantity and line type are left to the test.
    RigaCaricoDaSalvare riga(double quantita, const std::string& tipo = "N") {
        RigaCaricoDaSalvare r;
        r.fatturaId = fattura;
        r.quantita = quantita;
        r.valoreUnitario = 10;
        r.sconti[0] = 10;
        r.aliquotaIva = 22;
        r.articoloId = articolo;
        r.tipoRiga = tipo;
        return r;
    }
    // Read afresh from the table on each call and compared as text, hence the quoted numbers in
    // the expectations.
    std::string giacenza() { return scalar("SELECT Giacenza FROM prezziar WHERE id = " + std::to_string(articolo)); }
    std::string metodo;
    long long articolo = 0, fattura = 0;
    purchases::OpzioniRigaCarico opzioni{.aggiornaPrezzi = true, .aggiornaDataInserimento = true,
                                         .duplicaPrimaNota = true};
};

// Adding, changing and deleting a stocked line moves the article's stock by what the line loads; the article
// takes the purchase conditions and a sale price with its markup; the invoice's totals follow.
TEST_F(PurchaseRows, StockAndPricesFollowTheLine) {
    auto r = riga(3);
    const auto e = purchases::SalvaRigaCarico(connection, r, opzioni);
    ASSERT_TRUE(e.rifiuto.empty());
    EXPECT_EQ(giacenza(), "13");
    // 3 x 10 less 10 % = 27, with 22 % 32,94; one unit 10,98; sale price 9 + 30 % = 11,70, with 22 % 14,27
    EXPECT_EQ(row("SELECT TotaleImponibile, PrezzoCompleto FROM Movimenti WHERE ID = " + std::to_string(e.id)),
              "27|32,94");
    // The insertion date comes from the invoice's registration date, 20 January, and not from its
    // document date of 15 January.
    EXPECT_EQ(row("SELECT Fornitore_ValoreUnitario, Fornitore_Sconto1, PrezzoFornitore, Prezzo, PrezzoCompleto, "
                  "DataInserimento FROM prezziar WHERE id = " + std::to_string(articolo)),
              "10|10|10,98|11,7|14,27|20/01/2025");
    EXPECT_EQ(scalar("SELECT TotFattura FROM fattura WHERE Id = " + std::to_string(fattura)), "32,94");
    // the stored invoice had no instalments yet: they are made
    EXPECT_EQ(scalar("SELECT Sum(Importo) FROM FatturaScadenze WHERE Fattura_ID = " + std::to_string(fattura)), "32,94");

    // With the id set, the saves below change the stored line. Without it they would add lines,
    // and the first step would give 18 instead of 15.
    r.id = e.id;
    struct Passo {
        double quantita;
        std::string tipo, giacenza;
    } passi[] = {{5, "N", "15"}, {1, "N", "11"}, {1, "N", "11"}, {0, "N", "10"}, {4, "A", "10"}, {4, "n", "14"}};
    // Each save takes back what the line had loaded and loads the new quantity: 13 - 3 + 5 = 15,
    // then 15 - 5 + 1 = 11. Saving the same quantity twice moves nothing. Type A loads no stock
    // whatever its quantity, so 4 of it leaves 10, while a lower-case n counts as N and gives 14.
    for (const Passo& p : passi) {
        r.quantita = p.quantita;
        r.tipoRiga = p.tipo;
        purchases::SalvaRigaCarico(connection, r, opzioni);
        EXPECT_EQ(giacenza(), p.giacenza) << p.quantita << p.tipo;
    }
    // another workstation moved the stock meanwhile: the delete takes out only what the line loaded
    connection.execute("UPDATE prezziar SET Giacenza = Giacenza + 100");
    // The line last loaded 4, so 114 becomes 110. Writing back a stock figure remembered from
    // before the update would lose the other 100.
    purchases::EliminaRigaCarico(connection, e.id, true);
    EXPECT_EQ(giacenza(), "110");
    EXPECT_EQ(scalar("SELECT TotFattura FROM fattura WHERE Id = " + std::to_string(fattura)), "0");
}

// A gift moves stock but leaves the prices; a missing quantity or a discount of 100 % saves nothing.
TEST_F(PurchaseRows, GiftsAndRefusedLines) {
    auto r = riga(2);
    r.omaggio = true;
    purchases::SalvaRigaCarico(connection, r, opzioni);
    EXPECT_EQ(giacenza(), "12");
    // The price keeps the fixture's 5, yet the article still takes the insertion date: a gift
    // skips the prices, not the whole update of the article.
    EXPECT_EQ(row("SELECT Prezzo, DataInserimento FROM prezziar"), "5|20/01/2025");

    auto senza = riga(1);
    // An empty quantity is not the same as zero: it is refused here, whereas a quantity of 0 is
    // saved in the other tests.
    senza.quantita.reset();
    EXPECT_EQ(purchases::SalvaRigaCarico(connection, senza, opzioni).rifiuto, purchases::kMancaQuantita);
    auto cento = riga(1);
    // The 100 % sits in the second discount while the first stays at 10, so the check has to look
    // beyond the first one.
    cento.sconti[1] = 100;
    EXPECT_EQ(purchases::SalvaRigaCarico(connection, cento, opzioni).rifiuto, purchases::kScontoTroppoAlto);
    // The one row is the gift; the two refused lines left neither a row nor a stock movement.
    EXPECT_EQ(scalar("SELECT Count(*) FROM Movimenti"), "1");
    EXPECT_EQ(giacenza(), "12");

    const double sconti[4] = {10, 0, 0, 0}, pieno[4] = {100, 0, 0, 0};
    // The inverse calculations undo discount, tax and quantity: 90 / 0,9 = 100 for one piece, and
    // 122 / 1,22 / 2 = 50 for two.
    EXPECT_DOUBLE_EQ(*purchases::ValoreUnitarioDaImponibile(1, 90, sconti), 100);
    EXPECT_DOUBLE_EQ(*purchases::ValoreUnitarioDaTotale(2, 122, 22, (const double[4]){0, 0, 0, 0}), 50);
    // 2 x 10 less 10 % then 5 % = 17,10, with 22 % 20,86; a rate of 6,4 % counts with its decimals
    const auto a = purchases::CalcolaImportiRigaCarico(2, 10, (const double[4]){10, 5, 0, 0}, 22);
    // Discounts apply one after the other: 20 becomes 18 and then 17,10. Adding them up to 15 %
    // would give 17.
    EXPECT_DOUBLE_EQ(a.totaleImponibile, 17.1);
    EXPECT_DOUBLE_EQ(a.prezzoCompleto, 20.86);
    EXPECT_DOUBLE_EQ(purchases::CalcolaImportiRigaCarico(1, 100, (const double[4]){0, 0, 0, 0}, 6.4).prezzoCompleto,
                     106.4);
    // After a 100 % discount no unit value can lead to 90, and working backwards would divide by
    // zero, so the result is empty.
    EXPECT_FALSE(purchases::ValoreUnitarioDaImponibile(1, 90, pieno));
    EXPECT_FALSE(purchases::ValoreUnitarioDaTotale(1, 90, 22, pieno));
}

// Deleting an invoice takes its stock, instalments, cash-book rows and lines with it; a delete that fails half way
// leaves everything as it was.
TEST_F(PurchaseRows, DeletingAnInvoice) {
    // Just the first of the three lines loads stock: the second has quantity 0 and the third is of
    // type A. That makes 10 + 3 = 13.
    purchases::SalvaRigaCarico(connection, riga(3), opzioni);
    purchases::SalvaRigaCarico(connection, riga(0), opzioni);
    purchases::SalvaRigaCarico(connection, riga(2, "A"), opzioni);
    const std::string f = std::to_string(fattura);
    purchases::GeneraScadenzeEPrimaNotaCarico(connection, fattura, sales::ModoScadenze::Rigenera, true);
    EXPECT_EQ(giacenza(), "13");
    ASSERT_EQ(scalar("SELECT Count(*) FROM FatturaScadenze WHERE Fattura_ID = " + f), "2");

    // the header's delete is refused by a trigger standing in for a lock of another workstation
    ASSERT_EQ(sqlite3_exec(connection.handle(),
                           "CREATE TRIGGER blocca BEFORE DELETE ON fattura BEGIN SELECT RAISE(ABORT, 'bloccata'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_ANY_THROW(purchases::EliminaFatturaCarico(connection, fattura));
    // Stock, lines, instalments and the cash-book row must all read as before the attempt;
    // anything removed ahead of the refused header has to come back.
    EXPECT_EQ(giacenza(), "13");
    EXPECT_EQ(scalar("SELECT Count(*) FROM Movimenti"), "3");
    EXPECT_EQ(scalar("SELECT Count(*) FROM FatturaScadenze"), "2");
    EXPECT_EQ(scalar("SELECT Count(*) FROM finanzia"), "1");

    ASSERT_EQ(sqlite3_exec(connection.handle(), "DROP TRIGGER blocca", nullptr, nullptr, nullptr), SQLITE_OK);
    purchases::EliminaFatturaCarico(connection, fattura);
    // The delete gives back 3 and not 5, because the line of type A had loaded nothing.
    EXPECT_EQ(giacenza(), "10");
    EXPECT_EQ(row("SELECT (SELECT Count(*) FROM Movimenti), (SELECT Count(*) FROM FatturaScadenze), "
                  "(SELECT Count(*) FROM finanzia), (SELECT Count(*) FROM fattura)"),
              "0|0|0|0");
}

// Registration numbers follow the non-archived purchase documents; history mode numbers and dates within its year.
TEST_F(PurchaseRows, NumberingAndItsChecks) {
    // Two decoys with higher numbers: an archived invoice with 50 and a credit note with 9.
    // Neither counts for an ordinary invoice, so the next number after the fixture's 1 is 2.
    insert("INSERT INTO fattura (Carico, FattNota, Storico, ProgressivoCarico, DataRegistrazione) VALUES "
           "(true, false, true, 50, #3/3/2023#)");
    insert("INSERT INTO fattura (Carico, FattNota, Storico, ProgressivoCarico) VALUES (true, true, false, 9)");
    purchases::NuovaFatturaCarico n{.modPagamentoId = std::stoll(metodo), .oggi = os::encodeDate(2025, 6, 10)};
    const auto a = purchases::CreaFatturaCarico(connection, n, true);
    EXPECT_EQ(a.progressivo, 2);
    EXPECT_EQ(row("SELECT Carico, FattNota, Storico, Data, DataRegistrazione FROM fattura WHERE Id = " +
                  std::to_string(a.id)),
              "True|False|False|10/06/2025|10/06/2025");
    EXPECT_EQ(scalar("SELECT Count(*) FROM FatturaScadenze WHERE Fattura_ID = " + std::to_string(a.id)), "2");
    // With shared numbering the credit note's 9 counts too, so 10 follows instead of 3.
    n.numerazioneUnicaNoteCredito = true;
    EXPECT_EQ(purchases::CreaFatturaCarico(connection, n, true).progressivo, 10);

    purchases::NuovaFatturaCarico h = n;
    h.storico = true;
    h.annoStorico = 2023;
    // In history mode the highest number of 2023 is 50, so 51 follows, and the registration date
    // is the last day of that year instead of the day given in oggi.
    const auto s = purchases::CreaFatturaCarico(connection, h, true);
    EXPECT_EQ(s.progressivo, 51);
    EXPECT_EQ(row("SELECT Storico, DataRegistrazione FROM fattura WHERE Id = " + std::to_string(s.id)),
              "True|31/12/2023");

    // the number 1 is used in 2025 by the fixture's invoice; an empty date is no year
    EXPECT_TRUE(purchases::AvvisoProgressivoGiaUsato(connection, a.id, 1, os::encodeDate(2025, 2, 1)));
    EXPECT_FALSE(purchases::AvvisoProgressivoGiaUsato(connection, a.id, 1, os::encodeDate(2024, 2, 1)));
    EXPECT_FALSE(purchases::AvvisoProgressivoGiaUsato(connection, a.id, 1, std::nullopt));
    // Once the stored date is null as well, a check made without a date finds the invoice: empty
    // matches empty, though it did not match 2025 just above.
    connection.execute("UPDATE fattura SET DataRegistrazione = Null WHERE Id = " + std::to_string(fattura));
    EXPECT_EQ(purchases::AvvisoProgressivoGiaUsato(connection, a.id, 1, std::nullopt).value_or(""),
              "Attenzione il Numero Progressivo (Numero:1) è già presente in altri 1 Record.");

    // The doubled quote stores O'Neil. The check gets the number with its single quote and has to
    // find it without breaking its own SQL.
    connection.execute("UPDATE fattura SET Fornitore_ID = 4, NumeroCarico = 'O''Neil' WHERE Id = " +
                       std::to_string(fattura));
    EXPECT_EQ(purchases::AvvisoFatturaFornitoreGiaPresente(connection, a.id, "O'Neil", os::encodeDate(2025, 1, 15), 4)
                  .value_or(""),
              "Attenzione la fattura O'Neil è già presente in altri 1 Record.");
    EXPECT_FALSE(purchases::AvvisoFatturaFornitoreGiaPresente(connection, a.id, "O'Neil", os::encodeDate(2025, 1, 15), 5));
}

// An invoice number is found on its own day, at whatever hour the date was stored, and on no other day.
TEST_F(PurchaseRows, TheNumberCheckTakesTheWholeDayAndOnlyIt) {
    // One second before midnight is the latest time of the day, so comparing with the bare date
    // would miss it, and a range reaching too far would show up on the 16th.
    connection.execute("UPDATE fattura SET NumeroCarico = 'A1', Fornitore_ID = 4, Data = :data WHERE Id = :id",
                       {{"data", os::encodeDateTime(2025, 1, 15, 23, 59, 59)}, {"id", fattura}});
    struct Case {
        os::DateTime giorno;
        bool trovata;
    };
    for (const Case& k : {Case{os::encodeDate(2025, 1, 15), true}, Case{os::encodeDate(2025, 1, 14), false},
                          Case{os::encodeDate(2025, 1, 16), false}}) {
        EXPECT_EQ(purchases::AvvisoNumeroFatturaGiaPresente(connection, 0, "A1", k.giorno).has_value(), k.trovata)
            << os::decode(k.giorno).day;
        EXPECT_EQ(purchases::AvvisoFatturaFornitoreGiaPresente(connection, 0, "A1", k.giorno, 4).has_value(), k.trovata)
            << os::decode(k.giorno).day;
    }
}

// Two workstations adding a purchase invoice at once never take the same number.
TEST_F(PurchaseRows, TwoWorkstationsNumberingAtOnce) {
    // Each thread opens its own connection, as separate workstations do, and fills its own vector,
    // so the threads meet only in the archive.
    auto aggiungi = [this](std::vector<long long>& numeri) {
        db::Connection altra;
        altra.connectionString = archive.connectionString();
        altra.open();
        purchases::NuovaFatturaCarico n{.oggi = os::encodeDate(2025, 6, 10)};
        for (int i = 0; i < 15; ++i) numeri.push_back(purchases::CreaFatturaCarico(altra, n, false).progressivo);
    };
    std::vector<long long> a, b;
    std::thread t1(aggiungi, std::ref(a)), t2(aggiungi, std::ref(b));
    t1.join();
    t2.join();
    std::set<long long> tutti(a.begin(), a.end());
    tutti.insert(b.begin(), b.end());
    // A number taken twice would collapse in the set and leave fewer than 30.
    EXPECT_EQ(tutti.size(), 30u);
    // The fixture's invoice holds 1, so 30 new numbers without a gap run from 2 to 31.
    EXPECT_EQ(*tutti.rbegin(), 31);
}

}  // namespace
