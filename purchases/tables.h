#pragma once
// The archive tables that this folder owns.
#include "platform/db/schema.h"

namespace purchases {
void declareTables(db::SchemaRegistry& schema);
}
