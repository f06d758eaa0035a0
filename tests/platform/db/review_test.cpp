#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/db/data_source.h"
#include "platform/db/errors.h"
#include "platform/db/filter.h"
#include "platform/db/fixture.h"
#include "platform/db/jet_sql.h"
#include "platform/db/query.h"

using dbtest::Archive;

namespace {

// Counts what reaches a bound control; onChanged runs when the rows change.
class Counter : public db::DataLink {
public:
    std::map<std::string, int> count;
    std::function<void()> onChanged, onActive;
    void activeChanged() override {
        ++count["active"];
        if (onActive) onActive();
    }
    void dataSetChanged() override {
        ++count["changed"];
        if (onChanged) onChanged();
    }
    int operator[](const char* k) { return count[k]; }
};

}  // namespace

using ReviewNotifications = Archive;

// A control that takes another off the data source (or destroys it) while being told must not have the other
// told afterwards.
TEST_F(ReviewNotifications, LinkDetachedOrDestroyedByAnotherIsNotToldAfterwards) {
    auto q = open("SELECT * FROM Clienti");
    db::DataSource source(q.get());
    Counter first, detached;
    auto destroyed = std::make_unique<Counter>();
    first.setDataSource(&source);
    detached.setDataSource(&source);
    destroyed->setDataSource(&source);
    first.onChanged = [&] {
        detached.setDataSource(nullptr);
        destroyed.reset();
    };
    q->setFilter("Id > 1");
    EXPECT_EQ(first["changed"], 1);
    EXPECT_EQ(detached["changed"], 0);
}

TEST_F(ReviewNotifications, DataSourceTakenOffTheQueryByAnotherIsNotToldAfterwards) {
    auto q = open("SELECT * FROM Clienti");
    db::DataSource one(q.get()), two(q.get());
    auto three = std::make_unique<db::DataSource>(q.get());
    Counter onOne, onTwo, onThree;
    onOne.setDataSource(&one);
    onTwo.setDataSource(&two);
    onThree.setDataSource(three.get());
    onOne.onChanged = [&] {
        two.setDataSet(nullptr);
        three.reset();
    };
    q->setFilter("Id > 1");
    EXPECT_EQ(onOne["changed"], 1);
    EXPECT_EQ(onTwo["changed"], 0);
    EXPECT_EQ(onThree["changed"], 0);
}

// The controls told of a query's end may move a data source to another query, or destroy it.
TEST_F(ReviewNotifications, DataSourcesMovedOrDestroyedWhileTheQueryEndsAreLeftAlone) {
    auto q = open("SELECT * FROM Clienti");
    auto other = open("SELECT * FROM Categorie");
    db::DataSource one(q.get()), moved(q.get());
    auto destroyed = std::make_unique<db::DataSource>(q.get());
    Counter onOne;
    onOne.setDataSource(&one);
    onOne.onActive = [&] {
        if (one.dataSet()) return;  // the query closing, not yet its end
        moved.setDataSet(other.get());
        destroyed.reset();
    };
    q.reset();
    EXPECT_EQ(one.dataSet(), nullptr);
    EXPECT_EQ(moved.dataSet(), other.get());
}

// A requery that cannot reopen leaves the query closed: its controls must hear it, as they hear a requery
// that opens a closed query.
TEST_F(ReviewNotifications, RequeryTellsTheControlsWhenTheQueryOpensOrCloses) {
    db::Query q(&conn);
    q.sql.add("SELECT * FROM Categorie");
    db::DataSource source(&q);
    Counter link;
    link.setDataSource(&source);
    q.requery();
    EXPECT_TRUE(q.active());
    EXPECT_EQ(link["active"], 1);
    EXPECT_EQ(link["changed"], 1);

    conn.execute("DROP TABLE Categorie");
    link.count.clear();
    EXPECT_THROW(q.requery(), db::DatabaseError);
    EXPECT_FALSE(q.active());
    EXPECT_EQ(link["active"], 1);
}

using ReviewBookmarks = Archive;

