#include "platform/db/sqlite_functions.h"

#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/jet_types.h"
#include "platform/db/text_fold.h"
#include "platform/os/datetime.h"
#include "platform/os/format.h"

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

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

std::vector<char32_t> foldedCodePoints(std::string_view text) {
    const std::string folded = foldText(text);
    std::vector<char32_t> out;
    for (size_t i = 0; i < folded.size();) out.push_back(nextCodePoint(folded, i));
    return out;
}

// LIKE with an ESCAPE character, folded as likeMatch: % and * any run, _ one character, the escape
// character making the next one literal.
bool likeEscaped(const std::vector<char32_t>& s, size_t si, const std::vector<char32_t>& p, size_t pi, char32_t esc) {
    for (; pi < p.size(); ++pi, ++si) {
        if (p[pi] == esc) {
            if (++pi == p.size()) return false;
            if (si >= s.size() || s[si] != p[pi]) return false;
        } else if (p[pi] == '%' || p[pi] == '*') {
            for (size_t k = si; k <= s.size(); ++k)
                if (likeEscaped(s, k, p, pi + 1, esc)) return true;
            return false;
        } else if (si >= s.size() || (p[pi] != '_' && s[si] != p[pi])) {
            return false;
        }
    }
    return si == s.size();
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // like(pattern, text[, escape]): SQLite passes the pattern first.
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    if (argc == 2) return sqlite3_result_int(ctx, likeMatch(textArg(argv[1]), textArg(argv[0]), LikeSyntax::Sql));
    const std::vector<char32_t> esc = foldedCodePoints(textArg(argv[2]));
    if (esc.size() != 1) return sqlite3_result_error(ctx, "ESCAPE vuole un solo carattere", -1);
    sqlite3_result_int(ctx, likeEscaped(foldedCodePoints(textArg(argv[1])), 0, foldedCodePoints(textArg(argv[0])), 0,
                                        esc[0]));
}

// jet_filter_like(text, pattern): LIKE as a query's client filter reads it (% and * any run, nothing else
// special), for filters the archive answers itself.
void filterLikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, likeMatch(textArg(argv[0]), textArg(argv[1]), LikeSyntax::Filter));
}

// The stored date-time form, exactly: "yyyy-mm-dd hh:mm:ss".
std::optional<os::DateTime> storedDateTime(std::string_view text) {
    static const std::string_view shape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != shape.size()) return std::nullopt;
    for (size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? (text[i] < '0' || text[i] > '9') : text[i] != shape[i]) return std::nullopt;
    return os::fromIso(std::string(text));
}

// An operand of Jet's "&" as text: Null is empty, numbers and dates are written as the workstation does.
void jetTextFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::string out;
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER: out = std::to_string(sqlite3_value_int64(argv[0])); break;
        case SQLITE_FLOAT: out = os::floatToStr(sqlite3_value_double(argv[0])); break;
        default: {
            const std::string_view text = textArg(argv[0]);
            const std::optional<os::DateTime> date = storedDateTime(text);
            out = date ? os::dateTimeToStr(*date) : std::string(text);
        }
    }
    sqlite3_result_text(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

// Year(), Month(), Day() of a stored date-time (or of a day serial); Null gives Null.
template <int os::DateParts::*part>
void datePartFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::optional<os::DateTime> t;
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL: return sqlite3_result_null(ctx);
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: t = os::DateTime(sqlite3_value_double(argv[0])); break;
        default: t = os::fromIso(std::string(textArg(argv[0])));
    }
    // Serials outside the years 100 to 9999 are no dates (and would overflow the calendar arithmetic).
    if (!t || !(t->value >= -657434.0 && t->value < 2958466.0))
        return sqlite3_result_error(ctx, "Valore non di tipo data in Year/Month/Day", -1);
    sqlite3_result_int(ctx, os::decode(*t).*part);
}

void addFunction(sqlite3* db, const char* name, int argc, void (*f)(sqlite3_context*, int, sqlite3_value**)) {
    sqlite3_create_function(db, name, argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f, nullptr, nullptr);
}

}  // namespace

void registerJetFunctions(sqlite3* db) {
    // Translated statements write identifiers in double quotes and texts in single quotes only: a "name"
    // must never turn silently into a text when no column has that name.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_create_collation(db, kTextCollation, SQLITE_UTF8, nullptr, jetCollation);
    addFunction(db, "like", 2, likeFunction);
    addFunction(db, "like", 3, likeFunction);
    addFunction(db, "jet_filter_like", 2, filterLikeFunction);
    addFunction(db, "jet_text", 1, jetTextFunction);
    addFunction(db, "year", 1, datePartFunction<&os::DateParts::year>);
    addFunction(db, "month", 1, datePartFunction<&os::DateParts::month>);
    addFunction(db, "day", 1, datePartFunction<&os::DateParts::day>);
}

}  // namespace db
