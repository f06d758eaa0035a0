/*
 * Writes the triggers that keep a count and finds the kept number for a statement's condition.
 * Both halves start from tokenize: conditionOnRow turns the tokens back into SQL about one trigger
 * row, while normalisedCondition splits them into AND terms, renders and sorts them. keptCount
 * passes the statement's condition through the same normalisation as the stored ones, so a plain
 * comparison of texts decides whether they agree. The stored conditions are held with the
 * connection after the first reading, and a condition that cannot be split gets no kept number.
 */
#include "platform/db/counted_rows.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/db/schema.h"
#include "platform/db/select_parts.h"
#include "platform/db/statement_cache.h"

namespace db {
namespace {

// Word is anything written bare, a keyword as well as a column; Name is what stood in double
// quotes, backquotes or square brackets. Since the quotes are gone from the text, code that writes
// SQL from a token has to put them back according to its kind.
struct Token {
    enum Kind { Word, Name, String, Number, Symbol } kind;
    std::string text;  // Name and String: without quotes, doubled quotes undone
};

bool same(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isIdentifier(const Token& t) { return t.kind == Token::Word || t.kind == Token::Name; }
// A quoted name is refused here, so a column written "end" or [and] is not taken for the keyword.
bool isWord(const Token& t, std::string_view w) { return t.kind == Token::Word && same(t.text, w); }
bool isSymbol(const Token& t, std::string_view s) { return t.kind == Token::Symbol && t.text == s; }

// SQLite's tokens of an expression; nullopt for an unterminated quote or unbalanced brackets.
std::optional<std::vector<Token>> tokenize(std::string_view s) {
    std::vector<Token> out;
    int depth = 0;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : static_cast<char>(c);
            std::string text;
            size_t j = i + 1;
            for (;;) {
                if (j >= s.size()) return std::nullopt;
                if (s[j] == close) {
                    // A doubled quote stands for one of them: 'dell''anno' gives dell'anno. Square
                    // brackets have no such form, so the first ] closes the name.
                    if (close != ']' && j + 1 < s.size() && s[j + 1] == close) {
                        text += close;
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += s[j++];
            }
            out.push_back({c == '\'' ? Token::String : Token::Name, std::move(text)});
            i = j + 1;
        } else if (std::isalpha(c) || c == '_' || (c & 0x80)) {
            // Bytes from 0x80 up belong to the word, which keeps an accented UTF-8 letter inside
            // the name it is part of.
            size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_' || s[j] == '$' ||
                                    (s[j] & 0x80)))
                ++j;
            out.push_back({Token::Word, std::string(s.substr(i, j - i))});
            i = j;
        } else if (std::isdigit(c) || (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
            out.push_back({Token::Number, std::string(s.substr(i, j - i))});
            i = j;
        } else {
            // Two-character operators must stay one token: the writers below put a blank between
            // tokens, and "<>" taken apart would come back as "< >".
            static const char* const pairs[] = {"<>", "<=", ">=", "!=", "==", "||", "<<", ">>"};
            size_t n = 1;
            for (const char* p : pairs)
                if (s.substr(i, 2) == p) n = 2;
            if (c == '(') ++depth;
            // Checked at each closing bracket, so ")(" is refused although its brackets add up to
            // zero at the end.
            if (c == ')' && --depth < 0) return std::nullopt;
            out.push_back({Token::Symbol, std::string(s.substr(i, n))});
            i += n;
        }
    }
    if (depth != 0) return std::nullopt;
    return out;
}

std::string quoted(std::string_view text, char quote) {
    std::string out(1, quote);
    // A quote inside the text is doubled, the reverse of what tokenize undoes: dell'anno becomes
    // 'dell''anno'.
    for (char c : text) out += c == quote ? std::string(2, c) : std::string(1, c);
    return out + quote;
}

using Span = std::pair<size_t, size_t>;  // [first, last) of the tokens

// The span without the brackets around all of it.
Span withoutOuterBrackets(const std::vector<Token>& t, Span s) {
    while (s.second - s.first >= 2 && isSymbol(t[s.first], "(") && isSymbol(t[s.second - 1], ")")) {
        int depth = 0;
        size_t close = s.first;
        for (size_t i = s.first; i < s.second; ++i) {
            if (isSymbol(t[i], "(")) ++depth;
            if (isSymbol(t[i], ")") && --depth == 0) {
                close = i;
                break;
            }
        }
        // The first bracket must be closed by the last one. In "(a) or (b)" it closes at the third
        // token of seven, and stripping the ends would leave "a) or (b".
        if (close != s.second - 1) break;
        ++s.first;
        --s.second;
    }
    return s;
}

// The AND terms of the span, each a term of its own when it is itself a chain of AND terms in brackets.
void collectTerms(const std::vector<Token>& t, Span s, std::vector<Span>& terms) {
    s = withoutOuterBrackets(t, s);
    std::vector<Span> parts;
    int depth = 0;   // brackets and CASE … END
    bool between = false;  // the AND of a BETWEEN is its own
    bool orAtTop = false;
    size_t from = s.first;
    // Only words outside brackets and CASE divide the span. "a between 1 and 5 and b = 2" gives
    // two parts: the first "and" clears the flag set by "between", the second ends the part.
    for (size_t i = s.first; i < s.second; ++i) {
        const Token& k = t[i];
        if (isSymbol(k, "(") || isWord(k, "case")) ++depth;
        else if (isSymbol(k, ")") || isWord(k, "end")) --depth;
        else if (depth == 0 && isWord(k, "or")) orAtTop = true;
        else if (depth == 0 && isWord(k, "between")) between = true;
        else if (depth == 0 && isWord(k, "and")) {
            if (between) {
                between = false;
            } else {
                parts.push_back({from, i});
                from = i + 1;
            }
        }
    }
    parts.push_back({from, s.second});
    // AND binds tighter than OR, so in "a and b or c" the parts are not conditions that must all
    // hold, and the span stays one term. A span with a single part is a term as well, which is
    // where the recursion ends.
    if (orAtTop || parts.size() == 1) {
        terms.push_back(s);
        return;
    }
    // A part may hold a chain in brackets of its own: "a and (b and c)" gives the three terms a, b
    // and c. Parts are shorter than their span, so the calls come to an end.
    for (const Span& p : parts) collectTerms(t, p, terms);
}

// Text for comparing, not for running: [Tipo], "TIPO" and tipo all come out as tipo, without the
// quotes a name may need in SQL. String literals keep their case and their quotes, because 'C' and
// 'c' are different values.
std::string render(const std::vector<Token>& t, Span s) {
    std::string out;
    for (size_t i = s.first; i < s.second; ++i) {
        if (!out.empty()) out += ' ';
        switch (t[i].kind) {
            case Token::Word:
            case Token::Name: out += lower(t[i].text); break;
            case Token::String: out += quoted(t[i].text, '\''); break;
            case Token::Number:
            case Token::Symbol: out += t[i].text; break;
        }
    }
    return out;
}

// One name for each event of a count, such as _count_PagateClienti_insert.
std::string triggerName(const CountedRowsDef& c, std::string_view event) {
    return std::string(kCountTriggerPrefix) + c.name + "_" + std::string(event);
}

// The names the archive keeps counts for, each with its table and its condition in normalised form.
struct KeptCounts {
    struct Entry {
        std::string table, name, condition;
    };
    std::vector<Entry> entries;
};

std::shared_ptr<const KeptCounts> keptCounts(sqlite3* db) {
    // The key begins with a control character, which keeps it apart from the text of any
    // statement.
    static const std::string key = "\x01kept counts";
    if (auto kept = describedStatement(db, key)) return std::static_pointer_cast<const KeptCounts>(kept);
    auto kept = std::make_shared<KeptCounts>();
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("SELECT name, tbl, condition FROM ") + kCountsTable;
    // In an archive without the counts table the preparation fails and the list stays empty. That
    // empty list is kept too, so the question is not put again for each statement.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The text is copied at once: SQLite's pointer holds only until the statement moves
            // on. A null column reads as empty text.
            auto text = [&](int c) {
                const unsigned char* v = sqlite3_column_text(st, c);
                return v ? std::string(reinterpret_cast<const char*>(v)) : std::string();
            };
            const std::string table = text(1);
            // A stored condition that cannot be normalised is left out, so no statement is ever
            // answered from it.
            if (auto condition = normalisedCondition(text(2), table))
                kept->entries.push_back({table, text(0), std::move(*condition)});
        }
    }
    sqlite3_finalize(st);
    keepDescription(db, key, kept);
    return kept;
}

}  // namespace

