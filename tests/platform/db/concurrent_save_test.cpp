// Two workstations saving the same row: a save writes only the columns whose value changed, and only where they
// still hold what was read; otherwise it is refused, nothing is written and the typing stays.
#include <gtest/gtest.h>

#include <functional>

#include "platform/db/errors.h"
#include "platform/db/fixture.h"
#include "platform/db/query.h"

using db::DataSetState;
using db::Value;

namespace {

const char* const kChangedElsewhere = "Il record è stato modificato da un'altra postazione: ricaricare la scheda.";

class TwoWorkstations : public dbtest::Archive {
protected:
    void SetUp() override {
        dbtest::Archive::SetUp();
        other.connectionString = conn.connectionString;
        other.open();
    }
    std::unique_ptr<db::Query> openOn(db::Connection& c, const std::string& sql) {
        auto q = std::make_unique<db::Query>(&c);
        q->sql.add(sql);
        q->open();
        return q;
    }
    std::string row1(const std::string& columns) {
        return scalar("SELECT " + columns + " FROM Clienti WHERE Id = 1");
    }
    db::Connection other;
};

using Edit = std::function<void(db::Query&)>;

Edit set(const char* column, Value v) {
    return [column, v](db::Query& q) { q.fieldByName(column).setValue(v); };
}

// Row 1 holds 'Rossi Mario', 'Roma', 1, 100.5, 0, '2024-03-05 10:00:00'. B opens it, A saves its change, then B
// saves its own.
TEST_F(TwoWorkstations, TheSecondSaveIsRefusedOnlyWhereItsColumnsChangedMeanwhile) {
    struct Case {
        const char* what;
        Edit a, b;
        bool refused;
        const char* stored;  // Cliente|Citta|Saldo|Annullato|Data after both
    };
    const Case cases[] = {
        {"other columns", set("Cliente", "Rossi Luigi"), set("Citta", "Napoli"), false,
         "Rossi Luigi|Napoli|100.5|0|2024-03-05 10:00:00"},
        {"the same column", set("Cliente", "Rossi Luigi"), set("Cliente", "Bianchi Mario"), true,
         "Rossi Luigi|Roma|100.5|0|2024-03-05 10:00:00"},
        {"the same value", set("Saldo", 7.25), set("Saldo", 7.25), false,
         "Rossi Mario|Roma|7.25|0|2024-03-05 10:00:00"},
        {"a date", set("Data", "06/03/2024"), set("Data", "07/03/2024"), true,
         "Rossi Mario|Roma|100.5|0|2024-03-06 00:00:00"},
        {"a Yes/No", set("Annullato", true), set("Annullato", false), false,
         "Rossi Mario|Roma|100.5|1|2024-03-05 10:00:00"},  // B assigns what it read: nothing to write
        {"what B assigns unchanged", set("Cliente", "Rossi Luigi"),
         [](db::Query& q) {
             q.fieldByName("Cliente").setAsString("Rossi Mario");
             q.fieldByName("Citta").setAsString("Bari");
         },
         false, "Rossi Luigi|Bari|100.5|0|2024-03-05 10:00:00"},
        {"one of several", set("Citta", "Pisa"),
         [](db::Query& q) {
             q.fieldByName("Cliente").setAsString("Verdi Anna");
             q.fieldByName("Citta").setAsString("Bari");
         },
         true, "Rossi Mario|Pisa|100.5|0|2024-03-05 10:00:00"},
    };
    const char* statements[] = {"SELECT * FROM Clienti ORDER BY Id",
                                "SELECT Clienti.*, Categorie.Descrizione FROM Clienti LEFT JOIN Categorie ON "
                                "Categorie.Id = Clienti.Categoria_ID ORDER BY Clienti.Id"};
    for (const char* statement : statements) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " / " + statement);
            conn.execute(
                "UPDATE Clienti SET Cliente = 'Rossi Mario', Citta = 'Roma', Saldo = 100.5, Annullato = 0, "
                "Data = '2024-03-05 10:00:00' WHERE Id = 1");
            auto b = openOn(other, statement);
            b->fieldByName("Cliente").asString();  // B shows the row
            auto a = openOn(conn, statement);
            a->edit();
            c.a(*a);
            a->post();
            b->edit();
            c.b(*b);
            if (c.refused) {
                try {
                    b->post();
                    ADD_FAILURE() << "saved";
                } catch (const db::RowChangedError& e) {
                    EXPECT_STREQ(e.what(), kChangedElsewhere);
                }
                EXPECT_EQ(b->state(), DataSetState::Edit);
                EXPECT_TRUE(b->modified());
                b->cancel();
            } else {
                EXPECT_NO_THROW(b->post());
            }
            EXPECT_EQ(row1("Cliente || '|' || Citta || '|' || Saldo || '|' || Annullato || '|' || Data"), c.stored);
        }
    }
}

