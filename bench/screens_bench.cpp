// The screens a firm opens every day, on archives filled as a firm's of ten years (see tools/fillarchive), at
// 10,000, 100,000 and 1,000,000 customers and invoices unless --rows= says otherwise. Each screen is opened as its
// button opens it, shown and drawn offscreen, beside its floor in the same run: the same statements (the rows'
// count, the first screen of rows, the totals the screen shows) in a bare QTableView window, drawn the same way.
//   CashBook/<rows>        the cash book of the current year, with its totals
//   DueCustomersPaid/<rows>, DueSuppliersPaid/<rows>, DueCustomersOpen/<rows>   the due-date lists
//   InvoiceList/<rows>     the sales invoice list
//   BackToMain/<rows>      the main window activated again after the lists were open, against the same
//                          activation before any list was (the floor)
// The first table after the run gives the medians and the median of the paired ratios. Memory/<screen>/<rows> then
// measures memory, each side in a process of its own (this program run again), so that neither the archives this
// run filled nor the floor's bare handle and window count in the program's figures: the program started on the
// archive as a user starts it and the screen opened three times, its process's peak (start-up included), what it
// held once started (and of that, allocated memory and what Qt alone held), and the floor's own process's peak
// (Qt, the bare handle, the floor run three times; for the return to the main window, the program without any
// list opened). SCREENS_ITERATIONS= sets the timed runs of each case (7), for a profile.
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
#include "bench/program_on_archive.h"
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
using bench::backEnd;
using bench::Floor;
using bench::runFloor;
using bench::median;
using bench::milliseconds;
using bench::raw;
using bench::settle;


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

long peakMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const long hwm = statusMiB("VmHWM");
    return hwm > 0 ? hwm : u.ru_maxrss / 1024;
}

struct Result {
    double ours = 0, floor = 0, ratio = 0;
};
std::map<std::string, Result>& results() {
    static std::map<std::string, Result> r;
    return r;
}

void show(ui::Form& form) {
    form.show();
    bench::draw(form);
    settle();
}

void press(ui::Form& form, const char* button) {
    if (ui::Control* c = ui::findControl(form, button); c && c->onClick) c->onClick();
}

// The main window's return: its activation, drawn.
void backToMain() {
    Form1->onActivate();
    bench::draw(*Form1);
    settle();
}

const char* kInvoiceList = "select * from fattura where Storico = 0 and Carico = 0 and FattNota = 0 order by Num";

// A screen as its button opens it (ours), and its floor. `before` runs once before ours is measured: the lists
// the return to the main window comes back from are opened there.
struct Screen {
    std::function<void()> ours, floor, before;
};

// `program` may be null where only the floor runs.
Screen screenOf(const std::string& kind, const std::string& archive, bench::Program* program) {
    using accounting::DueDateSelection;
    if (kind == "CashBook") {
        const int year = os::decode(os::today()).year;
        return {[program] {
                    ui::Form* list = program->app().findForm("Form5");
                    Form1->btnAttivitaPrimaNotaClick();
                    bench::draw(*list);
                    settle();
                    list->hide();
                },
                [archive, year] {
                    benchmark::DoNotOptimize(runFloor(
                        raw(archive), {db::translateJet(accounting::currentCashBookSql(year)), {"Entrata", "Uscita"}}));
                },
                {}};
    }
    if (kind.rfind("Due", 0) == 0) {
        const bool suppliers = kind == "DueSuppliersPaid", paid = kind != "DueCustomersOpen";
        const std::string sql = accounting::dueDateListSql(
            suppliers ? (paid ? DueDateSelection::SupplierPayments : DueDateSelection::SupplierDueDates)
                      : (paid ? DueDateSelection::CustomerPayments : DueDateSelection::CustomerDueDates));
        return {[program, sql] {
                    // As the main window's button, the list shown without its modal loop.
                    ui::Form* list = program->app().findForm("frmScadenziario");
                    db::Query& q = form_DB->TableCercaFattureScadenze;
                    q.close();
                    q.sql.setText(sql);
                    q.open();
                    press(*list, "BitBtn3");
                    show(*list);
                    list->hide();
                    q.setFilter("");
                },
                [archive, sql] { benchmark::DoNotOptimize(runFloor(raw(archive), {db::translateJet(sql), {}})); },
                {}};
    }
    if (kind == "InvoiceList")
        return {[] {
                    form_DB->Table3.close();
                    form_DB->Table3.open();
                    frmGrigliaFatture->lista.reset();
                    show(*frmGrigliaFatture);
                    frmGrigliaFatture->hide();
                },
                [archive] { benchmark::DoNotOptimize(runFloor(raw(archive), {kInvoiceList, {}})); }, {}};
    // BackToMain: its floor is the same activation before any list was opened.
    return {backToMain, backToMain, [program] {
                // The lists opened once, and left hidden, as a user leaves them.
                Form1->btnAttivitaPrimaNotaClick();
                if (ui::Form* cash = program->app().findForm("Form5")) cash->hide();
                form_DB->Table3.close();
                form_DB->Table3.open();
                frmGrigliaFatture->lista.reset();
                show(*frmGrigliaFatture);
                frmGrigliaFatture->hide();
            }};
}

