// The view of a query: the slots its filter lets through, in the order of its sort, and the current row in it.
//
// A filter change makes the view again; without a sort it is made only as far as it is wanted, from the rows of
// the first slots, and the archive answers for the rest when more is wanted. A sort change keeps the rows shown
// and puts them in the new order. Sort orders come from a dense rank of each slot per column, made once per
// reading (by an index of the archive when one gives the column's order, else from the folded values) and kept
// until the column changes.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/db/query_impl.h"
#include "platform/db/text_fold.h"

namespace db {
namespace {

// Slots examined row by row for a view, beyond which the archive is asked for the rest of it.
constexpr int kScanBudget = 256;
// Ranks kept per reading, for the columns sorted on last.
constexpr size_t kRanksKept = 4;

// foldText, with a fast way for plain ASCII text.
void appendFolded(std::string& out, std::string_view text) {
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        out += foldText(text);
        return;
    }
    for (char c : text) out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
}

// A value of a sorted column, in sortCompare's order: nulls, then numbers (dates and booleans too), then
// texts by their folded form, then blobs.
struct SortEntry {
    int slot;
    int group;
    double number;
    uint32_t offset, length;
};

}  // namespace

void Query::Impl::setFilter(std::optional<Filter> f) {
    forgetLocated();
    filter = std::move(f);
    filterColumns = filter ? filter->columns() : std::vector<int>();
    filterSql = filter && keyed() ? filter->toSql(sqlColumns()) : std::nullopt;
    viewStale = true;
    counted.reset();
}

void Query::Impl::setSort(std::vector<SortKey> keys) {
    sortKeys = std::move(keys);
    orderStale = true;
}

// ---------------------------------------------------------------------------------------------------------------
// Making the view

void Query::Impl::settle() {
    if (viewStale) {
        view.clear();
        scanned = examined = 0;
        viewComplete = false;
        viewStale = orderStale = false;
        viewChanged();
        if (!sortKeys.empty()) buildSorted();  // a sorted view is made whole
        return;
    }
    if (orderStale) {
        orderStale = false;
        if (!viewComplete) completeMembership();
        reorder();
    }
}

void Query::Impl::extendView(int count) {
    settle();
    if (viewComplete || static_cast<int>(view.size()) >= count) return;
    if (!keysComplete && slotCount() == 0) readFirstPage();
    std::vector<Value> scratch;
    while (static_cast<int>(view.size()) < count) {
        if (scanned < slotCount()) {
            if (!filtering()) {
                for (; scanned < slotCount(); ++scanned)
                    if (!deleted(scanned)) view.push_back(scanned);
                viewChanged();
                continue;
            }
            // Rows are examined one by one while they are at hand; a row that would have to be fetched only
            // to be examined is left to the archive, when it can answer the filter.
            if (examined++ >= kScanBudget || (filterSql && rows[scanned].empty())) {
                completeMembership();
                return;
            }
            const int s = scanned++;
            if (!deleted(s) && passesOnItsRow(s, scratch)) {
                view.push_back(s);
                viewChanged();
            }
        } else if (!keysComplete) {
            if (filtering()) {
                completeMembership();
                return;
            }
            readMoreKeys(count - static_cast<int>(view.size()));
        } else {
            viewComplete = true;
            return;
        }
    }
}

void Query::Impl::completeView() {
    settle();
    if (!viewComplete) completeMembership();
}

void Query::Impl::completeMembership() {
    readAllKeys();
    if (!filtering()) {
        for (; scanned < slotCount(); ++scanned)
            if (!deleted(scanned)) view.push_back(scanned);
    } else {
        const SlotSet pass = passing();
        for (; scanned < slotCount(); ++scanned)
            if (pass.contains(scanned)) view.push_back(scanned);
    }
    viewComplete = true;
    viewChanged();
}

void Query::Impl::buildSorted() {
    readAllKeys();
    const SlotSet pass = passing();
    const std::vector<int>& order = sortedOrder();
    view.clear();
    for (int s : order)
        if (pass.contains(s)) view.push_back(s);
    scanned = slotCount();
    viewComplete = true;
    viewChanged();
}

void Query::Impl::reorder() {
    if (sortKeys.empty()) {
        std::sort(view.begin(), view.end());
    } else {
        SlotSet shown(slotCount());
        for (int s : view) shown.insert(s);
        const std::vector<int>& order = sortedOrder();
        view.clear();
        for (int s : order)
            if (shown.contains(s)) view.push_back(s);
    }
    viewChanged();
}

// ---------------------------------------------------------------------------------------------------------------
// The filter

bool Query::Impl::passesOnItsRow(int slot, std::vector<Value>& scratch) {
    if (!filtering()) return true;
    scratch.resize(width);
    const RowBuffer& r = rowOf(slot);
    for (int c : filterColumns) scratch[c] = r.empty() ? Value() : r.value(c);
    return filter->matches(scratch.data());
}

