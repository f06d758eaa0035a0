/*
 * Keeps the declared tables, indexes, references and row counts in a registry and makes SQLite
 * archives match them. Declarations are validated as they enter the registry; the SQL is generated
 * from them, and version() hashes that SQL. createArchive and upgradeArchive each work in one
 * Transaction on an Archive handle: tables first, then reference triggers, then counts, and last
 * the record of the schema. A failure on the way throws and undoes the whole step. The columns
 * marked as amounts are kept apart, in a process-wide set used by isMoneyColumn.
 */
#include "platform/db/schema.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/db/errors.h"
#include "platform/db/sqlite_functions.h"

namespace db {
namespace {

// Identifiers compare as the engine compares them: ASCII letters without case.
bool sameName(std::string_view a, std::string_view b) {
    // Given both ends, std::equal also compares the lengths, so a name that is the start of a
    // longer one does not match it.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// A double quote inside the name is doubled: a"b becomes "a""b". Names with dots or spaces, such
// as those of indexes and triggers, need the quoting to be read as one identifier.
std::string quoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string quoteText(std::string_view text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// A value as an SQL literal, in the form the archive stores it.
std::string sqlLiteral(const Value& v) {
    const auto& d = v.data();
    switch (v.kind()) {
        case ValueKind::Null: return "NULL";
        case ValueKind::Integer: return std::to_string(std::get<long long>(d));
        case ValueKind::Float: {
            char buf[32];
            // to_chars writes the shortest text that reads back as the same double. 5.0 comes out
            // as 5 and gets its ".0" back below; 1e+20 already has an 'e' and stays as it is.
            const auto end = std::to_chars(buf, buf + sizeof buf, std::get<double>(d)).ptr;
            std::string s(buf, end);
            if (s.find_first_of(".e") == std::string::npos) s += ".0";  // keep it a REAL
            return s;
        }
        case ValueKind::Text: return quoteText(std::get<std::string>(d));
        case ValueKind::Boolean: return std::get<bool>(d) ? "1" : "0";
        case ValueKind::DateTime: return quoteText(os::toIso(std::get<os::DateTime>(d)));
        case ValueKind::Blob: {
            static const char hex[] = "0123456789ABCDEF";
            std::string s = "X'";
            // Two hex digits per byte, high half first: the byte 79 gives 4F.
            for (unsigned char b : std::get<Blob>(d)) s += {hex[b >> 4], hex[b & 15]};
            return s + "'";
        }
    }
    return "NULL";
}

std::string columnSql(const ColumnDef& c) {
    std::string type = sqliteColumnType(c.type, c.size);
    // The text from sqliteColumnType may already hold NOT NULL, so it is searched before the words
    // are added. A counter keeps its own type text even when it is declared not null.
    if (c.notNull && type.find(" NOT NULL") == std::string::npos && c.type != JetType::Counter) type += " NOT NULL";
    if (c.defaultValue) {
        const size_t given = type.find(" DEFAULT ");  // Yes/No comes with its own default
        // A declared default takes the place of the built-in one, as the column would otherwise
        // carry two DEFAULT clauses.
        if (given != std::string::npos) type.erase(given);
        type += " DEFAULT " + sqlLiteral(*c.defaultValue);
    }
    return quoteIdentifier(c.name) + " " + type;
}

// The same text goes into CREATE TABLE and into the columns recorded by recordSchema, so a change
// in its form also changes version() and the recorded rows.
std::string columnsSql(const TableDef& t) {
    std::string out;
    for (const auto& c : t.columns) out += (out.empty() ? "" : ", ") + columnSql(c);
    return out;
}

// Whether a column of this kind can hold the value (null aside).
bool accepts(JetType type, const Value& v) {
    switch (v.kind()) {
        case ValueKind::Null: return true;
        case ValueKind::Integer: {
            const long long n = std::get<long long>(v.data());
            // Yes/No takes the integers 0 and 1 as well as booleans; 2 or -1 is refused.
            if (type == JetType::YesNo) return n == 0 || n == 1;
            return type != JetType::Text && type != JetType::Memo && type != JetType::DateTime &&
                   type != JetType::Binary;
        }
        case ValueKind::Float:
            // Infinity and NaN are refused because sqlLiteral could not write them as a number.
            return std::isfinite(std::get<double>(v.data())) &&
                   (type == JetType::Double || type == JetType::Single || type == JetType::Currency);
        case ValueKind::Text: return type == JetType::Text || type == JetType::Memo;
        case ValueKind::Boolean: return type == JetType::YesNo;
        case ValueKind::DateTime: return type == JetType::DateTime;
        case ValueKind::Blob: return type == JetType::Binary;
    }
    return false;
}

// A Yes/No column counts as not nullable even when it was not declared notNull.
bool mayBeNull(const ColumnDef& c) { return !c.notNull && c.type != JetType::YesNo; }

[[noreturn]] void badDeclaration(const TableDef& t, const std::string& what) {
    // The exception names the table. As this does not return, callers can use a looked-up pointer
    // right after the check that calls it.
    throw std::invalid_argument("table '" + t.name + "': " + what);
}

// The columns a reference row gives values for, in order.
std::vector<const ColumnDef*> rowColumnsOf(const TableDef& t) {
    // No names means all columns in declaration order. The pointers refer to columns inside the
    // given table, so they must not be kept beyond it or used for a copy of it.
    std::vector<const ColumnDef*> out;
    if (t.rowColumnNames.empty())
        for (const auto& c : t.columns) out.push_back(&c);
    for (const auto& n : t.rowColumnNames) {
        const ColumnDef* c = t.findColumn(n);
        if (!c) badDeclaration(t, "reference rows name the unknown column '" + n + "'");
        out.push_back(c);
    }
    return out;
}

// Checks a whole table declaration and throws at the first fault. The registry runs it before
// storing a table or a changed copy, so the SQL builders can take names, sizes and values as
// consistent.
void validate(const TableDef& t) {
    if (t.name.empty()) throw std::invalid_argument("a table without a name");
    if (t.columns.empty()) badDeclaration(t, "no columns");
    int counters = 0;
    for (const ColumnDef& c : t.columns) {
        if (c.name.empty()) badDeclaration(t, "a column without a name");
        // findColumn returns the first match, so a second column of the same name finds the
        // address of the first instead of its own. The comparison ignores case: Nome and NOME
        // count as the same.
        if (t.findColumn(c.name) != &c) badDeclaration(t, "column '" + c.name + "' declared twice");
        if (c.type == JetType::Counter && ++counters > 1) badDeclaration(t, "more than one counter");
        // Text takes a size from 0 to 255; the other types must leave it at 0.
        if (c.type == JetType::Text ? c.size < 0 || c.size > 255 : c.size != 0)
            badDeclaration(t, "column '" + c.name + "' has the size " + std::to_string(c.size));
        // A default must be a value the column can hold; a null default is accepted only where
        // nulls are, and a counter takes no default at all.
        if (c.defaultValue && (c.type == JetType::Counter || !accepts(c.type, *c.defaultValue) ||
                               (c.defaultValue->isNull() && !mayBeNull(c))))
            badDeclaration(t, "column '" + c.name + "' cannot take its default");
    }
    for (const auto& ix : t.indexes) {
        if (ix.columns.empty()) badDeclaration(t, "an index without columns");
        for (const auto& n : ix.columns)
            if (!t.findColumn(n)) badDeclaration(t, "an index names the unknown column '" + n + "'");
        // The name of the partial index's rows becomes one dot-separated part of the index name,
        // so it may hold only letters and digits. It and the condition must be given together or
        // both left out.
        const bool named = !ix.rows.empty() && std::all_of(ix.rows.begin(), ix.rows.end(), [](unsigned char c) {
            return std::isalnum(c) != 0;
        });
        if (ix.where.empty() != ix.rows.empty() || (!ix.rows.empty() && !named))
            badDeclaration(t, "a partial index needs a name of letters and digits and a condition");
    }
    const auto rowColumns = rowColumnsOf(t);
    for (const auto& r : t.rows) {
        if (r.size() != rowColumns.size())
            badDeclaration(t, "a reference row of " + std::to_string(r.size()) + " values for " +
                                  std::to_string(rowColumns.size()) + " columns");
        for (size_t i = 0; i < r.size(); ++i) {
            const ColumnDef& c = *rowColumns[i];
            // A null for a counter is let through even when the column is declared not null, so
            // reference rows can leave the number open.
            if (!accepts(c.type, r[i]) || (r[i].isNull() && !mayBeNull(c) && c.type != JetType::Counter))
                badDeclaration(t, "a reference row has a value column '" + c.name + "' cannot take");
        }
    }
}

// The engine's handle on one archive file, with the functions our columns need.
class Archive {
public:
    Archive(const std::string& path, int flags) : path_(path) {
        // SQLite usually gives a handle even when opening fails, and it must be closed here
        // because the destructor does not run for a constructor that throws. The message is copied
        // first, as it belongs to the handle.
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw DatabaseError("Impossibile aprire l'archivio '" + path + "': " + why);
        }
        registerJetFunctions(db_);
        sqlite3_busy_timeout(db_, 5000);  // another workstation may hold the archive briefly
    }
    ~Archive() { sqlite3_close(db_); }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    void execute(const std::string& sql) {
        char* message = nullptr;
        // sqlite3_exec allocates the message, so it is copied and freed before fail throws. The
        // SQL goes into the exception along with the reason.
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string why = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            fail(why, sql);
        }
    }

    // Runs a statement once per row of values, bound in order; calls onRow for each result row.
    template <typename OnRow>
    void run(const std::string& sql, const std::vector<std::vector<Value>>& rows, OnRow onRow) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) fail(sqlite3_errmsg(db_), sql);
        // One element in rows means one execution, so a statement without parameters is run with
        // {{}}, a single empty row. An empty rows list executes nothing.
        for (const auto& values : rows) {
            // A statement that has been stepped must be reset before new values can be bound.
            // Bound values survive a reset, so each row has to supply all the parameters.
            sqlite3_reset(st);
            for (size_t i = 0; i < values.size(); ++i) bind(st, static_cast<int>(i) + 1, values[i]);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) onRow(st);
            if (rc != SQLITE_DONE) {
                // The message is copied before sqlite3_finalize, since later calls on the
                // connection may replace it.
                const std::string why = sqlite3_errmsg(db_);
                sqlite3_finalize(st);
                fail(why, sql);
            }
        }
        sqlite3_finalize(st);
    }
    void run(const std::string& sql, const std::vector<std::vector<Value>>& rows) {
        run(sql, rows, [](sqlite3_stmt*) {});
    }

