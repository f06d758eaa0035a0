#pragma once
// A query of the document rules, opened on a statement and the values of its ":Nome" parameters.
#include <charconv>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace sales {

using ValoriSql = std::initializer_list<std::pair<const char*, db::Value>>;

inline std::unique_ptr<db::Query> apriQuery(db::Connection& c, const std::string& sql, ValoriSql valori = {}) {
    auto q = std::make_unique<db::Query>(&c);
    q->sql.setText(sql);
    for (const auto& [nome, valore] : valori) q->bind(nome, valore);
    q->open();
    return q;
}

// A query of the data module on a statement of its own, read afresh without a filter (the rows of the document a
// list or an editor shows).
inline void ApriSu(db::Query& q, const std::string& sql) {
    q.close();
    q.setFilter("");
    q.sql.setText(sql);
    q.open();
}
// … with the values of its ":Nome" parameters bound (they stay for its requery).
inline void ApriSu(db::Query& q, const std::string& sql, ValoriSql valori) {
    q.close();
    q.setFilter("");
    q.sql.setText(sql);
    for (const auto& [nome, valore] : valori) q.bind(nome, valore);
    q.open();
}

// A command run with the values of its ":Nome" parameters; the rows it changed.
inline int eseguiSql(db::Connection& c, const std::string& sql, ValoriSql valori) {
    db::Query q(&c);
    q.sql.setText(sql);
    for (const auto& [nome, valore] : valori) q.bind(nome, valore);
    return q.execSQL();
}

// A number as the statements read it: the decimal point, whatever the workstation's separator.
inline std::string numeroSql(double v) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

// The article's stock moved in one statement, so that what another workstation moved meanwhile is kept; an
// empty stock counts as 0. False when there is no such article.
inline bool spostaGiacenza(db::Connection& c, long long articolo, double variazione) {
    return c.execute("UPDATE prezziar SET Giacenza = Nz(Giacenza, 0) + (:variazione) WHERE Id = :articolo",
                     {{"variazione", variazione}, {"articolo", articolo}}) > 0;
}

}  // namespace sales
