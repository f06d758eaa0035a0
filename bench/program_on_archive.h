#pragma once
// What the screen benchmarks share: the Qt back end, the program made and started as main does (without the splash
// window) on an archive, a read-only bare SQLite handle on that archive, a list's floor in a bare QTableView window,
// and the median of runs.
#include <sqlite3.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/sqlite_functions.h"
#include "platform/desktop/form_window.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"
#include "platform/os/text_file.h"
#include "platform/ui/application.h"
#include "shell/TForm1.h"
#include "shell/quiescia_program.h"

namespace bench {

inline desktop::QtBackEnd& backEnd() {
    static desktop::QtBackEnd b;
    return b;
}

inline void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// How a shown window is drawn: grabbed into a picture (timed runs, as the floor's window is), or painted into its
// window as the program paints it (memory runs: a grab's picture is the bench's own, which a user never makes).
inline bool& grabbing() {
    static bool grab = true;
    return grab;
}

inline void draw(ui::Form& form) {
    if (grabbing()) {
        desktop::renderForm(form);
        return;
    }
    QApplication::processEvents();
    backEnd().window(form).window().repaint();
}

// The program on `archive`, its program folder a temporary one named after `name` and the process; `formsMade`
// runs once the forms are made, before the main window is shown and runs its start-up sequence.
class Program {
public:
    Program(const std::string& archive, const std::string& name, const std::function<void()>& formsMade = {})
        : folder_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        namespace fs = std::filesystem;
        fs::create_directories(folder_ / "config");
        os::writeTextFile((folder_ / "percorso.txt").string(), archive + "\r\n");
        os::writeTextFile((folder_ / "permessi.kyv").string(), "ALL\r\n");
        fs::create_directories(folder_ / "help");
        os::writeTextFile((folder_ / "help" / "index.html").string(), "<html></html>");
        ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
        app_ = std::make_unique<ui::Application>(backEnd());
        app_->printerSource = [] { return std::vector<std::string>{"Stampa su file (PDF)"}; };
        CreaProgramma(*app_);
        if (formsMade) formsMade();
        Form1->CartellaProgramma = folder_.string() + "/";
        Form1->show();
        draw(*Form1);
        settle();
    }
    ~Program() {
        app_.reset();
        std::filesystem::remove_all(folder_);
    }
    ui::Application& app() { return *app_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<ui::Application> app_;
};

// One read-only handle per archive, with the archive's SQL functions, for the floor's bare statements.
inline sqlite3* raw(const std::string& archive) {
    static std::map<std::string, sqlite3*> handles;
    sqlite3*& h = handles[archive];
    if (!h) {
        sqlite3_open_v2(archive.c_str(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        db::registerJetFunctions(h);
    }
    return h;
}

inline double milliseconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A list's floor: its statement (with the screen's filter) counted, its first screen of rows read into a bare
// QTableView window that is shown and drawn, and the sums of `totals`.
struct Floor {
    std::string statement;  // SQLite's text
    std::vector<std::string> totals;
    int rows = 40;  // the first screen
};

inline long long runFloor(sqlite3* h, const Floor& f) {
    long long n = 0;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, ("SELECT count(*) FROM (" + f.statement + ")").c_str(), -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    if (!f.totals.empty()) {
        std::string sums;
        for (const std::string& c : f.totals) sums += (sums.empty() ? "" : ", ") + ("sum(" + c + ")");
        sqlite3_prepare_v2(h, ("SELECT " + sums + " FROM (" + f.statement + ")").c_str(), -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) n += static_cast<long long>(sqlite3_column_double(st, 0));
        sqlite3_finalize(st);
    }
    QStandardItemModel model;
    sqlite3_prepare_v2(h, ("SELECT * FROM (" + f.statement + ") LIMIT " + std::to_string(f.rows)).c_str(), -1,
                       &st, nullptr);
    const int columns = sqlite3_column_count(st);
    model.setColumnCount(columns);
    int row = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const unsigned char* t = sqlite3_column_text(st, c);
            model.setItem(row, c, new QStandardItem(QString::fromUtf8(t ? reinterpret_cast<const char*>(t) : "")));
        }
        ++row;
    }
    sqlite3_finalize(st);
    QTableView view;
    view.setModel(&model);
    view.resize(1200, 700);
    view.show();
    if (grabbing()) benchmark::DoNotOptimize(view.grab());
    else view.repaint();
    settle();
    view.hide();
    return n + row;
}

}  // namespace bench