private:
    // Binds values in the same stored forms that sqlLiteral writes: booleans as 0 or 1, dates as
    // ISO text. A default from the DDL and an inserted value therefore compare equal.
    static void bind(sqlite3_stmt* st, int i, const Value& v) {
        const auto& d = v.data();
        switch (v.kind()) {
            case ValueKind::Null: sqlite3_bind_null(st, i); break;
            case ValueKind::Integer: sqlite3_bind_int64(st, i, std::get<long long>(d)); break;
            case ValueKind::Float: sqlite3_bind_double(st, i, std::get<double>(d)); break;
            case ValueKind::Text: {
                const auto& s = std::get<std::string>(d);
                sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
                break;
            }
            case ValueKind::Boolean: sqlite3_bind_int(st, i, std::get<bool>(d) ? 1 : 0); break;
            case ValueKind::DateTime:
                // SQLITE_TRANSIENT makes SQLite copy the text at once, which is needed here
                // because the string from toIso is gone at the end of the statement.
                sqlite3_bind_text(st, i, os::toIso(std::get<os::DateTime>(d)).c_str(), -1, SQLITE_TRANSIENT);
                break;
            case ValueKind::Blob: {
                const auto& b = std::get<Blob>(d);
                sqlite3_bind_blob(st, i, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
                break;
            }
        }
    }

    [[noreturn]] void fail(const std::string& why, const std::string& sql) {
        throw DatabaseError("Errore nell'archivio '" + path_ + "': " + why, sql);
    }

    std::string path_;
    sqlite3* db_ = nullptr;
};

