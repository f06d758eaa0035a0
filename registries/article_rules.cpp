/*
 * Computes article prices, builds the texts of the list's filter and of the WHERE clause, and
 * prepares the values of a copied article. The functions keep no state and touch no form or query:
 * everything comes in as arguments, and articleCopy reads its source row through a callback. They
 * can therefore be called in any order.
 */
#include "registries/article_rules.h"

#include <algorithm>
#include <cctype>

#include "shared/money.h"
#include "shared/text_helpers.h"

namespace registries {
namespace {

// Compares whole names without regard to case; names of different length never match. The
// characters are taken as unsigned because std::tolower is undefined for negative values.
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// Counts characters and not bytes in UTF-8 text by skipping continuation bytes: "Caffè" takes 6
// bytes but counts as 5.
size_t characters(const std::string& text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

double articlePriceWithVat(double prezzo, double aliquotaIva, double sconto) {
    return CalcolaTotaleRiga(1, 1, prezzo, aliquotaIva, sconto, 0, 0, 0);
}

double articleUnitPrice(double prezzoCompleto, double aliquotaIva) {
    return CalcolaValoreUnitario(1, prezzoCompleto, aliquotaIva, 0, 0, 0, 0);
}

std::string articleSearchFilter(const std::string& baseFilter, const std::vector<ArticleSearch>& boxes,
                                bool cancelledVisible) {
    std::string filter = baseFilter;
    const auto add = [&](const std::string& criterion) { filter += (filter.empty() ? "" : " and ") + criterion; };
    for (const ArticleSearch& box : boxes) {
        if (box.text.empty() || box.text == "*") continue;
        // A typed asterisk already ends the prefix.
        const std::string tail = box.text.back() == '*' ? "'" : "*'";
        // For the column Descrizione, the text o'ring gives Descrizione like 'o''ring*', and vite*
        // gives Descrizione like 'vite*'.
        add(box.column + " like '" + DuplicaApici(box.text) + tail);
    }
    if (!cancelledVisible) add("annullato = false");
    return filter;
}

std::string chosenArticlesWhere(const std::vector<long long>& selected, std::optional<long long> current) {
    std::vector<long long> ids;
    // Rows without a positive key are left out.
    for (long long id : selected)
        if (id > 0) ids.push_back(id);
    // Nothing marked: the row under the cursor is the one chosen.
    if (selected.empty() && current && *current > 0) ids.push_back(*current);
    std::string where;
    for (long long id : ids) where += (where.empty() ? "where id = " : " or id =") + std::to_string(id);
    return where;
}

ArticleValues articleCopy(const std::function<db::Value(const std::string&)>& source, os::DateTime today) {
    const auto number = [&](const char* column) {
        const db::Value v = source(column);
        return v.isNull() ? db::Value(0) : v;
    };
    const auto flag = [&](const char* column) {
        const db::Value v = source(column);
        return db::Value(!v.isNull() && v.asBoolean());
    };
    const auto text = [&](const char* column) {
        const db::Value v = source(column);
        return v.isNull() ? std::string() : v.asString();
    };
    std::string descrizione = text("Descrizione");
    // The mark adds 7 characters, so a description of 91 grows to 98, while one of 92 is copied
    // unmarked.
    if (characters(descrizione) < 92) descrizione += "(COPIA)";

    ArticleValues copy{
        {"Annullato", flag("Annullato")},
        {"PrezzoImposto", flag("PrezzoImposto")},
        {"PrezzoCompleto", number("PrezzoCompleto")},
        {"Giacenza", db::Value(0)},
        {"Prezzo", number("Prezzo")},
        {"Sconto", number("Sconto")},
        {"AliquotaIva", number("AliquotaIva")},
        {"Iva_Id", number("Iva_Id")},
        {"Categoria", db::Value(text("Categoria"))},
        {"Categoria_id", number("Categoria_id")},
    };
    for (const char* account : {"ContabilitaContoFattureVendita_ID", "ContabilitaContoNoteCreditoVendita_ID",
                                "ContabilitaContoFattureAcquisto_ID", "ContabilitaContoNoteCreditoAcquisto_ID"})
        copy.emplace_back(account, number(account));
    copy.emplace_back("Reparto_id", number("Reparto_id"));
    // Empty texts are left out of the list altogether, unlike Categoria above, which is written
    // even when empty.
    for (const char* column : {"Immagine", "Note"})
        if (const std::string t = text(column); !t.empty()) copy.emplace_back(column, db::Value(t));
    copy.emplace_back("DataInserimento", db::Value(today));
    for (const char* column : {"Codice", "Descrizione", "Reparto"}) {
        // Descrizione takes the marked text prepared above instead of the source's own.
        const std::string t = std::string_view(column) == "Descrizione" ? descrizione : text(column);
        if (!t.empty()) copy.emplace_back(column, db::Value(t));
    }
    return copy;
}

std::optional<std::string> uniqueArticleColumn(const db::Value& setting, const std::vector<std::string>& columns) {
    if (setting.isNull()) return std::nullopt;
    const std::string named = setting.asString();
    for (const std::string& c : columns)
        if (sameName(c, named)) return c;
    return std::nullopt;
}

}  // namespace registries
