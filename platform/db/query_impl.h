#pragma once
// The inside of a query, shared by its three parts: query.cpp (the dataset's behaviour: states, moves, editing,
// notifications), query_reading.cpp (one reading of the statement: keys first, rows fetched by key when they are
// needed) and query_view.cpp (the rows the filter and the sort let through, in their order).
//
// A plain SELECT over one table is read by keys: opening reads its first rows with a LIMIT (an index that gives
// the statement's order makes that cheap whatever the table holds); more keys (the rowid, in the statement's
// order) are read as more rows are wanted, going on from the last key read when the order is one of ascending
// terms (else every key at once), and rows are fetched by key in runs as they are drawn or walked; the count of
// rows is the archive's until the keys are read. So is one whose table is LEFT JOINed to others on their keys. Any other statement is read whole when it opens. Either
// way each row of the reading has a slot, in statement order; rows inserted through the query follow.
#include <sqlite3.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/filter.h"
#include "platform/db/query.h"
#include "platform/db/row_buffer.h"
#include "platform/db/select_parts.h"
#include "platform/db/statement_cache.h"

namespace db {

struct Column {
    std::string name;
    std::optional<JetType> type;
    int size = 0;
    std::string table;      // the archive table the column comes from ("" for expressions)
    std::string origin;     // its name in that table
    std::string collation;  // its collation, for columns of a statement read by keys
    std::string expression; // its table's qualifier and its name, for columns of a statement read by keys
    bool base = false;      // belongs to the base table, so it is written on post
    bool money = false;     // an amount of its table (isMoneyColumn)
    Value defaultValue;     // for new rows
};

// A statement kept prepared for many runs. Each run resets it, so that it holds no lock between runs. Let go, it
// goes back to its connection's statements for the next query that prepares the same text.
class PreparedStatement {
public:
    PreparedStatement() = default;
    ~PreparedStatement() { releaseStatement(st_); }
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;
    // Throws DatabaseError with SQLite's message and `statement` (the caller's text).
    void prepare(sqlite3* db, const std::string& sql, const std::string& statement);
    // False when SQLite refuses it; nothing is thrown.
    bool tryPrepare(sqlite3* db, const std::string& sql);
    bool prepared() const { return st_ != nullptr; }
    sqlite3_stmt* get() const { return st_; }
    void finalize() {
        releaseStatement(st_);
        st_ = nullptr;
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

// DatabaseError with the connection's message, as the archive's errors are told.
DatabaseError DatabaseErrorOf(sqlite3* db, const std::string& statement);

// A value as the column of the given kind stores it; text is read as Jet reads what a user types.
Value toColumnType(const Value& v, std::optional<JetType> type);

// Steps the statement through its rows, calling onRow for each; resets it afterwards, whatever happens.
// Throws DatabaseError with SQLite's message and `statement` when a step fails.
template <class OnRow>
void eachRow(sqlite3* db, sqlite3_stmt* st, const std::string& statement, OnRow&& onRow) {
    struct Reset {
        sqlite3_stmt* st;
        ~Reset() {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    } reset{st};
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) onRow(st);
    if (rc != SQLITE_DONE) throw DatabaseErrorOf(db, statement);
}

// A value as SQLite holds it, copied out of a statement's row; bound again as it was read.
class ValueCopy {
public:
    explicit ValueCopy(sqlite3_value* from) : v_(sqlite3_value_dup(from)) {}
    ~ValueCopy() { sqlite3_value_free(v_); }
    ValueCopy(ValueCopy&& o) noexcept : v_(o.v_) { o.v_ = nullptr; }
    ValueCopy& operator=(ValueCopy&& o) noexcept {
        std::swap(v_, o.v_);
        return *this;
    }
    ValueCopy(const ValueCopy&) = delete;
    ValueCopy& operator=(const ValueCopy&) = delete;
    sqlite3_value* get() const { return v_; }
    bool isNull() const { return !v_ || sqlite3_value_type(v_) == SQLITE_NULL; }

private:
    sqlite3_value* v_;
};

// A set of slots, one bit each: small enough to stay in the processor's caches over a million rows.
class SlotSet {
public:
    explicit SlotSet(int slots = 0) : words_((static_cast<size_t>(slots) + 63) / 64, 0) {}
    void insert(int slot) { words_[slot >> 6] |= uint64_t{1} << (slot & 63); }
    void erase(int slot) { words_[slot >> 6] &= ~(uint64_t{1} << (slot & 63)); }
    bool contains(int slot) const { return (words_[slot >> 6] >> (slot & 63)) & 1; }

private:
    std::vector<uint64_t> words_;
};

// Slots by rowid: a plain array when the rowids are dense (AutoNumber keys), a hash table otherwise.
class KeyIndex {
public:
    void clear() {
        dense_.clear();
        sparse_.clear();
    }
    void reserveFor(long long maxKey, size_t count);
    void set(long long key, int slot);
    void erase(long long key);
    int find(long long key) const {
        if (key >= 0 && key < static_cast<long long>(dense_.size())) return dense_[key];
        auto it = sparse_.find(key);
        return it == sparse_.end() ? -1 : it->second;
    }

private:
    std::vector<int> dense_;
    std::unordered_map<long long, int> sparse_;
};

// The columns of a statement read by keys, as its opening works them out; kept by the connection for the next
// opening of the same text.
struct Description {
    std::vector<Column> columns;
    std::vector<std::string> names;
    std::vector<CellRead> reads;
    int width = 0;
    std::string baseTable;
    int keyColumn = -1;
};

struct Query::Impl {
    static constexpr long long kNoKey = std::numeric_limits<long long>::min();
    enum Flag : uint8_t {
        kDeleted = 1,  // deleted through the query, or a fresh row given up
        kTouched = 2,  // posted through the query: its values are the query's own
        kMissing = 4,  // its key is no longer in the archive (deleted by another statement)
    };

    // The statement and its columns.
    sqlite3* db = nullptr;
    std::string statement;  // as the caller wrote it, for messages
    std::vector<BoundValue> bound;  // the values of its parameters, bound to every statement made from it
    void bindParameters(sqlite3_stmt* st) const {
        if (!bound.empty()) bindValues(st, bound);
    }
    std::vector<Column> columns;
    std::vector<std::string> names;
    std::vector<std::unique_ptr<Field>> fields;
    int width = 0;
    std::vector<CellRead> reads;  // how each column is read, for a statement read by keys
    std::string baseTable;
    int keyColumn = -1;  // result column holding the base table's AutoNumber key
    long long reading = 0;  // counts the readings of the statement, so that older bookmarks are refused

    // Read by keys: the statement's clauses. Without them every row is read on opening.
    std::optional<SelectParts> parts;
    bool keyed() const { return parts.has_value(); }

    // Slots.
    std::vector<long long> keys;  // rowid of each slot (read by keys); kNoKey for a row not yet posted
    std::vector<RowBuffer> rows;  // empty while not fetched
    std::vector<uint8_t> flags;
    std::vector<int> flagged;  // slots ever deleted or posted through the query, for the passes that skip them
    uint64_t writes = 0;          // rows posted or deleted through the query
    uint64_t writesFiltered = 0;  // … when the filter was last put in place
    void flag(int slot, uint8_t f) {
        if (!(flags[slot] & (kDeleted | kTouched))) flagged.push_back(slot);
        flags[slot] |= f;
        counted.reset();
    }
    int readCount = 0;  // slots of the reading; rows inserted through the query follow
    bool keysComplete = false;
    KeyIndex slotOfKey;  // every slot with a key read so far
    // The keys read so far go on from the last of them, in the statement's order, when the order is one of
    // ascending terms: the key statements give the terms' values after the columns (termCount of them; -1 when
    // the keys cannot go on so, and are read all at once), and the last key's are kept.
    int termCount = -1;
    long long lastKey = kNoKey;
    std::vector<ValueCopy> lastTerms;
    // The rows the view will hold, counted by the archive before the keys are all read; forgotten when the
    // filter changes or a row is written through the query.
    std::optional<int> counted;
    int slotCount() const { return static_cast<int>(flags.size()); }
    bool deleted(int slot) const { return flags[slot] & kDeleted; }

    // Fetched rows kept (read by keys): the oldest are let go beyond a budget; they are fetched again if needed.
    PreparedStatement firstPage;
    std::map<size_t, PreparedStatement> fetchStatements;  // by how many keys they take
    struct Cached {
        int slot;
        size_t size;
        uint64_t serial;
    };
    std::deque<Cached> cached;  // oldest first
    size_t cachedBytes = 0;
    uint64_t nextSerial = 0;
    uint64_t fetchingFrom = std::numeric_limits<uint64_t>::max();  // the first entry of the fetch under way
    std::unordered_map<int, int> staleEntries;  // slots kept again, by their entries left behind
    SpareRows spares{64};  // buffers of rows let go, for the next rows fetched
    int nextInRun = -1, runLength = 0;       // the last run fetched along the view
    int nextSlotInRun = -1, slotRunLength = 0;  // … along the slots

    // The view: the slots the filter lets through, in sort order. It may be known only in part: the rows of
    // the first slots that passed, when no sort is set.
    std::optional<Filter> filter;
    std::vector<int> filterColumns;
    std::optional<std::string> filterSql;  // the filter as the archive answers it, when it can
    std::vector<SortKey> sortKeys;
    std::vector<int> view;
    bool viewComplete = false;
    int scanned = 0;           // slots examined for a partial view
    int examined = 0;          // of which row by row, on their values
    bool viewStale = true;     // the filter changed: the view is made again
    bool orderStale = false;   // the sort changed: the rows shown are put in the new order
    std::vector<int> positionOfSlot;  // the view inverted, made when first needed
    bool positionsValid = false;
    // Sort order: a dense rank per slot for each column sorted on, and the slots in the last order asked.
    std::map<int, std::vector<int>> ranks;
    std::vector<SortKey> orderedBy;
    std::vector<int> sortedSlots;
    bool sortedValid = false;
    std::map<int, bool> indexServes;           // column → an index of the archive gives its order
    std::vector<FilterSqlColumn> sqlColumns_;  // made when first needed

    // Position. pendingFirst: the first row is current, whichever it turns out to be; pendingSlot: this slot
    // stays current once the view is in its new order.
    int pos = -1;
    bool bof = true, eof = true;
    bool pendingFirst = false;
    int pendingSlot = -1;
    // A row found by locate before its place in the view is known: it is current, and the view is made when a
    // position is wanted. Its slot, once the keys are read; before, its key and its values.
    long long locatedKey = kNoKey;
    int locatedSlot = -1;
    RowBuffer locatedRow;
    bool located() const { return locatedKey != kNoKey; }
    const RowBuffer& locatedValues() { return locatedSlot >= 0 ? rowOf(locatedSlot) : locatedRow; }
    void forgetLocated() {
        locatedKey = kNoKey;
        locatedSlot = -1;
        locatedRow.clear();
    }

    // The row being edited or inserted.
    int editSlot = -1;
    std::vector<Value> editValues;
    std::vector<Value> original;  // as it was when editing began
    std::vector<char> changed;
    bool modified = false;
    // Rows inserted through the query: the columns the insert left to the archive's defaults, whose stored
    // values the query has not read.
    std::unordered_map<int, std::vector<char>> unknownColumns;

    // ---- query_reading.cpp
    // Prepares the statement; one that cannot be read by keys is read whole now. Throws DatabaseError.
    void open(sqlite3* handle, const std::string& jetStatement, BoundStatement withValues);
    void releaseStatements();
    // The first rows of the reading (with their values), when no slot is known yet.
    void readFirstPage();
    void readAllKeys();
    // At least `wanted` more keys, or all there are: going on from the last key read where the order allows,
    // else all of them.
    void readMoreKeys(int wanted);
    // The rows the view holds, counted by the archive without reading the keys; nullopt when the view must be
    // made to tell (the keys are read, rows of the query's own, a filter the archive cannot answer, a limit).
    std::optional<int> countWithoutKeys();
    // A slot's row, fetched when it is not kept: along the view from view position p, or along the slots.
    const RowBuffer& rowAt(int viewPosition);
    const RowBuffer& rowOf(int slot);
    Value cell(int slot, int column);
    int addSlot();
    // SQL of the statement read by keys.
    std::string keyOrder() const;
    std::string where() const { return parts->where.empty() ? std::string() : " WHERE (" + parts->where + ")"; }
    // The slots whose rows may hold the value in the column, as the archive finds them by its indexes (for the
    // key column: exactly those); nullopt when the archive cannot tell as locate compares.
    std::optional<std::vector<int>> locateCandidates(int column, const Value& value, LocateOptions options);
    // The one row of the reading the filter lets through whose column holds the value (`holds` tells, on its
    // values), found by the archive's indexes without making the view. known is false when the archive cannot
    // tell that alone (several rows hold it, rows of the query's own, a limited statement); key is kNoKey when
    // no row holds it.
    struct FoundRow {
        bool known = false;
        long long key = kNoKey;
        int slot = -1;  // once the keys are read
        RowBuffer row;  // before
    };
    FoundRow findRow(int column, const Value& value, LocateOptions options,
                     const std::function<bool(const RowBuffer&)>& holds);
    // The slots of the reading whose rows meet an SQL condition over the base table.
    SlotSet slotsMeeting(const std::string& condition);
    // The values of some columns for every slot not deleted: values holds width entries, those columns set.
    template <class OnRow>
    void eachSlotValues(const std::vector<int>& cols, OnRow&& onRow);
    const std::vector<FilterSqlColumn>& sqlColumns();
    // A row posted through the query: its new values, and what its change leaves stale.
    void rowChanged(int slot, bool inserted, const std::vector<char>& columnsChanged, RowBuffer row);

    // ---- query_view.cpp
    void setFilter(std::optional<Filter> f);
    void setSort(std::vector<SortKey> keys);
    // The view holds at least `count` rows, or all there are.
    void extendView(int count);
    void completeView();
    // Settles what a filter or sort change left pending, and the current row (a row found by locate gets its
    // place in the view).
    void resolve();
    void positionOn(int slot);
    int positionOf(int slot);
    int current() const { return pos >= 0 && pos < static_cast<int>(view.size()) ? view[pos] : -1; }
    void viewChanged() { positionsValid = false; }

private:
    void fetch(std::vector<int> slots);
    int longestRun() const;
    void keep(int slot, RowBuffer row);
    void readRows(sqlite3_stmt* st, int limit);
    void readBaseTable();
    bool readByKeys();
    void readWhole(const std::string& text);
    void settle();
    void completeMembership();
    void buildSorted();
    void reorder();
    bool filtering() const { return filter && !filter->passesAll(); }
    // The slots the filter lets through, none deleted.
    SlotSet passing();
    bool passesOnItsRow(int slot, std::vector<Value>& scratch);
    const std::vector<int>& sortedOrder();
    const std::vector<int>& rankOf(int column);
    std::vector<int> rankByIndex(int column);
    std::vector<int> rankByValues(int column);
    bool servedByIndex(int column);
};

template <class OnRow>
void Query::Impl::eachSlotValues(const std::vector<int>& cols, OnRow&& onRow) {
    std::vector<Value> values(width);
    std::vector<uint8_t> done(slotCount(), 0);
    if (keyed()) {
        // The archive's rows, read in one pass; rows of the query's own, and rows the statement no longer
        // gives, are read from their slots below.
        readAllKeys();
        done.resize(slotCount(), 0);
        std::string select = "SELECT " + parts->qualifier + ".rowid";
        for (int c : cols) select += ", " + columns[c].expression;
        PreparedStatement s;
        s.prepare(db, select + " FROM " + parts->source + where(), statement);
        bindParameters(s.get());
        eachRow(db, s.get(), statement, [&](sqlite3_stmt* st) {
            const int slot = slotOfKey.find(sqlite3_column_int64(st, 0));
            if (slot < 0 || done[slot] || (flags[slot] & (kDeleted | kTouched))) return;
            for (size_t i = 0; i < cols.size(); ++i) values[cols[i]] = readCell(st, static_cast<int>(i) + 1, columns[cols[i]].type);
            done[slot] = 1;
            onRow(slot, static_cast<const std::vector<Value>&>(values));
        });
    }
    for (int slot = 0; slot < slotCount(); ++slot) {
        if (done[slot] || deleted(slot)) continue;
        const RowBuffer& r = rowOf(slot);
        for (int c : cols) values[c] = r.empty() ? Value() : r.value(c);
        onRow(slot, static_cast<const std::vector<Value>&>(values));
    }
}

}  // namespace db
