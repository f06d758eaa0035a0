/*
 * Rewrites the :name and ? parameters of a statement into numbered placeholders, then binds their
 * values to the prepared statement. The set overloads fill two maps, one by lower-case name and
 * one by position; bindTo walks the text once, copies whatever is not a parameter and collects
 * pairs of placeholder and value in order of appearance. bindValues later looks each placeholder
 * up by name, so the pairs need not follow SQLite's own numbering.
 */
#include "platform/db/parameters.h"

#include <sqlite3.h>

#include <cmath>

#include "platform/db/errors.h"
#include "platform/os/datetime.h"

namespace db {
namespace {

// Folds ASCII letters only, which is enough for the names bindTo finds, since identStart and
// identPart admit no other letters.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool identStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool identPart(char c) { return identStart(c) || (c >= '0' && c <= '9'); }

// The index just past the literal or [name] that starts at i, closed by `close` (a doubled quote stays inside);
// the end of the text when it is not closed, which the translator then reports.
size_t skipQuoted(const std::string& s, size_t i, char close) {
    for (size_t j = i + 1; j < s.size(); ++j) {
        if (s[j] != close) continue;
        // A doubled quote is an escaped one: in 'it''s' the scan steps over both inner quotes and
        // stops after the last. Brackets and # have no such escape, so their first closing
        // character ends them.
        if (close != ']' && close != '#' && j + 1 < s.size() && s[j + 1] == close) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return s.size();
}

}  // namespace

void Parameters::set(std::string_view name, Value v) {
    // The colon is optional: ":Nome" and "nome" reach the same entry, and setting either again
    // replaces its value.
    if (!name.empty() && name.front() == ':') name.remove_prefix(1);
    named_[lower(name)] = std::move(v);
}

void Parameters::set(int position, Value v) { positional_[position] = std::move(v); }

void Parameters::clear() {
    named_.clear();
    positional_.clear();
}

void bindValue(sqlite3_stmt* st, int index, const Value& v) {
    switch (v.kind()) {
        case ValueKind::Null: sqlite3_bind_null(st, index); break;
        case ValueKind::Integer: sqlite3_bind_int64(st, index, std::get<long long>(v.data())); break;
        case ValueKind::Float: sqlite3_bind_double(st, index, std::get<double>(v.data())); break;
        case ValueKind::Boolean: sqlite3_bind_int(st, index, std::get<bool>(v.data()) ? 1 : 0); break;
        case ValueKind::Text: {
            const std::string& s = std::get<std::string>(v.data());
            sqlite3_bind_text(st, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case ValueKind::DateTime: {
            const std::string s = os::toIso(std::get<os::DateTime>(v.data()));
            // The text is a local that dies with this block, so SQLite must take its own copy,
            // which SQLITE_TRANSIENT asks for.
            sqlite3_bind_text(st, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case ValueKind::Blob: {
            const Blob& b = std::get<Blob>(v.data());
            sqlite3_bind_blob(st, index, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

void bindValues(sqlite3_stmt* st, const std::vector<BoundValue>& values) {
    for (const BoundValue& b : values)
        if (const int index = sqlite3_bind_parameter_index(st, b.placeholder.c_str()); index > 0)
            bindValue(st, index, b.value);
}

BoundStatement Parameters::bindTo(const std::string& s) const {
    BoundStatement out;
    if (s.find_first_of("?:") == std::string::npos) {
        out.jetSql = s;
        return out;
    }
    std::string& text = out.jetSql;
    text.reserve(s.size() + 16);
    auto placeholder = [&](const Value& v) {
        if (v.kind() == ValueKind::Float && !std::isfinite(std::get<double>(v.data())))
            throw DatabaseError("Parametro numerico non valido", s);
        // One count runs through both styles: "a = :x AND b = ?" with a text and then an integer
        // becomes "a = :jt1 AND b = :jp2". A name used twice gets two placeholders, each with its
        // own copy of the value.
        std::string name = (v.kind() == ValueKind::Text ? ":jt" : ":jp") + std::to_string(out.values.size() + 1);
        text += name;
        out.values.push_back({std::move(name), v});
    };
    int position = 0;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\'' || c == '"' || c == '[' || c == '#') {
            const size_t end = skipQuoted(s, i, c == '[' ? ']' : c);
            text.append(s, i, end - i);
            i = end;
        } else if (c == '?') {
            // Positions count the ? marks alone; a named parameter in between does not advance
            // them.
            const auto v = positional_.find(++position);
            if (v == positional_.end())
                throw DatabaseError("Manca il valore del parametro " + std::to_string(position), s);
            placeholder(v->second);
            ++i;
        } else if (c == ':' && i + 1 < s.size() && identStart(s[i + 1])) {
            // A colon starts a parameter only before a letter or an underscore; the one in 10:30
            // is copied as it stands.
            size_t end = i + 1;
            while (end < s.size() && identPart(s[end])) ++end;
            const std::string name = s.substr(i + 1, end - i - 1);
            const auto v = named_.find(lower(name));
            if (v == named_.end()) throw DatabaseError("Manca il valore del parametro :" + name, s);
            placeholder(v->second);
            i = end;
        } else if (identPart(c)) {
            // A whole word, so that nothing inside an identifier is taken for a parameter.
            size_t end = i;
            while (end < s.size() && identPart(s[end])) ++end;
            text.append(s, i, end - i);
            i = end;
        } else {
            text += c;
            ++i;
        }
    }
    return out;
}

}  // namespace db
