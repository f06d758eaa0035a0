#pragma once
// Tables of the cemetery records: contracts with their rows and deceased, deceased persons, cemetery areas and
// categories of deceased.
#include "platform/db/schema.h"

namespace cemetery {
void declareTables(db::SchemaRegistry& schema);
// After every folder's tables: the indexes of this folder's.
void declareIndexes(db::SchemaRegistry& schema);
}