// Rolls back unless committed.
class Transaction {
public:
    // IMMEDIATE takes the write lock at the start, so what is read about the archive cannot be
    // changed by another writer before the changes made from it. A busy archive is waited for up
    // to the timeout set by Archive.
    explicit Transaction(Archive& a) : archive_(a) { archive_.execute("BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (committed_) return;
        // A destructor must not throw while another exception is on its way, so a failed ROLLBACK
        // is swallowed.
        try {
            archive_.execute("ROLLBACK");
        } catch (const DatabaseError&) {
            // the error that brought us here is the one to report
        }
    }
    void commit() {
        archive_.execute("COMMIT");
        // Set only after COMMIT has succeeded: if it throws, the destructor still rolls back.
        committed_ = true;
    }

private:
    Archive& archive_;
    bool committed_ = false;
};

// Index names are global to the archive: the table's name, the rows of a partial index and the columns make one.
std::string indexName(const TableDef& table, const IndexDef& ix) {
    // For the table fattura, rows "aperte" and the columns Cliente_ID and Data the name is
    // fattura.aperte.Cliente_ID.Data. Uniqueness and the condition are not part of it.
    std::string name = table.name;
    if (!ix.rows.empty()) name += "." + ix.rows;
    for (const auto& c : ix.columns) name += "." + c;
    return name;
}

std::string indexSql(const TableDef& table, const IndexDef& ix) {
    std::string columns;
    for (const auto& c : ix.columns) columns += (columns.empty() ? "" : ", ") + quoteIdentifier(c);
    // The condition is put in as raw SQL, while the names are quoted. An index whose name is
    // already taken is left as it stands.
    return std::string(ix.unique ? "CREATE UNIQUE INDEX" : "CREATE INDEX") + " IF NOT EXISTS " +
           quoteIdentifier(indexName(table, ix)) + " ON " + quoteIdentifier(table.name) + " (" + columns + ")" +
           (ix.where.empty() ? std::string() : " WHERE " + ix.where);
}

void insertReferenceRows(Archive& a, const TableDef& t) {
    if (t.rows.empty()) return;
    std::string names, marks;
    // Names and marks are built from the same list that validate measured the rows against, so the
    // values line up by position; two columns give "?, ?". It is a plain INSERT, so a duplicate
    // key fails and the enclosing transaction is undone.
    for (const ColumnDef* c : rowColumnsOf(t)) {
        names += (names.empty() ? "" : ", ") + quoteIdentifier(c->name);
        marks += marks.empty() ? "?" : ", ?";
    }
    a.run("INSERT INTO " + quoteIdentifier(t.name) + " (" + names + ") VALUES (" + marks + ")", t.rows);
}

// For tables not yet in the archive: the CREATE TABLE has no IF NOT EXISTS and fails on an
// existing one. The indexes come before the rows, so unique ones already apply to the reference
// rows.
void createTable(Archive& a, const TableDef& t) {
    a.execute(createTableSql(t));
    for (const auto& sql : createIndexSql(t)) a.execute(sql);
    insertReferenceRows(a, t);
}

bool holdsRows(Archive& a, const TableDef& t) {
    bool rows = false;
    // LIMIT 1 ends the query at the first row, so a large table costs no more than a small one.
    a.run("SELECT 1 FROM " + quoteIdentifier(t.name) + " LIMIT 1", {{}}, [&](sqlite3_stmt*) { rows = true; });
    return rows;
}

void addMissingParts(Archive& a, const TableDef& t) {
    // Brings an existing table up to its declaration by adding only: columns and indexes that are
    // present are neither changed nor dropped, even if their definition differs. The order is
    // columns, rows, indexes, because the later steps may name the new columns.
    std::vector<std::string> present;
    a.run("SELECT name FROM pragma_table_info(?)", {{Value(t.name)}}, [&](sqlite3_stmt* st) {
        present.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    });
    // Existing rows get the declared default, or null. SQLite refuses to add a NOT NULL column
    // without a non-null default to a table that holds rows, so such a column has to be declared
    // with one.
    for (const auto& c : t.columns)
        if (std::none_of(present.begin(), present.end(), [&](const std::string& p) { return sameName(p, c.name); }))
            a.execute("ALTER TABLE " + quoteIdentifier(t.name) + " ADD COLUMN " + columnSql(c));
    // Reference rows reach an existing table only when it asks for this and is empty, so rows
    // changed or added by users are left alone.
    if (t.fillWhenEmpty && !holdsRows(a, t)) insertReferenceRows(a, t);
    std::vector<std::string> indexes;
    a.run("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE", {{Value(t.name)}},
          [&](sqlite3_stmt* st) { indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))); });
    bool added = false;
    // Indexes are matched by name alone. A changed condition therefore takes effect in existing
    // archives only under a new rows name.
    for (const auto& ix : t.indexes) {
        if (std::any_of(indexes.begin(), indexes.end(), [&](const std::string& n) { return sameName(n, indexName(t, ix)); }))
            continue;
        a.execute(indexSql(t, ix));
        added = true;
    }
    // ANALYZE reads the whole table, so it is run only when an index was just added and there are
    // rows to count.
    if (!added) return;
    const bool rows = holdsRows(a, t);
    // Without statistics the archive takes any index over a few values (a Yes/No column) for a narrow one; with
    // statistics from a sample of the rows it does the same (each value seems to hold the sample's size).
    if (rows) a.execute("ANALYZE " + quoteIdentifier(t.name));
}