SlotSet Query::Impl::passing() {
    readAllKeys();
    SlotSet pass(slotCount());
    if (!filtering()) {
        for (int s = 0; s < slotCount(); ++s)
            if (!deleted(s)) pass.insert(s);
        return pass;
    }
    if (filterSql) {
        pass = slotsMeeting(*filterSql);
        // Rows posted through the query pass on their own values, as the rows of a reading do.
        std::vector<Value> scratch;
        for (int s : flagged) {
            if (deleted(s)) pass.erase(s);
            else if (flags[s] & kTouched) passesOnItsRow(s, scratch) ? pass.insert(s) : pass.erase(s);
        }
        return pass;
    }
    eachSlotValues(filterColumns, [&](int s, const std::vector<Value>& values) {
        if (filter->matches(values.data())) pass.insert(s);
    });
    return pass;
}

// ---------------------------------------------------------------------------------------------------------------
// Sort orders

const std::vector<int>& Query::Impl::sortedOrder() {
    if (sortedValid && orderedBy == sortKeys) return sortedSlots;
    const int n = slotCount();
    std::vector<const std::vector<int>*> rank;
    for (const SortKey& k : sortKeys) rank.push_back(&rankOf(k.column));
    sortedSlots.resize(n);
    if (sortKeys.size() == 1) {
        // One column: the slots counted into their ranks, each rank keeping the slots' order.
        const std::vector<int>& r = *rank[0];
        const int top = n ? *std::max_element(r.begin(), r.end()) : 0;
        std::vector<int> start(top + 2, 0);
        for (int s = 0; s < n; ++s) ++start[(sortKeys[0].descending ? top - r[s] : r[s]) + 1];
        std::partial_sum(start.begin(), start.end(), start.begin());
        for (int s = 0; s < n; ++s) sortedSlots[start[sortKeys[0].descending ? top - r[s] : r[s]]++] = s;
    } else {
        std::iota(sortedSlots.begin(), sortedSlots.end(), 0);
        std::sort(sortedSlots.begin(), sortedSlots.end(), [&](int a, int b) {
            for (size_t k = 0; k < sortKeys.size(); ++k) {
                const int ra = (*rank[k])[a], rb = (*rank[k])[b];
                if (ra != rb) return sortKeys[k].descending ? ra > rb : ra < rb;
            }
            return a < b;  // ties keep the statement order
        });
    }
    orderedBy = sortKeys;
    sortedValid = true;
    return sortedSlots;
}

const std::vector<int>& Query::Impl::rankOf(int column) {
    auto it = ranks.find(column);
    if (it != ranks.end()) return it->second;
    // Room for this one, letting go of a rank no column of the sort uses.
    for (auto old = ranks.begin(); ranks.size() >= kRanksKept && old != ranks.end();) {
        const bool used = std::any_of(sortKeys.begin(), sortKeys.end(), [&](const SortKey& k) { return k.column == old->first; });
        old = used ? std::next(old) : ranks.erase(old);
    }
    std::vector<int> r = keyed() && servedByIndex(column) ? rankByIndex(column) : rankByValues(column);
    return ranks.emplace(column, std::move(r)).first->second;
}

bool Query::Impl::servedByIndex(int column) {
    auto it = indexServes.find(column);
    if (it != indexServes.end()) return it->second;
    const Column& c = columns[column];
    bool served = false;
    PreparedStatement s;
    if (c.base && s.tryPrepare(db,
                               "SELECT 1 FROM pragma_index_list(?1) AS l, pragma_index_xinfo(l.name) AS x WHERE "
                               "l.partial = 0 AND x.seqno = 0 AND x.key = 1 AND x.name = ?2 COLLATE NOCASE AND "
                               "x.coll = ?3 COLLATE NOCASE")) {
        sqlite3_bind_text(s.get(), 1, baseTable.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s.get(), 2, c.origin.c_str(), -1, SQLITE_TRANSIENT);
        const std::string collation = c.collation.empty() ? "BINARY" : c.collation;
        sqlite3_bind_text(s.get(), 3, collation.c_str(), -1, SQLITE_TRANSIENT);
        served = sqlite3_step(s.get()) == SQLITE_ROW;
    }
    indexServes[column] = served;
    return served;
}

