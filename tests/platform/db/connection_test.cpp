/*
 * Checks how connection strings are read and quoted, and how a db::Connection opens, runs
 * statements, reports errors and closes. The first tests work on text alone, where quoting a value
 * and parsing it back must give the same value. The later ones open SQLite files, either small
 * ones made through a raw handle or the filled archive of the fixture. Queries depend on their
 * connection, so the last tests follow them when it is closed, reopened or destroyed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/fixture.h"
#include "platform/db/query.h"

using dbtest::Archive;

TEST(ConnectionString, ReadsTheJetItems) {
    const auto s = db::parseConnectionString(
        "Provider=Microsoft.Jet.OLEDB.4.0;Password=\"\";User ID=amministratore;Data Source=D:\\Dati\\archivio.mdb;"
        "Mode=Share Deny None;Extended Properties=\"\";Jet OLEDB:System database=D:\\Dati\\kyv.mdw;"
        "Jet OLEDB:Registry Path='';Jet OLEDB:Database Password='';Jet OLEDB:Engine Type=5;"
        "Jet OLEDB:Database Locking Mode=1;Jet OLEDB:Create System Database=False;Jet OLEDB:SFP=False");
    EXPECT_EQ(s.provider, "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(s.dataSource, "D:\\Dati\\archivio.mdb");
    EXPECT_EQ(s.userId, "amministratore");
    EXPECT_EQ(s.password, "");
    EXPECT_EQ(s.systemDatabase, "D:\\Dati\\kyv.mdw");
    // Option keys are looked up in lower case, whatever their case in the string, while the values
    // keep theirs.
    EXPECT_EQ(s.options.at("mode"), "Share Deny None");
    EXPECT_EQ(s.options.at("jet oledb:registry path"), "");
    EXPECT_EQ(s.options.at("jet oledb:engine type"), "5");
    // All thirteen items are in the map, including the five that also have a member of their own,
    // such as the provider and the data source.
    EXPECT_EQ(s.options.size(), 13u);
}

TEST(ConnectionString, KeysIgnoreCaseAndValuesMayBeQuoted) {
    // Blanks around keys and values go, but those inside stay: "  x y " gives "x y". A semicolon
    // between quotes does not end the item, a doubled quote stands for one, and the last semicolon
    // adds no empty item.
    const auto s = db::parseConnectionString(
        "  provider = SQLite ; DATA SOURCE = \"/tmp/a;b.mdb\" ;password='it''s';user id=  x y ;");
    EXPECT_EQ(s.provider, "SQLite");
    EXPECT_EQ(s.dataSource, "/tmp/a;b.mdb");
    EXPECT_EQ(s.password, "it's");
    EXPECT_EQ(s.userId, "x y");
    EXPECT_TRUE(db::parseConnectionString("").options.empty());
}

TEST(ConnectionString, QuotedValuesReadBackAsTheyAre) {
    struct Case {
        std::string value;
        std::string item;  // as written into the string
    };
    // A value is quoted if it holds a semicolon or a quote of either kind, or has a blank at an
    // end. An equals sign or an inner blank needs no quotes. Quoting uses double quotes and
    // doubles those inside, so a value of one double quote is written as four.
    const Case cases[] = {
        {"/srv/dati/archivio.mdb", "/srv/dati/archivio.mdb"},
        {"D:\\Dati\\archivio.mdb", "D:\\Dati\\archivio.mdb"},
        {"", ""},
        {"/srv/x;Provider=Evil/archivio.mdb", "\"/srv/x;Provider=Evil/archivio.mdb\""},
        {"/srv/a=b/archivio.mdb", "/srv/a=b/archivio.mdb"},
        {"/srv/l'ufficio/archivio.mdb", "\"/srv/l'ufficio/archivio.mdb\""},
        {"/srv/\"nuovo\"/archivio.mdb", "\"/srv/\"\"nuovo\"\"/archivio.mdb\""},
        {"/srv/Dati Comuni/archivio 2.mdb", "/srv/Dati Comuni/archivio 2.mdb"},
        {" /srv/spazio ", "\" /srv/spazio \""},
        {"'", "\"'\""},
        {"\"", "\"\"\"\""},
        {"se;gr'e=to\" ", "\"se;gr'e=to\"\" \""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(db::quoteConnectionValue(c.value), c.item);
        // The value stands twice between other items, so a wrong quote would swallow or alter a
        // neighbour. Unquoted, "/srv/x;Provider=Evil/archivio.mdb" would end at the semicolon and
        // bring in a second Provider.
        const std::string text = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + db::quoteConnectionValue(c.value) +
                                 ";Password=" + db::quoteConnectionValue(c.value) + ";Mode=Share Deny None";
        const auto s = db::parseConnectionString(text);
        EXPECT_EQ(s.dataSource, c.value);
        EXPECT_EQ(s.password, c.value);
        EXPECT_EQ(s.provider, "Microsoft.Jet.OLEDB.4.0");
        EXPECT_EQ(s.options.size(), 4u);
    }
}

TEST(ConnectionString, MalformedItemsAreRejected) {
    // In order: no equals sign, the same in a later item, an empty key, a quote left open, and
    // text after the closing quote.
    for (const char* text : {"Provider", "Provider=x;Data Source", "=x", "Data Source=\"abc", "Password='a'b"})
        EXPECT_THROW(db::parseConnectionString(text), db::DatabaseError) << text;
}

TEST(ConnectionString, ErrorsDoNotShowThePassword) {
    try {
        // The unquoted semicolon cuts the password to "se" and leaves "greto" as an item without
        // an equals sign. That item causes the error, so the message must not quote it.
        db::parseConnectionString("Provider=SQLite;Password=se;greto;Data Source=x");
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(std::string(e.what()).find("greto"), std::string::npos) << e.what();
    }
}

TEST(ConnectionOpen, RefusesWhatItCannotOpen) {
    dbtest::TempPath text(".txt");
    std::ofstream(text.path) << "not an archive, just some text that is long enough to be a header";
    dbtest::TempPath archive(".mdb");
    {
        sqlite3* h = nullptr;
        sqlite3_open(archive.path.c_str(), &h);
        // SQLite writes the file at the first change, so the table is what turns the path into a
        // real archive.
        dbtest::exec(h, "CREATE TABLE t (a)");
        sqlite3_close(h);
    }
    struct Case { std::string connectionString, message; };
    const Case cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/nessuna/cartella/archivio.mdb",
         "Impossibile trovare il file '/nessuna/cartella/archivio.mdb'."},
        {"Provider=MSDASQL;Data Source=" + archive.path, "Provider"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + text.path, "non è un archivio"},
        // A NUL would cut the name and open another file.
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + archive.path + std::string(1, '\0') + ".vecchio",
         "Impossibile trovare il file"},
        // The workgroup file named beside the archive must exist.
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + archive.path +
             ";User ID=admin;Password=x;Jet OLEDB:System database=/nessuna/cartella/kyv.mdw",
         "kyv.mdw"},
    };
    for (const Case& c : cases) {
        db::Connection conn;
        conn.connectionString = c.connectionString;
        try {
            conn.open();
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << "opened " << c.connectionString;
        } catch (const db::DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_FALSE(conn.connected());
    }
    // Jet does not create a missing archive.
    EXPECT_FALSE(std::filesystem::exists("/nessuna/cartella/archivio.mdb"));
}

TEST_F(Archive, ConnectionIsSetUpForTheArchive) {
    EXPECT_TRUE(conn.connected());
    // SQLite is left not enforcing foreign keys, so a write that breaks a declared reference is
    // not refused by the engine.
    EXPECT_EQ(scalar("PRAGMA foreign_keys"), "0");
    // The text collation of the archive is registered.
    EXPECT_EQ(scalar("SELECT Id FROM Clienti WHERE Citta = 'CITTA DI CASTELLO'"), "2");
    EXPECT_EQ(scalar("SELECT count(*) FROM Clienti WHERE Cliente LIKE 'ROSSI%'"), "1");
}

TEST(ConnectionOpen, SqliteProviderNameIsAccepted) {
    dbtest::TempPath archive(".db");
    sqlite3* h = nullptr;
    sqlite3_open(archive.path.c_str(), &h);
    dbtest::exec(h, "CREATE TABLE t (a)");  // an empty file is no archive
    sqlite3_close(h);
    db::Connection conn;
    conn.connectionString = "Provider=sqlite;Data Source=" + archive.path;
    conn.open();
    EXPECT_TRUE(conn.connected());
    conn.close();
    EXPECT_FALSE(conn.connected());
}

TEST_F(Archive, ExecuteReturnsRowsAffectedAndTheLastKey) {
    EXPECT_EQ(conn.execute("UPDATE Clienti SET Saldo = 0 WHERE Categoria_ID = 1"), 2);
    // A statement that matches no row is no error; it reports 0.
    EXPECT_EQ(conn.execute("DELETE FROM Clienti WHERE Id = 99"), 0);
    EXPECT_EQ(conn.execute("INSERT INTO Clienti (Cliente) VALUES ('Nuovo');"), 1);
    // The fixture's five rows make 6 the next key.
    EXPECT_EQ(conn.lastInsertId(), 6);
    // SQLite has no @@IDENTITY, so the Jet form has to be answered by the query layer. The field
    // is also found as "id" although the statement names it ID.
    auto q = open("SELECT @@IDENTITY as ID;");
    EXPECT_EQ(q->fieldByName("id").asInteger(), 6);
}

TEST_F(Archive, ErrorsCarryTheStatementAndTheArchiveMessage) {
    const std::string bad = "UPDATE Fornitori SET Saldo = 0";
    try {
        conn.execute(bad);
        FAIL();
    } catch (const db::DatabaseError& e) {
        // The statement is carried apart from the message, so a caller can log it without showing
        // it to the user.
        EXPECT_EQ(e.statement(), bad);
        EXPECT_NE(std::string(e.what()).find("no such table: Fornitori"), std::string::npos) << e.what();
    }
    db::Query q(&conn);
    q.sql.add("SELECT Pippo FROM Clienti");
    try {
        q.open();
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(e.statement(), "SELECT Pippo FROM Clienti");
        EXPECT_NE(std::string(e.what()).find("no such column: Pippo"), std::string::npos) << e.what();
    }
    // A failed open leaves the query closed, not half open with no fields.
    EXPECT_FALSE(q.active());
    // A constraint failure on the write surfaces the same way.
    EXPECT_THROW(conn.execute("INSERT INTO Clienti (Id, Cliente) VALUES (1, 'doppio')"), db::DatabaseError);
}

TEST_F(Archive, ClosingTheConnectionClosesItsQueries) {
    auto a = open("SELECT * FROM Clienti");
    auto b = open("SELECT * FROM Categorie");
    conn.close();
    EXPECT_FALSE(a->active());
    EXPECT_FALSE(b->active());
    conn.open();
    // The query keeps its SQL and its link to the connection through the close, so it reopens with
    // nothing set again.
    a->open();
    EXPECT_EQ(a->recordCount(), 5);
}

TEST(ConnectionLifetime, QueryOutlivingItsConnectionIsSafe) {
    dbtest::TempPath archive(".db");
    sqlite3* h = nullptr;
    sqlite3_open(archive.path.c_str(), &h);
    dbtest::exec(h, "CREATE TABLE t (a)");
    sqlite3_close(h);
    auto conn = std::make_unique<db::Connection>();
    conn->connectionString = "Provider=SQLite;Data Source=" + archive.path;
    conn->open();
    db::Query q(conn.get());
    q.sql.add("SELECT a FROM t");
    q.open();
    // The connection is held by pointer so that it can be destroyed while the query still exists.
    // The query must then have dropped its pointer, because its own destructor runs later.
    conn.reset();
    EXPECT_FALSE(q.active());
    EXPECT_EQ(q.connection(), nullptr);
}