bool tableExists(Archive& a, const std::string& name) {
    bool found = false;
    // NOCASE matches the way the engine resolves table names, so Clienti is found when the archive
    // calls it CLIENTI.
    a.run("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", {{Value(name)}},
          [&](sqlite3_stmt*) { found = true; });
    return found;
}

// Writes the version and the declared columns of each table, touching only what differs.
void recordSchema(Archive& a, const SchemaRegistry& schema) {
    a.execute(std::string("CREATE TABLE IF NOT EXISTS ") + kSchemaVersionTable + " (version TEXT NOT NULL)");
    a.execute(std::string("CREATE TABLE IF NOT EXISTS ") + kSchemaTablesTable +
              " (name TEXT PRIMARY KEY COLLATE NOCASE, columns TEXT NOT NULL)");
    const Value version = schema.version();
    // When the recorded version is the current one, the DELETE finds nothing and the INSERT
    // selects nothing, so no row is written. IS NOT also removes a null, which a plain <> would
    // pass over.
    a.run(std::string("DELETE FROM ") + kSchemaVersionTable + " WHERE version IS NOT ?", {{version}});
    a.run(std::string("INSERT INTO ") + kSchemaVersionTable + " SELECT ? WHERE NOT EXISTS (SELECT 1 FROM " +
              kSchemaVersionTable + ")",
          {{version}});
    std::vector<std::vector<Value>> rows;
    for (const auto& t : schema.tables()) rows.push_back({Value(t.name), Value(columnsSql(t))});
    // A new table is inserted, and a known one is updated only if its column text differs. Tables
    // that are no longer declared keep their record.
    a.run(std::string("INSERT INTO ") + kSchemaTablesTable +
              " (name, columns) VALUES (?, ?) ON CONFLICT (name) DO UPDATE SET columns = excluded.columns "
              "WHERE columns IS NOT excluded.columns",
          rows);
}

// The triggers that keep the resolved references, by name.
std::map<std::string, std::string> referenceTriggers(const SchemaRegistry& schema) {
    std::map<std::string, std::string> out;
    for (const ReferenceDef& r : schema.references()) {
        // A reference whose target table or key column is not declared gives an empty key and gets
        // no trigger. The map orders the triggers by name, which version() relies on.
        const std::string key = schema.targetColumnOf(r);
        if (!key.empty()) out.emplace(referenceTriggerName(r), referenceTriggerSql(r, key));
    }
    return out;
}

// The triggers whose names start with `prefix` made as `wanted` says: those that differ or are no longer wanted go,
// the missing ones come, and an archive already in step is not written. Gives back the triggers it made.
std::map<std::string, std::string> putTriggers(Archive& a, const char* prefix,
                                               std::map<std::string, std::string> wanted) {
    std::vector<std::string> stale;
    const Value start(prefix);
    const Value length(static_cast<long long>(std::strlen(prefix)));
    // The prefix is compared through substr, case included. LIKE would ignore the case of letters
    // and treat an underscore in the prefix as a wildcard.
    a.run("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND substr(name, 1, ?) = ?", {{length, start}},
          [&](sqlite3_stmt* st) {
              const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
              const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
              const auto it = wanted.find(name);
              // SQLite keeps the text of the CREATE statement, so equal text means the trigger is
              // in step and needs no work. Changing even the spacing of the generated SQL makes
              // the triggers be made again at the next upgrade.
              if (it != wanted.end() && sql && it->second == sql)
                  wanted.erase(it);
              else
                  stale.push_back(name);
          });
    // The names were collected first, so nothing is dropped while the query on sqlite_master is
    // still running. A changed trigger is in both lists and must be dropped before its name can be
    // created again.
    for (const std::string& trigger : stale) a.execute("DROP TRIGGER " + quoteIdentifier(trigger));
    for (const auto& [name, sql] : wanted) a.execute(sql);
    return wanted;
}

// The references as declared now.
void putReferences(Archive& a, const SchemaRegistry& schema) {
    putTriggers(a, kReferenceTriggerPrefix, referenceTriggers(schema));
}

// The triggers that keep the declared counts, by name, with the table each is on.
std::map<std::string, std::string> countTriggersOf(const SchemaRegistry& schema) {
    std::map<std::string, std::string> out;
    // countTriggers may give several triggers for one count; they are merged into one map so that
    // putTriggers can compare the whole set at once.
    for (const CountedRowsDef& c : schema.countedRows())
        if (const TableDef* t = schema.find(c.table))
            for (auto& [name, sql] : countTriggers(c, *t)) out.emplace(name, sql);
    return out;
}