// A bookmark names a row of one reading of the statement: after a re-read the same index is another row.
TEST_F(ReviewBookmarks, BookmarkOfAnEarlierReadingIsNotValid) {
    auto q = open("SELECT * FROM Clienti", {}, "Id DESC");
    ASSERT_TRUE(q->locate("Id", 3));
    const db::Bookmark mark = q->bookmark();
    EXPECT_TRUE(q->bookmarkValid(mark));

    conn.execute("DELETE FROM Clienti WHERE Id = 1");
    for (auto reread : {+[](db::Query& x) { x.requery(); }, +[](db::Query& x) { x.refresh(); },
                        +[](db::Query& x) { x.close(); x.open(); }}) {
        reread(*q);
        EXPECT_FALSE(q->bookmarkValid(mark));
        EXPECT_THROW(q->gotoBookmark(mark), db::DatabaseError);
    }
    ASSERT_TRUE(q->locate("Id", 3));
    const db::Bookmark again = q->bookmark();
    q->setFilter("Id <> 5");
    EXPECT_TRUE(q->bookmarkValid(again));
}

// Values of several kinds in one column (an expression, or text left in a date column) must still sort in one
// consistent order: numbers and dates, then text, whatever order the rows come in.
TEST(ReviewSort, ValuesOfSeveralKindsHaveOneOrder) {
    const std::vector<db::Value> values = {db::Value(9), db::Value("10"), db::Value("8"), db::Value("abc"),
                                           db::Value(os::DateTime(2.0)), db::Value(2.5), db::Value()};
    for (const db::Value& a : values)
        for (const db::Value& b : values)
            for (const db::Value& c : values) {
                const int ab = db::sortCompare(a, b), bc = db::sortCompare(b, c), ac = db::sortCompare(a, c);
                EXPECT_EQ(ab, -db::sortCompare(b, a));
                const std::string abc = a.asString() + " " + b.asString() + " " + c.asString();
                if (ab < 0 && bc < 0) {
                    EXPECT_LT(ac, 0) << abc;
                }
                if (ab == 0 && bc == 0) {
                    EXPECT_EQ(ac, 0) << abc;
                }
            }
    EXPECT_LT(db::sortCompare(db::Value(), db::Value(1)), 0);
    EXPECT_LT(db::sortCompare(db::Value(100), db::Value("abc")), 0);
    EXPECT_LT(db::sortCompare(db::Value("Abc"), db::Value("abd")), 0);
}

