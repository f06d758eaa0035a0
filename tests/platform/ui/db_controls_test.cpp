// Data-aware controls on a small archive: editing the current row, the lookup box, the grid's selection.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/db/connection.h"
#include "platform/db/jet_types.h"
#include "platform/db/sqlite_functions.h"
#include "platform/ui/application.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/test_back_end.h"
#include "platform/ui/test_db.h"

namespace {

using namespace ui;
using db::JetType;

// Runs statements whose rows are not needed and turns a failure into an exception that quotes the
// SQL.
void exec(sqlite3* h, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        // The message is copied before sqlite3_free() releases it, and it may be null when SQLite
        // had none to give.
        std::string message = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(message + " in " + sql);
    }
}

// Builds one column definition for CREATE TABLE from a Jet type; a size of 0 serves the types that
// have no length.
std::string col(const char* name, JetType type, int size = 0) {
    return std::string(name) + " " + db::sqliteColumnType(type, size);
}

struct BankCard : Form {
    BankCard(Application& app, db::DataSource& banks, db::DataSource& towns) : Form(app, "AnaBanca") {
        conventions = {.focusColour = true, .arrowKeys = true, .marksModified = true};
        // The fields and the list source are set before the data source, so the lookup has all it
        // needs to turn a key into text once a row arrives.
        DBLookupComboBox1.setDataField("Comune");
        DBLookupComboBox1.keyField = "Comune";
        DBLookupComboBox1.listField = "Comune";
        DBLookupComboBox1.setListSource(&towns);
        DBLookupComboBox1.setDataSource(&banks);
        DBEdit28.numeric = true;
    }
    // The edits, the check box and the grid are created unbound; the fixture gives them their
    // source afterwards.
    DBEdit DBEdit1{this, "DBEdit1", nullptr, "Banca"};
    DBLookupComboBox DBLookupComboBox1{this, "DBLookupComboBox1"};
    DBEdit DBEdit7{this, "DBEdit7", nullptr, "Cap"};
    DBEdit DBEdit28{this, "DBEdit28", nullptr, "SaldoInizioAnno"};
    DBCheckBox chkAnnullato{this, "chkAnnullato", nullptr, "Annullato", "Annullato"};
    DBGrid DBGrid1{this, "DBGrid1"};
};

