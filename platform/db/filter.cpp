/*
 * Compiles a filter text into a tree, then tests rows against it or writes it as SQL; it also
 * reads sort texts and orders values. Parser descends from "or" through "and", "not" and brackets
 * to single comparisons, with one token read ahead, and resolves column names to positions.
 * evaluate then reads a row by those positions without looking up names. A tree dropped because of
 * an ignored missing column leaves an empty root, which matches all rows. SqlWriter has to select
 * the same rows as evaluate, and gives nothing where it cannot write a comparison.
 */
#include "platform/db/filter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/db/errors.h"
#include "platform/db/text_fold.h"
#include "platform/os/format.h"
#include "platform/os/text_file.h"

namespace db {

// Compares byte by byte and ignores case; names of different length are told apart before any
// character is read.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

int findColumn(const std::vector<std::string>& columns, std::string_view name) {
    // With two columns of the same name the first one is found.
    for (size_t i = 0; i < columns.size(); ++i)
        if (sameName(columns[i], name)) return static_cast<int>(i);
    return -1;
}

enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like, NotLike, IsNull, IsNotNull };

// And and Or use both children, Not uses the left one alone, and Compare has no children but fills
// the members below.
struct Filter::Node {
    enum Kind { And, Or, Not, Compare } kind = Compare;
    std::unique_ptr<Node> left, right;
    int column = -1;
    Op op = Op::Eq;
    // A text literal is also read as a number and as a date when the filter is compiled, so that
    // testing many rows does not parse it again for each.
    Value literal;
    // The literal read as a number or a date, for cells of those kinds.
    std::optional<double> literalNumber;
    std::optional<os::DateTime> literalDate;
};

namespace {

using Node = Filter::Node;

// End is the default kind, so a freshly reset token means the end of the text.
struct Token {
    enum Kind { End, Name, Number, Text, Date, Symbol } kind = End;
    std::string text;
};

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (c & 0x80); }

class Parser {
public:
    Parser(std::string_view text, const std::vector<std::string>& columns, MissingColumn missing)
        : text_(text), columns_(columns), missing_(missing) {
        // Loads the first token; the parse methods expect the token they are to judge to be in
        // tok_ already.
        advance();
    }

    // Null when an ignored column is missing.
    std::unique_ptr<Node> parse() {
        auto n = parseOr();
        if (tok_.kind != Token::End) malformed();
        // Checked after the whole text has been parsed, so a syntax error is reported even when a
        // column is missing. One missing column drops the entire filter, not just its comparison.
        if (sawMissing_) return nullptr;
        return n;
    }

private:
    [[noreturn]] void malformed() const {
        throw DatabaseError("Espressione di filtro non valida: '" + std::string(text_) + "'");
    }

    bool keyword(const char* word) const {
        if (tok_.kind != Token::Name) return false;
        return sameName(tok_.text, word);
    }
    bool symbol(const char* s) const { return tok_.kind == Token::Symbol && tok_.text == s; }

