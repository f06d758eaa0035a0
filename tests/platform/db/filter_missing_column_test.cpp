/*
 * Checks the switch that lets a query keep a filter naming a column its statement does not return.
 * With the switch on, such a filter is ignored as a whole and all rows show, while its text is
 * kept and acts again once a statement has the column. Syntax errors are still refused. The last
 * test checks the same rule on db::Filter alone, without a database.
 */
#include <gtest/gtest.h>

#include "platform/db/errors.h"
#include "platform/db/filter.h"
#include "platform/db/fixture.h"
#include "platform/db/query.h"

using dbtest::Archive;

using FilterSkippingMissingColumns = Archive;

namespace {

std::unique_ptr<db::Query> skippingQuery(db::Connection& conn, const std::string& sql, const std::string& filter) {
    auto q = std::make_unique<db::Query>(&conn);
    // The switch is set before the filter, and both before the statement is known; the columns are
    // checked at open.
    q->setFilterSkipsMissingColumns(true);
    q->setFilter(filter);
    q->sql.add(sql);
    return q;
}

}  // namespace

TEST_F(FilterSkippingMissingColumns, WithoutTheSwitchAMissingColumnStillFails) {
    db::Query q(&conn);
    q.setFilter("Annullato = false");
    q.sql.add("SELECT * FROM Categorie");
    EXPECT_THROW(q.open(), db::DatabaseError);
}

TEST_F(FilterSkippingMissingColumns, StatementWithoutTheColumnShowsEveryRowThenOneWithItFilters) {
    auto q = skippingQuery(conn, "SELECT * FROM Categorie", "Annullato = false");
    ASSERT_NO_THROW(q->open());
    EXPECT_EQ(ids(*q), (std::vector<int>{1, 2}));
    EXPECT_EQ(q->filter(), "Annullato = false");

    q->sql.setText("SELECT * FROM Clienti");
    // The filter is not set again here: the text kept from the first statement now finds its
    // column and hides row 3.
    q->open();
    EXPECT_EQ(ids(*q), (std::vector<int>{1, 2, 4, 5}));
}

TEST_F(FilterSkippingMissingColumns, StatementWithTheColumnFiltersThenOneWithoutItShowsEveryRow) {
    auto q = skippingQuery(conn, "SELECT * FROM Clienti", "Annullato = false");
    q->open();
    EXPECT_EQ(ids(*q), (std::vector<int>{1, 2, 4, 5}));

    q->sql.setText("SELECT Id, Cliente FROM Clienti");
    q->open();
    EXPECT_EQ(ids(*q), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(q->filter(), "Annullato = false");
}

TEST_F(FilterSkippingMissingColumns, FilterSetOnAnOpenQueryThatLacksTheColumn) {
    auto q = skippingQuery(conn, "SELECT * FROM Categorie", "");
    q->open();
    q->setFilter("Descrizione = 'Aziende' and Annullato = false");
    // Row 1 shows although its Descrizione is Privati: one missing column drops the whole
    // expression, not just its own comparison.
    EXPECT_EQ(ids(*q), (std::vector<int>{1, 2}));
    q->setFilter("Descrizione = 'Aziende'");
    EXPECT_EQ(ids(*q), (std::vector<int>{2}));
}

TEST_F(FilterSkippingMissingColumns, TurningTheSwitchOffOnAMissingColumnFailsAndKeepsItOn) {
    auto q = skippingQuery(conn, "SELECT * FROM Categorie", "Annullato = false");
    q->open();
    // Turning the switch off checks the current filter again. As that would fail, the call throws
    // and leaves both the switch and the rows as they were.
    EXPECT_THROW(q->setFilterSkipsMissingColumns(false), db::DatabaseError);
    EXPECT_TRUE(q->filterSkipsMissingColumns());
    EXPECT_EQ(ids(*q), (std::vector<int>{1, 2}));
}

TEST_F(FilterSkippingMissingColumns, MalformedTextsStillFail) {
    auto q = skippingQuery(conn, "SELECT * FROM Categorie", "");
    q->open();
    // The last text names a missing column and also holds an impossible date: ignoring the column
    // must not hide the bad literal.
    for (const char* text : {"Annullato = = false", "Annullato = false and", "Manca = #99/99/2024#"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(q->setFilter(text), db::DatabaseError);
    }
    EXPECT_EQ(q->filter(), "");
}

TEST(FilterMissingColumn, IgnoredColumnLetsEveryRowThrough) {
    const std::vector<std::string> columns{"Id"};
    const db::Value row[] = {db::Value(7)};
    EXPECT_THROW(db::Filter("Annullato = false", columns), db::DatabaseError);
    // The row holds 7, so Id = 1 is false; it matches because the missing column switches the
    // whole filter off.
    EXPECT_TRUE(db::Filter("Annullato = false or Id = 1", columns, db::MissingColumn::Ignore).matches(row));
    EXPECT_FALSE(db::Filter("Id = 1", columns, db::MissingColumn::Ignore).matches(row));
}
