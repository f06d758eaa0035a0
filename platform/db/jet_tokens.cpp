/*
 * Turns Jet SQL text into typed tokens and typed tokens back into SQLite text. The tokenizer makes
 * one pass, strips quotes and brackets and converts date literals to ISO text, so the code between
 * the two ends works on plain values; rendering then restores the quoting in SQLite's form,
 * choosing it by token kind. Input that fits no token form stops with an UnsupportedSqlError
 * carrying the statement. The word and symbol tests check the kind as well as the text, so a
 * quoted "(" or a name like [Select] is never mistaken for syntax.
 */
#include "platform/db/jet_tokens.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "platform/db/errors.h"
#include "platform/os/datetime.h"

namespace db::jet {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes of UTF-8 sequences count as letters, so accented identifiers stay whole.
bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }
bool isIdentPart(char c) { return isIdentStart(c) || isDigit(c); }

// Reads digits at text[i]; returns the value, or -1 when there are none or more than maxDigits.
int readNumber(std::string_view text, size_t& i, size_t maxDigits) {
    size_t start = i;
    int value = 0;
    while (i < text.size() && isDigit(text[i]) && i - start < maxDigits) value = value * 10 + (text[i++] - '0');
    // The loop stops at maxDigits, so a digit still waiting means the run is too long: "20245"
    // with four allowed stops after 2024, sees the 5 and gives -1. The index has moved even then.
    return i == start || (i < text.size() && isDigit(text[i])) ? -1 : value;
}

// A quoted literal or name starting at sql[i] (the opening character); the closing one is doubled inside.
std::string readQuoted(std::string_view sql, size_t& i, char close, const char* what) {
    std::string value;
    for (size_t j = i + 1; j < sql.size(); ++j) {
        if (sql[j] != close) {
            value += sql[j];
        } else if (close != ']' && j + 1 < sql.size() && sql[j + 1] == close) {
            // A doubled closer stands for one character of the value: 'l''ora' gives l'ora.
            // Brackets are left out of this, so a name ends at its first "]".
            value += close;
            ++j;
        } else {
            // The caller's index moves only on success; the failure below still needs it at the
            // opening character to quote the start of the literal.
            i = j + 1;
            return value;
        }
    }
    fail(std::string(what) + " non terminato: " + std::string(sql.substr(i, 40)), sql);
}

// Reverses what readQuoted undoes: l'ora becomes 'l''ora', so a quote inside the value cannot end
// the literal early.
std::string quote(std::string_view text, char q) {
    std::string out(1, q);
    for (char c : text) {
        out += c;
        if (c == q) out += q;
    }
    return out + q;
}

}  // namespace

void fail(const std::string& message, std::string_view sql) { throw UnsupportedSqlError(message, std::string(sql)); }

void unsupported(const std::string& construct, std::string_view sql) {
    fail("Costrutto SQL non supportato: " + construct, sql);
}

std::string dateLiteralToIso(std::string_view inside) {
    size_t i = 0;
    auto blanks = [&] { while (i < inside.size() && inside[i] == ' ') ++i; };
    auto expect = [&](char c) { return i < inside.size() && inside[i] == c ? (++i, true) : false; };
    blanks();
    int month = readNumber(inside, i, 2), day = -1, year = -1, hour = 0, minute = 0, second = 0;
    // The && chain is also the reading order, since each call moves i: 3/4/2024 is 4 March. A year
    // below 1000 is refused, so 3/4/24 fails instead of being given a century.
    bool ok = month >= 0 && expect('/') && (day = readNumber(inside, i, 2)) >= 0 && expect('/') &&
              (year = readNumber(inside, i, 4)) >= 1000;
    size_t afterDate = i;
    blanks();
    // A time is read only when a blank separates it from the date; trailing blanks alone leave it
    // at midnight. Text stuck to the date skips this block and fails the end-of-text test below.
    if (ok && i < inside.size() && i > afterDate) {
        hour = readNumber(inside, i, 2);
        char sep = i < inside.size() ? inside[i] : 0;
        ok = hour >= 0 && (sep == '.' || sep == ':') && expect(sep) && (minute = readNumber(inside, i, 2)) >= 0;
        // Seconds need the separator already used: 10.30.15 is read whole, while 10.30:15 stops
        // after the minutes and is refused for the text left over.
        if (ok && expect(sep)) ok = (second = readNumber(inside, i, 2)) >= 0;
        blanks();
    }
    ok = ok && i == inside.size();
    if (ok) {
        try {
            // readNumber limits only the number of digits, so 2/31/2024 gets this far. An
            // invalid_argument thrown here falls through the empty catch to the failure at the
            // end.
            return os::toIso(os::encodeDateTime(year, month, day, hour, minute, second));
        } catch (const std::invalid_argument&) {
        }
    }
    fail("Data non valida: #" + std::string(inside) + "#", inside);
}

