// An archive file that refuses: empty, not an archive, read-only, locked by another connection, or on a full
// disk. The user is told in Italian which file and what to do, and the row being saved stays as typed.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "platform/db/errors.h"
#include "platform/db/fixture.h"
#include "platform/db/query.h"

using dbtest::Archive;

namespace {

// Only db::DatabaseError becomes text; another exception type passes through and fails the test.
// When nothing is thrown, the text "no error" makes the callers' searches for a message fail in a
// readable way.
std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const db::DatabaseError& e) {
        return e.what();
    }
    return "no error";
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The message of opening the archive as a user without rights beyond the file's mode: root would be let
// write anything, so then the opening runs in a child process that gives up root first.
std::string openMessageAsOrdinaryUser(const std::string& connectionString) {
    // The connection is made inside the lambda, so in the forked case it is opened wholly in the
    // child. A SQLite handle must not be carried across a fork.
    auto attempt = [&] {
        db::Connection conn;
        conn.connectionString = connectionString;
        return errorOf([&] { conn.open(); });
    };
    if (::geteuid() != 0) return attempt();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "pipe";
    const pid_t child = ::fork();
    // The child ends with _exit, so it neither returns into the test runner nor flushes output
    // buffers copied from the parent.
    if (child == 0) {
        ::close(pipeFds[0]);
        // The group goes first: once the user is no longer root, the process may not change its
        // group. The word "setuid" tells the caller that the switch was refused.
        std::string message = ::setgid(65534) == 0 && ::setuid(65534) == 0 ? attempt() : "setuid";
        (void)!::write(pipeFds[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string message;
    char buffer[512];
    // The loop ends when the pipe has no writer left, which is why the parent closes its own write
    // end first. Reading comes before waitpid because a child blocked on a full pipe would not
    // exit.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return message;
}

}  // namespace

TEST(ArchiveFaults, AnEmptyFileOrOneThatIsNotAnArchiveIsNamedAndLeftAsItWas) {
    struct Case {
        std::string content;
        std::string message;
    };
    const Case cases[] = {
        {"", "è vuoto: non è un archivio"},
        {std::string(600, 'x'), "non è un archivio o è danneggiato"},
        {"PK\x03\x04 un file compresso, non un archivio, di una certa lunghezza per passare l'intestazione",
         "non è un archivio o è danneggiato"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        dbtest::TempPath file(".mdb");
        // The stream is a temporary destroyed at the end of this statement, so the bytes are on
        // file before the connection opens it.
        std::ofstream(file.path, std::ios::binary) << c.content;
        db::Connection conn;
        conn.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.path;
        const std::string message = errorOf([&] { conn.open(); });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_NE(message.find("'" + file.path + "'"), std::string::npos) << message;
        EXPECT_FALSE(conn.connected());
        // SQLite takes an empty file for a new database and would fill it at the first write, so
        // the bytes are compared as well as the message.
        EXPECT_EQ(fileBytes(file.path), c.content);
    }
}

TEST_F(Archive, AReadOnlyArchiveIsRefusedAtOpeningWithItsName) {
    conn.close();
    // Mode 0444 takes the write right from the owner too, so the refusal does not depend on who
    // owns the file.
    ASSERT_EQ(::chmod(file.path.c_str(), 0444), 0);
    const std::string message = openMessageAsOrdinaryUser(conn.connectionString);
    if (message == "setuid") GTEST_SKIP() << "no other user to run as";
    EXPECT_NE(message.find("L'archivio '" + file.path + "' è di sola lettura"), std::string::npos) << message;
    EXPECT_NE(message.find("Rendere scrivibili il file e la sua cartella"), std::string::npos) << message;
    ::chmod(file.path.c_str(), 0644);
}

TEST_F(Archive, ALockedArchiveKeepsTheEditAndSavesOnceReleased) {
    // Both the post and the execute below run into the lock; each wait is limited to 50 ms.
    sqlite3_busy_timeout(conn.handle(), 50);
    auto q = open("SELECT * FROM Clienti ORDER BY Id");
    q->edit();
    q->fieldByName("Cliente").setAsString("Rossi Mario e figli");

    // Another workstation holds the archive.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.path.c_str(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once, without a write. The COMMIT below therefore changes
    // no data and just releases it.
    dbtest::exec(other, "BEGIN EXCLUSIVE");
    const std::string message = errorOf([&] { q->post(); });
    EXPECT_NE(message.find("L'archivio '" + file.path + "' è bloccato da un'altra postazione"), std::string::npos)
        << message;
    EXPECT_NE(message.find("Riprovare tra poco"), std::string::npos) << message;
    EXPECT_EQ(q->state(), db::DataSetState::Edit);
    EXPECT_EQ(q->fieldByName("Cliente").asString(), "Rossi Mario e figli");
    EXPECT_NE(errorOf([&] { conn.execute("UPDATE Clienti SET Saldo = 0"); }).find("è bloccato"), std::string::npos);

    dbtest::exec(other, "COMMIT");
    sqlite3_close(other);
    // The same post is repeated with nothing typed again: the edit kept by the query is enough.
    q->post();
    EXPECT_EQ(scalar("SELECT Cliente FROM Clienti WHERE Id = 1"), "Rossi Mario e figli");
}

TEST_F(Archive, AFullDiskKeepsTheNewRowAndSavesOnceThereIsRoom) {
    // With the limit set to the present size, SQLite reports a full disk as soon as a write needs
    // one more page.
    dbtest::exec(conn.handle(), "PRAGMA max_page_count = " + scalar("PRAGMA page_count"));
    auto q = open("SELECT * FROM Clienti ORDER BY Id");
    q->insert();
    q->fieldByName("Cliente").setAsString("Nuovo cliente");
    // The long note makes sure that new pages are needed; a short row might fit in the free space
    // of an existing page.
    q->fieldByName("Note").setAsString(std::string(20000, 'n'));
    const std::string message = errorOf([&] { q->post(); });
    EXPECT_NE(message.find("Il disco dell'archivio '" + file.path + "' è pieno: la modifica non è stata salvata"),
              std::string::npos)
        << message;
    EXPECT_EQ(q->state(), db::DataSetState::Insert);
    EXPECT_EQ(q->fieldByName("Cliente").asString(), "Nuovo cliente");
    // The count runs on the connection that failed, so it would also show a row left half saved
    // there.
    EXPECT_EQ(scalar("SELECT count(*) FROM Clienti"), "5");

    dbtest::exec(conn.handle(), "PRAGMA max_page_count = 1000000");
    q->post();
    EXPECT_EQ(scalar("SELECT count(*) FROM Clienti WHERE Cliente = 'Nuovo cliente'"), "1");
}

TEST_F(Archive, AnArchiveThatTurnsReadOnlyKeepsTheEdit) {
    dbtest::exec(conn.handle(), "PRAGMA query_only = 1");  // as a share that became read-only
    auto q = open("SELECT * FROM Clienti ORDER BY Id");
    q->edit();
    q->fieldByName("Saldo").setAsFloat(7);
    const std::string message = errorOf([&] { q->post(); });
    EXPECT_NE(message.find("L'archivio '" + file.path + "' è di sola lettura: la modifica non è stata salvata"),
              std::string::npos)
        << message;
    EXPECT_EQ(q->state(), db::DataSetState::Edit);
    EXPECT_EQ(q->fieldByName("Saldo").asFloat(), 7);
    // The archive still holds 100.5 while the field shows 7: the typed value lives in the query
    // alone.
    EXPECT_EQ(scalar("SELECT Saldo FROM Clienti WHERE Id = 1"), "100.5");
    // A statement the archive rejects for what it says keeps the archive's own words.
    dbtest::exec(conn.handle(), "PRAGMA query_only = 0");
    EXPECT_NE(errorOf([&] { conn.execute("UPDATE Fornitori SET Saldo = 0"); }).find("no such table: Fornitori"),
              std::string::npos);
}
