#pragma once
// The values of a statement's parameters, as ADO's Parameters: ":Nome" names one (case-insensitive), each "?"
// takes the next position (from 1). A value reaches the statement as one literal of its kind, written here,
// never as text joined into the command, so that a quote or a bracket in it cannot change the statement.
#include <map>
#include <string>
#include <string_view>

#include "platform/db/value.h"

namespace db {

class Parameters {
public:
    void set(std::string_view name, Value v);
    void set(int position, Value v);
    void clear();
    bool empty() const { return named_.empty() && positional_.empty(); }

    // The statement with each parameter outside texts, [names] and #dates# replaced by its value. Without
    // values the statement is returned as it is. A parameter with no value throws DatabaseError naming it.
    std::string apply(const std::string& jetSql) const;

private:
    std::map<std::string, Value> named_;  // by lower-case name
    std::map<int, Value> positional_;
};

// A value as a Jet literal: a text quoted with its quotes doubled, a date as #m/d/yyyy hh:mm:ss#, True/False,
// Null. Throws DatabaseError for a number that is not finite and for binary data.
std::string jetLiteral(const Value& v);

}  // namespace db
