#pragma once
// The archive tables that this folder owns.
#include "platform/db/schema.h"

namespace shared {
void declareTables(db::SchemaRegistry& schema);
// The grid layouts and record defaults, which every archive of the suite holds in the same layout.
void declareLayoutTables(db::SchemaRegistry& schema);
}