TEST_F(TwoWorkstations, TheRefusedTypingStaysAndIsSavedAfterAReload) {
    auto b = openOn(other, "SELECT * FROM Clienti ORDER BY Id");
    conn.execute("UPDATE Clienti SET Cliente = 'Rossi Luigi' WHERE Id = 1");
    b->edit();
    b->fieldByName("Cliente").setAsString("Bianchi Mario");
    EXPECT_THROW(b->post(), db::RowChangedError);
    EXPECT_EQ(b->fieldByName("Cliente").asString(), "Bianchi Mario");
    EXPECT_EQ(row1("Cliente"), "Rossi Luigi");
    b->cancel();
    b->requery();
    EXPECT_EQ(b->fieldByName("Cliente").asString(), "Rossi Luigi");
    b->edit();
    b->fieldByName("Cliente").setAsString("Bianchi Mario");
    b->post();
    EXPECT_EQ(row1("Cliente"), "Bianchi Mario");
}

// A row inserted through the query holds the archive's defaults for the columns it left out: changing one of
// them later is no conflict, though the query never read it.
TEST_F(TwoWorkstations, ARowInsertedHereIsSavedAgainOverTheDefaultsTheArchiveGave) {
    dbtest::exec(conn.handle(), "CREATE TABLE Voci (Id INTEGER PRIMARY KEY AUTOINCREMENT, Nome VARCHAR(20), "
                                "Creata VARCHAR(20) DEFAULT CURRENT_TIMESTAMP, Attiva BIT)");
    auto q = openOn(conn, "SELECT * FROM Voci");
    q->append();
    q->fieldByName("Nome").setAsString("prima");
    q->post();
    q->edit();
    q->fieldByName("Attiva").setAsBoolean(true);
    q->fieldByName("Creata").setAsString("01/02/2024");
    EXPECT_NO_THROW(q->post());
    EXPECT_EQ(scalar("SELECT Nome || '|' || Attiva || '|' || Creata FROM Voci"), "prima|1|01/02/2024");
    // Once written, the column is known: another workstation's change to it is told.
    other.execute("UPDATE Voci SET Creata = 'altra'");
    q->edit();
    q->fieldByName("Creata").setAsString("terza");
    EXPECT_THROW(q->post(), db::RowChangedError);
}

// A statement kept prepared by the connection describes the table as it is now, after a column was added.
TEST_F(TwoWorkstations, AStatementPreparedBeforeAColumnWasAddedSeesTheNewColumn) {
    openOn(conn, "SELECT * FROM Categorie")->close();
    EXPECT_EQ(openOn(conn, "SELECT * FROM Categorie")->fieldCount(), 2);
    conn.execute("ALTER TABLE Categorie ADD COLUMN Colore LONG");
    auto q = openOn(conn, "SELECT * FROM Categorie");
    EXPECT_EQ(q->fieldCount(), 3);
    q->edit();
    q->fieldByName("Colore").setAsInteger(4);
    q->post();
    EXPECT_EQ(scalar("SELECT Colore FROM Categorie WHERE Id = 1"), "4");
}

}  // namespace