// Each test gets a fresh archive file. A raw SQLite handle builds it, then the program's own
// connection opens it, with Table5 holding the banks, Table8 the towns, and the card bound to both
// through their sources.
class DBControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &h), SQLITE_OK);
        db::registerJetFunctions(h);
        exec(h, "CREATE TABLE Bank (" + col("Id", JetType::Counter) + ", " + col("Banca", JetType::Text, 50) + ", " +
                    col("Comune", JetType::Text, 50) + ", " + col("Cap", JetType::Text, 5) + ", " +
                    col("SaldoInizioAnno", JetType::Double) + ", " + col("Annullato", JetType::YesNo) + ", " +
                    col("Foto", JetType::Binary) + ")");
        exec(h, "CREATE TABLE Comuni (" + col("Id", JetType::Counter) + ", " + col("Comune", JetType::Text, 50) +
                    ", " + col("Cap", JetType::Text, 5) + ")");
        // The three banks differ on purpose: the first has every value the tests read, the second
        // a balance of zero, the third neither postal code nor balance. Sorted by name they keep
        // this order, so row numbers and insertion order agree.
        exec(h, "INSERT INTO Bank (Banca, Comune, Cap, SaldoInizioAnno, Annullato) VALUES "
                "('Banca Etruria', 'Arezzo', '52100', 100.5, 0), ('Cassa Rurale', 'Roma', '00100', 0, 0),"
                "('Unicredit', 'Milano', NULL, NULL, 0)");
        // The towns get the keys Roma 1, Arezzo 2, Milano 3, while the query lists them as Arezzo,
        // Milano, Roma, so a key cannot pass for a position. Milano has no postal code.
        exec(h, "INSERT INTO Comuni (Comune, Cap) VALUES ('Roma', '00100'), ('Arezzo', '52100'), ('Milano', NULL)");
        // The building handle is closed before the connection opens the same file.
        sqlite3_close(h);
        conn.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;User ID=admin;Data Source=" + file;
        conn.open();
        Table5.sql.add("select * from Bank order by Banca");
        Table5.open();
        Table8.sql.add("select * from Comuni order by Comune");
        Table8.open();
        card = std::make_unique<BankCard>(app, Source5, Source8);
        for (DBEdit* e : {&card->DBEdit1, &card->DBEdit7, &card->DBEdit28}) e->setDataSource(&Source5);
        card->chkAnnullato.setDataSource(&Source5);
        card->DBGrid1.setDataSource(&Source5);
        card->show();
    }
    void TearDown() override {
        // The card goes first because its controls are bound to the queries; then the queries
        // close before their connection, and the file is removed last.
        card.reset();
        Table5.close();
        Table8.close();
        conn.close();
        std::filesystem::remove(file);
    }
    // A column of the archive's row, read afresh.
    db::Value storedValue(const std::string& column, const std::string& banca) {
        // A query of its own leaves the position and state of Table5 as the test put them.
        db::Query q(&conn);
        q.sql.add("select " + column + " from Bank where Banca = '" + banca + "'");
        q.open();
        // A missing bank throws, so it cannot be mistaken for a column that is null.
        if (q.isEmpty()) throw std::runtime_error("no bank " + banca);
        return q.fields(0).value();
    }
    // Gives null as "NULL", distinct from an empty text, and numbers with the decimal comma.
    std::string stored(const std::string& column, const std::string& banca) {
        db::Value v = storedValue(column, banca);
        return v.isNull() ? "NULL" : v.asString();
    }

    // The process number in the name keeps test programs running at the same time out of each
    // other's archive.
    std::string file =
        (std::filesystem::temp_directory_path() / ("ui_db_" + std::to_string(getpid()) + ".mdb")).string();
    // The queries take the address of the connection and the sources that of the queries, so this
    // order of declaration has to stay. The card comes last and is built in SetUp(), once the
    // queries are open.
    db::Connection conn;
    db::Query Table5{&conn, "Table5"};
    db::Query Table8{&conn, "Table8"};
    db::DataSource Source5{&Table5};
    db::DataSource Source8{&Table8};
    test::TestBackEnd backEnd;
    Application app{backEnd};
    std::unique_ptr<BankCard> card;
};

TEST_F(DBControlsTest, EditsShowTheCurrentRowAndWriteTypedText) {
    EXPECT_EQ(card->DBEdit1.text(), "Banca Etruria");
    EXPECT_EQ(card->DBEdit28.text(), "100,5");
    Table5.next();
    EXPECT_EQ(card->DBEdit1.text(), "Cassa Rurale");

    // The first typed key puts the query in edit state, but the text stays in the box until it is
    // left, so the field still has the old name.
    test::type(card->DBEdit1, " Spa");
    EXPECT_EQ(Table5.state(), db::DataSetState::Edit);
    EXPECT_EQ(Table5.fieldByName("Banca").asString(), "Cassa Rurale");  // not pushed yet
    test::focus(card->DBEdit7);                                            // leaving the box pushes
    EXPECT_EQ(Table5.fieldByName("Banca").asString(), "Cassa Rurale Spa");
    Table5.post();
    EXPECT_EQ(stored("Banca", "Cassa Rurale Spa"), "Cassa Rurale Spa");

    // Moving off posts a pending change, pushed from the box that still has the focus.
    test::type(card->DBEdit28, "5");
    // The box has not been left, so prior() must first take its text into the field, then post the
    // row, then move. Otherwise the typed balance would be lost.
    Table5.prior();
    EXPECT_EQ(stored("SaldoInizioAnno", "Cassa Rurale Spa"), "5");
    // The box shows the first bank's balance again, not the text typed on the row just left.
    EXPECT_EQ(card->DBEdit28.text(), "100,5");

    // A text column takes no more than its size.
    test::type(card->DBEdit7, "123");
    // The column holds 5 characters and "52100" fills it, so all three typed digits are dropped.
    EXPECT_EQ(card->DBEdit7.text(), "52100");
}

