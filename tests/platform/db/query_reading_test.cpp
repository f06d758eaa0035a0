// A query over many rows: it reads what is wanted when it is wanted, and shows what a query reading every row at
// once would show. The same rows are read through a plain statement (read by keys) and through one with an
// expression column (read whole), which must agree on every filter, sort and locate.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <set>

#include "platform/db/errors.h"
#include "platform/db/fixture.h"
#include "platform/db/query.h"
#include "platform/db/row_buffer.h"
#include "platform/db/schema.h"
#include "platform/db/select_parts.h"
#include "platform/os/datetime.h"

namespace {

using db::Value;

// Both the fixture below and the instalments test fill their table with this many rows, and many
// expected figures come from it. For example, every fifth row of Anagrafe has Flag true, so 300 -
// 60 = 240 pass "Flag = false". Changing it means reworking those numbers and the row numbers the
// tests jump to.
constexpr int kRows = 300;

// A Jet text literal's inside: apostrophes doubled.
std::string quoted(const std::string& text) {
    std::string out;
    // Both arms build a std::string so that the conditional has a single type: L'Aquila comes out
    // as L''Aquila, and text without an apostrophe is unchanged.
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out;
}

// Rows produced by the statements run on a connection while it lives.
class RowsRead {
public:
    // SQLite is handed the address of this object, so it must stay where it was built for as long
    // as it counts. A connection has one trace callback at a time: a second RowsRead on the same
    // connection takes the counting over from the first, and the destructor of either one ends it.
    explicit RowsRead(sqlite3* h) : h_(h) { sqlite3_trace_v2(h, SQLITE_TRACE_ROW, &RowsRead::count, this); }
    ~RowsRead() { sqlite3_trace_v2(h_, 0, nullptr, nullptr); }
    // Reading the count also sets it back to zero, so each check in a test measures only the rows
    // produced since the previous take.
    long take() { return std::exchange(rows_, 0); }

private:
    // SQLite calls this once for each row a statement yields, whoever started the statement, so
    // rows the query layer reads for its own needs, such as keys, counts and descriptions, are
    // counted too.
    static int count(unsigned, void* self, void*, void*) {
        ++static_cast<RowsRead*>(self)->rows_;
        return 0;
    }
    sqlite3* h_;
    long rows_ = 0;
};

// Anagrafe: 300 rows whose names repeat in several spellings (case, accents, apostrophes, wildcards), with nulls
// in every kind of column. Nome, Numero and Data are indexed; Citta and Saldo are not.
class ManyRows : public ::testing::Test {
protected:
    // Rows are inserted in order into a new table, so row i gets Id i and the note "riga i". The
    // tests rely on that tie to tell whether the values shown belong to the Id shown.
    void SetUp() override {
        db::SchemaRegistry schema;
        schema.add(db::TableDef("Anagrafe")
                       .counter("Id")
                       .text("Nome", 50)
                       .text("Citta", 50)
                       .longInt("Numero")
                       .doubleReal("Saldo")
                       .yesNo("Flag")
                       .dateTime("Data")
                       .memo("Note")
                       .index({"Nome"})
                       .index({"Numero"})
                       .index({"Data"}));
        db::createArchive(file.path, schema);
        conn.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.path;
        conn.open();
        // Thirteen names are taken by i % 13 and four towns by i % 4, so equal values are spread
        // over the table instead of standing together, and a sort on either has many ties to
        // settle.
        const char* names[] = {"Rossi",  "rossi", "ROSSI MARIO", "Città",  "citta", "Àlfa", "alfa",
                               "L'Aquila", "@casa", "Zeta",       "_sotto", "per%",  ""};
        const char* towns[] = {"Roma", "Forlì", "forli", "Bari"};
        // One transaction holds all the inserts, which spares a commit for each of the 300 rows.
        dbtest::exec(conn.handle(), "BEGIN");
        for (int i = 1; i <= kRows; ++i) {
            // The nulls fall on multiples of different primes or of 9, so they rarely coincide:
            // row 17 has no name but has a number, row 11 the reverse. The empty name of row 12 is
            // a value of its own, distinct from null.
            const std::string nome = i % 17 == 0 ? "null" : "'" + quoted(names[i % 13]) + "'";
            // The numbers run from -10 to 29: row 1 gives 7 - 10 = -3, and row 17 gives 119 % 40 -
            // 10 = 29.
            const std::string numero = i % 11 == 0 ? "null" : std::to_string((i * 7) % 40 - 10);
            // The amount is composed as text, whole part and then one decimal, so the decimal
            // pushes a negative amount further from zero: row 101 has 101 % 23 - 11 = -2 and 101 %
            // 4 = 1, which makes -2.1.
            const std::string saldo = i % 9 == 0 ? "null" : std::to_string((i % 23) - 11) + "." + std::to_string(i % 4);
            // The literal is written month first, and the day stays between 1 and 28 so that it
            // exists in every month.
            const std::string data = i % 19 == 0 ? "null" : "#" + std::to_string(1 + i % 12) + "/" +
                                                                std::to_string(1 + i % 28) + "/2024 " +
                                                                std::to_string(i % 24) + ".00.00#";
            conn.execute("INSERT INTO Anagrafe (Nome, Citta, Numero, Saldo, Flag, Data, Note) VALUES (" + nome + ", '" +
                         quoted(towns[i % 4]) + "', " + numero + ", " + saldo + ", " +
                         (i % 5 == 0 ? "true" : "false") + ", " + data + ", 'riga " + std::to_string(i) + "')");
        }
        dbtest::exec(conn.handle(), "COMMIT");
    }

    // The query keeps using the fixture's connection, so it must be destroyed before the fixture
    // is. The tests hold it in a local variable, which goes at the end of the test body.
    std::unique_ptr<db::Query> open(const std::string& sql) {
        auto q = std::make_unique<db::Query>(&conn);
        q->sql.setText(sql);
        q->open();
        return q;
    }
    // The same rows, by keys and whole.
    std::unique_ptr<db::Query> byKeys() { return open("SELECT * FROM Anagrafe"); }
    // The constant column is there only to change how the statement is read. No filter, sort or
    // locate names it, so the two queries can be compared on the columns of Anagrafe.
    std::unique_ptr<db::Query> whole() { return open("SELECT Anagrafe.*, 0 AS Lettura FROM Anagrafe"); }

