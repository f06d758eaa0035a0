#pragma once
// Declared tables of the archive, the DDL made from them, and the creation and upgrade of an archive file.
//
// Each subsystem declares the tables it owns in one function of its folder and the program calls every such
// function before it creates or upgrades an archive:
//
//     // registries/tables.cpp
//     void registries::declareTables(db::SchemaRegistry& schema) {
//         schema.add(db::TableDef("Banche")
//                        .counter("ID")
//                        .text("Banca", 80).notNull()
//                        .text("Iban", 34)
//                        .yesNo("Annullato")
//                        .memo("Note")
//                        .index({"Banca"}));
//         schema.add(db::TableDef("Mesi")
//                        .shortInt("Numero").text("Mese", 20)
//                        .rowColumns({"Mese", "Numero"})
//                        .row({"Gennaio", 1})
//                        .row({"Febbraio", 2}));
//     }
//
//     // the program, at start
//     registries::declareTables(db::schema());
//     sales::declareTables(db::schema());
//     db::upgradeArchive(path, db::schema());
//
// Declare through explicit functions, never from static initialisers: the linker drops the objects of a
// static library that nothing references, and their tables with them.
//
// Names of tables and columns match case-insensitively, as the archive's engine compares them.
#include <sqlite3.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/counted_rows.h"
#include "platform/db/jet_types.h"
#include "platform/db/references.h"
#include "platform/db/value.h"

namespace db {

struct ColumnDef {
    std::string name;
    JetType type = JetType::Text;
    int size = 0;  // Text only: the length, 1–255 (0 reads as 255)
    bool notNull = false;
    std::optional<Value> defaultValue;
    bool money = false;  // an amount: controls show it as money ("1.234,56"); the archive stores a number as declared
};

struct IndexDef {
    std::vector<std::string> columns;
    bool unique = false;
    // A partial index holds only the rows meeting `where` (SQLite's SQL over the table's columns); `rows` names
    // them in the index's name.
    std::string rows;
    std::string where;
};

struct TableDef {
    std::string name;
    std::vector<ColumnDef> columns;
    std::vector<IndexDef> indexes;
    // Reference rows, written when the table is created; each row holds one value per name of rowColumnNames,
    // or per column in declaration order when rowColumnNames is empty.
    std::vector<std::string> rowColumnNames;
    std::vector<std::vector<Value>> rows;
    // The reference rows are also written by an upgrade into the table when it holds no rows (a list that comes
    // with the archive and that nothing else writes).
    bool fillWhenEmpty = false;

    explicit TableDef(std::string tableName) : name(std::move(tableName)) {}

    TableDef& column(std::string columnName, JetType type, int size = 0);
    TableDef& counter(std::string n) { return column(std::move(n), JetType::Counter); }
    TableDef& text(std::string n, int size = 255) { return column(std::move(n), JetType::Text, size); }
    TableDef& memo(std::string n) { return column(std::move(n), JetType::Memo); }
    TableDef& longInt(std::string n) { return column(std::move(n), JetType::Long); }
    TableDef& shortInt(std::string n) { return column(std::move(n), JetType::Short); }
    TableDef& byteInt(std::string n) { return column(std::move(n), JetType::Byte); }
    TableDef& doubleReal(std::string n) { return column(std::move(n), JetType::Double); }
    TableDef& singleReal(std::string n) { return column(std::move(n), JetType::Single); }
    TableDef& currency(std::string n) { return column(std::move(n), JetType::Currency); }
    TableDef& yesNo(std::string n) { return column(std::move(n), JetType::YesNo); }
    TableDef& dateTime(std::string n) { return column(std::move(n), JetType::DateTime); }
    TableDef& binary(std::string n) { return column(std::move(n), JetType::Binary); }

    // The table's amounts, among the columns declared so far: shown as money wherever a control shows them.
    // Throws std::invalid_argument for a column not declared.
    TableDef& money(std::initializer_list<std::string_view> columnNames);

    // These two apply to the column declared last.
    TableDef& notNull();
    TableDef& defaultValue(Value v);

    TableDef& index(std::vector<std::string> columnNames) { return addIndex(std::move(columnNames), false); }
    TableDef& uniqueIndex(std::vector<std::string> columnNames) { return addIndex(std::move(columnNames), true); }

    TableDef& rowColumns(std::vector<std::string> columnNames);
    TableDef& row(std::vector<Value> values);

    const ColumnDef* findColumn(std::string_view columnName) const;

private:
    TableDef& addIndex(std::vector<std::string> columnNames, bool unique);
    ColumnDef& last();
};

class SchemaRegistry {
public:
    // Throws std::invalid_argument for a table already declared or a malformed declaration: no columns, a
    // repeated column, more than one counter, a text size out of 1–255, a default a column cannot take, an
    // index or row naming an unknown column, a row of the wrong length.
    void add(TableDef table);

    const std::vector<TableDef>& tables() const { return tables_; }
    const TableDef* find(std::string_view tableName) const;

