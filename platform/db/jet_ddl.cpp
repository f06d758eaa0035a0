/*
 * Rewrites a Jet CREATE, ALTER or DROP statement, already split into tokens, as the SQLite
 * statement with the same effect. One cursor moves forward over the tokens, and the branch taken
 * for the leading keywords reads names and columns through it. Column definitions are parsed into
 * a neutral record first and written out afterwards, because a key declared on one column depends
 * on whether the table has a Counter elsewhere. Output is collected as tokens and rendered to text
 * at the end. Syntax outside the handled subset is reported as an error, with the original
 * statement passed along.
 */
#include "platform/db/jet_ddl.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/db/jet_types.h"

namespace db::jet {
namespace {

Token word(std::string text) { return {TokenKind::Word, std::move(text)}; }
Token symbol(std::string text) { return {TokenKind::Symbol, std::move(text)}; }

// Cursor over a token list. The accept calls consume a token only on a match and return false at
// the end of input, so alternatives can be tried in sequence. The expect calls raise an error
// instead.
class Reader {
public:
    // Keeps a reference to the tokens and a view of the statement, so both must outlive the
    // reader.
    Reader(const std::vector<Token>& tokens, std::string_view sql) : t_(tokens), sql_(sql) {}
    bool atEnd() const { return i_ >= t_.size(); }
    const Token& peek() const {
        // fail must not return: the next line would index past the end.
        if (atEnd()) fail("Istruzione incompleta", sql_);
        return t_[i_];
    }
    const Token& next() {
        const Token& t = peek();
        ++i_;
        return t;
    }
    bool accept(std::string_view w) { return !atEnd() && isWord(t_[i_], w) ? (++i_, true) : false; }
    bool acceptSymbol(std::string_view s) { return !atEnd() && isSymbol(t_[i_], s) ? (++i_, true) : false; }
    void expect(std::string_view w) {
        if (!accept(w)) unsupported(std::string(w) + " atteso invece di " + what(), sql_);
    }
    void expectSymbol(std::string_view s) {
        if (!acceptSymbol(s)) fail(std::string("'") + std::string(s) + "' atteso invece di " + what(), sql_);
    }
    // Returns a copy, so the token can be stored in output that outlives the reader's list.
    Token name() {
        if (atEnd() || identifier(t_[i_]).empty()) fail("Nome atteso invece di " + what(), sql_);
        return t_[i_++];
    }
    // The tokens up to the ")" closing the one just read, without it.
    std::vector<Token> parenthesised() {
        // The opening parenthesis must already be consumed, hence the depth of 1. Nested pairs are
        // kept in the result, and a missing ")" ends in the incomplete-statement error of next().
        std::vector<Token> inner;
        for (int depth = 1;;) {
            const Token& t = next();
            depth += isSymbol(t, "(") ? 1 : isSymbol(t, ")") ? -1 : 0;
            if (depth == 0) return inner;
            inner.push_back(t);
        }
    }
    void expectEnd() {
        if (!atEnd()) unsupported(what() + " in " + t_[0].text + " " + t_[1].text, sql_);
    }
    std::string what() const { return atEnd() ? std::string("la fine") : render({t_[i_]}); }
    std::string_view sql() const { return sql_; }

private:
    const std::vector<Token>& t_;
    std::string_view sql_;
    size_t i_ = 0;
};

// Splits at commas outside parentheses: "a DECIMAL(10, 2), b TEXT" gives two parts, as the comma
// before 2 is at depth 1. Empty input yields one empty part, which createTable then rejects for
// want of a column name.
std::vector<std::vector<Token>> splitTopLevel(const std::vector<Token>& tokens) {
    std::vector<std::vector<Token>> parts(1);
    int depth = 0;
    for (const Token& t : tokens) {
        depth += isSymbol(t, "(") ? 1 : isSymbol(t, ")") ? -1 : 0;
        if (depth == 0 && isSymbol(t, ","))
            parts.emplace_back();
        else
            parts.back().push_back(t);
    }
    return parts;
}

// A column as parsed, before any choice of SQLite form. An empty defaultValue means no DEFAULT was
// given; otherwise it holds the value, preceded by "-" when negative.
struct Column {
    Token name;
    JetType type;
    int size = 0;
    bool notNull = false, primaryKey = false, unique = false;
    std::vector<Token> defaultValue;
};

// Reads to the end of the reader's tokens, so the caller must hand over one column only. Options
// may come in any order.
Column readColumn(Reader& r) {
    Column c{r.name(), JetType::Text, 0, false, false, false, {}};
    const Token& typeName = r.next();
    const std::optional<JetType> type = parseJetTypeName(typeName.text);
    if (typeName.kind != TokenKind::Word || !type) fail("Tipo di colonna sconosciuto: " + typeName.text, r.sql());
    c.type = *type;
    if (r.acceptSymbol("(")) {  // TEXT(n), DECIMAL(p, s), COUNTER(start, step): the first number is the size
        const std::vector<Token> size = r.parenthesised();
        const std::string n = size.empty() || size[0].kind != TokenKind::Number ? std::string() : size[0].text;
        // An empty n, from "()" or a first token that is not a number, fails here as an invalid
        // argument. The end check refuses partly read numbers such as "2.5".
        const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), c.size);
        if (ec != std::errc() || end != n.data() + n.size()) fail("Dimensione di colonna non valida", r.sql());
    }
    while (!r.atEnd()) {
        if (r.accept("NOT")) {
            r.expect("NULL");
            c.notNull = true;
        } else if (r.accept("NULL")) {
        } else if (r.accept("DEFAULT")) {
            // The sign is a token of its own, so DEFAULT -5 is stored as "-" and "5".
            if (r.acceptSymbol("-")) c.defaultValue.push_back(symbol("-"));
            Token v = r.next();
            if (isWord(v, "true") || isWord(v, "false")) v = {TokenKind::Number, isWord(v, "true") ? "1" : "0"};
            // Lets through literals and NULL; other words, such as a function name, and an opening
            // parenthesis are refused.
            if (v.kind == TokenKind::Symbol || (v.kind == TokenKind::Word && !isWord(v, "NULL")))
                fail("Valore predefinito non valido: " + v.text, r.sql());
            c.defaultValue.push_back(v);
        } else if (r.accept("CONSTRAINT")) {
            r.name();  // a named column constraint: PRIMARY KEY or UNIQUE follows
        } else if (r.accept("PRIMARY")) {
            r.expect("KEY");
            c.primaryKey = true;
        } else if (r.accept("UNIQUE")) {
            c.unique = true;
        } else {
            unsupported("opzione di colonna " + r.what(), r.sql());
        }
    }
    return c;
}

