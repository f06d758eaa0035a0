#pragma once
// The client-side filter and sort of a query, compiled once against the result set's column names and then
// evaluated on the fetched rows.
//   filter: comparisons `Col op value` (=, <>, <, >, <=, >=, like), `Col is [not] null`, `and`/`or`/`not`,
//           parentheses; values: numbers (with '.' or the decimal comma), 'text' with doubled apostrophes,
//           true/false, null, #dd/mm/yyyy [hh.mm.ss]# dates as the user types them.
//   sort:   "Col [ASC|DESC], …".
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"

namespace db {

// Names of columns and keywords compare ignoring ASCII case.
bool sameName(std::string_view a, std::string_view b);
// The index of a column by name, ignoring case; -1 when absent.
int findColumn(const std::vector<std::string>& columns, std::string_view name);

// What a filter does with a column the result set lacks.
enum class MissingColumn { Reject, Ignore };

// How a column of the result set reads in SQL, for filters the archive can answer itself.
struct FilterSqlColumn {
    enum class Kind { None, Text, Number, YesNo, DateTime };
    std::string expression;  // the column in SQL ("t"."Nome"); empty when it has none
    Kind kind = Kind::None;
};

class Filter {
public:
    // Throws DatabaseError naming the column or the fault when the text cannot be compiled. With
    // MissingColumn::Ignore a well-formed text that names an absent column compiles to a filter that lets
    // every row through.
    Filter(std::string_view text, const std::vector<std::string>& columns,
           MissingColumn missing = MissingColumn::Reject);
    ~Filter();
    Filter(Filter&&) noexcept;
    Filter& operator=(Filter&&) noexcept;

    // row: one value per column. Nulls match no comparison (only `= null` and `is null`).
    bool matches(const Value* row) const;
    // True when every row passes (a filter on an ignored missing column).
    bool passesAll() const { return !root_; }
    // The columns the filter reads, each once.
    std::vector<int> columns() const;
    // The filter as an SQL condition that holds exactly for the rows matches() lets through, when every
    // comparison has such a form over the given columns (text with the JET collation, numbers, Yes/No, stored
    // dates); nullopt otherwise.
    std::optional<std::string> toSql(const std::vector<FilterSqlColumn>& columns) const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
};

struct SortKey {
    int column = 0;
    bool descending = false;
    friend bool operator==(const SortKey&, const SortKey&) = default;
};

// Throws DatabaseError for an unknown column or a malformed item.
std::vector<SortKey> parseSort(std::string_view text, const std::vector<std::string>& columns);

// Sort order of two values: nulls first, then numbers, dates and booleans, then text, then blobs; values of
// one group by compareValues.
int sortCompare(const Value& a, const Value& b);

}  // namespace db