    // The walk leaves the query past its last row, so a caller that needs a current row afterwards
    // has to move to one.
    static std::vector<int> ids(db::Query& q) {
        std::vector<int> out;
        for (q.first(); !q.eof(); q.next()) out.push_back(q.fieldByName("Id").asInteger());
        return out;
    }
    // This goes straight to SQLite, past the translator and the query class, and so gives an
    // independent answer to compare with. It takes the first column as an integer, which also
    // serves for a single count(*). When the statement does not prepare, the expectation fails and
    // the result is empty.
    std::vector<int> rawIds(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(conn.handle(), sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
        std::vector<int> out;
        while (sqlite3_step(st) == SQLITE_ROW) out.push_back(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
        return out;
    }

    // Members are destroyed in reverse order, so the connection declared after the path goes first
    // and the file is no longer in use when the path's turn comes.
    dbtest::TempPath file{".mdb"};
    db::Connection conn;
};

TEST_F(ManyRows, OpeningReadsTheFirstRowsOnlyAndTheRestWhenWanted) {
    RowsRead read(conn.handle());
    auto q = open("SELECT * FROM Anagrafe ORDER BY Nome");
    // The limit is well under the 300 rows of the table, so reading all the keys on opening would
    // break it, while a first page of some 64 rows fits.
    EXPECT_LE(read.take(), 80);  // the first page, and the table's description
    EXPECT_FALSE(q->isEmpty());
    q->fieldByName("Nome").asString();
    // A filter set now must find its first passing row among the rows already in memory. If it
    // went to the archive for it, the zero expected below would not hold.
    q->setFilter("Flag = false");
    q->fieldByName("Nome").asString();
    q->next();
    EXPECT_EQ(read.take(), 0);  // all from the rows read on opening
    // 60 of the 300 rows have Flag true, which leaves 240.
    EXPECT_EQ(q->recordCount(), 240);
    EXPECT_LE(read.take(), 1);  // counted by the archive, no key read
    EXPECT_EQ(q->recordCount(), 240);
    EXPECT_EQ(read.take(), 0);  // once
    // Place 150 among the filtered rows lies past the first page, so the query now has to know the
    // order of the keys. That costs 300 keys, then up to 240 that pass the filter, then the row
    // itself: 541 at most, under the limit of 602.
    q->setRecNo(150);
    const long keys = read.take();
    EXPECT_GE(keys, kRows);      // every key
    EXPECT_LE(keys, 2 * kRows + 2);  // and the keys that pass, and the current row
    // The keys are in memory by now, so moving one place on costs the fetch of a row and not
    // another pass over the keys.
    q->setRecNo(151);
    q->fieldByName("Nome").asString();
    EXPECT_LE(read.take(), 2);  // one row, fetched by its key

    // This counter replaces the one above on the connection, so from here on "read" no longer
    // counts.
    RowsRead whole(conn.handle());
    auto w = open("SELECT Anagrafe.*, 0 AS Lettura FROM Anagrafe ORDER BY Nome");
    EXPECT_GE(whole.take(), kRows);  // a statement that cannot be read by keys is read whole
}

// Names and towns repeat, so the statement's own order does not fix the place of equal rows. The
// raw statements spell out the rule expected: ties go by rowid, in the direction of the last sort
// term. With TOP 1 on Numero DESC the greatest number, 29, is shared by rows 17, 57, 97 and so on
// up to 257, and row 257 is the one shown.
TEST_F(ManyRows, WalkingMeetsEveryRowOnceInTheStatementsOrder) {
    const struct {
        const char* statement;
        const char* raw;
    } cases[] = {
        {"SELECT * FROM Anagrafe ORDER BY Nome", "SELECT Id FROM Anagrafe ORDER BY Nome, rowid"},
        {"SELECT * FROM Anagrafe WHERE Flag = false ORDER BY Nome DESC",
         "SELECT Id FROM Anagrafe WHERE Flag = 0 ORDER BY Nome DESC, rowid DESC"},
        {"SELECT a.Id, a.Note FROM Anagrafe AS a ORDER BY a.Citta, a.Id DESC",
         "SELECT Id FROM Anagrafe ORDER BY Citta, Id DESC"},
        {"SELECT * FROM Anagrafe", "SELECT Id FROM Anagrafe ORDER BY Id"},
        {"SELECT TOP 1 * FROM Anagrafe ORDER BY Numero DESC", "SELECT Id FROM Anagrafe ORDER BY Numero DESC, rowid DESC LIMIT 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        auto q = open(c.statement);
        std::vector<int> seen;
        std::vector<std::string> notes;
        // Id and note are collected in the same step, so that the check below can tell whether
        // both came from one row.
        for (q->first(); !q->eof(); q->next()) {
            seen.push_back(q->fieldByName("Id").asInteger());
            notes.push_back(q->fieldByName("Note").asString());
        }
        EXPECT_EQ(seen, rawIds(c.raw));
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(notes[i], "riga " + std::to_string(seen[i]));
        // And back again from the end.
        std::vector<int> back;
        // Moving backwards must meet the same rows with none skipped at either end, so the
        // reversed list has to equal the forward one.
        for (q->last(); !q->bof(); q->prior()) back.push_back(q->fieldByName("Id").asInteger());
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(back, seen);
    }
}

// No filter has its expected rows written out. The reference is the same table read whole, so the
// test holds the two ways of evaluating a condition to one meaning for case, accents, wildcards,
// nulls and numbers given as text.
TEST_F(ManyRows, FiltersAnsweredByTheArchiveAgreeWithTheRowsReadWhole) {
    // Dates in a filter are read day first, as 30/06/2024 and 15/03/2024 show, unlike the month
    // first literals of the statements in SetUp. A decimal comma and a decimal point both occur
    // among the numbers.
    const char* filters[] = {
        "Nome = 'rossi'",
        "Nome like 'ross*'",
        "Nome like 'ROS*' and Flag = false",
        "Nome like 'citt*'",
        "Nome like 'àl*'",
        "Nome like '*ta'",
        "Nome like '@*'",
        "Nome like '_*'",
        "Nome like 'per%*'",
        "Nome like 'l''a*'",
        "Nome not like 'r*'",
        "Nome = ''",
        "Nome is null",
        "Nome <> 'zeta'",
        "Nome >= 'm' and Nome < 'rz'",
        "not (Nome like 'r*')",
        "Citta = 'FORLI'",
        "Numero = 3",
        "Numero >= -5 and Numero < 10",
        "Numero = '3'",
        "Numero = 'tre'",
        "not (Numero > 0)",
        "Numero <> 0",
        "Saldo > 1,5",
        "Saldo <= -3.25 or Saldo is null",
        "Saldo = 2",
        "Flag = true",
        "Flag = 0",
        "Flag = 'vero'",
        "Flag <> false and Numero > 0",
        "Data >= #01/06/2024#",
        "Data >= #01/06/2024# and Data <= #30/06/2024 23.59.59#",
        "Data < '15/03/2024'",
        "Data = null",
        "Id > 250 or Id < 5",
        "(Id < 100 or Flag = true) and Nome like 'r*'",
    };
    // Both queries stay open through the loop, so each filter replaces the one before it on a
    // query that has already been walked.
    auto keyed = byKeys();
    auto read = whole();
    for (const char* f : filters) {
        SCOPED_TRACE(f);
        keyed->setFilter(f);
        read->setFilter(f);
        // The count is asked before the walk, while the rows passing the new filter have not yet
        // been visited. Asked after it, the count could come from the walk itself.
        EXPECT_EQ(keyed->recordCount(), read->recordCount());  // the archive answers for the whole view
        EXPECT_EQ(ids(*keyed), ids(*read));
    }
}

// The lists of Ids must be equal element by element, so the two queries also have to agree on how
// rows with equal values follow one another, whether the order comes from an index (Nome, Numero,
// Data) or from sorting (Citta, Saldo, Note).
TEST_F(ManyRows, SortsAgreeWhetherAnIndexGivesTheOrderOrNot) {
    const char* sorts[] = {"Nome",         "Nome DESC",          "Citta",          "Citta DESC, Id DESC",
                           "Numero",       "Numero DESC, Nome",  "Saldo",          "Saldo DESC",
                           "Data DESC",    "Flag, Numero DESC",  "Note",           "Id DESC"};
    auto keyed = byKeys();
    auto read = whole();
    // The filter is set once and the sorts are then changed under it, so each sort starts from the
    // order the previous one left.
    for (const char* filter : {"", "Nome like 'r*' or Numero > 20"}) {
        keyed->setFilter(filter);
        read->setFilter(filter);
        for (const char* s : sorts) {
            SCOPED_TRACE(std::string(s) + " / " + filter);
            keyed->setSort(s);
            read->setSort(s);
            EXPECT_EQ(ids(*keyed), ids(*read));
        }
    }
}

// The expected list is built from two simpler answers: the full sorted order, taken once before
// any filter, and the set of Ids that pass, taken from an unsorted query read whole. Keeping the
// sorted Ids that are in the set gives the order a filtered list must show. The last, empty filter
// must bring the full list back.
TEST_F(ManyRows, AKeystrokeOnASortedListKeepsTheSortAndItsOrder) {
    auto q = byKeys();
    q->setSort("Nome DESC");
    const std::vector<int> sorted = ids(*q);
    for (const char* typed : {"Nome like 'r*'", "Nome like 'ro*'", "Nome like 'ros*'", ""}) {
        SCOPED_TRACE(typed);
        q->setFilter(typed);
        auto read = whole();
        read->setFilter(typed);
        const std::vector<int> passing = ids(*read);
        const std::set<int> shown(passing.begin(), passing.end());
        std::vector<int> expected;
        for (int id : sorted)
            if (shown.count(id)) expected.push_back(id);
        EXPECT_EQ(ids(*q), expected);
    }
    EXPECT_EQ(q->sort(), "Nome DESC");
}

// The filter decides which rows are shown at the moment it is set and is not applied again by a
// post. Starting from 240 rows, the edited row stays although its Flag is now true, and the new
// row joins it, which makes 241.
TEST_F(ManyRows, EditedAndNewRowsStayShownUntilTheNextFilterChange) {
    for (const char* sort : {"", "Nome"}) {
        SCOPED_TRACE(sort);
        auto q = byKeys();
        q->setSort(sort);
        q->setFilter("Flag = false");
        const int count = q->recordCount();
        q->first();
        const int edited = q->fieldByName("Id").asInteger();
        q->edit();
        q->fieldByName("Flag").setAsBoolean(true);
        q->post();
        q->append();
        q->fieldByName("Nome").setAsString("Nuovo");
        q->fieldByName("Flag").setAsBoolean(true);
        q->post();
        const int added = q->fieldByName("Id").asInteger();
        EXPECT_EQ(q->recordCount(), count + 1);
        EXPECT_TRUE(q->locate("Id", edited));
        EXPECT_TRUE(q->locate("Id", added));
        q->setSort("Id DESC");  // a sort keeps the rows shown
        EXPECT_EQ(q->recordCount(), count + 1);
        // The new row has the highest Id, so it is both the row located last and the first one in
        // the new order.
        EXPECT_EQ(q->fieldByName("Id").asInteger(), added);
        q->setFilter("Flag = false");
        // Setting the same filter again does evaluate it: the new row and the edited one both drop
        // out, which leaves 240 - 1 = 239.
        EXPECT_EQ(q->recordCount(), count - 1);
        EXPECT_FALSE(q->locate("Id", edited));
        q->setFilter("Flag = true");
        EXPECT_TRUE(q->locate("Id", edited));
        EXPECT_TRUE(q->locate("Id", added));
        // The archive is put back as it was, so the second pass, sorted by name, starts again from
        // 240 rows.
        conn.execute("DELETE FROM Anagrafe WHERE Id = " + std::to_string(added));
        conn.execute("UPDATE Anagrafe SET Flag = false WHERE Id = " + std::to_string(edited));
    }
}

// The statement's WHERE was true of the row when it was read and no longer is after the post. A
// filter sent to the archive together with that WHERE would lose the row, so the query has to keep
// it among its rows until the statement runs again.
TEST_F(ManyRows, ARowEditedOutOfTheStatementStaysInTheReadingUntilARequery) {
    auto q = open("SELECT * FROM Anagrafe WHERE Note <> 'fuori' ORDER BY Id");
    q->last();
    q->edit();
    q->fieldByName("Note").setAsString("fuori");
    // 777 is far above the greatest number in the table, 29, so the filter below can match only
    // this row.
    q->fieldByName("Numero").setAsInteger(777);
    q->post();
    // A search among the rows read finds it on the values it was given, as any row of the reading.
    q->setFilter("Numero = 777");
    EXPECT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->fieldByName("Id").asInteger(), kRows);
    q->setFilter("Note like 'fuo*'");
    EXPECT_EQ(q->recordCount(), 1);
    // The filter on the note is still in force, but the statement now leaves the row out, so
    // nothing is left to show.
    q->requery();
    EXPECT_EQ(q->recordCount(), 0);
}

// Here the same two queries serve all the cases, so most locates run on a query that already knows
// its keys, unlike the next test, which opens new ones each time.
TEST_F(ManyRows, LocateFindsTheFirstRowShownThatHoldsTheValue) {
    auto keyed = byKeys();
    auto read = whole();
    struct Case {
        const char* field;
        Value value;
        db::LocateOptions options;
    };
    // Misses are as useful as matches, since both queries must then stay on the same row. Id 999
    // does not exist, and no row has the date given: month 6 needs an odd i and day 7 an even one.
    // The amount -2.1 is met at row 101.
    const Case cases[] = {
        {"Id", Value(280), {}},          {"Id", Value("17"), {}},          {"Id", Value(2.5), {}},
        {"Id", Value(999), {}},          {"Nome", Value("rossi"), {}},     {"Nome", Value("Rossi"), {}},
        {"Nome", Value("ROSSI"), {}},    {"Nome", Value("citta"), {true, false}},
        {"Nome", Value("ross"), {true, true}}, {"Nome", Value(), {}},      {"Numero", Value(25), {}},
        {"Numero", Value(25.0), {}},     {"Numero", Value("25"), {}},      {"Citta", Value("Forlì"), {}},
        {"Saldo", Value(-2.1), {}},      {"Flag", Value(true), {}},        {"Data", Value(os::encodeDateTime(2024, 6, 7, 5, 0, 0)), {}},
    };
    for (const char* setting : {"", "Nome DESC", "Numero"}) {
        keyed->setSort(setting);
        read->setSort(setting);
        keyed->setFilter("Id <> 40");
        read->setFilter("Id <> 40");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.field) + " = " + c.value.asString() + " / " + setting);
            // Both start from the first row, so after a miss the comparison of places has a known
            // row to hold to.
            keyed->first();
            read->first();
            const bool found = keyed->locate(c.field, c.value, c.options);
            EXPECT_EQ(found, read->locate(c.field, c.value, c.options));
            EXPECT_EQ(keyed->recNo(), read->recNo());
            EXPECT_EQ(keyed->fieldByName("Id").asInteger(), read->fieldByName("Id").asInteger());
        }
        EXPECT_FALSE(keyed->locate("Id", 40));  // hidden by the filter
    }
}

