// Counted rows: the archive keeps the number of a table's rows meeting a condition through every write, and a
// statement with that condition and no filter of its own takes it as its count.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "platform/db/connection.h"
#include "platform/db/counted_rows.h"
#include "platform/db/fixture.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"

namespace {

using db::TableDef;

// This condition and the next split the paid rows in two by type. A row with a null Tipo is in
// neither, since comparing null gives null and WHERE does not accept it.
const char* const kPaid = "DataPagamento IS NOT NULL AND (Tipo = 'C' OR Tipo = 'B')";
const char* const kOthersPaid = "DataPagamento IS NOT NULL AND Tipo <> 'C' AND Tipo <> 'B'";

TableDef rate() {
    return TableDef("Rate")
        .counter("Id")
        .text("Tipo", 1)
        .dateTime("DataPagamento")
        .currency("Importo")
        .longInt("Cliente_Id")
        .text("Note", 50);
}

// Without the counts the tables are the same, so an archive made with false stands for one from
// before the counts existed.
db::SchemaRegistry registry(bool counted) {
    db::SchemaRegistry r;
    r.add(rate());
    r.add(TableDef("Clienti").counter("Id").text("Nome", 50));
    if (counted) {
        r.addCountedRows("Rate", "Pagate", kPaid);
        r.addCountedRows("Rate", "AltrePagate", kOthersPaid);
    }
    return r;
}

// The connection is not opened by the fixture, because a test first has to create or upgrade the
// file. Tests that use the archive call open() themselves afterwards.
class CountedRows : public ::testing::Test {
protected:
    void open() {
        conn.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.path;
        conn.open();
    }
    // Reads through SQLite directly, not through db::Query, so the checks do not use the shortcut
    // they are testing.
    long long scalar(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(conn.handle(), sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
        // No row gives -1, so a missing count is not mistaken for a count of zero.
        long long n = -1;
        if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return n;
    }
    long long kept(const char* name) {
        return scalar(std::string("SELECT n FROM _schema_counts WHERE name = '") + name + "'");
    }
    // Each kept number against a count of the rows.
    void expectInStep(const std::string& after) {
        EXPECT_EQ(kept("Pagate"), scalar(std::string("SELECT count(*) FROM Rate WHERE ") + kPaid)) << after;
        EXPECT_EQ(kept("AltrePagate"), scalar(std::string("SELECT count(*) FROM Rate WHERE ") + kOthersPaid)) << after;
    }
    // Goes through db::Query, the path that may take the kept number instead of counting. The
    // filter is set before opening because it decides which of the two is used.
    int countOf(const std::string& sql, const std::string& filter = {}) {
        db::Query q(&conn);
        q.sql.setText(sql);
        if (!filter.empty()) q.setFilter(filter);
        q.open();
        return q.recordCount();
    }

    dbtest::TempPath file{".mdb"};
    db::Connection conn;
};

TEST_F(CountedRows, DeclarationsAreChecked) {
    // The refused declarations are, in order: an unknown table, an empty name, a name with a
    // blank, a blank condition, an open parenthesis and an open quote.
    db::SchemaRegistry r = registry(false);
    EXPECT_THROW(r.addCountedRows("Nessuna", "Pagate", kPaid), std::invalid_argument);
    EXPECT_THROW(r.addCountedRows("Rate", "", kPaid), std::invalid_argument);
    EXPECT_THROW(r.addCountedRows("Rate", "Pagate ora", kPaid), std::invalid_argument);
    EXPECT_THROW(r.addCountedRows("Rate", "Pagate", "  "), std::invalid_argument);
    EXPECT_THROW(r.addCountedRows("Rate", "Pagate", "(Tipo = 'C'"), std::invalid_argument);
    EXPECT_THROW(r.addCountedRows("Rate", "Pagate", "Tipo = 'C"), std::invalid_argument);
    // A refused declaration leaves nothing behind in the registry.
    EXPECT_TRUE(r.countedRows().empty());
    const std::string before = r.version();
    // The table is found whatever the case and kept under its declared spelling. Names of counts
    // also ignore case, so "PAGATE" below is a duplicate.
    r.addCountedRows("rate", "Pagate", kPaid);
    EXPECT_EQ(r.countedRows().front().table, "Rate");
    EXPECT_THROW(r.addCountedRows("Rate", "PAGATE", kOthersPaid), std::invalid_argument);
    // The version takes in the counts, so two registries with the same tables but different counts
    // can be told apart.
    EXPECT_NE(r.version(), before);
}

// Inserts, deletes and updates moving rows in and out of each condition (text compared as the column compares,
// a null type in neither), each followed by the kept numbers against a count.
TEST_F(CountedRows, TheKeptNumberFollowsEveryWrite) {
    db::createArchive(file.path, registry(true));
    open();
    expectInStep("a new archive");
    // A new archive already has the row with 0; a missing one would read as -1.
    EXPECT_EQ(kept("Pagate"), 0);
    // Importo serves to pick out single rows and runs from 10 to 15 until the update that adds 1.
    // After the six inserts Pagate is 2 ('C' and 'c') and AltrePagate is 1 ('F'). When all rows
    // are paid both are 3, and the insert from the table itself doubles them from 2 to 4. The
    // delete without WHERE matters because SQLite clears a table in one go unless it has triggers
    // to run for each row.
    const char* const writes[] = {
        "INSERT INTO Rate (Tipo, DataPagamento, Importo) VALUES ('C', #3/1/2024#, 10)",
        "INSERT INTO Rate (Tipo, DataPagamento, Importo) VALUES ('c', #3/2/2024#, 11)",
        "INSERT INTO Rate (Tipo, DataPagamento, Importo) VALUES ('B', NULL, 12)",
        "INSERT INTO Rate (Tipo, DataPagamento, Importo) VALUES ('F', #3/3/2024#, 13)",
        "INSERT INTO Rate (Tipo, DataPagamento, Importo) VALUES ('N', NULL, 14)",
        "INSERT INTO Rate (Tipo, DataPagamento, Importo) VALUES (NULL, #3/4/2024#, 15)",
        "UPDATE Rate SET DataPagamento = #4/1/2024# WHERE Importo = 12",     // paid: in
        "UPDATE Rate SET DataPagamento = NULL WHERE Importo = 10",           // unpaid: out
        "UPDATE Rate SET Tipo = 'F' WHERE Importo = 11",                     // from one side to the other
        "UPDATE Rate SET Tipo = 'B' WHERE Tipo IS NULL",                     // from neither into one
        "UPDATE Rate SET Note = 'x', Importo = Importo + 1",                 // nothing moves
        "UPDATE Rate SET DataPagamento = #5/1/2024#",                        // every row paid
        "UPDATE Rate SET Tipo = NULL WHERE Importo = 14",                    // out of both
        "DELETE FROM Rate WHERE Importo = 13",
        "DELETE FROM Rate WHERE Tipo IS NULL",
        "INSERT INTO Rate (Tipo, DataPagamento, Importo) SELECT Tipo, DataPagamento, Importo FROM Rate",
        "DELETE FROM Rate",
        "INSERT INTO Rate (Tipo, DataPagamento, Importo) VALUES ('B', #3/1/2024#, 10)",
    };
    for (const char* sql : writes) {
        conn.execute(sql);
        // Checked after each write, so that two errors cancelling out later cannot hide and the
        // failing statement is named.
        expectInStep(sql);
    }
    EXPECT_EQ(kept("Pagate"), 1);
    EXPECT_EQ(kept("AltrePagate"), 0);
}

TEST_F(CountedRows, ARolledBackTransactionLeavesTheNumberAsItWas) {
    db::createArchive(file.path, registry(true));
    open();
    conn.execute("INSERT INTO Rate (Tipo, DataPagamento) VALUES ('C', #3/1/2024#), ('F', #3/1/2024#)");
    conn.beginTransaction();
    conn.execute("INSERT INTO Rate (Tipo, DataPagamento) VALUES ('B', #3/2/2024#)");
    conn.execute("UPDATE Rate SET Tipo = 'C' WHERE Tipo = 'F'");
    // The paid 'C' from before, the new 'B' and the 'F' turned into 'C' make 3.
    EXPECT_EQ(kept("Pagate"), 3);  // inside, as the transaction wrote it
    EXPECT_EQ(countOf("SELECT * FROM Rate WHERE DataPagamento IS NOT NULL AND (Tipo = 'C' OR Tipo = 'B')"), 3);
    conn.rollback();
    // The kept numbers are rows of the same archive, so the rollback takes them back together with
    // the data.
    EXPECT_EQ(kept("Pagate"), 1);
    EXPECT_EQ(kept("AltrePagate"), 1);
    expectInStep("the rollback");
}

// An archive made before the counts gets them, counted over its rows, at its upgrade; a second upgrade writes
// nothing; a changed condition is counted again; a count no longer declared goes with its triggers.
TEST_F(CountedRows, AnUpgradeCountsTheRowsOfAnArchiveWithoutThem) {
    db::createArchive(file.path, registry(false));
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(file.path.c_str(), &h), SQLITE_OK);
        db::registerJetFunctions(h);
        // The types repeat every four rows and each third row is unpaid, so twelve rows hold four
        // paid 'C' or 'B'. The first 492 rows give 41 times 4, which is 164, and the last eight
        // add 4: hence the 168 below.
        dbtest::exec(h, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                        "INSERT INTO Rate (Tipo, DataPagamento) SELECT substr('CBFN', 1 + i % 4, 1), "
                        "CASE WHEN i % 3 = 0 THEN NULL ELSE '2024-01-01 00:00:00' END FROM n");
        sqlite3_close(h);
    }
    db::upgradeArchive(file.path, registry(true));
    open();
    expectInStep("the upgrade");
    EXPECT_EQ(kept("Pagate"), 168);
    conn.execute("DELETE FROM Rate WHERE Id <= 10");
    expectInStep("a delete after the upgrade");
    // Closed first so that the bytes read next are those of an archive nobody is writing.
    conn.close();

