#pragma once
// What a connection keeps between the statements of its queries: statements already prepared, by their text,
// and the columns of its tables. A screen opens and saves the same few statements many times; preparing them
// and reading the table's columns again each time cost more than the work itself.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/value.h"

namespace db {

// Takes a statement prepared earlier on the same connection for the same text, or prepares it; nullptr with
// SQLite's error left on the connection when it cannot be prepared. Hand it back with releaseStatement.
sqlite3_stmt* takeStatement(sqlite3* db, const std::string& sql);
// Resets the statement and keeps it for the next take of its text (or finalizes it when its connection keeps
// none).
void releaseStatement(sqlite3_stmt* st);

struct TableColumnInfo {
    std::string name;
    std::string type;
    std::string defaultText;  // as the declaration writes it; empty for none
    bool hasDefault = false;
    int primaryKey = 0;  // position in the primary key, 0 when not part of it
};

// The columns of a table (PRAGMA table_info), read once per schema of the archive; empty for an unknown table
// or a view.
const std::vector<TableColumnInfo>& tableColumns(sqlite3* db, const std::string& table);

// What a reader worked out once about a statement's text (its columns, say), kept by the connection until the
// tables change; nullptr when nothing is kept for the text.
std::shared_ptr<const void> describedStatement(sqlite3* db, const std::string& sql);
void keepDescription(sqlite3* db, const std::string& sql, std::shared_ptr<const void> description);

// This connection changed the tables (inside a transaction, which the check of the file's version cannot see yet).
void schemaChanged(sqlite3* db);

// The connection's cache is made on open and dropped (its statements finalized) before the connection closes.
void openStatementCache(sqlite3* db);
void closeStatementCache(sqlite3* db);

}  // namespace db
