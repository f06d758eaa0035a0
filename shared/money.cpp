/*
 * Works out the amounts of a document line in doubles. One path goes from quantity, price and up
 * to four discounts to the net, tax, total and discount; the other goes back from a line amount to
 * a unit price. Both rest on the same cascade of discounts, applied or undone. Rounding comes
 * last, and the functions keep no state between calls. The last two turn numbers into text of
 * limited length.
 */
#include "shared/money.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/os/format.h"
#include "shared/text_helpers.h"

namespace {

constexpr double kMaxCount = 9007199254740992.0;  // 2^53: beyond it a double skips integers

// Quantity times price less the discounts in cascade; 0 when the price or the quantity is 0.
double valoreNetto(double quantita, double prezzo, const double (&sconti)[4]) {
    if (prezzo == 0 || quantita == 0) return 0;
    double v = prezzo * quantita;
    // Each discount bites on what the previous one left: 100 with 10 and 10 gives 90, then 81, not
    // 80. Zero and negative discounts are skipped.
    for (double d : sconti)
        if (d > 0) v = v - (0.01 * v) * d;
    return v;
}

// Only the flag value 1 rounds; with another value the caller gets the unrounded amount.
double arrotondaSe(std::uint8_t arrotonda, double v) { return arrotonda == 1 ? ArrotondaEuro(v) : v; }

// a * 100 / (100 - d) for each discount above 0, the inverse of the cascade.
double togliSconti(double a, const double (&sconti)[4]) {
    for (double d : sconti) {
        // At 100 the division below would be by zero, and above it the sign would flip.
        if (d >= 100) throw std::range_error("Sconto del 100% o superiore: impossibile risalire al prezzo");
        if (d > 0) a = a * 100 / (100 - d);
    }
    return a;
}

// What the "#.0000" format does: the value's 15 significant digits rounded to four decimals, halves away
// from zero, read back as a number.
double arrotondaQuattroDecimali(double u) {
    if (!std::isfinite(u)) throw std::range_error("Valore unitario non calcolabile");
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(u));  // d.dddddddddddddde±x
    std::string cifre = std::string(1, buf[0]) + std::string(buf + 2, 14);
    // The buffer holds one digit, the point, 14 digits and "e", so the signed exponent starts at
    // index 17.
    const int esponente = std::atoi(buf + 17);
    // Keep the digits up to the fourth decimal, i.e. esponente + 5 digits of the 15.
    const int tenute = esponente + 5;
    // Below 0.00001 even the fifth decimal is 0. With exactly 0 digits kept, the first digit still
    // decides: 0.00005 becomes 0.0001.
    if (tenute < 0) return 0;
    double r;
    if (tenute >= 15) {
        r = std::strtod(buf, nullptr);  // no digit beyond the fourth decimal to round
    } else {
        long long intero = 0;
        for (int i = 0; i < tenute; ++i) intero = intero * 10 + (cifre[i] - '0');
        // Rounding on the integer lets the carry run through: 0.99996 keeps 9999, sees a 6 and
        // becomes 10000, that is 1.
        if (cifre[tenute] >= '5') ++intero;
        r = static_cast<double>(intero) / 10000;
    }
    return u < 0 ? -r : r;
}

}  // namespace

std::int64_t ArrotondaIntero(double x) {
    const double y = x > 0 ? x + 0.5 : x - 0.5;
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too
    // instead of reaching the cast.
    if (!(y > -kMaxCount && y < kMaxCount))
        throw std::range_error("Importo fuori dall'intervallo gestito");
    // The cast truncates toward zero, so the half added above rounds halves away from zero: 2.5
    // gives 3, -2.5 gives -3.
    return static_cast<std::int64_t>(y);
}

double ArrotondaEuro(double importo) {
    const double v = importo * 100;
    return static_cast<double>(ArrotondaIntero(v)) / 100.0;
}

