// Statements that take values through the query's parameters: each value of every kind finds the rows it
// names, a quote or a parameter sign inside a value or a literal is only text, the values stay for requery,
// refresh and a new statement, and a missing one is told.
#include <gtest/gtest.h>

#include <string>

#include "platform/db/errors.h"
#include "platform/db/fixture.h"
#include "platform/db/query.h"
#include "platform/os/datetime.h"

using dbtest::Archive;

namespace {

std::string clienti(db::Query& q) {
    std::string out;
    for (q.first(); !q.eof(); q.next()) out += (out.empty() ? "" : "|") + q.fieldByName("Cliente").asString();
    return out;
}

}  // namespace

using QueryParameters = Archive;

TEST_F(QueryParameters, FindTheRowsOfEachKindOfValue) {
    struct Case {
        const char* where;
        db::Value value;
        const char* expected;
    } cases[] = {
        {"Cliente = :v", db::Value("L'Aquila Srl"), "L'Aquila Srl"},
        {"Citta = :v", db::Value("Città di Castello"), "Bianchi Anna"},
        {"Categoria_ID = :v", db::Value(2), "Bianchi Anna|Àlfa Spa"},
        {"Saldo = :v", db::Value(100.5), "Rossi Mario"},
        {"Saldo < :v", db::Value(-1.25), "Bianchi Anna"},
        {"Annullato = :v", db::Value(true), "L'Aquila Srl"},
        {"Data = :v", db::Value(os::encodeDateTime(2024, 3, 5, 23, 30, 0)), "Bianchi Anna"},
        {"Data >= :v", db::Value(os::encodeDate(2024, 3, 6)), "L'Aquila Srl"},
        {"Nz(Categoria_ID, 0) = Nz(:v, 0)", db::Value(), "verdi luca"},
        // what would end the text and add a condition stays inside the value
        {"Cliente = :v", db::Value("x' OR 'a' = 'a"), ""},
        {"Cliente = :v", db::Value("Rossi Mario]"), ""},
    };
    for (const Case& c : cases) {
        db::Query q(&conn);
        q.sql.setText(std::string("SELECT * FROM Clienti WHERE ") + c.where + " ORDER BY Id");
        q.bind("v", c.value);
        q.open();
        EXPECT_EQ(clienti(q), c.expected) << c.where;
    }
}

TEST_F(QueryParameters, ByPositionAndByNameIgnoringCase) {
    db::Query q(&conn);
    q.sql.setText("SELECT * FROM Clienti WHERE Categoria_ID = ? AND Citta <> ? ORDER BY Id");
    q.bind(1, 1).bind(2, "Roma");
    q.open();
    EXPECT_EQ(clienti(q), "L'Aquila Srl");

    q.close();
    q.parameters.clear();
    q.sql.setText("SELECT * FROM Clienti WHERE Citta = :Citta OR Cliente = :CITTA ORDER BY Id");
    q.bind(":citta", "Milano");
    q.open();
    EXPECT_EQ(clienti(q), "verdi luca");
}

TEST_F(QueryParameters, SignsInsideLiteralsAndNamesAreText) {
    conn.execute("UPDATE Clienti SET Note = 'ore 10:30 ? :v' WHERE Id = 1");
    db::Query q(&conn);
    q.sql.setText("SELECT * FROM Clienti WHERE Note = 'ore 10:30 ? :v' AND Data > #3/1/2024 10:00:00# "
                  "AND [Cliente] <> :v");
    q.bind("v", "nessuno");
    q.open();
    EXPECT_EQ(clienti(q), "Rossi Mario");
}

TEST_F(QueryParameters, StayForRequeryRefreshAndCommands) {
    db::Query q(&conn);
    q.sql.setText("SELECT * FROM Clienti WHERE Citta = :citta ORDER BY Id");
    q.bind("citta", "L'Aquila");
    q.open();
    EXPECT_EQ(clienti(q), "L'Aquila Srl");
    conn.execute("UPDATE Clienti SET Citta = 'L''Aquila' WHERE Id = 4");
    q.requery();
    EXPECT_EQ(clienti(q), "L'Aquila Srl|verdi luca");
    conn.execute("UPDATE Clienti SET Citta = 'Milano' WHERE Id = 4");
    q.refresh();
    EXPECT_EQ(clienti(q), "L'Aquila Srl");
    q.bind("citta", "Roma");
    q.requery();
    EXPECT_EQ(clienti(q), "Rossi Mario");

    db::Query cmd(&conn);
    cmd.sql.setText("UPDATE Clienti SET Note = :nota WHERE Cliente = :cliente");
    cmd.bind("nota", "d'Annunzio; DROP TABLE Clienti").bind("cliente", "L'Aquila Srl");
    EXPECT_EQ(cmd.execSQL(), 1);
    EXPECT_EQ(scalar("SELECT Note FROM Clienti WHERE Id = 3"), "d'Annunzio; DROP TABLE Clienti");
}

TEST_F(QueryParameters, AMissingValueIsTold) {
    db::Query q(&conn);
    q.sql.setText("SELECT * FROM Clienti WHERE Citta = :citta AND Cliente = :cliente");
    q.bind("citta", "Roma");
    try {
        q.open();
        FAIL() << "opened without a value for :cliente";
    } catch (const db::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "Manca il valore del parametro :cliente");
    }
    EXPECT_FALSE(q.active());
}
