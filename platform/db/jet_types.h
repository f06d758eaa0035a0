#pragma once
// The archive's column kinds, how each is declared in SQLite, and how a declared type reads back.
// The declared SQLite type keeps the kind visible (sqlite3_column_decltype) and gives the affinity
// the kind needs; text columns carry the JET collation (case- and accent-insensitive).
#include <optional>
#include <string>
#include <string_view>

namespace db {

enum class JetType {
    Text,      // TEXT(n), n ≤ 255
    Memo,      // MEMO
    Long,      // LONG / INTEGER: 32-bit
    Short,     // SHORT / SMALLINT: 16-bit
    Byte,      // BYTE
    Double,    // DOUBLE / FLOAT / NUMBER
    Single,    // SINGLE / REAL
    Currency,  // CURRENCY / MONEY
    YesNo,     // YESNO / BIT / LOGICAL: never null, 0 or 1
    DateTime,  // DATETIME / DATE / TIME
    Counter,   // COUNTER / AUTOINCREMENT: the table's AutoNumber key
    Binary,    // LONGBINARY / OLEOBJECT / IMAGE / BINARY
};

// Name of the collation registered on every connection.
inline constexpr const char* kTextCollation = "JET";

// The SQLite column type for a Jet type: "TEXT(50) COLLATE JET", "MEMOTEXT COLLATE JET", "LONGINT",
// "DOUBLE", "YESNOINT NOT NULL DEFAULT 0", "DATETIME", "INTEGER PRIMARY KEY AUTOINCREMENT", "BLOB".
std::string sqliteColumnType(JetType type, int size = 0);

// Reads a Jet type name as DDL writes it ("TEXT", "varchar", "memo", "long", "yesno", "counter", …).
std::optional<JetType> parseJetTypeName(std::string_view name);

// The Jet type behind a declared SQLite type (as sqlite3_column_decltype gives it); nullopt when the
// column is an expression or the declaration is not one of ours.
std::optional<JetType> jetTypeFromDecltype(std::string_view decltype_);

}  // namespace db