double CalcolaImponibileRiga(std::uint8_t arrotonda, double quantita, double prezzo, double sconto1,
                             double sconto2, double sconto3, double sconto4) {
    return arrotondaSe(arrotonda, valoreNetto(quantita, prezzo, {sconto1, sconto2, sconto3, sconto4}));
}

double CalcolaImpostaRiga(std::uint8_t arrotonda, double quantita, double prezzo, double aliquotaIva,
                          double sconto1, double sconto2, double sconto3, double sconto4) {
    const double v = valoreNetto(quantita, prezzo, {sconto1, sconto2, sconto3, sconto4});
    return arrotondaSe(arrotonda, aliquotaIva > 0 ? (0.01 * v) * aliquotaIva : 0);
}

double CalcolaTotaleRiga(std::uint8_t arrotonda, double quantita, double prezzo, double aliquotaIva,
                         double sconto1, double sconto2, double sconto3, double sconto4) {
    double v = valoreNetto(quantita, prezzo, {sconto1, sconto2, sconto3, sconto4});
    if (aliquotaIva > 0) v = (0.01 * v) * aliquotaIva + v;
    // Rounded once, on net plus tax, so it can differ from the sum of the rounded parts: 0.333 at
    // 22% gives 0.41, against 0.33 + 0.07.
    return arrotondaSe(arrotonda, v);
}

double CalcolaScontoRiga(std::uint8_t arrotonda, double quantita, double prezzo, double sconto1,
                         double sconto2, double sconto3, double sconto4) {
    const double v = valoreNetto(quantita, prezzo, {sconto1, sconto2, sconto3, sconto4});
    return arrotondaSe(arrotonda, (prezzo * quantita) - v);
}

double AggiungiIva(double aliquotaIva, double importo) {
    if (importo == 0 || aliquotaIva == 0) return 0;
    return ArrotondaEuro(importo + (importo * aliquotaIva) * 0.01);
}

double ScorporaSconti(double quantita, double importo, double sconto1, double sconto2, double sconto3,
                      double sconto4) {
    if (importo == 0 || quantita == 0) return 0;
    // The discounts come off the whole line before the division: 162 for 2 pieces with 10 and 10
    // goes back to 200, then 100 each.
    const double a = togliSconti(importo, {sconto1, sconto2, sconto3, sconto4});
    return ArrotondaEuro(a / quantita);
}

double CalcolaValoreUnitario(double quantita, double totale, double aliquotaIva, double sconto1, double sconto2,
                             double sconto3, double sconto4) {
    if (totale == 0 || quantita == 0) return 0;
    // 0 marks that there is no tax to take out; at 22% the factor is 1.22, and a total of 122 goes
    // back to 100.
    const double f = aliquotaIva == 0 ? 0 : 0.01 * aliquotaIva + 1;
    double v = f != 0 ? totale / f : totale;
    v = togliSconti(v, {sconto1, sconto2, sconto3, sconto4});
    return arrotondaQuattroDecimali(v / quantita);
}

std::string FormattaImportoXml(double importo, int maxLunghezza, char separatore) {
    if (importo == 0) return "0.00";
    std::string s = SostituisciTesto(os::floatToStr(importo), std::string(1, separatore), ".");
    const auto punto = s.find('.');
    if (punto == std::string::npos) s += ".00";
    else if (punto + 2 == s.size()) s += "0";
    if (static_cast<int>(s.size()) > maxLunghezza) {
        // A negative limit counts as 0, since converted to size_t it would become a huge length.
        s.resize(static_cast<size_t>(std::max(maxLunghezza, 0)));
        // A cut right after the point would leave it dangling: "1234.50" limited to 5 gives
        // "1234".
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

std::string FormattaInteroXml(std::int32_t valore, int maxLunghezza) {
    if (valore == 0) return "0";
    std::string s = std::to_string(valore);
    if (static_cast<int>(s.size()) > maxLunghezza) s.resize(static_cast<size_t>(std::max(maxLunghezza, 0)));
    return s;
}
