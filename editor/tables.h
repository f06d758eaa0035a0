#pragma once
// The tables of the invoice editor.
#include "platform/db/schema.h"

namespace editor {
// Tables of the main archive that this folder owns.
void declareTables(db::SchemaRegistry& schema);
// Tables of the invoice archive (archivioPa.mdb), a database of its own: declare them in a registry apart.
void declarePaTables(db::SchemaRegistry& schema);
}
