#include "platform/db/query.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/db/archive_errors.h"
#include "platform/db/connection.h"
#include "platform/db/data_source.h"
#include "platform/db/errors.h"
#include "platform/db/filter.h"
#include "platform/db/jet_sql.h"
#include "platform/db/text_fold.h"
#include "platform/os/format.h"

namespace db {
namespace {

const char* const kNotEditing = "Dataset non in modalità modifica o inserimento";
const char* const kNotOpen = "Dataset non aperto";

struct Statement {
    sqlite3_stmt* st = nullptr;
    ~Statement() { sqlite3_finalize(st); }
};

int declaredSize(const char* decl) {
    if (!decl) return 0;
    const char* p = std::strchr(decl, '(');
    return p ? std::atoi(p + 1) : 0;
}

int digits(const char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// The stored ISO form, read without allocating for "yyyy-mm-dd" and "yyyy-mm-dd hh:mm:ss".
std::optional<os::DateTime> readIso(const char* p, int n) {
    if ((n == 10 || n == 19) && p[4] == '-' && p[7] == '-' && (n == 10 || (p[13] == ':' && p[16] == ':'))) {
        int y = digits(p, 4), m = digits(p + 5, 2), d = digits(p + 8, 2);
        int h = 0, mi = 0, s = 0;
        if (n == 19) h = digits(p + 11, 2), mi = digits(p + 14, 2), s = digits(p + 17, 2);
        if (y >= 0 && m >= 0 && d >= 0 && h >= 0 && mi >= 0 && s >= 0 && os::isValidDate(y, m, d) && h < 24 &&
            mi < 60 && s < 60)
            return os::encodeDateTime(y, m, d, h, mi, s);
    }
    return os::fromIso(std::string(p, static_cast<size_t>(n)));
}

// Appends column i of the statement's current row to out, built in place in the kind the column declares.
void readCell(sqlite3_stmt* st, int i, std::optional<JetType> type, std::vector<Value>& out) {
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_NULL: out.emplace_back(); return;
        case SQLITE_INTEGER: {
            long long v = sqlite3_column_int64(st, i);
            if (type == JetType::YesNo) out.emplace_back(v != 0);
            else if (type == JetType::Double || type == JetType::Single || type == JetType::Currency)
                out.emplace_back(static_cast<double>(v));
            else out.emplace_back(v);
            return;
        }
        case SQLITE_FLOAT: {
            double v = sqlite3_column_double(st, i);
            if (type == JetType::YesNo) out.emplace_back(v != 0);
            else out.emplace_back(v);
            return;
        }
        case SQLITE_TEXT: {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            int n = sqlite3_column_bytes(st, i);
            if (type == JetType::DateTime)
                if (auto d = readIso(t, n)) {
                    out.emplace_back(*d);
                    return;
                }
            out.emplace_back(std::string_view(t, static_cast<size_t>(n)));
            return;
        }
        default: {
            auto p = static_cast<const unsigned char*>(sqlite3_column_blob(st, i));
            out.emplace_back(Blob(p, p + sqlite3_column_bytes(st, i)));
        }
    }
}

std::optional<JetType> typeOfValue(ValueKind k) {
    switch (k) {
        case ValueKind::Integer: return JetType::Long;
        case ValueKind::Float: return JetType::Double;
        case ValueKind::Text: return JetType::Memo;
        case ValueKind::Boolean: return JetType::YesNo;
        case ValueKind::DateTime: return JetType::DateTime;
        case ValueKind::Blob: return JetType::Binary;
        case ValueKind::Null: break;
    }
    return std::nullopt;
}

bool blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// A value as the column of the given kind stores it; text is read as Jet reads what a user types.
Value toColumnType(const Value& v, std::optional<JetType> type) {
    if (!type) return v;
    const ValueKind k = v.kind();
    switch (*type) {
        case JetType::Text:
        case JetType::Memo:
            return k == ValueKind::Null || k == ValueKind::Text ? v : Value(v.asString());
        case JetType::Long:
        case JetType::Short:
        case JetType::Byte:
        case JetType::Counter:
            if (k == ValueKind::Null || k == ValueKind::Integer) return v;
            if (k == ValueKind::Float)
                return Value(integerOf(std::nearbyint(std::get<double>(v.data())), v.asString()));
            if (k == ValueKind::Text) {
                const std::string& s = std::get<std::string>(v.data());
                if (blank(s)) return Value();
                if (auto i = os::strToInt64(s)) return Value(*i);
                if (auto f = os::strToFloat(s)) return Value(integerOf(std::nearbyint(*f), s));
                throw ConversionError("'" + s + "' non è un valore intero valido");
            }
            return Value(v.asInteger());
        case JetType::Double:
        case JetType::Single:
        case JetType::Currency:
            if (k == ValueKind::Null || k == ValueKind::Float) return v;
            if (k == ValueKind::Text && blank(std::get<std::string>(v.data()))) return Value();
            return Value(v.asFloat());
        case JetType::YesNo: return k == ValueKind::Boolean ? v : Value(v.asBoolean());
        case JetType::DateTime:
            if (k == ValueKind::Null || k == ValueKind::DateTime) return v;
            if (k == ValueKind::Text && blank(std::get<std::string>(v.data()))) return Value();
            return Value(v.asDateTime());
        case JetType::Binary: return k == ValueKind::Null || k == ValueKind::Blob ? v : Value(v.asBlob());
    }
    return v;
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
            std::string s = os::toIso(std::get<os::DateTime>(v.data()));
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

std::string quoteName(const std::string& name) {
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The first table after the statement's top-level FROM (the first of a join), or "".
std::string baseTableOf(const std::string& sql) {
    int depth = 0;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    };
    while (i < sql.size()) {
        char c = sql[i];
        if (c == '\'' || c == '"' || c == '[' || c == '`') {
            char close = c == '[' ? ']' : c;
            i = sql.find(close, i + 1);
            if (i == std::string::npos) return {};
            ++i;
        } else if (c == '(') {
            ++depth, ++i;
        } else if (c == ')') {
            --depth, ++i;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t start = i;
            while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_')) ++i;
            if (depth == 0 && sameName(std::string_view(sql).substr(start, i - start), "from")) {
                skipSpace();
                while (i < sql.size() && sql[i] == '(') {
                    ++i;
                    skipSpace();
                }
                if (i >= sql.size()) return {};
                char q = sql[i];
                if (q == '[' || q == '"' || q == '`') {
                    size_t end = sql.find(q == '[' ? ']' : q, i + 1);
                    if (end == std::string::npos) return {};
                    return sql.substr(i + 1, end - i - 1);
                }
                size_t s = i;
                while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_')) ++i;
                std::string name = sql.substr(s, i - s);
                return sameName(name, "select") ? std::string() : name;
            }
        } else {
            ++i;
        }
    }
    return {};
}

Value parseDefault(const char* text) {
    if (!text) return Value();
    std::string s = text;
    if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'') {
        std::string out;
        for (size_t i = 1; i + 1 < s.size(); ++i) {
            out += s[i];
            if (s[i] == '\'' && s[i + 1] == '\'') ++i;
        }
        return Value(out);
    }
    char* end = nullptr;
    long long i = std::strtoll(s.c_str(), &end, 10);
    if (!s.empty() && *end == 0) return Value(i);
    if (auto d = parseDecimalPoint(s)) return Value(*d);
    return Value();  // expressions (CURRENT_TIMESTAMP …) are left to the archive
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------

struct Column {
    std::string name;
    std::optional<JetType> type;
    int size = 0;
    std::string table;   // the archive table the column comes from ("" for expressions)
    std::string origin;  // its name in that table
    bool base = false;   // belongs to the base table, so it is written on post
    Value defaultValue;  // for new rows
};

struct Query::Impl {
    std::vector<Column> columns;
    std::vector<std::string> names;
    std::vector<std::unique_ptr<Field>> fields;
    size_t width = 0;
    // Rows in chunks of kChunkRows, so that rows never move once read.
    static constexpr int kChunkRows = 4096;
    std::vector<std::vector<Value>> chunks;
    std::vector<char> deleted;  // one per fetched or inserted row
    std::vector<int> view;      // rows shown, in order
    int pos = -1;               // index into view
    bool bof = true, eof = true;
    std::optional<Filter> filter;
    std::vector<SortKey> sortKeys;

    std::vector<Value> original;  // the current row as it was when editing began
    std::vector<char> changed;
    bool modified = false;

    std::string baseTable;
    int keyColumn = -1;  // result column holding the base table's AutoNumber key

    int rowCount() const { return static_cast<int>(deleted.size()); }
    Value* row(int r) { return chunks[r / kChunkRows].data() + static_cast<size_t>(r % kChunkRows) * width; }
    // The chunk to append a new row's width values to; the caller appends them.
    std::vector<Value>& newRow() {
        if (rowCount() % kChunkRows == 0) {
            chunks.emplace_back();
            chunks.back().reserve(kChunkRows * width);
        }
        deleted.push_back(0);
        return chunks.back();
    }
    long long reading = 0;  // counts the readings of the statement, so that older bookmarks are refused
    int current() const { return pos >= 0 && pos < static_cast<int>(view.size()) ? view[pos] : -1; }

    void fetch(sqlite3* h, const std::string& statement);
    void readBaseTable(sqlite3* h);
    // The filter text compiled against this result's columns; empty when off or blank.
    std::optional<Filter> compileFilter(const std::string& text, bool on, bool skipMissing) const {
        if (!on || blank(text)) return std::nullopt;
        return Filter(text, names, skipMissing ? MissingColumn::Ignore : MissingColumn::Reject);
    }
    void buildView();
    void sortView();
    void positionOn(int r);  // current := row r if in view, else keep index clamped
    void write(Query& q, DataSetState state);
    std::string whereClause(const Value* values, std::vector<const Value*>& binds) const;
    // Runs one of our own statements; returns the rows it changed.
    int run(Query& q, const std::string& sql, const std::vector<const Value*>& binds);
};

void Query::Impl::fetch(sqlite3* h, const std::string& statement) {
    const std::string text = translateJet(statement);
    Statement s;
    if (sqlite3_prepare_v2(h, text.c_str(), -1, &s.st, nullptr) != SQLITE_OK || !s.st)
        throw DatabaseError(s.st || sqlite3_errcode(h) != SQLITE_OK ? archiveErrorMessage(h) : "Istruzione vuota",
                            statement);
    const int n = sqlite3_column_count(s.st);
    if (n == 0) throw DatabaseError("L'istruzione non restituisce righe", statement);
    width = static_cast<size_t>(n);
    for (int i = 0; i < n; ++i) {
        Column c;
        c.name = sqlite3_column_name(s.st, i);
        const char* decl = sqlite3_column_decltype(s.st, i);
        if (decl) c.type = jetTypeFromDecltype(decl);
        c.size = declaredSize(decl);
        if (const char* t = sqlite3_column_table_name(s.st, i)) c.table = t;
        if (const char* o = sqlite3_column_origin_name(s.st, i)) c.origin = o;
        columns.push_back(std::move(c));
        names.push_back(columns.back().name);
    }
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        std::vector<Value>& chunk = newRow();
        for (int i = 0; i < n; ++i) readCell(s.st, i, columns[i].type, chunk);
    }
    if (rc != SQLITE_DONE) throw DatabaseError(archiveErrorMessage(h), statement);
    // Expressions take the kind of the values they returned.
    for (int i = 0; i < n; ++i) {
        if (columns[i].type) continue;
        for (int r = 0; r < rowCount() && !columns[i].type; ++r) columns[i].type = typeOfValue(row(r)[i].kind());
    }
    baseTable = baseTableOf(text);
    if (!baseTable.empty()) readBaseTable(h);
}

void Query::Impl::readBaseTable(sqlite3* h) {
    Statement s;
    const std::string pragma = "PRAGMA table_info(" + quoteName(baseTable) + ")";
    if (sqlite3_prepare_v2(h, pragma.c_str(), -1, &s.st, nullptr) != SQLITE_OK) return;
    std::string key;
    int keys = 0;
    struct Info { std::string name, type; Value dflt; };
    std::vector<Info> info;
    while (sqlite3_step(s.st) == SQLITE_ROW) {
        Info i;
        i.name = reinterpret_cast<const char*>(sqlite3_column_text(s.st, 1));
        const unsigned char* t = sqlite3_column_text(s.st, 2);
        i.type = t ? reinterpret_cast<const char*>(t) : "";
        i.dflt = parseDefault(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 4)));
        if (sqlite3_column_int(s.st, 5) > 0) {
            ++keys;
            if (sameName(std::string_view(i.type).substr(0, 7), "integer")) key = i.name;
        }
        info.push_back(std::move(i));
    }
    if (info.empty()) {  // a view or something else that cannot be written
        baseTable.clear();
        return;
    }
    if (keys != 1) key.clear();
    for (size_t c = 0; c < columns.size(); ++c) {
        Column& col = columns[c];
        if (!sameName(col.table, baseTable)) continue;
        for (const Info& i : info) {
            if (!sameName(i.name, col.origin)) continue;
            col.base = true;
            col.defaultValue = toColumnType(i.dflt, col.type);
            if (!key.empty() && sameName(i.name, key) && keyColumn < 0) keyColumn = static_cast<int>(c);
        }
    }
}

