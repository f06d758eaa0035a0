#pragma once
// The archive tables that this folder owns.
#include "platform/db/schema.h"

namespace einvoice {
void declareTables(db::SchemaRegistry& schema);
}