// A row found by locate is current at once, before its place among the rows shown is known: what it shows, its
// place asked afterwards and the rows met moving on from it are those of a query reading every row.
TEST_F(ManyRows, ALocatedRowShowsWhatAQueryReadWholeShows) {
    // Opening new queries for each case matters: the locate then runs when only the first rows
    // have been read, which is the state in which a row can be current before its place is known.
    struct Case {
        const char* field;
        Value value;
        db::LocateOptions options;
    };
    const Case cases[] = {
        {"Id", Value(3), {}},         {"Id", Value(250), {}},          {"Id", Value("17"), {}},
        {"Id", Value(2.5), {}},       {"Id", Value(999), {}},          {"Id", Value(40), {}},
        {"Id", Value(true), {}},      {"Nome", Value("Zeta"), {}},     {"Nome", Value("zeta"), {}},
        {"Nome", Value("zeta"), {true, false}}, {"Nome", Value("ROSSI MARIO"), {}},
        {"Nome", Value("nessuno"), {}}, {"Nome", Value(), {}},         {"Numero", Value(29), {}},
        {"Numero", Value(29.5), {}},  {"Citta", Value("Bari"), {}},    {"Note", Value("riga 123"), {}},
        {"Note", Value("RIGA 123"), {true, false}}, {"Note", Value("riga 12"), {false, true}},
    };
    for (const char* filter : {"", "Id <> 40", "Flag = false", "Nome like '*ss*' or Numero > 20"}) {
        for (const char* sort : {"", "Nome DESC"}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.field) + " = " + c.value.asString() + " / " + filter + " / " + sort);
                auto keyed = byKeys();
                auto read = whole();
                for (db::Query* q : {keyed.get(), read.get()}) {
                    q->setSort(sort);
                    q->setFilter(filter);
                }
                const bool found = read->locate(c.field, c.value, c.options);
                ASSERT_EQ(keyed->locate(c.field, c.value, c.options), found);
                // The state and the fields of the row are compared before recNo, because asking
                // for recNo makes the query work out the place, and the earlier checks would then
                // no longer see a row whose place is unknown.
                EXPECT_EQ(keyed->eof(), read->eof());
                EXPECT_EQ(keyed->bof(), read->bof());
                EXPECT_EQ(keyed->isEmpty(), read->isEmpty());
                EXPECT_EQ(keyed->fieldByName("Id").asInteger(), read->fieldByName("Id").asInteger());
                EXPECT_EQ(keyed->fieldByName("Note").asString(), read->fieldByName("Note").asString());
                EXPECT_EQ(keyed->recNo(), read->recNo());
                // Moving on shows whether the place just worked out is the true one: a wrong place
                // would lead to a different neighbour even though the located row itself was
                // right.
                keyed->next();
                read->next();
                EXPECT_EQ(keyed->eof(), read->eof());
                EXPECT_EQ(keyed->fieldByName("Id").asInteger(), read->fieldByName("Id").asInteger());
            }
        }
    }
}

