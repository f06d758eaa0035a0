/*
 * Checks a query class against a small SQLite archive: moving over rows, editing and posting,
 * rereading after outside changes, and longer call sequences. The three suite names are aliases of
 * one fixture type, so the tests share its helpers: open gives an open query, scalar reads one
 * value back with SQL, conn runs statements beside the query. Edits live in the query until a
 * post, so tests compare its fields with the stored table. The expected numbers rest on five rows
 * in Clienti, Ids 1 to 5.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/db/errors.h"
#include "platform/db/fixture.h"
#include "platform/db/query.h"

using db::DataSetState;
using db::Value;
using dbtest::Archive;

using QueryNavigation = Archive;
using QueryEditing = Archive;
using QueryRereading = Archive;

// An empty result has eof and bof true together. Moves do nothing instead of failing, and fields
// can still be asked for: null, or an empty string as text.
TEST_F(QueryNavigation, EmptyResult) {
    auto q = open("SELECT * FROM Clienti WHERE Id < 0");
    EXPECT_TRUE(q->active());
    EXPECT_TRUE(q->isEmpty());
    EXPECT_TRUE(q->eof());
    EXPECT_TRUE(q->bof());
    EXPECT_EQ(q->recordCount(), 0);
    EXPECT_EQ(q->recNo(), 0);
    q->next();
    q->prior();
    q->last();
    EXPECT_EQ(q->moveBy(3), 0);
    EXPECT_TRUE(q->eof() && q->bof());
    EXPECT_TRUE(q->fieldByName("Cliente").isNull());
    EXPECT_EQ(q->fieldByName("Cliente").asString(), "");
}

// eof is set by a move, not worked out from the position: walking past row 5 or calling last sets
// it with row 5 still current, while setRecNo(5) leaves it false.
TEST_F(QueryNavigation, WalksTheRowsWithEofAndBof) {
    auto q = open("SELECT * FROM Clienti");
    EXPECT_EQ(q->recordCount(), 5);
    EXPECT_TRUE(q->bof());
    EXPECT_FALSE(q->eof());
    EXPECT_EQ(ids(*q), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(q->eof());
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 5);  // eof stays on the last row

    q->last();
    EXPECT_TRUE(q->eof());
    q->prior();
    EXPECT_FALSE(q->eof());
    EXPECT_EQ(q->recNo(), 4);
    // moveBy returns the signed number of rows really moved: from row 4, -10 stops at row 1 after
    // three steps and gives -3.
    EXPECT_EQ(q->moveBy(-10), -3);
    EXPECT_TRUE(q->bof());
    EXPECT_EQ(q->recNo(), 1);
    q->prior();  // a move at the first row does not move
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 1);
    EXPECT_EQ(q->moveBy(2), 2);
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 3);
    q->setRecNo(5);
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 5);
    EXPECT_FALSE(q->eof());
}

TEST_F(QueryNavigation, SingleRow) {
    auto q = open("SELECT * FROM Clienti WHERE Id = 3");
    EXPECT_TRUE(q->bof());
    EXPECT_FALSE(q->eof());
    q->next();
    EXPECT_TRUE(q->eof());
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 3);
}

TEST_F(QueryEditing, SettingAFieldNeedsEditOrInsert) {
    auto q = open("SELECT * FROM Clienti");
    try {
        q->fieldByName("Cliente").setAsString("x");
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "Dataset non in modalità modifica o inserimento");
    }
    EXPECT_EQ(q->state(), DataSetState::Browse);
}

// A second edit must not reload the row and lose what was typed. In Insert the state has to stay
// Insert, since the new row is not in the table yet and cannot be updated there.
TEST_F(QueryEditing, EditInEditOrInsertStateChangesNothing) {
    auto q = open("SELECT * FROM Clienti");
    q->edit();
    q->fieldByName("Cliente").setAsString("Rossi Marco");
    q->edit();
    EXPECT_EQ(q->state(), DataSetState::Edit);
    EXPECT_TRUE(q->modified());
    EXPECT_EQ(q->fieldByName("Cliente").asString(), "Rossi Marco");
    q->post();
    EXPECT_EQ(q->state(), DataSetState::Browse);
    EXPECT_EQ(scalar("SELECT Cliente FROM Clienti WHERE Id = 1"), "Rossi Marco");

    q->insert();
    q->fieldByName("Cliente").setAsString("Nuovo");
    q->edit();
    EXPECT_EQ(q->state(), DataSetState::Insert);
    EXPECT_EQ(q->fieldByName("Cliente").asString(), "Nuovo");
}

// The new row goes in front of the current one: from Id 2 the order becomes 1, 6, 2, 3, 4, 5, so
// next reaches Id 2. The key is null until the post; Annullato shows its default at once, and
// Saldo, never set, is stored as null.
TEST_F(QueryEditing, InsertedRowGetsItsKeyAndTheColumnDefaults) {
    auto q = open("SELECT * FROM Clienti");
    q->next();
    q->insert();
    EXPECT_EQ(q->recordCount(), 6);  // the row being inserted counts
    EXPECT_TRUE(q->fieldByName("Id").isNull());
    EXPECT_FALSE(q->fieldByName("Annullato").isNull());
    EXPECT_FALSE(q->fieldByName("Annullato").asBoolean());
    q->fieldByName("Cliente").setAsString("Neri");
    q->post();
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 6);
    EXPECT_EQ(q->fieldByName("Cliente").asString(), "Neri");
    EXPECT_EQ(q->recordCount(), 6);
    EXPECT_EQ(scalar("SELECT Cliente || '|' || Annullato || '|' || typeof(Saldo) FROM Clienti WHERE Id = 6"),
              "Neri|0|null");
    // Inserted before the row that was current.
    q->next();
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 2);

    q->append();
    EXPECT_EQ(q->recNo(), 7);
    q->cancel();
    EXPECT_EQ(q->recordCount(), 6);
    EXPECT_EQ(q->state(), DataSetState::Browse);
    EXPECT_EQ(scalar("SELECT count(*) FROM Clienti"), "6");
}

// The post may write only Cliente: putting the whole row back would replace Napoli with the city
// read before the other change.
TEST_F(QueryEditing, OnlyChangedColumnsAreWritten) {
    auto q = open("SELECT * FROM Clienti");
    q->edit();
    q->fieldByName("Cliente").setAsString("Rossi Marco");
    conn.execute("UPDATE Clienti SET Citta = 'Napoli' WHERE Id = 1");  // another workstation
    q->post();
    EXPECT_EQ(scalar("SELECT Cliente || ', ' || Citta FROM Clienti WHERE Id = 1"), "Rossi Marco, Napoli");
}

// Columns of the joined table can be set, but the post leaves them out, so Cambiata never reaches
// Categorie. The second statement renames the key and the tables, and the base row must still be
// found.
TEST_F(QueryEditing, JoinUpdatesOnlyTheBaseTable) {
    const char* statements[] = {
        "SELECT Clienti.Id, Clienti.Cliente, Categorie.Descrizione AS Categoria FROM Clienti "
        "INNER JOIN Categorie ON Clienti.Categoria_ID = Categorie.Id ORDER BY Clienti.Id",
        "SELECT k.Descrizione AS Categoria, c.Cliente, c.Id AS IdeCliente FROM (Clienti AS c "
        "LEFT JOIN Categorie AS k ON c.Categoria_ID = k.Id) WHERE c.Id >= 1",
    };
    for (const char* statement : statements) {
        auto q = open(statement);
        EXPECT_EQ(q->fieldByName("Categoria").asString(), "Privati");
        q->edit();
        // Index 7 is the first character after SELECT and its space: C in the first statement, k
        // in the second. The second round therefore cannot pass on the name stored by the first.
        q->fieldByName("Cliente").setAsString(std::string("Rossi & C. ") + statement[7]);
        q->fieldByName("Categoria").setAsString("Cambiata");
        q->post();
        EXPECT_EQ(scalar("SELECT Cliente FROM Clienti WHERE Id = 1"), std::string("Rossi & C. ") + statement[7]);
        EXPECT_EQ(scalar("SELECT group_concat(Descrizione) FROM Categorie"), "Privati,Aziende");
    }
}

TEST_F(QueryEditing, TableWithoutAutoNumberIsWrittenByValues) {
    auto q = open("SELECT * FROM Parametri");
    q->next();
    q->edit();
    q->fieldByName("Parametro").setAsInteger(2);
    q->post();
    EXPECT_EQ(scalar("SELECT group_concat(Parametro, ',') FROM Parametri"), "uno,2,tre");
    q->first();
    q->deleteRecord();
    EXPECT_EQ(scalar("SELECT group_concat(Parametro, ',') FROM Parametri"), "2,tre");
}

// After a delete the following row is current, or the previous one when none follows. From 1 to 5,
// deleting 2 lands on 3, deleting 5 lands on 4 with eof cleared, and deleting 1 lands on 3.
TEST_F(QueryEditing, DeleteMovesToTheNextRowOrThePreviousAtTheEnd) {
    auto q = open("SELECT * FROM Clienti");
    q->setRecNo(2);
    q->deleteRecord();
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 3);
    EXPECT_EQ(q->recordCount(), 4);
    q->last();
    q->deleteRecord();
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 4);
    EXPECT_FALSE(q->eof());
    q->first();
    q->deleteRecord();
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 3);
    EXPECT_EQ(scalar("SELECT group_concat(Id) FROM Clienti"), "3,4");
    q->deleteRecord();
    q->deleteRecord();
    EXPECT_TRUE(q->isEmpty());
    EXPECT_TRUE(q->eof() && q->bof());
    EXPECT_THROW(q->deleteRecord(), db::DatabaseError);
    EXPECT_EQ(scalar("SELECT count(*) FROM Clienti"), "0");
}

TEST_F(QueryEditing, DeleteWhileEditingPostsFirstAndWhileInsertingCancels) {
    auto q = open("SELECT * FROM Clienti");
    q->edit();
    q->fieldByName("Cliente").setAsString("cambiato");
    q->next();  // moving posts
    EXPECT_EQ(scalar("SELECT Cliente FROM Clienti WHERE Id = 1"), "cambiato");
    // The row being inserted is not in the table, so deleteRecord only drops it; Id 2, the row it
    // was put in front of, is current again.
    q->insert();
    q->fieldByName("Cliente").setAsString("mai scritto");
    q->deleteRecord();
    EXPECT_EQ(q->state(), DataSetState::Browse);
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 2);
    EXPECT_EQ(scalar("SELECT count(*) FROM Clienti"), "5");
}

// Each of these calls leaves the edited row or rebuilds the rows shown, so the change would be
// lost unless it were posted first.
TEST_F(QueryEditing, PendingChangeIsPostedByMovesFilterSortAndInsert) {
    struct Case { const char* what; std::function<void(db::Query&)> act; };
    const Case cases[] = {
        {"next", [](db::Query& q) { q.next(); }},
        {"first", [](db::Query& q) { q.first(); }},
        {"last", [](db::Query& q) { q.last(); }},
        {"moveBy", [](db::Query& q) { q.moveBy(1); }},
        {"recNo", [](db::Query& q) { q.setRecNo(3); }},
        {"locate", [](db::Query& q) { q.locate("Id", 4); }},
        {"filter", [](db::Query& q) { q.setFilter("Id > 0"); }},
        {"sort", [](db::Query& q) { q.setSort("Cliente DESC"); }},
        {"insert", [](db::Query& q) { q.insert(); }},
        {"requery", [](db::Query& q) { q.requery(); }},
    };
    for (const Case& c : cases) {
        auto q = open("SELECT * FROM Clienti");
        q->edit();
        // The text is the name of the call, so a round cannot pass on what an earlier one stored.
        q->fieldByName("Note").setAsString(c.what);
        c.act(*q);
        EXPECT_EQ(scalar("SELECT Note FROM Clienti WHERE Id = 1"), c.what);
    }
}

TEST_F(QueryEditing, CloseAndCancelDropThePendingChange) {
    auto q = open("SELECT * FROM Clienti");
    q->edit();
    q->fieldByName("Cliente").setAsString("annullato");
    q->cancel();
    EXPECT_EQ(q->fieldByName("Cliente").asString(), "Rossi Mario");
    q->edit();
    q->fieldByName("Cliente").setAsString("chiuso");
    q->close();
    EXPECT_EQ(scalar("SELECT Cliente FROM Clienti WHERE Id = 1"), "Rossi Mario");
    q->open();
    q->insert();
    q->close();
    EXPECT_EQ(scalar("SELECT count(*) FROM Clienti"), "5");
}

// A move drops an untouched new row, while an explicit post stores it with no field set. The
// stored key is 6, so the dropped row used up no number.
TEST_F(QueryEditing, UnmodifiedInsertIsDroppedByAMoveButPostedByPost) {
    auto q = open("SELECT * FROM Clienti");
    q->insert();
    q->next();
    EXPECT_EQ(q->recordCount(), 5);
    q->append();
    q->post();
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 6);
    EXPECT_EQ(scalar("SELECT count(*) FROM Clienti"), "6");
}

// With no row to change, edit goes to Insert. The new row, Id 6, does not meet Id < 0 but stays
// current after the post.
TEST_F(QueryEditing, EditOnAnEmptyQueryStartsANewRow) {
    auto q = open("SELECT * FROM Clienti WHERE Id < 0");
    q->edit();
    EXPECT_EQ(q->state(), DataSetState::Insert);
    q->fieldByName("Cliente").setAsString("Primo");
    q->post();
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 6);
}

TEST_F(QueryEditing, ReadOnlyStatementsRefuseToPost) {
    auto q = open("SELECT count(*) AS N FROM Clienti");
    q->edit();
    q->fieldByName("N").setAsInteger(3);
    EXPECT_THROW(q->post(), db::DatabaseError);
    EXPECT_EQ(q->state(), DataSetState::Edit);
    q->cancel();
}

// An UPDATE that matches no row is not an error in SQL, so the post has to notice it; otherwise
// the change would be lost in silence.
TEST_F(QueryEditing, EditOfARowDeletedMeanwhileIsNotReportedAsSaved) {
    auto q = open("SELECT * FROM Clienti");
    q->edit();
    q->fieldByName("Cliente").setAsString("perso?");
    conn.execute("DELETE FROM Clienti WHERE Id = 1");  // another workstation
    EXPECT_THROW(q->post(), db::DatabaseError);
    EXPECT_EQ(q->state(), DataSetState::Edit);
    q->cancel();
}

TEST_F(QueryEditing, FailedPostKeepsTheEditState) {
    auto q = open("SELECT * FROM Clienti");
    q->edit();
    q->fieldByName("Id").setAsInteger(2);  // taken
    EXPECT_THROW(q->post(), db::DatabaseError);
    EXPECT_EQ(q->state(), DataSetState::Edit);
    q->cancel();
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 1);
}

TEST_F(QueryRereading, RequeryReadsChangesAndGoesToTheFirstRow) {
    auto q = open("SELECT * FROM Clienti");
    q->setRecNo(3);
    conn.execute("DELETE FROM Clienti WHERE Id = 1");
    q->requery();
    EXPECT_EQ(q->recordCount(), 4);
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 2);
}

// refresh follows the key, not the position: as Zeta, Id 3 sorts behind the other five, Aaa among
// them, and is current at place 6.
TEST_F(QueryRereading, RefreshKeepsTheRowByKey) {
    auto q = open("SELECT * FROM Clienti", "", "Cliente");
    ASSERT_TRUE(q->locate("Id", 3));
    conn.execute("UPDATE Clienti SET Cliente = 'Zeta' WHERE Id = 3");
    conn.execute("INSERT INTO Clienti (Cliente) VALUES ('Aaa')");
    q->refresh();
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 3);
    EXPECT_EQ(q->fieldByName("Cliente").asString(), "Zeta");
    EXPECT_EQ(q->recNo(), 6);
    EXPECT_EQ(q->recordCount(), 6);
}

TEST_F(QueryRereading, NewStatementClosesAndOpensWithTheNewColumns) {
    auto q = open("SELECT * FROM Clienti");
    q->sql.clear();
    EXPECT_FALSE(q->active());
    q->sql.setText("SELECT Id, Descrizione\nFROM Categorie");
    EXPECT_EQ(q->sql.lines().size(), 2u);
    EXPECT_EQ(q->sql.text(), "SELECT Id, Descrizione\nFROM Categorie");
    q->open();
    EXPECT_EQ(q->fieldCount(), 2);
    EXPECT_EQ(q->fieldByName("Descrizione").asString(), "Privati");
}

// The added lines must be joined with a break, or 1 and WHERE would run together. The result is
// the number of rows changed.
TEST_F(QueryRereading, ExecSqlRunsCommands) {
    db::Query q(&conn);
    q.sql.add("UPDATE Clienti SET Annullato = 1");
    q.sql.add("WHERE Saldo < 0");
    EXPECT_EQ(q.execSQL(), 1);
    EXPECT_FALSE(q.active());
    EXPECT_EQ(scalar("SELECT Annullato FROM Clienti WHERE Id = 2"), "1");
}

TEST_F(QueryRereading, EventsFireAroundOpenPostAndDelete) {
    auto q = std::make_unique<db::Query>(&conn);
    q->sql.add("SELECT * FROM Clienti");
    std::vector<std::string> events;
    // what is copied, as the outer parameter is gone when a handler runs; events is held by
    // reference. Declared after q, events is destroyed first, so the explicit close makes
    // beforeClose fire while it still exists.
    auto record = [&events](const char* what) { return [&events, what](db::Query&) { events.push_back(what); }; };
    q->afterOpen = record("afterOpen");
    q->beforePost = record("beforePost");
    q->afterPost = record("afterPost");
    q->beforeDelete = record("beforeDelete");
    q->afterDelete = record("afterDelete");
    q->beforeClose = record("beforeClose");
    q->open();
    q->edit();
    q->fieldByName("Cliente").setAsString("x");
    q->post();
    q->deleteRecord();
    q->close();
    EXPECT_EQ(events, (std::vector<std::string>{"afterOpen", "beforePost", "afterPost", "beforeDelete",
                                                "afterDelete", "beforeClose"}));
}

// The sequences the record helpers of the suite run on a query.
TEST_F(QueryEditing, SaveNewRecordSequenceEndsOnTheNewRowInEditState) {
    auto q = open("SELECT * FROM Clienti", "Annullato = false", "Cliente");
    q->edit();
    q->insert();
    q->fieldByName("Cliente").setAsString("Zanetti");
    q->edit();
    q->post();
    q->edit();
    q->updateRecord();
    // Read before requery, which goes to the first row. Asking for ID finds the column Id, so case
    // does not matter.
    const int key = q->fieldByName("ID").asInteger();
    EXPECT_EQ(key, 6);
    q->requery();
    EXPECT_NE(q->fieldByName("Id").asInteger(), key);
    ASSERT_TRUE(q->locate("Id", key));
    EXPECT_EQ(q->fieldByName("Cliente").asString(), "Zanetti");
    EXPECT_EQ(q->recNo(), 5);  // last by name among the four shown and the new one
}

// last_insert_rowid belongs to the connection, so inserts made over others do not change it. The
// statement text is saved first because the same query object is reused to ask for the key.
TEST_F(QueryEditing, IdentityQueryReadsTheKeyOfThisConnectionsLastInsert) {
    auto q = open("SELECT * FROM Clienti");
    q->append();
    q->fieldByName("Cliente").setAsString("Nuovo");
    q->post();
    const std::string saved = q->sql.text();
    q->close();
    q->sql.clear();
    q->disableControls();
    q->sql.add("SELECT last_insert_rowid() AS ID;");
    q->open();
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 6);
    q->sql.clear();
    q->close();
    q->sql.add(saved);
    q->open();
    q->enableControls();
    EXPECT_TRUE(q->locate("Id", 6));
}

TEST_F(QueryEditing, DeleteRecordSequenceLeavesTheRowBefore) {
    // prior, next back, edit, delete, locate the row before: as the list screens delete.
    auto eliminate = [](db::Query& q) {
        if (q.isEmpty()) return;
        const int id = q.fieldByName("Id").asInteger();
        q.prior();
        const int previous = q.fieldByName("Id").asInteger();
        // At the first row prior stays put and previous equals id; a next there would delete the
        // wrong row.
        if (previous != id) q.next();
        q.edit();
        q.deleteRecord();
        // Deleting 3 lands on 4, so locate goes back to 2; deleting 5 already lands on 4. After
        // deleting the first row, 1, previous names the row just gone: locate finds nothing and 2
        // stays current.
        if (q.fieldByName("Id").asInteger() != previous) q.locate("Id", previous);
    };
    auto q = open("SELECT * FROM Clienti");
    q->setRecNo(3);
    eliminate(*q);
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 2);
    q->last();
    eliminate(*q);
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 4);
    q->first();
    eliminate(*q);
    EXPECT_EQ(q->fieldByName("Id").asInteger(), 2);
    EXPECT_EQ(scalar("SELECT group_concat(Id) FROM Clienti"), "2,4");
    eliminate(*q);
    eliminate(*q);
    EXPECT_TRUE(q->isEmpty());
    eliminate(*q);
}
