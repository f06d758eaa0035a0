// Jet SQL to SQLite: the statement is tokenized once, its parentheses make a tree of items, and each level
// of the tree gets the same small rewrites; statements whose shape differs (joined UPDATE, DELETE *, DDL)
// are then rearranged at the top level.
#include "platform/db/jet_sql.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/db/jet_ddl.h"
#include "platform/db/jet_tokens.h"

namespace db {
namespace {

using jet::isSymbol;
using jet::isWord;
using jet::Token;
using jet::TokenKind;

// A token, or a parenthesised group of items (token then holds the "(").
struct Item {
    Token token;
    std::vector<Item> inner;
    bool group = false;
};
using Seq = std::vector<Item>;

Item word(std::string text) { return {{TokenKind::Word, std::move(text)}, {}, false}; }
Item symbol(std::string text) { return {{TokenKind::Symbol, std::move(text)}, {}, false}; }
Item group(Seq inner) { return {{TokenKind::Symbol, "("}, std::move(inner), true}; }

bool isWord(const Item& it, std::string_view w) { return !it.group && jet::isWord(it.token, w); }
bool isSymbol(const Item& it, std::string_view s) { return !it.group && jet::isSymbol(it.token, s); }
std::string_view identifier(const Item& it) { return it.group ? std::string_view() : jet::identifier(it.token); }

// Deeper parentheses than any statement of the suite writes; the tree and its rewrites recurse once a level.
constexpr int kMaxNesting = 200;

Seq buildTree(const std::vector<Token>& tokens, size_t& i, int depth, std::string_view sql) {
    const bool nested = depth > 0;
    Seq seq;
    while (i < tokens.size()) {
        const Token& t = tokens[i++];
        if (jet::isSymbol(t, "(")) {
            if (depth == kMaxNesting)
                jet::fail("Troppi livelli di parentesi nell'SQL (al massimo " + std::to_string(kMaxNesting) + ")", sql);
            seq.push_back(group(buildTree(tokens, i, depth + 1, sql)));
        } else if (jet::isSymbol(t, ")")) {
            if (!nested) jet::fail("Parentesi chiusa senza la sua aperta", sql);
            return seq;
        } else {
            seq.push_back({t, {}, false});
        }
    }
    if (nested) jet::fail("Parentesi aperta senza la sua chiusa", sql);
    return seq;
}

void flatten(const Seq& seq, std::vector<Token>& out) {
    for (const Item& it : seq) {
        out.push_back(it.token);
        if (!it.group) continue;
        flatten(it.inner, out);
        out.push_back({TokenKind::Symbol, ")"});
    }
}

std::string render(const Seq& seq) {
    std::vector<Token> tokens;
    flatten(seq, tokens);
    return jet::render(tokens);
}

std::vector<Seq> split(const Seq& seq, std::string_view separator) {
    std::vector<Seq> parts(1);
    for (const Item& it : seq) {
        if (isSymbol(it, separator))
            parts.emplace_back();
        else
            parts.back().push_back(it);
    }
    return parts;
}

Seq join(const std::vector<Seq>& parts, const Item& separator) {
    Seq out;
    for (const Seq& part : parts) {
        if (!out.empty()) out.push_back(separator);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

bool anyWordOf(std::string_view w, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* x) { return jet::sameIdentifier(w, x); });
}

// SELECT [DISTINCT] TOP n …  →  SELECT [DISTINCT] … LIMIT n, the LIMIT after everything the caller appended.
void moveTopToLimit(Seq& seq, std::string_view sql) {
    if (seq.empty() || !isWord(seq[0], "SELECT")) return;
    size_t i = 1;
    if (i < seq.size() && (isWord(seq[i], "DISTINCT") || isWord(seq[i], "ALL"))) ++i;
    if (i >= seq.size() || !isWord(seq[i], "TOP")) return;
    if (i + 1 >= seq.size() || seq[i + 1].group || seq[i + 1].token.kind != TokenKind::Number)
        jet::unsupported("TOP senza un numero", sql);
    if (i + 2 < seq.size() && isWord(seq[i + 2], "PERCENT")) jet::unsupported("TOP … PERCENT", sql);
    Item count = seq[i + 1];
    seq.erase(seq.begin() + i, seq.begin() + i + 2);
    seq.push_back(word("LIMIT"));
    seq.push_back(count);
}

// IIf(c, a, b) → (CASE WHEN c THEN a ELSE b END); Nz(x, y) → coalesce(x, y); aggregates and Year/Month/Day
// (registered functions) stay; any other function is refused by name.
void rewriteCall(Seq& seq, size_t i, std::string_view sql) {
    const std::string name = seq[i].token.text;
    const std::vector<Seq> args = split(seq[i + 1].inner, ",");
    if (anyWordOf(name, {"Max", "Min", "Sum", "Count", "Avg", "Year", "Month", "Day"})) return;
    if (jet::sameIdentifier(name, "IIf")) {
        if (args.size() != 3) jet::fail("IIf vuole tre argomenti", sql);
        Seq e{word("CASE"), word("WHEN")};
        e.insert(e.end(), args[0].begin(), args[0].end());
        e.push_back(word("THEN"));
        e.insert(e.end(), args[1].begin(), args[1].end());
        e.push_back(word("ELSE"));
        e.insert(e.end(), args[2].begin(), args[2].end());
        e.push_back(word("END"));
        seq[i] = group(std::move(e));
        seq.erase(seq.begin() + i + 1);
        return;
    }
    if (jet::sameIdentifier(name, "Nz") && args.size() == 2) {
        seq[i].token.text = "coalesce";
        return;
    }
    jet::unsupported("funzione " + name + "()", sql);
}

// Booleans, @@IDENTITY, function calls, and the words of constructs SQLite has no form for.
void rewriteWords(Seq& seq, std::string_view sql) {
    for (size_t i = 0; i < seq.size(); ++i) {
        Item& it = seq[i];
        if (it.group) continue;
        if (it.token.kind == TokenKind::Identity) {
            it = word("last_insert_rowid");
            seq.insert(seq.begin() + i + 1, group({}));
            if (i + 2 >= seq.size() || !isWord(seq[i + 2], "AS")) {
                seq.insert(seq.begin() + i + 2, word("AS"));
                seq.insert(seq.begin() + i + 3, word("ID"));
            }
            continue;
        }
        if (it.token.kind != TokenKind::Word) continue;
        const bool qualified =
            (i > 0 && isSymbol(seq[i - 1], ".")) || (i + 1 < seq.size() && isSymbol(seq[i + 1], "."));
        const bool call = i + 1 < seq.size() && seq[i + 1].group;
        const std::string& w = it.token.text;
        if (qualified) continue;
        if (anyWordOf(w, {"true", "false"})) {
            it.token = {TokenKind::Number, jet::sameIdentifier(w, "true") ? "1" : "0"};
        } else if (anyWordOf(w, {"TRANSFORM", "PIVOT", "DISTINCTROW", "PARAMETERS", "MOD", "EQV", "IMP", "XOR"})) {
            jet::unsupported(w, sql);
        } else if (isWord(it, "INTO") && !(i > 0 && isWord(seq[i - 1], "INSERT"))) {
            jet::unsupported("SELECT … INTO", sql);
        } else if (call && (!jet::isClauseWord(it.token) || anyWordOf(w, {"Left", "Right"})) &&
                   !(i > 0 && isWord(seq[i - 1], "INTO"))) {
            rewriteCall(seq, i, sql);
        }
    }
}

// Jet's "/" always divides in floating point; SQLite divides integers as integers. "a / b" becomes
// "a * 1.0 / b": "*" and "/" group left to right at one precedence, so the multiplication applies to
// exactly the left operand of the division.
void floatDivision(Seq& seq) {
    for (size_t i = 0; i < seq.size(); ++i) {
        if (!isSymbol(seq[i], "/")) continue;
        seq.insert(seq.begin() + i, {symbol("*"), {{TokenKind::Number, "1.0"}, {}, false}});
        i += 2;
    }
}

// An operand of "&" ends at a comparison, a comma or a keyword ("&" binds looser than arithmetic).
bool endsOperand(const Item& it) {
    if (it.group) return false;
    static const std::array<const char*, 8> ops = {",", "=", "<>", "<", ">", "<=", ">=", "!="};
    return jet::isClauseWord(it.token) ||
           std::any_of(ops.begin(), ops.end(), [&](const char* op) { return isSymbol(it, op); });
}

// A text literal, or the placeholder of a text value (Parameters names those ":jt…").
bool textLiteral(const Token& t) {
    return t.kind == TokenKind::String || (t.kind == TokenKind::Parameter && t.text.rfind(":jt", 0) == 0);
}

// a & b & c → a' || b' || c'. Jet's "&" takes Null as empty text and writes numbers and dates as the
// workstation does; every operand except a text literal goes through jet_text(), which does that.
// A value reaching jet_text() as text of exactly the stored date-time form "yyyy-mm-dd hh:mm:ss" is
// taken as a date (the archive keeps every date-time in that form), so a date column, a #…# literal or a
// Max() of dates all read as dd/mm/yyyy; a text literal (or a text value bound to a
// placeholder) is never looked at.
void rewriteConcatenation(Seq& seq, std::string_view sql) {
    if (std::none_of(seq.begin(), seq.end(), [](const Item& it) { return isSymbol(it, "&"); })) return;
    Seq out, operand;
    auto flush = [&] {
        if (std::any_of(operand.begin(), operand.end(), [](const Item& it) { return isSymbol(it, "&"); })) {
            std::vector<Seq> parts = split(operand, "&");
            for (Seq& part : parts) {
                if (part.empty()) jet::fail("Operando mancante accanto a &", sql);
                if (part.size() == 1 && !part[0].group && textLiteral(part[0].token)) continue;
                part = Seq{word("jet_text"), group(std::move(part))};
            }
            operand = join(parts, symbol("||"));
        }
        out.insert(out.end(), operand.begin(), operand.end());
        operand.clear();
    };
    for (Item& it : seq) {
        if (endsOperand(it)) {
            flush();
            out.push_back(std::move(it));
        } else {
            operand.push_back(std::move(it));
        }
    }
    flush();
    seq = std::move(out);
}

void rewriteExpressions(Seq& seq, std::string_view sql) {
    for (Item& it : seq)
        if (it.group) rewriteExpressions(it.inner, sql);
    moveTopToLimit(seq, sql);
    rewriteWords(seq, sql);
    floatDivision(seq);
    rewriteConcatenation(seq, sql);
}

size_t findWord(const Seq& seq, std::string_view w, size_t from = 0) {
    for (size_t i = from; i < seq.size(); ++i)
        if (isWord(seq[i], w)) return i;
    return seq.size();
}

// UPDATE a INNER JOIN b ON c SET x.col = e … [WHERE w]  →  UPDATE x SET col = e … FROM <the others>
// WHERE (c) AND (w). The target is the table the SET columns name, first or joined.
std::string translateUpdate(Seq seq, std::string_view sql) {
    const size_t set = findWord(seq, "SET");
    if (set == seq.size()) jet::fail("UPDATE senza SET", sql);
    const size_t where = findWord(seq, "WHERE", set);
    Seq tables;
    std::vector<Seq> conditions;
    size_t i = 1;
    auto takeTable = [&] {
        if (i >= set || identifier(seq[i]).empty()) jet::unsupported("UPDATE senza una tabella semplice", sql);
        tables.push_back(seq[i++]);
    };
    takeTable();
    while (i < set) {
        if (isWord(seq[i], "INNER")) ++i;
        if (i >= set || !isWord(seq[i], "JOIN"))
            jet::unsupported("UPDATE con " + render(Seq(seq.begin() + i, seq.begin() + std::min(i + 2, set))), sql);
        ++i;
        takeTable();
        if (i >= set || !isWord(seq[i], "ON")) jet::fail("JOIN senza ON nell'UPDATE", sql);
        Seq condition;
        for (++i; i < set && !anyWordOf(identifier(seq[i]), {"INNER", "JOIN", "LEFT", "RIGHT"}); ++i)
            condition.push_back(seq[i]);
        conditions.push_back(std::move(condition));
    }

    std::vector<Seq> assignments = split(Seq(seq.begin() + set + 1, seq.begin() + where), ",");
    std::string target;
    for (Seq& a : assignments) {
        if (a.size() < 4 || identifier(a[0]).empty() || !isSymbol(a[1], ".") || !isSymbol(a[3], "=")) continue;
        const std::string qualifier(identifier(a[0]));
        if (!target.empty() && !jet::sameIdentifier(target, qualifier))
            jet::unsupported("UPDATE di colonne di tabelle diverse", sql);
        target = qualifier;
        a.erase(a.begin(), a.begin() + 2);  // SQLite takes the SET columns unqualified
    }
    if (target.empty()) {
        if (tables.size() > 1) jet::unsupported("UPDATE con JOIN e colonne di SET senza tabella", sql);
        target = identifier(tables[0]);
    }
    auto isTarget = [&](const Item& t) { return jet::sameIdentifier(identifier(t), target); };
    const auto targetTable = std::find_if(tables.begin(), tables.end(), isTarget);
    if (targetTable == tables.end()) jet::fail("UPDATE: la tabella " + target + " non è nell'istruzione", sql);

    Seq out{word(seq[0].token.text), *targetTable, word(seq[set].token.text)};
    Seq list = join(assignments, symbol(","));
    out.insert(out.end(), list.begin(), list.end());
    std::vector<Seq> others;
    for (const Item& t : tables)
        if (!isTarget(t)) others.push_back({t});
    if (!others.empty()) {
        out.push_back(word("FROM"));
        Seq from = join(others, symbol(","));
        out.insert(out.end(), from.begin(), from.end());
    }
    if (where < seq.size()) conditions.emplace_back(seq.begin() + where + 1, seq.end());
    const Item whereWord = where < seq.size() ? seq[where] : word("WHERE");
    if (conditions.size() == 1 && others.empty()) {
        out.push_back(whereWord);
        out.insert(out.end(), conditions[0].begin(), conditions[0].end());
    } else if (!conditions.empty()) {
        std::vector<Seq> grouped;
        for (Seq& c : conditions) grouped.push_back({group(std::move(c))});
        out.push_back(whereWord);
        Seq all = join(grouped, word("AND"));
        out.insert(out.end(), all.begin(), all.end());
    }
    return render(out);
}

// DELETE * FROM t … and DELETE t.* FROM t … → DELETE FROM t …; one table only.
std::string translateDelete(Seq seq, std::string_view sql) {
    if (seq.size() > 1 && isSymbol(seq[1], "*"))
        seq.erase(seq.begin() + 1);
    else if (seq.size() > 3 && !identifier(seq[1]).empty() && isSymbol(seq[2], ".") && isSymbol(seq[3], "*"))
        seq.erase(seq.begin() + 1, seq.begin() + 4);
    if (seq.size() < 3 || !isWord(seq[1], "FROM") || identifier(seq[2]).empty()) jet::fail("DELETE senza FROM", sql);
    if (seq.size() > 3 && !isWord(seq[3], "WHERE")) jet::unsupported("DELETE su più tabelle", sql);
    return render(seq);
}

}  // namespace

std::string translateJet(std::string_view jetSql) {
    std::vector<Token> tokens = jet::tokenize(jetSql);
    while (!tokens.empty() && jet::isSymbol(tokens.back(), ";")) tokens.pop_back();
    if (tokens.empty()) jet::fail("Istruzione SQL vuota", jetSql);
    if (std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return jet::isSymbol(t, ";"); }))
        jet::unsupported("più istruzioni in un testo", jetSql);
    const Token& head = tokens[0];
    if (jet::isWord(head, "CREATE") || jet::isWord(head, "ALTER") || jet::isWord(head, "DROP"))
        return jet::translateDdl(tokens, jetSql);
    const bool select = jet::isWord(head, "SELECT") || jet::isSymbol(head, "(");
    if (!select && !jet::isWord(head, "INSERT") && !jet::isWord(head, "UPDATE") && !jet::isWord(head, "DELETE"))
        jet::unsupported(head.text, jetSql);
    size_t i = 0;
    Seq seq = buildTree(tokens, i, 0, jetSql);
    rewriteExpressions(seq, jetSql);
    if (jet::isWord(head, "UPDATE")) return translateUpdate(std::move(seq), jetSql);
    if (jet::isWord(head, "DELETE")) return translateDelete(std::move(seq), jetSql);
    return render(seq);
}

bool returnsRows(std::string_view jetSql) {
    size_t i = 0;
    while (i < jetSql.size() && (std::isspace(static_cast<unsigned char>(jetSql[i])) || jetSql[i] == '(')) ++i;
    std::string head;
    while (i < jetSql.size() && std::isalpha(static_cast<unsigned char>(jetSql[i])))
        head += static_cast<char>(std::tolower(static_cast<unsigned char>(jetSql[i++])));
    return head == "select";
}

}  // namespace db
