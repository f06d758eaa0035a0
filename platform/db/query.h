#pragma once
// Query: a dataset over one statement, with the behaviour the suite's screens rely on (ADO/TDataSet):
// a current row, browse/edit/insert states, client-side filter and sort, locate, bookmarks, and notifications
// to the data sources that show it. Rows are read when they are first wanted (see query_impl.h), so a query
// opened for a screen not shown yet costs almost nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/field.h"
#include "platform/db/parameters.h"
#include "platform/db/value.h"

namespace db {

class Connection;
class Filter;
class DataSource;

// The statement as a list of lines; changing it closes the query.
class SqlText {
public:
    explicit SqlText(class Query& owner) : owner_(owner) {}
    void clear();
    void add(const std::string& line);
    void setText(const std::string& text);  // replaces every line
    std::string text() const;               // lines joined with "\n"
    const std::vector<std::string>& lines() const { return lines_; }
    bool empty() const { return lines_.empty(); }

private:
    class Query& owner_;
    std::vector<std::string> lines_;
};

enum class DataSetState { Inactive, Browse, Edit, Insert };

// A position that survives filter and sort changes (not a requery or a refresh).
struct Bookmark {
    long long row = -1;     // index into the fetched rows; -1 = none
    long long reading = 0;  // which reading of the statement the rows come from
    bool valid() const { return row >= 0; }
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

class Query {
public:
    explicit Query(Connection* connection = nullptr, std::string name = {});
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    std::string name;
    SqlText sql{*this};
    // The values of the statement's ":Nome" and "?" parameters (platform/db/parameters.h), read at each open,
    // requery, refresh and execSQL; they stay across those and across new statements until cleared.
    Parameters parameters;
    Query& bind(std::string_view parameter, Value v) {
        parameters.set(parameter, std::move(v));
        return *this;
    }
    Query& bind(int position, Value v) {
        parameters.set(position, std::move(v));
        return *this;
    }

    Connection* connection() const { return connection_; }
    void setConnection(Connection* c);

    // Opening prepares the statement; the current row is the first one that passes the filter. Statements that
    // return no rows go through execSQL() (or Connection::execute).
    void open();
    // Drops a pending edit or insert, as a dataset does on close.
    void close();
    bool active() const { return state_ != DataSetState::Inactive; }
    void setActive(bool a) { a ? open() : close(); }
    // Runs the statement again; the current row is then the first. Bookmarks do not survive it.
    void requery();
    // Re-reads the rows, keeping the current row by its AutoNumber key where it still exists.
    void refresh();
    // Runs the statement as a command; returns the rows affected.
    int execSQL();

    // Navigation over the rows that pass the filter, in sort order. Moving (like setting a filter or a sort,
    // inserting, requery and refresh) first asks the controls for their pending values, then posts a pending
    // change that modified the row, or drops one that did not.
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    // Rows that pass the filter; a row being inserted and not yet posted is counted. Before the keys of a
    // statement read by keys are read, the archive counts them (with the filter, when it can answer it), once
    // until the filter changes or a row is written through the query.
    int recordCount() const;
    int recNo() const;  // 1-based position, 0 when empty
    // The sum of each field's values over the rows that pass the filter (nulls left out; null when no row holds
    // a value), as a screen totals the rows it lists. The archive sums them where it can answer the filter,
    // without the rows being read.
    std::vector<Value> sums(const std::vector<std::string>& fields) const;
    void setRecNo(int n);

    DataSetState state() const { return state_; }
    // edit() is a no-op in edit or insert state; on an empty query it starts an insert.
    void edit();
    // A new empty row (column defaults, Yes/No false) before the current row, or at the end for append().
    void insert();
    void append();
    // Writes the changed columns of the pending row to the statement's base table (the first table after
    // FROM); an inserted row gets its AutoNumber key. Nothing happens in browse state. A row that the filter
    // would hide stays shown until the next filter change or re-read.
    void post();
    void cancel();
    // Deletes the current row from the archive (posting a pending edit first).
    void deleteRecord();
    // Asks the data-aware controls to push their pending values into the row, without posting.
    void updateRecord();
    bool modified() const;

