/*
 * Builds the opening columns of a document line table in a fixed order and returns the definition
 * by value, for the caller to extend.
 */
#include "shared/line_tables.h"

#include <utility>

namespace shared {

db::TableDef documentLineTable(std::string table, std::string key, std::string parent, LineDescription description) {
    db::TableDef t(std::move(table));
    t.counter(std::move(key));
    // This choice stands between the key and the parent key so that either kind of description
    // lands in second place.
    if (description == LineDescription::Memo)
        t.memo("Descrizione");
    else
        t.text("Descrizione");
    t.longInt(std::move(parent))
        .longInt("NumeroRiga")
        .dateTime("Data")
        .longInt("Articolo_ID")
        .text("Codice")
        .doubleReal("Um")
        .doubleReal("ValoreUnitario")
        .doubleReal("Sconto")
        .doubleReal("AliquotaIva")
        .longInt("Iva_Id")
        .doubleReal("TotaleImponibile")
        .doubleReal("ValoreTotale")
        .money({"ValoreUnitario", "TotaleImponibile", "ValoreTotale"});
    return t;
}

}  // namespace shared