std::optional<std::string> normalisedCondition(std::string_view condition, std::string_view tableName,
                                               std::string_view alias) {
    const auto scanned = tokenize(condition);
    if (!scanned) return std::nullopt;
    std::vector<Token> t;
    for (size_t i = 0; i < scanned->size(); ++i) {
        const Token& k = (*scanned)[i];
        const bool own = isIdentifier(k) && (same(k.text, tableName) || (!alias.empty() && same(k.text, alias)));
        // The name counts as a qualifier only with a dot and another name after it. With the alias
        // f, "f.Tipo" becomes "Tipo", while a column that has the same name as its table stays.
        if (own && i + 2 < scanned->size() && isSymbol((*scanned)[i + 1], ".") && isIdentifier((*scanned)[i + 2])) {
            ++i;  // the qualifier of one of the table's own columns
            continue;
        }
        t.push_back(k);
    }
    std::vector<Span> spans;
    // Blank text has no tokens and still gives one empty term, so its normal form is "()" and not
    // an empty string.
    collectTerms(t, {0, t.size()}, spans);
    std::vector<std::string> terms;
    // Brackets around each term keep an OR inside it from mixing with the joining "and". "Tipo <>
    // 'C' AND DataPagamento IS NOT NULL" becomes "(datapagamento is not null) and (tipo <> 'C')"
    // once sorted, whichever term was written first.
    for (const Span& s : spans) terms.push_back("(" + render(t, withoutOuterBrackets(t, s)) + ")");
    std::sort(terms.begin(), terms.end());
    std::string out;
    for (const std::string& term : terms) out += (out.empty() ? "" : " and ") + term;
    return out;
}

