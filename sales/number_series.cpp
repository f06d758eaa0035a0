/*
 * Decides whether a number series may be stored by searching SerieFatturazione for another row
 * with the same code.
 */
#include "sales/number_series.h"

#include "platform/db/query.h"
#include "shared/text_helpers.h"

namespace sales {

std::string MotivoSerieRifiutata(db::Connection& archivio, const std::string& serie, const db::Value& id) {
    if (serie.empty()) return "Attenzione manca la Serie";
    db::Query altre(&archivio);
    std::string sql = "select Id from SerieFatturazione where Serie = :serie";
    // A new row has no key to exclude; comparing Id with Null would match no row and let a
    // duplicate through.
    if (!id.isNull()) sql += " and Id <> :id";
    altre.sql.setText(sql);
    altre.bind("serie", serie).bind("id", id);
    altre.open();
    if (altre.isEmpty()) return {};
    return "Attenzione la Serie " + serie + " esiste già";
}

}  // namespace sales
