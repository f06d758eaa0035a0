// A DB grid over a 100,000-row query in a real (offscreen) window: opening the form with the grid drawn,
// and going to the last row with the grid drawn again, next to the raw query on SQLite.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QTableView>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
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

constexpr int kRows = 100000;
// The grid cases and the raw query run this same text, so they are compared on the same rows in
// the same order.
const char* kSelect = "select * from Clienti order by Id";

// The process id keeps two runs at the same time from sharing a file, and the static gives every
// caller in this run the same path.
std::string archivePath() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("grid_bench_" + std::to_string(getpid()) + ".mdb")).string();
    return path;
}

void buildArchive() {
    sqlite3* h = nullptr;
    sqlite3_open(archivePath().c_str(), &h);
    db::registerJetFunctions(h);
    std::string ddl = "CREATE TABLE Clienti (Id " + db::sqliteColumnType(db::JetType::Counter) + ", Nominativo " +
                      db::sqliteColumnType(db::JetType::Text, 80) + ", Citta " +
                      db::sqliteColumnType(db::JetType::Text, 50) + ", Telefono " +
                      db::sqliteColumnType(db::JetType::Text, 30) + ", Fido " +
                      db::sqliteColumnType(db::JetType::Double) + ", DataNascita " +
                      db::sqliteColumnType(db::JetType::DateTime) + ", Annullato " +
                      db::sqliteColumnType(db::JetType::YesNo) + ")";
    sqlite3_exec(h, ddl.c_str(), nullptr, nullptr, nullptr);
    // One transaction holds all the inserts; without it SQLite would commit each of the 100,000
    // rows by itself, which makes the filling far slower.
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO Clienti VALUES (NULL, ?, ?, ?, ?, '1970-05-14 00:00:00', 0)", -1, &st,
                       nullptr);
    const char* towns[] = {"Roma", "Milano", "Forlì", "Città di Castello"};
    // Towns repeat every four rows and the amount grows by 1.5: i = 5 gives "Milano", "06 5555"
    // and 7.5.
    for (int i = 0; i < kRows; ++i) {
        std::string name = "Cliente numero " + std::to_string(i), phone = "06 555" + std::to_string(i);
        // SQLite copies the name and the phone (SQLITE_TRANSIENT) because both strings end with
        // this pass of the loop; the towns are literals that outlive the statement, so they are
        // bound in place.
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, towns[i % 4], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, phone.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 4, i * 1.5);
        sqlite3_step(st);
        // A stepped statement has to be reset before new values can be bound to it for the next
        // row.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

// The grid is a member, built before the constructor's body runs, so its alignment can be set
// there; with it the grid takes up the form's client area.
struct GridForm : ui::Form {
    explicit GridForm(ui::Application& app) : ui::Form(app, "frmGriglia") {
        clientWidth = 900;
        clientHeight = 600;
        DBGrid1.align = ui::Align::Client;
    }
    ui::DBGrid DBGrid1{this, "DBGrid1"};
};

desktop::QtBackEnd& backEnd() {
    static desktop::QtBackEnd b;
    return b;
}

ui::Application& application() {
    // Calling backEnd() here builds the back end first and so destroys it after the application
    // that uses it. Both are built at first use, when main has already chosen the Qt platform.
    static ui::Application app(backEnd());
    return app;
}

db::Connection& connection() {
    static db::Connection c;
    // Opened at the first call and shared by the grid cases, so buildArchive must have finished
    // before then.
    if (!c.connected()) {
        c.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + archivePath();
        c.open();
    }
    return c;
}

// The query opened and the form shown with its grid drawn.
void GridOpen_ours(benchmark::State& state) {
    for (auto _ : state) {
        // Query, source and form are made anew and destroyed within the timed loop, so their cost
        // counts too. The order of declaration matters: the form goes first, then the source its
        // grid is bound to, then the query.
        db::Query q(&connection());
        db::DataSource source(&q);
        q.sql.add(kSelect);
        q.open();
        GridForm form(application());
        form.DBGrid1.setDataSource(&source);
        form.show();
        benchmark::DoNotOptimize(desktop::renderForm(form));
        form.hide();
    }
}

// Going to the last row, the grid following and drawn again.
void GridScrollToEnd_ours(benchmark::State& state) {
    db::Query q(&connection());
    db::DataSource source(&q);
    q.sql.add(kSelect);
    q.open();
    GridForm form(application());
    form.DBGrid1.setDataSource(&source);
    form.show();
    for (auto _ : state) {
        q.last();
        // Pending Qt events are handled before drawing, so that updates queued by the move are
        // part of the measured time.
        QApplication::processEvents();
        benchmark::DoNotOptimize(desktop::renderForm(form));
        // Going back to the first row is not timed, but it has to happen: without it, later
        // iterations would call last() while already on the last row.
        state.PauseTiming();
        q.first();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    form.hide();
}

// The raw query: prepare and step through every row, reading every column.
void RawQuery(benchmark::State& state) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(archivePath().c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
    db::registerJetFunctions(h);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, kSelect, -1, &st, nullptr);
        long long n = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c) n += sqlite3_column_bytes(st, c);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(n);
    }
    sqlite3_close(h);
}

BENCHMARK(GridOpen_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(GridScrollToEnd_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(RawQuery)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt reads this variable when its application object is created, so it has to be set before
    // the first call of application().
    qputenv("QT_QPA_PLATFORM", "offscreen");
    buildArchive();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(archivePath());
    return 0;
}