    void advance() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        // Cleared before the end test, so that running out of text leaves the End token behind.
        tok_ = Token();
        if (pos_ >= text_.size()) return;
        const char c = text_[pos_];
        if (c == '\'' || c == '"') {
            tok_.kind = Token::Text;
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size()) malformed();
                if (text_[pos_] == c) {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == c) {
                        tok_.text += c;
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                tok_.text += text_[pos_++];
            }
        } else if (c == '#') {
            // A date runs to the next #, as in #05/03/2024#; its text is checked later, in
            // parseValue.
            size_t end = text_.find('#', pos_ + 1);
            if (end == std::string_view::npos) malformed();
            tok_.kind = Token::Date;
            tok_.text = std::string(text_.substr(pos_ + 1, end - pos_ - 1));
            pos_ = end + 1;
        } else if (c == '[') {
            size_t end = text_.find(']', pos_ + 1);
            if (end == std::string_view::npos) malformed();
            // Square brackets let a name hold blanks or signs, such as [Data Scadenza].
            tok_.kind = Token::Name;
            tok_.text = std::string(text_.substr(pos_ + 1, end - pos_ - 1));
            pos_ = end + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.' ||
                   ((c == '-' || c == '+') && pos_ + 1 < text_.size() &&
                    (std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])) || text_[pos_ + 1] == '.'))) {
            // The language has no arithmetic, so a plus or minus before a digit is simply the sign
            // of the number.
            tok_.kind = Token::Number;
            // The first character is stepped over unexamined, which lets a leading sign through. A
            // later sign is taken only right after an e, so 1e-5 is one token. Letters are taken
            // as well, and "12abc" is refused later as a whole instead of being split into a
            // number and a name.
            size_t start = pos_++;
            // The workstation's decimal comma is taken too ("AliquotaIva = 10,5" built from a rate as text).
            while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                           text_[pos_] == '.' ||
                                           (text_[pos_] == ',' && pos_ + 1 < text_.size() &&
                                            std::isdigit(static_cast<unsigned char>(text_[pos_ + 1]))) ||
                                           ((text_[pos_] == '-' || text_[pos_] == '+') &&
                                            (text_[pos_ - 1] == 'e' || text_[pos_ - 1] == 'E'))))
                ++pos_;
            tok_.text = std::string(text_.substr(start, pos_ - start));
        } else if (isNameChar(c)) {
            tok_.kind = Token::Name;
            size_t start = pos_;
            while (pos_ < text_.size() && isNameChar(text_[pos_])) ++pos_;
            tok_.text = std::string(text_.substr(start, pos_ - start));
        } else {
            tok_.kind = Token::Symbol;
            // The longer operators are tried first, or "<=" would be read as "<" followed by a
            // stray "=".
            std::string_view two = text_.substr(pos_, 2);
            if (two == "<>" || two == "<=" || two == ">=") {
                tok_.text = std::string(two);
                pos_ += 2;
            } else if (c == '=' || c == '<' || c == '>' || c == '(' || c == ')') {
                tok_.text = std::string(1, c);
                ++pos_;
            } else {
                malformed();
            }
        }
    }

    std::unique_ptr<Node> join(Node::Kind kind, std::unique_ptr<Node> l, std::unique_ptr<Node> r) {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    // A run of terms joined by one operator becomes a balanced tree, so that a filter of many thousand terms
    // is no deeper than a few dozen levels to evaluate (and to free).
    std::unique_ptr<Node> balanced(Node::Kind kind, std::vector<std::unique_ptr<Node>>& terms, size_t from,
                                   size_t to) {
        // The range must not be empty; both callers put in at least one term before calling. Five
        // terms split into the first two and the last three, so their order from left to right is
        // kept and evaluation still stops at the same term.
        if (to - from == 1) return std::move(terms[from]);
        const size_t middle = from + (to - from) / 2;
        auto left = balanced(kind, terms, from, middle);
        return join(kind, std::move(left), balanced(kind, terms, middle, to));
    }

    // The weakest operator is parsed outermost: "a = 1 or b = 2 and c = 3" becomes a = 1 or (b = 2
    // and c = 3).
    std::unique_ptr<Node> parseOr() {
        std::vector<std::unique_ptr<Node>> terms;
        terms.push_back(parseAnd());
        while (keyword("or")) {
            advance();
            terms.push_back(parseAnd());
        }
        return balanced(Node::Or, terms, 0, terms.size());
    }

    std::unique_ptr<Node> parseAnd() {
        std::vector<std::unique_ptr<Node>> terms;
        terms.push_back(parseUnary());
        while (keyword("and")) {
            advance();
            terms.push_back(parseUnary());
        }
        return balanced(Node::And, terms, 0, terms.size());
    }

    // Each "not" and "(" is a level of the parser and of the tree: too many would overflow the stack.
    void deeper() {
        // parseUnary lowers the depth again when a level is closed, so the limit is on nesting and
        // not on the number of brackets in the text.
        if (++depth_ > kMaxNesting)
            throw DatabaseError("Filtro con troppi livelli di parentesi o di not (al massimo " +
                                std::to_string(kMaxNesting) + ")");
    }

    std::unique_ptr<Node> parseUnary() {
        if (keyword("not")) {
            advance();
            deeper();
            // "not" takes just the next comparison or bracket: "not a = 1 and b = 2" means (not a
            // = 1) and b = 2.
            auto n = join(Node::Not, parseUnary(), nullptr);
            --depth_;
            return n;
        }
        if (symbol("(")) {
            advance();
            deeper();
            auto n = parseOr();
            if (!symbol(")")) malformed();
            advance();
            --depth_;
            return n;
        }
        return parseComparison();
    }

    std::unique_ptr<Node> parseComparison() {
        // A comparison starts with its column; a literal on the left is refused.
        if (tok_.kind != Token::Name) malformed();
        auto n = std::make_unique<Node>();
        n->column = findColumn(columns_, tok_.text);
        if (n->column < 0) {
            if (missing_ == MissingColumn::Reject)
                throw DatabaseError("Campo '" + tok_.text + "' non trovato nel filtro '" + std::string(text_) + "'");
            // Parsing goes on with the column at -1. Such a node is not evaluated, because parse()
            // gives up the tree when this flag is set.
            sawMissing_ = true;
        }
        advance();
        if (keyword("is")) {
            advance();
            bool negate = keyword("not");
            if (negate) advance();
            if (!keyword("null")) malformed();
            advance();
            n->op = negate ? Op::IsNotNull : Op::IsNull;
            return n;
        }
        if (keyword("not")) {
            advance();
            if (!keyword("like")) malformed();
            n->op = Op::NotLike;
        } else if (keyword("like")) {
            n->op = Op::Like;
        } else if (tok_.kind == Token::Symbol) {
            const std::string& s = tok_.text;
            // After a column a bracket is a symbol too, but no operator, and ends in malformed().
            // The Op after the comma merely gives that branch a type.
            n->op = s == "=" ? Op::Eq : s == "<>" ? Op::Ne : s == "<" ? Op::Lt : s == ">" ? Op::Gt
                  : s == "<=" ? Op::Le : s == ">=" ? Op::Ge : (malformed(), Op::Eq);
        } else {
            malformed();
        }
        advance();
        n->literal = parseValue();
        // evaluate and SqlWriter take the pattern out of the literal as text without testing its
        // kind, so any other kind has to be stopped here.
        if ((n->op == Op::Like || n->op == Op::NotLike) && n->literal.kind() != ValueKind::Text) malformed();
        // "= null" and "<> null" become the two null tests, since an ordinary comparison is false
        // for a null cell. Ordering against null has no meaning and is refused.
        if (n->literal.isNull()) {
            if (n->op == Op::Eq) n->op = Op::IsNull;
            else if (n->op == Op::Ne) n->op = Op::IsNotNull;
            else malformed();
        }
        if (n->literal.kind() == ValueKind::Text) {
            const std::string& s = std::get<std::string>(n->literal.data());
            n->literalNumber = os::strToFloat(s);
            n->literalDate = os::strToDate(s);
            // The local date form has the first try; the ISO form is read when that fails.
            if (!n->literalDate) n->literalDate = os::fromIso(s);
        }
        return n;
    }

    Value parseValue() {
        Value v;
        switch (tok_.kind) {
            case Token::Text: v = Value(tok_.text); break;
            case Token::Number: {
                const std::string& s = tok_.text;
                char* end = nullptr;
                // A number with a comma is read by the local rules. s refers to the current
                // token's text, so the value must be made before advance() replaces it.
                if (s.find(',') != std::string::npos) {
                    auto f = os::strToFloat(s);
                    if (!f) malformed();
                    v = Value(*f);
                    advance();
                    return v;
                }
                // Without a point or an exponent the number stays an integer. strtoll has to reach
                // the end of the text, which is what refuses "12abc".
                if (s.find_first_of(".eE") == std::string::npos) {
                    long long i = std::strtoll(s.c_str(), &end, 10);
                    if (end != s.c_str() + s.size()) malformed();
                    v = Value(i);
                } else {
                    auto f = parseDecimalPoint(s);
                    if (!f) malformed();
                    v = Value(*f);
                }
                break;
            }
            case Token::Date: {
                auto d = os::strToDate(tok_.text);
                if (!d) d = os::fromIso(tok_.text);
                if (!d) throw DatabaseError("Data non valida nel filtro: '#" + tok_.text + "#'");
                v = Value(*d);
                break;
            }
            case Token::Name:
                // For null nothing is assigned: v is already the null value.
                if (keyword("true")) v = Value(true);
                else if (keyword("false")) v = Value(false);
                else if (!keyword("null")) malformed();
                break;
            default: malformed();
        }
        advance();
        return v;
    }

    static constexpr int kMaxNesting = 200;

    std::string_view text_;
    const std::vector<std::string>& columns_;
    MissingColumn missing_;
    bool sawMissing_ = false;
    int depth_ = 0;
    size_t pos_ = 0;
    Token tok_;
};

