#pragma once
// The columns that the line tables of the documents declare alike: the key, the description, the document's
// key, the line's number and date, the article, and its quantity, prices, discount and VAT, in that order.
#include <string>

#include "platform/db/schema.h"

namespace shared {

enum class LineDescription { Memo, Text };

// A table that begins with those columns; the caller goes on with the columns of its own. Descrizione comes
// second: the editors give the second field of their lines query the memo-text handler.
db::TableDef documentLineTable(std::string table, std::string key, std::string parent, LineDescription description);

}  // namespace shared
