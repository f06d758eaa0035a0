#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "documents/totals.h"

using sales::CalcolaTotaliFattura;
using sales::OpzioniTotali;
using sales::RigaTotali;
using sales::TestataTotali;

namespace {

constexpr double kCent = 1e-9;  // amounts are compared to the cent: whole cents, held in doubles

OpzioniTotali ritenutaEBollo() {
    OpzioniTotali o;
    o.ritenutaAcconto = true;
    o.marcaDaBolloDocumenti = true;
    o.limiteMaxMarcaBollo = 77.47;
    o.marcaBolloVirtuale = true;
    o.importoMarcaBollo = 2.00;
    return o;
}

}  // namespace

// Three lines at 22 %, 10 % and an exempt nature, a discount, withholding and stamp duty.
//   22 %: 3 x 45,50 = 136,50, less 10 % (13,65) = 122,85; VAT 122,85 x 22 % = 27,027
//   10 %: 2 x 12,345 = 24,69; VAT 2,469
//   N4:   1 x 50,00 = 50,00; no VAT
//   taxable 122,85 + 24,69 + 50,00 = 197,54; VAT 27,027 + 2,469 = 29,496 -> 29,50
//   withholding 20 % of 197,54 = 39,508 -> 39,51; stamp 2,00 (197,54 is above 77,47)
//   total 197,54 + 29,50 - 39,51 + 2,00 = 189,53
TEST(InvoiceTotals, TheWorkedExample) {
    const std::vector<RigaTotali> righe = {
        {3, 45.50, 10, 22, ""}, {2, 12.345, 0, 10, ""}, {1, 50.00, 0, 0, "N4"}};
    TestataTotali testata;
    testata.ritAccontoAziende = true;
    const auto t = CalcolaTotaliFattura(righe, testata, ritenutaEBollo());
    EXPECT_NEAR(t.totImponibile, 197.54, kCent);
    EXPECT_NEAR(t.totImposta, 29.50, kCent);
    EXPECT_NEAR(t.ritenutaAcconto, 39.51, kCent);
    EXPECT_NEAR(t.importoMarcaBollo, 2.00, kCent);
    EXPECT_TRUE(t.marcaBolloVirtuale);
    EXPECT_NEAR(t.totFattura, 189.53, kCent);
    EXPECT_NEAR(t.daPagare, 189.53, kCent);

    // The summary by rate and nature: 0 % N4 50,00 / 0,00; 10 % 24,69 / 2,469 -> 2,47; 22 % 122,85 / 27,027 -> 27,03
    ASSERT_EQ(t.riepilogo.size(), 3u);
    struct Atteso {
        double aliquota;
        const char* natura;
        double imponibile, imposta;
    } attesi[] = {{0, "N4", 50.00, 0}, {10, "", 24.69, 2.47}, {22, "", 122.85, 27.03}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(t.riepilogo[i].aliquotaIva, attesi[i].aliquota) << i;
        EXPECT_EQ(t.riepilogo[i].natura, attesi[i].natura) << i;
        EXPECT_NEAR(t.riepilogo[i].imponibile, attesi[i].imponibile, kCent) << i;
        EXPECT_NEAR(t.riepilogo[i].imposta, attesi[i].imposta, kCent) << i;
    }
}

TEST(InvoiceTotals, LinesAndRates) {
    struct Caso {
        const char* cosa;
        std::vector<RigaTotali> righe;
        double imponibile, imposta;
    } casi[] = {
        // 100 at 10,5 %: 10,50 (cut to 10 % it would be 10,00)
        {"fractional rate", {{1, 100, 0, 10.5, ""}}, 100.00, 10.50},
        // 3 x 33,33 = 99,99 at 4,5 %: 4,49955 -> 4,50
        {"fractional rate, rounded once", {{3, 33.33, 0, 4.5, ""}}, 99.99, 4.50},
        // 0,004 + 0,004 = 0,008 -> 0,01 (each rounded would give 0,00)
        {"sum rounded once", {{1, 0.004, 0, 22, ""}, {1, 0.004, 0, 22, ""}}, 0.01, 0.00},
        // a negative discount adds nothing: 100 at 22 % = 22,00
        {"negative discount ignored", {{1, 100, -10, 22, ""}}, 100.00, 22.00},
        // a line without quantity adds nothing
        {"no quantity", {{std::nullopt, 500, 0, 22, ""}, {2, 10, 0, 22, ""}}, 20.00, 4.40},
        {"no lines", {}, 0, 0},
        // 2 x 50 less 50 % = 50 at 22 %: 11,00
        {"discount", {{2, 50, 50, 22, ""}}, 50.00, 11.00},
    };
    for (const Caso& c : casi) {
        const auto t = CalcolaTotaliFattura(c.righe, {}, {});
        EXPECT_NEAR(t.totImponibile, c.imponibile, kCent) << c.cosa;
        EXPECT_NEAR(t.totImposta, c.imposta, kCent) << c.cosa;
        EXPECT_NEAR(t.totFattura, c.imponibile + c.imposta, kCent) << c.cosa;
    }
}

