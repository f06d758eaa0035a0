// The desktop torn down as a program ends: the back end, the application, their forms with a DB grid over an
// open query, the query and its archive go in the program's order, or at the process's exit when a harness holds
// them in statics. Each way the process ends cleanly, in a process of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <sqlite3.h>
#include <QApplication>
#include <unistd.h>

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

struct GridForm : ui::Form {
    explicit GridForm(ui::Application& app) : ui::Form(app, "frmGriglia") {
        clientWidth = 500;
        clientHeight = 300;
        DBGrid1.align = ui::Align::Client;
    }
    ui::DBGrid DBGrid1{this, "DBGrid1"};
    ui::DBEdit txtBanca{this, "txtBanca", nullptr, "Banca"};
};

std::string archivePath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("teardown_" + std::to_string(::getpid()) + ".mdb")).string();
    return path;
}

void makeArchive() {
    std::filesystem::remove(archivePath());
    sqlite3* h = nullptr;
    sqlite3_open(archivePath().c_str(), &h);
    db::registerJetFunctions(h);
    std::string sql = "CREATE TABLE Banche (Id " + db::sqliteColumnType(db::JetType::Counter) + ", Banca " +
                      db::sqliteColumnType(db::JetType::Text, 50) + ");BEGIN;";
    for (int i = 1; i <= 200; ++i) sql += "INSERT INTO Banche (Banca) VALUES ('Banca " + std::to_string(i) + "');";
    sql += "COMMIT;";
    sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

// A query over the archive, with its data source.
struct Rows {
    Rows() {
        connection.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + archivePath();
        connection.open();
        query.sql.add("select * from Banche order by Banca");
        query.open();
    }
    db::Connection connection;
    db::Query query{&connection};
    db::DataSource source{&query};
};

void showAndDraw(GridForm& form, db::DataSource& source) {
    form.DBGrid1.setDataSource(&source);
    form.txtBanca.setDataSource(&source);
    form.show();
    desktop::renderForm(form);
    QApplication::processEvents();
}

// As the program's main holds them: the back end first, then the application and its forms, then what they show.
void asTheProgram() {
    desktop::QtBackEnd backEnd;
    ui::Application app(backEnd);
    Rows rows;
    GridForm* form = nullptr;
    app.createForm(form);
    showAndDraw(*form, rows.source);
    rows.query.last();
    QApplication::processEvents();
}

desktop::QtBackEnd& staticBackEnd() {
    static desktop::QtBackEnd backEnd;
    return backEnd;
}

ui::Application& staticApplication() {
    static ui::Application app(staticBackEnd());
    return app;
}

Rows& staticRows() {
    static Rows rows;
    return rows;
}

// As a harness holds them: in statics that go when the process exits. Forms come and go meanwhile, at one address;
// the last may belong to the application and go at the exit too.
void heldInStatics(bool lastFormStays) {
    for (int i = 0; i < 3; ++i) {
        GridForm form(staticApplication());
        showAndDraw(form, staticRows().source);
        form.hide();
    }
    if (lastFormStays) {
        GridForm* form = nullptr;
        staticApplication().createForm(form);
        showAndDraw(*form, staticRows().source);
    }
}

TEST(DesktopTeardown, TheProcessEndsCleanlyWhereverTheBackEndLives) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    makeArchive();
    EXPECT_EXIT((asTheProgram(), std::exit(0)), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT((heldInStatics(false), std::exit(0)), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT((heldInStatics(true), std::exit(0)), ::testing::ExitedWithCode(0), "");
    std::filesystem::remove(archivePath());
}

}  // namespace