std::vector<Token> tokenize(std::string_view sql) {
    static const std::array<const char*, 5> twoChar = {"<>", "<=", ">=", "!=", "||"};
    // SQLite stops reading at a NUL: whatever came after it would be dropped without a word.
    if (sql.find('\0') != std::string_view::npos) fail("Carattere nullo (codice 0) nell'SQL", sql);
    std::vector<Token> out;
    size_t i = 0;
    while (i < sql.size()) {
        char c = sql[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '\'' || c == '"') {
            // Jet takes a double-quoted text as a literal too.
            out.push_back({TokenKind::String, readQuoted(sql, i, c, "Testo")});
        } else if (c == '[') {
            out.push_back({TokenKind::Name, readQuoted(sql, i, ']', "Nome tra parentesi quadre")});
        } else if (c == '#') {
            size_t close = sql.find('#', i + 1);
            if (close == std::string_view::npos) fail("Data non terminata: " + std::string(sql.substr(i, 40)), sql);
            try {
                out.push_back({TokenKind::Date, dateLiteralToIso(sql.substr(i + 1, close - i - 1))});
            } catch (const UnsupportedSqlError& e) {
                // dateLiteralToIso knows only the literal, so its message is thrown again with the
                // whole statement attached.
                fail(e.what(), sql);
            }
            i = close + 1;
        } else if (isDigit(c) || (c == '.' && i + 1 < sql.size() && isDigit(sql[i + 1]))) {
            // Numbers are tried before symbols so that .5 is one token; a dot with no digit after
            // it goes on to the symbol branch.
            size_t start = i;
            while (i < sql.size() && (isDigit(sql[i]) || sql[i] == '.')) ++i;
            if (i < sql.size() && (sql[i] == 'e' || sql[i] == 'E')) {
                // An exponent counts only when a digit follows the e and its optional sign: 1e-5
                // is one number, while 2e gives the number 2 and then the word e. Looking ahead
                // with j leaves i in place for the second case.
                size_t j = i + 1;
                if (j < sql.size() && (sql[j] == '+' || sql[j] == '-')) ++j;
                if (j < sql.size() && isDigit(sql[j])) {
                    i = j;
                    while (i < sql.size() && isDigit(sql[i])) ++i;
                }
            }
            out.push_back({TokenKind::Number, std::string(sql.substr(start, i - start))});
        } else if (isIdentStart(c)) {
            size_t start = i;
            while (i < sql.size() && isIdentPart(sql[i])) ++i;
            out.push_back({TokenKind::Word, std::string(sql.substr(start, i - start))});
        } else if (c == ':' && i + 1 < sql.size() && isIdentStart(sql[i + 1])) {
            size_t start = i++;
            while (i < sql.size() && isIdentPart(sql[i])) ++i;
            // The colon stays in the text because textLiteral in jet_sql.cpp recognises text
            // placeholders by their ":jt" start.
            out.push_back({TokenKind::Parameter, std::string(sql.substr(start, i - start))});
        } else if (c == '@' && sql.substr(i, 2) == "@@") {
            size_t start = i;
            i += 2;
            while (i < sql.size() && isIdentPart(sql[i])) ++i;
            std::string_view word = sql.substr(start, i - start);
            if (!sameIdentifier(word, "@@IDENTITY")) unsupported(std::string(word), sql);
            out.push_back({TokenKind::Identity, std::string(word)});
        } else {
            // Pairs are tried before single characters; otherwise <= would become two tokens and
            // be rendered as "< =", which SQLite does not read as an operator.
            std::string_view two = sql.substr(i, 2);
            if (std::any_of(twoChar.begin(), twoChar.end(), [&](const char* s) { return two == s; })) {
                out.push_back({TokenKind::Symbol, std::string(two)});
                i += 2;
            } else if (c != '\0' && std::strchr("(),.;*/+-&=<>", c)) {
                out.push_back({TokenKind::Symbol, std::string(1, c)});
                ++i;
            } else {
                fail(std::string("Carattere non previsto nell'SQL: ") + c, sql);
            }
        }
    }
    return out;
}

