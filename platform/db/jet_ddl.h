#pragma once
// Jet DDL (CREATE TABLE, ALTER TABLE, DROP, CREATE INDEX) in SQLite form, column types through jet_types.
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/jet_tokens.h"

namespace db::jet {

// tokens: the statement without its trailing ";", starting with CREATE, ALTER or DROP.
std::string translateDdl(const std::vector<Token>& tokens, std::string_view sql);

}  // namespace db::jet