    int fieldCount() const;
    Field& fields(int index);
    Field& fieldByName(std::string_view name);  // case-insensitive; DatabaseError naming the column if absent
    Field* findField(std::string_view name);
    std::vector<std::string> fieldNames() const;

    // Client-side filter (ADO syntax). Setting it posts a pending edit and acts at once on an open query;
    // it survives close, open and new statements. An expression that cannot be evaluated throws. Setting the
    // text it already has does nothing while there is no pending edit and no row was written through the query
    // since the filter was put in place (it would show the same rows).
    const std::string& filter() const { return filter_; }
    void setFilter(const std::string& expression);
    bool filtered() const { return filtered_; }
    void setFiltered(bool on);
    // With this on, a filter naming a column the current statement lacks is kept as text and lets every row
    // through, until a statement with that column is opened; other faults of the text still throw. Turning it
    // off on an open query whose filter then fails throws and leaves it on.
    bool filterSkipsMissingColumns() const { return filterSkipsMissingColumns_; }
    void setFilterSkipsMissingColumns(bool on);

    // Client-side sort: "Col ASC", "Col DESC", several separated by commas; empty = statement order. Text sorts
    // as compareText, nulls first; ties keep the statement order. The current row stays current.
    const std::string& sort() const { return sort_; }
    void setSort(const std::string& order);

    // Moves to the first row (in the current order, among the rows the filter lets through) whose field
    // equals value; leaves the position unchanged and returns false when there is none.
    bool locate(std::string_view field, const Value& value, LocateOptions options = {});
    // Reads the row locate would move to without moving to it, as peekRecord does: while `read` runs the fields
    // show that row (a row being edited is compared on what it holds now). False, and `read` not run, when
    // there is none.
    bool peekMatch(std::string_view field, const Value& value, const std::function<void()>& read,
                   LocateOptions options = {});
    // The 1-based position of the row locate would move to, without moving to it (the whole view is made to
    // tell); 0 when there is none.
    int recNoOf(std::string_view field, const Value& value, LocateOptions options = {});

    // Reads another row without moving to it, as a grid does to draw the rows on screen: while `read` runs,
    // the fields show row recNo (1-based, in the current order); nothing is posted, no control is told and no
    // event runs, and the current row is back afterwards. Changing or moving the query meanwhile throws.
    void peekRecord(int recNo, const std::function<void()>& read);
    // Throws while peekRecord's reader runs; every change and move of the query checks it.
    void refuseWhilePeeking() const;

    Bookmark bookmark() const;
    void gotoBookmark(const Bookmark& b);
    bool bookmarkValid(const Bookmark& b) const;

    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }

    std::function<void(Query&)> afterOpen, beforeClose, beforePost, afterPost, beforeDelete, afterDelete,
        afterScroll, afterInsert, beforeInsert, afterEdit;

    // Data sources showing this query register here.
    void addDataSource(DataSource* s);
    void removeDataSource(DataSource* s);

    struct Impl;

private:
    friend class Field;
    friend class SqlText;
    friend class Connection;
    void statementChanged();
    void beginInsert(bool atEnd);
    void writeRow(DataSetState state);
    // The filter text compiled against the open statement's columns; none for a blank text.
    std::optional<Filter> compileFilter(const std::string& expression) const;
    // The filter in place, the rows made again from the first, the controls told.
    void refilter(const std::string& expression, bool on, std::optional<Filter> compiled);
    void connectionClosing();
    int columnOf(std::string_view field) const;  // throws for a field the statement lacks
    // Makes the row locate looks for the current one, when the archive finds it without the view; false when
    // no row holds the value, nullopt when the view must be made to tell.
    std::optional<bool> findLocated(int column, const Value& value, LocateOptions options);
    void notify(void (DataSource::*event)());
    template <class F>
    void eachSource(F f);

    Connection* connection_ = nullptr;
    DataSetState state_ = DataSetState::Inactive;
    std::string filter_;
    bool filtered_ = true;
    bool filterSkipsMissingColumns_ = false;
    std::string sort_;
    int disableCount_ = 0;
    bool peeking_ = false;
    bool disabledActive_ = false;  // state when controls were disabled, to tell them what changed
    DataSetState disabledState_ = DataSetState::Inactive;
    std::vector<DataSource*> sources_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace db