void Query::Impl::buildView() {
    view.clear();
    view.reserve(deleted.size());
    for (int r = 0; r < rowCount(); ++r)
        if (!deleted[r] && (!filter || filter->matches(row(r)))) view.push_back(r);
    if (!sortKeys.empty()) sortView();
}

namespace {

// One sort column's values for the rows of the view, laid out compactly so that sorting does not chase rows.
struct SortColumn {
    enum Kind { Number, Text, Mixed } kind = Number;
    bool descending = false;
    std::vector<char> nulls;
    std::vector<double> numbers;
    std::string pool;  // folded texts, one after the other
    std::vector<std::pair<uint32_t, uint32_t>> spans;
    std::vector<const Value*> values;  // for columns holding several kinds

    int compare(int a, int b) const {
        if (nulls[a] || nulls[b]) return nulls[a] == nulls[b] ? 0 : (nulls[a] ? -1 : 1);
        switch (kind) {
            case Number: return numbers[a] < numbers[b] ? -1 : (numbers[b] < numbers[a] ? 1 : 0);
            case Text: {
                std::string_view x(pool.data() + spans[a].first, spans[a].second);
                std::string_view y(pool.data() + spans[b].first, spans[b].second);
                return x.compare(y);
            }
            case Mixed: return sortCompare(*values[a], *values[b]);
        }
        return 0;
    }
};

// foldText, with a fast way for plain ASCII text.
void appendFolded(std::string& out, const std::string& text) {
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        out += foldText(text);
        return;
    }
    for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool numeric(ValueKind k) {
    return k == ValueKind::Integer || k == ValueKind::Float || k == ValueKind::Boolean || k == ValueKind::DateTime;
}

}  // namespace