    std::ifstream in(file.path, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), {});
    db::upgradeArchive(file.path, registry(true));
    std::ifstream again(file.path, std::ios::binary);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary files on a failure.
    EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(again)), {}) == before);

    db::SchemaRegistry changed = registry(false);
    // The name stays and the condition changes, so the old number must not be kept. AltrePagate is
    // no longer declared.
    changed.addCountedRows("Rate", "Pagate", "DataPagamento IS NOT NULL AND Tipo = 'C'");
    db::upgradeArchive(file.path, changed);
    open();
    EXPECT_EQ(kept("Pagate"), scalar("SELECT count(*) FROM Rate WHERE DataPagamento IS NOT NULL AND Tipo = 'C'"));
    EXPECT_EQ(scalar("SELECT count(*) FROM _schema_counts"), 1);
    // Three triggers belong to the one count that is left. The backslashes are needed because a
    // bare underscore in LIKE matches any character.
    EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE '\\_count\\_%' ESCAPE '\\'"), 3);
    conn.execute("INSERT INTO Rate (Tipo, DataPagamento) VALUES ('C', #3/1/2024#)");
    // The insert shows that the triggers were replaced too: they must follow the new condition,
    // not just start from a fresh number.
    EXPECT_EQ(kept("Pagate"), scalar("SELECT count(*) FROM Rate WHERE DataPagamento IS NOT NULL AND Tipo = 'C'"));
}