// Gives -1, 0 or 1 by means of < alone.
template <class T>
int sign(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Chooses how to compare by the kinds of cell and literal. An empty result means they cannot be
// compared, which evaluate takes as no match whatever the operator.
std::optional<int> compareCell(const Value& cell, const Node& n) {
    const ValueKind ck = cell.kind(), lk = n.literal.kind();
    if (ck == ValueKind::Text && lk == ValueKind::Text)
        return sign(compareText(std::get<std::string>(cell.data()), std::get<std::string>(n.literal.data())), 0);
    // A quoted literal adapts to the cell: for an integer cell of 7, "= '7'" compares 7.0 with
    // 7.0, and a date cell is compared with the date read from the text.
    if (lk == ValueKind::Text) {
        if (ck == ValueKind::DateTime) {
            if (!n.literalDate) return std::nullopt;
            return sign(std::get<os::DateTime>(cell.data()).value, n.literalDate->value);
        }
        if (ck == ValueKind::Integer || ck == ValueKind::Float || ck == ValueKind::Boolean) {
            if (!n.literalNumber) return compareValues(cell, n.literal);
            return sign(cell.asFloat(), *n.literalNumber);
        }
    }
    return compareValues(cell, n.literal);
}

// Works with two outcomes, unlike SQL. A comparison on a null cell is false, so "not Tipo = 'C'"
// matches a row whose Tipo is null, while "Tipo <> 'C'" does not.
bool evaluate(const Node& n, const Value* row) {
    switch (n.kind) {
        case Node::And: return evaluate(*n.left, row) && evaluate(*n.right, row);
        case Node::Or: return evaluate(*n.left, row) || evaluate(*n.right, row);
        case Node::Not: return !evaluate(*n.left, row);
        case Node::Compare: break;
    }
    // The row must hold its values in the order of the column list given to the constructor, as
    // the position is used without a check.
    const Value& cell = row[n.column];
    if (n.op == Op::IsNull) return cell.isNull();
    if (n.op == Op::IsNotNull) return !cell.isNull();
    if (cell.isNull()) return false;
    if (n.op == Op::Like || n.op == Op::NotLike) {
        const std::string& pattern = std::get<std::string>(n.literal.data());
        bool m = cell.kind() == ValueKind::Text
                     ? likeMatch(std::get<std::string>(cell.data()), pattern, LikeSyntax::Filter)
                     : likeMatch(cell.asString(), pattern, LikeSyntax::Filter);
        // For "like" the answer is the match itself, for "not like" its opposite.
        return m == (n.op == Op::Like);
    }
    std::optional<int> c = compareCell(cell, n);
    // Also for <>: a value that cannot be compared does not count as different.
    if (!c) return false;
    switch (n.op) {
        case Op::Eq: return *c == 0;
        case Op::Ne: return *c != 0;
        case Op::Lt: return *c < 0;
        case Op::Gt: return *c > 0;
        case Op::Le: return *c <= 0;
        case Op::Ge: return *c >= 0;
        default: return false;
    }
}

}  // namespace

