/*
 * Collects the subsystems' declarations into one schema registry per archive. The start-up helper
 * fills its registries through the same two functions, so the money columns it reports are those
 * of the declared tables.
 */
#include "apps/common/archive_schema.h"

#include "accounting/tables.h"
#include "agenda/tables.h"
#include "cemetery/tables.h"
#include "editor/tables.h"
#include "einvoice/tables.h"
#include "purchases/tables.h"
#include "registries/tables.h"
#include "sales/tables.h"
#include "shared/tables.h"
#include "shell/tables.h"
#include "sync/tables.h"

namespace apps {

void declareMainArchive(db::SchemaRegistry& schema) {
    shared::declareTables(schema);
    shell::declareTables(schema);
    registries::declareTables(schema);
    cemetery::declareTables(schema);
    sales::declareTables(schema);
    einvoice::declareTables(schema);
    purchases::declareTables(schema);
    accounting::declareTables(schema);
    agenda::declareTables(schema);
    editor::declareTables(schema);
    tidewell::declareTables(schema);
    // Indexes follow the tables they extend: agenda::declareIndexes, for one, adds to Personale,
    // which agenda::declareTables has declared above.
    registries::declareIndexes(schema);
    sales::declareIndexes(schema);
    purchases::declareIndexes(schema);
    accounting::declareIndexes(schema);
    agenda::declareIndexes(schema);
    cemetery::declareIndexes(schema);
    einvoice::declareIndexes(schema);
    tidewell::declareIndexes(schema);
}

void declarePaArchive(db::SchemaRegistry& schema) { editor::declarePaTables(schema); }

void showArchiveAmounts() {
    // Both registries are local to this call and serve only to pass the declared amounts to
    // db::showAmountsOf.
    db::SchemaRegistry main, pa;
    declareMainArchive(main);
    declarePaArchive(pa);
    db::showAmountsOf(main);
    db::showAmountsOf(pa);
}

}  // namespace apps
