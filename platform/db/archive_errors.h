#pragma once
// What a user is told when the archive file itself refuses: read-only, full, locked, damaged or not an archive.
#include <string>
#include <string_view>

struct sqlite3;

namespace db {

// The message of the last failure on the connection: for a fault of the file or its disk, a sentence in Italian
// that names the file (`path`, else the connection's own file name), says whether the change was kept, and what
// to do; for any other failure (a statement the archive rejects) SQLite's own text.
std::string archiveErrorMessage(sqlite3* h, std::string_view path = {});

}  // namespace db
