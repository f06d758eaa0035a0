/*
 * Checks that writes grouped in a transaction are kept or undone together, whether they come from
 * SQL statements or from a posted query row. The tests drive the connection directly or through
 * db::Transaction, a scope that rolls back when it is left without commit. They then count the
 * rows of Categorie, which holds two at the start of each test. The last test runs two connections
 * against the same archive to check that their transactions take turns.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/fixture.h"
#include "platform/db/query.h"

using dbtest::Archive;

namespace {

class Transactions : public Archive {
protected:
    std::string count() { return scalar("SELECT count(*) FROM Categorie"); }
    void addCategory(const std::string& name) {
        conn.execute("INSERT INTO Categorie (Descrizione) VALUES ('" + name + "')");
    }
};

}  // namespace

TEST_F(Transactions, CommitKeepsEveryWriteAndRollbackNone) {
    conn.beginTransaction();
    addCategory("Enti");
    conn.execute("UPDATE Clienti SET Categoria_ID = 3 WHERE Id = 4");
    conn.commit();
    EXPECT_EQ(count(), "3");
    EXPECT_EQ(scalar("SELECT Categoria_ID FROM Clienti WHERE Id = 4"), "3");

    conn.beginTransaction();
    addCategory("Altri");
    conn.execute("DELETE FROM Clienti WHERE Id = 4");
    // Undoes the insert and the delete together, so row 4 can still be read below with the value
    // committed earlier.
    conn.rollback();
    EXPECT_EQ(count(), "3");
    EXPECT_EQ(scalar("SELECT Categoria_ID FROM Clienti WHERE Id = 4"), "3");
    EXPECT_EQ(conn.transactionDepth(), 0);
}

// The second statement throws before commit is reached, so unwinding destroys the scope and takes
// the valid insert with it.
TEST_F(Transactions, AScopeLeftByAnErrorUndoesItsWrites) {
    EXPECT_THROW(
        {
            db::Transaction t(conn);
            addCategory("Enti");
            conn.execute("UPDATE NoSuchTable SET x = 1");
            t.commit();
        },
        db::DatabaseError);
    EXPECT_EQ(count(), "2");
    EXPECT_EQ(conn.transactionDepth(), 0);
}

// The depth goes 1, 2, 1 as scopes open and close. The first inner scope loses only "Altri"; the
// second commits "Scuole" into the outer one, whose own commit then keeps it together with "Enti".
TEST_F(Transactions, AnInnerPartRollsBackAlone) {
    db::Transaction outer(conn);
    addCategory("Enti");
    {
        db::Transaction inner(conn);
        addCategory("Altri");
        EXPECT_EQ(conn.transactionDepth(), 2);
    }  // left without commit
    EXPECT_EQ(conn.transactionDepth(), 1);
    {
        db::Transaction inner(conn);
        addCategory("Scuole");
        inner.commit();
    }
    outer.commit();
    EXPECT_EQ(scalar("SELECT group_concat(Descrizione, ',') FROM Categorie"), "Privati,Aziende,Enti,Scuole");
}

TEST_F(Transactions, RowsPostedByAQueryRollBackWithTheRest) {
    auto q = open("SELECT * FROM Categorie");
    conn.beginTransaction();
    q->append();
    q->fieldByName("Descrizione").setAsString("Enti");
    q->post();
    conn.rollback();
    // The query was opened before the transaction began, so it has to read its rows again before
    // its count can be compared with the table.
    q->requery();
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_EQ(count(), "2");
}

TEST_F(Transactions, EndingWhatWasNotBegunIsAnError) {
    EXPECT_THROW(conn.commit(), db::DatabaseError);
    EXPECT_THROW(conn.rollback(), db::DatabaseError);
    db::Transaction t(conn);
    // A commit ends the scope's transaction, so a second one has nothing to end and throws like
    // the bare calls above.
    t.commit();
    EXPECT_THROW(t.commit(), db::DatabaseError);
}

TEST_F(Transactions, ClosingTheConnectionRollsBack) {
    conn.beginTransaction();
    addCategory("Enti");
    conn.close();
    EXPECT_EQ(conn.transactionDepth(), 0);
    conn.open();
    EXPECT_EQ(count(), "2");
}

// Two workstations numbering a new row: the second waits for the first to commit, so both never take the same
// next number.
TEST_F(Transactions, TwoConnectionsNeverTakeTheSameNextNumber) {
    db::Connection other;
    other.connectionString = conn.connectionString;
    other.open();
    auto takeNext = [](db::Connection& c) {
        db::Transaction t(c);
        db::Query q(&c);
        q.sql.add("SELECT max(Categoria_ID) AS Ultimo FROM Clienti");
        q.open();
        const int next = q.fieldByName("Ultimo").asInteger() + 1;
        q.close();
        // Widens the gap between reading the maximum and inserting. If both transactions could
        // read before either wrote, both would insert the same number.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        c.execute("INSERT INTO Clienti (Cliente, Categoria_ID, Annullato) VALUES ('n', " + std::to_string(next) +
                  ", 0)");
        t.commit();
    };
    std::atomic<bool> started{false};
    conn.beginTransaction();  // holds the write lock until the other thread is waiting
    std::thread second([&] {
        started = true;
        takeNext(other);
    });
    while (!started) std::this_thread::yield();
    // The flag only tells that the thread is running; this pause gives it time to reach its own
    // transaction and wait there.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    conn.commit();
    // Either call may get the lock first. With a maximum of 3, one inserts 4 and the other then
    // reads 4 and inserts 5.
    takeNext(conn);
    second.join();
    EXPECT_EQ(scalar("SELECT count(DISTINCT Categoria_ID) FROM Clienti WHERE Cliente = 'n'"), "2");
}
