/*
 * Maps Jet column types to declared SQLite types and back. The declared text does two jobs: SQLite
 * derives the column's affinity from it, and its distinct first word lets jetTypeFromDecltype
 * recover the Jet type later, so a name changed in one function must change in the other. Type
 * names written in Jet form go through a separate table, parseJetTypeName, where the same word can
 * mean something else.
 */
#include "platform/db/jet_types.h"

#include <algorithm>
#include <cctype>

namespace db {
namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

}  // namespace

std::string sqliteColumnType(JetType type, int size) {
    switch (type) {
        case JetType::Text:
            return "TEXT(" + std::to_string(size > 0 ? size : 255) + ") COLLATE " + kTextCollation;
        case JetType::Memo: return std::string("MEMOTEXT COLLATE ") + kTextCollation;
        // SQLite looks for INT, REAL or DOUB inside a type name to give integer or real affinity,
        // so these invented names must keep those letters.
        case JetType::Long: return "LONGINT";
        case JetType::Short: return "SHORTINT";
        case JetType::Byte: return "BYTEINT";
        case JetType::Double: return "DOUBLE";
        case JetType::Single: return "SINGLEREAL";
        case JetType::Currency: return "CURRENCYREAL";
        case JetType::YesNo: return "YESNOINT NOT NULL DEFAULT 0";
        case JetType::DateTime: return "DATETIME";
        // SQLite accepts AUTOINCREMENT only on a column typed exactly INTEGER, so this type cannot
        // have an invented name. The column is then the rowid itself, which is why
        // last_insert_rowid() returns the new key.
        case JetType::Counter: return "INTEGER PRIMARY KEY AUTOINCREMENT";
        case JetType::Binary: return "BLOB";
    }
    return "BLOB";
}

std::optional<JetType> parseJetTypeName(std::string_view name) {
    // Names are compared whole, so a size must already be split off: TEXT(50) would match nothing.
    const std::string n = upper(name);
    if (n == "TEXT" || n == "VARCHAR" || n == "CHAR" || n == "STRING" || n == "ALPHANUMERIC" || n == "NVARCHAR" ||
        n == "CHARACTER")
        return JetType::Text;
    if (n == "MEMO" || n == "LONGTEXT" || n == "LONGCHAR" || n == "NOTE" || n == "NTEXT") return JetType::Memo;
    // INTEGER means Long here but Counter in jetTypeFromDecltype, so the two lookups are not
    // interchangeable.
    if (n == "LONG" || n == "INTEGER" || n == "INT" || n == "INTEGER4") return JetType::Long;
    if (n == "SHORT" || n == "SMALLINT" || n == "INTEGER2") return JetType::Short;
    if (n == "BYTE" || n == "TINYINT" || n == "INTEGER1") return JetType::Byte;
    if (n == "DOUBLE" || n == "FLOAT" || n == "FLOAT8" || n == "NUMBER" || n == "NUMERIC" || n == "DECIMAL")
        return JetType::Double;
    if (n == "SINGLE" || n == "REAL" || n == "FLOAT4") return JetType::Single;
    if (n == "CURRENCY" || n == "MONEY") return JetType::Currency;
    if (n == "YESNO" || n == "BIT" || n == "LOGICAL" || n == "LOGICAL1" || n == "BOOLEAN") return JetType::YesNo;
    if (n == "DATETIME" || n == "DATE" || n == "TIME" || n == "TIMESTAMP") return JetType::DateTime;
    if (n == "COUNTER" || n == "AUTOINCREMENT" || n == "IDENTITY") return JetType::Counter;
    if (n == "LONGBINARY" || n == "OLEOBJECT" || n == "GENERAL" || n == "IMAGE" || n == "BINARY" ||
        n == "VARBINARY")
        return JetType::Binary;
    return std::nullopt;
}

std::optional<JetType> jetTypeFromDecltype(std::string_view declared) {
    if (declared.empty()) return std::nullopt;
    std::string d = upper(declared);
    // Testing only the start lets TEXT(50) count as Text. No name below begins with another, so
    // the order of the tests does not matter.
    auto starts = [&](const char* p) { return d.rfind(p, 0) == 0; };
    if (starts("TEXT")) return JetType::Text;
    if (starts("MEMOTEXT")) return JetType::Memo;
    if (starts("LONGINT")) return JetType::Long;
    if (starts("SHORTINT")) return JetType::Short;
    if (starts("BYTEINT")) return JetType::Byte;
    if (starts("DOUBLE")) return JetType::Double;
    if (starts("SINGLEREAL")) return JetType::Single;
    if (starts("CURRENCYREAL")) return JetType::Currency;
    if (starts("YESNOINT")) return JetType::YesNo;
    if (starts("DATETIME")) return JetType::DateTime;
    if (starts("INTEGER")) return JetType::Counter;  // only our AutoNumber keys are declared INTEGER
    if (starts("BLOB")) return JetType::Binary;
    return std::nullopt;
}

}  // namespace db
