#pragma once
// The number series of the documents: a series is a code that documents store as text, kept in SerieFatturazione.
#include <string>

#include "platform/db/connection.h"
#include "platform/db/value.h"

namespace sales {

// Why a series row may not be stored, or empty when it may: a missing code, or a code another row already has
// (compared as the archive compares texts, without regard to case); `id` is the row's own key (Null for a new row).
std::string MotivoSerieRifiutata(db::Connection& archivio, const std::string& serie, const db::Value& id);

}  // namespace sales
