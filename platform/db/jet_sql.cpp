// Placeholder: passes statements through unchanged until the translator lands.
#include "platform/db/jet_sql.h"

#include <cctype>

namespace db {

std::string translateJet(std::string_view jetSql) { return std::string(jetSql); }

bool returnsRows(std::string_view jetSql) {
    size_t i = 0;
    while (i < jetSql.size() && (std::isspace(static_cast<unsigned char>(jetSql[i])) || jetSql[i] == '(')) ++i;
    std::string head;
    while (i < jetSql.size() && std::isalpha(static_cast<unsigned char>(jetSql[i])))
        head += static_cast<char>(std::tolower(static_cast<unsigned char>(jetSql[i++])));
    return head == "select";
}

}  // namespace db
