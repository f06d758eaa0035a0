/*
 * Exercises saving, deleting and requerying rows of an open query by their key, on a bank table
 * that starts with A, B and C. The tests share one query: they move it to a row or begin an
 * insert, call an operation, then check which row is current, the query's state and the rows left.
 * Where a failure has to be told to the user, the expected message is registered before the call
 * that shows it.
 */
#include "shared/record_persistence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_module_fixture.h"
#include "platform/ui/db_controls.h"

namespace {

class RecordPersistence : public DataModuleTest {
protected:
    // Banks A, B, C (keys 1, 2, 3), in the list's order.
    RecordPersistence() {
        form_DB->Connessione.execute(
            "insert into Bank (Banca, Annullato) values ('A', false), ('B', false), ('C', false)");
        banks.sql.setText("select * from Bank where Annullato = false order by Banca");
        banks.open();
    }
    // Walks all the rows and then goes back to the starting one if its bookmark still holds, so a
    // test can list the names first and still ask for the current row afterwards.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        auto mark = banks.bookmark();
        for (banks.first(); !banks.eof(); banks.next()) out.push_back(banks.fieldByName("Banca").asString());
        if (banks.bookmarkValid(mark)) banks.gotoBookmark(mark);
        return out;
    }
    std::string current() { return banks.fieldByName("Banca").asString(); }
    // A fatal assertion in a helper leaves only the helper: after a failed locate the test records
    // the failure and goes on from whatever row is current.
    void goTo(const std::string& name) { ASSERT_TRUE(banks.locate("Banca", db::Value(name))); }

    db::Query& banks = form_DB->Table5;
};

TEST_F(RecordPersistence, NewRecordGetsItsKeyAndEndsCurrent) {
    banks.insert();
    banks.fieldByName("Banca").setAsString("Nuova");
    // The key is named in small letters here and read as Id below, so the field name must be
    // accepted in either case.
    EXPECT_TRUE(SalvaNuovoRecord(banks, "id"));
    EXPECT_EQ(current(), "Nuova");
    EXPECT_EQ(banks.fieldByName("Id").asInteger(), 4);
    EXPECT_EQ(banks.sql.text(), "select * from Bank where Annullato = false order by Banca");
    EXPECT_TRUE(backEnd.shownMessages().empty());
}

TEST_F(RecordPersistence, NewRecordWhoseKeyThePostLeavesEmptyGetsItFromTheConnection) {
    const std::string statement = "select Id + 0 as Id, Banca from Bank order by Banca";  // a key it cannot fill
    banks.sql.setText(statement);
    banks.open();
    banks.insert();
    banks.fieldByName("Banca").setAsString("Nuova");
    bool emptyAfterPost = false;
    // Looks at the key at the moment of the post. By the time the save returns the key has been
    // filled in, so only this hook can show that the post itself left it null.
    banks.afterPost = [&emptyAfterPost](db::Query& q) { emptyAfterPost = q.fieldByName("Id").isNull(); };
    EXPECT_TRUE(SalvaNuovoRecord(banks, "Id"));
    EXPECT_TRUE(emptyAfterPost);
    // However the key is recovered, the query must end with its own statement and with its
    // controls enabled.
    EXPECT_EQ(banks.sql.text(), statement);
    EXPECT_EQ(current(), "Nuova");
    EXPECT_EQ(banks.fieldByName("Id").asInteger(), 4);
    EXPECT_FALSE(banks.controlsDisabled());
}