TEST_F(DBControlsTest, NewRowTakesDecimalCommaAndEmptiedBoxIsNull) {
    Table5.append();
    EXPECT_EQ(card->DBEdit1.text(), "");
    test::type(card->DBEdit1, "Banca Nuova");
    test::type(card->DBEdit28, "12.5");
    EXPECT_EQ(card->DBEdit28.text(), "12,5");
    test::type(card->DBEdit7, "1");
    // The box has been typed in and emptied again; the row must store null for it and not an empty
    // text.
    test::pressKey(card->DBEdit7, Key::Backspace);
    Table5.post();
    // The point was typed as a comma and read back as a number; the text form of the stored value
    // has the comma too.
    EXPECT_EQ(stored("SaldoInizioAnno", "Banca Nuova"), "12,5");
    EXPECT_EQ(stored("Cap", "Banca Nuova"), "NULL");
}

TEST_F(DBControlsTest, ReadOnlyBoxLeavesTheRowAlone) {
    card->DBEdit1.readOnly = true;
    test::type(card->DBEdit1, "x");
    // The refused key does not even start an edit, so no row is left waiting to be posted.
    EXPECT_EQ(Table5.state(), db::DataSetState::Browse);
    EXPECT_EQ(card->DBEdit1.text(), "Banca Etruria");
}

TEST_F(DBControlsTest, CheckBoxStoresTrueAndFalse) {
    EXPECT_FALSE(card->chkAnnullato.checked());
    test::click(card->chkAnnullato);
    EXPECT_EQ(Table5.state(), db::DataSetState::Edit);
    // A click writes to the field at once, unlike the text boxes, which wait until they are left.
    EXPECT_TRUE(Table5.fieldByName("Annullato").asBoolean());
    Table5.post();
    EXPECT_TRUE(storedValue("Annullato", "Banca Etruria").asBoolean());
    // Moving away and back shows that the box follows the row and does not keep its last state.
    Table5.next();
    EXPECT_FALSE(card->chkAnnullato.checked());
    Table5.prior();
    EXPECT_TRUE(card->chkAnnullato.checked());
}

TEST_F(DBControlsTest, LookupShowsChoosesAndClears) {
    DBLookupComboBox& box = card->DBLookupComboBox1;
    EXPECT_EQ(box.text(), "Arezzo");
    EXPECT_EQ(Table8.fieldByName("Comune").asString(), "Arezzo");  // the list's row follows the key
    EXPECT_EQ(box.listItems(), (std::vector<std::string>{"Arezzo", "Milano", "Roma"}));

    // The card's handler copies the chosen town's postal code when it has one.
    int clicks = 0;
    // By the time this runs, the box has moved the towns' query to the chosen row, so Table8 can
    // be asked for the other columns of that town.
    box.onClick = [&] {
        ++clicks;
        // The null check is what leaves the old postal code in place when Milano is chosen.
        if (!Table8.fieldByName("Cap").isNull()) Table5.fieldByName("Cap").setValue(Table8.fieldByName("Cap").value());
    };
    // The box clears itself only because this handler asks it to; the postal code belongs to the
    // same choice and is emptied with it.
    box.onKeyDown = [&](Key& key, ShiftState) {
        if (key == Key::Backspace || key == Key::Delete) {
            box.clearValue();
            Table5.fieldByName("Cap").clear();
        }
    };
    card->modified = false;
    test::choose(box, "Roma");
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(card->modified);
    EXPECT_EQ(Table5.state(), db::DataSetState::Edit);
    EXPECT_EQ(Table5.fieldByName("Comune").asString(), "Roma");
    EXPECT_EQ(Table8.fieldByName("Comune").asString(), "Roma");
    // The code written to the field by the handler shows in the other box at once, before any
    // post.
    EXPECT_EQ(card->DBEdit7.text(), "00100");
    EXPECT_EQ(box.text(), "Roma");

    test::choose(box, "Milano");  // no postal code: the previous one stays
    EXPECT_EQ(card->DBEdit7.text(), "00100");

    card->modified = false;
    test::pressKey(box, Key::Delete);
    // Clearing by key counts as a change by the user, just as choosing does.
    EXPECT_TRUE(card->modified);
    EXPECT_TRUE(Table5.fieldByName("Comune").isNull());
    EXPECT_EQ(box.text(), "");
    Table5.post();
    EXPECT_EQ(stored("Comune", "Banca Etruria"), "NULL");

    // Moving the bound query shows the new row's key.
    Table5.next();
    // The second bank's town is Roma, and the box finds it although the previous row left it
    // without a key.
    EXPECT_EQ(box.text(), "Roma");
    EXPECT_THROW(test::choose(box, "Napoli"), PassThroughError);
}

