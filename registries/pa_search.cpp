/*
 * Builds the office search from the criteria that were filled in. Each accepted criterion adds a
 * pattern to a list and a numbered condition to the statement, and the patterns are bound at the
 * end under the same numbers. The query is changed only after at least one criterion has been
 * accepted.
 */
#include "registries/pa_search.h"

#include <utility>
#include <vector>

namespace registries {
namespace {

constexpr const char* kOffices = "PA_Amministrazioni_FatturaElettronica";

// The typed text as a LIKE pattern with "\" as the escape character: the pattern characters of SQL made literal,
// "*" the only wildcard.
std::string likePattern(const std::string& text) {
    std::string out;
    for (char c : text) {
        // With "*" as the one wildcard, "5%_a*" becomes "5\%\_a%".
        if (c == '\\' || c == '%' || c == '_') out += std::string("\\") + c;
        else if (c == '*') out += '%';
        else out += c;
    }
    return out;
}

size_t characters(const std::string& text) {
    size_t n = 0;
    // Counts the bytes that do not continue a UTF-8 character, so "è", two bytes long, counts as
    // one.
    for (unsigned char ch : text) n += (ch & 0xC0) != 0x80;
    return n;
}

}  // namespace

bool setPaSearch(db::Query& q, const PaCriteria& c) {
    const std::string o = std::string(kOffices) + ".";
    std::string sql = "SELECT " + o + "DescrizionePA, " + o + "DescrizioneUfficio, " + o + "codice_Amministrazione, " +
                      o + "cod_ou, " + o + "codice_univoco, " + o + "indirizzo, " + o + "cap, " + o +
                      "cf, Comuni.Comune, Comuni.Provincia, " + o + "tipologia_istat, Comuni.Id as Comune_id FROM " +
                      kOffices + " INNER JOIN Comuni ON " + o + "Comune_Id = Comuni.ID where ";
    // A null text marks the province, which has its own rule; it keeps its place so that the
    // conditions follow the criteria's order.
    const std::pair<const std::string*, std::string> contains[] = {
        {&c.comune, "Comuni.Comune"},
        {&c.descrizionePA, o + "DescrizionePA"},
        {&c.codiceUnivoco, o + "codice_univoco"},
        {&c.ufficio, o + "DescrizioneUfficio"},
        {&c.codiceFiscale, o + "cf"},
        {nullptr, "Comuni.Provincia"},
        {&c.indirizzo, o + "indirizzo"},
        {&c.tipologia, o + "tipologia_istat"},
    };
    std::vector<std::string> patterns;
    for (const auto& [text, column] : contains) {
        if (!text) {
            // One letter or a full province name is ignored rather than refused.
            if (characters(c.provincia) != 2) continue;
            patterns.push_back(likePattern(c.provincia));
        } else {
            if (text->empty() || *text == "*") continue;
            patterns.push_back("%" + likePattern(*text) + "%");
        }
        // The pattern is already in the list, so its size is the parameter's number: "Roma" and
        // "via" give :p1 and :p2, with " and" before the second.
        sql += std::string(patterns.size() > 1 ? " and" : "") + " " + column + " like :p" +
               std::to_string(patterns.size()) + " ESCAPE '\\'";
    }
    if (patterns.empty()) return false;
    q.sql.setText(sql + " ORDER BY Comuni.Comune, " + o + "DescrizionePA, " + o + "DescrizioneUfficio");
    for (size_t i = 0; i < patterns.size(); ++i) q.bind("p" + std::to_string(i + 1), patterns[i]);
    return true;
}

}  // namespace registries