// The statement's condition as the archive keeps it (written otherwise, qualified, joined on a key) takes the
// kept number, which a wrong one shows; an extra condition, another condition or a filter counts the rows.
TEST_F(CountedRows, OnlyTheKeptConditionWithoutFilterTakesTheKeptNumber) {
    db::createArchive(file.path, registry(true));
    open();
    conn.execute("INSERT INTO Clienti (Nome) VALUES ('Rossi')");
    // More rows than a list reads on opening, so that it counts them: 100 times these four.
    dbtest::exec(conn.handle(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                                "INSERT INTO Rate (Tipo, DataPagamento, Importo, Cliente_Id) SELECT r.* FROM n, "
                                "(VALUES ('C', '2024-03-01 00:00:00', 5, 1), ('B', '2024-03-02 00:00:00', 0, 1), "
                                "('F', '2024-03-03 00:00:00', 7, 1), ('C', NULL, 8, 1)) AS r");
    // Of the four rows repeated a hundred times, the paid 'C' and the paid 'B' meet the condition.
    EXPECT_EQ(kept("Pagate"), 200);
    // The number is made wrong on purpose: a result of 4000 can come from the kept number alone,
    // while a real count gives at most 400.
    dbtest::exec(conn.handle(), "UPDATE _schema_counts SET n = 4000 WHERE name = 'Pagate'");
    // The extra condition and the filter on Importo both leave out the 'B' rows, whose amount is
    // 0, and give 100. Without parentheses AND binds before OR, so that statement means something
    // else and is counted, though it also finds 200. The one with 'c' finds the same rows, but its
    // literal differs from the declared one, so it is counted as well.
    const struct {
        const char* sql;
        const char* filter;
        int count;
    } cases[] = {
        {"SELECT * FROM Rate WHERE DataPagamento is not null and (Tipo='C' or Tipo='B') ORDER BY Id", "", 4000},
        {"SELECT * FROM Rate WHERE ((Rate.Tipo = 'C' OR Rate.Tipo = 'B') AND Rate.DataPagamento Is Not Null)", "", 4000},
        {"SELECT r.Id, r.Tipo FROM Rate AS r WHERE r.DataPagamento is not null and (r.Tipo='C' or r.Tipo='B')", "", 4000},
        {"SELECT Rate.Id, Clienti.Nome FROM Rate LEFT JOIN Clienti ON Rate.Cliente_Id = Clienti.Id WHERE "
         "Rate.DataPagamento is not null and (Rate.Tipo='C' or Rate.Tipo='B') ORDER BY Rate.Id",
         "", 4000},
        {"SELECT * FROM Rate WHERE DataPagamento is not null and (Tipo='C' or Tipo='B') and Importo > 0", "", 100},
        {"SELECT * FROM Rate WHERE DataPagamento is not null and Tipo='C' or Tipo='B'", "", 200},
        {"SELECT * FROM Rate WHERE DataPagamento is not null and (Tipo='C' or Tipo='B')", "Importo > 0", 100},
        {"SELECT * FROM Rate WHERE DataPagamento is not null and (Tipo='c' or Tipo='B')", "", 200},
        {"SELECT * FROM Rate", "", 400},
    };
    for (const auto& c : cases) EXPECT_EQ(countOf(c.sql, c.filter), c.count) << c.sql << " / " << c.filter;
}

// Taking two different conditions for the same would show a wrong count, while missing a match
// just costs a count of the rows. So terms joined by AND at the top level may change order, but
// those inside CASE may not, and literals keep their case. The AND of a BETWEEN belongs to its
// term and does not split it.
TEST(CountedConditions, ConditionsWrittenOtherwiseAreTheSame) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"a = 1 AND b = 2", "(B=2) and (a=1)", true},
        {"a = 1 AND (b = 2 AND c = 3)", "((a = 1)) and b = 2 and c = 3", true},
        {"Rate.Tipo = 'C'", "\"tipo\"='C'", true},
        {"x BETWEEN 1 AND 2 AND y = 0", "y = 0 AND x between 1 and 2", true},
        {"a = 1 AND (b = 2 OR c = 3)", "a = 1 AND b = 2 OR c = 3", false},
        {"a = 1 AND (b = 2 OR c = 3)", "(b = 2 OR c = 3) AND a = 1", true},
        {"Tipo = 'C'", "Tipo = 'c'", false},
        {"Altra.Tipo = 'C'", "Tipo = 'C'", false},
        {"a = 1 AND b = 2", "a = 1", false},
        {"CASE WHEN a = 1 AND b = 2 THEN 1 END = 1", "CASE WHEN b = 2 AND a = 1 THEN 1 END = 1", false},
    };
    // The table name passed here is the qualifier that may be dropped: Rate.Tipo equals Tipo, but
    // Altra.Tipo does not.
    for (const auto& c : cases)
        EXPECT_EQ(*db::normalisedCondition(c.a, "Rate") == *db::normalisedCondition(c.b, "Rate"), c.same)
            << c.a << " / " << c.b;
}

}  // namespace