// Another form adds a row to the list's query and deletes it again (a new town cancelled on its card): the
// lookup shows its key's text again but leaves the list's query on the row that form works on, so the
// delete takes the new row and no other.
TEST_F(DBControlsTest, LookupDoesNotMoveItsListWhenTheListsRowsChange) {
    DBLookupComboBox& box = card->DBLookupComboBox1;
    EXPECT_EQ(box.text(), "Arezzo");
    // Inserting and posting leaves Table8 on the new row, the one the delete below is meant for.
    Table8.insert();
    Table8.fieldByName("Comune").setAsString("Zagarolo");
    Table8.post();
    EXPECT_EQ(Table8.fieldByName("Comune").asString(), "Zagarolo");
    EXPECT_EQ(box.text(), "Arezzo");
    Table8.deleteRecord();
    EXPECT_EQ(Table8.recordCount(), 3);
    // The count alone proves little, as four rows less any one make three. Had the box moved the
    // query back to its key, the delete would have taken Arezzo, and this search would fail.
    EXPECT_TRUE(Table8.locate("Comune", db::Value("Arezzo")));
    EXPECT_EQ(box.text(), "Arezzo");
}

// Rows read whole (by statements giving more than a key and a value) on the connection while it lives.
struct RowsRead {
    // SQLite calls the callback for each row a statement yields on this connection and hands back
    // the address of the counter. The object must therefore stay where it was built, and a second
    // trace on the same connection would replace this one.
    explicit RowsRead(sqlite3* h) : h(h) {
        sqlite3_trace_v2(
            h, SQLITE_TRACE_ROW,
            [](unsigned, void* self, void* st, void*) {
                // The towns have three columns, so a row read whole counts, while a search
                // returning just a key and its text does not.
                if (sqlite3_column_count(static_cast<sqlite3_stmt*>(st)) > 2) ++*static_cast<long*>(self);
                return 0;
            },
            &rows);
    }
    // The trace is switched off before the counter disappears, or the next row read would write to
    // a dead object.
    ~RowsRead() { sqlite3_trace_v2(h, 0, nullptr, nullptr); }
    sqlite3* h;
    long rows = 0;
};

