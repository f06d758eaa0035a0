#pragma once
// A card's save that writes further rows with the card's own: one transaction, all or nothing.
#include <functional>
#include <string>

#include "platform/db/query.h"

namespace registries {

// Posts the current row of `query` (whose connection must be open), then runs `followingWrites` (statements on
// the same connection, such as a name copied into the documents), all in one transaction; the query is left
// editing the row, as after SalvaRecord. When any write fails nothing is stored: the archive is as it was, the
// query is on the row again with the user's values still in it and unsaved, so that the next save writes them
// all; the user is told why (caption "Messaggio di errore") and the result is false.
bool SalvaRecordInsieme(db::Query& query, const std::string& key, const std::function<void()>& followingWrites);

}  // namespace registries