// What may follow a locate before the row's place is known: each leaves the query where a query reading every
// row would be.
TEST_F(ManyRows, WhatFollowsALocateFindsTheRowsPlace) {
    // Each action is held as a function so that exactly the same calls run on both queries, and
    // its label names the failing case in the trace.
    struct Step {
        const char* what;
        std::function<void(db::Query&)> run;
    };
    const Step steps[] = {
        {"sort", [](db::Query& q) { q.setSort("Citta DESC, Nome"); }},
        {"unsort", [](db::Query& q) { q.setSort(""); }},
        {"filter", [](db::Query& q) { q.setFilter("Numero > 0"); }},
        {"first", [](db::Query& q) { q.first(); }},
        {"last", [](db::Query& q) { q.last(); }},
        {"prior", [](db::Query& q) { q.prior(); }},
        {"moveBy", [](db::Query& q) { q.moveBy(-3); }},
        {"recNo", [](db::Query& q) { q.setRecNo(q.recNo() + 2); }},
        {"locate", [](db::Query& q) { q.locate("Id", 7); }},
        {"locate none", [](db::Query& q) { q.locate("Id", 0); }},
        {"edit",
         [](db::Query& q) {
             // The note takes the Id of the row being edited, so a change saved to the wrong row
             // would show up in the comparison of notes.
             q.edit();
             q.fieldByName("Note").setAsString("cambiata " + q.fieldByName("Id").asString());
             q.post();
         }},
        {"delete", [](db::Query& q) { q.deleteRecord(); }},
        {"insert",
         [](db::Query& q) {
             q.insert();
             q.fieldByName("Nome").setAsString("Inserita");
             q.post();
         }},
        {"refresh", [](db::Query& q) { q.refresh(); }},
        {"bookmark",
         [](db::Query& q) {
             // The bookmark is taken while the row's place is still unknown, and it must lead back
             // to the same row after the query has moved away.
             const db::Bookmark b = q.bookmark();
             q.first();
             q.gotoBookmark(b);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Some steps write to the archive, and both queries must run them on the same data. The
        // savepoint allows this: ROLLBACK TO undoes the changes but leaves the savepoint standing,
        // so it is used once after each query, and RELEASE then removes it.
        dbtest::exec(conn.handle(), "SAVEPOINT passo");
        auto keyed = byKeys();
        auto read = whole();
        for (db::Query* q : {keyed.get(), read.get()}) {
            q->setSort("Nome");
            q->setFilter("Flag = false");
            // Row 151 has Flag false, since 151 is not a multiple of 5, so it passes the filter.
            ASSERT_TRUE(q->locate("Id", 151));
        }
        step.run(*read);
        // The result of the first query is taken before the rollback, while the archive still
        // holds that query's own changes.
        const std::vector<int> expected = {read->recNo(), read->recordCount(), read->fieldByName("Id").asInteger()};
        dbtest::exec(conn.handle(), "ROLLBACK TO passo");
        step.run(*keyed);
        // The place, the count and the Id are compared together, so a step that shows the right
        // row at the wrong place still fails.
        EXPECT_EQ((std::vector<int>{keyed->recNo(), keyed->recordCount(), keyed->fieldByName("Id").asInteger()}),
                  expected);
        EXPECT_EQ(keyed->fieldByName("Note").asString(), read->fieldByName("Note").asString());
        dbtest::exec(conn.handle(), "ROLLBACK TO passo");
        dbtest::exec(conn.handle(), "RELEASE passo");
    }
}

// A key is found by the archive's index, whatever the rows of the table: neither the keys nor the rows before it
// are read, nor those the filter hides.
TEST_F(ManyRows, LocatingAKeyReadsItsRowOnly) {
    // The counter is created after the opening and the filter, so that it sees only what the
    // lookups cost.
    auto q = open("SELECT * FROM Anagrafe ORDER BY Nome");
    q->setFilter("Flag = false");
    RowsRead read(conn.handle());
    ASSERT_TRUE(q->locate("Id", 251));
    EXPECT_EQ(q->fieldByName("Note").asString(), "riga 251");
    EXPECT_FALSE(q->eof());
    EXPECT_FALSE(q->locate("Id", 250));  // hidden by the filter
    EXPECT_EQ(q->fieldByName("Note").asString(), "riga 251");
    std::string shown;
    // The callback runs while the matching row is the one shown, and the query is back on row 251
    // when peekMatch returns. Row 252 passes the filter, since 252 is not a multiple of 5.
    EXPECT_TRUE(q->peekMatch("Id", 252, [&] { shown = q->fieldByName("Note").asString(); }));
    EXPECT_EQ(shown, "riga 252");
    EXPECT_EQ(q->fieldByName("Note").asString(), "riga 251");
    // At most three rows for the three lookups together. A search through the keys, or a count of
    // the rows before the match, would cost far more.
    EXPECT_LE(read.take(), 3);
}

// peekMatch shows the row locate would move to and leaves the query where it was, whatever reading it asked for.
TEST_F(ManyRows, PeekingAtAMatchLeavesTheQueryWhereItWas) {
    struct Case {
        const char* field;
        Value value;
        const char* before;  // where the query is: "first", "row 3", "located" (Id 30) or "row 100"
    };
    const Case cases[] = {
        {"Id", Value(200), "first"},    {"Id", Value(200), "located"}, {"Id", Value(200), "row 100"},
        {"Id", Value(200), "row 3"},    {"Id", Value(40), "located"},  {"Id", Value(5000), "first"},
        {"Nome", Value("Zeta"), "located"}, {"Nome", Value("Zeta"), "row 3"},
        {"Nome", Value("rossi"), "row 100"}, {"Citta", Value("Roma"), "located"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.asString() + " from " + c.before);
        auto keyed = byKeys();
        auto read = whole();
        for (db::Query* q : {keyed.get(), read.get()}) {
            q->setFilter("Id <> 40");
            // The starting points stand for different states of the keyed query: after a locate
            // the place may be unknown, a jump to row 100 has gone past the first page, and a move
            // of two rows stays inside it.
            if (std::string(c.before) == "located") q->locate("Id", 30);
            if (std::string(c.before) == "row 100") q->setRecNo(100);
            if (std::string(c.before) == "row 3") q->moveBy(2);
        }
        // The list holds what the callback saw, then whether a match was found, then the Id and
        // place afterwards. For Id 200 peeked from the first row it is 200, 199, 1, 1, 1: the
        // place is 199 because the filter hides row 40. When the callback does not run, only the
        // last three entries are there.
        auto peek = [&](db::Query& q) {
            std::vector<int> seen;
            const bool found = q.peekMatch(c.field, c.value, [&] {
                seen = {q.fieldByName("Id").asInteger(), q.recNo()};
            });
            seen.push_back(found);
            seen.push_back(q.fieldByName("Id").asInteger());
            seen.push_back(q.recNo());
            return seen;
        };
        EXPECT_EQ(peek(*keyed), peek(*read));
    }
}

// The keys a query has read go out of date when it adds a row or changes a key itself, so its own
// posts must bring them up to date. The old number must stop being found and the new one must lead
// to the row.
TEST_F(ManyRows, ANewOrRenumberedKeyIsFoundByLocate) {
    auto q = open("SELECT * FROM Anagrafe ORDER BY Nome");
    q->append();
    q->fieldByName("Nome").setAsString("Ultimo");
    q->post();
    const int added = q->fieldByName("Id").asInteger();
    q->first();
    ASSERT_TRUE(q->locate("Id", added));
    EXPECT_EQ(q->fieldByName("Nome").asString(), "Ultimo");
    ASSERT_TRUE(q->locate("Id", 5));
    q->edit();
    q->fieldByName("Id").setAsInteger(5000);
    q->post();
    q->first();
    EXPECT_FALSE(q->locate("Id", 5));
    ASSERT_TRUE(q->locate("Id", 5000));
    // A second edit checks that the row is now saved under its new key. If the query still
    // addressed it as 5, the update would miss it and the raw count below would be 0.
    q->edit();
    q->fieldByName("Note").setAsString("rinumerata");
    q->post();
    EXPECT_EQ(rawIds("SELECT count(*) FROM Anagrafe WHERE Id = 5000 AND Note = 'rinumerata'"), std::vector<int>{1});
}

// The changes go through the connection and not through the query, so the query has no notice of
// them. What it shows then depends on what it had read: row 3 was in the first page and stays, row
// 200 had not been reached and is gone, and the new row 301 is met at the end.
TEST_F(ManyRows, RowsChangedByAnotherStatementBeforeTheKeysAreReadAppearOnce) {
    auto q = open("SELECT * FROM Anagrafe ORDER BY Id");
    ASSERT_EQ(q->fieldByName("Id").asInteger(), 1);
    // Another workstation, after the opening: a row of the first page gone, one further on, and a new one.
    conn.execute("DELETE FROM Anagrafe WHERE Id = 3 OR Id = 200");
    conn.execute("INSERT INTO Anagrafe (Nome) VALUES ('Dopo')");
    const std::vector<int> seen = ids(*q);
    const std::set<int> distinct(seen.begin(), seen.end());
    // The first page and the keys read later come from two moments of the table, and joining them
    // must not repeat a row.
    EXPECT_EQ(distinct.size(), seen.size());
    EXPECT_TRUE(distinct.count(3));  // as it was read on opening
    EXPECT_FALSE(distinct.count(200));
    EXPECT_TRUE(distinct.count(kRows + 1));
    q->requery();
    EXPECT_FALSE(q->locate("Id", 3));
}

// The mark is taken while only the first page is known. Reading everything and sorting again
// changes the row's place, so the mark must name the row and not its position. Nulls come first,
// so the row marked is the second without a name, Id 34.
TEST_F(ManyRows, BookmarksOfTheFirstRowsHoldOnceEveryRowIsRead) {
    auto q = open("SELECT * FROM Anagrafe ORDER BY Nome");
    q->next();
    const db::Bookmark mark = q->bookmark();
    const int id = q->fieldByName("Id").asInteger();
    q->last();
    q->setSort("Citta DESC");
    ASSERT_TRUE(q->bookmarkValid(mark));
    q->gotoBookmark(mark);
    EXPECT_EQ(q->fieldByName("Id").asInteger(), id);
}

// Instalments whose first hundred have no date (nulls come first, so the rows read on opening end among them),
// with dates and numbers repeated: the keys read as rows are wanted go on from the last one read, in the
// statement's order whatever the order's values, and the archive counts the rows before they are read.
TEST(KeysReadAsWanted, TheyGoOnFromTheLastKeyInTheStatementsOrder) {
    dbtest::TempPath file{".mdb"};
    db::SchemaRegistry schema;
    // The index covers the order of the first statement only. The others sort in other ways or not
    // at all, and their keys have to go on correctly without it.
    schema.add(db::TableDef("Rate")
                   .counter("Id")
                   .dateTime("Scadenza")
                   .longInt("Numero")
                   .text("Tipo", 1)
                   .index({"Scadenza", "Numero"}));
    db::createArchive(file.path, schema);
    db::Connection conn;
    conn.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.path;
    conn.open();
    dbtest::exec(conn.handle(), "BEGIN");
    // Rows 1 to 100 have no date, and the rest share seven dates from 1 to 7 March. Every
    // thirteenth number is null and the others are 0, 1 or 2, so many rows are equal on both
    // columns and only the Id tells them apart.
    for (int i = 1; i <= kRows; ++i)
        conn.execute("INSERT INTO Rate (Scadenza, Numero, Tipo) VALUES (" +
                     (i <= 100 ? std::string("null") : "#3/" + std::to_string(1 + i % 7) + "/2024#") + ", " +
                     (i % 13 == 0 ? std::string("null") : std::to_string(i % 3)) + ", '" + "FcNB"[i % 4] + "')");
    dbtest::exec(conn.handle(), "COMMIT");
    auto raw = [&](const std::string& sql) {
        std::vector<int> out;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(conn.handle(), sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
        while (sqlite3_step(st) == SQLITE_ROW) out.push_back(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
        return out;
    };
    auto open = [&](const std::string& sql) {
        auto q = std::make_unique<db::Query>(&conn);
        q->sql.setText(sql);
        q->open();
        return q;
    };
    // The raw statements end with Id to fix the order of ties. The second one excludes both C and
    // c because the statement's comparison ignores case while a raw one may not: the 75 rows with
    // c go and 225 remain.
    const struct {
        const char* statement;
        const char* raw;
    } cases[] = {
        {"SELECT * FROM Rate ORDER BY Scadenza, Numero", "SELECT Id FROM Rate ORDER BY Scadenza, Numero, Id"},
        {"SELECT * FROM Rate WHERE Tipo <> 'C' ORDER BY Numero, Scadenza",
         "SELECT Id FROM Rate WHERE Tipo NOT IN ('C', 'c') ORDER BY Numero, Scadenza, Id"},
        {"SELECT Id, Numero FROM Rate ORDER BY Tipo ASC, Scadenza", "SELECT Id FROM Rate ORDER BY Tipo, Scadenza, Id"},
        {"SELECT * FROM Rate ORDER BY Scadenza DESC, Numero", "SELECT Id FROM Rate ORDER BY Scadenza DESC, Numero, Id"},
        {"SELECT * FROM Rate WHERE Numero = 1", "SELECT Id FROM Rate WHERE Numero = 1 ORDER BY Id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        const std::vector<int> expected = raw(c.raw);
        auto q = open(c.statement);
        // The count is asked before any walking and again after it. The first can come from the
        // archive and the second from the keys read, and both must equal the raw result.
        EXPECT_EQ(q->recordCount(), static_cast<int>(expected.size()));
        std::vector<int> seen;
        for (q->first(); !q->eof(); q->next()) seen.push_back(q->fieldByName("Id").asInteger());
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(q->recordCount(), static_cast<int>(expected.size()));
    }

    // Halfway down the list, a part of the keys is read; a row changed through the query so that it comes later,
    // one another statement deletes further on and one it adds: each row once, as the archive holds them now.
    RowsRead read(conn.handle());
    auto q = open("SELECT * FROM Rate ORDER BY Scadenza, Numero");
    // Place 120 is past the first page but far from the end. Fewer than 200 rows read shows that
    // the query stopped near the place wanted and did not go through all 300 keys.
    q->setRecNo(120);
    q->fieldByName("Id").asInteger();
    EXPECT_LT(read.take(), 200);
    EXPECT_EQ(q->recordCount(), kRows);
    // Rows without date or number come first in Id order, 13 and then 26, so the row moved is Id
    // 26.
    q->setRecNo(2);
    const int moved = q->fieldByName("Id").asInteger();
    q->edit();
    // With a date the row belongs far later in the order, in a stretch of keys not yet read. When
    // the reading gets there it must recognise the row and not show it twice.
    q->fieldByName("Scadenza").setValue(Value(os::encodeDate(2024, 3, 5)));
    q->post();
    // The order is asked again after the edit, so that the row to delete is picked by where things
    // stand now. Position 250 lies well past the 120 or so places already visited.
    const std::vector<int> order = raw("SELECT Id FROM Rate ORDER BY Scadenza, Numero, Id");
    const int gone = order[250];
    conn.execute("DELETE FROM Rate WHERE Id = " + std::to_string(gone));
    // 9 March is later than any other date in the table, so the new row must be the last one met.
    conn.execute("INSERT INTO Rate (Scadenza, Numero, Tipo) VALUES (#3/9/2024#, 0, 'F')");
    std::vector<int> seen;
    for (q->first(); !q->eof(); q->next()) seen.push_back(q->fieldByName("Id").asInteger());
    std::vector<int> sorted = seen;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(seen[1], moved);  // where it was read
    EXPECT_EQ(std::count(seen.begin(), seen.end(), gone), 0);
    EXPECT_EQ(seen.back(), kRows + 1);
    // One row deleted and one added leave the total at 300.
    EXPECT_EQ(seen.size(), static_cast<size_t>(kRows));
}

TEST(RowBuffer, KeepsEveryKindOfValue) {
    // The list goes for the edges: the null value, zero, a number near the 64 bit minimum, a
    // negative zero, empty and long text, and bytes with zeros in them, which a length taken from
    // a terminator would cut short.
    const std::vector<Value> values = {
        Value(),       Value(0),          Value(-9223372036854775807LL), Value(1.5),  Value(-0.0),
        Value(""),     Value("breve"),    Value(std::string(300, 'x')),  Value(true), Value(false),
        Value(os::encodeDateTime(2024, 3, 5, 23, 59, 59)), Value(db::Blob{0, 1, 0, 255}), Value(db::Blob{}),
        Value("Città con l'accento e \0 dentro"),
    };
    const db::RowBuffer row = db::encodeRow(values);
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        // The kind is checked apart from the value, so that a boolean coming back as an integer is
        // noticed whatever the equality operator makes of the pair.
        EXPECT_EQ(row.kind(static_cast<int>(i)), values[i].kind());
        EXPECT_EQ(row.value(static_cast<int>(i)), values[i]);
    }
    // The long text takes 300 bytes, so the limit leaves fewer than 300 for the other thirteen
    // values and everything the row needs to find them.
    EXPECT_LT(row.size(static_cast<int>(values.size())), 600u);
}

// Rows built into the buffers of rows let go hold their own values, whatever the sizes that come and go; a buffer
// is given only to a row of its own allotment, which is never short of the row and never much longer.
TEST(RowBuffer, RowsTakeTheBuffersOfRowsLetGo) {
    // The sizes sit on and around powers of two, where rounding errors show.
    for (size_t bytes : {1u, 4u, 15u, 16u, 17u, 100u, 127u, 128u, 129u, 1000u, 1023u, 1024u, 1025u, 5000u, 70000u}) {
        SCOPED_TRACE(bytes);
        const size_t given = db::RowBuffer::allotted(bytes);
        EXPECT_GE(given, bytes);
        EXPECT_EQ(given % 4, 0u);
        // The allowance is 16 bytes up to a size of 128 and an eighth of the size beyond: 100
        // bytes may be given up to 116, and 1000 up to 1125.
        EXPECT_LE(given, bytes + std::max<size_t>(16, bytes / 8));
    }
    db::SpareRows spares(8);
    db::RowBuilder builder(2);
    std::vector<std::pair<db::RowBuffer, std::string>> kept;  // the rows, and the text each was given
    // Lengths come in near groups, such as 299, 300 and 301, so a buffer let go by one row may
    // suit a later one, with very different sizes in between to tempt a wrong match.
    const size_t lengths[] = {10, 300, 12, 2000, 11, 301, 0, 1999, 40000, 9, 299, 80000, 39000, 2001, 13};
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < std::size(lengths); ++i) {
            // The letter changes with the round and the position, so bytes left in a buffer by an
            // earlier row would differ from the text expected.
            std::string text(lengths[i], static_cast<char>('a' + (i + round) % 26));
            builder.addInteger(static_cast<long long>(text.size()));
            builder.addBytes(text);
            // finish has returned the row before the pair is built and takes the text over, since
            // std::move by itself moves nothing. The text kept beside the row is what it is
            // checked against later.
            kept.emplace_back(builder.finish(&spares), std::move(text));
            if (kept.size() > 3) {  // the oldest rows are let go as new ones come
                spares.put(std::move(kept.front().first), 2);
                kept.erase(kept.begin());
            }
            // All the rows still held are checked after each new one. A buffer handed out while
            // its row was still in use would show here as a changed value in an older row.
            for (const auto& [row, was] : kept) {
                SCOPED_TRACE(std::to_string(round) + "/" + std::to_string(i) + ": " + std::to_string(was.size()));
                EXPECT_EQ(row.value(0), Value(static_cast<long long>(was.size())));
                EXPECT_EQ(row.value(1), Value(was));
                // The size is 12 bytes on top of the values, which are 8 for the integer and the
                // length of the text: a text of 10 makes 30. It depends on the row's content and
                // not on the larger buffer that may hold it.
                EXPECT_EQ(row.size(2), 3 * 4 + 8 + was.size());
            }
        }
    }
}

TEST(SelectParts, APlainSelectOverOneTableIsReadByKeys) {
    struct Case {
        const char* sql;
        const char* columns;
        const char* source;
        const char* where;
        const char* orderBy;
        // This is the direction of the last sort term alone. "Nome, Id DESC" is descending, while
        // "jet_text(Nome) DESC, Id" is not.
        bool descending;
        const char* limit;
    };
    // The parts are expected as pieces of the statement's own text, with the alias kept in the
    // source and a closing semicolon dropped. The WHERE and FROM of a subquery in parentheses must
    // stay inside the part they belong to.
    const Case cases[] = {
        {"SELECT * FROM Clienti", "*", "Clienti", "", "", false, ""},
        {"SELECT c.Id, c.Nome FROM Clienti AS c WHERE c.Id > 3 ORDER BY c.Nome DESC", "c.Id, c.Nome",
         "Clienti AS c", "c.Id > 3", "c.Nome DESC", true, ""},
        {"SELECT * FROM \"Clienti\" x WHERE (a = 1 OR b IN (SELECT Id FROM Altri)) ORDER BY Nome, Id DESC LIMIT 1",
         "*", "\"Clienti\" x", "(a = 1 OR b IN (SELECT Id FROM Altri))", "Nome, Id DESC", true, "LIMIT 1"},
        {"SELECT *, (SELECT Nome FROM Altri WHERE Altri.Id = t.Altro) AS N FROM t ORDER BY jet_text(Nome) DESC, Id;",
         "*, (SELECT Nome FROM Altri WHERE Altri.Id = t.Altro) AS N", "t", "", "jet_text(Nome) DESC, Id", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        auto p = db::analyseSelect(c.sql);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->columns, c.columns);
        EXPECT_EQ(p->source, c.source);
        EXPECT_EQ(p->where, c.where);
        EXPECT_EQ(p->orderBy, c.orderBy);
        EXPECT_EQ(p->lastTermDescending, c.descending);
        EXPECT_EQ(p->limit, c.limit);
    }
    // The qualifier is the name by which the statement's columns refer to the table, so an alias
    // takes the place of the table's name, and it comes in double quotes.
    EXPECT_EQ(db::analyseSelect("SELECT * FROM Clienti c")->qualifier, "\"c\"");
    // LEFT JOINs, each on one equality with a column of the table joined.
    const auto joined = db::analyseSelect(
        "SELECT s.Id, Clienti.Nome FROM ((Scadenze AS s LEFT JOIN Clienti ON s.Cliente_id = Clienti.Id) LEFT OUTER "
        "JOIN Bank b ON b.Id = s.Banca_ID) WHERE s.Pagato = 0 ORDER BY s.Data");
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->table, "Scadenze");
    EXPECT_EQ(joined->qualifier, "\"s\"");
    EXPECT_EQ(joined->source,
              "((Scadenze AS s LEFT JOIN Clienti ON s.Cliente_id = Clienti.Id) LEFT OUTER JOIN Bank b ON b.Id = s.Banca_ID)");
    EXPECT_EQ(joined->where, "s.Pagato = 0");
    // For each join the column recorded is the one of the table joined, whichever side of the
    // equality it is written on: the second join has b.Id on the left and still gives Id.
    ASSERT_EQ(joined->joins.size(), 2u);
    EXPECT_EQ(joined->joins[0].table, "Clienti");
    EXPECT_EQ(joined->joins[0].column, "Id");
    EXPECT_EQ(joined->joins[1].qualifier, "\"b\"");
    EXPECT_EQ(joined->joins[1].column, "Id");
    EXPECT_EQ(db::analyseSelect("SELECT * FROM Clienti LIMIT 1")->limitCount, 1);
}

TEST(SelectParts, OtherStatementsAreReadWhole) {
    // An empty result means the statement cannot be split this way. Grouped, distinct or counted
    // rows do not stand for one row of a table, a join on > may give several rows for one key, and
    // a UNION has more than one source. Broken text, such as an unclosed quote or parenthesis,
    // gives the same answer and not an exception.
    for (const char* sql : {
             "SELECT DISTINCT Nome FROM Clienti",
             "SELECT count(Id) AS n FROM Clienti",
             "SELECT max(Num) AS Nume FROM fattura WHERE Storico = 0",
             "SELECT Nome FROM Clienti GROUP BY Nome",
             "SELECT a.* FROM a INNER JOIN b ON a.Id = b.Id",
             "SELECT * FROM (Clienti LEFT JOIN Categorie ON Clienti.Categoria_ID > Categorie.Id)",
             "SELECT * FROM (Clienti LEFT JOIN Categorie ON Clienti.Categoria_ID = Categorie.Id AND Categorie.Id > 1)",
             "SELECT * FROM (Clienti LEFT JOIN Categorie ON Altri.Id = Categorie.Id)",
             "SELECT * FROM (Clienti LEFT JOIN Clienti ON Clienti.Id = Clienti.Id)",
             "SELECT * FROM ((Clienti LEFT JOIN Categorie ON Clienti.Categoria_ID = Categorie.Id)",
             "SELECT * FROM (Clienti LEFT JOIN (SELECT * FROM Categorie) c ON Clienti.Categoria_ID = c.Id)",
             "SELECT * FROM a, b",
             "SELECT * FROM (SELECT * FROM Clienti)",
             "SELECT Id FROM a UNION SELECT Id FROM b",
             "SELECT last_insert_rowid() AS ID",
             "SELECT * FROM main.Clienti",
             "UPDATE Clienti SET Nome = 'x'",
             "SELECT Nome FROM Clienti ORDER BY count(*)",
             "SELECT 'unterminated FROM Clienti",
         })
        EXPECT_FALSE(db::analyseSelect(sql)) << sql;
}

}  // namespace

