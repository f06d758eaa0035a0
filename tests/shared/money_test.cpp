/*
 * Checks the cent arithmetic of document lines and the number texts for XML against fixed inputs
 * and results. It starts from the two rounding functions, goes on from quantity, price, discounts
 * and VAT to net, tax, total and discount, and then works back from a total to a unit price. Many
 * results hinge on how a decimal is held in binary, so EXPECT_EQ pins the exact double and
 * EXPECT_DOUBLE_EQ serves results left unrounded. The tests share no state.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "shared/money.h"

// The table passes 32 bits on both sides of zero: 2147483647.5 must become 2147483648. Its last
// entry, 2^53 - 2, still has to be accepted.
TEST(ArrotondaIntero, HalvesGoAwayFromZero) {
    struct Caso {
        double x;
        long long atteso;
    } casi[] = {{0.5, 1}, {-0.5, -1}, {0, 0}, {0.49999, 0}, {-0.49999, 0}, {1.5, 2}, {-1.5, -2}, {2.4, 2},
                {2147483647.5, 2147483648LL}, {-2147483648.5, -2147483649LL}, {2185832977.0, 2185832977LL},
                {9999999999999.5, 10000000000000LL}, {-9999999999999.5, -10000000000000LL},
                {9007199254740990.0, 9007199254740990LL}};
    for (const Caso& c : casi) EXPECT_EQ(ArrotondaIntero(c.x), c.atteso) << c.x;
}

TEST(ArrotondaIntero, BeyondTheExactIntegersOfADoubleThrows) {
    // 2^53 is 9007199254740992. From there on neighbouring whole numbers can share one double, so
    // the limit itself is already refused, in both signs. NaN compares false with any bound, so a
    // plain "x >= limit" check would let it through.
    for (double x : {9007199254740992.0, -9007199254740992.0, 1e20, -1e20, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()})
        EXPECT_THROW(ArrotondaIntero(x), std::range_error) << x;
}

// The product in double decides the cent: 1.115 * 100 reaches 111.5 and gives 1.12, while 0.285 *
// 100 falls just below 28.5 and gives 0.28.
TEST(ArrotondaEuro, RoundsTheDoubleTimesHundred) {
    struct Caso {
        double importo, atteso;
    } casi[] = {
        {2.345, 2.35},   {-2.345, -2.35}, {0.125, 0.13}, {-0.125, -0.13},
        {1.005, 1.00},   {-1.005, -1.00},  // 1.005 * 100 is just below 100.5
        {0.285, 0.28},   {1.115, 1.12},   {0, 0},        {19.764, 19.76},
        {21474836.47, 21474836.47},       {-21474836.48, -21474836.48},
        {21474836.474, 21474836.47},      {21474836.475, 21474836.48},
        {21858329.774, 21858329.77},      {-21858329.775, -21858329.78},
        {99999999999.99, 99999999999.99}, {-99999999999.99, -99999999999.99},  // eleven integer digits
    };
    for (const Caso& c : casi) EXPECT_EQ(ArrotondaEuro(c.importo), c.atteso) << c.importo;
}

TEST(ArrotondaEuro, AmountsOutsideTheCentRangeThrow) {
    // 1e9 is 1e11 cents, past a 32-bit integer but far below 2^53.
    EXPECT_NO_THROW(ArrotondaEuro(1e9));
    // 1e14 would be 1e16 cents, above 2^53, where single cents can no longer be told apart.
    EXPECT_THROW(ArrotondaEuro(1e14), std::range_error);
    EXPECT_THROW(ArrotondaEuro(-1e14), std::range_error);
    EXPECT_THROW(ArrotondaEuro(std::numeric_limits<double>::infinity()), std::range_error);
}

// Quantity 2, price 10.00, discounts 10 and 10, VAT 22.
TEST(RigaDocumento, CascadedDiscountsAndVat) {
    // 20 less 10 % is 18, less 10 % again is 16.2; a summed discount of 20 % would give 16. The
    // first argument selects rounding. The tax and total functions take the VAT rate right after
    // the price, ahead of the four discounts.
    EXPECT_DOUBLE_EQ(CalcolaImponibileRiga(0, 2, 10, 10, 10, 0, 0), 16.2);
    EXPECT_EQ(CalcolaImponibileRiga(1, 2, 10, 10, 10, 0, 0), 16.2);
    EXPECT_DOUBLE_EQ(CalcolaImpostaRiga(0, 2, 10, 22, 10, 10, 0, 0), 3.564);
    EXPECT_EQ(CalcolaImpostaRiga(1, 2, 10, 22, 10, 10, 0, 0), 3.56);
    EXPECT_DOUBLE_EQ(CalcolaTotaleRiga(0, 2, 10, 22, 10, 10, 0, 0), 19.764);
    EXPECT_EQ(CalcolaTotaleRiga(1, 2, 10, 22, 10, 10, 0, 0), 19.76);
    EXPECT_EQ(CalcolaScontoRiga(1, 2, 10, 10, 10, 0, 0), 3.80);
    EXPECT_NE(CalcolaScontoRiga(0, 2, 10, 10, 10, 0, 0), 3.80);  // 3.8000000000000007 before rounding
}

TEST(RigaDocumento, FourDiscountsApplyInOrderOnTheReducedValue) {
    // 3 x 19.99 = 59.97, less 5 %, 3 %, 2 %, 1.5 % each of what is left.
    EXPECT_DOUBLE_EQ(CalcolaImponibileRiga(0, 3, 19.99, 5, 3, 2, 1.5), 53.3447512815);
    EXPECT_EQ(CalcolaImponibileRiga(1, 3, 19.99, 5, 3, 2, 1.5), 53.34);
    // 59.97 - 53.3447512815 is 6.6252487185, so the rounded net and discount still add up to
    // 59.97.
    EXPECT_EQ(CalcolaScontoRiga(1, 3, 19.99, 5, 3, 2, 1.5), 6.63);
}

// Cases where the factor 0.01 taken first, rather than a division by 100 at the end, moves the rounded cent.
TEST(RigaDocumento, OrderOfOperationsDecidesTheCent) {
    EXPECT_EQ(CalcolaImponibileRiga(1, 1, 0.35, 10, 0, 0, 0), 0.32);  // 0.315, not 0.31499999999999995
    EXPECT_EQ(CalcolaImponibileRiga(1, 7, 0.25, 50, 0, 0, 0), 0.87);  // 0.8749999999999999
    EXPECT_EQ(CalcolaImponibileRiga(1, 3, 0.31, 50, 0, 0, 0), 0.47);
    // On paper these three taxes are 0.035, 0.165 and 0.205, half cents that would round up. The
    // lower cents come out only when the product in double stays below the half.
    EXPECT_EQ(CalcolaImpostaRiga(1, 1, 0.35, 10, 0, 0, 0, 0), 0.03);  // 0.034999999999999996
    EXPECT_EQ(CalcolaImpostaRiga(1, 1, 0.75, 22, 0, 0, 0, 0), 0.16);
    EXPECT_EQ(CalcolaImpostaRiga(1, 1, 2.05, 10, 0, 0, 0, 0), 0.20);
    EXPECT_EQ(AggiungiIva(10, 0.15), 0.16);  // 0.16499999999999998, where a * (1 + 0.01 * vat) gives 0.17
    EXPECT_EQ(AggiungiIva(10, 3.65), 4.01);
}

TEST(RigaDocumento, OnlyFlagOneRounds) {
    // A check for "not zero" would round for 2 and 255 as well and return 3.56.
    for (std::uint8_t flag : {0, 2, 255}) EXPECT_DOUBLE_EQ(CalcolaImpostaRiga(flag, 2, 10, 22, 10, 10, 0, 0), 3.564);
}

TEST(RigaDocumento, ZeroNegativeAndFullValues) {
    EXPECT_EQ(CalcolaTotaleRiga(1, 0, 10, 22, 0, 0, 0, 0), 0);
    EXPECT_EQ(CalcolaTotaleRiga(1, 5, 0, 22, 0, 0, 0, 0), 0);
    EXPECT_EQ(CalcolaScontoRiga(1, 0, 10, 50, 0, 0, 0), 0);
    // Negative discounts and rates count as absent.
    EXPECT_EQ(CalcolaImponibileRiga(1, 2, 10, -10, 0, -5, 0), 20);
    EXPECT_EQ(CalcolaImpostaRiga(1, 2, 10, -22, 0, 0, 0, 0), 0);
    EXPECT_EQ(CalcolaTotaleRiga(1, 2, 10, -22, 0, 0, 0, 0), 20);
    // A discount of 100 leaves nothing.
    EXPECT_EQ(CalcolaImponibileRiga(1, 2, 10, 100, 0, 0, 0), 0);
    EXPECT_EQ(CalcolaScontoRiga(1, 2, 10, 100, 0, 0, 0), 20);
    // Credit lines: negative quantities round away from zero.
    EXPECT_EQ(CalcolaTotaleRiga(1, -2, 10, 22, 10, 10, 0, 0), -19.76);
}

TEST(AggiungiIva, AddsTheRateAndRounds) {
    EXPECT_EQ(AggiungiIva(22, 100), 122);
    EXPECT_EQ(AggiungiIva(22, 10.25), 12.51);  // 12.505 -> 1250.5 in double
    // A rate of 0 yields 0 here, not the untaxed 100, unlike CalcolaValoreUnitario, where a rate
    // of 0 leaves the total as it is.
    EXPECT_EQ(AggiungiIva(0, 100), 0);
    EXPECT_EQ(AggiungiIva(22, 0), 0);
}

TEST(ScorporaSconti, WorksThePriceBackBeforeTheDiscounts) {
    // 16.2 / 0.9 / 0.9 is 20 for the line, and 20 over 2 pieces is a unit price of 10.
    EXPECT_EQ(ScorporaSconti(2, 16.2, 10, 10, 0, 0), 10);
    EXPECT_EQ(ScorporaSconti(1, 50, 50, 0, 0, 0), 100);
    EXPECT_EQ(ScorporaSconti(3, 100, 0, 0, 0, 0), 33.33);
    EXPECT_EQ(ScorporaSconti(3, 100, -10, 0, 0, 0), 33.33);
    // A quantity of 0 gives 0 in place of a division by zero.
    EXPECT_EQ(ScorporaSconti(0, 100, 10, 0, 0, 0), 0);
    EXPECT_EQ(ScorporaSconti(2, 0, 10, 0, 0, 0), 0);
}

TEST(InverseFunctions, DiscountOfHundredOrMoreThrows) {
    // Working back divides by 1 - d / 100, which is 0 at 100 and negative at 120.
    for (double d : {100.0, 120.0}) {
        EXPECT_THROW(ScorporaSconti(1, 50, 0, 0, 0, d), std::range_error) << d;
        EXPECT_THROW(CalcolaValoreUnitario(1, 122, 22, d, 0, 0, 0), std::range_error) << d;
    }
}

TEST(CalcolaValoreUnitario, KeepsFourDecimals) {
    struct Caso {
        double quantita, totale, iva, s1, s2, atteso;
    } casi[] = {
        {1, 122, 22, 0, 0, 100},
        {4, 122, 0, 0, 0, 30.5},             // a rate of 0 leaves the total unchanged
        {1, 100, 22, 0, 0, 81.9672},          // 81.967213...
        {3, 100, 22, 10, 0, 30.3582},         // 30.358227...
        {1, 1.00105, 0, 0, 0, 1.0011},        // the double lies just below ...05: the written digits decide
        {1, -100, 22, 0, 0, -81.9672},
        {2, 122, 22, 50, 50, 200},
        {0, 122, 22, 0, 0, 0},
        {1, 0, 22, 0, 0, 0},
    };
    // VAT comes off first, then the discounts, then the quantity: 122 / 1.22 is 100, / 0.5 / 0.5
    // is 400, and over 2 pieces 200.
    for (const Caso& c : casi)
        EXPECT_EQ(CalcolaValoreUnitario(c.quantita, c.totale, c.iva, c.s1, c.s2, 0, 0), c.atteso) << c.totale;
}

TEST(FormattaImportoXml, PointAndAtLeastTwoDecimalsWithoutRounding) {
    struct Caso {
        double importo;
        int lunghezza;
        const char* atteso;
    } casi[] = {
        {0, 15, "0.00"},         {12, 15, "12.00"},          {12.5, 15, "12.50"},  {12.345, 15, "12.345"},
        {123.45, 4, "123"},      {123.45, 5, "123.4"},       {-7.1, 15, "-7.10"},  {1234567.891, 21, "1234567.891"},
        {0.1 + 0.2, 21, "0.30"},  // 15 significant digits
        {21858329.77, 15, "21858329.77"}, {99999999999.99, 15, "99999999999.99"},  // eleven integer digits
    };
    // The length caps the whole text. 123.45 cut to 4 characters would end in a bare point, so the
    // point goes too and "123" is left. The comma passed as third argument never shows in the
    // result.
    for (const Caso& c : casi) EXPECT_EQ(FormattaImportoXml(c.importo, c.lunghezza, ','), c.atteso) << c.importo;
}

TEST(FormattaInteroXml, TextCutToLength) {
    EXPECT_EQ(FormattaInteroXml(0, 5), "0");
    EXPECT_EQ(FormattaInteroXml(123456, 4), "1234");
    EXPECT_EQ(FormattaInteroXml(123456, 10), "123456");
    EXPECT_EQ(FormattaInteroXml(-42, 10), "-42");
}