bool isWord(const Token& t, std::string_view word) {
    return t.kind == TokenKind::Word && sameIdentifier(t.text, word);
}

bool isSymbol(const Token& t, std::string_view symbol) { return t.kind == TokenKind::Symbol && t.text == symbol; }

// The view points into the token's own text, so it must not outlive the token or a change to it.
std::string_view identifier(const Token& t) {
    return t.kind == TokenKind::Word || t.kind == TokenKind::Name ? std::string_view(t.text) : std::string_view();
}

// Sizes are compared first because std::equal reads b for the whole length of a. Case is folded
// byte by byte, so in the default C locale accented UTF-8 letters match only in the same case.
bool sameIdentifier(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool isClauseWord(const Token& t) {
    // A word added here has several effects: render puts a blank between it and "(", rewriteWords
    // stops treating it as a function call (LEFT and RIGHT are its exceptions), and it ends an
    // operand of "&".
    static const std::array<const char*, 43> words = {
        "ALL",    "AND",   "AS",     "ASC",   "BETWEEN", "BY",     "CASE",  "CROSS",  "DELETE", "DESC",   "DISTINCT",
        "ELSE",   "END",   "ESCAPE", "EXISTS", "FROM",   "FULL",   "GROUP", "HAVING", "IN",     "INNER",  "INSERT",
        "INTO",   "IS",    "JOIN",   "LEFT",  "LIKE",    "LIMIT",  "NOT",   "ON",     "OR",     "ORDER",  "OUTER",
        "RIGHT",  "SELECT", "SET",   "THEN",  "TOP",     "UNION",  "UPDATE", "VALUES", "WHEN",  "WHERE"};
    return t.kind == TokenKind::Word &&
           std::any_of(words.begin(), words.end(), [&](const char* w) { return sameIdentifier(t.text, w); });
}

std::string render(const std::vector<Token>& tokens) {
    std::string out;
    const Token* prev = nullptr;
    for (const Token& t : tokens) {
        // A word before "(" is glued to it as a call, count(x), unless it is a clause word, IN (1,
        // 2). The blank between other tokens matters too: two minus signs come out as "- -", where
        // "--" would start an SQLite comment.
        bool glued = !prev || isSymbol(*prev, "(") || isSymbol(*prev, ".") || isSymbol(t, ")") || isSymbol(t, ",") ||
                     isSymbol(t, ".") ||
                     (isSymbol(t, "(") && prev->kind == TokenKind::Word && !isClauseWord(*prev));
        if (!glued) out += ' ';
        switch (t.kind) {
            case TokenKind::Name: out += quote(t.text, '"'); break;
            // Dates leave as quoted text: #3/4/2024# becomes '2024-03-04 00:00:00'.
            case TokenKind::String:
            case TokenKind::Date: out += quote(t.text, '\''); break;
            default: out += t.text;
        }
        prev = &t;
    }
    return out;
}

}  // namespace db::jet
