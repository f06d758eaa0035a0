/*
 * Cuts a plain SELECT into its clauses without building a syntax tree, and gives nullopt when the
 * statement does not fit the expected form from start to end. scan turns the text into pieces with
 * offsets and a parenthesis depth; analyseSelect then walks them with one index, through the
 * columns, the FROM item with its LEFT JOINs, WHERE, ORDER BY and LIMIT. Depth 0 tells the
 * statement's own keywords and commas from those inside subqueries and calls. Clauses are copied
 * from the original text by offset, so spacing and quoting come back as written.
 */
#include "platform/db/select_parts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace db {
namespace {

// Holds a view into the scanned statement, so a piece must not outlive that text.
struct Piece {
    enum Kind { Word, Quoted, String, Number, Symbol } kind;
    std::string_view text;  // for Quoted: the name without its quotes (doubled quotes left as they are)
    // For quoted pieces these take in the quotes, which text leaves out: "ab" at offset 0 has
    // begin 0 and end 4.
    size_t begin, end;      // offsets in the statement
    int depth;              // parentheses around it
};

bool same(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Quoted names never match here, so a column written "from" or [group] is not taken for a keyword.
bool isWord(const Piece& p, std::string_view w) { return p.kind == Piece::Word && same(p.text, w); }
bool isSymbol(const Piece& p, char c) { return p.kind == Piece::Symbol && p.text.size() == 1 && p.text[0] == c; }

// Splits the statement into pieces; nullopt for an unterminated quote or unbalanced parentheses.
std::optional<std::vector<Piece>> scan(std::string_view s) {
    std::vector<Piece> out;
    int depth = 0;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            size_t j = i + 1;
            for (;;) {
                j = s.find(close, j);
                if (j == std::string_view::npos) return std::nullopt;
                // A doubled quote is part of the content: 'it''s' is one piece with the text
                // it''s. Brackets have no such doubling, so a bracketed name ends at the first ].
                if (close != ']' && j + 1 < s.size() && s[j + 1] == close) {
                    j += 2;
                    continue;
                }
                break;
            }
            out.push_back({c == '\'' ? Piece::String : Piece::Quoted, s.substr(i + 1, j - i - 1), i, j + 1, depth});
            i = j + 1;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80)) {
            size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_' || s[j] == '$' ||
                                    (s[j] & 0x80)))
                ++j;
            out.push_back({Piece::Word, s.substr(i, j - i), i, j, depth});
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // Letters and dots are taken too, which keeps 1.5e3 or 0x1F in one piece; a Number is
            // therefore not always plain digits.
            size_t j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
            out.push_back({Piece::Number, s.substr(i, j - i), i, j, depth});
            i = j;
        } else {
            if (c == ')' && --depth < 0) return std::nullopt;
            // An opening parenthesis has the depth outside it, a closing one the depth inside: the
            // pieces of (a) have depths 0, 1, 1.
            out.push_back({Piece::Symbol, s.substr(i, 1), i, i + 1, c == ')' ? depth + 1 : depth});
            if (c == '(') ++depth;
            ++i;
        }
    }
    if (depth != 0) return std::nullopt;
    return out;
}

bool isAggregate(std::string_view name) {
    static const std::array<const char*, 8> names = {"count", "sum",          "total",      "avg",
                                                     "min",   "group_concat", "string_agg", "max"};
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return same(name, n); });
}

// An aggregate call or a window among the pieces [from, to).
bool aggregates(const std::vector<Piece>& p, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        // OVER alone is enough, so window functions missing from the aggregate names, such as
        // row_number, are caught as well.
        if (isWord(p[i], "over")) return true;
        // The parenthesis must follow directly, so a column merely called count or total passes.
        if (p[i].kind == Piece::Word && isAggregate(p[i].text) && i + 1 < to && isSymbol(p[i + 1], '(')) return true;
    }
    return false;
}

// Words that end the FROM item; an alias is none of them.
bool endsItem(const Piece& p) {
    static const std::array<const char*, 20> words = {
        "where",  "order", "limit", "group", "having",  "join",    "left",   "right",   "full",  "inner",
        "cross",  "natural", "outer", "union", "intersect", "except", "window", "indexed", "not", "on"};
    // Without this test the LEFT in "t LEFT JOIN u" would be read as the alias of t. A quoted
    // "left" is still accepted as an alias.
    return p.kind == Piece::Word && std::any_of(words.begin(), words.end(), [&](const char* w) { return same(p.text, w); });
}

}  // namespace

