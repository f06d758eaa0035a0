#pragma once
// The rules of the article list and card, apart from the forms: prices, the search filter, the chosen rows, the
// copy of an article and the column that identifies an article.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/value.h"
#include "platform/os/datetime.h"

namespace registries {

// The price with VAT of a unit price: less the article's discount, plus VAT, rounded to cents.
double articlePriceWithVat(double prezzo, double aliquotaIva, double sconto);
// The unit price worked back from the price with VAT: VAT removed, four decimals; the article's discount is not
// undone, so the two are inverse only for an article without discount.
double articleUnitPrice(double prezzoCompleto, double aliquotaIva);

// A search box of the article list and the column it searches.
struct ArticleSearch {
    std::string column;
    std::string text;
};
// The list's filter: the base filter first, then "column like 'text*'" for each box holding a text other than
// "*" (apostrophes doubled; a text that already ends in "*" gets no second one), then "annullato = false" unless
// cancelled articles stay visible; joined with " and ".
std::string articleSearchFilter(const std::string& baseFilter, const std::vector<ArticleSearch>& boxes,
                                bool cancelledVisible);

// The WHERE text over the chosen articles, "where id = 12 or id =15 or id =20": the selected rows' keys in the
// order of the selection, or the current row's when none is selected; empty when no row has a key.
std::string chosenArticlesWhere(const std::vector<long long>& selected, std::optional<long long> current);

// The values a copy of an article starts with, column by column in the order they are written: the description
// marked "(COPIA)" when it is shorter than 92 characters, null numbers and flags as 0 and false, DataInserimento
// today. The copy starts with no stock: Giacenza is 0, whatever the article holds.
using ArticleValues = std::vector<std::pair<std::string, db::Value>>;
ArticleValues articleCopy(const std::function<db::Value(const std::string& column)>& source, os::DateTime today);

// The column of prezziar that ditta.PrezziarCampoUnico names, spelled as the table spells it; none when the
// setting is null or names no column (it is never taken into a statement as it stands).
std::optional<std::string> uniqueArticleColumn(const db::Value& setting, const std::vector<std::string>& columns);

}  // namespace registries
