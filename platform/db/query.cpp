/*
 * Keeps a browsable, editable set of rows over one SQL statement and writes edits back to its base
 * table. The rows, the position and the edit buffer live in impl_, which open, close and refresh
 * replace whole. Rows are placed in the view as they are wanted, so methods that need a position
 * call resolve and then extend or complete the view. Movements first settle a pending edit through
 * checkBrowseMode, which posts or cancels it. Field reads and writes cells through the same impl_,
 * and data sources hear of changes through notify, which stays silent while controls are disabled.
 */
#include "platform/db/query.h"

#include <algorithm>
#include <cmath>

#include "platform/db/archive_errors.h"
#include "platform/db/connection.h"
#include "platform/db/data_source.h"
#include "platform/db/errors.h"
#include "platform/db/filter.h"
#include "platform/db/query_impl.h"
#include "platform/db/text_fold.h"
#include "platform/os/format.h"

namespace db {
namespace {

const char* const kNotEditing = "Dataset non in modalità modifica o inserimento";
const char* const kNotOpen = "Dataset non aperto";

// An empty string counts as blank too; a line break does not.
bool blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// Runs one of the query's own statements (kept prepared by the connection); returns the rows it changed.
int run(sqlite3* h, const std::string& sql, const std::vector<const Value*>& binds) {
    PreparedStatement s;
    s.prepare(h, sql, sql);
    // The vector holds pointers, so the values must outlive this call. SQLite numbers parameters
    // from 1, the vector from 0.
    for (size_t i = 0; i < binds.size(); ++i) bindValue(s.get(), static_cast<int>(i) + 1, *binds[i]);
    if (sqlite3_step(s.get()) != SQLITE_DONE) throw DatabaseErrorOf(h, sql);
    // SQLite counts a row that an UPDATE matched even when its values stay the same, so 0 means
    // that no row met the WHERE clause. writeRow relies on this to notice a row gone or changed.
    return sqlite3_changes(h);
}

const char* const kChangedElsewhere = "Il record è stato modificato da un'altra postazione: ricaricare la scheda.";

// Whether the statement finds the row, and its columns (`columns`, in the statement's order) still read as the
// row being edited was read, or already hold what the save writes (a change of this workstation's own, such as a
// reference emptied when the row it named was deleted); columns the query never knew are not compared.
bool rowHolds(const Query::Impl& m, const std::string& select, const std::vector<const Value*>& binds,
              const std::vector<int>& columns, const std::vector<char>* unknown) {
    PreparedStatement s;
    s.prepare(m.db, select, select);
    for (size_t i = 0; i < binds.size(); ++i) bindValue(s.get(), static_cast<int>(i) + 1, *binds[i]);
    bool found = false, same = true;
    eachRow(m.db, s.get(), select, [&](sqlite3_stmt* st) {
        if (found) return;
        found = true;
        // With no columns to compare, as in writeRow's first call, the answer is only whether the
        // row exists.
        for (size_t i = 0; i < columns.size(); ++i) {
            const int c = columns[i];
            if (unknown && (*unknown)[c]) continue;
            const Value now = readCell(st, static_cast<int>(i), m.columns[c].type);
            if (!(now == m.original[c]) && !(now == m.editValues[c])) same = false;
        }
    });
    return found && same;
}

// The row to change or delete: by its key, or by its values when the statement has no key.
std::string whereClause(const Query::Impl& m, int slot, const Value* values, Value& key,
                        std::vector<const Value*>& binds) {
    if (m.keyed() && m.keys[slot] != Query::Impl::kNoKey) {
        // The key is stored in the caller's variable because binds keeps a pointer to it; a local
        // here would be gone before the statement runs.
        key = Value(m.keys[slot]);
        binds.push_back(&key);
        return " WHERE rowid = ?";
    }
    if (m.keyColumn >= 0) {
        // Callers pass the values as they were read, not as edited, so a row whose key is being
        // changed is still found under the old one. The pointer goes into the caller's array,
        // which must outlive the statement.
        binds.push_back(&values[m.keyColumn]);
        return " WHERE " + quoteIdentifier(m.columns[m.keyColumn].origin) + " = ?";
    }
    // No AutoNumber key in the rows: the first archive row holding the same values.
    std::string where;
    // Columns are compared with IS, since "= NULL" is never true and a row with a null cell would
    // not be found. Columns outside the base table are left out, as the subquery reads that table
    // alone.
    for (size_t c = 0; c < m.columns.size(); ++c) {
        if (!m.columns[c].base) continue;
        where += (where.empty() ? "" : " AND ") + quoteIdentifier(m.columns[c].origin) + " IS ?";
        binds.push_back(&values[c]);
    }
    // Rows with identical values cannot be told apart this way; LIMIT 1 keeps the change or the
    // delete to one of them.
    return " WHERE rowid = (SELECT rowid FROM " + quoteIdentifier(m.baseTable) + " WHERE " + where + " LIMIT 1)";
}

std::vector<Value> valuesOf(const RowBuffer& r, int width) {
    std::vector<Value> out;
    out.reserve(width);
    // An empty buffer gives nulls for the whole width, so callers can index the result by column
    // without a check.
    for (int c = 0; c < width; ++c) out.push_back(r.empty() ? Value() : r.value(c));
    return out;
}

}  // namespace

// Brings a value to the kind its column holds, so that what is edited compares and stores like
// what was read. A null passes unchanged for every type but YesNo, which goes through asBoolean.
// Blank text becomes null for numbers and dates. A column without a known type keeps the value as
// given.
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
                // The integer reading is tried first so that long numbers keep all their digits,
                // as a double is exact only up to 2^53. Text that reads only as a float is
                // rounded, and the rest throws.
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

// ---------------------------------------------------------------------------------------------------------------

void SqlText::clear() {
    lines_.clear();
    // Changing the text closes the query, as its rows would belong to the old statement. The query
    // therefore stays closed while lines are added one by one, until the next open.
    owner_.statementChanged();
}

void SqlText::add(const std::string& line) {
    lines_.push_back(line);
    owner_.statementChanged();
}

void SqlText::setText(const std::string& text) {
    lines_.clear();
    size_t i = 0;
    // The loop also runs when i equals the size, so that the piece after the last line break is
    // looked at. "a\r\nb\n" gives "a" and "b": the last pass finds an empty piece at the end and
    // adds nothing. An empty line between two others is kept, and an empty text gives no lines.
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
    // Closing comes first, while the data sources are still listed and can be told that the rows
    // are gone.
    close();
    if (connection_) connection_->detach(this);
    // Each leaves the list itself; the controls told may move or destroy others meanwhile.
    while (!sources_.empty()) {
        DataSource* s = sources_.front();
        // A source that already points at another dataset is only struck off the list; calling
        // setDataSet(nullptr) on it would cut its link to that dataset.
        if (s->dataSet() == this) s->setDataSet(nullptr);
        else removeDataSource(s);
    }
}

void Query::setConnection(Connection* c) {
    if (c == connection_) return;
    // The rows are dropped before the query leaves the connection, since impl_ works on that
    // connection's handle.
    close();
    if (connection_) connection_->detach(this);
    connection_ = c;
    if (connection_) connection_->attach(this);
}

void Query::statementChanged() { close(); }

void Query::connectionClosing() { close(); }

void Query::addDataSource(DataSource* s) {
    // A source listed twice would be told twice of each event.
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
    // Silenced events are not queued: enableControls compares the state with the one saved by
    // disableControls and sends what is due.
    if (disableCount_ > 0) return;
    eachSource([event](DataSource& s) { (s.*event)(); });
}


// Prepares the new reading in a separate Impl and puts it in place only once the statement, the
// filter and the sort have been accepted, so a failure in one of them leaves the query closed.
// Calling it on an open query changes nothing; requery is the way to read again. afterOpen runs
// before the data sources are told, and afterScroll comes last.
void Query::open() {
    refuseWhilePeeking();
    if (active()) return;
    if (!connection_ || !connection_->connected()) throw DatabaseError("Connessione non aperta", sql.text());
    auto fresh = std::make_unique<Impl>();
    fresh->open(connection_->handle(), sql.text(), parameters.bindTo(sql.text()));
    // Each open and refresh takes the next number. A bookmark records it, and bookmarkValid
    // refuses one taken in another reading.
    fresh->reading = impl_->reading + 1;
    // A filter or sort set while the query was closed was stored as text only; here it is compiled
    // against the columns the statement really gives.
    if (filtered_ && !blank(filter_))
        fresh->setFilter(Filter(filter_, fresh->names,
                                filterSkipsMissingColumns_ ? MissingColumn::Ignore : MissingColumn::Reject));
    fresh->setSort(parseSort(sort_, fresh->names));
    // Field objects survive a reopen on the same columns, so bound controls keep theirs.
    bool same = impl_->columns.size() == fresh->columns.size();
    // A Field keeps its column's index, name, type and size, so the old objects are reused only if
    // every column matches at the same place. Otherwise they are destroyed with the old Impl, and
    // pointers to them are no longer valid.
    for (size_t i = 0; same && i < fresh->columns.size(); ++i)
        same = impl_->columns[i].name == fresh->columns[i].name && impl_->columns[i].type == fresh->columns[i].type &&
               impl_->columns[i].size == fresh->columns[i].size;
    if (same) fresh->fields = std::move(impl_->fields);
    else
        for (size_t i = 0; i < fresh->columns.size(); ++i)
            fresh->fields.push_back(std::make_unique<Field>(*this, static_cast<int>(i), fresh->columns[i].name,
                                                            fresh->columns[i].type, fresh->columns[i].size));
    impl_ = std::move(fresh);
    // The move to the first row is left pending instead of being made here; locating a row
    // directly before then cancels it.
    impl_->pendingFirst = true;
    state_ = DataSetState::Browse;
    if (afterOpen) afterOpen(*this);
    notify(&DataSource::notifyActiveChanged);
    notify(&DataSource::notifyDataSetChanged);
    if (afterScroll) afterScroll(*this);
}

void Query::close() {
    refuseWhilePeeking();
    if (!active()) return;
    // The handler runs while the rows and any pending edit are still there to be read.
    if (beforeClose) beforeClose(*this);
    // A pending change is dropped, as a dataset does on close.
    state_ = DataSetState::Inactive;
    // The columns and fields stay for a reopen; the rows go.
    auto emptied = std::make_unique<Impl>();
    emptied->columns = std::move(impl_->columns);
    emptied->names = std::move(impl_->names);
    emptied->fields = std::move(impl_->fields);
    emptied->width = impl_->width;
    // Carried over so that the next open counts on from it; starting again from zero would let an
    // old bookmark match a later reading.
    emptied->reading = impl_->reading;
    impl_ = std::move(emptied);
    notify(&DataSource::notifyActiveChanged);
}

// Posts a pending change when something was modified, drops it otherwise.
static void checkBrowseMode(Query& q) {
    q.refuseWhilePeeking();
    if (q.state() != DataSetState::Edit && q.state() != DataSetState::Insert) return;
    // The data sources get to write into the fields before modified is read, or an entry still
    // held by a control would be cancelled as if nothing had been typed.
    q.updateRecord();
    // When the write fails, the exception leaves the calling method before it has moved, and the
    // edit stays open on the same row.
    if (q.modified()) q.post();
    else q.cancel();
}

void Query::refuseWhilePeeking() const {
    if (peeking_) throw DatabaseError("Il dataset non può cambiare mentre si legge un'altra riga");
}

// Lets the reader see the fields of another row without moving the query or raising events. The
// position is swapped for the length of the call, and Restore puts it back even when the reader
// throws. An edit in progress survives, because methods that would change or move the dataset
// throw while peeking_ is set.
void Query::peekRecord(int recNo, const std::function<void()>& read) {
    if (!active()) throw DatabaseError(kNotOpen);
    refuseWhilePeeking();
    impl_->resolve();
    // Rows are placed only as far as recNo, which is enough to know whether that record exists.
    impl_->extendView(recNo);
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
    // The pending edit is settled before the close, which would drop it.
    checkBrowseMode(*this);
    // One notification for the whole re-read; enabling tells the controls too when it opened or closed the query.
    disableControls();
    try {
        // Unlike refresh, this path runs beforeClose and afterOpen and ends on the first row
        // instead of looking for the old one.
        close();
        open();
    } catch (...) {
        // Without this the count would stay raised and the data sources would hear nothing more.
        // If the open failed, enabling also tells them that the query is now closed.
        enableControls();
        throw;
    }
    enableControls();
}

// Runs the text with the current parameters and leaves the query's own rows and state alone; it
// returns what the connection's execute returns.
int Query::execSQL() {
    if (!connection_) throw DatabaseError("Connessione non aperta", sql.text());
    return connection_->execute(sql.text(), parameters);
}

// Runs the statement again and goes back to the same row: by rowid when the query is keyed,
// otherwise by the key column's value, and failing both by the old position. The present Impl
// stays in place until the new one has opened with the same column names, so an error in the
// statement leaves the rows as they were.
void Query::refresh() {
    if (!active()) throw DatabaseError(kNotOpen);
    checkBrowseMode(*this);
    Impl& old = *impl_;
    old.resolve();
    const int r = old.current();
    const bool byKey = old.keyed();
    const long long rowid = r >= 0 && byKey ? old.keys[r] : Impl::kNoKey;
    const Value key = r >= 0 && !byKey && old.keyColumn >= 0 ? old.cell(r, old.keyColumn) : Value();
    const int oldPos = old.pos;
    auto fresh = std::make_unique<Impl>();
    fresh->open(connection_->handle(), sql.text(), parameters.bindTo(sql.text()));
    fresh->reading = old.reading + 1;
    // The filter, the sort keys and the fields are taken over from the old reading and were made
    // for its columns; under other columns they would point at the wrong ones.
    if (fresh->names != old.names) throw DatabaseError("Le colonne dell'istruzione sono cambiate", sql.text());
    fresh->setFilter(std::move(old.filter));
    fresh->setSort(old.sortKeys);
    fresh->fields = std::move(old.fields);
    impl_ = std::move(fresh);
    Impl& m = *impl_;
    m.completeView();
    int target = -1;
    if (rowid != Impl::kNoKey) {
        target = m.positionOf(m.slotOfKey.find(rowid));
    } else if (!key.isNull()) {
        for (int i = 0; i < static_cast<int>(m.view.size()) && target < 0; ++i)
            if (m.cell(m.view[i], m.keyColumn) == key) target = i;
    }
    // The row is no longer among those shown: stay at the same place, or on the last row when
    // there are fewer. With oldPos 9 and 5 rows the target is 4; with no rows it is -1, which
    // stands for no current row.
    if (target < 0) target = std::min(oldPos, static_cast<int>(m.view.size()) - 1);
    m.pos = target;
    m.bof = m.eof = m.view.empty();
    notify(&DataSource::notifyDataSetChanged);
}

// ---------------------------------------------------------------------------------------------------------------
// Navigation

void Query::first() {
    if (!active()) throw DatabaseError(kNotOpen);
    checkBrowseMode(*this);
    Impl& m = *impl_;
    m.forgetLocated();  // its place does not matter
    m.resolve();
    // One row is enough to know whether there is a first.
    m.extendView(1);
    m.pos = m.view.empty() ? -1 : 0;
    m.bof = true;
    m.eof = m.view.empty();
    notify(&DataSource::notifyScrolled);
    if (afterScroll) afterScroll(*this);
}

void Query::last() {
    if (!active()) throw DatabaseError(kNotOpen);
    checkBrowseMode(*this);
    Impl& m = *impl_;
    m.resolve();
    // The last row is known only when the whole view is made, so this can cost far more than
    // first.
    m.completeView();
    m.pos = static_cast<int>(m.view.size()) - 1;
    m.eof = true;
    m.bof = m.view.empty();
    notify(&DataSource::notifyScrolled);
    if (afterScroll) afterScroll(*this);
}

void Query::next() { moveBy(1); }
void Query::prior() { moveBy(-1); }

// Moves by a signed number of rows and returns how far it really went. From position 3 of 5 rows,
// moveBy(1) lands on the last row with eof still false, while moveBy(4) aims at 7, stops at 4,
// sets eof and returns 1. A step past the end from the last row sets eof and returns 0 without a
// scroll event; going back works the same way with bof.
int Query::moveBy(int distance) {
    if (!active()) throw DatabaseError(kNotOpen);
    checkBrowseMode(*this);
    Impl& m = *impl_;
    m.resolve();
    // This is the number of rows the view needs to hold the target: position 3 moved by 4 needs 8.
    // It is worked out in long long, so that a huge distance cannot overflow, and then cut to the
    // int range.
    const long long wanted = std::max<long long>(static_cast<long long>(m.pos) + distance, 0) + 1;
    m.extendView(static_cast<int>(std::min<long long>(wanted, std::numeric_limits<int>::max())));
    const int size = static_cast<int>(m.view.size());
    if (size == 0) {
        m.bof = m.eof = true;
        return 0;
    }
    if (distance == 0) return 0;
    long long target = static_cast<long long>(m.pos) + distance;
    if (distance > 0) {
        m.bof = false;
        m.eof = target >= size;
        target = std::min<long long>(target, size - 1);
    } else {
        m.eof = false;
        m.bof = target < 0;
        target = std::max<long long>(target, 0);
    }
    const int moved = static_cast<int>(target) - m.pos;
    m.pos = static_cast<int>(target);
    if (moved != 0) {
        notify(&DataSource::notifyScrolled);
        if (afterScroll) afterScroll(*this);
    }
    return moved;
}

bool Query::eof() const {
    if (!active()) return true;
    // A row found by locate is a real row, so the answer is no without working out its place in
    // the view. bof and isEmpty take the same shortcut.
    if (impl_->located()) return false;
    impl_->resolve();
    return impl_->eof;
}

bool Query::bof() const {
    if (!active()) return true;
    if (impl_->located()) return false;
    impl_->resolve();
    return impl_->bof;
}

bool Query::isEmpty() const {
    if (!active()) return true;
    if (impl_->located()) return false;
    impl_->resolve();
    impl_->extendView(1);
    return impl_->view.empty();
}

int Query::recordCount() const {
    if (!active()) return 0;
    impl_->resolve();
    // Before the keys are read, the archive counts the rows (those read later follow as they are wanted).
    if (state_ == DataSetState::Browse)
        if (const std::optional<int> n = impl_->countWithoutKeys())
            return std::max(*n, static_cast<int>(impl_->view.size()));
    // The whole view is made when the archive gives no count, and also during an edit or insert,
    // since a row being inserted is in the view but not yet in the archive.
    impl_->completeView();
    return static_cast<int>(impl_->view.size());
}

// Adds up the named columns over the rows shown, one result for each name in the same order, null
// where a column has no values. SQLite does the sum in one statement when its rows are exactly
// those shown; otherwise the view is walked, with the row being edited counted on its current
// values.
std::vector<Value> Query::sums(const std::vector<std::string>& fieldNames) const {
    if (!active()) throw DatabaseError(kNotOpen);
    Impl& m = *impl_;
    std::vector<int> columns;
    for (const std::string& f : fieldNames) columns.push_back(columnOf(f));
    std::vector<Value> out(columns.size());
    // The archive's rows as the statement gives them, when nothing of the query's own is among them.
    const bool allBase = std::all_of(columns.begin(), columns.end(), [&](int c) {
        return m.columns[c].base && !m.columns[c].origin.empty();
    });
    // A filter without an SQL form can only be applied row by row, so it rules out the sum in the
    // archive.
    const bool filterInSql = !m.filter || m.filter->passesAll() || m.filterSql;
    // These conditions keep the archive's sum equal to the sum of the rows shown. A LIMIT, for
    // one, would apply to the single row of totals and not to the rows added up, and the values of
    // an edit in progress are not in the archive yet.
    if (m.keyed() && allBase && filterInSql && m.flagged.empty() && m.parts->limit.empty() &&
        state_ == DataSetState::Browse) {
        const SelectParts& p = *m.parts;
        std::string select;
        for (int c : columns)
            select += (select.empty() ? "SELECT " : ", ") + std::string("SUM(") + p.qualifier + "." +
                      quoteIdentifier(m.columns[c].origin) + ")";
        // The parentheses keep an OR inside one condition from reaching into the other: "a OR b
        // AND c" would be read as "a OR (b AND c)".
        std::string where = p.where.empty() ? std::string() : "(" + p.where + ")";
        if (m.filter && !m.filter->passesAll() && m.filterSql)
            where += (where.empty() ? "" : " AND ") + ("(" + *m.filterSql + ")");
        PreparedStatement s;
        const std::string sql = select + " FROM " + p.source + (where.empty() ? std::string() : " WHERE " + where);
        s.prepare(m.db, sql, m.statement);
        // The conditions taken from the statement can still hold its placeholders, so their values
        // are bound to this statement too.
        m.bindParameters(s.get());
        eachRow(m.db, s.get(), m.statement, [&](sqlite3_stmt* st) {
            for (size_t i = 0; i < columns.size(); ++i) {
                const int kind = sqlite3_column_type(st, static_cast<int>(i));
                // An integer total is turned into a double, so that both ways of summing return
                // the same kind of value.
                if (kind == SQLITE_INTEGER) out[i] = Value(static_cast<double>(sqlite3_column_int64(st, static_cast<int>(i))));
                else if (kind != SQLITE_NULL) out[i] = Value(sqlite3_column_double(st, static_cast<int>(i)));
            }
        });
        return out;
    }
    // Otherwise along the rows shown.
    m.resolve();
    m.completeView();
    std::vector<double> total(columns.size(), 0);
    // Tells a column with no values, whose result stays null, from one whose values add up to 0.
    // SQL's SUM makes the same distinction.
    std::vector<char> any(columns.size(), 0);
    for (int position = 0; position < static_cast<int>(m.view.size()); ++position) {
        const int slot = m.view[position];
        for (size_t i = 0; i < columns.size(); ++i) {
            Value v;
            if (slot == m.editSlot) v = m.editValues[columns[i]];
            else if (const RowBuffer& r = m.rowAt(position); !r.empty()) v = r.value(columns[i]);
            if (v.isNull()) continue;
            total[i] += v.asFloat();
            any[i] = 1;
        }
    }
    for (size_t i = 0; i < columns.size(); ++i)
        if (any[i]) out[i] = Value(total[i]);
    return out;
}

// Counts from 1; 0 means a closed or empty query.
int Query::recNo() const {
    if (!active()) return 0;
    impl_->resolve();
    impl_->extendView(1);
    return impl_->view.empty() ? 0 : impl_->pos + 1;
}

void Query::setRecNo(int n) {
    if (!active()) throw DatabaseError(kNotOpen);
    checkBrowseMode(*this);
    Impl& m = *impl_;
    m.resolve();
    m.extendView(std::max(n, 1));
    if (m.view.empty()) return;
    // A number out of range goes to the nearest end: with 5 rows, 0 gives record 1 and 9 gives
    // record 5.
    m.pos = std::clamp(n, 1, static_cast<int>(m.view.size())) - 1;
    m.bof = m.eof = false;
    notify(&DataSource::notifyScrolled);
    if (afterScroll) afterScroll(*this);
}

// ---------------------------------------------------------------------------------------------------------------
// Editing

void Query::edit() {
    refuseWhilePeeking();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
    if (!active()) throw DatabaseError(kNotOpen);
    Impl& m = *impl_;
    m.resolve();
    m.extendView(1);
    if (m.view.empty()) {  // editing an empty dataset starts a new row
        insert();
        return;
    }
    const int slot = m.current();
    m.editValues = valuesOf(m.rowAt(m.pos), m.width);
    // editValues takes the changes, while original keeps the row as it was read. oldValue returns
    // it, and writeRow uses it to find out which columns differ and whether the archive still
    // holds what was read.
    m.original = m.editValues;
    m.editSlot = slot;
    m.changed.assign(m.width, 0);
    m.modified = false;
    state_ = DataSetState::Edit;
    if (afterEdit) afterEdit(*this);
    notify(&DataSource::notifyEditingChanged);
}

// Gives the new row a slot and puts it before the current row, or at the end for an append or when
// no row is current. The row exists only in memory until post writes it; cancel flags the slot as
// deleted and takes it out of the view.
static void startInsert(Query::Impl& m, bool atEnd) {
    // The view must be complete first, or a row added at the end would be followed by rows placed
    // later.
    m.completeView();
    const int slot = m.addSlot();
    m.editValues.clear();
    // A Yes/No column holds no null, so without a default it starts as false.
    for (const Column& c : m.columns)
        m.editValues.push_back(c.defaultValue.isNull() && c.type == JetType::YesNo ? Value(false) : c.defaultValue);
    m.editSlot = slot;
    if (atEnd || m.pos < 0) {
        m.view.push_back(slot);
        m.pos = static_cast<int>(m.view.size()) - 1;
    } else {
        // The position is left as it is: the new row has taken the place of the current one, which
        // moves down by one.
        m.view.insert(m.view.begin() + m.pos, slot);
    }
    m.viewChanged();
    m.bof = m.eof = false;
    m.original.clear();
    // Defaults count as unchanged. The INSERT names only the columns set through a field and
    // leaves the others to the archive's own defaults.
    m.changed.assign(m.width, 0);
    m.modified = false;
}

void Query::insert() { beginInsert(false); }

void Query::append() { beginInsert(true); }

void Query::beginInsert(bool atEnd) {
    if (!active()) throw DatabaseError(kNotOpen);
    checkBrowseMode(*this);
    impl_->resolve();
    // beforeInsert still finds the query browsing the old row. afterInsert runs once the state
    // allows fields to be set, so values given there are written with the row.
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
    // The order matters: the data sources write what they hold, beforePost can then check or
    // complete it, and only after that is the row written. If a step up to the write throws, the
    // state and the edit buffer stay as they are and post can be called again.
    updateRecord();
    if (beforePost) beforePost(*this);
    writeRow(state_);
    Impl& m = *impl_;
    // This relies on writeRow having run. By now a new row's key is in editValues, and columns set
    // back to their old value are no longer marked as changed. It also has to come before the
    // buffer is emptied, since the row is encoded from it.
    m.rowChanged(m.editSlot, state_ == DataSetState::Insert, m.changed, encodeRow(m.editValues));
    state_ = DataSetState::Browse;
    m.editSlot = -1;
    m.editValues.clear();
    m.original.clear();
    m.modified = false;
    if (afterPost) afterPost(*this);
    notify(&DataSource::notifyEditingChanged);
    notify(&DataSource::notifyDataSetChanged);
}

void Query::cancel() {
    refuseWhilePeeking();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    Impl& m = *impl_;
    if (state_ == DataSetState::Insert) {
        // The archive has no such row, so dropping the slot is enough. With rows A and B and an
        // insert before B, the view is A, new, B; removing the new row leaves the position on B.
        // An appended row was last, so the position steps back to the new last row.
        m.flag(m.editSlot, Impl::kDeleted);
        m.view.erase(m.view.begin() + m.pos);
        m.viewChanged();
        m.pos = std::min(m.pos, static_cast<int>(m.view.size()) - 1);
        m.bof = m.eof = m.view.empty();
    }
    state_ = DataSetState::Browse;
    m.editSlot = -1;
    m.editValues.clear();
    m.modified = false;
    m.original.clear();
    notify(&DataSource::notifyEditingChanged);
    notify(&DataSource::notifyDataSetChanged);
}

void Query::deleteRecord() {
    if (!active()) throw DatabaseError(kNotOpen);
    if (state_ == DataSetState::Insert) {
        // The row is not in the archive yet, so deleting it means dropping it; neither
        // beforeDelete nor afterDelete runs.
        cancel();
        return;
    }
    // An edit with changes is posted first and the row deleted afterwards, so a write that fails
    // also stops the delete.
    checkBrowseMode(*this);
    Impl& m = *impl_;
    m.resolve();
    m.extendView(1);
    if (m.view.empty()) throw DatabaseError("Impossibile eseguire l'operazione su un dataset vuoto");
    if (beforeDelete) beforeDelete(*this);
    if (m.baseTable.empty())
        throw DatabaseError("Impossibile eliminare: l'istruzione non ha una tabella modificabile", sql.text());
    const int slot = m.current();
    // whereClause takes pointers into this copy when it has to find the row by its key column or
    // by its values, so the copy must last until the DELETE has run.
    const std::vector<Value> values = valuesOf(m.rowAt(m.pos), m.width);
    Value key;
    std::vector<const Value*> binds;
    const std::string where = whereClause(m, slot, values.data(), key, binds);
    run(m.db, "DELETE FROM " + quoteIdentifier(m.baseTable) + where, binds);
    m.flag(slot, Impl::kDeleted);
    // setFilter compares this count with the one at the last filtering: after a write, even the
    // same filter text is applied again.
    ++m.writes;
    m.view.erase(m.view.begin() + m.pos);
    m.viewChanged();
    // The row after the deleted one takes its place at the same position; after deleting the last
    // row, the new last one is current.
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

// Writes the edit buffer to the base table: an INSERT of the columns that were set, or an UPDATE
// of those whose value differs from what was read. It throws when no changed column can be
// written, and when another workstation has removed or changed the row. It leaves the state alone,
// so after an exception post has not ended the edit.
void Query::writeRow(DataSetState state) {
    if (!connection_ || !connection_->connected()) throw DatabaseError("Connessione non aperta");
    Impl& m = *impl_;
    const std::vector<Column>& columns = m.columns;
    // Changes that cannot reach the archive must not be reported as saved.
    int readOnly = -1, writable = 0;
    // readOnly keeps the first changed column that is outside the base table, for the message. The
    // save is refused for it only when no other changed column can be written.
    for (size_t c = 0; c < columns.size(); ++c) {
        if (!m.changed[c]) continue;
        if (columns[c].base) ++writable;
        else if (readOnly < 0) readOnly = static_cast<int>(c);
    }
    // An edit that set nothing succeeds with nothing to write. An insert goes on, since a row made
    // only of defaults is still a new row.
    if (state == DataSetState::Edit && readOnly < 0 && writable == 0) return;
    if (m.baseTable.empty() || (readOnly >= 0 && writable == 0))
        throw DatabaseError("Impossibile aggiornare il campo '" + (readOnly >= 0 ? columns[readOnly].name : "") +
                                "': non appartiene a una tabella modificabile",
                            sql.text());
    std::vector<Value>& values = m.editValues;
    std::vector<const Value*> binds;
    if (state == DataSetState::Insert) {
        std::string names, marks;
        for (size_t c = 0; c < columns.size(); ++c) {
            // Columns never set are left out instead of being sent as null, which would override
            // the archive's defaults. If none was set, the statement becomes INSERT ... DEFAULT
            // VALUES.
            if (!columns[c].base || !m.changed[c]) continue;
            names += (names.empty() ? "" : ", ") + quoteIdentifier(columns[c].origin);
            marks += marks.empty() ? "?" : ", ?";
            binds.push_back(&values[c]);
        }
        run(m.db, "INSERT INTO " + quoteIdentifier(m.baseTable) +
                      (names.empty() ? std::string(" DEFAULT VALUES") : " (" + names + ") VALUES (" + marks + ")"),
            binds);
        // Taken straight after the INSERT, as another insert on the same connection would replace
        // it.
        const long long rowid = connection_->lastInsertId();
        std::vector<char>& unknown = m.unknownColumns[m.editSlot];
        unknown.assign(columns.size(), 0);
        // The columns left out may now hold defaults that were not read back. Marking them as
        // unknown keeps a later edit of this row from taking such a default for a change made at
        // another workstation.
        for (size_t c = 0; c < columns.size(); ++c) unknown[c] = columns[c].base && !m.changed[c];
        // The AutoNumber column is the table's rowid, so the number just given is also its value.
        if (m.keyColumn >= 0) values[m.keyColumn] = Value(rowid);
        if (m.keyed()) {
            m.keys[m.editSlot] = rowid;
            m.slotOfKey.set(rowid, m.editSlot);
        }
        return;
    }
    // Only the columns whose value changed are written; each must still hold what was read (unless the query
    // never knew it: a default the archive gave a row inserted here), or another workstation changed it meanwhile.
    std::string set, unchangedElsewhere;
    std::vector<const Value*> expected;
    std::vector<int> written;
    const std::vector<char>* unknown = nullptr;
    if (auto it = m.unknownColumns.find(m.editSlot); it != m.unknownColumns.end()) unknown = &it->second;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (!columns[c].base || !m.changed[c]) continue;
        if (c < m.original.size() && values[c] == m.original[c]) {
            // The field was set but ended up with its old value. Clearing the mark leaves it out
            // of the UPDATE, and post then hands the same marks to rowChanged.
            m.changed[c] = 0;
            continue;
        }
        const std::string name = quoteIdentifier(columns[c].origin);
        set += (set.empty() ? "" : ", ") + name + " = ?";
        binds.push_back(&values[c]);
        written.push_back(static_cast<int>(c));
        if (unknown && (*unknown)[c]) continue;
        // IS lets a null that was read match a null that is still there.
        unchangedElsewhere += " AND " + name + " IS ?";
        expected.push_back(&m.original[c]);
    }
    if (set.empty()) return;
    Value key;
    std::vector<const Value*> whereBinds;
    // The row is looked for by its original values, because the archive still holds those, an old
    // key included.
    const std::string where = whereClause(m, m.editSlot, m.original.data(), key, whereBinds);
    // Found by its key: a row found by its values is the row as it was read already.
    const bool byKey = (m.keyed() && m.keys[m.editSlot] != Impl::kNoKey) || m.keyColumn >= 0;
    const std::string update = "UPDATE " + quoteIdentifier(m.baseTable) + " SET " + set + where;
    // The values must follow the order of the ? marks. Quoting apart, a change of Nome in a keyed
    // query gives "SET Nome = ? WHERE rowid = ? AND Nome IS ?", bound to the new value, the key
    // and the old value.
    binds.insert(binds.end(), whereBinds.begin(), whereBinds.end());
    std::vector<const Value*> checked = binds;
    checked.insert(checked.end(), expected.begin(), expected.end());
    // No row updated can mean three things, told apart below: the row is gone, it was changed
    // elsewhere, or its stored form merely differs from the form it is read in. Only in the last
    // case is the update run again, without the comparison.
    if (run(m.db, byKey ? update + unchangedElsewhere : update, byKey ? checked : binds) == 0) {
        // The row may have been deleted meanwhile, by another workstation: saying nothing would lose the edit.
        const std::string table = quoteIdentifier(m.baseTable);
        if (!byKey || !rowHolds(m, "SELECT 1 FROM " + table + where, whereBinds, {}, nullptr))
            throw RowGoneError("Impossibile salvare: la riga non esiste più nell'archivio", update);
        // The archive may store a value otherwise than it reads back (a date as text): the row was changed
        // elsewhere only when what it holds now reads differently from what was read.
        std::string select;
        for (int c : written) select += (select.empty() ? "SELECT " : ", ") + quoteIdentifier(columns[c].origin);
        if (!rowHolds(m, select + " FROM " + table + where, whereBinds, written, unknown))
            throw RowChangedError(kChangedElsewhere, update);
        // The row has just been read and compared, so its key alone is enough now; 0 here means
        // that it went away in between.
        if (run(m.db, update, binds) == 0)
            throw RowGoneError("Impossibile salvare: la riga non esiste più nell'archivio", update);
    }
    if (auto it = m.unknownColumns.find(m.editSlot); it != m.unknownColumns.end())
        for (int c : written) it->second[c] = 0;
    // A new AutoNumber key is the row's new rowid.
    if (m.keyed() && m.keyColumn >= 0 && m.changed[m.keyColumn] && !values[m.keyColumn].isNull()) {
        const long long rowid = values[m.keyColumn].asInteger();
        // The old number must stop leading to this slot, and the slot must carry the new one, or
        // the next save would look for the row under a key it no longer has.
        m.slotOfKey.erase(m.keys[m.editSlot]);
        m.keys[m.editSlot] = rowid;
        m.slotOfKey.set(rowid, m.editSlot);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Fields

int Query::fieldCount() const { return active() ? static_cast<int>(impl_->fields.size()) : 0; }

Field& Query::fields(int index) {
    // fieldCount is 0 while the query is closed, so every index is refused then, even though the
    // Field objects are kept for a reopen.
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

// Reads the cell from the first source that applies: the located row, the edit buffer or the row
// at the current position. A closed query, or one without a current row, gives null.
Value Field::cell() const {
    if (!owner_.active()) return Value();
    Query::Impl& m = *owner_.impl_;
    // A located row carries its own values, so showing it does not need its place in the view.
    if (m.located()) {
        const RowBuffer& r = m.locatedValues();
        return r.empty() ? Value() : r.value(index_);
    }
    m.resolve();
    const int slot = m.current();
    if (slot < 0) return Value();
    // Only the row being edited reads from the buffer. During a peek at another row the slot
    // differs, and that row's own values are shown.
    if (slot == m.editSlot) return m.editValues[index_];
    const RowBuffer& r = m.rowAt(m.pos);
    return r.empty() ? Value() : r.value(index_);
}

bool Field::money() const {
    if (!owner_.active()) return false;
    const std::vector<Column>& columns = owner_.impl_->columns;
    return index_ >= 0 && index_ < static_cast<int>(columns.size()) && columns[index_].money;
}

// A row being inserted has no earlier value, so it gives null. During an edit this is the value as
// read, and while browsing the old and the current value are the same.
Value Field::oldValue() const {
    const Query& q = owner_;
    if (q.state_ == DataSetState::Insert) return Value();
    if (q.state_ == DataSetState::Edit) return q.impl_->original[index_];
    return cell();
}

void Field::setValue(const Value& v) {
    Query& q = owner_;
    q.refuseWhilePeeking();
    if (q.state_ != DataSetState::Edit && q.state_ != DataSetState::Insert) throw DatabaseError(kNotEditing);
    Query::Impl& m = *q.impl_;
    // If the conversion throws, the buffer and the marks are still untouched. A value equal to the
    // old one is marked as changed all the same; writeRow sorts those out when it compares with
    // original.
    m.editValues[index_] = toColumnType(v, type_);
    m.changed[index_] = 1;
    m.modified = true;
    // The event carries the field, which notify cannot pass on, so the check for disabled controls
    // is repeated here.
    if (q.disableCount_ == 0) q.eachSource([this](DataSource& s) { s.notifyRecordChanged(this); });
}

// ---------------------------------------------------------------------------------------------------------------
// Filter, sort, locate, bookmarks

std::optional<Filter> Query::compileFilter(const std::string& expression) const {
    // A blank expression means no filter at all, which nullopt stands for.
    if (blank(expression)) return std::nullopt;
    return Filter(expression, impl_->names, filterSkipsMissingColumns_ ? MissingColumn::Ignore : MissingColumn::Reject);
}

void Query::setFilter(const std::string& expression) {
    if (!active()) {
        // Without columns there is nothing to check the expression against, so a bad one shows up
        // only in open.
        filter_ = expression;
        return;
    }
    // The same text again, when no row was written through the query since it was put in place, would show the
    // same rows: nothing changes, the position included (a screen that sets its standard filters at every
    // activation must not re-read and re-count its queries).
    if (expression == filter_ && state_ == DataSetState::Browse && impl_->writes == impl_->writesFiltered) return;
    std::optional<Filter> compiled = compileFilter(expression);  // rejected even while filtering is off
    refilter(expression, filtered_, filtered_ ? std::move(compiled) : std::nullopt);
}

void Query::setFiltered(bool on) {
    if (on == filtered_) return;
    if (!active()) {
        filtered_ = on;
        return;
    }
    // The expression is compiled before refilter is entered, so one that is rejected leaves the
    // filter switched as it was.
    refilter(filter_, on, on ? compileFilter(filter_) : std::nullopt);
}

// Puts a filter already compiled by the caller in force and returns to the first row. The pending
// edit is settled first because posting can throw, and the text, the switch and the filter in use
// have to change together.
void Query::refilter(const std::string& expression, bool on, std::optional<Filter> compiled) {
    checkBrowseMode(*this);
    filter_ = expression;
    filtered_ = on;
    impl_->writesFiltered = impl_->writes;
    impl_->setFilter(std::move(compiled));
    impl_->pendingFirst = true;
    notify(&DataSource::notifyDataSetChanged);
    if (afterScroll) afterScroll(*this);
}

void Query::setFilterSkipsMissingColumns(bool on) {
    const bool before = filterSkipsMissingColumns_;
    // Set before compiling because compileFilter reads it. If the expression is rejected under the
    // new rule, or the pending edit cannot be saved, the old setting is put back. With filtering
    // off, the expression is still compiled, only to check it.
    filterSkipsMissingColumns_ = on;
    if (!active()) return;
    try {
        std::optional<Filter> compiled = compileFilter(filter_);
        refilter(filter_, filtered_, filtered_ ? std::move(compiled) : std::nullopt);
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
    // Parsed first, so that an order that is rejected leaves the pending edit and the current sort
    // untouched.
    std::vector<SortKey> keys = parseSort(order, impl_->names);
    checkBrowseMode(*this);
    sort_ = order;
    Impl& m = *impl_;
    // The current row stays current, in its new place.
    if (m.located()) {
        // A located row is held by its key and not by a position, so a new order does not disturb
        // it.
        m.setSort(std::move(keys));
    } else {
        m.resolve();
        const int r = m.current();
        m.setSort(std::move(keys));
        // A sort changes positions but not slots, so the slot is remembered and its new position
        // is left to be worked out later.
        if (r >= 0) m.pendingSlot = r;
    }
    notify(&DataSource::notifyDataSetChanged);
}

namespace {

// locate's comparison of a cell with the value looked for.
bool locateMatches(const Value& cell, const Value& value, const std::string& folded, LocateOptions options) {
    // Null matches null and nothing else, so looking for null finds the first empty cell.
    if (value.isNull() || cell.isNull()) return value.isNull() && cell.isNull();
    if (value.kind() == ValueKind::Text && cell.kind() == ValueKind::Text) {
        std::string_view have = std::get<std::string>(cell.data());
        std::string foldedHave;
        // have becomes a view of foldedHave, which is declared outside this line so that it lasts
        // through the comparison.
        if (options.caseInsensitive) have = foldedHave = foldText(have);
        // The caller has already folded the wanted text if case is to be ignored. With partialKey
        // "ros" matches "rossi", and an empty text matches every text.
        return options.partialKey ? have.substr(0, folded.size()) == folded : have == folded;
    }
    return compareValues(cell, value) == 0;
}

}  // namespace

int Query::columnOf(std::string_view fieldName) const {
    const int column = findColumn(impl_->names, fieldName);
    if (column < 0) throw DatabaseError("Campo '" + std::string(fieldName) + "' non trovato");
    return column;
}

// Tries to find the row through the archive, without making the view. true means that the row is
// now held as the located one, false that no row matches, and nullopt that this way gives no
// answer and the caller must search the view with recNoOf.
std::optional<bool> Query::findLocated(int column, const Value& value, LocateOptions options) {
    Impl& m = *impl_;
    // Once the view is made, the row's place in it is at hand.
    if (m.keysComplete && m.viewComplete && !m.viewStale && !m.orderStale && !m.located()) return std::nullopt;
    const std::string wanted = value.kind() == ValueKind::Text ? value.asString() : std::string();
    const std::string folded = options.caseInsensitive ? foldText(wanted) : wanted;
    Impl::FoundRow found = m.findRow(column, value, options, [&](const RowBuffer& row) {
        return locateMatches(row.value(column), value, folded, options);
    });
    if (!found.known) return std::nullopt;
    if (found.key == Impl::kNoKey) return false;
    m.forgetLocated();
    m.locatedKey = found.key;
    m.locatedSlot = found.slot;
    m.locatedRow = std::move(found.row);
    // Moves still pending from an open, a filter or a sort are cancelled, or they would take the
    // query off the row just found.
    m.pendingFirst = false;
    m.pendingSlot = -1;
    m.bof = m.eof = false;
    return true;
}

// Lets the reader see a matching row without moving the query, and returns whether there was one.
// While browsing it tries the archive first, with Saved putting the query's place back even if the
// reader throws. During an edit, or when the archive gives no answer, it finds the record in the
// view and goes through peekRecord.
bool Query::peekMatch(std::string_view fieldName, const Value& value, const std::function<void()>& read,
                      LocateOptions options) {
    if (!active()) throw DatabaseError(kNotOpen);
    refuseWhilePeeking();
    const int column = columnOf(fieldName);
    if (state_ == DataSetState::Browse) {
        // The row found is shown as a located row is; the query's own place is put back afterwards, whatever
        // the reader asks meanwhile.
        Impl& m = *impl_;
        struct Saved {
            Query& q;
            long long key;
            int slot;
            RowBuffer row;
            int pos;
            bool bof, eof, pendingFirst;
            int pendingSlot;
            ~Saved() {
                Impl& m = *q.impl_;
                m.locatedKey = key;
                m.locatedSlot = slot;
                m.locatedRow = std::move(row);
                m.pos = pos;
                m.bof = bof;
                m.eof = eof;
                m.pendingFirst = pendingFirst;
                m.pendingSlot = pendingSlot;
                q.peeking_ = false;
            }
        } saved{*this, m.locatedKey, m.locatedSlot, std::move(m.locatedRow), m.pos, m.bof, m.eof,
                m.pendingFirst, m.pendingSlot};
        // findLocated takes a row already located into account, so the query's own one is set
        // aside first; Saved holds it.
        m.forgetLocated();
        if (const std::optional<bool> found = findLocated(column, value, options)) {
            if (*found) {
                // From here until Saved resets it, calls from the reader that would move or change
                // the query throw.
                peeking_ = true;
                read();
            }
            return *found;
        }
    }
    // Saved has already been destroyed at the end of the block above, so the search works from the
    // query's own place.
    const int r = recNoOf(fieldName, value, options);
    if (r == 0) return false;
    peekRecord(r, read);
    return true;
}

// Gives the record number, from 1, of the first match in the order shown, or 0 when there is none.
// The query stays on its current row, but the whole view is made.
int Query::recNoOf(std::string_view fieldName, const Value& value, LocateOptions options) {
    if (!active()) throw DatabaseError(kNotOpen);
    Impl& m = *impl_;
    const int column = columnOf(fieldName);
    m.resolve();
    m.completeView();
    const std::string wanted = value.kind() == ValueKind::Text ? value.asString() : std::string();
    const std::string folded = options.caseInsensitive ? foldText(wanted) : wanted;
    // A row being edited is compared on what it holds now.
    auto matches = [&](int slot) { return locateMatches(m.cell(slot, column), value, folded, options); };
    if (const std::optional<std::vector<int>> candidates = m.locateCandidates(column, value, options)) {
        // The archive names the rows that may match; the first of them in the view that does is the one.
        std::vector<std::pair<int, int>> shown;  // position, slot
        for (int slot : *candidates)
            if (int p = m.positionOf(slot); p >= 0) shown.emplace_back(p, slot);
        // The archive knows only the saved values of the row being edited and may not name it, so
        // it is added here and compared on its buffer.
        if (m.editSlot >= 0 && m.positionOf(m.editSlot) >= 0) shown.emplace_back(m.positionOf(m.editSlot), m.editSlot);
        // Pairs sort by position first, so the match nearest the top of the view is met first
        // whatever the order of the candidates.
        std::sort(shown.begin(), shown.end());
        // For the key column a candidate is accepted without comparing it again. The row being
        // edited is the exception, as its key may have been changed in the buffer.
        for (auto [p, slot] : shown)
            if ((column == m.keyColumn && slot != m.editSlot) || matches(slot)) return p + 1;
        return 0;
    }
    // With no candidates to go by, the rows are compared one by one in the order shown.
    for (int i = 0; i < static_cast<int>(m.view.size()); ++i)
        if (matches(m.view[i])) return i + 1;
    return 0;
}

// Makes the first match current and returns true. Without a match the current row stays as it is
// and no scroll event is sent, but a pending edit has been posted or cancelled by then.
bool Query::locate(std::string_view fieldName, const Value& value, LocateOptions options) {
    if (!active()) throw DatabaseError(kNotOpen);
    checkBrowseMode(*this);
    const int column = columnOf(fieldName);
    if (const std::optional<bool> got = findLocated(column, value, options)) {
        // The row is current; its place in the view is found when it is asked.
        if (!*got) return false;
        notify(&DataSource::notifyScrolled);
        if (afterScroll) afterScroll(*this);
        return true;
    }
    const int found = recNoOf(fieldName, value, options);
    if (found == 0) return false;
    impl_->pos = found - 1;
    impl_->bof = impl_->eof = false;
    notify(&DataSource::notifyScrolled);
    if (afterScroll) afterScroll(*this);
    return true;
}

Bookmark Query::bookmark() const {
    if (!active()) return Bookmark{};
    impl_->resolve();
    // The bookmark holds the row's slot and not its position, so it still names the same row after
    // a sort or a filter within one reading.
    return Bookmark{impl_->current(), impl_->reading};
}

bool Query::bookmarkValid(const Bookmark& b) const {
    if (!active() || !b.valid() || b.reading != impl_->reading || b.row >= impl_->slotCount() ||
        impl_->deleted(static_cast<int>(b.row)))
        return false;
    // The cheap checks are done by now. A row that the filter hides still has its slot but no
    // position, and only the complete view can tell.
    impl_->resolve();
    impl_->completeView();
    return impl_->positionOf(static_cast<int>(b.row)) >= 0;
}

void Query::gotoBookmark(const Bookmark& b) {
    if (!active()) throw DatabaseError(kNotOpen);
    checkBrowseMode(*this);
    // Checked after the pending edit is settled, since cancelling an insert removes the very row
    // the bookmark may name.
    if (!bookmarkValid(b)) throw DatabaseError("Record non trovato");
    impl_->positionOn(static_cast<int>(b.row));
    impl_->bof = impl_->eof = false;
    notify(&DataSource::notifyScrolled);
    if (afterScroll) afterScroll(*this);
}

// ---------------------------------------------------------------------------------------------------------------
// Controls

void Query::disableControls() {
    // Only the outermost call saves the state; nested calls just raise the count.
    if (disableCount_++ == 0) {
        disabledActive_ = active();
        disabledState_ = state_;
    }
}

void Query::enableControls() {
    // A call without a matching disable is ignored, and with nested ones only the last goes on:
    // after two disables, the first enable still says nothing.
    if (disableCount_ == 0 || --disableCount_ > 0) return;
    // What changed in between is reported by comparing the two ends, one event of each kind
    // however many were silenced. A query closed and opened again meanwhile shows no change of
    // activity and sends only the data set event.
    if (disabledActive_ != active()) notify(&DataSource::notifyActiveChanged);
    if (disabledState_ != state_) notify(&DataSource::notifyEditingChanged);
    if (active()) notify(&DataSource::notifyDataSetChanged);
}


}  // namespace db
