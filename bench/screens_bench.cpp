// The screens a firm opens every day, on archives filled as a firm's of ten years (see tools/fillarchive), at
// 10,000, 100,000 and 1,000,000 customers and invoices unless --rows= says otherwise. Each screen is opened as its
// button opens it, shown and drawn offscreen, beside its floor in the same run: the same statements (the rows'
// count, the first screen of rows, the totals the screen shows) in a bare QTableView window, drawn the same way.
//   CashBook/<rows>        the cash book of the current year, with its totals
//   DueCustomersPaid/<rows>, DueSuppliersPaid/<rows>, DueCustomersOpen/<rows>   the due-date lists
//   InvoiceList/<rows>     the sales invoice list
//   BackToMain/<rows>      the main window activated again after the lists were open, against the same
//                          activation before any list was (the floor)
// The table after the run gives the medians, the median of the paired ratios, the process's peak memory while the
// screen and its floor ran (counted afresh for each screen), and how far that peak rose above what the process
// held when the screen was first opened. SCREENS_ITERATIONS= sets the runs of each case (7), for a profile.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "accounting/cash_book.h"
#include "accounting/instalments.h"
#include "bench/filled_archives.h"
#include "platform/db/jet_sql.h"
#include "platform/db/sqlite_functions.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"
#include "platform/os/datetime.h"
#include "platform/os/text_file.h"
#include "platform/ui/application.h"
#include "sales/TfrmGrigliaFatture.h"
#include "shared/Tform_DB.h"
#include "shell/TForm1.h"
#include "shell/quiescia_program.h"

