// Opening the sales invoice list on an archive filled as a firm's (see tools/fillarchive): 100,000 invoices over
// ten years (the past years archived) with 300,000 lines, unless --rows says otherwise. Two pairs, each of our
// runs beside a raw one so that a machine's changing load falls on both:
//   OpenList/<rows>   the program's list opened as the main window's button opens it (its query read afresh, the
//                     reset, the window shown and drawn offscreen), against its floor: the list's statement
//                     counted and its first screen of rows shown in a bare QTableView window, drawn;
//   OpenListNoCustomerBox/<rows>  the same with the customer lookup left without its list (its share);
//   OpenQuery/<rows>  the data-module query alone, as the list's reset leaves it, read afresh and its first screen
//                     of rows read, against the bare SQLite statements of the same work (its keys, then the
//                     first screen's rows).
// The counters give the medians and the median of the paired ratios; the table after the run repeats them.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/filled_archives.h"
#include "bench/program_on_archive.h"
#include "platform/db/sqlite_functions.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"
#include "platform/os/text_file.h"
#include "platform/ui/application.h"
#include "sales/TfrmGrigliaFatture.h"
#include "shared/Tform_DB.h"
#include "shell/TForm1.h"
#include "shell/quiescia_program.h"

namespace {

namespace fs = std::filesystem;
using bench::backEnd;
using bench::median;
using bench::milliseconds;
using bench::raw;
using bench::settle;

// The list's statement as SQLite runs it, and the columns of its grid.
const char* kKeys =
    "select rowid from fattura where Storico = 0 and Carico = 0 and FattNota = 0 order by Num";
const char* kList = "select * from fattura where Storico = 0 and Carico = 0 and FattNota = 0 order by Num";
const std::string kFirstScreen = std::string(kList) + " limit 40";
const char* const kGridColumns[] = {"SerieFatturazione", "Num", "Data", "DatiTrasmissione_ProgressivoInvio",
                                    "Cliente", "TotFattura"};

// The same work by hand: every key of the list in its order, then the first screen's rows, every column read (the
// list's statement takes them all).
long long rawOpen(sqlite3* h) {
    long long n = 0;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, kKeys, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) n += sqlite3_column_int64(st, 0) & 1;
    sqlite3_finalize(st);
    sqlite3_prepare_v2(h, kFirstScreen.c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0, columns = sqlite3_column_count(st); c < columns; ++c) {
            const unsigned char* t = sqlite3_column_text(st, c);
            n += t && t[0] ? t[0] & 1 : 0;
        }
    sqlite3_finalize(st);
    return n;
}

// The query read afresh and its first screen of rows read as the grid reads them.
long long queryOpen() {
    db::Query& q = form_DB->Table3;
    q.close();
    q.open();
    long long n = q.recordCount();
    for (int r = 1; r <= std::min(n, 40LL); ++r)
        q.peekRecord(static_cast<int>(r), [&] {
            for (const char* c : kGridColumns) n += static_cast<long long>(q.fieldByName(c).displayText().size());
        });
    return n;
}

struct Result {
    double ours = 0, raw = 0, ratio = 0;
};
std::map<std::string, Result>& results() {
    static std::map<std::string, Result> r;
    return r;
}

template <class Ours, class Raw>
void paired(benchmark::State& state, const std::string& name, Ours ours, Raw rawRun) {
    std::vector<double> oursMs, rawMs, ratios;
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        rawRun();
        rawMs.push_back(milliseconds(t));
        t = std::chrono::steady_clock::now();
        ours();
        oursMs.push_back(milliseconds(t));
        ratios.push_back(oursMs.back() / rawMs.back());
    }
    state.counters["ours_ms"] = median(oursMs);
    state.counters["raw_ms"] = median(rawMs);
    state.counters["ratio"] = median(ratios);
    results()[name] = {median(oursMs), median(rawMs), median(ratios)};
}

// `withCustomers` false: the customer lookup without its list, to show that box's share of the opening.
void OpenList(benchmark::State& state, int rows, bool withCustomers) {
    const std::string archive = bench::filledArchive(rows);
    bench::Program program(archive, "invoice_list_bench");
    if (!withCustomers) frmGrigliaFatture->DBLookupComboBox1.setListSource(nullptr);
    paired(
        state, (withCustomers ? "OpenList/" : "OpenListNoCustomerBox/") + std::to_string(rows),
        [] {
            // As the launcher: the list's reset, then the window; the query read afresh first, as after Ricarica.
            form_DB->Table3.close();
            form_DB->Table3.open();
            frmGrigliaFatture->lista.reset();
            frmGrigliaFatture->show();
            desktop::renderForm(*frmGrigliaFatture);
            settle();
            frmGrigliaFatture->hide();
        },
        [&] { benchmark::DoNotOptimize(bench::runFloor(raw(archive), {kList, {}})); });
}

void OpenQuery(benchmark::State& state, int rows) {
    const std::string archive = bench::filledArchive(rows);
    bench::Program program(archive, "invoice_list_bench");
    frmGrigliaFatture->lista.reset();  // the query as the list shows it: the start-up's standard filter gone
    paired(
        state, "OpenQuery/" + std::to_string(rows), [] { benchmark::DoNotOptimize(queryOpen()); },
        [&] { benchmark::DoNotOptimize(rawOpen(raw(archive))); });
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // 100,000 invoices unless --rows= names other sizes.
    bool given = false;
    for (int i = 1; i < argc; ++i) given = given || std::string(argv[i]).rfind("--rows=", 0) == 0;
    std::vector<int> sizes = bench::sizesFrom(argc, argv);
    if (!given) sizes = {100000};
    backEnd();
    for (int rows : sizes) {
        bench::filledArchive(rows);
        const std::string n = std::to_string(rows);
        benchmark::RegisterBenchmark(("OpenList/" + n).c_str(), OpenList, rows, true)
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("OpenListNoCustomerBox/" + n).c_str(), OpenList, rows, false)
            ->Iterations(15)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("OpenQuery/" + n).c_str(), OpenQuery, rows)->Iterations(15)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-24s %12s %12s %8s\n", "opening the invoice list", "ours", "floor", "ratio");
    for (const auto& [name, r] : results())
        std::printf("%-24s %9.2f ms %9.2f ms %8.2f\n", name.c_str(), r.ours, r.raw, r.ratio);
    benchmark::Shutdown();
    return 0;
}