// The counted rows as declared now: triggers that differ are made again and their counts counted again over the
// rows, counts no longer declared go, and an archive already in step is not written.
void putCounts(Archive& a, const SchemaRegistry& schema) {
    const bool kept = tableExists(a, kCountsTable);
    // Without counts, declared or recorded, no table is made. If the table exists but nothing is
    // declared any more, the work goes on, to remove the old triggers and counts.
    if (!kept && schema.countedRows().empty()) return;
    if (!kept)
        a.execute(std::string("CREATE TABLE ") + kCountsTable +
                  " (name TEXT PRIMARY KEY COLLATE NOCASE, tbl TEXT NOT NULL, condition TEXT NOT NULL, "
                  "n INTEGER NOT NULL)");
    // The triggers made here tell the loop below which counts have to be taken again, since a
    // remade trigger may count by another rule than the stored number.
    const auto remadeTriggers = putTriggers(a, kCountTriggerPrefix, countTriggersOf(schema));
    // Names, tables and conditions as recorded, to tell which counts are in step.
    std::vector<std::vector<Value>> recorded;
    a.run(std::string("SELECT name, tbl, condition FROM ") + kCountsTable, {{}}, [&](sqlite3_stmt* st) {
        std::vector<Value> row;
        for (int c = 0; c < 3; ++c) row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
        recorded.push_back(std::move(row));
    });
    for (const auto& row : recorded) {
        const std::string& name = std::get<std::string>(row[0].data());
        // The name is compared without case, like the key of the counts table, so a count declared
        // in other capitals is updated below and not deleted.
        const bool declared = std::any_of(schema.countedRows().begin(), schema.countedRows().end(),
                                          [&](const CountedRowsDef& c) { return sameName(c.name, name); });
        if (!declared) a.run(std::string("DELETE FROM ") + kCountsTable + " WHERE name = ?", {{row[0]}});
    }
    for (const CountedRowsDef& c : schema.countedRows()) {
        const TableDef* t = schema.find(c.table);
        // Here the comparison is exact, so even a change of capitals in the name or table, or of
        // spacing in the condition, leads to a fresh count.
        const bool inStep = std::any_of(recorded.begin(), recorded.end(), [&](const std::vector<Value>& row) {
            return std::get<std::string>(row[0].data()) == c.name && std::get<std::string>(row[1].data()) == t->name &&
                   std::get<std::string>(row[2].data()) == c.condition;
        });
        // The underscore closes the name. Count names hold only letters and digits, so the
        // triggers of aperteOggi are not taken for those of aperte.
        const bool remade = std::any_of(remadeTriggers.begin(), remadeTriggers.end(), [&](const auto& trigger) {
            return trigger.first.rfind(std::string(kCountTriggerPrefix) + c.name + "_", 0) == 0;
        });
        if (inStep && !remade) continue;
        // Counts the rows that meet the condition and stores the number in one statement,
        // replacing an older entry of that name. The WHERE also lets SQLite read ON CONFLICT as
        // the upsert clause and not as the ON of a join.
        a.run(std::string("INSERT INTO ") + kCountsTable + " (name, tbl, condition, n) SELECT ?, ?, ?, count(*) FROM " +
                  quoteIdentifier(t->name) + " WHERE " + c.condition +
                  " ON CONFLICT (name) DO UPDATE SET tbl = excluded.tbl, condition = excluded.condition, n = excluded.n",
              {{Value(c.name), Value(t->name), Value(c.condition)}});
    }
}

}  // namespace

// The new column starts nullable and without a default; notNull and defaultValue called next
// change this last column. Nothing is checked until the table is added to a registry.
TableDef& TableDef::column(std::string columnName, JetType type, int size) {
    columns.push_back({std::move(columnName), type, size, false, std::nullopt});
    return *this;
}

ColumnDef& TableDef::last() {
    if (columns.empty()) badDeclaration(*this, "no column to qualify");
    return columns.back();
}

// Unlike the qualifiers of the last column, this looks the columns up by name, so they must be
// declared before the call. Columns ahead of an unknown name stay marked when it throws.
TableDef& TableDef::money(std::initializer_list<std::string_view> columnNames) {
    for (std::string_view n : columnNames) {
        auto it = std::find_if(columns.begin(), columns.end(), [&](const ColumnDef& c) { return sameName(c.name, n); });
        if (it == columns.end()) badDeclaration(*this, "the amount '" + std::string(n) + "' is not a column");
        it->money = true;
    }
    return *this;
}

TableDef& TableDef::notNull() {
    last().notNull = true;
    return *this;
}

TableDef& TableDef::defaultValue(Value v) {
    last().defaultValue = std::move(v);
    return *this;
}

// The names are not looked up here; validate does that when the table is added, so an index may be
// declared ahead of its columns.
TableDef& TableDef::addIndex(std::vector<std::string> columnNames, bool unique) {
    indexes.push_back({std::move(columnNames), unique});
    return *this;
}

TableDef& TableDef::rowColumns(std::vector<std::string> columnNames) {
    rowColumnNames = std::move(columnNames);
    return *this;
}

// The values must follow the order given by rowColumns, or that of the columns when no names were
// given. Their number and kinds are checked when the table is added.
TableDef& TableDef::row(std::vector<Value> values) {
    rows.push_back(std::move(values));
    return *this;
}

// Gives the first match or null. The pointer leads into this table's own columns and so does not
// hold for a copy of the table.
const ColumnDef* TableDef::findColumn(std::string_view columnName) const {
    for (const auto& c : columns)
        if (sameName(c.name, columnName)) return &c;
    return nullptr;
}

// Validates before looking for a duplicate, and stores the table only when both tests pass, so a
// refused declaration leaves the registry as it was.
void SchemaRegistry::add(TableDef table) {
    validate(table);
    if (find(table.name)) throw std::invalid_argument("table '" + table.name + "' declared twice");
    tables_.push_back(std::move(table));
}

const TableDef* SchemaRegistry::find(std::string_view tableName) const {
    for (const auto& t : tables_)
        if (sameName(t.name, tableName)) return &t;
    return nullptr;
}