namespace {

using FirstRows = dbtest::Archive;

// Tables just under, at and just over the rows read on opening, and statements that take fewer rows than that
// or more: every row comes once, in order, and the count says how many.
TEST_F(FirstRows, EveryRowComesOnceAroundTheRowsReadOnOpening) {
    // The sizes go around 64 and just past twice that, where a row could be lost or repeated
    // between what is read on opening and what is read later.
    for (int rows : {0, 1, 63, 64, 65, 66, 129}) {
        dbtest::exec(conn.handle(), "DELETE FROM Categorie");
        dbtest::exec(conn.handle(), "BEGIN");
        // The descriptions count down from c1000, so the order of insertion is not the order of
        // the statement: as text c1000 comes first, then the lowest number, then upwards to c999.
        // Rows given in Id order would fail.
        for (int i = 0; i < rows; ++i)
            dbtest::exec(conn.handle(), "INSERT INTO Categorie (Descrizione) VALUES ('c" + std::to_string(1000 - i) + "')");
        dbtest::exec(conn.handle(), "COMMIT");
        for (const char* limit : {"", " LIMIT 1", " LIMIT 64", " LIMIT 65", " LIMIT 100"}) {
            const std::string order = std::string(" ORDER BY Descrizione") + limit;
            SCOPED_TRACE(std::to_string(rows) + order);
            std::vector<std::string> expected;
            {
                sqlite3_stmt* st = nullptr;
                sqlite3_prepare_v2(conn.handle(), ("SELECT Descrizione FROM Categorie" + order).c_str(), -1, &st, nullptr);
                while (sqlite3_step(st) == SQLITE_ROW)
                    expected.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                sqlite3_finalize(st);
            }
            // Each call opens a new query. Asking for the count before the walk or only after it
            // makes the reading go on from different states, and both must meet the same rows.
            auto walked = [&](bool countFirst) {
                auto q = open("SELECT * FROM Categorie" + order);
                if (countFirst) EXPECT_EQ(q->recordCount(), static_cast<int>(expected.size()));
                std::vector<std::string> seen;
                for (q->first(); !q->eof(); q->next()) seen.push_back(q->fieldByName("Descrizione").asString());
                EXPECT_EQ(q->recordCount(), static_cast<int>(expected.size()));
                return seen;
            };
            EXPECT_EQ(walked(false), expected);
            EXPECT_EQ(walked(true), expected);
        }
    }
}

}  // namespace