    // Adds an index to a declared table, so that a subsystem can declare the indexes its screens and statements
    // need apart from the table's columns. Throws std::invalid_argument for an unknown table or column.
    void addIndex(std::string_view tableName, std::vector<std::string> columnNames, bool unique = false);
    // Amounts of a declared table, as TableDef::money. Throws std::invalid_argument for an unknown table or column.
    void addMoney(std::string_view tableName, std::initializer_list<std::string_view> columnNames);
    // Several indexes of one table, each a list of columns.
    void addIndexes(std::string_view tableName, const std::vector<std::vector<std::string>>& indexes);
    // An index of the rows meeting a condition only, which SQLite takes for a statement whose condition implies
    // it: such a statement walks and counts its rows in the index. `rows` (letters and digits) names them.
    // Throws std::invalid_argument for an unknown table or column, a bad name or an empty condition.
    void addPartialIndex(std::string_view tableName, std::string rows, std::vector<std::string> columnNames,
                         std::string where);

    // Rows of a declared table whose number the archive keeps (platform/db/counted_rows.h): `name` (letters and
    // digits, unique in the registry) names the count, `condition` is SQLite's SQL over the table's columns.
    // Throws std::invalid_argument for an unknown table, a bad or repeated name, or an empty or malformed
    // condition.
    void addCountedRows(std::string_view tableName, std::string name, std::string condition);
    const std::vector<CountedRowsDef>& countedRows() const { return counted_; }

    // Replaces the reference rows of a declared table (checked as add() checks them). Throws
    // std::invalid_argument for an unknown table or rows that do not fit.
    void setReferenceRows(std::string_view tableName, std::vector<std::string> columnNames,
                          std::vector<std::vector<Value>> rows);

    // A fingerprint of every declared table, index and reference (16 hex digits); an archive records the one it
    // was created or last upgraded with.
    std::string version() const;

    // References (platform/db/references.h). Throws std::invalid_argument when the referring table, its column
    // or a column cleared with it is not declared, when a cleared column cannot be null, when a refusal has no
    // description, or when the column already has a reference.
    void addReference(ReferenceDef reference);
    void refuseDelete(std::string table, std::string column, std::string target, std::string description,
                      std::string targetColumn = {});
    // The same for several columns of one table, each {column, target} referring to the target's counter.
    void refuseDelete(const std::string& table,
                      std::initializer_list<std::pair<std::string_view, std::string_view>> columns,
                      const std::string& description);
    void clearOnDelete(std::string table, std::string column, std::string target,
                       std::vector<std::string> alsoCleared = {}, std::string targetColumn = {});
    const std::vector<ReferenceDef>& references() const { return references_; }
    // The key column a reference names in its target: the given one or the target's counter; empty while the
    // target or that column is not declared here.
    std::string targetColumnOf(const ReferenceDef& reference) const;
    // References whose target table or key column is not declared here; an archive made from this registry
    // keeps only the others.
    std::vector<const ReferenceDef*> unresolvedReferences() const;

private:
    std::vector<TableDef> tables_;
    std::vector<ReferenceDef> references_;
    std::vector<CountedRowsDef> counted_;
};

// The program's registry.
SchemaRegistry& schema();

// The amounts of these declarations are those the program shows as money (added to any given before); a query's
// column read from one of them says so (Field::money). Called at start, before any query opens.
void showAmountsOf(const SchemaRegistry& schema);
bool isMoneyColumn(std::string_view table, std::string_view column);

// "CREATE TABLE ..." of a table; text columns use the JET collation, defaults are literals in stored form.
std::string createTableSql(const TableDef& table);
// "CREATE INDEX IF NOT EXISTS ..." of each index of the table.
std::vector<std::string> createIndexSql(const TableDef& table);

// Metadata tables every archive made here holds: the version, and each declared table's columns as DDL.
inline constexpr const char* kSchemaVersionTable = "_schema_version";
inline constexpr const char* kSchemaTablesTable = "_schema_tables";
// … and, once its statistics were counted over every row, a mark of that.
inline constexpr const char* kStatisticsTable = "_schema_statistics";

// A new archive with every declared table, index, reference row, resolved reference and counted rows (with their
// triggers), in one transaction.
// Throws DatabaseError when the file exists already or cannot be made; a failed creation leaves no file.
void createArchive(const std::string& path, const SchemaRegistry& schema);

// Brings an existing archive up to the declarations, in one transaction: creates missing tables (with their
// indexes and reference rows), adds missing columns (existing rows take the column's default, Yes/No 0) and
// missing indexes (a table that holds rows then gets its statistics gathered, so that the archive chooses its
// indexes well), puts the references and the counted rows as declared now (a count that is new or whose
// condition changed is counted over the rows), and records the version. Never drops or changes the users'
// tables and rows; running it again changes nothing. Throws DatabaseError when the archive is missing or a change
// is refused (a counter or a required column without a default cannot be added to an existing table); the archive
// is then left as it was.
void upgradeArchive(const std::string& path, const SchemaRegistry& schema);

// Statistics without the mark of a full count (an earlier version counted them on a sample of the rows, which
// makes each value of a Yes/No column seem to hold a few rows) are counted again over every row, once, and the
// archive is marked. An archive another workstation holds busy is left as it is until its next opening.
void recountSampledStatistics(sqlite3* h);

}  // namespace db
