#pragma once
// Translation of the Jet SQL the suite writes into SQLite SQL.
#include <string>
#include <string_view>

namespace db {

// Throws UnsupportedSqlError naming a construct it does not know.
std::string translateJet(std::string_view jetSql);

// True when the statement returns rows (SELECT), so a query opens it rather than executing it.
bool returnsRows(std::string_view jetSql);

}  // namespace db
