#pragma once
// Rules of the registry cards, apart from the forms.
#include <optional>
#include <string>
#include <string_view>

namespace registries {

// The two names of a customer built from the card's fields: the company name when it has two characters or more,
// else surname, a blank and name, the shown name followed by " - " and the tax code or else the date of birth when
// there is one. Each is cut to the characters its column holds (a size of 0 or less: no limit known).
struct CustomerNames {
    std::string documenti;
    std::string visualizzato;
};
CustomerNames customerNames(const std::string& ragioneSociale, const std::string& cognome, const std::string& nome,
                            const std::string& codiceFiscale, const std::string& dataNascita, int documentiSize,
                            int visualizzatoSize);

// "select count(*) as quanti from <table> where [<column>] = :valore and Id <> :id": the other rows holding the
// value; the column is one of the table's, never a text from outside.
std::string duplicateCountSql(const std::string& table, const std::string& column);

// The number of instalments a payment method is saved with, from the text of "N° Scadenze": empty gives 0, a
// whole number above 12 gives 12; none for a negative number or a text that is not a whole number.
std::optional<int> instalmentCount(std::string_view text);
// The same for leaving the field: only a whole number above 12 is changed, to 12.
std::optional<int> instalmentCountOnExit(std::string_view text);

}  // namespace registries
