#pragma once
// Rows as a firm's archive holds them, with the longest values people give: long names and descriptions, amounts
// in the millions, dates. For the checks that forms read whole once they show rows.
#include <string>

namespace testing_support {

// Adds the rows to the archive of the connection string (a fresh archive made by ArchiveFixture).
void fillWithLongRows(const std::string& connectionString);

}  // namespace testing_support
