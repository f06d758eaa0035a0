#include "platform/db/parameters.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/db/errors.h"
#include "platform/os/datetime.h"

namespace db {
namespace {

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
    if (!name.empty() && name.front() == ':') name.remove_prefix(1);
    named_[lower(name)] = std::move(v);
}

void Parameters::set(int position, Value v) { positional_[position] = std::move(v); }

void Parameters::clear() {
    named_.clear();
    positional_.clear();
}

std::string jetLiteral(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Null: return "Null";
        case ValueKind::Integer: return std::to_string(std::get<long long>(v.data()));
        case ValueKind::Boolean: return std::get<bool>(v.data()) ? "True" : "False";
        case ValueKind::Float: {
            const double d = std::get<double>(v.data());
            if (!std::isfinite(d)) throw DatabaseError("Parametro numerico non valido");
            char buffer[64];
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, d);
            return std::string(buffer, r.ptr);
        }
        case ValueKind::Text: {
            std::string out = "'";
            for (char c : std::get<std::string>(v.data())) {
                out += c;
                if (c == '\'') out += c;
            }
            return out + "'";
        }
        case ValueKind::DateTime: {
            const os::DateParts p = os::decode(std::get<os::DateTime>(v.data()));
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "#%d/%d/%04d %02d:%02d:%02d#", p.month, p.day, p.year, p.hour,
                          p.minute, p.second);
            return buffer;
        }
        case ValueKind::Blob: break;
    }
    throw DatabaseError("Parametro binario non ammesso in un'istruzione");
}

std::string Parameters::apply(const std::string& s) const {
    if (empty()) return s;
    std::string out;
    out.reserve(s.size() + 16);
    int position = 0;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\'' || c == '"' || c == '[' || c == '#') {
            const size_t end = skipQuoted(s, i, c == '[' ? ']' : c);
            out.append(s, i, end - i);
            i = end;
        } else if (c == '?') {
            const auto v = positional_.find(++position);
            if (v == positional_.end())
                throw DatabaseError("Manca il valore del parametro " + std::to_string(position), s);
            out += jetLiteral(v->second);
            ++i;
        } else if (c == ':' && i + 1 < s.size() && identStart(s[i + 1])) {
            size_t end = i + 1;
            while (end < s.size() && identPart(s[end])) ++end;
            const std::string name = s.substr(i + 1, end - i - 1);
            const auto v = named_.find(lower(name));
            if (v == named_.end()) throw DatabaseError("Manca il valore del parametro :" + name, s);
            out += jetLiteral(v->second);
            i = end;
        } else if (identPart(c)) {
            // A whole word, so that nothing inside an identifier is taken for a parameter.
            size_t end = i;
            while (end < s.size() && identPart(s[end])) ++end;
            out.append(s, i, end - i);
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace db