TEST(InvoiceTotals, WithholdingAndStamp) {
    struct Caso {
        const char* cosa;
        bool opzioneRitenuta, ritAziende, bolloOpzione;
        double limite, bolloTestata, imponibile;
        double ritenuta, bollo, totale;
    } casi[] = {
        // 100 at 22 %: withholding 20,00, total 100 + 22 - 20 = 102,00
        {"withholding", true, true, false, 0, 0, 100, 20.00, 0, 102.00},
        {"withholding off in the options", false, true, false, 0, 0, 100, 0, 0, 122.00},
        {"customer without withholding", true, false, false, 0, 0, 100, 0, 0, 122.00},
        // limit 100: exactly 100,00 takes no stamp, 100,01 takes it (100,01 + 22,0022 -> 22,00 + 2 = 124,01)
        {"at the limit, no stamp", false, false, true, 100, 5, 100, 0, 0, 122.00},
        {"above the limit", false, false, true, 100, 0, 100.01, 0, 2.00, 124.01},
        // stamps off in the options: the stamp typed by hand stays and is added
        {"stamp typed by hand", false, false, false, 0, 1.81, 100, 0, 1.81, 123.81},
    };
    for (const Caso& c : casi) {
        OpzioniTotali o;
        o.ritenutaAcconto = c.opzioneRitenuta;
        o.marcaDaBolloDocumenti = c.bolloOpzione;
        o.limiteMaxMarcaBollo = c.limite;
        o.importoMarcaBollo = 2.00;
        TestataTotali h;
        h.ritAccontoAziende = c.ritAziende;
        h.importoMarcaBollo = c.bolloTestata;
        const auto t = CalcolaTotaliFattura({{1, c.imponibile, 0, 22, ""}}, h, o);
        EXPECT_NEAR(t.ritenutaAcconto, c.ritenuta, kCent) << c.cosa;
        EXPECT_NEAR(t.importoMarcaBollo, c.bollo, kCent) << c.cosa;
        EXPECT_NEAR(t.totFattura, c.totale, kCent) << c.cosa;
    }
}

// Split payment: the customer pays the taxable amount and the stamp, the VAT goes to the State.
//   1000,00 at 22 % = 220,00 VAT, stamp 2,00: total 1222,00, to pay 1000,00 + 2,00 = 1002,00
TEST(InvoiceTotals, SplitPaymentPaysTaxableAndStamp) {
    OpzioniTotali o;
    o.marcaDaBolloDocumenti = true;
    o.limiteMaxMarcaBollo = 77.47;
    o.importoMarcaBollo = 2.00;
    TestataTotali h;
    h.scissionePagamenti = true;
    const auto t = CalcolaTotaliFattura({{1, 1000, 0, 22, ""}}, h, o);
    EXPECT_NEAR(t.totFattura, 1222.00, kCent);
    EXPECT_NEAR(t.daPagare, 1002.00, kCent);
    h.scissionePagamenti = false;
    EXPECT_NEAR(CalcolaTotaliFattura({{1, 1000, 0, 22, ""}}, h, o).daPagare, 1222.00, kCent);
}

TEST(InvoiceTotals, AFreeLineTotalsWithItsRate) {
    struct Caso {
        double aliquota, totale;
    } casi[] = {{22, 1.22}, {10, 1.10}, {4, 1.04}, {0, 1.00}, {5.5, 1.06}};  // 1,055 -> 1,06
    for (const Caso& c : casi) {
        const auto r = sales::NuovaRigaLibera(c.aliquota);
        EXPECT_EQ(r.quantita, 1);
        EXPECT_EQ(r.valoreUnitario, 1);
        EXPECT_EQ(r.totaleImponibile, 1);
        EXPECT_NEAR(r.valoreTotale, c.totale, kCent) << c.aliquota;
    }
}
