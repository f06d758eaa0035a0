#pragma once
// Money and document-line arithmetic. Every intermediate value is a double and the order of operations is
// fixed: the cents of documents and files depend on it. Rounding to cents goes through a 64-bit count of
// cents, exact for every amount a FatturaPA file can carry (eleven integer digits); a value that is not a
// number or lies beyond 2^53 cents throws std::range_error instead of returning a wrong amount.
#include <cstdint>
#include <string>

// x + 0.5 when x > 0, else x - 0.5, truncated toward zero. Throws std::range_error beyond +-2^53 (the
// integers a double holds exactly) or for a value that is not a number.
std::int64_t ArrotondaIntero(double x);
// The amount rounded to cents, halves away from zero (1.005 gives 1.00: 100.5 is not reached in double).
double ArrotondaEuro(double importo);

// Line values. Only a flag of 1 rounds the result to cents; a discount or VAT rate counts only above 0.
double CalcolaImponibileRiga(std::uint8_t arrotonda, double quantita, double prezzo, double sconto1,
                             double sconto2, double sconto3, double sconto4);
double CalcolaImpostaRiga(std::uint8_t arrotonda, double quantita, double prezzo, double aliquotaIva,
                          double sconto1, double sconto2, double sconto3, double sconto4);
double CalcolaTotaleRiga(std::uint8_t arrotonda, double quantita, double prezzo, double aliquotaIva,
                         double sconto1, double sconto2, double sconto3, double sconto4);
double CalcolaScontoRiga(std::uint8_t arrotonda, double quantita, double prezzo, double sconto1,
                         double sconto2, double sconto3, double sconto4);

// The amount plus its VAT, rounded to cents; 0 when the amount or the rate is 0.
double AggiungiIva(double aliquotaIva, double importo);
// The unit price before the discounts, rounded to cents. Throws std::range_error for a discount of 100 or more.
double ScorporaSconti(double quantita, double importo, double sconto1, double sconto2, double sconto3,
                      double sconto4);
// The unit price worked back from a VAT-inclusive total, rounded to four decimals as the "#.0000" format
// writes it. Throws std::range_error for a discount of 100 or more.
double CalcolaValoreUnitario(double quantita, double totale, double aliquotaIva, double sconto1, double sconto2,
                             double sconto3, double sconto4);

// Amount text for FatturaPA: "." as separator, at least two decimals, no rounding, cut to maxLunghezza.
// `separatore` is the workstation's decimal separator, which the general number text uses.
std::string FormattaImportoXml(double importo, int maxLunghezza, char separatore);
std::string FormattaInteroXml(std::int32_t valore, int maxLunghezza);