// Marks the stored table directly. The marks are not part of the generated SQL, so they change
// neither the archive nor version().
void SchemaRegistry::addMoney(std::string_view tableName, std::initializer_list<std::string_view> columnNames) {
    auto it = std::find_if(tables_.begin(), tables_.end(), [&](const TableDef& t) { return sameName(t.name, tableName); });
    if (it == tables_.end()) throw std::invalid_argument("amounts of the undeclared table '" + std::string(tableName) + "'");
    it->money(columnNames);
}

void SchemaRegistry::addIndex(std::string_view tableName, std::vector<std::string> columnNames, bool unique) {
    auto it = std::find_if(tables_.begin(), tables_.end(), [&](const TableDef& t) { return sameName(t.name, tableName); });
    if (it == tables_.end()) throw std::invalid_argument("an index on the undeclared table '" + std::string(tableName) + "'");
    // The change is made on a copy and put back only after validate accepts it, so a refused index
    // leaves the declared table untouched. addPartialIndex and setReferenceRows work the same way.
    TableDef copy = *it;
    copy.indexes.push_back({std::move(columnNames), unique});
    validate(copy);
    *it = std::move(copy);
}

void SchemaRegistry::addIndexes(std::string_view tableName, const std::vector<std::vector<std::string>>& indexes) {
    // Each index is added on its own: if one is refused, those before it stay declared.
    for (const auto& columns : indexes) addIndex(tableName, columns);
}

void SchemaRegistry::addPartialIndex(std::string_view tableName, std::string rows, std::vector<std::string> columnNames,
                                     std::string where) {
    auto it = std::find_if(tables_.begin(), tables_.end(), [&](const TableDef& t) { return sameName(t.name, tableName); });
    if (it == tables_.end()) throw std::invalid_argument("an index on the undeclared table '" + std::string(tableName) + "'");
    TableDef copy = *it;
    // A partial index is declared as not unique. validate requires both the name of its rows and
    // the condition, and they must not be empty.
    copy.indexes.push_back({std::move(columnNames), false, std::move(rows), std::move(where)});
    validate(copy);
    *it = std::move(copy);
}

void SchemaRegistry::addCountedRows(std::string_view tableName, std::string name, std::string condition) {
    const TableDef* t = find(tableName);
    if (!t) throw std::invalid_argument("counted rows of the undeclared table '" + std::string(tableName) + "'");
    const bool named = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) != 0;
    });
    if (!named) badDeclaration(*t, "counted rows need a name of letters and digits");
    // The name must be unique over all tables, not just this one, because it is the key of the
    // counts table and part of the trigger names.
    for (const CountedRowsDef& c : counted_)
        if (sameName(c.name, name)) badDeclaration(*t, "the counted rows '" + name + "' are declared twice");
    // The condition is placed after WHERE in the counting query, so text made only of blanks would
    // leave that statement incomplete.
    if (!normalisedCondition(condition, t->name) ||
        condition.find_first_not_of(" \t\r\n") == std::string::npos)
        badDeclaration(*t, "the counted rows '" + name + "' need a condition");
    counted_.push_back({t->name, std::move(name), std::move(condition)});
}

void SchemaRegistry::setReferenceRows(std::string_view tableName, std::vector<std::string> columnNames,
                                      std::vector<std::vector<Value>> rows) {
    auto it = std::find_if(tables_.begin(), tables_.end(), [&](const TableDef& t) { return sameName(t.name, tableName); });
    if (it == tables_.end()) throw std::invalid_argument("reference rows for the undeclared table '" + std::string(tableName) + "'");
    // Replaces both the column names and the rows; nothing of an earlier set is kept, and an empty
    // list leaves the table without reference rows.
    TableDef copy = *it;
    copy.rowColumnNames = std::move(columnNames);
    copy.rows = std::move(rows);
    validate(copy);
    *it = std::move(copy);
}

void SchemaRegistry::addReference(ReferenceDef r) {
    // The lambda throws on each call, and the code after it depends on that: table and column are
    // used without a further null test.
    const auto refuse = [&](const std::string& why) {
        throw std::invalid_argument("reference of '" + r.table + "." + r.column + "': " + why);
    };
    const TableDef* table = find(r.table);
    if (!table) refuse("the table is not declared");
    const ColumnDef* column = table->findColumn(r.column);
    if (!column) refuse("the column is not declared");
    // Only a missing name is refused here. Whether the target exists is worked out later by
    // targetColumnOf, and references that remain open are listed by unresolvedReferences.
    if (r.target.empty()) refuse("no table referred to");
    if (r.onDelete == OnDelete::Refuse && r.description.empty()) refuse("a refusal needs a description");
    if (r.onDelete == OnDelete::Refuse && !r.alsoCleared.empty()) refuse("a refusal clears nothing");
    if (r.onDelete == OnDelete::Clear) {
        // The referring column is cleared along with the others, so it goes through the same null
        // test. Without it the fault would show only when a delete fails in an archive.
        std::vector<const ColumnDef*> cleared{column};
        for (const std::string& n : r.alsoCleared) {
            const ColumnDef* c = table->findColumn(n);
            if (!c) refuse("the cleared column '" + n + "' is not declared");
            cleared.push_back(c);
        }
        for (const ColumnDef* c : cleared)
            if (!mayBeNull(*c)) refuse("the column '" + c->name + "' cannot be null");
    }
    // One reference per column, since the trigger name is made of table and column and a second
    // reference would need the same name.
    for (const ReferenceDef& other : references_)
        if (sameName(other.table, r.table) && sameName(other.column, r.column)) refuse("declared twice");
    // The archive's names as declared, whatever case the caller wrote.
    r.table = table->name;
    r.column = column->name;
    references_.push_back(std::move(r));
}

void SchemaRegistry::refuseDelete(std::string table, std::string column, std::string target,
                                  std::string description, std::string targetColumn) {
    addReference({std::move(table), std::move(column), std::move(target), std::move(targetColumn), OnDelete::Refuse,
                  {}, std::move(description)});
}

