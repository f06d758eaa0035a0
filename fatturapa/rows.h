#pragma once
// The rows a FatturaPA writer reads, by column name: each read once from its archive, so that the writers are
// plain functions of them.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/value.h"

namespace fatturapa {

// One row, by column name (case-insensitive); a missing column reads as null.
class Riga {
public:
    db::Value valore(const std::string& colonna) const;
    void imposta(const std::string& colonna, db::Value v);
    bool nullo(const std::string& colonna) const { return valore(colonna).isNull(); }
    std::string testo(const std::string& colonna) const;
    double numero(const std::string& colonna) const;
    long long intero(const std::string& colonna) const;
    bool si(const std::string& colonna) const;
    std::optional<os::DateTime> data(const std::string& colonna) const;

private:
    std::map<std::string, db::Value> colonne_;  // lower-case names
};

// Every row of the statement, in its order; `chiave` is bound to its "?" when given.
std::vector<Riga> LeggiRighe(db::Connection& c, const std::string& sql, std::optional<long long> chiave = {});
std::optional<Riga> LeggiRiga(db::Connection& c, const std::string& sql, std::optional<long long> chiave = {});

}  // namespace fatturapa