namespace {

using ChangedTable = dbtest::Archive;

// A column added to the table after the query opened: rows fetched later are refused with a clear error instead
// of being read against the wrong columns, and a requery reads the new columns.
TEST_F(ChangedTable, RowsOfATableChangedSinceTheOpeningAreRefusedUntilARequery) {
    dbtest::exec(conn.handle(), "BEGIN");
    // With this many rows place 150 lies beyond those read on opening, so its row must still be
    // fetched after the table has changed.
    for (int i = 0; i < 200; ++i) dbtest::exec(conn.handle(), "INSERT INTO Categorie (Descrizione) VALUES ('c')");
    dbtest::exec(conn.handle(), "COMMIT");
    auto q = open("SELECT * FROM Categorie ORDER BY Id");
    EXPECT_EQ(q->fieldCount(), 2);
    conn.execute("ALTER TABLE Categorie ADD COLUMN Colore LONG");
    q->setRecNo(150);
    // The refusal is expected when a field is read, after the move to the row has itself gone
    // through.
    EXPECT_THROW(q->fieldByName("Descrizione").asString(), db::DatabaseError);
    q->requery();
    EXPECT_EQ(q->fieldCount(), 3);
    q->setRecNo(150);
    // The requery describes the columns afresh, and rows stored before the column was added hold
    // null in it.
    EXPECT_TRUE(q->fieldByName("Colore").isNull());
}

}  // namespace

