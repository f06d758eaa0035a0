/*
 * Holds the card rules that need no form or database: building a customer's names, the
 * duplicate-count statement and the limits on instalments. Results depend on the arguments alone.
 */
#include "registries/registry_rules.h"

#include <algorithm>
#include <charconv>

#include "shared/text_helpers.h"

namespace registries {
namespace {

constexpr int kMostInstalments = 12;

size_t characters(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

std::optional<long long> wholeNumber(std::string_view text) {
    long long n = 0;
    // The whole text must be consumed: "3 " and "+3" give none, as does a number too large for
    // long long, which therefore is not cut to 12.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

}  // namespace

CustomerNames customerNames(const std::string& ragioneSociale, const std::string& cognome, const std::string& nome,
                            const std::string& codiceFiscale, const std::string& dataNascita, int documentiSize,
                            int visualizzatoSize) {
    CustomerNames names;
    // A one-character company name counts as missing. With surname and name empty too, both names
    // are a single blank before any suffix.
    if (characters(ragioneSociale) >= 2) {
        names.documenti = names.visualizzato = ragioneSociale;
    } else {
        names.documenti = names.visualizzato = cognome + " " + nome;
        // The tax code wins when both are given; only the shown name gets the suffix.
        if (!codiceFiscale.empty())
            names.visualizzato += " - " + codiceFiscale;
        else if (!dataNascita.empty())
            names.visualizzato += " - " + dataNascita;
    }
    if (documentiSize > 0) names.documenti = PrimiCaratteri(names.documenti, documentiSize);
    if (visualizzatoSize > 0) names.visualizzato = PrimiCaratteri(names.visualizzato, visualizzatoSize);
    return names;
}

std::string duplicateCountSql(const std::string& table, const std::string& column) {
    // Table and column go into the text as they are; only the values are parameters.
    return "select count(*) as quanti from " + table + " where [" + column + "] = :valore and Id <> :id";
}

std::optional<int> instalmentCount(std::string_view text) {
    if (text.empty()) return 0;
    const auto n = wholeNumber(text);
    if (!n || *n < 0) return std::nullopt;
    return static_cast<int>(std::min<long long>(*n, kMostInstalments));
}

// None means "leave the field alone" here, not "refused": "15" gives 12, while "12", "-1" and
// "abc" give none.
std::optional<int> instalmentCountOnExit(std::string_view text) {
    const auto n = wholeNumber(text);
    if (n && *n > kMostInstalments) return kMostInstalments;
    return std::nullopt;
}

}  // namespace registries
