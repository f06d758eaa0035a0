/*
 * Checks the filter, the sort and the search of a query against the five rows of the fixture's
 * Clienti table, mostly by comparing the list of Ids shown. Filter and sort are texts that the
 * query parses and applies to the result of its statement; locate, bookmarks and sums then work on
 * the rows that remain, in their current order. Texts set on an open query are checked at once,
 * those set on a closed one when it opens. A refused text leaves the previous one in force.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/db/errors.h"
#include "platform/db/filter.h"
#include "platform/db/fixture.h"
#include "platform/db/query.h"

using dbtest::Archive;

using QueryFilter = Archive;
using QuerySort = Archive;
using QueryLocate = Archive;

TEST_F(QueryFilter, Grammar) {
    struct Case { const char* filter; std::vector<int> ids; };
    // Text comparisons ignore case, and like also ignores accents: 'alfa*' finds Àlfa Spa. Both *
    // and % stand for any run of characters. Numbers take a point or a comma, and dates are read
    // day first, so #5/3/2024# is 5 March. Example: Saldo < 1e3 and Saldo > -1.5E1 keeps 100.5 and
    // 0, drops -20 and 1500, and drops the null of row 4. Comparing with null by = or <> works
    // like is null and is not null.
    const Case cases[] = {
        {"", {1, 2, 3, 4, 5}},
        {"Annullato = false", {1, 2, 4, 5}},
        {"annullato = 0", {1, 2, 4, 5}},
        {"ANNULLATO = TRUE", {3}},
        {"Id = 3", {3}},
        {"Id <> 3", {1, 2, 4, 5}},
        {"id = -1", {}},
        {"Saldo > 0", {1, 5}},  // a null matches no comparison
        {"Saldo >= 0", {1, 3, 5}},
        {"Saldo < 0", {2}},
        {"Saldo <= 100.5", {1, 2, 3}},
        {"Saldo = -20", {2}},
        {"Saldo = 100,5", {1}},
        {"Saldo < 1e3 and Saldo > -1.5E1", {1, 3}},
        {"Categoria_ID = '1'", {1, 3}},
        {"Cliente = 'ROSSI MARIO'", {1}},
        {"Citta = 'citta di castello'", {2}},
        {"Cliente = 'L''Aquila Srl'", {3}},
        {"Cliente>='m'", {1, 4}},
        {"Cliente like 'b*'", {2}},
        {"Cliente LIKE 'bia%'", {2}},
        {"Cliente like 'r*mario'", {1}},
        {"Cliente like 'alfa*'", {5}},
        {"Citta like '*a*'", {1, 2, 3, 4}},
        {"Cliente like 'ver**'", {4}},
        {"Cliente not like '*a*'", {}},
        {"(Id = 1 or Id = 3) and Annullato = false", {1}},
        {"Annullato = false and (Id = 1 or Id = 3)", {1}},
        {"Id = 1 or Id = 3 and Annullato = false", {1}},  // and binds tighter
        {"not (Id < 4)", {4, 5}},
        {"Data >= #05/03/2024# and Data <= #05/03/2024 23.59.59#", {1, 2}},
        {"Data >= #5/3/2024# and Data < #6/3/2024#", {1, 2}},
        {"Data < #1/3/2024#", {4}},
        {"Data >= #06/03/2024#", {3}},
        {"Categoria_ID = null", {4}},
        {"Categoria_ID is null", {4}},
        {"Saldo is not null", {1, 2, 3, 5}},
        {"Saldo <> null", {1, 2, 3, 5}},
        {"ID = 2 AND cliente like 'bia*'", {2}},
        {"[Cliente] = 'verdi luca'", {4}},
    };
    auto q = open("SELECT * FROM Clienti");
    for (const Case& c : cases) {
        // One query takes all the filters in turn, so each must fully replace the one before.
        q->setFilter(c.filter);
        EXPECT_EQ(ids(*q), c.ids) << c.filter;
        EXPECT_EQ(q->recordCount(), static_cast<int>(c.ids.size())) << c.filter;
    }
}

TEST_F(QueryFilter, AliasesOfTheStatementAreColumnNames) {
    // The filter sees the names of the result, so Categoria here is the description from the
    // joined table. Rows 2 and 5 are in Aziende and have names ending in a.
    auto q = open("SELECT c.Id AS IdeCliente, c.Cliente AS Nominativo, k.Descrizione AS Categoria FROM Clienti c "
                  "LEFT JOIN Categorie k ON k.Id = c.Categoria_ID",
                  "Categoria = 'aziende' and Nominativo like '*a'");
    EXPECT_EQ(ids(*q, "IdeCliente"), (std::vector<int>{2, 5}));
}

TEST_F(QueryFilter, BadExpressionIsRejectedAndTheOldFilterStays) {
    auto q = open("SELECT * FROM Clienti", "Annullato = true");
    // The second member is a piece of text the error message must contain, so that a user can find
    // the faulty part. In Id = 1 Cliente = 'x' it is Cliente, the first word after a complete
    // comparison.
    struct Case { const char* filter; const char* named; };
    const Case cases[] = {
        {"Pippo = 1", "Pippo"},
        {"Saldo >= ", "Saldo >= "},
        {"Saldo >= abc", "abc"},
        {"Cliente = 'abc", "'abc"},
        {"(Id = 1", "(Id = 1"},
        {"Id = 1 and", "Id = 1 and"},
        {"Id = 1 Cliente = 'x'", "Cliente"},
        {"Data >= #31/02/2024#", "31/02/2024"},
        {"Cliente like 3", "like 3"},
        {"Id == 1", "Id == 1"},
        {"Saldo = 1,5,5", "1,5,5"},
    };
    for (const Case& c : cases) {
        try {
            q->setFilter(c.filter);
            ADD_FAILURE() << "accepted " << c.filter;
        } catch (const db::DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
        // The old filter must survive in its text and in its effect: row 3 is the one cancelled
        // client.
        EXPECT_EQ(q->filter(), "Annullato = true");
        EXPECT_EQ(ids(*q), std::vector<int>{3});
    }
}

TEST_F(QueryFilter, UnknownColumnFailsTheOpenOfAClosedQuery) {
    db::Query q(&conn);
    q.sql.add("SELECT Id, Cliente FROM Clienti");
    q.setFilter("Annullato = false");  // not checked while closed
    EXPECT_THROW(q.open(), db::DatabaseError);
    // A failed open leaves the query closed but usable: once the filter is cleared, the same
    // statement opens.
    EXPECT_FALSE(q.active());
    q.setFilter("");
    q.open();
    EXPECT_EQ(q.recordCount(), 5);
}

TEST_F(QueryFilter, SurvivesCloseReopenAndNewStatements) {
    db::Query q(&conn);
    // The filter belongs to the query and not to the statement, so it may be set before there is
    // any SQL and is applied again after each reopen.
    q.setFilter("Id >= 4");
    q.sql.add("SELECT * FROM Clienti");
    q.open();
    EXPECT_EQ(ids(q), (std::vector<int>{4, 5}));
    q.close();
    q.open();
    EXPECT_EQ(ids(q), (std::vector<int>{4, 5}));
    q.close();
    q.sql.clear();
    q.sql.add("SELECT Id, Cliente FROM Clienti WHERE Id <> 5");
    q.open();
    EXPECT_EQ(ids(q), (std::vector<int>{4}));
    q.requery();
    EXPECT_EQ(ids(q), (std::vector<int>{4}));
}

TEST_F(QueryFilter, ActsAtOnceAndFilteredOffShowsEveryRow) {
    auto q = open("SELECT * FROM Clienti");
    EXPECT_TRUE(q->filtered());
    // The position is on row 5, which also passes the next filter; the query still goes to the
    // first passing row, 2.
    q->last();
    q->setFilter("Categoria_ID = 2");
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 2);  // on the first row that passes
    EXPECT_EQ(q->recordCount(), 2);
    // Switching the filter off keeps its text, so switching it on again needs no new one.
    q->setFiltered(false);
    EXPECT_EQ(q->recordCount(), 5);
    EXPECT_EQ(q->filter(), "Categoria_ID = 2");
    q->setFiltered(true);
    EXPECT_EQ(q->recordCount(), 2);
    q->setFilter("");
    EXPECT_EQ(q->recordCount(), 5);
}

TEST_F(QueryFilter, RowHiddenByTheFilterStaysUntilTheNextFilterChange) {
    auto q = open("SELECT * FROM Clienti", "Annullato = false");
    q->append();
    q->fieldByName("Cliente").setAsString("Nascosto");
    q->fieldByName("Annullato").setAsBoolean(true);
    // The new row does not pass the filter but stays visible and current after the post, which
    // makes five rows out of four.
    q->post();
    EXPECT_EQ(q->fieldByName("Cliente").asString(), "Nascosto");
    EXPECT_EQ(q->recordCount(), 5);
    q->first();
    q->edit();
    q->fieldByName("Annullato").setAsBoolean(true);
    q->post();
    // The same holds for an edited row: row 1 no longer passes but stays current.
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 1);
    q->setSort("Id DESC");  // a sort keeps the rows shown
    EXPECT_EQ(ids(*q), (std::vector<int>{6, 5, 4, 2, 1}));
    // The text is the same as at the start of the test, yet it must act here, because rows it
    // hides are still being shown. Rows 1 and 6 go away.
    q->setFilter("Annullato = false");
    EXPECT_EQ(ids(*q), (std::vector<int>{5, 4, 2}));
    q->requery();
    EXPECT_EQ(ids(*q), (std::vector<int>{5, 4, 2}));
}

// A screen setting its standard filter again at every activation: the same text changes nothing, neither the
// rows nor the position, and no handler runs; a different text acts.
TEST_F(QueryFilter, TheSameFilterAgainLeavesTheQueryAsItIs) {
    auto q = open("SELECT * FROM Clienti", "Annullato = false");
    int scrolls = 0;
    q->afterScroll = [&](db::Query&) { ++scrolls; };
    q->setRecNo(3);
    // setRecNo is itself a scroll, so the count restarts here to measure the filter alone.
    // Position 3 among rows 1, 2, 4 and 5 is Id 4.
    scrolls = 0;
    q->setFilter("Annullato = false");
    EXPECT_EQ(q->recNo(), 3);
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 4);
    EXPECT_EQ(scrolls, 0);
    q->setFilter("Annullato = true");
    EXPECT_EQ(ids(*q), (std::vector<int>{3}));
    EXPECT_GT(scrolls, 0);
}

// Totals of the rows a list shows: the same whether the archive sums them or the rows are walked (a filter the
// archive cannot answer, rows written through the query, a statement read whole).
TEST_F(QueryFilter, SumsCoverTheRowsTheFilterLetsThrough) {
    struct Case {
        const char* statement;
        const char* filter;
        // An empty optional expects a null sum: with no rows the total is null and not 0.
        std::vector<std::optional<double>> sums;  // Saldo, Categoria_ID
    };
    const char* joined = "SELECT Clienti.*, Categorie.Descrizione FROM Clienti LEFT JOIN Categorie ON "
                         "Categorie.Id = Clienti.Categoria_ID";
    // Without a filter Saldo gives 100.5 - 20 + 0 + 1500 = 1580.5 and Categoria_ID gives 1 + 2 + 1
    // + 2 = 6; the nulls of row 4 add nothing. Leaving out row 3 takes 0 from the first and 1 from
    // the second.
    const Case cases[] = {
        {"SELECT * FROM Clienti", "", {1580.5, 6}},
        {"SELECT * FROM Clienti", "Annullato = false", {1580.5, 5}},
        {"SELECT * FROM Clienti", "Citta like 'R*' or Saldo < 0", {80.5, 3}},
        {"SELECT * FROM Clienti", "Id > 10", {std::nullopt, std::nullopt}},
        {"SELECT * FROM Clienti WHERE Saldo > 0", "", {1600.5, 3}},
        {joined, "Descrizione = 'Aziende'", {1480, 4}},
        {joined, "", {1580.5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.statement) + " / " + c.filter);
        auto q = open(c.statement, c.filter);
        const std::vector<db::Value> got = q->sums({"Saldo", "Categoria_ID"});
        ASSERT_EQ(got.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            if (!c.sums[i]) {
                EXPECT_TRUE(got[i].isNull()) << i;
            } else {
                EXPECT_DOUBLE_EQ(got[i].asFloat(), *c.sums[i]) << i;
            }
        }
    }
    // Rows written through the query count as it shows them.
    auto q = open("SELECT * FROM Clienti", "Annullato = false");
    // The edit falls on row 1: 1580.5 - 100.5 + 200 = 1680, and the appended row adds 1 although
    // the filter would hide it.
    q->edit();
    q->fieldByName("Saldo").setAsFloat(200);
    q->post();
    q->append();
    q->fieldByName("Saldo").setAsFloat(1);
    q->fieldByName("Annullato").setAsBoolean(true);  // hidden by the filter, shown until it changes
    q->post();
    EXPECT_DOUBLE_EQ(q->sums({"Saldo"}).at(0).asFloat(), 1681);
    q->append();
    q->fieldByName("Saldo").setAsFloat(2);  // not posted yet
    // The row being appended counts with its unposted 2, so the total follows what the user sees.
    EXPECT_DOUBLE_EQ(q->sums({"Saldo"}).at(0).asFloat(), 1683);
    q->cancel();
    EXPECT_THROW(q->sums({"Manca"}), db::DatabaseError);
}

TEST(FilterEngine, EvaluatesOnRowsOfValues) {
    const std::vector<std::string> columns{"Num", "Testo"};
    // Names are matched to values by position, ignoring case, with no database behind them.
    const db::Filter f("num >= 2 and (testo like '*b*' or testo = null)", columns);
    const db::Value rows[][2] = {{1, "abc"}, {2, "abc"}, {3, "xyz"}, {4, db::Value()}};
    std::vector<bool> got;
    for (const auto& r : rows) got.push_back(f.matches(r));
    // Row 1 fails on num, row 2 passes by its b, row 3 has neither a b nor a null, and row 4
    // passes by its null.
    EXPECT_EQ(got, (std::vector<bool>{false, true, false, true}));
}

TEST_F(QuerySort, Orders) {
    struct Case { const char* sort; std::vector<int> ids; };
    // The direction belongs to its own column, and ascending is the default. In Categoria_ID,
    // Cliente DESC the null category comes first (4), then category 1 with Rossi before L'Aquila
    // (1, 3), then category 2 with Bianchi before Àlfa (2, 5). Descending puts nulls last.
    const Case cases[] = {
        {"", {1, 2, 3, 4, 5}},
        {"Cliente ASC", {5, 2, 3, 1, 4}},  // case and accents ignored: Àlfa, Bianchi, L'Aquila, Rossi, verdi
        {"Cliente DESC", {4, 1, 3, 2, 5}},
        {"Cliente", {5, 2, 3, 1, 4}},
        {"saldo", {4, 2, 3, 1, 5}},  // nulls first
        {"Saldo DESC", {5, 1, 3, 2, 4}},
        {"Categoria_ID, Cliente DESC", {4, 1, 3, 2, 5}},
        {"Annullato", {1, 2, 4, 5, 3}},  // stable: ties keep the statement order
        {"Annullato DESC, Id", {3, 1, 2, 4, 5}},
        {"Data desc", {3, 2, 1, 4, 5}},
    };
    auto q = open("SELECT * FROM Clienti");
    for (const Case& c : cases) {
        q->setSort(c.sort);
        EXPECT_EQ(ids(*q), c.ids) << c.sort;
    }
}

TEST_F(QuerySort, TogglesKeepTheCurrentRowAndWorkWithTheFilter) {
    auto q = open("SELECT * FROM Clienti", "Annullato = false", "Cliente ASC");
    ASSERT_TRUE(q->locate("Id", 2));
    q->setSort("Cliente DESC");
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 2);
    // The current row is followed by identity, not by number: the order is now 4, 1, 2, 5, so Id 2
    // is third, counting from 1.
    EXPECT_EQ(q->recNo(), 3);
    EXPECT_EQ(ids(*q), (std::vector<int>{4, 1, 2, 5}));
    q->setFilter("Saldo <> 0");
    EXPECT_EQ(ids(*q), (std::vector<int>{1, 2, 5}));  // the sort holds under a new filter
    // An empty sort goes back to the statement's order, which for these three rows is the same.
    q->setSort("");
    EXPECT_EQ(ids(*q), (std::vector<int>{1, 2, 5}));
}

TEST_F(QuerySort, UnknownColumnIsRejected) {
    auto q = open("SELECT Id, Cliente FROM Clienti", "", "Id DESC");
    // A refused sort, whether for an unknown column, a wrong direction word or a trailing comma,
    // must leave the old one in place.
    for (const char* bad : {"Saldo ASC", "Cliente UP", "Cliente ASC DESC", "Id,"}) {
        EXPECT_THROW(q->setSort(bad), db::DatabaseError) << bad;
        EXPECT_EQ(q->sort(), "Id DESC");
    }
    db::Query closed(&conn);
    closed.sql.add("SELECT Id FROM Clienti");
    closed.setSort("Nome");
    // A closed query has no columns to check against, so the wrong name comes out at open.
    EXPECT_THROW(closed.open(), db::DatabaseError);
}

TEST_F(QueryLocate, FindsAmongTheRowsShownInTheirOrder) {
    auto q = open("SELECT * FROM Clienti", "Annullato = false", "Cliente DESC");
    // The search starts from the top of the shown order 4, 1, 2, 5 and not from the current row,
    // so with two rows of category 2 the first in that order wins.
    EXPECT_TRUE(q->locate("Categoria_ID", 2));
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 2);  // Bianchi comes before Àlfa in this order
    EXPECT_TRUE(q->locate("ID", 5));
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 5);

    EXPECT_FALSE(q->locate("Id", 3));  // hidden by the filter
    // A search that finds nothing leaves the position where it was.
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 5);
    EXPECT_FALSE(q->locate("Cliente", "rossi mario"));  // exact, case-sensitive
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 5);
    EXPECT_THROW(q->locate("Pippo", 1), db::DatabaseError);
}

TEST_F(QueryLocate, Options) {
    auto q = open("SELECT * FROM Clienti");
    // The first option ignores case, the second accepts a match at the start of the value. An id
    // of 0 means nothing is found.
    struct Case { const char* value; db::LocateOptions options; int id; };
    const Case cases[] = {
        {"Rossi Mario", {}, 1},
        {"rossi mario", {true, false}, 1},
        {"Bian", {false, true}, 2},
        {"bian", {true, true}, 2},
        {"alfa", {true, true}, 5},
        {"bian", {false, true}, 0},
        {"Rossi", {}, 0},
    };
    for (const Case& c : cases) {
        // Going back to row 1 gives a known place to check that a failed search did not move.
        q->first();
        EXPECT_EQ(q->locate("Cliente", c.value, c.options), c.id != 0) << c.value;
        EXPECT_EQ(q->fieldByName("Id").asInteger(), c.id ? c.id : 1) << c.value;
    }
    // A null value finds the row whose column is null, unlike an ordering comparison in a filter.
    EXPECT_TRUE(q->locate("Categoria_ID", db::Value()));
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 4);
    // The text "3" is matched against an integer column, so the value need not have the column's
    // kind.
    EXPECT_TRUE(q->locate("Id", "3"));
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 3);
}

TEST_F(QueryLocate, BookmarksSurviveFilterAndSortChanges) {
    auto q = open("SELECT * FROM Clienti");
    q->setRecNo(4);
    const db::Bookmark b = q->bookmark();
    q->setSort("Cliente DESC");
    q->setFilter("Annullato = false");
    q->first();
    ASSERT_TRUE(q->bookmarkValid(b));
    q->gotoBookmark(b);
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 4);
    // The bookmark follows the row, not its number: Id 4 was fourth and is first in descending
    // order of Cliente.
    EXPECT_EQ(q->recNo(), 1);
    q->setFilter("Id < 4");
    // A bookmark is valid while its row is shown. Going to a hidden row throws, so callers should
    // ask bookmarkValid first; a default-built bookmark is not valid either.
    EXPECT_FALSE(q->bookmarkValid(b));
    EXPECT_THROW(q->gotoBookmark(b), db::DatabaseError);
    EXPECT_FALSE(q->bookmarkValid(db::Bookmark{}));
}
