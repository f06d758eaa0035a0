// A DB grid over a query: its rows read on demand, the query's current row kept, clicks on rows and titles.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include <sqlite3.h>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include "platform/db/connection.h"
#include "platform/db/data_source.h"
#include "platform/db/jet_types.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_functions.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"
#include "platform/ui/application.h"
#include "platform/ui/db_controls.h"

namespace {

struct Banks : ui::Form {
    explicit Banks(ui::Application& app) : ui::Form(app, "frmGrigliaBanche") {
        clientWidth = 500;
        clientHeight = 300;
        DBGrid1.align = ui::Align::Client;
        DBGrid1.addColumn("Banca", "Banca", 200);
        DBGrid1.addColumn("ABI", "ABI", 80);
        DBGrid1.addColumn("SaldoInizioAnno", "", 60);  // no title given
    }
    ui::DBGrid DBGrid1{this, "DBGrid1"};
    ui::DBEdit txtBanca{this, "txtBanca", nullptr, "Banca"};
    ui::DBEdit txtSaldo{this, "txtSaldo", nullptr, "SaldoInizioAnno"};
    ui::DBNavigator DBNavigator1{this, "DBNavigator1"};
    ui::DBLookupComboBox cboBanca{this, "cboBanca"};
};

class DBGridTest : public ::testing::Test {
protected:
    DBGridTest() {
        std::filesystem::remove(path);
        sqlite3* h = nullptr;
        sqlite3_open(path.c_str(), &h);
        db::registerJetFunctions(h);  // the columns' collation
        std::string sql = "CREATE TABLE Banche (Id " + db::sqliteColumnType(db::JetType::Counter, 0) + ", Banca " +
                          db::sqliteColumnType(db::JetType::Text, 50) + ", ABI " +
                          db::sqliteColumnType(db::JetType::Text, 5) + ", SaldoInizioAnno " +
                          db::sqliteColumnType(db::JetType::Currency, 0) + ");BEGIN;";
        for (int i = 1; i <= 300; ++i)
            sql += "INSERT INTO Banche (Banca, ABI, SaldoInizioAnno) VALUES ('Banca " + std::to_string(i) + "', '" +
                   std::to_string(10000 + i) + "', " + std::to_string(i * 1234.5) + ");";
        sql += "COMMIT;";
        EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
        connection.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path;
        connection.open();
        query.sql.add("select * from Banche order by Id");
        query.open();
        form = std::make_unique<Banks>(app);
        form->DBGrid1.setDataSource(&source);
        form->txtBanca.align = ui::Align::Top;
        form->txtBanca.setDataSource(&source);
        form->txtSaldo.align = ui::Align::Top;
        form->txtSaldo.setDataSource(&source);
        form->DBNavigator1.setDataSource(&source);
        form->DBNavigator1.align = ui::Align::Top;
        form->cboBanca.align = ui::Align::Top;
        list.sql.add("select Id, Banca from Banche where Id <= 3 order by Id");
        list.open();
        form->cboBanca.keyField = "Id";
        form->cboBanca.listField = "Banca";
        form->cboBanca.setListSource(&listSource);
        form->show();
        view = qobject_cast<QTableView*>(backEnd.widget(form->DBGrid1));
    }
    ~DBGridTest() override { std::filesystem::remove(path); }
    // One archive per process: ctest runs the cases side by side.
    const std::string path = ::testing::TempDir() + "banche_grid_" + std::to_string(::getpid()) + ".mdb";
    desktop::QtBackEnd backEnd;
    ui::Application app{backEnd};
    db::Connection connection;
    db::Query query{&connection};
    db::DataSource source{&query};
    db::Query list{&connection};
    db::DataSource listSource{&list};
    std::unique_ptr<Banks> form;
    QTableView* view = nullptr;
};

TEST_F(DBGridTest, RowsAreReadOnDemandAndTheCurrentRowStays) {
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* model = view->model();
    EXPECT_EQ(model->rowCount(), 300);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "ABI");
    int scrolls = 0;
    query.afterScroll = [&](db::Query&) { ++scrolls; };
    EXPECT_EQ(model->index(249, 0).data().toString(), "Banca 250");
    EXPECT_EQ(scrolls, 0);  // reading a row for the screen is no move of the query
    query.afterScroll = nullptr;
    EXPECT_EQ(model->index(249, 1).data().toString(), "10250");
    EXPECT_EQ(query.recNo(), 1);
    view->grab();  // drawing the rows on screen moves nothing either
    EXPECT_EQ(query.recNo(), 1);

    // A click on a row makes it the current one; a title click goes to onTitleClick.
    emit view->clicked(model->index(4, 1));
    EXPECT_EQ(query.recNo(), 5);
    EXPECT_EQ(view->currentIndex().row(), 4);
    std::string sorted;
    form->DBGrid1.onTitleClick = [&](ui::GridColumn& c) { sorted = c.fieldName; };
    emit view->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(sorted, "ABI");

