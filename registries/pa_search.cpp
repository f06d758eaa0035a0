#include "registries/pa_search.h"

#include <utility>

namespace registries {
namespace {

constexpr const char* kOffices = "PA_Amministrazioni_FatturaElettronica";

// The typed text as a LIKE pattern with "\" as the escape character: quotes doubled, the pattern characters of
// SQL made literal, "*" the only wildcard.
std::string likePattern(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\'') out += "''";
        else if (c == '\\' || c == '%' || c == '_') out += std::string("\\") + c;
        else if (c == '*') out += '%';
        else out += c;
    }
    return out;
}

size_t characters(const std::string& text) {
    size_t n = 0;
    for (unsigned char ch : text) n += (ch & 0xC0) != 0x80;
    return n;
}

}  // namespace

std::string paSearchSql(const PaCriteria& c) {
    const std::string o = std::string(kOffices) + ".";
    std::string sql = "SELECT " + o + "DescrizionePA, " + o + "DescrizioneUfficio, " + o + "codice_Amministrazione, " +
                      o + "cod_ou, " + o + "codice_univoco, " + o + "indirizzo, " + o + "cap, " + o +
                      "cf, Comuni.Comune, Comuni.Provincia, " + o + "tipologia_istat, Comuni.Id as Comune_id FROM " +
                      kOffices + " INNER JOIN Comuni ON " + o + "Comune_Id = Comuni.ID where ";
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
    bool used = false;
    for (const auto& [text, column] : contains) {
        std::string criterion;
        if (!text) {
            if (characters(c.provincia) != 2) continue;
            criterion = " " + column + " like '" + likePattern(c.provincia) + "' ESCAPE '\\'";
        } else {
            if (text->empty() || *text == "*") continue;
            criterion = " " + column + " like '%" + likePattern(*text) + "%' ESCAPE '\\'";
        }
        sql += (used ? " and" : "") + criterion;
        used = true;
    }
    if (!used) return {};
    return sql + " ORDER BY Comuni.Comune, " + o + "DescrizionePA, " + o + "DescrizioneUfficio";
}

}  // namespace registries