// Times of ours and of its floor, paired run by run (for the return to the main window, the floor's runs all
// come first: after ours no list is closed again).
void Timed(benchmark::State& state, const std::string& kind, int rows) {
    const std::string archive = bench::filledArchive(rows);
    bench::Program program(archive, "screens_bench");
    const Screen screen = screenOf(kind, archive, &program);
    std::vector<double> oursMs, floorMs, ratios;
    if (screen.before) {
        for (int i = 0; i < 15; ++i) {
            const auto t = std::chrono::steady_clock::now();
            screen.floor();
            floorMs.push_back(milliseconds(t));
        }
        screen.before();
    }
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        if (!screen.before) {
            screen.floor();
            floorMs.push_back(milliseconds(t));
            t = std::chrono::steady_clock::now();
        }
        screen.ours();
        oursMs.push_back(milliseconds(t));
        ratios.push_back(oursMs.back() / (screen.before ? median(floorMs) : floorMs.back()));
    }
    state.counters["ours_ms"] = median(oursMs);
    state.counters["floor_ms"] = median(floorMs);
    if (!screen.before) state.counters["ratio"] = median(ratios);
    results()[kind + "/" + std::to_string(rows)] = {median(oursMs), median(floorMs), median(ratios)};
}

// ---- Memory, each side in a process of its own, so that neither the bench's floor and bare handle nor the
// archives it filled count in the program's figures.

struct Memory {
    // MiB, in the program's process (the program started on the archive as a user starts it, the screen opened):
    long peak = 0;    // its peak, start-up included
    long qt = 0;      // held once Qt was started, before any form
    long forms = 0;   // … once every form was made
    long held = 0;    // … once the start-up ended, before the screen
    long heap = 0;    // of `held`, allocated memory (the rest: pages of the program, its libraries and fonts)
    long sqlite = 0;  // SQLite's own memory at its highest (its page cache mostly)
    long floor = 0;   // the floor's process (Qt, the bare handle, the bare window; for the return to the main
                      // window, the program without any list opened): its peak
};
constexpr int kMemoryFields = 7;
std::map<std::string, Memory>& memories() {
    static std::map<std::string, Memory> m;
    return m;
}

// A field of /proc/self/smaps_rollup in MiB.
long rollupMiB(const char* key) {
    std::FILE* f = std::fopen("/proc/self/smaps_rollup", "r");
    if (!f) return 0;
    char line[256];
    long kib = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') kib = std::atol(line + n + 1);
    std::fclose(f);
    return kib / 1024;
}

constexpr int kMemoryRuns = 3;

// The child: `side` is "program" or "floor"; prints its figures on one line. Windows are painted as the program
// paints them, not grabbed.
int memoryChild(const std::string& kind, int rows, const std::string& side) {
    const std::string archive = bench::filledArchive(rows);
    bench::grabbing() = false;
    backEnd();
    Memory m;
    m.qt = statusMiB("VmRSS");
    if (std::getenv("DIAG_END")) std::fprintf(stderr, "DIAG qt anon %ld\n", rollupMiB("Anonymous"));
    if (side == "floor" && kind != "BackToMain") {
        const Screen screen = screenOf(kind, archive, nullptr);
        for (int i = 0; i < kMemoryRuns; ++i) screen.floor();
        m.peak = peakMiB();
    } else {
        bench::Program program(archive, "screens_bench", [&m] { m.forms = statusMiB("VmRSS"); if (std::getenv("DIAG_END")) std::fprintf(stderr, "DIAG forms anon %ld sqlite %lld\n", rollupMiB("Anonymous"), (long long)sqlite3_memory_used()>>10); });
        m.held = statusMiB("VmRSS");
        m.heap = rollupMiB("Anonymous");
        if (std::getenv("DIAG_END")) std::fprintf(stderr, "DIAG held sqlite %lld\n", (long long)sqlite3_memory_used()>>10);
        const Screen screen = screenOf(kind, archive, &program);
        if (side == "program" && screen.before) screen.before();
        for (int i = 0; i < kMemoryRuns; ++i) (side == "program" ? screen.ours : screen.floor)();
        m.peak = peakMiB();
        m.sqlite = static_cast<long>(sqlite3_memory_highwater(0) >> 20);
    }
    std::printf("memory %ld %ld %ld %ld %ld %ld\n", m.peak, m.qt, m.forms, m.held, m.heap, m.sqlite);
    return 0;
}

