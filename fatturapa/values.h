#pragma once
// The values of a FatturaPA file as its schema types want them: amounts and rates rounded half away from zero to
// the type's decimals, dates yyyy-mm-dd, and the checks of text values against the schema's character sets,
// lengths and patterns (lengths count characters, not bytes).
#include <optional>
#include <string>

#include "platform/os/datetime.h"

namespace fatturapa {

// The number with exactly `decimals` decimals, rounded half away from zero on its decimal digits (the value read
// to 15 significant digits, as it was typed), "." as the separator, no thousands separator.
std::string Decimale(double valore, int decimals);
// Amount2DecimalType: two decimals (totals, summaries, instalments, stamp duty, share capital).
std::string Importo(double valore);
// Amount8DecimalType and QuantitaType: up to eight decimals, at least two (prices, line totals, quantities).
std::string ImportoPreciso(double valore);
// RateType: two decimals (VAT rates and discount percentages).
std::string Aliquota(double valore);
std::string Data(const os::DateTime& data);

// The kinds of text of the schema that the writers fill.
enum class Testo {
    Latino,      // Basic Latin and Latin-1 Supplement, 1 to max characters; a longer text is cut
    Base,        // Basic Latin only, 1 to max characters; a longer text is refused
    Maiuscole2,  // two capital letters: country codes, provinces
    Cap,         // five digits
    CodiceFiscale,  // 11 to 16 capital letters or digits
    Iban,
    Email,
};

// The text as the element may carry it (a Latino text cut to `max` characters), or the reason it may not, in
// Italian ("è vuoto", "contiene il carattere «€», che la fattura elettronica non ammette", …).
struct Esito {
    std::string testo;
    std::optional<std::string> errore;
};
Esito Controlla(const std::string& valore, Testo tipo, int min = 1, int max = 0);

// The number of characters of UTF-8 text.
std::size_t Caratteri(const std::string& utf8);
// The first n characters of UTF-8 text.
std::string PrimiCaratteriUtf8(const std::string& utf8, std::size_t n);

// Is the Italian VAT number (11 digits) right by its check digit?
bool PartitaIvaValida(const std::string& piva);
// A recipient code of the exchange system: seven letters or digits.
bool CodiceDestinatarioValido(const std::string& codice);

}  // namespace fatturapa
