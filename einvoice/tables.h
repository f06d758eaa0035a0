#pragma once
// The archive tables that this folder owns.
#include "platform/db/schema.h"

namespace einvoice {
void declareTables(db::SchemaRegistry& schema);
// After every folder's tables: the indexes of this folder's.
void declareIndexes(db::SchemaRegistry& schema);
}
