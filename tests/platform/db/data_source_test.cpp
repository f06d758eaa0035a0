/*
 * Checks how a change in a query travels through a DataSource to the links attached to it, and how
 * text held by a link travels back into the query before a row is posted. A recording link counts
 * the callbacks it receives, and the tests compare those counts after moves, edits, filter changes
 * and closes. The rest covers muting, by disableControls or by the enabled flag, and the
 * destruction of query, source and link in different orders.
 */
#include <gtest/gtest.h>

#include <functional>

#include <map>

#include "platform/db/data_source.h"
#include "platform/db/fixture.h"
#include "platform/db/query.h"

using dbtest::Archive;

namespace {

// Counts what reaches a bound control.
class Recorder : public db::DataLink {
public:
    std::map<std::string, int> count;
    // Runs inside updateData, so a test can write to a field at the moment the query asks its
    // links for pending values.
    std::function<void()> onUpdateData;
    void activeChanged() override { ++count["active"]; }
    void dataSetChanged() override { ++count["changed"]; }
    void dataSetScrolled() override { ++count["scrolled"]; }
    void recordChanged(db::Field*) override { ++count["record"]; }
    void editingChanged() override { ++count["editing"]; }
    void updateData() override {
        ++count["update"];
        if (onUpdateData) onUpdateData();
    }
    // Reading a name that was not counted yet inserts it with 0, so a test that compares the whole
    // map or checks that it is empty must not read through this first.
    int operator[](const char* k) { return count[k]; }
};

}  // namespace

using DataSourceLinks = Archive;

TEST_F(DataSourceLinks, EveryChangeReachesTheLinks) {
    db::Query q(&conn);
    q.sql.add("SELECT * FROM Clienti");
    db::DataSource source(&q);
    Recorder link;
    link.setDataSource(&source);
    q.open();
    EXPECT_EQ(link["active"], 1);
    q.next();
    q.setRecNo(4);
    // One scroll comes from next and one from setRecNo.
    EXPECT_EQ(link["scrolled"], 2);
    q.edit();
    EXPECT_EQ(link["editing"], 1);
    q.fieldByName("Cliente").setAsString("x");
    EXPECT_EQ(link["record"], 1);
    link.count.clear();
    q.post();
    EXPECT_EQ(link["editing"], 1);
    EXPECT_GE(link["changed"], 1);
    link.count.clear();
    q.setFilter("Id > 2");
    q.setSort("Id DESC");
    // setFilter and setSort each report one change of the whole data set.
    EXPECT_EQ(link["changed"], 2);
    q.close();
    EXPECT_EQ(link["active"], 1);
}

TEST_F(DataSourceLinks, DisabledControlsGetOneChangeAtTheLastEnable) {
    db::Query q(&conn);
    q.sql.add("SELECT * FROM Clienti");
    q.open();
    db::DataSource source(&q);
    Recorder link;
    // Attaching to a query that is already open must count nothing either, because the map is
    // expected to be empty further down.
    link.setDataSource(&source);
    q.disableControls();
    // The calls nest: after two disables the first enable still delivers nothing, and the second
    // delivers a single change for all the moves, the post and the requery in between.
    q.disableControls();
    for (q.first(); !q.eof(); q.next()) {
    }
    q.edit();
    q.fieldByName("Note").setAsString("x");
    q.post();
    q.requery();
    q.enableControls();
    EXPECT_TRUE(link.count.empty());
    q.enableControls();
    EXPECT_EQ(link.count, (std::map<std::string, int>{{"changed", 1}}));
    EXPECT_FALSE(q.controlsDisabled());
}

TEST_F(DataSourceLinks, LinksPushTheirPendingValuesBeforePost) {
    auto q = open("SELECT * FROM Clienti");
    db::DataSource source(q.get());
    Recorder edit;  // stands for a text box holding typed text
    edit.setDataSource(&source);
    // The handler writes to the field while the query is collecting values, as a control would
    // with its typed text.
    edit.onUpdateData = [&] { q->fieldByName("Citta").setAsString("Torino"); };
    q->edit();
    EXPECT_EQ(edit["update"], 0);
    q->updateRecord();
    EXPECT_EQ(edit["update"], 1);
    EXPECT_EQ(q->fieldByName("Citta").asString(), "Torino");
    q->post();
    // Read straight from the archive, so it proves that the value was stored and not just held by
    // the query.
    EXPECT_EQ(scalar("SELECT Citta FROM Clienti WHERE Id = 1"), "Torino");
    // A control's pending text also counts when a move posts the row.
    edit.onUpdateData = [&] { q->fieldByName("Citta").setAsString("Bari"); };
    q->edit();
    // Moving off an edited row posts it, and the link is asked for its text before the row is
    // written, hence Bari and not Torino.
    q->next();
    EXPECT_EQ(scalar("SELECT Citta FROM Clienti WHERE Id = 1"), "Bari");
}

TEST_F(DataSourceLinks, DisabledSourceAndCallbacks) {
    auto q = open("SELECT * FROM Clienti");
    db::DataSource source(q.get());
    Recorder link;
    link.setDataSource(&source);
    int data = 0, state = 0;
    source.onDataChange = [&](db::DataSource&, db::Field*) { ++data; };
    source.onStateChange = [&](db::DataSource&) { ++state; };
    q->next();
    q->edit();
    // The move counts as a data change and the edit as a state change; neither raises the other
    // counter.
    EXPECT_EQ(data, 1);
    EXPECT_EQ(state, 1);
    q->cancel();
    source.enabled = false;
    // With the source disabled this move reaches neither the link nor the callback: scrolled stays
    // at 1 from the first move and data stays at 2.
    q->next();
    EXPECT_EQ(link["scrolled"], 1);
    EXPECT_EQ(data, 2);  // the cancel's change
}

TEST_F(DataSourceLinks, EndsOfTheLinkMayGoFirst) {
    auto q = open("SELECT * FROM Clienti");
    auto link = std::make_unique<Recorder>();
    {
        db::DataSource source(q.get());
        link->setDataSource(&source);
        auto other = std::make_unique<Recorder>();
        other->setDataSource(&source);
        // A link that dies first takes itself off the source's list, leaving just the outer one.
        other.reset();
        EXPECT_EQ(source.links().size(), 1u);
    }
    EXPECT_EQ(link->dataSource(), nullptr);
    q->next();  // the source is gone from the query
    db::DataSource orphan(q.get());
    q.reset();
    // The query died before its source, which must then hold null and not a dangling pointer.
    EXPECT_EQ(orphan.dataSet(), nullptr);
}