// The parser keeps references to the text and the columns, but lives no longer than this
// expression; the tree holds copies of what it needs.
Filter::Filter(std::string_view text, const std::vector<std::string>& columns, MissingColumn missing)
    : root_(Parser(text, columns, missing).parse()) {}

// Defined here because deleting a tree needs the complete Node type.
Filter::~Filter() = default;
Filter::Filter(Filter&&) noexcept = default;
Filter& Filter::operator=(Filter&&) noexcept = default;

bool Filter::matches(const Value* row) const { return !root_ || evaluate(*root_, row); }

std::vector<SortKey> parseSort(std::string_view text, const std::vector<std::string>& columns) {
    std::vector<SortKey> keys;
    size_t i = 0;
    // The bound includes the end of the text, so a final comma leaves one more, empty item to be
    // refused. After the last item i is set one past the end to stop the loop.
    while (i <= text.size()) {
        size_t comma = text.find(',', i);
        std::string_view item = text.substr(i, comma == text.npos ? text.npos : comma - i);
        i = comma == text.npos ? text.size() + 1 : comma + 1;
        std::vector<std::string> words;
        size_t k = 0;
        while (k < item.size()) {
            while (k < item.size() && std::isspace(static_cast<unsigned char>(item[k]))) ++k;
            size_t start = k;
            // A bracketed name is one word in spite of its blanks: "[Data Scadenza] desc" gives
            // two words. Without a closing bracket the name runs to the end of the item.
            if (k < item.size() && item[k] == '[') {
                size_t end = item.find(']', k);
                if (end == item.npos) end = item.size();
                words.emplace_back(item.substr(k + 1, end - k - 1));
                k = end + 1;
                continue;
            }
            while (k < item.size() && !std::isspace(static_cast<unsigned char>(item[k]))) ++k;
            if (k > start) words.emplace_back(item.substr(start, k - start));
        }
        if (words.empty()) {
            // Blank text means no ordering and gives an empty list, but "Nome," and "," are
            // errors.
            if (comma == text.npos && keys.empty()) break;  // empty or blank text
            throw DatabaseError("Ordinamento non valido: '" + std::string(text) + "'");
        }
        SortKey key;
        key.column = findColumn(columns, words[0]);
        if (key.column < 0) throw DatabaseError("Campo '" + words[0] + "' non trovato nell'ordinamento");
        if (words.size() > 2) throw DatabaseError("Ordinamento non valido: '" + std::string(text) + "'");
        if (words.size() == 2) {
            if (sameName(words[1], "desc")) key.descending = true;
            else if (!sameName(words[1], "asc"))
                throw DatabaseError("Ordinamento non valido: '" + std::string(text) + "'");
        }
        keys.push_back(key);
    }
    return keys;
}