void Query::Impl::sortView() {
    if (sortKeys.empty()) {
        std::sort(view.begin(), view.end());
        return;
    }
    const size_t n = view.size();
    std::vector<SortColumn> keys(sortKeys.size());
    for (size_t k = 0; k < sortKeys.size(); ++k) {
        SortColumn& key = keys[k];
        const int c = sortKeys[k].column;
        key.descending = sortKeys[k].descending;
        bool allNumbers = true, allText = true;
        for (int r : view) {
            const ValueKind kind = row(r)[c].kind();
            if (kind == ValueKind::Null) continue;
            allNumbers = allNumbers && numeric(kind);
            allText = allText && kind == ValueKind::Text;
        }
        key.kind = allNumbers ? SortColumn::Number : allText ? SortColumn::Text : SortColumn::Mixed;
        key.nulls.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const Value& v = row(view[i])[c];
            key.nulls[i] = v.isNull();
            if (key.kind == SortColumn::Number) {
                key.numbers.push_back(v.isNull() ? 0.0 : v.asFloat());
            } else if (key.kind == SortColumn::Text) {
                const size_t start = key.pool.size();
                if (!v.isNull()) appendFolded(key.pool, std::get<std::string>(v.data()));
                key.spans.emplace_back(static_cast<uint32_t>(start), static_cast<uint32_t>(key.pool.size() - start));
            } else {
                key.values.push_back(&v);
            }
        }
    }
    std::vector<int> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        for (const SortColumn& k : keys) {
            int c = k.compare(a, b);
            if (c != 0) return k.descending ? c > 0 : c < 0;
        }
        return view[a] < view[b];  // ties keep the statement order
    });
    std::vector<int> sorted(n);
    for (size_t i = 0; i < n; ++i) sorted[i] = view[order[i]];
    view = std::move(sorted);
}

