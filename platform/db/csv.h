#pragma once
// RFC 4180 text: fields separated by commas, quoted with " when they hold a comma, a quote or a line break.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// One record per element; a field is nullopt when it was empty and unquoted (NULL), "" when quoted empty.
using CsvRecord = std::vector<std::optional<std::string>>;

// Throws DatabaseError on an unterminated quote or text after a closing quote.
std::vector<CsvRecord> parseCsv(std::string_view text);

}  // namespace db