// Among thousands of list rows, the box finds its key's row by the list's index, not by reading every row.
TEST_F(DBControlsTest, LookupFindsItsTextAmongManyListRowsWithoutReadingThemAll) {
    // One transaction around the inserts spares a commit to disk for each of the 3,000 rows.
    exec(conn.handle(), "BEGIN");
    for (int i = 0; i < 3000; ++i)
        exec(conn.handle(), "INSERT INTO Comuni (Comune) VALUES ('Paese " + std::to_string(i) + "')");
    // This town is added last and also sorts last, so a search from the top would have to read all
    // the others first.
    exec(conn.handle(), "INSERT INTO Comuni (Comune) VALUES ('Zagarolo')");
    exec(conn.handle(), "COMMIT");
    exec(conn.handle(), "CREATE INDEX Comuni_Comune ON Comuni (Comune)");
    // The rows were added through the raw handle, behind the query's back, so it has to run again
    // to take them in.
    Table8.requery();
    Table5.edit();
    Table5.fieldByName("Comune").setAsString("Zagarolo");
    Table5.post();
    DBLookupComboBox& box = card->DBLookupComboBox1;
    EXPECT_EQ(box.text(), "Zagarolo");
    // Counting starts after the list is loaded, so it covers just what the filter sets off.
    RowsRead read(conn.handle());
    Table8.setFilter("Cap is null");  // the list's rows change: the box looks for its text again
    EXPECT_EQ(box.text(), "Zagarolo");
    // The filter leaves 3,002 towns: the 3,000 added in the loop, Zagarolo and Milano. A limit of
    // 100 allows for some rows being read but not for a walk through the list.
    EXPECT_LT(read.rows, 100);
}

TEST_F(DBControlsTest, UnboundLookupKeepsItsKey) {
    // This box has a list but no data source, so a choice changes its own key and leaves the
    // bank's row in browse state. It is a local, destroyed before the card that is its parent.
    DBLookupComboBox picker(card.get(), "DBLookupComboBox4");
    picker.keyField = "Id";
    picker.listField = "Comune";
    picker.setListSource(&Source8);
    test::choose(picker, "Milano");
    // Milano was the third town inserted, so its key is 3 although it stands second in the list.
    EXPECT_EQ(picker.keyValue().asInteger(), 3);
    EXPECT_EQ(Table5.state(), db::DataSetState::Browse);
    picker.setKeyValue(db::Value(0));  // no such key: nothing shown
    EXPECT_EQ(picker.text(), "");
    picker.setKeyValue(db::Value(1));
    EXPECT_EQ(picker.text(), "Roma");
}

