#pragma once
// The collation, LIKE and functions that translated statements rely on; registered on every connection.
struct sqlite3;

namespace db {
void registerJetFunctions(sqlite3* db);
}
