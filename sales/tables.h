#pragma once
// Tables of the sales documents: invoices and credit notes (every document header of both sides lives in
// fattura), their lines, instalments, number series and import links, and quotes, customer orders, delivery
// notes and vouchers with their lines.
#include "platform/db/schema.h"

namespace sales {
void declareTables(db::SchemaRegistry& schema);
// After every folder's tables: the indexes of this folder's.
void declareIndexes(db::SchemaRegistry& schema);
}
