/*
 * Reads the records of a query into memory and hands out their columns by name. LeggiRighe fills
 * one Riga per record through imposta, and LeggiRiga keeps the first of them. Names are lowered
 * both on storing and on looking up, which is what makes them case-insensitive, and the typed
 * getters all read through valore.
 */
#include "fatturapa/rows.h"

#include <cctype>

#include "platform/db/query.h"

namespace fatturapa {

namespace {

std::string minuscolo(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold for accented letters.
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

}  // namespace

db::Value Riga::valore(const std::string& colonna) const {
    auto it = colonne_.find(minuscolo(colonna));
    return it == colonne_.end() ? db::Value() : it->second;
}

// Of two columns whose names differ only in case, the later one replaces the earlier.
void Riga::imposta(const std::string& colonna, db::Value v) { colonne_[minuscolo(colonna)] = std::move(v); }

std::string Riga::testo(const std::string& colonna) const {
    const db::Value v = valore(colonna);
    // Null and empty text both read as ""; nullo tells them apart.
    if (v.isNull()) return "";
    if (v.kind() == db::ValueKind::Integer) return std::to_string(v.asInteger());
    return v.asString();
}

double Riga::numero(const std::string& colonna) const { return valore(colonna).asFloat(); }
long long Riga::intero(const std::string& colonna) const { return valore(colonna).asInteger(); }
bool Riga::si(const std::string& colonna) const { return valore(colonna).asBoolean(); }

std::optional<os::DateTime> Riga::data(const std::string& colonna) const {
    const db::Value v = valore(colonna);
    if (v.isNull()) return std::nullopt;
    return v.asDateTime();
}

std::vector<Riga> LeggiRighe(db::Connection& c, const std::string& sql, std::optional<long long> chiave) {
    db::Query q(&c);
    q.sql.setText(sql);
    if (chiave) q.bind(1, db::Value(*chiave));
    q.open();
    std::vector<Riga> out;
    for (q.first(); !q.eof(); q.next()) {
        Riga r;
        for (int i = 0; i < q.fieldCount(); ++i) r.imposta(q.fields(i).fieldName(), q.fields(i).value());
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<Riga> LeggiRiga(db::Connection& c, const std::string& sql, std::optional<long long> chiave) {
    std::vector<Riga> r = LeggiRighe(c, sql, chiave);
    // The whole result is read first, so the statement's own order decides which row is kept.
    if (r.empty()) return std::nullopt;
    return std::move(r.front());
}

}  // namespace fatturapa