// The desktop takes the C locale from the environment; an Italian one reads "0.5" as 0 in strtod.
class ReviewItalianLocale : public Archive {
protected:
    void SetUp() override {
        const char* was = std::setlocale(LC_NUMERIC, nullptr);
        saved_ = was ? was : "C";
        if (!std::setlocale(LC_NUMERIC, "it_IT.UTF-8") && !std::setlocale(LC_NUMERIC, "it_IT.utf8"))
            GTEST_SKIP() << "no Italian locale on this machine";
        Archive::SetUp();
    }
    void TearDown() override { std::setlocale(LC_NUMERIC, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_F(ReviewItalianLocale, NumbersWithADecimalPointAreReadWhateverTheLocale) {
    const db::Value saldo[] = {db::Value(100.5), db::Value(100.25)};
    const db::Filter filter("Saldo = 100.5 or Saldo > 1e3", {"Saldo"});
    EXPECT_TRUE(filter.matches(&saldo[0]));
    EXPECT_FALSE(filter.matches(&saldo[1]));

    dbtest::exec(conn.handle(), "CREATE TABLE Aliquote (" + dbtest::column("Id", db::JetType::Counter) + ", " +
                                    dbtest::column("Aliquota", db::JetType::Double) + " DEFAULT 22.5)");
    auto q = open("SELECT * FROM Aliquote");
    q->append();
    EXPECT_DOUBLE_EQ(q->fieldByName("Aliquota").asFloat(), 22.5);
}

using ReviewConversions = Archive;

// A number too large for an integer column is refused, not stored as whatever the conversion left.
TEST_F(ReviewConversions, NumbersBeyondTheIntegerRangeAreRefused) {
    auto q = open("SELECT * FROM Clienti");
    q->edit();
    db::Field& categoria = q->fieldByName("Categoria_ID");
    EXPECT_THROW(categoria.setAsString("99999999999999999999"), db::ConversionError);
    EXPECT_THROW(categoria.setAsFloat(1e30), db::ConversionError);
    EXPECT_EQ(categoria.asInteger(), 1);
    categoria.setAsString("12,6");
    EXPECT_EQ(categoria.asInteger(), 13);

    EXPECT_THROW(db::Value(1e30).asInteger(), db::ConversionError);
    EXPECT_THROW(db::Value("-1e30").asInteger(), db::ConversionError);
    EXPECT_EQ(db::Value(-2.7).asInteger(), -2);
}

// A column size that is no whole number, or too large to read, fails as any other DDL fault does.
TEST(ReviewDdl, ImpossibleColumnSizesFailClearly) {
    for (const char* sql : {"CREATE TABLE t (a TEXT(99999999999))", "CREATE TABLE t (a TEXT(1.5))",
                            "ALTER TABLE t ADD COLUMN a TEXT(1e3)"}) {
        try {
            db::translateJet(sql);
            ADD_FAILURE() << sql;
        } catch (const db::UnsupportedSqlError& e) {
            EXPECT_NE(std::string(e.what()).find("Dimensione"), std::string::npos) << sql;
        } catch (...) {
            ADD_FAILURE() << "not a DatabaseError: " << sql;
        }
    }
}

using ReviewDates = Archive;

// A number far outside the calendar is no date: Year() refuses it instead of computing garbage.
TEST_F(ReviewDates, DatePartsOfImpossibleSerialsAreRefused) {
    EXPECT_EQ(open("select Year(Saldo * 0 + 45356) as Anno from Clienti where Id = 1")->fields(0).asInteger(), 2024);
    EXPECT_THROW(open("select Year(Saldo * 1e300) as Anno from Clienti where Id = 1"), db::DatabaseError);
    EXPECT_THROW(open("select Month(Saldo * -1e12) as Mese from Clienti where Id = 1"), db::DatabaseError);
}

using ReviewPeek = Archive;

// A grid reads the rows it draws without moving the query: no post, no event, the current row unchanged.
TEST_F(ReviewPeek, PeekingReadsAnotherRowAndChangesNothing) {
    auto q = open("select * from Clienti order by Id");
    Counter link;
    db::DataSource source(q.get());
    link.setDataSource(&source);
    int scrolls = 0;
    q->afterScroll = [&](db::Query&) { ++scrolls; };
    q->edit();
    q->fieldByName("Cliente").setAsString("Rossi Mario modificato");
    std::string seen;
    q->peekRecord(3, [&] {
        seen = q->fieldByName("Cliente").asString();
        EXPECT_THROW(q->fieldByName("Cliente").setAsString("x"), db::DatabaseError);
        EXPECT_THROW(q->next(), db::DatabaseError);
        EXPECT_THROW(q->post(), db::DatabaseError);
    });
    EXPECT_EQ(seen, "L'Aquila Srl");
    EXPECT_EQ(q->recNo(), 1);
    EXPECT_EQ(q->state(), db::DataSetState::Edit);
    EXPECT_EQ(q->fieldByName("Cliente").asString(), "Rossi Mario modificato");
    EXPECT_EQ(scrolls, 0);
    EXPECT_TRUE(link.count.empty());
    EXPECT_THROW(q->peekRecord(6, [] {}), db::DatabaseError);
    q->post();
    EXPECT_EQ(scalar("select Cliente from Clienti where Id = 1"), "Rossi Mario modificato");
}

using ReviewLocate = Archive;

// A row added and deleted again leaves the other rows where locate finds them.
TEST_F(ReviewLocate, LocateAfterANewRowIsDeletedAgain) {
    auto q = open("select * from Clienti order by Cliente");
    q->insert();
    q->fieldByName("Cliente").setAsString("Nuovo");
    q->post();
    q->deleteRecord();
    EXPECT_EQ(q->recordCount(), 5);
    EXPECT_TRUE(q->locate("Cliente", db::Value("Rossi Mario")));
    EXPECT_EQ(q->fieldByName("Cliente").asString(), "Rossi Mario");
    q->first();
    EXPECT_TRUE(q->locate("Cliente", db::Value("verdi luca")));
}