int sortCompare(const Value& a, const Value& b) {
    // Kinds first, so that the order stays consistent when a column mixes them.
    auto rank = [](ValueKind k) {
        // Nulls come first, then numbers, Yes/No values and dates together, then text, then blobs.
        return k == ValueKind::Null ? 0 : k == ValueKind::Text ? 2 : k == ValueKind::Blob ? 3 : 1;
    };
    const int ra = rank(a.kind()), rb = rank(b.kind());
    // Two nulls are equal, and values of different rank are ordered by rank alone.
    if (ra != rb || ra == 0) return ra < rb ? -1 : (ra > rb ? 1 : 0);
    // Values of one rank that still cannot be compared count as equal.
    return compareValues(a, b).value_or(0);
}

// ---------------------------------------------------------------------------------------------------------------
// The filter as SQL, and the columns it reads: walks of the compiled tree, apart from its parsing and evaluation.

namespace {

void collectColumns(const Node& n, std::vector<int>& out) {
    if (n.kind != Node::Compare) {
        if (n.left) collectColumns(*n.left, out);
        if (n.right) collectColumns(*n.right, out);
        return;
    }
    // Columns are listed once each, in the order in which the filter first mentions them.
    if (n.column >= 0 && std::find(out.begin(), out.end(), n.column) == out.end()) out.push_back(n.column);
}

std::string sqlText(std::string_view s) {
    std::string out = "'";
    // Doubling the quote keeps the literal whole: dell'anno becomes 'dell''anno'.
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

std::optional<std::string> sqlNumber(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    char buf[40];
    // to_chars writes the shortest text that reads back as the same double and ignores the locale,
    // so the separator is a point even on a workstation that uses the comma.
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    std::string s(buf, end);
    // 3 is written 3.0, which SQL reads as a floating-point literal and not an integer.
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

using SqlKind = FilterSqlColumn::Kind;

class SqlWriter {
public:
    SqlWriter(const std::vector<FilterSqlColumn>& columns, bool yesNoWithoutIndex)
        : columns_(columns), yesNoWithoutIndex_(yesNoWithoutIndex) {}

    std::optional<std::string> node(const Node& n) const {
        switch (n.kind) {
            case Node::And:
            case Node::Or: {
                auto l = node(*n.left), r = node(*n.right);
                // One side alone cannot stand for the whole: an OR without its other half would
                // lose rows. A single comparison without SQL therefore leaves the entire filter
                // without it.
                if (!l || !r) return std::nullopt;
                return "(" + *l + (n.kind == Node::And ? " AND " : " OR ") + *r + ")";
            }
            case Node::Not: {
                auto x = node(*n.left);
                if (!x) return std::nullopt;
                return "(NOT " + *x + ")";
            }
            case Node::Compare: return compare(n);
        }
        return std::nullopt;
    }

private:
    static const char* operatorOf(Op op) {
        switch (op) {
            case Op::Eq: return " = ";
            case Op::Ne: return " <> ";
            case Op::Lt: return " < ";
            case Op::Gt: return " > ";
            case Op::Le: return " <= ";
            case Op::Ge: return " >= ";
            default: return nullptr;
        }
    }

    // A literal as the number a numeric or Yes/No cell is compared with; "" when no cell can match it.
    static std::optional<std::string> numberOf(const Node& n, bool yesNo) {
        const Value& v = n.literal;
        // Two failures are kept apart: empty text means that no cell matches, nullopt that the
        // literal cannot be written, as with a number that is not finite.
        switch (v.kind()) {
            case ValueKind::Integer: return std::to_string(std::get<long long>(v.data()));
            case ValueKind::Float: return sqlNumber(std::get<double>(v.data()));
            case ValueKind::Boolean: return std::string(std::get<bool>(v.data()) ? "1" : "0");
            case ValueKind::DateTime: return sqlNumber(std::get<os::DateTime>(v.data()).value);
            case ValueKind::Text:
                if (n.literalNumber) return sqlNumber(*n.literalNumber);
                if (yesNo) {
                    // asBoolean throws for a word that is not a Yes/No value; that is no error
                    // here, and the text then matches no cell.
                    try {
                        return std::string(v.asBoolean() ? "1" : "0");
                    } catch (const DatabaseError&) {
                    }
                }
                return std::string();
            default: return std::nullopt;
        }
    }

    // The smallest text above every text whose folded form starts with the folded prefix; nullopt when none.
    static std::optional<std::string> prefixEnd(const std::string& folded) {
        std::vector<char32_t> cps;
        for (size_t i = 0; i < folded.size();) cps.push_back(nextCodePoint(folded, i));
        while (!cps.empty()) {
            // Raises the last character to the next one that can occur in folded text: surrogates
            // have no UTF-8 form, and a character that folds to another is not found there. For
            // the prefix "12" the end is "13".
            char32_t c = cps.back() + 1;
            while (c <= 0x10FFFF && ((c >= 0xD800 && c <= 0xDFFF) || foldCodePoint(c) != c)) ++c;
            if (c <= 0x10FFFF) {
                cps.back() = c;
                std::string out;
                for (char32_t k : cps) os::appendUtf8(out, k);
                return out;
            }
            // The last character has nothing above it, so it is dropped and the one before is
            // raised instead.
            cps.pop_back();
        }
        return std::nullopt;
    }

    std::optional<std::string> compare(const Node& n) const {
        if (n.column < 0 || n.column >= static_cast<int>(columns_.size())) return std::nullopt;
        const FilterSqlColumn& c = columns_[n.column];
        if (c.expression.empty() || c.kind == SqlKind::None) return std::nullopt;
        // SQLite does not use an index for a column written with a unary plus, so this steers the
        // choice of index while the value compared stays the same.
        const std::string e = c.kind == SqlKind::YesNo && yesNoWithoutIndex_ ? "+" + c.expression : c.expression;
        if (n.op == Op::IsNull) return "(" + e + " IS NULL)";
        if (n.op == Op::IsNotNull) return "(" + e + " IS NOT NULL)";
        // The guard makes a null cell give 0 instead of NULL. Without it an enclosing NOT would
        // also be NULL and lose rows that evaluate accepts.
        const std::string present = "(" + e + " IS NOT NULL AND ";
        const ValueKind lk = n.literal.kind();
        if (n.op == Op::Like || n.op == Op::NotLike) {
            // evaluate matches other kinds through their display text, for which no SQL is written
            // here.
            if (c.kind != SqlKind::Text) return std::nullopt;
            const std::string& pattern = std::get<std::string>(n.literal.data());
            const std::string match = "jet_filter_like(" + e + ", " + sqlText(pattern) + ")";
            if (n.op == Op::NotLike) return present + "NOT " + match + ")";
            // The fixed beginning of the pattern as a range, which an index on the column can serve. Folded texts
            // with that beginning are exactly those in the range, so a pattern that is only a beginning and runs
            // needs nothing else.
            const size_t wild = pattern.find_first_of("*%");
            // The pattern is folded because the range has to be compared in the same form; without
            // a wildcard the whole pattern is the prefix.
            const std::string prefix = foldText(pattern.substr(0, wild));
            // A pattern that starts with a wildcard has no fixed beginning and so no range.
            if (prefix.empty()) return present + match + ")";
            std::string range = e + " >= " + sqlText(prefix);
            const auto end = prefixEnd(prefix);
            if (end) range += " AND " + e + " < " + sqlText(*end);
            // "12*" is fully covered by >= '12' and < '13'. "12*5" is not, and neither is "12"
            // without a wildcard, since the range also holds longer texts; those keep the call to
            // jet_filter_like, as does a prefix without an upper end.
            const bool beginningOnly =
                wild != std::string::npos && pattern.find_first_not_of("*%", wild) == std::string::npos;
            return present + range + (beginningOnly && end ? std::string() : " AND " + match) + ")";
        }
        const char* op = operatorOf(n.op);
        if (!op) return std::nullopt;
        switch (c.kind) {
            case SqlKind::Text:
                if (lk != ValueKind::Text) return std::nullopt;
                return present + e + op + sqlText(std::get<std::string>(n.literal.data())) + ")";
            case SqlKind::Number:
            case SqlKind::YesNo: {
                auto number = numberOf(n, c.kind == SqlKind::YesNo);
                if (!number) return std::nullopt;
                // A constant false, for <> as well as for =.
                if (number->empty()) return std::string("0");
                return present + e + op + *number + ")";
            }
            case SqlKind::DateTime: {
                std::optional<os::DateTime> d;
                if (lk == ValueKind::DateTime) d = std::get<os::DateTime>(n.literal.data());
                else if (lk == ValueKind::Text) {
                    // The same answer as compareCell gives: a text that is no date matches no date
                    // cell.
                    if (!n.literalDate) return std::string("0");
                    d = n.literalDate;
                } else {
                    return std::nullopt;
                }
                // ISO text sorts in the order of time, so the ordinary operators serve for dates.
                return present + e + op + sqlText(os::toIso(*d)) + ")";
            }
            case SqlKind::None: break;
        }
        return std::nullopt;
    }

    const std::vector<FilterSqlColumn>& columns_;
    bool yesNoWithoutIndex_;
};

}  // namespace

std::vector<int> Filter::columns() const {
    std::vector<int> out;
    if (root_) collectColumns(*root_, out);
    return out;
}

std::optional<std::string> Filter::toSql(const std::vector<FilterSqlColumn>& columns) const {
    // An empty root matches every row, and so does the constant 1.
    if (!root_) return std::string("1");
    // Yes/No columns hold few distinct values: beside any other comparison, an index on one would be a poor
    // way in, so their comparisons are kept from choosing it.
    bool other = false;
    for (int c : this->columns())
        if (c < static_cast<int>(columns.size()) && columns[c].kind != SqlKind::YesNo) other = true;
    // With Yes/No columns alone the flag stays false, and their comparisons may still use an
    // index.
    return SqlWriter(columns, other).node(*root_);
}

}  // namespace db
