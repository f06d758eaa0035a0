#pragma once
// Reference rows kept as CSV files, one per table (`<folder>/<Table>.csv`): the first line names the columns,
// an empty field is NULL, Yes/No is true/false, numbers use a decimal point, dates are yyyy-mm-dd[ hh:mm:ss].
#include <string>

#include "platform/db/schema.h"

namespace db {

// Gives each declared table the rows of its file in `folder` (subfolders are not read). Throws
// std::invalid_argument naming the file and line for a file of an undeclared table, an unknown column or a
// value its column cannot take.
void loadReferenceRows(SchemaRegistry& schema, const std::string& folder);

}  // namespace db
