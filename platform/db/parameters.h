#pragma once
// The values of a statement's parameters, as ADO's Parameters: ":Nome" names one (case-insensitive), each "?"
// takes the next position (from 1). The statement handed to the archive keeps a placeholder where each
// parameter stands and the value is bound to it, never written into the command's text.
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/value.h"

struct sqlite3_stmt;

namespace db {

// One placeholder of a statement, as the archive reads it (":jp1"), and the value bound to it.
struct BoundValue {
    std::string placeholder;
    Value value;
};

// A Jet statement whose parameters are placeholders, and their values.
struct BoundStatement {
    std::string jetSql;
    std::vector<BoundValue> values;
};

class Parameters {
public:
    Parameters() = default;
    // By name: c.execute("DELETE FROM t WHERE NomeComputer = :computer", {{"computer", nome}}).
    Parameters(std::initializer_list<std::pair<std::string_view, Value>> named) {
        for (const auto& [name, value] : named) set(name, value);
    }
    void set(std::string_view name, Value v);
    void set(int position, Value v);
    void clear();
    bool empty() const { return named_.empty() && positional_.empty(); }

    // The statement with each parameter outside texts, [names] and #dates# replaced by a placeholder of its
    // own: ":jtN" for a text value (which the translator treats as it treats a text literal), ":jpN" for any
    // other. A parameter with no value throws DatabaseError naming it, as does a number that is not finite.
    BoundStatement bindTo(const std::string& jetSql) const;

private:
    std::map<std::string, Value> named_;  // by lower-case name
    std::map<int, Value> positional_;
};

// Binds a value to one parameter of a prepared statement, as the archive stores its kind (a date as
// "yyyy-mm-dd hh:mm:ss", Yes/No as 1/0).
void bindValue(sqlite3_stmt* st, int index, const Value& v);
// Binds each value to its placeholder, where the statement has it.
void bindValues(sqlite3_stmt* st, const std::vector<BoundValue>& values);

}  // namespace db