void Query::Impl::positionOn(int r) {
    auto it = std::find(view.begin(), view.end(), r);
    if (it != view.end()) pos = static_cast<int>(it - view.begin());
    else pos = std::min(pos, static_cast<int>(view.size()) - 1);
    if (pos < 0 && !view.empty()) pos = 0;
    bof = eof = view.empty();
}

std::string Query::Impl::whereClause(const Value* values, std::vector<const Value*>& binds) const {
    if (keyColumn >= 0) {
        binds.push_back(&values[keyColumn]);
        return " WHERE " + quoteName(columns[keyColumn].origin) + " = ?";
    }
    // No AutoNumber key in the rows: the first archive row holding the same values.
    std::string where;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (!columns[c].base) continue;
        where += (where.empty() ? "" : " AND ") + quoteName(columns[c].origin) + " IS ?";
        binds.push_back(&values[c]);
    }
    return " WHERE rowid = (SELECT rowid FROM " + quoteName(baseTable) + " WHERE " + where + " LIMIT 1)";
}

int Query::Impl::run(Query& q, const std::string& sql, const std::vector<const Value*>& binds) {
    sqlite3* h = q.connection_->handle();
    Statement s;
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &s.st, nullptr) != SQLITE_OK)
        throw DatabaseError(archiveErrorMessage(h), sql);
    for (size_t i = 0; i < binds.size(); ++i) bindValue(s.st, static_cast<int>(i) + 1, *binds[i]);
    if (sqlite3_step(s.st) != SQLITE_DONE) throw DatabaseError(archiveErrorMessage(h), sql);
    return sqlite3_changes(h);
}

void Query::Impl::write(Query& q, DataSetState state) {
    if (!q.connection_ || !q.connection_->connected()) throw DatabaseError("Connessione non aperta");
    // Changes that cannot reach the archive must not be reported as saved.
    int readOnly = -1, writable = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (!changed[c]) continue;
        if (columns[c].base) ++writable;
        else if (readOnly < 0) readOnly = static_cast<int>(c);
    }
    if (state == DataSetState::Edit && readOnly < 0 && writable == 0) return;
    if (baseTable.empty() || (readOnly >= 0 && writable == 0))
        throw DatabaseError("Impossibile aggiornare il campo '" + (readOnly >= 0 ? columns[readOnly].name : "") +
                                "': non appartiene a una tabella modificabile",
                            q.sql.text());
    Value* values = row(current());
    std::vector<const Value*> binds;
    if (state == DataSetState::Insert) {
        std::string names, marks;
        for (size_t c = 0; c < columns.size(); ++c) {
            if (!columns[c].base || !changed[c]) continue;
            names += (names.empty() ? "" : ", ") + quoteName(columns[c].origin);
            marks += marks.empty() ? "?" : ", ?";
            binds.push_back(&values[c]);
        }
        run(q, "INSERT INTO " + quoteName(baseTable) +
                   (names.empty() ? std::string(" DEFAULT VALUES") : " (" + names + ") VALUES (" + marks + ")"),
            binds);
        if (keyColumn >= 0) values[keyColumn] = Value(q.connection_->lastInsertId());
        return;
    }
    std::string set;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (!columns[c].base || !changed[c]) continue;
        set += (set.empty() ? "" : ", ") + quoteName(columns[c].origin) + " = ?";
        binds.push_back(&values[c]);
    }
    if (set.empty()) return;
    const std::string update = "UPDATE " + quoteName(baseTable) + " SET " + set + whereClause(original.data(), binds);
    // The row may have been deleted meanwhile, by another workstation: saying nothing would lose the edit.
    if (run(q, update, binds) == 0)
        throw RowGoneError("Impossibile salvare: la riga non esiste più nell'archivio", update);
}

