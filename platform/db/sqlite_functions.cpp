#include "platform/db/sqlite_functions.h"

#include <sqlite3.h>

#include <string_view>

#include "platform/db/jet_types.h"
#include "platform/db/text_fold.h"

namespace db {
namespace {

int jetCollation(void*, int na, const void* a, int nb, const void* b) {
    return compareText(std::string_view(static_cast<const char*>(a), na),
                       std::string_view(static_cast<const char*>(b), nb));
}

std::string_view textArg(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string_view(reinterpret_cast<const char*>(t), sqlite3_value_bytes(v)) : std::string_view();
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // like(pattern, text): SQLite passes the pattern first.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, likeMatch(textArg(argv[1]), textArg(argv[0]), LikeSyntax::Sql) ? 1 : 0);
}

}  // namespace

void registerJetFunctions(sqlite3* db) {
    sqlite3_create_collation(db, kTextCollation, SQLITE_UTF8, nullptr, jetCollation);
    sqlite3_create_function(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction, nullptr,
                            nullptr);
}

}  // namespace db