// Runs this program again as the child of one side, and reads its figures.
bool runChild(const std::string& kind, int rows, const std::string& side, Memory& m) {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return false;
    self[n] = 0;
    const std::string command = std::string("'") + self + "' --memory-child=" + kind + "/" + std::to_string(rows) +
                                "/" + side + " 2>/dev/null";
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) return false;
    char line[256];
    bool got = false;
    while (std::fgets(line, sizeof line, p))
        got = got || std::sscanf(line, "memory %ld %ld %ld %ld %ld %ld", &m.peak, &m.qt, &m.forms, &m.held, &m.heap,
                                 &m.sqlite) == kMemoryFields - 1;
    return ::pclose(p) == 0 && got;
}

void Measured(benchmark::State& state, const std::string& kind, int rows) {
    Memory m, floor;
    for (auto _ : state) {
        if (!runChild(kind, rows, "program", m) || !runChild(kind, rows, "floor", floor)) {
            state.SkipWithError("the measuring process failed");
            return;
        }
    }
    m.floor = floor.peak;
    state.counters["peak_MiB"] = static_cast<double>(m.peak);
    state.counters["floor_MiB"] = static_cast<double>(m.floor);
    memories()[kind + "/" + std::to_string(rows)] = m;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i) {
        // --memory-child=<screen>/<rows>/<side>
        const std::string a = argv[i];
        if (a.rfind("--memory-child=", 0) != 0) continue;
        const std::string caso = a.substr(15);
        const size_t s1 = caso.find('/'), s2 = caso.rfind('/');
        return memoryChild(caso.substr(0, s1), std::stoi(caso.substr(s1 + 1, s2 - s1 - 1)), caso.substr(s2 + 1));
    }
    std::vector<int> sizes = bench::sizesFrom(argc, argv);
    backEnd();
    const char* given = std::getenv("SCREENS_ITERATIONS");
    const int iterations = given ? std::atoi(given) : 7;
    const char* kinds[] = {"CashBook", "DueCustomersPaid", "DueSuppliersPaid", "DueCustomersOpen", "InvoiceList",
                           "BackToMain"};
    for (int rows : sizes) {
        bench::filledArchive(rows);
        for (const std::string kind : kinds)
            benchmark::RegisterBenchmark((kind + "/" + std::to_string(rows)).c_str(),
                                         [kind, rows](benchmark::State& s) { Timed(s, kind, rows); })
                ->Iterations(iterations)
                ->Unit(benchmark::kMillisecond);
    }
    for (int rows : sizes)
        for (const std::string kind : kinds)
            benchmark::RegisterBenchmark(("Memory/" + kind + "/" + std::to_string(rows)).c_str(),
                                         [kind, rows](benchmark::State& s) { Measured(s, kind, rows); })
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-26s %11s %11s %7s\n", "screen", "ours", "floor", "ratio");
    for (const auto& [name, r] : results())
        std::printf("%-26s %8.2f ms %8.2f ms %7.2f\n", name.c_str(), r.ours, r.floor, r.ratio);
    if (!memories().empty()) {
        std::printf("\nMiB, each in a process of its own: the program's peak, its rise over what it held once started,"
                    "\nwhat it held (after Qt alone, the forms made, the start-up; of that, allocated), SQLite's"
                    "\nhighest, and the peak of the floor's own process\n");
        std::printf("%-26s %6s %6s %6s %6s %6s %6s %6s %6s %6s\n", "screen", "peak", "rise", "held", "Qt", "forms",
                    "start", "heap", "SQLite", "floor");
        for (const auto& [name, m] : memories())
            std::printf("%-26s %6ld %6ld %6ld %6ld %6ld %6ld %6ld %6ld %6ld\n", name.c_str(), m.peak, m.peak - m.held,
                        m.held, m.qt, m.forms - m.qt, m.held - m.forms, m.heap, m.sqlite, m.floor);
    }
    benchmark::Shutdown();
    return 0;
}