// ---------------------------------------------------------------------------------------------------------------

void SqlText::clear() {
    lines_.clear();
    owner_.statementChanged();
}

void SqlText::add(const std::string& line) {
    lines_.push_back(line);
    owner_.statementChanged();
}

void SqlText::setText(const std::string& text) {
    lines_.clear();
    size_t i = 0;
    while (i <= text.size()) {
        size_t nl = text.find('\n', i);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(i, nl - i);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (nl < text.size() || !line.empty()) lines_.push_back(line);
        i = nl + 1;
    }
    owner_.statementChanged();
}

std::string SqlText::text() const {
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) out += (i ? "\n" : "") + lines_[i];
    return out;
}

// ---------------------------------------------------------------------------------------------------------------

Query::Query(Connection* connection, std::string n) : name(std::move(n)), impl_(std::make_unique<Impl>()) {
    setConnection(connection);
}

Query::~Query() {
    close();
    if (connection_) connection_->detach(this);
    // Each leaves the list itself; the controls told may move or destroy others meanwhile.
    while (!sources_.empty()) {
        DataSource* s = sources_.front();
        if (s->dataSet() == this) s->setDataSet(nullptr);
        else removeDataSource(s);
    }
}

void Query::setConnection(Connection* c) {
    if (c == connection_) return;
    close();
    if (connection_) connection_->detach(this);
    connection_ = c;
    if (connection_) connection_->attach(this);
}

void Query::statementChanged() { close(); }

void Query::connectionClosing() { close(); }