namespace {

using LargeRows = dbtest::Archive;

// Rows so large that a run of them is more than the query keeps: every row walked, or reached by a jump, shows
// its own values.
TEST_F(LargeRows, EveryRowShowsItsValuesHoweverLargeTheRows) {
    constexpr int kRowsOfNotes = 1100;
    dbtest::exec(conn.handle(), "BEGIN");
    // The length and the letter of each note follow from i, so a note tells which row it came
    // from. Together the notes come to about 22.6 million characters.
    for (int i = 0; i < kRowsOfNotes; ++i)
        dbtest::exec(conn.handle(), "INSERT INTO Clienti (Cliente, Note) VALUES ('n" + std::to_string(i) + "', '" +
                                        std::string(20000 + i, static_cast<char>('a' + i % 26)) + "')");
    dbtest::exec(conn.handle(), "COMMIT");
    // The condition keeps the clients already in the archive out of the walk, so the first row met
    // is the one made with i = 0.
    auto q = open("SELECT * FROM Clienti WHERE Note IS NOT NULL ORDER BY Id");
    int seen = 0;
    for (q->first(); !q->eof(); q->next(), ++seen) {
        SCOPED_TRACE(seen);
        const std::string note = q->fieldByName("Note").asString();
        ASSERT_EQ(note.size(), 20000u + seen);
        ASSERT_EQ(note[0], static_cast<char>('a' + seen % 26));
        ASSERT_EQ(q->fieldByName("Cliente").asString(), "n" + std::to_string(seen));
    }
    EXPECT_EQ(seen, kRowsOfNotes);
    // The jumps go back and forth, so rows that are no longer kept have to be fetched again.
    // Places count from 1 while i counts from 0: place 650 has a note of 20649 characters.
    for (int recNo : {650, 3, 1099, 1, 1100, 800}) {
        SCOPED_TRACE(recNo);
        q->setRecNo(recNo);
        EXPECT_EQ(q->fieldByName("Note").asString().size(), 20000u + recNo - 1);
    }
}

}  // namespace