// A Counter column is the table's INTEGER PRIMARY KEY; any other key asked for becomes a unique index.
void appendColumn(std::vector<Token>& out, const Column& c, bool tableHasCounter) {
    out.push_back(c.name);
    std::string decl = sqliteColumnType(c.type, c.size);
    // The declaration already carries the key, so NOT NULL, DEFAULT and key options on a Counter
    // are dropped by the early return.
    if (c.type == JetType::Counter) {
        out.push_back(word(decl));
        return;
    }
    // Relies on sqliteColumnType ending a YesNo declaration with its DEFAULT clause: everything
    // from there on is cut, and erase would throw if the clause were absent. The new default is
    // appended below, so the column never gets two.
    if (c.type == JetType::YesNo && !c.defaultValue.empty()) {
        decl.erase(decl.rfind(" DEFAULT"));  // never null: only the default changes
    } else if (c.notNull && c.type != JetType::YesNo) {
        decl += " NOT NULL";
    }
    out.push_back(word(decl));
    if (!c.defaultValue.empty()) {
        out.push_back(word("DEFAULT"));
        out.insert(out.end(), c.defaultValue.begin(), c.defaultValue.end());
    }
    // SQLite allows one primary key per table. With a Counter present, "code TEXT PRIMARY KEY"
    // therefore comes out as UNIQUE, which still forbids duplicates.
    if (c.primaryKey && !tableHasCounter) {
        out.insert(out.end(), {word("PRIMARY"), word("KEY")});
    } else if (c.primaryKey || c.unique) {
        out.push_back(word("UNIQUE"));
    }
}

std::string createTable(Reader& r) {
    const Token table = r.name();
    r.expectSymbol("(");
    const std::vector<std::vector<Token>> items = splitTopLevel(r.parenthesised());
    r.expectEnd();
    std::vector<Column> columns;
    std::vector<std::vector<Token>> constraints;
    for (const std::vector<Token>& item : items) {
        // The first word decides whether an item is a table constraint or a column. An empty item
        // goes to readColumn, which reports the missing name.
        if (!item.empty() && (isWord(item[0], "CONSTRAINT") || isWord(item[0], "PRIMARY") || isWord(item[0], "UNIQUE")))
            constraints.push_back(item);
        else {
            Reader column(item, r.sql());
            columns.push_back(readColumn(column));
        }
    }
    // Searched before any output, since a Counter declared last still changes how earlier columns
    // are written. The iterator is used again below, so columns must not grow after this.
    const auto counter = std::find_if(columns.begin(), columns.end(), [](const Column& c) {
        return c.type == JetType::Counter;
    });
    const bool hasCounter = counter != columns.end();

    std::vector<Token> out{word("CREATE"), word("TABLE"), table, symbol("(")};
    for (const Column& c : columns) {
        // The header is four tokens, so the first column gets no comma before it.
        if (out.size() > 4) out.push_back(symbol(","));
        appendColumn(out, c, hasCounter);
    }
    // Taken by value because a primary key may be rewritten in place.
    for (std::vector<Token> c : constraints) {
        // [CONSTRAINT name] PRIMARY KEY (cols): already the Counter column, or a unique index beside it.
        const size_t key = isWord(c[0], "CONSTRAINT") ? 2 : 0;
        if (hasCounter && key < c.size() && isWord(c[key], "PRIMARY")) {
            // "CONSTRAINT pk PRIMARY KEY (id)" has 7 tokens and key = 2, so the size matches key +
            // 5 and the column name is at index 5. If that is the Counter, the constraint is
            // redundant and skipped. A key over two columns is longer and becomes UNIQUE over
            // both.
            if (c.size() == key + 5 && sameIdentifier(identifier(c[key + 3]), identifier(counter->name))) continue;
            c.erase(c.begin() + key, c.begin() + key + 2);
            c.insert(c.begin() + key, word("UNIQUE"));
        }
        out.push_back(symbol(","));
        out.insert(out.end(), c.begin(), c.end());
    }
    out.push_back(symbol(")"));
    return render(out);
}

