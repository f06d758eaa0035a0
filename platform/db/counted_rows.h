#pragma once
// Counted rows: the number of a table's rows meeting a condition, kept by the archive in a table of its own and
// in step with every write by triggers, so that a list over those rows counts them without reading them.
//
//     schema.addCountedRows("FatturaScadenze", "PagateClienti", "DataPagamento IS NOT NULL AND Tipo <> 'C'");
//
// A statement over that table whose condition is that one (written with other blanks, case, qualifiers, outer
// brackets, order or grouping of its AND terms) and that has no filter of its own takes the kept number as its
// count.
#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db {

struct TableDef;

struct CountedRowsDef {
    std::string table;
    std::string name;       // letters and digits, unique in the archive
    std::string condition;  // SQLite's SQL over the table's columns
};

// The archive's table of kept numbers: name, table, condition and the number.
inline constexpr const char* kCountsTable = "_schema_counts";
// Triggers that keep them are named with this prefix.
inline constexpr const char* kCountTriggerPrefix = "_count_";

// A form of the condition in which two conditions that differ only in blanks, the case of words, the qualifier
// (table or alias) of the table's own columns, outer brackets and the order or brackets of their AND terms are the
// same text. nullopt for a condition that cannot be split (an unterminated quote, unbalanced brackets).
std::optional<std::string> normalisedCondition(std::string_view condition, std::string_view tableName,
                                               std::string_view alias = {});

// The condition with each of the table's columns read from the trigger's row `row` ("NEW" or "OLD").
std::string conditionOnRow(std::string_view condition, const TableDef& table, std::string_view row);

// The triggers that keep one count: name → CREATE TRIGGER statement.
std::vector<std::pair<std::string, std::string>> countTriggers(const CountedRowsDef& counted, const TableDef& table);

// The number the archive keeps of the rows of `table` meeting `condition` (with the statement's alias of the
// table, if any), when it keeps one; nullopt otherwise. What the archive keeps is read once per schema.
std::optional<long long> keptCount(sqlite3* db, std::string_view table, std::string_view alias,
                                   std::string_view condition);

}  // namespace db