namespace {

namespace fs = std::filesystem;

constexpr int kScreenRows = 40;

desktop::QtBackEnd& backEnd() {
    static desktop::QtBackEnd b;
    return b;
}

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The program, made and started as main does (without the splash window), on the filled archive.
class Program {
public:
    explicit Program(const std::string& archive)
        : folder_(fs::temp_directory_path() / ("screens_bench_" + std::to_string(::getpid()))) {
        fs::create_directories(folder_ / "config");
        os::writeTextFile((folder_ / "percorso.txt").string(), archive + "\r\n");
        os::writeTextFile((folder_ / "permessi.kyv").string(), "ALL\r\n");
        fs::create_directories(folder_ / "help");
        os::writeTextFile((folder_ / "help" / "index.html").string(), "<html></html>");
        ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
        app_ = std::make_unique<ui::Application>(backEnd());
        app_->printerSource = [] { return std::vector<std::string>{"Stampa su file (PDF)"}; };
        CreaProgramma(*app_);
        Form1->CartellaProgramma = folder_.string() + "/";
        Form1->show();
        desktop::renderForm(*Form1);
        settle();
    }
    ~Program() {
        app_.reset();
        fs::remove_all(folder_);
    }
    ui::Application& app() { return *app_; }

private:
    fs::path folder_;
    std::unique_ptr<ui::Application> app_;
};

sqlite3* raw(const std::string& archive) {
    static std::map<std::string, sqlite3*> handles;
    sqlite3*& h = handles[archive];
    if (!h) {
        sqlite3_open_v2(archive.c_str(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        db::registerJetFunctions(h);
    }
    return h;
}

// A list's floor: its statement (with the screen's filter) counted, its first screen of rows read into a bare
// QTableView window that is shown and drawn, and the sums of `totals`.
struct Floor {
    std::string statement;  // SQLite's text
    std::vector<std::string> totals;
};

long long runFloor(sqlite3* h, const Floor& f) {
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
    sqlite3_prepare_v2(h, ("SELECT * FROM (" + f.statement + ") LIMIT " + std::to_string(kScreenRows)).c_str(), -1,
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
    benchmark::DoNotOptimize(view.grab());
    settle();
    view.hide();
    return n + row;
}

double milliseconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The process's memory in MiB, as /proc/self/status gives it: "VmRSS" now, "VmHWM" its peak since the last reset.
long statusMiB(const char* key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kib = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') kib = std::atol(line + n + 1);
    std::fclose(f);
    return kib / 1024;
}

// The peak counted again from the memory held now (Linux: 5 written into clear_refs).
void resetPeak() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

long peakMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const long hwm = statusMiB("VmHWM");
    return hwm > 0 ? hwm : u.ru_maxrss / 1024;
}

struct Result {
    double ours = 0, floor = 0, ratio = 0;
    long peak = 0, rise = 0;
};
std::map<std::string, Result>& results() {
    static std::map<std::string, Result> r;
    return r;
}

void paired(benchmark::State& state, const std::string& name, const std::function<void()>& ours,
            const std::function<void()>& floor) {
    std::vector<double> oursMs, floorMs, ratios;
    resetPeak();
    const long held = statusMiB("VmRSS");
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        floor();
        floorMs.push_back(milliseconds(t));
        t = std::chrono::steady_clock::now();
        ours();
        oursMs.push_back(milliseconds(t));
        ratios.push_back(oursMs.back() / floorMs.back());
    }
    state.counters["ours_ms"] = median(oursMs);
    state.counters["floor_ms"] = median(floorMs);
    state.counters["ratio"] = median(ratios);
    results()[name] = {median(oursMs), median(floorMs), median(ratios), peakMiB(), peakMiB() - held};
}

void show(ui::Form& form) {
    form.show();
    desktop::renderForm(form);
    settle();
}

void press(ui::Form& form, const char* button) {
    if (ui::Control* c = ui::findControl(form, button); c && c->onClick) c->onClick();
}

// The main window's return: its activation, drawn.
void backToMain() {
    Form1->onActivate();
    desktop::renderForm(*Form1);
    settle();
}

void CashBook(benchmark::State& state, int rows) {
    const std::string archive = bench::filledArchive(rows);
    Program program(archive);
    const int year = os::decode(os::today()).year;
    ui::Form* list = program.app().findForm("Form5");
    paired(
        state, "CashBook/" + std::to_string(rows),
        [&] {
            Form1->btnAttivitaPrimaNotaClick();
            desktop::renderForm(*list);
            settle();
            list->hide();
        },
        [&] {
            benchmark::DoNotOptimize(
                runFloor(raw(archive), {db::translateJet(accounting::currentCashBookSql(year)), {"Entrata", "Uscita"}}));
        });
}

void DueDates(benchmark::State& state, int rows, bool suppliers, bool paid, const char* name) {
    const std::string archive = bench::filledArchive(rows);
    Program program(archive);
    ui::Form* list = program.app().findForm("frmScadenziario");
    using accounting::DueDateSelection;
    const std::string sql = accounting::dueDateListSql(
        suppliers ? (paid ? DueDateSelection::SupplierPayments : DueDateSelection::SupplierDueDates)
                  : (paid ? DueDateSelection::CustomerPayments : DueDateSelection::CustomerDueDates));
    paired(
        state, std::string(name) + "/" + std::to_string(rows),
        [&] {
            // As the main window's button, the list shown without its modal loop.
            db::Query& q = form_DB->TableCercaFattureScadenze;
            q.close();
            q.sql.setText(sql);
            q.open();
            press(*list, "BitBtn3");
            show(*list);
            list->hide();
            q.setFilter("");
        },
        [&] { benchmark::DoNotOptimize(runFloor(raw(archive), {db::translateJet(sql), {}})); });
}

const char* kInvoiceList = "select * from fattura where Storico = 0 and Carico = 0 and FattNota = 0 order by Num";

void OpenInvoiceList(benchmark::State& state, int rows) {
    const std::string archive = bench::filledArchive(rows);
    Program program(archive);
    paired(
        state, "InvoiceList/" + std::to_string(rows),
        [] {
            form_DB->Table3.close();
            form_DB->Table3.open();
            frmGrigliaFatture->lista.reset();
            show(*frmGrigliaFatture);
            frmGrigliaFatture->hide();
        },
        [&] { benchmark::DoNotOptimize(runFloor(raw(archive), {kInvoiceList, {}})); });
}

void BackToMain(benchmark::State& state, int rows) {
    const std::string archive = bench::filledArchive(rows);
    Program program(archive);
    // The floor first: no list was opened yet.
    std::vector<double> none;
    for (int i = 0; i < 15; ++i) {
        const auto t = std::chrono::steady_clock::now();
        backToMain();
        none.push_back(milliseconds(t));
    }
    const double floor = median(none);
    resetPeak();
    const long held = statusMiB("VmRSS");
    // The lists opened once, and left hidden, as a user leaves them.
    Form1->btnAttivitaPrimaNotaClick();
    if (ui::Form* cash = program.app().findForm("Form5")) cash->hide();
    form_DB->Table3.close();
    form_DB->Table3.open();
    frmGrigliaFatture->lista.reset();
    show(*frmGrigliaFatture);
    frmGrigliaFatture->hide();
    std::vector<double> after;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        backToMain();
        after.push_back(milliseconds(t));
    }
    state.counters["ours_ms"] = median(after);
    state.counters["floor_ms"] = floor;
    results()["BackToMain/" + std::to_string(rows)] = {median(after), floor, median(after) / floor, peakMiB(),
                                                       peakMiB() - held};
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<int> sizes = bench::sizesFrom(argc, argv);
    backEnd();
    for (int rows : sizes) {
        bench::filledArchive(rows);
        const std::string n = std::to_string(rows);
        auto add = [&](const std::string& name, auto&& run) {
            benchmark::RegisterBenchmark((name + "/" + n).c_str(), run)->Iterations(std::getenv("SCREENS_ITERATIONS") ? std::atoi(std::getenv("SCREENS_ITERATIONS")) : 7)->Unit(benchmark::kMillisecond);
        };
        add("CashBook", [rows](benchmark::State& s) { CashBook(s, rows); });
        add("DueCustomersPaid", [rows](benchmark::State& s) { DueDates(s, rows, false, true, "DueCustomersPaid"); });
        add("DueSuppliersPaid", [rows](benchmark::State& s) { DueDates(s, rows, true, true, "DueSuppliersPaid"); });
        add("DueCustomersOpen", [rows](benchmark::State& s) { DueDates(s, rows, false, false, "DueCustomersOpen"); });
        add("InvoiceList", [rows](benchmark::State& s) { OpenInvoiceList(s, rows); });
        add("BackToMain", [rows](benchmark::State& s) { BackToMain(s, rows); });
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-26s %11s %11s %7s %10s %10s\n", "screen", "ours", "floor", "ratio", "peak", "rise");
    for (const auto& [name, r] : results())
        std::printf("%-26s %8.2f ms %8.2f ms %7.2f %6ld MiB %6ld MiB\n", name.c_str(), r.ours, r.floor, r.ratio, r.peak,
                    r.rise);
    benchmark::Shutdown();
    return 0;
}
