#include "sales/number_series.h"

#include "platform/db/query.h"
#include "shared/text_helpers.h"

namespace sales {

std::string MotivoSerieRifiutata(db::Connection& archivio, const std::string& serie, const db::Value& id) {
    if (serie.empty()) return "Attenzione manca la Serie";
    db::Query altre(&archivio);
    std::string sql = "select Id from SerieFatturazione where Serie = '" + DuplicaApici(serie) + "'";
    if (!id.isNull()) sql += " and Id <> " + std::to_string(id.asInteger());
    altre.sql.setText(sql);
    altre.open();
    if (altre.isEmpty()) return {};
    return "Attenzione la Serie " + serie + " esiste già";
}

}  // namespace sales