void SchemaRegistry::refuseDelete(const std::string& table,
                                  std::initializer_list<std::pair<std::string_view, std::string_view>> columns,
                                  const std::string& description) {
    // Each pair is a reference of its own with the shared description; if one is refused, the
    // pairs before it stay declared.
    for (const auto& [column, target] : columns)
        refuseDelete(table, std::string(column), std::string(target), description);
}

void SchemaRegistry::clearOnDelete(std::string table, std::string column, std::string target,
                                   std::vector<std::string> alsoCleared, std::string targetColumn) {
    addReference({std::move(table), std::move(column), std::move(target), std::move(targetColumn), OnDelete::Clear,
                  std::move(alsoCleared), {}});
}

// An empty result means the reference cannot be resolved yet. A named key column that does not
// exist also gives this, with no fallback to the counter.
std::string SchemaRegistry::targetColumnOf(const ReferenceDef& r) const {
    const TableDef* target = find(r.target);
    if (!target) return {};
    if (!r.targetColumn.empty()) {
        const ColumnDef* c = target->findColumn(r.targetColumn);
        return c ? c->name : std::string();
    }
    // validate allows at most one counter per table, so the first one found is the only one.
    for (const ColumnDef& c : target->columns)
        if (c.type == JetType::Counter) return c.name;
    return {};
}

std::vector<const ReferenceDef*> SchemaRegistry::unresolvedReferences() const {
    std::vector<const ReferenceDef*> out;
    // The pointers lead into the registry's own list. Ask after all tables are declared, as a
    // target declared later may still resolve a reference.
    for (const ReferenceDef& r : references_)
        if (targetColumnOf(r).empty()) out.push_back(&r);
    return out;
}