std::vector<int> Query::Impl::rankByIndex(int column) {
    readAllKeys();
    std::vector<int> rank(slotCount(), 0);
    const Column& c = columns[column];
    const std::string name = parts->qualifier + "." + quoteIdentifier(c.origin);
    PreparedStatement s;
    s.prepare(db, "SELECT " + parts->qualifier + ".rowid, " + name + " FROM " + parts->source + " ORDER BY " + name,
              statement);
    const bool folded = sameName(c.collation, kTextCollation);
    // The archive gives the values in order; a rank counts the distinct ones. Nulls come first, rank 0, as do
    // the keys it no longer has.
    int r = 0, previousType = SQLITE_NULL;
    long long previousInteger = 0;
    double previousReal = 0;
    std::string previousBytes;
    eachRow(db, s.get(), statement, [&](sqlite3_stmt* st) {
        const int type = sqlite3_column_type(st, 1);
        const int slot = slotOfKey.find(sqlite3_column_int64(st, 0));
        if (type == SQLITE_NULL) {
            if (slot >= 0) rank[slot] = 0;
            return;
        }
        bool same = false;
        if (previousType != SQLITE_NULL) {
            const bool number = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
            const bool previousNumber = previousType == SQLITE_INTEGER || previousType == SQLITE_FLOAT;
            if (number && previousNumber) {
                same = type == SQLITE_INTEGER && previousType == SQLITE_INTEGER
                           ? sqlite3_column_int64(st, 1) == previousInteger
                           : sqlite3_column_double(st, 1) == previousReal;
            } else if (type == previousType) {
                const std::string_view bytes(static_cast<const char*>(sqlite3_column_blob(st, 1)),
                                             static_cast<size_t>(sqlite3_column_bytes(st, 1)));
                same = type == SQLITE_TEXT && folded ? compareText(bytes, previousBytes) == 0 : bytes == previousBytes;
            }
        }
        if (!same) {
            ++r;
            previousType = type;
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                previousInteger = sqlite3_column_int64(st, 1);
                previousReal = sqlite3_column_double(st, 1);
            } else {
                previousBytes.assign(static_cast<const char*>(sqlite3_column_blob(st, 1)),
                                     static_cast<size_t>(sqlite3_column_bytes(st, 1)));
            }
        }
        if (slot >= 0) rank[slot] = r;
    });
    return rank;
}

std::vector<int> Query::Impl::rankByValues(int column) {
    std::vector<SortEntry> entries;
    entries.reserve(slotCount());
    std::string pool;  // folded texts and blobs, one after the other
    eachSlotValues({column}, [&](int s, const std::vector<Value>& values) {
        const Value& v = values[column];
        SortEntry e{s, 0, 0, 0, 0};
        switch (v.kind()) {
            case ValueKind::Null: break;
            case ValueKind::Integer:
            case ValueKind::Float:
            case ValueKind::Boolean:
            case ValueKind::DateTime:
                e.group = 1;
                e.number = v.asFloat();
                break;
            case ValueKind::Text:
            case ValueKind::Blob: {
                e.group = v.kind() == ValueKind::Text ? 2 : 3;
                e.offset = static_cast<uint32_t>(pool.size());
                if (e.group == 2) {
                    appendFolded(pool, std::get<std::string>(v.data()));
                } else {
                    const Blob& b = std::get<Blob>(v.data());
                    pool.append(reinterpret_cast<const char*>(b.data()), b.size());
                }
                e.length = static_cast<uint32_t>(pool.size() - e.offset);
                break;
            }
        }
        entries.push_back(e);
    });
    auto compare = [&](const SortEntry& a, const SortEntry& b) {
        if (a.group != b.group) return a.group < b.group ? -1 : 1;
        if (a.group == 1) return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
        if (a.group == 0) return 0;
        const int c = std::string_view(pool.data() + a.offset, a.length).compare(
            std::string_view(pool.data() + b.offset, b.length));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    };
    std::sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
        const int c = compare(a, b);
        return c != 0 ? c < 0 : a.slot < b.slot;
    });
    std::vector<int> rank(slotCount(), 0);
    int r = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i == 0 || compare(entries[i - 1], entries[i]) != 0) ++r;
        rank[entries[i].slot] = r;
    }
    return rank;
}

// ---------------------------------------------------------------------------------------------------------------
// Position

int Query::Impl::positionOf(int slot) {
    if (!positionsValid) {
        positionOfSlot.assign(slotCount(), -1);
        for (int i = 0; i < static_cast<int>(view.size()); ++i) positionOfSlot[view[i]] = i;
        positionsValid = true;
    }
    return slot >= 0 && slot < static_cast<int>(positionOfSlot.size()) ? positionOfSlot[slot] : -1;
}

void Query::Impl::positionOn(int slot) {
    completeView();
    const int p = positionOf(slot);
    if (p >= 0) pos = p;
    else pos = std::min(pos, static_cast<int>(view.size()) - 1);
    if (pos < 0 && !view.empty()) pos = 0;
    bof = eof = view.empty();
}

void Query::Impl::resolve() {
    if (located()) {
        const long long key = locatedKey;
        int slot = locatedSlot;
        RowBuffer row = std::move(locatedRow);
        forgetLocated();
        if (slot < 0) {
            readAllKeys();
            slot = slotOfKey.find(key);
            if (slot >= 0 && rows[slot].empty() && !row.empty()) keep(slot, std::move(row));
        }
        pendingFirst = false;
        pendingSlot = -1;
        positionOn(slot);
        return;
    }
    if (pendingFirst) {
        pendingFirst = false;
        pendingSlot = -1;
        extendView(1);
        pos = view.empty() ? -1 : 0;
        bof = true;
        eof = view.empty();
        return;
    }
    if (pendingSlot >= 0) {
        const int slot = pendingSlot;
        pendingSlot = -1;
        positionOn(slot);
        return;
    }
    if (viewStale || orderStale) settle();
}

}  // namespace db