    // While the current row is being edited, other rows are not visited (that would post it).
    query.edit();
    query.fieldByName("Banca").setAsString("Banca modificata");
    form->DBGrid1.setVisible(true);
    EXPECT_EQ(model->index(4, 0).data().toString(), "Banca modificata");
    EXPECT_EQ(query.state(), db::DataSetState::Edit);
    query.cancel();
}

TEST_F(DBGridTest, ADataAwareEditTakesEveryEditingKeyIntoTheRow) {
    auto* line = qobject_cast<QLineEdit*>(backEnd.widget(form->txtBanca));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "Banca 1");
    auto press = [&](int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(line, &down);
    };
    // Typed inside the text, the key lands at the caret and reaches the row.
    line->setCursorPosition(0);
    press(Qt::Key_X, "X", Qt::ShiftModifier);
    EXPECT_EQ(query.state(), db::DataSetState::Edit);
    EXPECT_EQ(line->text(), "XBanca 1");
    // Ctrl+A and a key type over the whole text; Ctrl+Z brings it back.
    press(Qt::Key_A, {}, Qt::ControlModifier);
    press(Qt::Key_Y, "Y", Qt::ShiftModifier);
    EXPECT_EQ(form->txtBanca.text(), "Y");
    press(Qt::Key_Z, {}, Qt::ControlModifier);
    EXPECT_EQ(form->txtBanca.text(), "XBanca 1");
    query.post();
    EXPECT_EQ(query.fieldByName("Banca").asString(), "XBanca 1");
    // A paste reaches the row too, within the column's size (50 characters).
    emit line->textEdited(QString(60, 'p'));
    EXPECT_EQ(query.state(), db::DataSetState::Edit);
    EXPECT_EQ(form->txtBanca.text(), std::string(50, 'p'));
    EXPECT_EQ(line->text(), QString(50, 'p'));
    EXPECT_EQ(line->maxLength(), 50);
    query.cancel();
}

// An amount reads as money in the grid and in its field, and is typed as a number.
TEST_F(DBGridTest, AmountsShowAsMoneyAndAreTypedAsNumbers) {
    QAbstractItemModel* model = view->model();
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Saldo Inizio Anno");
    EXPECT_GE(view->columnWidth(2), view->horizontalHeader()->fontMetrics().horizontalAdvance("Saldo Inizio Anno"));
    EXPECT_EQ(model->index(0, 2).data().toString(), "1.234,50");
    EXPECT_EQ(model->index(1, 2).data().toString(), "2.469,00");
    EXPECT_EQ(model->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_NE(model->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);

    auto* line = qobject_cast<QLineEdit*>(backEnd.widget(form->txtSaldo));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "1.234,50");
    EXPECT_TRUE(line->alignment() & Qt::AlignRight);
    line->setFocus();
    auto press = [&](int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(line, &down);
    };
    press(Qt::Key_A, {}, Qt::ControlModifier);
    for (QChar c : QString("1234.5")) press(c.unicode(), c);
    EXPECT_EQ(line->text(), "1234,5");
    query.post();
    EXPECT_DOUBLE_EQ(query.fieldByName("SaldoInizioAnno").asFloat(), 1234.5);
    EXPECT_EQ(line->text(), "1.234,50");
    // Typed after the shown amount, the thousands separator does not count.
    press(Qt::Key_End);
    press(Qt::Key_9, "9");
    EXPECT_EQ(line->text(), "1.234,509");
    query.post();
    EXPECT_DOUBLE_EQ(query.fieldByName("SaldoInizioAnno").asFloat(), 1234.509);
    EXPECT_EQ(line->text(), "1.234,509");
}

// A "." or "," typed where the amount already has its decimal comma moves the caret to the decimals; the amount
// stays one number and saves.
TEST_F(DBGridTest, ASecondDecimalCommaMovesTheCaretToTheDecimals) {
    auto* line = qobject_cast<QLineEdit*>(backEnd.widget(form->txtSaldo));
    ASSERT_NE(line, nullptr);
    line->setFocus();
    auto press = [&](int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(line, &down);
    };
    for (QChar comma : {QChar('.'), QChar(',')}) {
        SCOPED_TRACE(QString(comma).toStdString());
        ASSERT_EQ(line->text(), "1.234,50");
        line->setCursorPosition(2);
        press(comma.unicode(), comma);
        EXPECT_EQ(line->text(), "1.234,50");
        EXPECT_EQ(line->cursorPosition(), 6);
        // Typed at the end too, it adds nothing.
        press(Qt::Key_End);
        press(comma.unicode(), comma);
        EXPECT_EQ(line->text(), "1.234,50");
        query.cancel();
    }
    // Typed over a selection holding the comma, it replaces it.
    press(Qt::Key_A, {}, Qt::ControlModifier);
    for (QChar c : QString("12.5")) press(c.unicode(), c);
    line->setSelection(1, 3);
    press('.', ".");
    EXPECT_EQ(line->text(), "1,");
    line->setCursorPosition(0);
    press('.', ".");
    for (QChar c : QString("25")) press(c.unicode(), c);
    EXPECT_EQ(line->text(), "1,25");
    EXPECT_NO_THROW(query.post());
    EXPECT_DOUBLE_EQ(query.fieldByName("SaldoInizioAnno").asFloat(), 1.25);
    EXPECT_EQ(line->text(), "1,25");
}

