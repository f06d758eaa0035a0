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
    bench::Program program(archive, "screens_bench");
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
    bench::Program program(archive, "screens_bench");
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
    bench::Program program(archive, "screens_bench");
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
    bench::Program program(archive, "screens_bench");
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
