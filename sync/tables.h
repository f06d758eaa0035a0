#pragma once
// The archive tables that this folder owns.
//
// The namespace is named after the program, not the folder: a namespace "sync" cannot live beside the POSIX
// function sync() that <unistd.h> declares.
#include "platform/db/schema.h"

namespace tidewell {
void declareTables(db::SchemaRegistry& schema);
// After every folder's tables: the indexes of this folder's.
void declareIndexes(db::SchemaRegistry& schema);
}