TEST_F(DBGridTest, NavigatorAndLookupBox) {
    auto buttons = backEnd.widget(form->DBNavigator1)->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 10);
    EXPECT_FALSE(buttons[static_cast<int>(ui::NavButton::Prior)]->isEnabled());  // on the first row
    buttons[static_cast<int>(ui::NavButton::Next)]->click();
    EXPECT_EQ(query.recNo(), 2);
    EXPECT_TRUE(buttons[static_cast<int>(ui::NavButton::Prior)]->isEnabled());
    EXPECT_EQ(qobject_cast<QLineEdit*>(backEnd.widget(form->txtBanca))->text(), "Banca 2");

    auto* box = qobject_cast<QComboBox*>(backEnd.widget(form->cboBanca));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(2), "Banca 3");
    emit box->activated(2);
    EXPECT_EQ(form->cboBanca.text(), "Banca 3");
    EXPECT_EQ(form->cboBanca.keyValue().asInteger(), 3);
    EXPECT_EQ(box->currentText(), "Banca 3");
}

// The closed box shows the key's text as soon as it has it; the drop-down lists every row and opens on the key's.
TEST_F(DBGridTest, ALookupOverManyRowsShowsItsKeyAndOpensOnItsRow) {
    list.close();
    list.sql.clear();
    list.sql.add("select Id, Banca from Banche order by Id");
    list.open();
    form->cboBanca.setKeyValue(db::Value(250LL));
    auto* box = qobject_cast<QComboBox*>(backEnd.widget(form->cboBanca));
    ASSERT_NE(box, nullptr);
    const QString shown = box->currentIndex() >= 0 ? box->currentText() : box->placeholderText();
    EXPECT_EQ(shown, "Banca 250");
    EXPECT_EQ(box->count(), 300);
    box->showPopup();
    EXPECT_EQ(box->currentIndex(), 249);
    EXPECT_EQ(box->currentText(), "Banca 250");
    box->hidePopup();
}

// The box reads its list again when the list's rows change (filtered, re-read, a name edited), and only then.
TEST_F(DBGridTest, TheLookupBoxFollowsTheRowsOfItsList) {
    auto* box = qobject_cast<QComboBox*>(backEnd.widget(form->cboBanca));
    ASSERT_NE(box, nullptr);
    const auto items = [box] {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    };
    const auto refreshed = [this] { form->cboBanca.setKeyValue(db::Value(1)); };
    EXPECT_EQ(items(), (QStringList{"Banca 1", "Banca 2", "Banca 3"}));
    list.setFilter("Id <> 2");
    refreshed();
    EXPECT_EQ(items(), (QStringList{"Banca 1", "Banca 3"}));
    list.setFilter("");
    list.edit();
    list.fieldByName("Banca").setAsString("Prima");
    list.post();
    refreshed();
    EXPECT_EQ(items(), (QStringList{"Prima", "Banca 2", "Banca 3"}));
    connection.execute("update Banche set Banca = 'Quarta' where Id = 3");
    list.requery();
    refreshed();
    EXPECT_EQ(items(), (QStringList{"Prima", "Banca 2", "Quarta"}));
}

// A hidden window is not kept in step with every change of its query (each would read the grid's rows again):
// shown again, it shows the query as it is then.
TEST_F(DBGridTest, AHiddenWindowShowsWhatChangedWhenItIsShownAgain) {
    QAbstractItemModel* model = view->model();
    auto* banca = qobject_cast<QLineEdit*>(backEnd.widget(form->txtBanca));
    ASSERT_NE(banca, nullptr);
    form->hide();
    for (const char* filter : {"Id > 100", "Id > 200", "Id > 250"}) {
        query.setFilter(filter);
        query.first();
    }
    EXPECT_EQ(model->rowCount(), 300);  // as it was when hidden
    form->show();
    EXPECT_EQ(model->rowCount(), 50);
    EXPECT_EQ(model->index(0, 0).data().toString(), "Banca 251");
    EXPECT_EQ(banca->text(), "Banca 251");
    query.next();
    EXPECT_EQ(banca->text(), "Banca 252");  // shown, it follows every change again
}

TEST_F(DBGridTest, DrawnOffscreen) {
    const std::string png = std::string(TEST_PROGRAM_DIR) + "/../db_grid.png";
    desktop::renderFormToPng(*form, png);
    QImage image(QString::fromStdString(png));
    EXPECT_EQ(image.size(), QSize(500, 300));
}

}  // namespace