std::string quoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The index i moves forward through the pieces and each stage starts where the one before stopped.
// The result holds copies, so it stays valid after sql is gone.
std::optional<SelectParts> analyseSelect(std::string_view sql) {
    const auto scanned = scan(sql);
    if (!scanned) return std::nullopt;
    std::vector<Piece> p = *scanned;
    while (!p.empty() && isSymbol(p.back(), ';') && p.back().depth == 0) p.pop_back();
    if (p.empty() || !isWord(p[0], "select")) return std::nullopt;
    size_t i = 1;
    if (i < p.size() && isWord(p[i], "distinct")) return std::nullopt;
    if (i < p.size() && isWord(p[i], "all")) ++i;
    const size_t columnsFrom = i;
    while (i < p.size() && !(p[i].depth == 0 && isWord(p[i], "from"))) ++i;
    // The column range is searched at all depths, so an aggregate inside a scalar subquery also
    // makes the statement refused.
    if (i == p.size() || i == columnsFrom || aggregates(p, columnsFrom, i)) return std::nullopt;
    // At depth 0 these words belong to the statement itself; a GROUP BY inside a subquery of the
    // WHERE condition does not matter.
    for (size_t k = 0; k < p.size(); ++k)
        if (p[k].depth == 0 && (isWord(p[k], "union") || isWord(p[k], "intersect") || isWord(p[k], "except") ||
                                isWord(p[k], "group") || isWord(p[k], "having") || isWord(p[k], "window")))
            return std::nullopt;

    SelectParts parts;
    parts.columns = std::string(sql.substr(p[columnsFrom].begin, p[i - 1].end - p[columnsFrom].begin));
    ++i;  // FROM
    // The item: the table, with its alias, in as many parentheses as it has LEFT JOINs after it.
    int open = 0;
    // Taken before the opening parentheses are skipped, so that source keeps them and stays
    // balanced.
    const size_t sourceFrom = i;
    while (i < p.size() && isSymbol(p[i], '(')) ++open, ++i;
    struct Item {
        std::string_view table, alias;
    };
    // Reads a table name and optional alias at k and moves k past them. A SELECT here means a
    // subquery and is refused.
    auto item = [&](size_t& k) -> std::optional<Item> {
        if (k >= p.size() || (p[k].kind != Piece::Word && p[k].kind != Piece::Quoted) || endsItem(p[k]) ||
            isWord(p[k], "select"))
            return std::nullopt;
        const Piece& table = p[k];
        // scan leaves doubled quotes in the text, so a""b would not be the real name and
        // quoteIdentifier would double its quotes again.
        if (table.kind == Piece::Quoted && table.text.find('"') != std::string_view::npos) return std::nullopt;
        Item it{table.text, {}};
        ++k;
        if (k < p.size() && isSymbol(p[k], '.')) return std::nullopt;  // another schema's table
        if (k < p.size() && isWord(p[k], "as")) ++k;
        if (k < p.size() && (p[k].kind == Piece::Word || p[k].kind == Piece::Quoted) && !endsItem(p[k])) {
            if (p[k].kind == Piece::Quoted && p[k].text.find('"') != std::string_view::npos) return std::nullopt;
            it.alias = p[k].text;
            ++k;
        }
        return it;
    };
    auto isName = [](const Piece& x) { return x.kind == Piece::Word || x.kind == Piece::Quoted; };
    const auto base = item(i);
    if (!base) return std::nullopt;
    parts.table = std::string(base->table);
    // An alias replaces the table's name for the rest of the statement, so the join conditions are
    // matched against it.
    const std::string_view baseName = base->alias.empty() ? base->table : base->alias;
    parts.qualifier = quoteIdentifier(baseName);
    std::vector<std::string_view> known = {baseName};
    size_t sourceEnd = p[i - 1].end;
    for (;;) {
        while (open > 0 && i < p.size() && isSymbol(p[i], ')')) --open, sourceEnd = p[i++].end;
        // Another kind of join or a comma also stops the loop here, and is then refused by the
        // final check that all pieces were used.
        if (!(i < p.size() && isWord(p[i], "left"))) break;
        ++i;
        if (i < p.size() && isWord(p[i], "outer")) ++i;
        if (!(i < p.size() && isWord(p[i], "join"))) return std::nullopt;
        ++i;
        const auto joined = item(i);
        if (!joined || !(i < p.size() && isWord(p[i], "on"))) return std::nullopt;
        ++i;
        // ON a.x = b.y, one side naming the joined table, the other a table before it.
        if (i + 7 > p.size() || !isName(p[i]) || !isSymbol(p[i + 1], '.') || !isName(p[i + 2]) ||
            !isSymbol(p[i + 3], '=') || !isName(p[i + 4]) || !isSymbol(p[i + 5], '.') || !isName(p[i + 6]))
            return std::nullopt;
        // The seven pieces are a . x = b . y; another dot would make the last name a qualifier and
        // not the column.
        if (i + 7 < p.size() && isSymbol(p[i + 7], '.')) return std::nullopt;
        const std::string_view name = joined->alias.empty() ? joined->table : joined->alias;
        const bool before = std::any_of(known.begin(), known.end(), [&](std::string_view k) { return same(k, name); });
        // A repeated name would leave it unclear which table a condition means; joining a table to
        // itself needs an alias.
        if (before) return std::nullopt;
        auto isKnown = [&](const Piece& q) {
            return std::any_of(known.begin(), known.end(), [&](std::string_view k) { return same(k, q.text); });
        };
        // Points at the column on the joined table's side, whichever way round it is written. For
        // c joined by ON t.cust = c.id, the second test matches and own is id.
        const Piece* own = nullptr;
        if (same(p[i].text, name) && isKnown(p[i + 4])) own = &p[i + 2];
        else if (same(p[i + 4].text, name) && isKnown(p[i])) own = &p[i + 6];
        if (!own || own->text.find('"') != std::string_view::npos) return std::nullopt;
        parts.joins.push_back({std::string(joined->table), quoteIdentifier(name), std::string(own->text)});
        // Added after the condition is checked, so c.a = c.b cannot pass as a link to an earlier
        // table.
        known.push_back(name);
        sourceEnd = p[i + 6].end;
        i += 7;
    }
    // Happens when something other than a LEFT JOIN follows inside the parentheses, as in FROM (t,
    // u).
    if (open != 0) return std::nullopt;
    parts.source = std::string(sql.substr(p[sourceFrom].begin, sourceEnd - p[sourceFrom].begin));

    // What follows the item: WHERE, ORDER BY and LIMIT, each at most once and in this order.
    auto clauseEnd = [&](size_t from, std::initializer_list<const char*> enders) {
        size_t k = from;
        // Stops at the first ender at depth 0, or at the end of the pieces, so an ORDER BY or
        // LIMIT inside a subquery stays within the clause.
        while (k < p.size() &&
               !(p[k].depth == 0 && std::any_of(enders.begin(), enders.end(), [&](const char* w) { return isWord(p[k], w); })))
            ++k;
        return k;
    };
    // The statement's text over the pieces [from, to), or an empty string when there are none.
    auto text = [&](size_t from, size_t to) {
        return from >= to ? std::string() : std::string(sql.substr(p[from].begin, p[to - 1].end - p[from].begin));
    };
    if (i < p.size() && isWord(p[i], "where")) {
        const size_t end = clauseEnd(i + 1, {"order", "limit"});
        if (end == i + 1) return std::nullopt;
        parts.where = text(i + 1, end);
        i = end;
    }
    if (i < p.size() && isWord(p[i], "order")) {
        if (i + 1 >= p.size() || !isWord(p[i + 1], "by")) return std::nullopt;
        const size_t end = clauseEnd(i + 2, {"limit"});
        if (end == i + 2 || aggregates(p, i + 2, end)) return std::nullopt;
        parts.orderBy = text(i + 2, end);
        // Start of the last term, just after the last comma at depth 0. In "a DESC, f(b, c)" the
        // comma inside f does not count, so the last term is f(b, c) and is ascending.
        size_t last = i + 2;
        for (size_t k = i + 2; k < end; ++k)
            if (p[k].depth == 0 && isSymbol(p[k], ',')) last = k + 1;
        // Looks through the whole term, so DESC is also found in "b DESC NULLS LAST", where it is
        // not the last piece.
        for (size_t k = last; k < end; ++k)
            if (p[k].depth == 0 && isWord(p[k], "desc")) parts.lastTermDescending = true;
        for (size_t from = i + 2; from < end;) {
            size_t to = from;
            while (to < end && !(p[to].depth == 0 && isSymbol(p[to], ','))) ++to;
            OrderTerm term;
            size_t exprEnd = to;
            // The direction is cut off the end: "a DESC" gives the expression a with descending
            // set. ASC and no word at all both leave it false.
            if (exprEnd > from && p[exprEnd - 1].depth == 0 && (isWord(p[exprEnd - 1], "asc") || isWord(p[exprEnd - 1], "desc"))) {
                term.descending = isWord(p[exprEnd - 1], "desc");
                --exprEnd;
            }
            for (size_t k = from; k < exprEnd; ++k)
                if (p[k].depth == 0 && isWord(p[k], "nulls")) parts.orderTermsKnown = false;
            // A lone number means a result column's position, not a value to compare, and a term
            // with nothing before its direction has no expression.
            if (exprEnd == from || (exprEnd == from + 1 && p[from].kind == Piece::Number)) parts.orderTermsKnown = false;
            term.expression = text(from, exprEnd);
            parts.orderTerms.push_back(std::move(term));
            from = to + 1;
        }
        // One unclear term discards the whole list, so callers never get part of the order;
        // orderBy and lastTermDescending stay filled in.
        if (!parts.orderTermsKnown) parts.orderTerms.clear();
        i = end;
    }
    if (i < p.size() && isWord(p[i], "limit")) {
        if (i + 1 >= p.size()) return std::nullopt;
        // Unlike where and orderBy, this text includes its keyword, and it runs to the end of the
        // statement with any OFFSET.
        parts.limit = text(i, p.size());
        // LIMIT 50 gives 50, while LIMIT 10 OFFSET 5 or LIMIT 1e3 keeps just the text. At most 11
        // digits are accepted, so stoll cannot overflow.
        if (i + 2 == p.size() && p[i + 1].kind == Piece::Number &&
            std::all_of(p[i + 1].text.begin(), p[i + 1].text.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
            p[i + 1].text.size() < 12)
            parts.limitCount = std::stoll(std::string(p[i + 1].text));
        i = p.size();
    }
    // Pieces left over mean something was not understood, such as a second WHERE or an AND after a
    // join's equality, so no partial result is given.
    if (i != p.size()) return std::nullopt;
    return parts;
}

}  // namespace db
