#pragma once
// The values of a report as Italian text: numbers with the decimal comma and the thousands point, dates as
// dd/mm/yyyy, Yes/No as "Sì"/"No"; and the text templates of the report definitions, whose "{Campo}" marks
// take a field's value and whose "[...]" parts are left out when every field inside them is empty.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/jet_types.h"
#include "platform/db/value.h"

namespace stampa {

// A fault of the report program that the user is shown as it stands (Italian).
class ErroreReport : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Formato {
    Automatico,   // by the column's kind
    Testo,
    Intero,       // 2024 (no thousands point: numbers of documents, years)
    Numero,       // 1.234,50  3  0,1250 (a whole number without decimals, else two to four)
    Euro,         // 1.234,50
    Percentuale,  // 22%  10,5%
    Data,         // 05/03/2024
    DataOra,      // 05/03/2024 14:30
    Ora,          // 14:30
    SiNo          // Sì / No
};

// The format named in a definition ("euro", "data", ...); nullopt for an unknown name.
std::optional<Formato> FormatoDaNome(std::string_view nome);

// "1.234,56" with the given decimals, halves away from zero; "-0,00" never appears.
std::string NumeroItaliano(double valore, int decimali);

// The text of a value; an empty value (null) gives "". The column's declared kind chooses the automatic format.
std::string FormattaValore(const db::Value& valore, Formato formato, std::optional<db::JetType> tipo = std::nullopt);

// Numbers and dates line up on the right, the rest on the left.
bool AllineatoADestra(Formato formato, std::optional<db::JetType> tipo);

// The text of a field for a template: nullopt when there is no such field.
using CercaCampo = std::function<std::optional<std::string>(std::string_view campo, Formato formato)>;

// Fills a template: "{Campo}" or "{Campo:formato}" takes the field's text, "{Campo/Altro}" the first of the
// fields that is not empty; "[...]" is kept only when at least
// one field inside it is not empty (a part without fields is always kept), "[?Campo ...]" only when the field
// is true (Yes, or a number other than zero); "\{", "\[", "\]" and "\\" stand for
// the character, "\n" for a line break. Runs of blanks become one blank, and no blank is left before ",", "."
// or ")", around a line break or at the ends.
// Throws ErroreReport for an unknown field or format, or an unbalanced mark.
std::string EspandiModello(std::string_view modello, const CercaCampo& cerca);

// The fields a template names, in order.
std::vector<std::string> CampiDelModello(std::string_view modello);

}  // namespace stampa