void Query::addDataSource(DataSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void Query::removeDataSource(DataSource* s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

// A data source told may take others off the query (or destroy them): walk a copy, skipping those gone.
template <class F>
void Query::eachSource(F f) {
    for (DataSource* s : std::vector<DataSource*>(sources_))
        if (std::find(sources_.begin(), sources_.end(), s) != sources_.end()) f(*s);
}

// Tells every data source, unless controls are disabled.
void Query::notify(void (DataSource::*event)()) {
    if (disableCount_ > 0) return;
    eachSource([event](DataSource& s) { (s.*event)(); });
}

void Query::open() {
    refuseWhilePeeking();
    if (active()) return;
    if (!connection_ || !connection_->connected()) throw DatabaseError("Connessione non aperta", sql.text());
    auto fresh = std::make_unique<Impl>();
    fresh->fetch(connection_->handle(), sql.text());
    fresh->reading = impl_->reading + 1;
    fresh->filter = fresh->compileFilter(filter_, filtered_, filterSkipsMissingColumns_);
    fresh->sortKeys = parseSort(sort_, fresh->names);
    // Field objects survive a reopen on the same columns, so bound controls keep theirs.
    bool same = impl_->columns.size() == fresh->columns.size();
    for (size_t i = 0; same && i < fresh->columns.size(); ++i)
        same = impl_->columns[i].name == fresh->columns[i].name && impl_->columns[i].type == fresh->columns[i].type &&
               impl_->columns[i].size == fresh->columns[i].size;
    if (same) fresh->fields = std::move(impl_->fields);
    else
        for (size_t i = 0; i < fresh->columns.size(); ++i)
            fresh->fields.push_back(std::make_unique<Field>(*this, static_cast<int>(i), fresh->columns[i].name,
                                                            fresh->columns[i].type, fresh->columns[i].size));
    impl_ = std::move(fresh);
    impl_->buildView();
    impl_->pos = impl_->view.empty() ? -1 : 0;
    impl_->bof = true;
    impl_->eof = impl_->view.empty();
    state_ = DataSetState::Browse;
    if (afterOpen) afterOpen(*this);
    notify(&DataSource::notifyActiveChanged);
    notify(&DataSource::notifyDataSetChanged);
    if (afterScroll) afterScroll(*this);
}

void Query::close() {
    refuseWhilePeeking();
    if (!active()) return;
    if (beforeClose) beforeClose(*this);
    // A pending change is dropped, as a dataset does on close.
    state_ = DataSetState::Inactive;
    impl_->chunks.clear();
    impl_->deleted.clear();
    impl_->view.clear();
    impl_->pos = -1;
    impl_->bof = impl_->eof = true;
    impl_->modified = false;
    notify(&DataSource::notifyActiveChanged);
}

// Posts a pending change when something was modified, drops it otherwise.
static void checkBrowseMode(Query& q) {
    q.refuseWhilePeeking();
    if (q.state() != DataSetState::Edit && q.state() != DataSetState::Insert) return;
    q.updateRecord();
    if (q.modified()) q.post();
    else q.cancel();
}

void Query::refuseWhilePeeking() const {
    if (peeking_) throw DatabaseError("Il dataset non può cambiare mentre si legge un'altra riga");
}

void Query::peekRecord(int recNo, const std::function<void()>& read) {
    if (!active()) throw DatabaseError(kNotOpen);
    refuseWhilePeeking();
    if (recNo < 1 || recNo > static_cast<int>(impl_->view.size())) throw DatabaseError("Riga inesistente");
    const int here = impl_->pos;
    peeking_ = true;
    impl_->pos = recNo - 1;
    struct Restore {
        Query& q;
        int pos;
        ~Restore() {
            q.impl_->pos = pos;
            q.peeking_ = false;
        }
    } restore{*this, here};
    read();
}

void Query::requery() {
    checkBrowseMode(*this);
    // One notification for the whole re-read; enabling tells the controls too when it opened or closed the query.
    disableControls();
    try {
        close();
        open();
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
}

void Query::refresh() {
    if (!active()) throw DatabaseError(kNotOpen);
    checkBrowseMode(*this);
    const int r = impl_->current();
    Value key = r >= 0 && impl_->keyColumn >= 0 ? impl_->row(r)[impl_->keyColumn] : Value();
    const int oldPos = impl_->pos;
    auto fresh = std::make_unique<Impl>();
    fresh->fetch(connection_->handle(), sql.text());
    fresh->reading = impl_->reading + 1;
    if (fresh->names != impl_->names) throw DatabaseError("Le colonne dell'istruzione sono cambiate", sql.text());
    fresh->filter = std::move(impl_->filter);
    fresh->sortKeys = impl_->sortKeys;
    fresh->fields = std::move(impl_->fields);
    impl_ = std::move(fresh);
    impl_->buildView();
    int target = -1;
    if (!key.isNull())
        for (int i = 0; i < static_cast<int>(impl_->view.size()) && target < 0; ++i)
            if (impl_->row(impl_->view[i])[impl_->keyColumn] == key) target = i;
    if (target < 0) target = std::min(oldPos, static_cast<int>(impl_->view.size()) - 1);
    impl_->pos = target;
    impl_->bof = impl_->eof = impl_->view.empty();
    notify(&DataSource::notifyDataSetChanged);
}

int Query::execSQL() {
    if (!connection_) throw DatabaseError("Connessione non aperta", sql.text());
    return connection_->execute(sql.text());
}

// ---------------------------------------------------------------------------------------------------------------
// Navigation

void Query::first() {
    if (!active()) throw DatabaseError(kNotOpen);
    checkBrowseMode(*this);
    impl_->pos = impl_->view.empty() ? -1 : 0;
    impl_->bof = true;
    impl_->eof = impl_->view.empty();
    notify(&DataSource::notifyScrolled);
    if (afterScroll) afterScroll(*this);
}

void Query::last() {
    if (!active()) throw DatabaseError(kNotOpen);
    checkBrowseMode(*this);
    impl_->pos = static_cast<int>(impl_->view.size()) - 1;
    impl_->eof = true;
    impl_->bof = impl_->view.empty();
    notify(&DataSource::notifyScrolled);
    if (afterScroll) afterScroll(*this);
}

void Query::next() { moveBy(1); }
void Query::prior() { moveBy(-1); }

int Query::moveBy(int distance) {
    if (!active()) throw DatabaseError(kNotOpen);
    checkBrowseMode(*this);
    const int size = static_cast<int>(impl_->view.size());
    if (size == 0) {
        impl_->bof = impl_->eof = true;
        return 0;
    }
    if (distance == 0) return 0;
    long long target = static_cast<long long>(impl_->pos) + distance;
    if (distance > 0) {
        impl_->bof = false;
        impl_->eof = target >= size;
        target = std::min<long long>(target, size - 1);
    } else {
        impl_->eof = false;
        impl_->bof = target < 0;
        target = std::max<long long>(target, 0);
    }
    const int moved = static_cast<int>(target) - impl_->pos;
    impl_->pos = static_cast<int>(target);
    if (moved != 0) {
        notify(&DataSource::notifyScrolled);
        if (afterScroll) afterScroll(*this);
    }
    return moved;
}

bool Query::eof() const { return !active() || impl_->eof; }
bool Query::bof() const { return !active() || impl_->bof; }
bool Query::isEmpty() const { return !active() || impl_->view.empty(); }
int Query::recordCount() const { return active() ? static_cast<int>(impl_->view.size()) : 0; }
int Query::recNo() const { return active() && !impl_->view.empty() ? impl_->pos + 1 : 0; }

void Query::setRecNo(int n) {
    if (!active()) throw DatabaseError(kNotOpen);
    checkBrowseMode(*this);
    if (impl_->view.empty()) return;
    impl_->pos = std::clamp(n, 1, static_cast<int>(impl_->view.size())) - 1;
    impl_->bof = impl_->eof = false;
    notify(&DataSource::notifyScrolled);
    if (afterScroll) afterScroll(*this);
}

// ---------------------------------------------------------------------------------------------------------------
// Editing

void Query::edit() {
    refuseWhilePeeking();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
    if (!active()) throw DatabaseError(kNotOpen);
    if (impl_->view.empty()) {  // editing an empty dataset starts a new row
        insert();
        return;
    }
    const Value* r = impl_->row(impl_->current());
    impl_->original.assign(r, r + impl_->width);
    impl_->changed.assign(impl_->width, 0);
    impl_->modified = false;
    state_ = DataSetState::Edit;
    if (afterEdit) afterEdit(*this);
    notify(&DataSource::notifyEditingChanged);
}

static void startInsert(Query::Impl& m, bool atEnd) {
    const int r = m.rowCount();
    std::vector<Value>& chunk = m.newRow();
    for (const Column& c : m.columns)
        chunk.push_back(c.defaultValue.isNull() && c.type == JetType::YesNo ? Value(false) : c.defaultValue);
    if (atEnd || m.pos < 0) {
        m.view.push_back(r);
        m.pos = static_cast<int>(m.view.size()) - 1;
    } else {
        m.view.insert(m.view.begin() + m.pos, r);
    }
    m.bof = m.eof = false;
    m.original.clear();
    m.changed.assign(m.width, 0);
    m.modified = false;
}

void Query::insert() { beginInsert(false); }

void Query::append() { beginInsert(true); }

void Query::beginInsert(bool atEnd) {
    if (!active()) throw DatabaseError(kNotOpen);
    checkBrowseMode(*this);
    if (beforeInsert) beforeInsert(*this);
    startInsert(*impl_, atEnd);
    state_ = DataSetState::Insert;
    if (afterInsert) afterInsert(*this);
    notify(&DataSource::notifyEditingChanged);
    notify(&DataSource::notifyDataSetChanged);
}

void Query::post() {
    refuseWhilePeeking();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    updateRecord();
    if (beforePost) beforePost(*this);
    impl_->write(*this, state_);
    state_ = DataSetState::Browse;
    impl_->modified = false;
    impl_->original.clear();
    if (afterPost) afterPost(*this);
    notify(&DataSource::notifyEditingChanged);
    notify(&DataSource::notifyDataSetChanged);
}

void Query::cancel() {
    refuseWhilePeeking();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    Impl& m = *impl_;
    if (state_ == DataSetState::Insert) {
        m.deleted[m.current()] = 1;
        m.view.erase(m.view.begin() + m.pos);
        m.pos = std::min(m.pos, static_cast<int>(m.view.size()) - 1);
        m.bof = m.eof = m.view.empty();
    } else {
        std::copy(m.original.begin(), m.original.end(), m.row(m.current()));
    }
    state_ = DataSetState::Browse;
    m.modified = false;
    m.original.clear();
    notify(&DataSource::notifyEditingChanged);
    notify(&DataSource::notifyDataSetChanged);
}

void Query::deleteRecord() {
    if (!active()) throw DatabaseError(kNotOpen);
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    checkBrowseMode(*this);
    Impl& m = *impl_;
    if (m.view.empty()) throw DatabaseError("Impossibile eseguire l'operazione su un dataset vuoto");
    if (beforeDelete) beforeDelete(*this);
    if (m.baseTable.empty())
        throw DatabaseError("Impossibile eliminare: l'istruzione non ha una tabella modificabile", sql.text());
    std::vector<const Value*> binds;
    const std::string where = m.whereClause(m.row(m.current()), binds);
    m.run(*this, "DELETE FROM " + quoteName(m.baseTable) + where, binds);
    m.deleted[m.current()] = 1;
    m.view.erase(m.view.begin() + m.pos);
    m.pos = std::min(m.pos, static_cast<int>(m.view.size()) - 1);
    m.bof = m.eof = m.view.empty();
    if (afterDelete) afterDelete(*this);
    notify(&DataSource::notifyDataSetChanged);
    if (afterScroll) afterScroll(*this);
}

void Query::updateRecord() {
    refuseWhilePeeking();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    notify(&DataSource::notifyUpdateData);
}

bool Query::modified() const {
    return (state_ == DataSetState::Edit || state_ == DataSetState::Insert) && impl_->modified;
}

// ---------------------------------------------------------------------------------------------------------------
// Fields

int Query::fieldCount() const { return active() ? static_cast<int>(impl_->fields.size()) : 0; }

Field& Query::fields(int index) {
    if (index < 0 || index >= fieldCount())
        throw DatabaseError("Indice di campo fuori intervallo: " + std::to_string(index));
    return *impl_->fields[index];
}

Field* Query::findField(std::string_view fieldName) {
    if (!active()) return nullptr;
    int i = findColumn(impl_->names, fieldName);
    return i < 0 ? nullptr : impl_->fields[i].get();
}

Field& Query::fieldByName(std::string_view fieldName) {
    if (Field* f = findField(fieldName)) return *f;
    throw DatabaseError("Campo '" + std::string(fieldName) + "' non trovato");
}

std::vector<std::string> Query::fieldNames() const { return active() ? impl_->names : std::vector<std::string>(); }

const Value& Field::cell() const {
    static const Value null;
    Query::Impl& m = *owner_.impl_;
    const int r = owner_.active() ? m.current() : -1;
    return r < 0 ? null : m.row(r)[index_];
}

void Field::setValue(const Value& v) {
    Query& q = owner_;
    q.refuseWhilePeeking();
    if (q.state_ != DataSetState::Edit && q.state_ != DataSetState::Insert) throw DatabaseError(kNotEditing);
    Query::Impl& m = *q.impl_;
    m.row(m.current())[index_] = toColumnType(v, type_);
    m.changed[index_] = 1;
    m.modified = true;
    if (q.disableCount_ == 0) q.eachSource([this](DataSource& s) { s.notifyRecordChanged(this); });
}

// ---------------------------------------------------------------------------------------------------------------
// Filter, sort, locate, bookmarks

void Query::setFilter(const std::string& expression) {
    if (!active()) {
        filter_ = expression;
        return;
    }
    std::optional<Filter> compiled = impl_->compileFilter(expression, filtered_, filterSkipsMissingColumns_);
    if (!filtered_) impl_->compileFilter(expression, true, filterSkipsMissingColumns_);  // rejected even while off
    checkBrowseMode(*this);
    filter_ = expression;
    impl_->filter = std::move(compiled);
    impl_->buildView();
    impl_->pos = impl_->view.empty() ? -1 : 0;
    impl_->bof = true;
    impl_->eof = impl_->view.empty();
    notify(&DataSource::notifyDataSetChanged);
    if (afterScroll) afterScroll(*this);
}

void Query::setFiltered(bool on) {
    if (on == filtered_) return;
    if (!active()) {
        filtered_ = on;
        return;
    }
    std::optional<Filter> compiled = impl_->compileFilter(filter_, on, filterSkipsMissingColumns_);
    checkBrowseMode(*this);
    filtered_ = on;
    impl_->filter = std::move(compiled);
    impl_->buildView();
    impl_->pos = impl_->view.empty() ? -1 : 0;
    impl_->bof = true;
    impl_->eof = impl_->view.empty();
    notify(&DataSource::notifyDataSetChanged);
    if (afterScroll) afterScroll(*this);
}

void Query::setFilterSkipsMissingColumns(bool on) {
    const bool before = filterSkipsMissingColumns_;
    filterSkipsMissingColumns_ = on;
    if (!active()) return;
    try {
        setFilter(filter_);
    } catch (...) {
        filterSkipsMissingColumns_ = before;
        throw;
    }
}

void Query::setSort(const std::string& order) {
    if (!active()) {
        sort_ = order;
        return;
    }
    std::vector<SortKey> keys = parseSort(order, impl_->names);
    checkBrowseMode(*this);
    sort_ = order;
    impl_->sortKeys = std::move(keys);
    const int r = impl_->current();
    impl_->sortView();
    impl_->positionOn(r);
    notify(&DataSource::notifyDataSetChanged);
}

bool Query::locate(std::string_view fieldName, const Value& value, LocateOptions options) {
    if (!active()) throw DatabaseError(kNotOpen);
    checkBrowseMode(*this);
    Impl& m = *impl_;
    const int column = findColumn(m.names, fieldName);
    if (column < 0) throw DatabaseError("Campo '" + std::string(fieldName) + "' non trovato");
    const bool textual = value.kind() == ValueKind::Text;
    const std::string wanted = textual ? value.asString() : std::string();
    const std::string folded = options.caseInsensitive ? foldText(wanted) : wanted;
    for (int i = 0; i < static_cast<int>(m.view.size()); ++i) {
        const Value& cell = m.row(m.view[i])[column];
        bool match;
        if (value.isNull() || cell.isNull()) {
            match = value.isNull() && cell.isNull();
        } else if (textual && cell.kind() == ValueKind::Text) {
            std::string_view have = std::get<std::string>(cell.data());
            std::string foldedHave;
            if (options.caseInsensitive) have = foldedHave = foldText(have);
            match = options.partialKey ? have.substr(0, folded.size()) == folded : have == folded;
        } else {
            match = compareValues(cell, value) == 0;
        }
        if (match) {
            m.pos = i;
            m.bof = m.eof = false;
            notify(&DataSource::notifyScrolled);
            if (afterScroll) afterScroll(*this);
            return true;
        }
    }
    return false;
}

Bookmark Query::bookmark() const {
    return active() ? Bookmark{impl_->current(), impl_->reading} : Bookmark{};
}

bool Query::bookmarkValid(const Bookmark& b) const {
    if (!active() || !b.valid() || b.reading != impl_->reading || b.row >= impl_->rowCount() || impl_->deleted[b.row])
        return false;
    return std::find(impl_->view.begin(), impl_->view.end(), b.row) != impl_->view.end();
}

void Query::gotoBookmark(const Bookmark& b) {
    if (!active()) throw DatabaseError(kNotOpen);
    checkBrowseMode(*this);
    if (!bookmarkValid(b)) throw DatabaseError("Record non trovato");
    impl_->positionOn(static_cast<int>(b.row));
    impl_->bof = impl_->eof = false;
    notify(&DataSource::notifyScrolled);
    if (afterScroll) afterScroll(*this);
}

// ---------------------------------------------------------------------------------------------------------------
// Controls

void Query::disableControls() {
    if (disableCount_++ == 0) {
        disabledActive_ = active();
        disabledState_ = state_;
    }
}

void Query::enableControls() {
    if (disableCount_ == 0 || --disableCount_ > 0) return;
    if (disabledActive_ != active()) notify(&DataSource::notifyActiveChanged);
    if (disabledState_ != state_) notify(&DataSource::notifyEditingChanged);
    if (active()) notify(&DataSource::notifyDataSetChanged);
}


}  // namespace db
