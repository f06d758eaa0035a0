#pragma once
// Every table of the suite's archives, as the subsystems declare them.
#include "platform/db/schema.h"

namespace apps {

// The main archive (archivio.mdb), shared by the three programs.
void declareMainArchive(db::SchemaRegistry& schema);
// The invoice editor's own archive (archivioPa.mdb).
void declarePaArchive(db::SchemaRegistry& schema);
// The amounts both archives declare are shown as money by every control (db::showAmountsOf); called at start.
void showArchiveAmounts();

}  // namespace apps