std::string conditionOnRow(std::string_view condition, const TableDef& table, std::string_view row) {
    const auto scanned = tokenize(condition);
    // A condition that cannot be split goes back unchanged, with no column tied to the row.
    if (!scanned) return std::string(condition);
    const std::vector<Token>& t = *scanned;
    std::string out;
    for (size_t i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        if (!out.empty()) out += ' ';
        // A qualifier of the table's own: the column after it is the row's.
        if (isIdentifier(k) && same(k.text, table.name) && i + 2 < t.size() && isSymbol(t[i + 1], ".") &&
            isIdentifier(t[i + 2]) && table.findColumn(t[i + 2].text)) {
            // The name is taken from the table's declaration, so the spelling and quoting used in
            // the condition do not matter here.
            out += std::string(row) + "." + quoteIdentifier(table.findColumn(t[i + 2].text)->name);
            i += 2;
            continue;
        }
        // A name after a dot belongs to whatever stands before the dot, and a name before "(" is a
        // function. Both may coincide with a column of the table and must not be given the row's
        // prefix.
        const bool qualified = i > 0 && isSymbol(t[i - 1], ".");
        const bool call = i + 1 < t.size() && isSymbol(t[i + 1], "(");
        if (isIdentifier(k) && !qualified && !call && table.findColumn(k.text)) {
            out += std::string(row) + "." + quoteIdentifier(table.findColumn(k.text)->name);
            continue;
        }
        switch (k.kind) {
            case Token::Word:
            case Token::Number:
            case Token::Symbol: out += k.text; break;
            // Names that are not the table's columns go back in double quotes, whichever of the
            // three quotings they had.
            case Token::Name: out += quoted(k.text, '"'); break;
            case Token::String: out += quoted(k.text, '\''); break;
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> countTriggers(const CountedRowsDef& c, const TableDef& table) {
    // In brackets, so that the whole condition stays one operand wherever the triggers place it.
    const std::string onNew = "(" + conditionOnRow(c.condition, table, "NEW") + ")";
    const std::string onOld = "(" + conditionOnRow(c.condition, table, "OLD") + ")";
    const std::string on = " ON " + quoteIdentifier(table.name);
    const std::string counts = std::string("UPDATE ") + kCountsTable + " SET n = n ";
    const std::string where = " WHERE name = " + quoted(c.name, '\'') + "; END";
    // An update counts only when a column of the condition is written and the row moves in or out of it.
    std::string columns;
    // Tokens are matched by name alone, so a column that merely shares its name with something
    // else in the condition is listed too. That makes the trigger fire more often but leaves the
    // count right, since its WHEN still compares both states of the row.
    if (const auto t = tokenize(c.condition))
        for (const ColumnDef& column : table.columns)
            if (std::any_of(t->begin(), t->end(), [&](const Token& k) { return isIdentifier(k) && same(k.text, column.name); }))
                columns += (columns.empty() ? "" : ", ") + quoteIdentifier(column.name);
    // When no column is recognised the trigger is written without OF and fires for an update of
    // any column.
    const std::string of = columns.empty() ? std::string() : " OF " + columns;
    // CASE turns a condition that is NULL into 0, as a WHERE would leave the row out. With "Tipo
    // <> 'C'", a Tipo going from NULL to 'A' gives 0 before and 1 after, so n grows by one;
    // comparing the bare conditions would give NULL and the trigger would not run.
    const std::string inNew = "(CASE WHEN " + onNew + " THEN 1 ELSE 0 END)";
    const std::string inOld = "(CASE WHEN " + onOld + " THEN 1 ELSE 0 END)";
    auto create = [](const std::string& name) { return "CREATE TRIGGER " + quoteIdentifier(name) + " AFTER "; };
    // An insert or delete changes n by one when its row meets the condition. An update adds the
    // new state and subtracts the old: 1 - 0 for a row that comes in, 0 - 1 for one that leaves.
    return {{triggerName(c, "insert"), create(triggerName(c, "insert")) + "INSERT" + on + " WHEN " + onNew +
                                           " BEGIN " + counts + "+ 1" + where},
            {triggerName(c, "delete"), create(triggerName(c, "delete")) + "DELETE" + on + " WHEN " + onOld +
                                           " BEGIN " + counts + "- 1" + where},
            {triggerName(c, "update"), create(triggerName(c, "update")) + "UPDATE" + of + on + " WHEN " + inNew +
                                           " <> " + inOld + " BEGIN " + counts + "+ " + inNew + " - " + inOld + where}};
}

std::optional<long long> keptCount(sqlite3* db, std::string_view table, std::string_view alias,
                                   std::string_view condition) {
    // Held here: taking a statement may find the schema changed and let go of what the connection kept.
    const std::shared_ptr<const KeptCounts> held = keptCounts(db);
    const KeptCounts& kept = *held;
    // Asked before normalising, so an archive that keeps no counts does not pay for splitting the
    // condition.
    if (kept.entries.empty()) return std::nullopt;
    const std::optional<std::string> wanted = normalisedCondition(condition, table, alias);
    if (!wanted) return std::nullopt;
    // Table names are compared without regard to case. The conditions are compared exactly, as
    // both are already in normal form.
    const auto it = std::find_if(kept.entries.begin(), kept.entries.end(), [&](const KeptCounts::Entry& e) {
        return same(e.table, table) && e.condition == *wanted;
    });
    if (it == kept.entries.end()) return std::nullopt;
    sqlite3_stmt* st = takeStatement(db, std::string("SELECT n FROM ") + kCountsTable + " WHERE name = ?1");
    if (!st) return std::nullopt;
    sqlite3_bind_text(st, 1, it->name.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<long long> n;
    // The number is read before the statement is given back. If the row is absent the result stays
    // empty, which the caller can tell from a count of zero.
    if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
    releaseStatement(st);
    return n;
}

}  // namespace db