namespace {

// Anagrafe LEFT JOINed to two tables on their keys (Numero to Gruppi, whose names repeat; Id to Schede, which
// has a row for some of them): read by keys like a single table, it shows what the same statement read whole
// shows, the rows without a match included.
class JoinedRows : public ManyRows {
protected:
    // The base SetUp must run first, since it creates and opens the archive to which the two
    // further tables are added.
    void SetUp() override {
        ManyRows::SetUp();
        dbtest::exec(conn.handle(), "CREATE TABLE Gruppi (" + dbtest::column("Id", db::JetType::Counter) + ", " +
                                        dbtest::column("Nome", db::JetType::Text, 50) + ")");
        dbtest::exec(conn.handle(), "CREATE TABLE Schede (" + dbtest::column("Id", db::JetType::Counter) + ", " +
                                        dbtest::column("Testo", db::JetType::Text, 50) + ")");
        const char* groups[] = {"Nord", "sud", "Città", "citta", "Est"};
        dbtest::exec(conn.handle(), "BEGIN");
        // The groups get Ids 1 to 20, while Numero runs from -10 to 29 and is sometimes null, so
        // many rows of Anagrafe find no group.
        for (int i = 1; i <= 20; ++i)
            conn.execute("INSERT INTO Gruppi (Nome) VALUES ('" + std::string(groups[i % 5]) + "')");
        // The step is 2 after 1, 1 after 3, 2 after 4, and so on, which gives Ids 1, 3, 4, 6, 7,
        // 9: those not two more than a multiple of 3. No row of Anagrafe after 150 has a match.
        for (int i = 1; i <= 150; i += 1 + i % 3)
            conn.execute("INSERT INTO Schede (Id, Testo) VALUES (" + std::to_string(i) + ", 'scheda " +
                         std::to_string(i % 7) + "')");
        dbtest::exec(conn.handle(), "COMMIT");
    }
    // The extra text goes at the end of the column list. Passing a constant column there makes the
    // same statement be read whole, with the joins, the condition and the order unchanged.
    static std::string joined(const char* extra) {
        return std::string("SELECT Anagrafe.Id, Anagrafe.Nome, Anagrafe.Numero, Gruppi.Nome AS Gruppo, Schede.Testo") +
               extra +
               " FROM (Anagrafe LEFT JOIN Gruppi ON Anagrafe.Numero = Gruppi.Id) LEFT JOIN Schede ON Schede.Id = "
               "Anagrafe.Id WHERE Anagrafe.Flag = false ORDER BY Anagrafe.Nome";
    }
    std::vector<std::string> shown(db::Query& q) {
        std::vector<std::string> out;
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.fieldByName("Id").asString() + "|" + q.fieldByName("Gruppo").asString() + "|" +
                          q.fieldByName("Testo").asString());
        return out;
    }
};

TEST_F(JoinedRows, OpeningReadsTheFirstRowsOnlyAndShowsWhatTheStatementReadWholeShows) {
    RowsRead read(conn.handle());
    auto keyed = open(joined(""));
    EXPECT_LE(read.take(), 80);
    auto whole = open(joined(", 0 AS Lettura"));
    // The earlier take reset the counter, so this counts the second opening alone: at least the
    // 240 rows that pass the condition.
    EXPECT_GE(read.take(), 240);
    EXPECT_EQ(keyed->recordCount(), 240);
    EXPECT_EQ(shown(*keyed), shown(*whole));
    // These filters name columns of the joined tables, Gruppo by its alias, so the archive must be
    // asked with the joins in place. The nulls tested come from rows without a match.
    for (const char* f : {"Gruppo = 'citta'", "Gruppo is null", "Testo like 'scheda 3*' or Numero < 0",
                          "Gruppo <> 'nord' and Testo is not null"}) {
        SCOPED_TRACE(f);
        keyed->setFilter(f);
        whole->setFilter(f);
        EXPECT_EQ(keyed->recordCount(), whole->recordCount());
        EXPECT_EQ(shown(*keyed), shown(*whole));
    }
    // The filters are cleared so that the sorts below run over all 240 rows, those without a match
    // included.
    keyed->setFilter("");
    whole->setFilter("");
    for (const char* order : {"Gruppo", "Testo DESC, Id", "Numero"}) {
        SCOPED_TRACE(order);
        keyed->setSort(order);
        whole->setSort(order);
        EXPECT_EQ(shown(*keyed), shown(*whole));
        keyed->first();
        whole->first();
        // The value is written in capitals while the table holds "sud". Whether that counts as a
        // match is left to the query read whole, and the keyed one must agree and stand at the
        // same place.
        EXPECT_EQ(keyed->locate("Gruppo", Value("SUD")), whole->locate("Gruppo", Value("SUD")));
        EXPECT_EQ(keyed->recNo(), whole->recNo());
    }
}

TEST_F(JoinedRows, AJoinNotOnTheKeyIsReadWholeWithEveryRowItGives) {
    // Several groups share a name: a row of Anagrafe may come once for each.
    auto q = open("SELECT Anagrafe.Id, Gruppi.Id AS Gruppo FROM Anagrafe LEFT JOIN Gruppi ON Anagrafe.Nome = Gruppi.Nome");
    // No text such as "scheda 3" equals an Id, so this join matches nothing and each row of
    // Anagrafe must come exactly once, 300 in all.
    auto s = open("SELECT Anagrafe.Id, Schede.Testo FROM Anagrafe LEFT JOIN Schede ON Anagrafe.Id = Schede.Testo");
    const auto count = [&](const std::string& sql) { return static_cast<int>(rawIds(sql).size()); };
    // The raw statement with the same join gives the number of rows, since how many groups a name
    // matches depends on the repeated names.
    EXPECT_EQ(q->recordCount(), count("SELECT Anagrafe.Id FROM Anagrafe LEFT JOIN Gruppi ON Anagrafe.Nome = Gruppi.Nome"));
    EXPECT_EQ(s->recordCount(), kRows);
}

TEST_F(JoinedRows, AnEditSavesTheFirstTablesColumnsAndTheJoinedValuesAreReadAgainByKey) {
    auto q = open(joined(""));
    // Place 200 is past the first page, so the row edited is one reached through its key.
    q->setRecNo(200);
    const int id = q->fieldByName("Id").asInteger();
    q->edit();
    q->fieldByName("Numero").setValue(Value(3));
    q->post();
    EXPECT_EQ(rawIds("SELECT Numero FROM Anagrafe WHERE Id = " + std::to_string(id)), std::vector<int>{3});
    // The group is renamed by another statement, so its new name can come only from reading the
    // joined table again. The row shows it because its number was saved as 3.
    conn.execute("UPDATE Gruppi SET Nome = 'Ovest' WHERE Id = 3");
    q->requery();
    ASSERT_TRUE(q->locate("Id", Value(id)));
    EXPECT_EQ(q->fieldByName("Gruppo").asString(), "Ovest");
}

}  // namespace
