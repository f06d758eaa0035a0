#pragma once
// The clauses of a plain SELECT over one table, as the translator writes statements for SQLite: what a query
// needs to read the keys of its rows first and each row later by its key. The table may be LEFT JOINed to
// others, each on one equality with a column of the joined table (the query reads by keys only when that column
// is the joined table's key, so that every row of the first table gives one row). Anything else (another join,
// DISTINCT, GROUP BY, an aggregate, a compound select, a subquery in FROM) has no such parts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

struct JoinedTable {
    std::string table;      // its name
    std::string qualifier;  // its alias, else its name, quoted
    std::string column;     // its column the join's equality compares
};

// One ORDER BY term: its expression, without ASC or DESC.
struct OrderTerm {
    std::string expression;
    bool descending = false;
};

struct SelectParts {
    std::string columns;    // the result columns, as written between SELECT and FROM
    std::string table;      // the table's name
    std::string source;     // the FROM item as written: the table and its alias, with the joins
    std::string qualifier;  // the alias, else the table, quoted: whose rowid is read
    std::string where;      // the condition, or empty
    std::string orderBy;    // the ORDER BY terms, or empty
    bool lastTermDescending = false;
    // The terms one by one; orderTermsKnown is false when one of them cannot be told apart as an expression
    // (a result column's number, NULLS FIRST or LAST).
    std::vector<OrderTerm> orderTerms;
    bool orderTermsKnown = true;
    std::string limit;      // the LIMIT clause as written, or empty
    std::optional<long long> limitCount;  // its number of rows, when it is a plain number
    std::vector<JoinedTable> joins;       // in the order written
};

std::optional<SelectParts> analyseSelect(std::string_view sql);

// "name" with inner quotes doubled.
std::string quoteIdentifier(std::string_view name);

}  // namespace db