TEST_F(DBControlsTest, GridMultiSelectKeepsBookmarks) {
    DBGrid& grid = card->DBGrid1;
    grid.multiSelect = true;
    // Rows count from 1. A plain click selects row 1, and the click with Ctrl adds row 3 to it.
    test::clickRow(grid, 1);
    test::clickRow(grid, 3, {.ctrl = true});
    ASSERT_EQ(grid.selectedRows().size(), 2u);
    std::vector<std::string> names;
    for (const db::Bookmark& b : grid.selectedRows()) {
        // Going to a bookmark moves the query itself, but the grid's selection survives it, as the
        // toggle below still finds both rows.
        Table5.gotoBookmark(b);
        names.push_back(Table5.fieldByName("Banca").asString());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Banca Etruria", "Unicredit"}));
    test::clickRow(grid, 3, {.ctrl = true});  // toggles off
    EXPECT_EQ(grid.selectedRows().size(), 1u);

    // selectAll() has to gather a bookmark for every row, so the query is placed in the middle
    // first to show that its position comes back.
    Table5.setRecNo(2);
    grid.selectAll();
    EXPECT_EQ(grid.selectedRows().size(), 3u);
    EXPECT_EQ(Table5.recNo(), 2);  // the position is kept
    test::clickRow(grid, 2);  // a plain click selects that row alone
    EXPECT_EQ(grid.selectedRows().size(), 1u);
    EXPECT_TRUE(grid.rowSelected());
}

TEST_F(DBControlsTest, GridColumnsTitleClickDoubleClickAndDrawing) {
    DBGrid& grid = card->DBGrid1;
    // The table has seven columns, and all are shown as long as none has been added.
    EXPECT_EQ(grid.shownColumns().size(), 7u);  // every field until the program builds columns
    grid.addColumn("Banca", "Banca", 350);
    grid.addColumn("Comune", "Comune", 200).color = clYellow;
    // A hidden column stays out of shownColumns(), and the indexes used below count the shown
    // ones.
    grid.addColumn("Cap").visible = false;
    ASSERT_EQ(grid.shownColumns().size(), 2u);
    EXPECT_EQ(grid.cellText(1), "Arezzo");

    // The sort toggle of the lists: DESC after ASC, else ASC.
    grid.onTitleClick = [&](GridColumn& c) {
        // The first click finds no sort and sets "Banca ASC". The second finds a text ending in
        // ASC and sets "Comune DESC", though the column is another one. The size check comes first
        // because size() - 3 would wrap round on a shorter text and make substr() throw.
        const std::string& s = Table5.sort();
        Table5.setSort(c.fieldName + (s.size() >= 3 && s.substr(s.size() - 3) == "ASC" ? " DESC" : " ASC"));
    };
    test::clickTitle(grid, 0);
    test::clickTitle(grid, 1);
    EXPECT_EQ(Table5.sort(), "Comune DESC");
    EXPECT_EQ(grid.selectedIndex, 1);

    std::string opened;
    grid.onDblClick = [&] { opened = Table5.fieldByName("Banca").asString(); };
    // Sorted by town downwards the rows are Roma, Milano, Arezzo. The clicked row becomes current
    // before the event fires, so the handler reads the bank in Roma.
    test::dblClickRow(grid, 1);
    EXPECT_EQ(opened, "Cassa Rurale");  // Roma first when descending

    // The handler gets the style by reference and can override it. The current bank's balance is
    // 0, so its name turns red, while the town keeps the yellow of its column.
    grid.onDrawColumnCell = [&](int, const GridColumn& c, CellStyle& style) {
        if (c.fieldName == "Banca" && Table5.fieldByName("SaldoInizioAnno").asFloat() == 0) style.background = clRed;
    };
    EXPECT_EQ(grid.cellStyle(0).background, clRed);
    EXPECT_EQ(grid.cellStyle(1).background, clYellow);
    grid.removeColumn(0);
    EXPECT_EQ(grid.shownColumns()[0].fieldName, "Comune");
}

TEST_F(DBControlsTest, ImageReadsAndWritesItsBlob) {
    DBImage img(card.get(), "DBImage1", &Source5, "Foto");
    EXPECT_TRUE(img.picture.empty());
    std::string photo = file + ".jpg";
    { std::ofstream(photo, std::ios::binary) << "\xFF\xD8\xFF"; }
    img.loadFromFile(photo);
    // The bytes have been read into memory by now, so the file can go before the row is posted.
    std::filesystem::remove(photo);
    Table5.post();
    // Leaving the row and coming back makes the picture come from the stored column, not from what
    // the control still held.
    Table5.next();
    EXPECT_TRUE(img.picture.empty());
    Table5.prior();
    EXPECT_EQ(img.picture.bytes, (std::vector<unsigned char>{0xFF, 0xD8, 0xFF}));
}

TEST_F(DBControlsTest, NavigatorAsksBeforeActing) {
    DBNavigator nav(card.get(), "DBNavigator1", &Source5);
    nav.visibleButtons = {NavButton::Prior, NavButton::Next};
    // The query is on its first row, so there is nothing to go back to.
    EXPECT_FALSE(nav.buttonEnabled(NavButton::Prior));
    nav.userClickButton(NavButton::Next);
    EXPECT_EQ(Table5.recNo(), 2);
    // An exception thrown here stops the action before the query moves, and the user sees its text
    // as a message.
    nav.beforeAction = [](NavButton) { throw std::runtime_error("Operazione non consentita"); };
    // The message is announced before the click that causes it.
    backEnd.expectMessage("Operazione non consentita");
    nav.userClickButton(NavButton::Next);
    EXPECT_EQ(Table5.recNo(), 2);
    // This error reaches the test itself instead of being shown as a message like the one above.
    EXPECT_THROW(nav.userClickButton(NavButton::Last), PassThroughError);  // not one of its buttons
}

}  // namespace