std::string alterTable(Reader& r) {
    const Token table = r.name();
    std::vector<Token> out{word("ALTER"), word("TABLE"), table};
    if (r.accept("ADD")) {
        // Tested before a column name is read, so that the keyword is not taken for one.
        if (r.accept("CONSTRAINT") || r.accept("PRIMARY")) unsupported("ALTER TABLE … ADD CONSTRAINT", r.sql());
        // COLUMN is optional in the input, so the result is ignored; the output always has it.
        r.accept("COLUMN");
        const Column c = readColumn(r);
        // A Counter would have to be a primary key, which SQLite cannot add to an existing table.
        if (c.type == JetType::Counter) unsupported("ALTER TABLE … ADD di una colonna COUNTER", r.sql());
        out.insert(out.end(), {word("ADD"), word("COLUMN")});
        // No end check is needed, as readColumn has consumed or refused every remaining token.
        appendColumn(out, c, false);
    } else if (r.accept("DROP")) {
        if (r.accept("CONSTRAINT")) unsupported("ALTER TABLE … DROP CONSTRAINT", r.sql());
        r.accept("COLUMN");
        out.insert(out.end(), {word("DROP"), word("COLUMN"), r.name()});
        r.expectEnd();
    } else {
        unsupported("ALTER TABLE … " + r.what(), r.sql());
    }
    return render(out);
}

// CREATE [UNIQUE] INDEX i ON t (cols): the same in SQLite, but for the Jet options after it.
std::string createIndex(Reader& r, bool unique) {
    std::vector<Token> out{word("CREATE")};
    if (unique) out.push_back(word("UNIQUE"));
    out.push_back(word("INDEX"));
    out.push_back(r.name());
    r.expect("ON");
    out.insert(out.end(), {word("ON"), r.name()});
    r.expectSymbol("(");
    out.push_back(symbol("("));
    // The column list is copied unchanged; its parentheses are written again because the reader
    // has swallowed both.
    const std::vector<Token> cols = r.parenthesised();
    out.insert(out.end(), cols.begin(), cols.end());
    out.push_back(symbol(")"));
    // Trailing index options are refused rather than silently dropped, since they could change
    // what the index means.
    if (!r.atEnd()) unsupported("CREATE INDEX … " + r.what(), r.sql());
    return render(out);
}

}  // namespace

// Entry point: returns the SQLite text, or raises an error through fail or unsupported. Both must
// throw, since the branches that call them have no return value.
std::string translateDdl(const std::vector<Token>& tokens, std::string_view sql) {
    Reader r(tokens, sql);
    if (r.accept("CREATE")) {
        if (r.accept("TABLE")) return createTable(r);
        // UNIQUE is consumed before INDEX is tested, so the flag has to be carried into
        // createIndex.
        const bool unique = r.accept("UNIQUE");
        if (r.accept("INDEX")) return createIndex(r, unique);
        unsupported("CREATE " + r.what(), sql);
    }
    if (r.accept("ALTER")) {
        r.expect("TABLE");
        return alterTable(r);
    }
    // Last alternative, so any other leading word is reported here as a missing DROP.
    r.expect("DROP");
    if (r.accept("TABLE")) {
        std::vector<Token> out{word("DROP"), word("TABLE"), r.name()};
        r.expectEnd();
        return render(out);
    }
    if (r.accept("INDEX")) {  // index names are per table in Jet, per database in SQLite
        std::vector<Token> out{word("DROP"), word("INDEX"), r.name()};
        // The table name must be present but is left out: "DROP INDEX i ON t" becomes "DROP INDEX
        // i".
        r.expect("ON");
        r.name();
        r.expectEnd();
        return render(out);
    }
    unsupported("DROP " + r.what(), sql);
}

}  // namespace db::jet
