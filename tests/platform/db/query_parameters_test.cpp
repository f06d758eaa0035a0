// Statements that take values through the query's parameters: each value of every kind finds the rows it
// names, a quote or a parameter sign inside a value or a literal is only text, the values stay for requery,
// refresh and a new statement, and a missing one is told.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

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

namespace {

// Every statement text SQLite runs on the connection, as it was prepared (placeholders unexpanded).
class StatementLog {
public:
    explicit StatementLog(sqlite3* h) : h_(h) { sqlite3_trace_v2(h_, SQLITE_TRACE_STMT, &StatementLog::traced, this); }
    ~StatementLog() { sqlite3_trace_v2(h_, 0, nullptr, nullptr); }
    const std::vector<std::string>& texts() const { return texts_; }
    bool anyHolds(const std::string& piece) const {
        for (const std::string& t : texts_)
            if (t.find(piece) != std::string::npos) return true;
        return false;
    }

private:
    static int traced(unsigned, void* self, void* statement, void*) {
        if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement)))
            static_cast<StatementLog*>(self)->texts_.push_back(sql);
        return 0;
    }
    sqlite3* h_;
    std::vector<std::string> texts_;
};

}  // namespace

// A hostile value never reaches the archive as text: opening, re-reading, locating, filtering, summing and
// commands all bind it, and it finds only the rows that hold it exactly.
TEST_F(QueryParameters, HostileValuesStayValues) {
    const struct {
        const char* value;
        const char* expected;
    } cases[] = {
        {"' or '1'='1", ""},
        {"x'); DELETE FROM Clienti; --", ""},
        {"Roma' OR Citta <> '", ""},
        {"L'Aquila", "L'Aquila Srl"},
    };
    for (const auto& c : cases) {
        StatementLog log(conn.handle());
        db::Query q(&conn);
        q.sql.setText("SELECT * FROM Clienti WHERE Citta = :citta ORDER BY Id");
        q.bind("citta", c.value);
        q.open();
        EXPECT_EQ(clienti(q), c.expected) << c.value;
        q.requery();
        q.refresh();
        EXPECT_EQ(q.locate("Cliente", db::Value("L'Aquila Srl")), *c.expected != 0) << c.value;
        q.setFilter("Saldo >= 0");
        EXPECT_EQ(q.sums({"Saldo"})[0].isNull(), *c.expected == 0) << c.value;

        db::Query cmd(&conn);
        cmd.sql.setText("UPDATE Clienti SET Note = :nota WHERE Citta = :citta");
        cmd.bind("nota", c.value).bind("citta", c.value);
        EXPECT_EQ(cmd.execSQL(), *c.expected ? 1 : 0) << c.value;
        EXPECT_EQ(conn.execute("DELETE FROM Categorie WHERE Descrizione = :d", {{"d", c.value}}), 0) << c.value;

        EXPECT_FALSE(log.anyHolds(c.value)) << c.value;
        EXPECT_TRUE(log.anyHolds("Citta = :jt1")) << c.value;
        EXPECT_EQ(scalar("SELECT count(*) FROM Clienti"), "5") << c.value;
        EXPECT_EQ(scalar("SELECT count(*) FROM Categorie"), "2") << c.value;
    }
    EXPECT_EQ(scalar("SELECT Note FROM Clienti WHERE Id = 3"), "L'Aquila");
}

// Past the first rows a query reads the keys and then the rows by key, and the archive answers locate, filters
// and sums: each of those statements takes the same values.
TEST_F(QueryParameters, EveryReadingOfAStatementReadByKeysTakesTheValues) {
    conn.beginTransaction();
    for (int i = 0; i < 300; ++i)
        conn.execute("INSERT INTO Clienti (Cliente, Citta, Saldo) VALUES (:c, :citta, :s)",
                     {{"c", "Cliente " + std::to_string(i)}, {"citta", i % 3 ? "Bari" : "Bari'"}, {"s", i}});
    conn.commit();
    db::Query q(&conn);
    q.sql.setText("SELECT * FROM Clienti WHERE Citta = ? AND Saldo >= ? ORDER BY Cliente");
    q.bind(1, "Bari'").bind(2, 30);
    q.open();
    EXPECT_EQ(q.recordCount(), 90);
    q.last();
    EXPECT_EQ(q.fieldByName("Cliente").asString(), "Cliente 99");
    EXPECT_TRUE(q.locate("Cliente", db::Value("Cliente 150")));
    EXPECT_FALSE(q.locate("Cliente", db::Value("Cliente 151")));
    EXPECT_EQ(q.recNoOf("Id", q.fieldByName("Id").value()), q.recNo());
    q.setFilter("Saldo < 60");
    EXPECT_EQ(q.recordCount(), 10);
    EXPECT_DOUBLE_EQ(q.sums({"Saldo"})[0].asFloat(), 30 + 33 + 36 + 39 + 42 + 45 + 48 + 51 + 54 + 57);
}

// The translator moves a joined UPDATE's ON condition after SET: each value stays with its own place.
TEST_F(QueryParameters, ValuesKeepTheirPlacesWhereTheTranslatorMovesClauses) {
    db::Query cmd(&conn);
    cmd.sql.setText("UPDATE Clienti INNER JOIN Categorie ON (Clienti.Categoria_ID = Categorie.Id AND "
                    "Categorie.Descrizione = ?) SET Clienti.Note = ?");
    cmd.bind(1, "Aziende").bind(2, "nota'");
    EXPECT_EQ(cmd.execSQL(), 2);
    EXPECT_EQ(scalar("SELECT group_concat(Id) FROM Clienti WHERE Note = 'nota'''"), "2,5");
}

// Jet's "&": a text value is taken as it is, like a text literal, even when it reads like a stored date; a date
// value is written as a date literal is.
TEST_F(QueryParameters, ConcatenatedValuesReadAsTheirLiterals) {
    db::Query q(&conn);
    q.sql.setText("SELECT :t & '' AS T, :d & '' AS D, #3/5/2024 10:00:00# & '' AS L, :n & 'x' AS N FROM Clienti "
                  "WHERE Id = 1");
    q.bind("t", "2024-03-05 10:00:00").bind("d", os::encodeDateTime(2024, 3, 5, 10, 0, 0)).bind("n", db::Value());
    q.open();
    EXPECT_EQ(q.fieldByName("T").asString(), "2024-03-05 10:00:00");
    EXPECT_EQ(q.fieldByName("D").asString(), q.fieldByName("L").asString());
    EXPECT_EQ(q.fieldByName("N").asString(), "x");
}

// Two queries on one statement text share what the connection keeps prepared, each with its own values.
TEST_F(QueryParameters, QueriesOnOneTextKeepTheirOwnValues) {
    db::Query roma(&conn), milano(&conn);
    for (auto [q, citta] : {std::pair{&roma, "Roma"}, std::pair{&milano, "Milano"}}) {
        q->sql.setText("SELECT * FROM Clienti WHERE Citta = :citta ORDER BY Id");
        q->bind("citta", citta);
        q->open();
    }
    EXPECT_EQ(clienti(milano), "verdi luca");
    EXPECT_EQ(clienti(roma), "Rossi Mario");
    roma.bind("citta", "Milano");
    milano.requery();
    EXPECT_EQ(clienti(roma), "Rossi Mario");  // a value changes a query's rows at its next reading
    roma.requery();
    EXPECT_EQ(clienti(roma), "verdi luca");
}