TEST_F(RecordPersistence, NewRecordThatTheStatementExcludesLeavesTheQueryOnItsFirstRow) {
    goTo("C");
    banks.insert();
    banks.fieldByName("Banca").setAsString("Annullata");
    // The row is stored, but the query's where clause leaves it out. The save therefore succeeds
    // with no new row to stand on, and the query ends on A, not on C where the insert began.
    banks.fieldByName("Annullato").setAsBoolean(true);
    EXPECT_TRUE(SalvaNuovoRecord(banks, "ID"));
    EXPECT_EQ(current(), "A");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(RecordPersistence, RefusedNewRecordIsReportedAndStaysPendingAsTyped) {
    goTo("B");
    banks.insert();
    banks.fieldByName("Id").setAsInteger(1);  // taken
    banks.fieldByName("Banca").setAsString("Doppia");
    backEnd.expectMessage("Il record non è stato salvato:\nUNIQUE constraint failed: Bank.Id", ui::IDOK,
                          "Messaggio di errore");
    EXPECT_FALSE(SalvaNuovoRecord(banks, "Id"));
    // The failed post must not drop the insert: the typed values stay in the pending record, so
    // the user can correct them.
    EXPECT_EQ(banks.state(), db::DataSetState::Insert);
    EXPECT_EQ(current(), "Doppia");
    EXPECT_EQ(banks.sql.text(), "select * from Bank where Annullato = false order by Banca");
    EXPECT_FALSE(banks.controlsDisabled());
    // Corrected, it is stored and current.
    banks.fieldByName("Id").clear();
    // The same pending insert is posted again with its key emptied; no second insert() is needed.
    EXPECT_TRUE(SalvaNuovoRecord(banks, "Id"));
    EXPECT_EQ(current(), "Doppia");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C", "Doppia"}));
}

TEST_F(RecordPersistence, SavedRecordStaysInEditState) {
    goTo("B");
    banks.edit();
    banks.fieldByName("Iban").setAsString("IT00");
    EXPECT_TRUE(SalvaRecord(banks, "Id"));
    // The save goes back to edit state with the modified flag cleared, so typing can continue on
    // the same row.
    EXPECT_EQ(banks.state(), db::DataSetState::Edit);
    EXPECT_FALSE(banks.modified());
    // Rereads the rows, so the value checked next is the stored one and not the one left in the
    // edit buffer.
    banks.requery();
    goTo("B");
    EXPECT_EQ(banks.fieldByName("Iban").asString(), "IT00");
}

TEST_F(RecordPersistence, FailedSaveTellsTheUserAndKeepsEveryValueTypedOnTheCard) {
    ui::Form card(app, "frmBanca");
    ui::DBEdit telefono(&card, "txtTelefono", &form_DB->Source5, "Telefono");
    ui::DBEdit saldo(&card, "txtSaldo", &form_DB->Source5, "SaldoInizioAnno");
    ui::DBEdit fax(&card, "txtFax", &form_DB->Source5, "Fax");
    card.show();
    goTo("B");
    ui::test::type(telefono, "051 1");
    ui::test::type(saldo, "cento");
    // Leaving the box tells at once; the others are not taken with it.
    backEnd.expectMessage("'cento' non è un valore numerico valido");
    ui::test::type(fax, "051 2");
    // The save meets the unconverted text again and reports it a second time, now inside its own
    // message. Both messages have to be expected, one for leaving the box and one for the save.
    backEnd.expectMessage("Il record non è stato salvato:\n'cento' non è un valore numerico valido", ui::IDOK,
                          "Messaggio di errore");
    EXPECT_FALSE(SalvaRecord(banks, "Id"));
    EXPECT_EQ(banks.state(), db::DataSetState::Edit);
    EXPECT_EQ(current(), "B");
    for (auto [box, text] : {std::pair{&telefono, "051 1"}, {&saldo, "cento"}, {&fax, "051 2"}})
        EXPECT_EQ(box->text(), text) << box->name();

    saldo.clear();
    ui::test::type(saldo, "100");
    EXPECT_TRUE(SalvaRecord(banks, "Id"));
    // A separate query reads the row from the database, so values still held by the edited one
    // cannot satisfy the checks.
    db::Query stored(&form_DB->Connessione);
    stored.sql.setText("select * from Bank where Banca = 'B'");
    stored.open();
    EXPECT_EQ(stored.fieldByName("Telefono").asString(), "051 1");
    EXPECT_EQ(stored.fieldByName("Fax").asString(), "051 2");
    EXPECT_EQ(stored.fieldByName("SaldoInizioAnno").asInteger(), 100);
}

TEST_F(RecordPersistence, FailedSaveOfARowGoneMeanwhileLeavesTheQueryOnItsFirstRow) {
    goTo("B");
    banks.edit();
    banks.fieldByName("Iban").setAsString("IT00");
    // Only the key changes: the row still exists as 20, but the edited record knows it as 2, and a
    // save by that key finds nothing to update.
    form_DB->Connessione.execute("update Bank set Id = 20 where Banca = 'B'");  // another workstation
    backEnd.expectMessage("Il record non è stato salvato:\nImpossibile salvare: la riga non esiste più nell'archivio",
                          ui::IDOK, "Messaggio di errore");
    EXPECT_FALSE(SalvaRecord(banks, "Id"));
    EXPECT_EQ(current(), "A");
}

TEST_F(RecordPersistence, DeleteLeavesTheRowBefore) {
    // The row before the deleted one becomes current: without B, A. The first row has none before
    // it, so deleting A leaves B. Deleting the only row leaves an empty query, where the name
    // reads as an empty string.
    struct Case {
        std::vector<std::string> start;
        std::string deleted, after;
        std::vector<std::string> left;
    } cases[] = {
        {{"A", "B", "C"}, "B", "A", {"A", "C"}},
        {{"A", "B", "C"}, "C", "B", {"A", "B"}},
        {{"A", "B", "C"}, "A", "B", {"B", "C"}},
        {{"A"}, "A", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deleted + " of " + std::to_string(c.start.size()));
        form_DB->Connessione.execute("delete from Bank");
        // Annullato is not given, yet the rows must pass the query's Annullato = false, so this
        // relies on the column's default.
        for (const auto& n : c.start) form_DB->Connessione.execute("insert into Bank (Banca) values ('" + n + "')");
        banks.requery();
        goTo(c.deleted);
        EliminaRecord(banks, "Id");
        EXPECT_EQ(names(), c.left);
        EXPECT_EQ(current(), c.after);
    }
}

TEST_F(RecordPersistence, DeleteOnAnEmptyQueryChangesNothing) {
    form_DB->Connessione.execute("delete from Bank");
    banks.requery();
    EXPECT_NO_THROW(EliminaRecord(banks, "Id"));
    EXPECT_TRUE(banks.isEmpty());
}

TEST_F(RecordPersistence, RequeryRepositionsOnTheKeyOrStaysOnTheFirstRowWhenItIsGone) {
    goTo("B");
    // The change goes past the open query, so reading 'nuovo' afterwards proves that the rows were
    // fetched again and not merely repositioned.
    form_DB->Connessione.execute("update Bank set Iban = 'nuovo' where Banca = 'B'");
    RiposizionaDopoRequery(banks, "Id");
    EXPECT_EQ(current(), "B");
    EXPECT_EQ(banks.fieldByName("Iban").asString(), "nuovo");

    goTo("C");
    form_DB->Connessione.execute("delete from Bank where Banca = 'C'");
    RiposizionaDopoRequery(banks, "Id");
    EXPECT_EQ(current(), "A");
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(RecordPersistence, RequeryOfARowWithoutAKeyDoesNothing) {
    banks.insert();
    // D shows whether a requery took place: it would appear in the list at the end. The pending
    // insert has no key to return to, so the call must leave both the record and the rows as they
    // are.
    form_DB->Connessione.execute("insert into Bank (Banca) values ('D')");
    RiposizionaDopoRequery(banks, "Id");
    EXPECT_EQ(banks.state(), db::DataSetState::Insert);
    banks.cancel();
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
}

}  // namespace
