// One reading of a query's statement: its columns, its keys and its rows, fetched as they are needed.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "platform/db/archive_errors.h"
#include "platform/db/counted_rows.h"
#include "platform/db/jet_sql.h"
#include "platform/db/query_impl.h"
#include "platform/db/schema.h"
#include "platform/os/format.h"

namespace db {
namespace {

// Rows read with the statement's first run: enough for a screen, the current row and the first moves.
constexpr int kFirstPage = 64;
// Fetched rows kept by a query read by keys; beyond it the oldest are let go (and fetched again if needed). Many
// screens of rows, and little enough to stay in the processor's caches while they are walked.
constexpr size_t kCachedBytes = 2u << 20;
// Rows fetched at once, at most, when rows are wanted one after the other.
constexpr int kLongestRun = 1024;

int declaredSize(const char* decl) {
    if (!decl) return 0;
    const char* p = std::strchr(decl, '(');
    return p ? std::atoi(p + 1) : 0;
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

Column describe(sqlite3_stmt* st, int i) {
    Column c;
    c.name = sqlite3_column_name(st, i);
    const char* decl = sqlite3_column_decltype(st, i);
    if (decl) c.type = jetTypeFromDecltype(decl);
    c.size = declaredSize(decl);
    if (const char* t = sqlite3_column_table_name(st, i)) c.table = t;
    if (const char* o = sqlite3_column_origin_name(st, i)) c.origin = o;
    c.money = isMoneyColumn(c.table, c.origin);
    return c;
}

}  // namespace

DatabaseError DatabaseErrorOf(sqlite3* db, const std::string& statement) {
    return DatabaseError(archiveErrorMessage(db), statement);
}

void PreparedStatement::prepare(sqlite3* db, const std::string& sql, const std::string& statement) {
    finalize();
    st_ = takeStatement(db, sql);
    if (!st_) {
        const std::string message = sqlite3_errcode(db) != SQLITE_OK ? archiveErrorMessage(db) : "Istruzione vuota";
        throw DatabaseError(message, statement);
    }
}

bool PreparedStatement::tryPrepare(sqlite3* db, const std::string& sql) {
    finalize();
    st_ = takeStatement(db, sql);
    return st_ != nullptr;
}

void KeyIndex::reserveFor(long long maxKey, size_t count) {
    // An entry of the hash table takes about ten times a place in the array: the array is the smaller up to
    // keys spread over eight times their number.
    if (maxKey >= 0 && maxKey < static_cast<long long>(8 * count + 65536)) dense_.assign(maxKey + 1, -1);
}

void KeyIndex::set(long long key, int slot) {
    if (key >= 0 && key < static_cast<long long>(dense_.size())) {
        dense_[key] = slot;
        return;
    }
    if (key >= 0 && key < static_cast<long long>(2 * dense_.size() + 65536)) {
        const size_t from = dense_.size();
        dense_.resize(std::max<size_t>(key + 1, 2 * from), -1);
        // Keys kept apart until now fall inside the array.
        for (auto it = sparse_.begin(); it != sparse_.end();) {
            if (it->first >= 0 && it->first < static_cast<long long>(dense_.size())) {
                dense_[it->first] = it->second;
                it = sparse_.erase(it);
            } else {
                ++it;
            }
        }
        dense_[key] = slot;
        return;
    }
    sparse_[key] = slot;
}

void KeyIndex::erase(long long key) {
    if (key >= 0 && key < static_cast<long long>(dense_.size())) dense_[key] = -1;
    else sparse_.erase(key);
}

// ---------------------------------------------------------------------------------------------------------------
// Opening

void Query::Impl::open(sqlite3* handle, const std::string& jetStatement, BoundStatement withValues) {
    db = handle;
    statement = jetStatement;
    bound = std::move(withValues.values);
    const std::string text = translateJet(withValues.jetSql);
    parts = analyseSelect(text);
    if (parts && readByKeys()) {
        // The first rows are those of the opening, as with a statement read whole.
        readFirstPage();
        return;
    }
    parts.reset();
    columns.clear();
    names.clear();
    readWhole(text);
}

std::string Query::Impl::keyOrder() const {
    // The rowid breaks ties, so that every reading of the keys gives one order.
    return (parts->orderBy.empty() ? std::string() : parts->orderBy + ", ") + parts->qualifier + ".rowid" +
           (parts->lastTermDescending ? " DESC" : "");
}

bool Query::Impl::readByKeys() {
    const SelectParts& p = *parts;
    // Keys read in an order of ascending terms (the rowid breaks ties, ascending too) go on from the last one
    // read: the terms' values come after the columns.
    const bool ascending = std::none_of(p.orderTerms.begin(), p.orderTerms.end(),
                                        [](const OrderTerm& t) { return t.descending; });
    termCount = p.limit.empty() && p.orderTermsKnown && ascending && !p.lastTermDescending
                    ? static_cast<int>(p.orderTerms.size())
                    : -1;
    auto firstText = [&] {
        std::string terms;
        for (int t = 0; t < termCount; ++t) terms += ", " + p.orderTerms[t].expression;
        std::string first = "SELECT " + p.qualifier + ".rowid, " + p.columns + terms + " FROM " + p.source +
                            where() + " ORDER BY " + keyOrder();
        const std::string page = std::to_string(kFirstPage + 1);
        if (p.limit.empty()) first += " LIMIT " + page;
        else if (p.limitCount) first += " LIMIT " + std::to_string(std::min<long long>(*p.limitCount, kFirstPage + 1));
        else first = "SELECT * FROM (" + first + " " + p.limit + ") LIMIT " + page;
        return first;
    };
    std::string first = firstText();
    if (!firstPage.tryPrepare(db, first)) {
        // A term SQLite reads only in ORDER BY (a result column's name): the keys are then read all at once.
        if (termCount <= 0) return false;
        termCount = -1;
        first = firstText();
        if (!firstPage.tryPrepare(db, first)) return false;
    }
    sqlite3_stmt* st = firstPage.get();
    const int n = sqlite3_column_count(st) - 1 - std::max(termCount, 0);
    if (n < 1) return false;
    // The columns of a text opened before, as they were worked out then (while the tables stay as they were).
    if (auto d = std::static_pointer_cast<const Description>(describedStatement(db, first)); d && d->width == n) {
        columns = d->columns;
        names = d->names;
        reads = d->reads;
        width = n;
        baseTable = d->baseTable;
        keyColumn = d->keyColumn;
        return true;
    }
    // Each joined table is joined on its AutoNumber key, so that each row of the first table gives one row; and
    // each table is there once, so that a column's table tells which of them it comes from.
    for (size_t j = 0; j < p.joins.size(); ++j) {
        const JoinedTable& joined = p.joins[j];
        if (sameName(joined.table, p.table)) return false;
        for (size_t k = 0; k < j; ++k)
            if (sameName(p.joins[k].table, joined.table)) return false;
        int keyColumns = 0;
        bool onKey = false;
        for (const TableColumnInfo& c : tableColumns(db, joined.table)) {
            if (c.primaryKey == 0) continue;
            ++keyColumns;
            onKey = sameName(c.name, joined.column) && sameName(c.type, "integer");
        }
        if (keyColumns != 1 || !onKey) return false;
    }
    auto qualifierOf = [&](const std::string& table) -> const std::string* {
        if (sameName(table, p.table)) return &p.qualifier;
        for (const JoinedTable& j : p.joins)
            if (sameName(table, j.table)) return &j.qualifier;
        return nullptr;
    };
    // Every column must be a column of one of the tables, of a kind known from its declaration.
    for (int i = 1; i <= n; ++i) {
        Column c = describe(st, i);
        const char* database = sqlite3_column_database_name(st, i);
        const std::string* qualifier = c.table.empty() ? nullptr : qualifierOf(c.table);
        if (!c.type || !qualifier || !database || std::strcmp(database, "main")) return false;
        c.expression = *qualifier + "." + quoteIdentifier(c.origin);
        const char* collation = nullptr;
        if (sqlite3_table_column_metadata(db, "main", c.table.c_str(), c.origin.c_str(), nullptr, &collation, nullptr,
                                          nullptr, nullptr) != SQLITE_OK)
            return false;
        if (collation) c.collation = collation;
        columns.push_back(std::move(c));
        names.push_back(columns.back().name);
    }
    width = n;
    for (const Column& c : columns) reads.push_back(cellReadOf(c.type));
    // The first table's name as the archive spells it, when a column of it is among the columns.
    baseTable = p.table;
    for (const Column& c : columns)
        if (sameName(c.table, p.table)) {
            baseTable = c.table;
            break;
        }
    readBaseTable();
    keepDescription(db, first,
                    std::make_shared<const Description>(Description{columns, names, reads, width, baseTable, keyColumn}));
    return true;
}

void Query::Impl::readWhole(const std::string& text) {
    PreparedStatement s;
    s.prepare(db, text, statement);
    bindParameters(s.get());
    const int n = sqlite3_column_count(s.get());
    if (n == 0) throw DatabaseError("L'istruzione non restituisce righe", statement);
    width = n;
    for (int i = 0; i < n; ++i) {
        columns.push_back(describe(s.get(), i));
        names.push_back(columns.back().name);
    }
    RowBuilder builder(width);
    eachRow(db, s.get(), statement, [&](sqlite3_stmt* st) {
        for (int i = 0; i < n; ++i) builder.addCell(st, i, columns[i].type);
        rows.push_back(builder.finish());
        keys.push_back(kNoKey);
        flags.push_back(0);
    });
    readCount = slotCount();
    keysComplete = true;
    // Expressions take the kind of the values they returned.
    for (int i = 0; i < n; ++i)
        for (int r = 0; r < readCount && !columns[i].type; ++r) columns[i].type = typeOfValue(rows[r].kind(i));
    baseTable = baseTableOf(text);
    if (!baseTable.empty()) readBaseTable();
}

void Query::Impl::readBaseTable() {
    std::string key;
    int keyCount = 0;
    struct Info {
        std::string name, type;
        Value dflt;
    };
    std::vector<Info> info;
    for (const TableColumnInfo& c : tableColumns(db, baseTable)) {
        Info i{c.name, c.type, parseDefault(c.hasDefault ? c.defaultText.c_str() : nullptr)};
        if (c.primaryKey > 0) {
            ++keyCount;
            if (sameName(std::string_view(i.type).substr(0, 7), "integer")) key = i.name;
        }
        info.push_back(std::move(i));
    }
    if (info.empty()) {  // a view or something else that cannot be written
        baseTable.clear();
        return;
    }
    if (keyCount != 1) key.clear();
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

void Query::Impl::releaseStatements() {
    firstPage.finalize();
    fetchStatements.clear();
}

// ---------------------------------------------------------------------------------------------------------------
// Keys

void Query::Impl::readFirstPage() {
    if (keysComplete || slotCount() > 0) return;
    if (!firstPage.prepared()) {
        // Let go since the opening (the query was closed meanwhile, or its statements released).
        readAllKeys();
        return;
    }
    std::vector<std::pair<long long, RowBuffer>> got;
    RowBuilder builder(width);
    bindParameters(firstPage.get());
    eachRow(db, firstPage.get(), statement, [&](sqlite3_stmt* st) {
        if (static_cast<int>(got.size()) >= kFirstPage) {
            got.emplace_back(kNoKey, RowBuffer());  // there are more
            return;
        }
        builder.addCells(st, 1, reads);
        got.emplace_back(sqlite3_column_int64(st, 0), builder.finish());
        lastTerms.clear();
        for (int t = 0; t < termCount; ++t) lastTerms.emplace_back(sqlite3_column_value(st, 1 + width + t));
    });
    firstPage.finalize();
    const bool all = static_cast<int>(got.size()) <= kFirstPage;
    if (!all) got.resize(kFirstPage);
    long long maxKey = -1;
    for (const auto& g : got) maxKey = std::max(maxKey, g.first);
    if (all) slotOfKey.reserveFor(maxKey, got.size());
    for (auto& [key, row] : got) {
        keys.push_back(key);
        rows.emplace_back();
        flags.push_back(0);
        keep(slotCount() - 1, std::move(row));
        slotOfKey.set(key, slotCount() - 1);
    }
    readCount = slotCount();
    lastKey = keys.empty() ? kNoKey : keys.back();
    // Rows wanted right after these come in runs as long as the first page at once, as when they are walked.
    nextInRun = nextSlotInRun = readCount;
    runLength = slotRunLength = kFirstPage / 2;
    keysComplete = all;
}

void Query::Impl::readMoreKeys(int wanted) {
    if (keysComplete) return;
    // Only a reading of the archive's rows goes on (rows inserted through the query follow it).
    if (termCount < 0 || readCount == 0 || slotCount() != readCount || lastKey == kNoKey ||
        static_cast<int>(lastTerms.size()) != termCount) {
        readAllKeys();
        return;
    }
    const SelectParts& p = *parts;
    const std::string rowid = p.qualifier + ".rowid";
    auto term = [&](int t) { return "(" + p.orderTerms[t].expression + ")"; };
    auto mark = [](int t) { return ":jk" + std::to_string(t); };
    // The rows after the last key: (t1, …, tk, rowid) > (v1, …, vk, r), which an index in that order seeks; with a
    // null among the values (nulls come first), the same comparison term by term.
    const bool anyNull = std::any_of(lastTerms.begin(), lastTerms.end(), [](const ValueCopy& v) { return v.isNull(); });
    std::string after;
    if (!anyNull) {
        std::string left, right;
        for (int t = 0; t < termCount; ++t) {
            left += term(t) + ", ";
            right += mark(t) + ", ";
        }
        after = "(" + left + rowid + ") > (" + right + ":jkr)";
    } else {
        after = rowid + " > :jkr";
        for (int t = termCount - 1; t >= 0; --t)
            after = lastTerms[t].isNull()
                        ? "((" + term(t) + " IS NULL AND " + after + ") OR " + term(t) + " IS NOT NULL)"
                        : "(" + term(t) + " > " + mark(t) + " OR (" + term(t) + " = " + mark(t) + " AND " + after + "))";
    }
    std::string select = "SELECT " + rowid;
    for (int t = 0; t < termCount; ++t) select += ", " + p.orderTerms[t].expression;
    // Twice as many as there are, at least: walking to the end reads each key about twice at most.
    const int count = std::max({wanted, readCount, kFirstPage});
    PreparedStatement s;
    s.prepare(db,
              select + " FROM " + p.source + " WHERE " + (p.where.empty() ? after : "(" + p.where + ") AND " + after) +
                  " ORDER BY " + keyOrder() + " LIMIT " + std::to_string(count),
              statement);
    bindParameters(s.get());
    for (int t = 0; t < termCount; ++t)
        if (const int at = sqlite3_bind_parameter_index(s.get(), mark(t).c_str()); at > 0)
            sqlite3_bind_value(s.get(), at, lastTerms[t].get());
    sqlite3_bind_int64(s.get(), sqlite3_bind_parameter_index(s.get(), ":jkr"), lastKey);
    int got = 0;
    eachRow(db, s.get(), statement, [&](sqlite3_stmt* st) {
        ++got;
        const long long key = sqlite3_column_int64(st, 0);
        lastKey = key;
        for (int t = 0; t < termCount; ++t) lastTerms[t] = ValueCopy(sqlite3_column_value(st, 1 + t));
        // A row read already whose terms changed since comes after the last key again.
        if (slotOfKey.find(key) >= 0) return;
        keys.push_back(key);
        rows.emplace_back();
        flags.push_back(0);
        slotOfKey.set(key, slotCount() - 1);
    });
    readCount = slotCount();
    if (got < count) keysComplete = true;
}

void Query::Impl::readAllKeys() {
    if (keysComplete) return;
    PreparedStatement s;
    const SelectParts& p = *parts;
    s.prepare(db,
              "SELECT " + p.qualifier + ".rowid FROM " + p.source + where() + " ORDER BY " + keyOrder() +
                  (p.limit.empty() ? std::string() : " " + p.limit),
              statement);
    bindParameters(s.get());
    const size_t known = keys.size();
    std::vector<long long> had(keys.begin(), keys.end());
    eachRow(db, s.get(), statement, [&](sqlite3_stmt* st) { keys.push_back(sqlite3_column_int64(st, 0)); });
    if (known > 0) {
        // The keys read first come again first, unless the table changed meanwhile: then the rows known stay and
        // the others follow them.
        const bool again = keys.size() >= 2 * known && std::equal(had.begin(), had.end(), keys.begin() + known);
        if (again) {
            keys.erase(keys.begin() + known, keys.begin() + 2 * known);
        } else {
            std::unordered_set<long long> seen(had.begin(), had.end());
            std::vector<long long> rest(keys.begin() + known, keys.end());
            keys.resize(known);
            for (long long k : rest)
                if (!seen.count(k)) keys.push_back(k);
        }
    }
    rows.resize(keys.size());
    flags.resize(keys.size(), 0);
    readCount = slotCount();
    keysComplete = true;
    long long maxKey = -1;
    for (long long k : keys) maxKey = std::max(maxKey, k);
    slotOfKey.clear();
    slotOfKey.reserveFor(maxKey, keys.size());
    for (int slot = 0; slot < slotCount(); ++slot) slotOfKey.set(keys[slot], slot);
}

int Query::Impl::addSlot() {
    counted.reset();
    keys.push_back(kNoKey);
    rows.emplace_back();
    flags.push_back(0);
    ranks.clear();
    sortedValid = false;
    viewChanged();
    return slotCount() - 1;
}

// ---------------------------------------------------------------------------------------------------------------
// Rows

void Query::Impl::keep(int slot, RowBuffer row) {
    const size_t size = row.size(width);
    // A row kept again (posted through the query) leaves its earlier entry behind, which then lets nothing go.
    if (keyed() && !rows[slot].empty()) ++staleEntries[slot];
    rows[slot] = std::move(row);
    if (!keyed()) return;
    // Each entry counts the size its row had; a row let go is fetched again when wanted. The rows of the fetch
    // under way are kept whatever they take, so that the row wanted is there when it ends.
    const uint64_t serial = nextSerial++;
    cached.push_back({slot, size, serial});
    cachedBytes += size;
    const uint64_t keptFrom = std::min(serial, fetchingFrom);
    while (cachedBytes > kCachedBytes && cached.front().serial < keptFrom) {
        const Cached old = cached.front();
        cached.pop_front();
        cachedBytes -= old.size;
        if (auto it = staleEntries.find(old.slot); it != staleEntries.end()) {
            if (--it->second == 0) staleEntries.erase(it);
            continue;
        }
        spares.put(std::move(rows[old.slot]), width);
        rows[old.slot].clear();
    }
}

void Query::Impl::fetch(std::vector<int> slots) {
    if (slots.empty()) return;
    struct Fetching {
        Impl& m;
        ~Fetching() { m.fetchingFrom = std::numeric_limits<uint64_t>::max(); }
    } fetching{*this};
    fetchingFrom = nextSerial;
    std::sort(slots.begin(), slots.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    RowBuilder builder(width);
    // A key no longer in the archive: the row shows nulls, and its key.
    auto missing = [&](int slot) {
        for (int c = 0; c < width; ++c) {
            if (c == keyColumn) builder.addInteger(keys[slot]);
            else builder.addNull();
        }
        flags[slot] |= kMissing;
        keep(slot, builder.finish());
    };
    // Each run of keys is one statement (one read of the archive, however many rows), of the smallest of a few
    // prepared sizes (powers of 4) that takes it; the places left over repeat its last key.
    for (size_t from = 0; from < slots.size();) {
        const size_t count = std::min<size_t>(slots.size() - from, kLongestRun);
        size_t size = 1;
        while (size < count) size *= 4;
        PreparedStatement& fetching = fetchStatements[size];
        if (!fetching.prepared()) {
            std::string marks;
            for (size_t i = 0; i < size; ++i) marks += i ? ", ?" : "?";
            const SelectParts& p = *parts;
            fetching.prepare(db,
                             "SELECT " + p.qualifier + ".rowid, " + p.columns + " FROM " + p.source + " WHERE " +
                                 p.qualifier + ".rowid IN (" + marks + ")",
                             statement);
        }
        sqlite3_stmt* st = fetching.get();
        // The keys' places follow any placeholder of the columns.
        bindParameters(st);
        const int first = sqlite3_bind_parameter_count(st) - static_cast<int>(size) + 1;
        for (size_t i = 0; i < size; ++i)
            sqlite3_bind_int64(st, first + static_cast<int>(i), keys[slots[from + std::min(i, count - 1)]]);
        // The rows come in the keys' order as a rule: each is matched to its slot walking along, else searched
        // for. The keys no row came for are no longer in the archive.
        const size_t end = from + count;
        size_t next = from;
        std::vector<char> found(count, 0);
        eachRow(db, st, statement, [&](sqlite3_stmt* row) {
            // A table changed since the opening (a column added) no longer gives the rows of this reading.
            if (sqlite3_data_count(row) != width + 1)
                throw DatabaseError("Le colonne dell'istruzione sono cambiate: va riletta", statement);
            const long long key = sqlite3_column_int64(row, 0);
            size_t at = next;
            if (at >= end || keys[slots[at]] != key)
                at = static_cast<size_t>(std::lower_bound(slots.begin() + from, slots.begin() + end, key,
                                                          [&](int s, long long k) { return keys[s] < k; }) -
                                         slots.begin());
            if (at == end || keys[slots[at]] != key || found[at - from]) return;
            found[at - from] = 1;
            next = at + 1;
            builder.addCells(row, 1, reads);
            flags[slots[at]] &= ~kMissing;
            keep(slots[at], builder.finish(&spares));
        });
        for (size_t i = from; i < end; ++i)
            if (!found[i - from]) missing(slots[i]);
        from = end;
    }
}

int Query::Impl::longestRun() const {
    // A run takes at most half of what is kept, going by the rows kept so far.
    const size_t average = cached.empty() ? 0 : cachedBytes / cached.size();
    if (average == 0) return kLongestRun;
    return static_cast<int>(std::clamp<size_t>(kCachedBytes / 2 / average, 1, kLongestRun));
}

const RowBuffer& Query::Impl::rowAt(int viewPosition) {
    const int slot = view[viewPosition];
    if (!rows[slot].empty() || !keyed() || keys[slot] == kNoKey) return rows[slot];
    // Rows wanted one after the other come in longer and longer runs.
    runLength = viewPosition == nextInRun ? std::min(2 * runLength, longestRun()) : 1;
    std::vector<int> want;
    const int end = std::min<int>(viewPosition + runLength, static_cast<int>(view.size()));
    for (int p = viewPosition; p < end; ++p) {
        const int s = view[p];
        if (rows[s].empty() && keys[s] != kNoKey) want.push_back(s);
    }
    nextInRun = end;
    fetch(std::move(want));
    return rows[slot];
}

const RowBuffer& Query::Impl::rowOf(int slot) {
    if (!rows[slot].empty() || !keyed() || keys[slot] == kNoKey) return rows[slot];
    slotRunLength = slot == nextSlotInRun ? std::min(2 * slotRunLength, longestRun()) : 1;
    std::vector<int> want;
    const int end = std::min(slot + slotRunLength, slotCount());
    for (int s = slot; s < end; ++s)
        if (rows[s].empty() && keys[s] != kNoKey && !deleted(s)) want.push_back(s);
    nextSlotInRun = end;
    fetch(std::move(want));
    return rows[slot];
}

Value Query::Impl::cell(int slot, int column) {
    if (slot < 0) return Value();
    if (slot == editSlot) return editValues[column];
    const RowBuffer& r = rowOf(slot);
    return r.empty() ? Value() : r.value(column);
}

void Query::Impl::rowChanged(int slot, bool inserted, const std::vector<char>& columnsChanged, RowBuffer row) {
    ++writes;
    counted.reset();
    keep(slot, std::move(row));
    flag(slot, kTouched);
    flags[slot] &= ~kMissing;
    if (inserted) {
        ranks.clear();
        sortedValid = false;
        return;
    }
    for (int c = 0; c < width; ++c) {
        if (!columnsChanged[c]) continue;
        ranks.erase(c);
        for (const SortKey& k : orderedBy)
            if (k.column == c) sortedValid = false;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Questions answered by the archive

const std::vector<FilterSqlColumn>& Query::Impl::sqlColumns() {
    if (!sqlColumns_.empty() || !keyed()) return sqlColumns_;
    sqlColumns_.resize(width);
    for (int i = 0; i < width; ++i) {
        const Column& c = columns[i];
        if (!c.type || c.expression.empty()) continue;
        using K = FilterSqlColumn::Kind;
        K kind = K::None;
        switch (*c.type) {
            case JetType::Text:
            case JetType::Memo: kind = sameName(c.collation, kTextCollation) ? K::Text : K::None; break;
            case JetType::Long:
            case JetType::Short:
            case JetType::Byte:
            case JetType::Counter:
            case JetType::Double:
            case JetType::Single:
            case JetType::Currency: kind = K::Number; break;
            case JetType::YesNo: kind = K::YesNo; break;
            case JetType::DateTime: kind = K::DateTime; break;
            case JetType::Binary: break;
        }
        if (kind == K::None) continue;
        sqlColumns_[i] = {c.expression, kind};
    }
    return sqlColumns_;
}

namespace {

// What locate looks for in a column, as the archive can find it: the rowid a value of the AutoNumber key stands
// for, or a value to compare with `=` through the column's index.
struct Sought {
    enum Kind { Unanswerable, NoRow, Key, Compared } kind = Unanswerable;
    long long key = 0;
};

}  // namespace

static Sought soughtFor(const Query::Impl& m, const FilterSqlColumn* c, int column, const Value& value,
                        LocateOptions options) {
    if (!m.keyed() || value.isNull() || options.partialKey || !m.columns[column].base) return {};
    if (column == m.keyColumn) {
        std::optional<double> n;
        switch (value.kind()) {
            case ValueKind::Integer: n = static_cast<double>(std::get<long long>(value.data())); break;
            case ValueKind::Float: n = std::get<double>(value.data()); break;
            case ValueKind::Boolean: n = std::get<bool>(value.data()) ? 1 : 0; break;
            case ValueKind::Text: n = os::strToFloat(std::get<std::string>(value.data())); break;
            default: return {};
        }
        if (!n || *n != std::trunc(*n) || !(std::fabs(*n) < 9e18)) return {Sought::NoRow};
        return {Sought::Key, value.kind() == ValueKind::Integer ? std::get<long long>(value.data())
                                                                : static_cast<long long>(*n)};
    }
    using K = FilterSqlColumn::Kind;
    const bool text = c->kind == K::Text && value.kind() == ValueKind::Text;
    const bool number =
        c->kind == K::Number && (value.kind() == ValueKind::Integer || value.kind() == ValueKind::Float);
    return text || number ? Sought{Sought::Compared} : Sought{};
}

// Binds a text or number value to the statement's last parameter (after the statement's own).
static void bindSought(sqlite3_stmt* st, const Value& value) {
    const auto& d = value.data();
    const int last = sqlite3_bind_parameter_count(st);
    if (value.kind() == ValueKind::Text) {
        const std::string& t = std::get<std::string>(d);
        sqlite3_bind_text(st, last, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    } else if (value.kind() == ValueKind::Integer) {
        sqlite3_bind_int64(st, last, std::get<long long>(d));
    } else {
        sqlite3_bind_double(st, last, std::get<double>(d));
    }
}

std::optional<std::vector<int>> Query::Impl::locateCandidates(int column, const Value& value, LocateOptions options) {
    const Sought sought = soughtFor(*this, keyed() ? &sqlColumns()[column] : nullptr, column, value, options);
    if (sought.kind == Sought::Unanswerable) return std::nullopt;
    readAllKeys();
    std::vector<int> out;
    if (sought.kind == Sought::NoRow) return out;
    if (sought.kind == Sought::Key) {
        const int slot = slotOfKey.find(sought.key);
        if (slot >= 0 && !deleted(slot)) out.push_back(slot);
        return out;
    }
    PreparedStatement s;
    s.prepare(db,
              "SELECT " + parts->qualifier + ".rowid FROM " + parts->source + " WHERE " +
                  sqlColumns()[column].expression + " = ?1",
              statement);
    bindSought(s.get(), value);
    eachRow(db, s.get(), statement, [&](sqlite3_stmt* st) {
        const int slot = slotOfKey.find(sqlite3_column_int64(st, 0));
        if (slot >= 0 && !deleted(slot)) out.push_back(slot);
    });
    return out;
}

Query::Impl::FoundRow Query::Impl::findRow(int column, const Value& value, LocateOptions options,
                                           const std::function<bool(const RowBuffer&)>& holds) {
    // Rows of the query's own (posted, deleted or added through it) are shown as it holds them, and a limited
    // statement's rows depend on the order: those views are made.
    if (!keyed() || !parts->limit.empty() || editSlot >= 0 || !flagged.empty() || slotCount() > readCount)
        return {};
    const Sought sought = soughtFor(*this, &sqlColumns()[column], column, value, options);
    if (sought.kind == Sought::Unanswerable) return {};
    FoundRow found;
    found.known = true;  // until more than one row holds the value
    if (sought.kind == Sought::NoRow) return found;
    // A few rows at most hold the value: the one of them the statement and the filter let through is the row, if
    // it is the only one.
    constexpr int kFew = 8;
    const SelectParts& p = *parts;
    PreparedStatement s;
    s.prepare(db,
              "SELECT " + p.qualifier + ".rowid, " + p.columns + " FROM " + p.source + " WHERE " +
                  (p.where.empty() ? std::string() : "(" + p.where + ") AND ") +
                  (sought.kind == Sought::Key ? p.qualifier + ".rowid" : sqlColumns()[column].expression) +
                  " = ? LIMIT " + std::to_string(kFew + 1),
              statement);
    bindParameters(s.get());
    if (sought.kind == Sought::Key) sqlite3_bind_int64(s.get(), sqlite3_bind_parameter_count(s.get()), sought.key);
    else bindSought(s.get(), value);
    RowBuilder builder(width);
    std::vector<Value> scratch(width);
    int got = 0, matching = 0;
    eachRow(db, s.get(), statement, [&](sqlite3_stmt* st) {
        if (sqlite3_data_count(st) != width + 1)
            throw DatabaseError("Le colonne dell'istruzione sono cambiate: va riletta", statement);
        ++got;
        builder.addCells(st, 1, reads);
        RowBuffer row = builder.finish();
        if (!holds(row)) return;
        if (filtering()) {
            for (int c : filterColumns) scratch[c] = row.value(c);
            if (!filter->matches(scratch.data())) return;
        }
        if (++matching > 1) return;
        found.key = sqlite3_column_int64(st, 0);
        found.row = std::move(row);
    });
    if (got > kFew || matching > 1) return {};
    if (matching == 0) return found;
    // Once the keys are read, the row is the reading's: as it was read, and not one deleted meanwhile.
    if (keysComplete) {
        const int slot = slotOfKey.find(found.key);
        if (slot < 0 || flags[slot]) return {};
        if (rows[slot].empty()) keep(slot, std::move(found.row));
        found.row.clear();
        found.slot = slot;
    }
    return found;
}

std::optional<int> Query::Impl::countWithoutKeys() {
    if (!keyed() || keysComplete || viewComplete || !parts->limit.empty() || !flagged.empty() ||
        slotCount() != readCount || editSlot >= 0)
        return std::nullopt;
    if (filtering() && !filterSql) return std::nullopt;
    if (counted) return counted;
    const SelectParts& p = *parts;
    // Rows whose number the archive keeps: the statement's condition alone, no filter of the query's.
    if (!filtering() && !p.where.empty()) {
        std::string alias = p.qualifier;
        if (alias.size() >= 2 && alias.front() == '"' && alias.back() == '"') {
            alias = alias.substr(1, alias.size() - 2);
            for (size_t at = alias.find("\"\""); at != std::string::npos; at = alias.find("\"\"", at + 1))
                alias.erase(at, 1);
        }
        if (const std::optional<long long> n = keptCount(db, p.table, alias, p.where)) {
            counted = static_cast<int>(std::clamp<long long>(*n, 0, std::numeric_limits<int>::max()));
            return counted;
        }
    }
    std::string condition = p.where.empty() ? std::string() : "(" + p.where + ")";
    if (filtering()) condition += (condition.empty() ? "(" : " AND (") + *filterSql + ")";
    const std::string where = condition.empty() ? std::string() : " WHERE " + condition;
    // Each joined table is joined on its key, so that each row of the first table is one row: they are counted
    // without the joins when the condition names none of the joined tables' columns (else it is refused alone).
    PreparedStatement s;
    if (p.joins.empty() || !s.tryPrepare(db, "SELECT count(*) FROM " + quoteIdentifier(p.table) + " AS " + p.qualifier + where))
        s.prepare(db, "SELECT count(*) FROM " + p.source + where, statement);
    bindParameters(s.get());
    long long n = 0;
    eachRow(db, s.get(), statement, [&](sqlite3_stmt* st) { n = sqlite3_column_int64(st, 0); });
    counted = static_cast<int>(std::min<long long>(n, std::numeric_limits<int>::max()));
    return counted;
}

SlotSet Query::Impl::slotsMeeting(const std::string& condition) {
    readAllKeys();
    const SelectParts& p = *parts;
    PreparedStatement s;
    s.prepare(db,
              "SELECT " + p.qualifier + ".rowid FROM " + p.source + " WHERE " +
                  (p.where.empty() ? std::string() : "(" + p.where + ") AND ") + "(" + condition + ")",
              statement);
    bindParameters(s.get());
    std::vector<long long> met;
    long long top = -1;
    eachRow(db, s.get(), statement, [&](sqlite3_stmt* st) {
        met.push_back(sqlite3_column_int64(st, 0));
        top = std::max(top, met.back());
    });
    SlotSet marks(slotCount());
    // Few rows: each found by its key. Many: a bit per rowid, and one pass along the slots' keys, which reads
    // memory in order instead of here and there.
    if (met.size() < static_cast<size_t>(slotCount()) / 32 || top >= 16 * static_cast<long long>(slotCount()) + 65536) {
        for (long long key : met)
            if (const int slot = slotOfKey.find(key); slot >= 0) marks.insert(slot);
        return marks;
    }
    SlotSet byKey(static_cast<int>(top + 1));
    for (long long key : met)
        if (key >= 0) byKey.insert(static_cast<int>(key));
    for (int slot = 0; slot < slotCount(); ++slot)
        if (keys[slot] >= 0 && keys[slot] <= top && byKey.contains(static_cast<int>(keys[slot]))) marks.insert(slot);
    return marks;
}

}  // namespace db