std::string SchemaRegistry::version() const {
    // FNV-1a over the DDL, tables in name order so the order of declaration does not count.
    std::vector<const TableDef*> sorted;
    for (const auto& t : tables_) sorted.push_back(&t);
    // The order ignores case, matching how table names are compared. Two tables cannot tie,
    // because add refuses names that differ only in capitals.
    std::sort(sorted.begin(), sorted.end(), [](const TableDef* a, const TableDef* b) {
        return std::lexicographical_compare(a->name.begin(), a->name.end(), b->name.begin(), b->name.end(),
                                            [](unsigned char x, unsigned char y) {
                                                return std::tolower(x) < std::tolower(y);
                                            });
    });
    std::uint64_t hash = 14695981039346656037ull;
    auto feed = [&](const std::string& s) {
        // The newline ends each statement, so moving text from one statement to the next changes
        // the hash: "ab" then "c" differs from "a" then "bc".
        for (unsigned char c : s + '\n') hash = (hash ^ c) * 1099511628211ull;
    };
    for (const TableDef* t : sorted) {
        feed(createTableSql(*t));
        for (const auto& sql : createIndexSql(*t)) feed(sql);
    }
    // Both maps are sorted by trigger name, so the order in which references and counts were
    // declared does not matter. Reference rows are not hashed: changing only them leaves the
    // version the same.
    for (const auto& [name, sql] : referenceTriggers(*this)) feed(sql);
    for (const auto& [name, sql] : countTriggersOf(*this)) feed(sql);
    char buf[17];
    // Sixteen digits with leading zeros plus the terminator fill the 17 bytes, so versions have
    // one fixed length.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

SchemaRegistry& schema() {
    // Created at the first call, so declarations made while the program is still initialising its
    // globals find it ready. All callers share this one registry.
    static SchemaRegistry registry;
    return registry;
}

namespace {

// Both names are lowered, so that Fattura.Totale and FATTURA.TOTALE give the same key,
// fattura.totale. Filling and asking must both use this function.
std::string moneyKey(std::string_view table, std::string_view column) {
    std::string key;
    key.reserve(table.size() + column.size() + 1);
    for (unsigned char c : table) key += static_cast<char>(std::tolower(c));
    key += '.';
    for (unsigned char c : column) key += static_cast<char>(std::tolower(c));
    return key;
}

std::set<std::string>& shownAmounts() {
    static std::set<std::string> amounts;
    return amounts;
}

}  // namespace

void showAmountsOf(const SchemaRegistry& schema) {
    // Adds to the set and removes nothing, so calls for several registries add up. Columns marked
    // as amounts after the call are not seen until it is called again.
    for (const TableDef& t : schema.tables())
        for (const ColumnDef& c : t.columns)
            if (c.money) shownAmounts().insert(moneyKey(t.name, c.name));
}

bool isMoneyColumn(std::string_view table, std::string_view column) {
    // An expression in a query may have no table or column name and is then no amount. Testing for
    // an empty set also spares building a key when nothing has been marked.
    if (table.empty() || column.empty() || shownAmounts().empty()) return false;
    return shownAmounts().contains(moneyKey(table, column));
}

std::string createTableSql(const TableDef& table) {
    return "CREATE TABLE " + quoteIdentifier(table.name) + " (" + columnsSql(table) + ")";
}

std::vector<std::string> createIndexSql(const TableDef& table) {
    std::vector<std::string> out;
    for (const auto& ix : table.indexes) out.push_back(indexSql(table, ix));
    return out;
}

void createArchive(const std::string& path, const SchemaRegistry& schema) {
    // Claim the name first, so an archive that appears meanwhile is never written over.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // O_EXCL makes the check for an existing file and its creation a single step. Throwing here
    // happens before the try block, so a file that was already there is not removed by the
    // clean-up below.
    if (fd < 0) {
        if (errno == EEXIST) throw DatabaseError("L'archivio '" + path + "' esiste già.");
        throw DatabaseError("Impossibile creare l'archivio '" + path + "': " + std::strerror(errno));
    }
    ::close(fd);
    try {
        // The file is there but empty, which SQLite opens as an empty database, so the create flag
        // is not needed. The transaction is declared after the handle and is thus destroyed first,
        // while the connection is still open to roll back.
        Archive a(path, SQLITE_OPEN_READWRITE);
        Transaction tx(a);
        for (const auto& t : schema.tables()) createTable(a, t);
        // The triggers and counts name the tables, so they follow them. Reference rows are already
        // in by now, and putCounts includes them in its first count.
        putReferences(a, schema);
        putCounts(a, schema);
        recordSchema(a, schema);
        tx.commit();
    } catch (...) {
        // By now the destructors have rolled back and closed the connection. Only a file claimed
        // by this call gets here, so the name is free for another attempt.
        std::remove(path.c_str());
        throw;
    }
}

namespace {

// The statistics of tables counted by an earlier version (perhaps on a sample of their rows), counted again in
// full.
void recountStatistics(Archive& a) {
    bool counted = false;
    // SQLite creates sqlite_stat1 at the first ANALYZE; without it there are no statistics to
    // renew.
    a.run("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_stat1'", {{}}, [&](sqlite3_stmt*) { counted = true; });
    if (!counted) return;
    std::vector<std::string> tables;
    // The names are collected before any ANALYZE runs, because ANALYZE rewrites the very table
    // being read.
    a.run("SELECT DISTINCT tbl FROM sqlite_stat1", {{}}, [&](sqlite3_stmt* st) {
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    });
    // Statistics may name a table that no longer exists, and ANALYZE on it would fail the whole
    // upgrade.
    for (const std::string& t : tables)
        if (tableExists(a, t)) a.execute("ANALYZE " + quoteIdentifier(t));
}

}  // namespace

void upgradeArchive(const std::string& path, const SchemaRegistry& schema) {
    // The archive must already exist, as the open flags do not ask for it to be created. All the
    // steps share one transaction, so a failure leaves the archive as it was before the upgrade.
    Archive a(path, SQLITE_OPEN_READWRITE);
    Transaction tx(a);
    std::string stored;
    if (tableExists(a, kSchemaVersionTable))
        a.run(std::string("SELECT version FROM ") + kSchemaVersionTable, {{}}, [&](sqlite3_stmt* st) {
            if (const unsigned char* v = sqlite3_column_text(st, 0)) stored = reinterpret_cast<const char*>(v);
        });
    // Recounts when a recorded version differs from the current one, or when the marker table is
    // missing. It comes before the tables are changed; a table that gains an index is analysed
    // again in addMissingParts.
    if ((!stored.empty() && stored != schema.version()) || !tableExists(a, kStatisticsTable)) recountStatistics(a);
    for (const auto& t : schema.tables()) {
        if (tableExists(a, t.name))
            addMissingParts(a, t);
        else
            createTable(a, t);
    }
    // Done for each upgrade, even with an unchanged version: both compare with what the archive
    // holds and leave matching triggers and counts alone.
    putReferences(a, schema);
    putCounts(a, schema);
    recordSchema(a, schema);
    // Asked again because addMissingParts may have run the first ANALYZE just now. The marker is
    // written only when there are statistics, and it keeps the next upgrade from recounting them
    // at an unchanged version.
    bool counted = false;
    a.run("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_stat1'", {{}}, [&](sqlite3_stmt*) { counted = true; });
    if (counted) a.execute(std::string("CREATE TABLE IF NOT EXISTS ") + kStatisticsTable + " (counted TEXT)");
    tx.commit();
}

// Works on a connection owned by the caller and reports nothing: if a step fails, the old
// statistics stay in use and the marker is not written, so a later call tries again.
void recountSampledStatistics(sqlite3* h) {
    auto exists = [&](const char* name) {
        sqlite3_stmt* st = nullptr;
        bool found = false;
        // A statement that cannot be prepared counts as not found. st is then null, which
        // sqlite3_finalize accepts.
        if (sqlite3_prepare_v2(h, "SELECT 1 FROM sqlite_master WHERE name = ?1 COLLATE NOCASE", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
            found = sqlite3_step(st) == SQLITE_ROW;
        }
        sqlite3_finalize(st);
        return found;
    };
    // The marker makes the recount happen once per archive; later calls end here after two short
    // queries.
    if (!exists("sqlite_stat1") || exists(kStatisticsTable)) return;
    // A limit of 0 makes ANALYZE read all rows instead of a sample, and it stays set on the
    // connection. BEGIN fails if the archive is locked or the connection is already in a
    // transaction, and the recount is then left for another time.
    if (sqlite3_exec(h, "PRAGMA analysis_limit = 0; BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    std::vector<std::string> tables;
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(h, "SELECT DISTINCT tbl FROM sqlite_stat1", -1, &st, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(st) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // The query is closed before ANALYZE changes the table it was reading; the names have been
    // copied.
    sqlite3_finalize(st);
    // After the first failure ok stays false, so the remaining tables are skipped and the
    // transaction ends in ROLLBACK.
    for (const std::string& t : tables)
        if (ok && exists(t.c_str()))
            ok = sqlite3_exec(h, ("ANALYZE " + quoteIdentifier(t)).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // The marker was looked for before the write lock was held. If another connection has made it
    // since, this CREATE fails and the duplicate work is rolled back.
    if (ok)
        ok = sqlite3_exec(h, (std::string("CREATE TABLE ") + kStatisticsTable + " (counted TEXT)").c_str(), nullptr,
                          nullptr, nullptr) == SQLITE_OK;
    // New statistics and marker are kept or dropped together, so the marker does not stand beside
    // a partial recount.
    sqlite3_exec(h, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace db
