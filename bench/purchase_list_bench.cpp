// Opening the purchase-invoice list on an archive of 100,000 purchase invoices with 300,000 lines, unless --rows
// says otherwise (the archive is made once from the program folder's and kept beside the other filled archives).
// Two pairs, each of our runs beside its floor in the same run, so that a machine's changing load falls on both:
//   OpenList/<rows>   the list opened as the main window's button opens it (its query read afresh, the reset, the
//                     window shown and drawn offscreen), against a bare QTableView window showing the same
//                     statement's rows (counted, the first screen read) drawn the same way;
//   OpenQuery/<rows>  the data-module query alone read afresh with its first screen of rows, against the bare SQLite
//                     statements of the same work.
// The counters give the medians and the median of the paired ratios; the table after the run repeats them.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/filled_archives.h"
#include "bench/program_on_archive.h"
#include "platform/db/sqlite_functions.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"
#include "platform/os/datetime.h"
#include "platform/os/text_file.h"
#include "platform/ui/application.h"
#include "purchases/TfrmGrigliaCarico.h"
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

constexpr int kScreenRows = 40;
const char* kStatement =
    "SELECT * FROM fattura WHERE Carico = 1 AND FattNota = 0 AND Storico = 0 "
    "ORDER BY ProgressivoCarico, DataRegistrazione, Data";
const char* const kGridColumns[] = {"ProgressivoCarico", "Fornitore", "NumeroCarico", "Data", "DataRegistrazione",
                                    "TotFattura"};

void check(int rc, sqlite3* h) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(h));
}

// The program folder's archive with `rows` purchase invoices of 300 suppliers over ten years, none archived, three
// lines each; made once.
std::string purchaseArchive(int rows) {
    const fs::path folder = bench::cacheFolder();
    fs::create_directories(folder);
    const fs::path path = folder / ("acquisti_" + std::to_string(rows) + ".mdb");
    if (fs::exists(path)) return path.string();
    std::fprintf(stderr, "filling %s ...\n", path.c_str());
    const fs::path partial = folder / ("filling_acquisti_" + std::to_string(rows) + ".mdb");
    fs::remove(partial);
    fs::copy_file(bench::emptyArchive(), partial);
    sqlite3* h = nullptr;
    check(sqlite3_open(partial.c_str(), &h), h);
    db::registerJetFunctions(h);  // the archive's collation and functions
    check(sqlite3_exec(h, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr), h);
    for (int s = 1; s <= 300; ++s)
        check(sqlite3_exec(h,
                           ("INSERT INTO Fornitor (Id, Fornitore, Annullato) VALUES (" + std::to_string(s) +
                            ", 'Fornitore " + std::to_string(s) + "', 0)")
                               .c_str(),
                           nullptr, nullptr, nullptr),
              h);
    sqlite3_stmt* invoice = nullptr;
    sqlite3_stmt* line = nullptr;
    check(sqlite3_prepare_v2(h,
                             "INSERT INTO fattura (Id, Carico, FattNota, Storico, Annullato, Num, ProgressivoCarico, "
                             "NumeroCarico, Data, DataRegistrazione, Fornitore_ID, Fornitore, ModPagamento_Id, "
                             "TotImponibile, TotImposta, TotFattura) VALUES (?, 1, 0, 0, 0, 1, ?, ?, ?, ?, ?, ?, 1, ?, "
                             "?, ?)",
                             -1, &invoice, nullptr),
          h);
    check(sqlite3_prepare_v2(h,
                             "INSERT INTO Movimenti (Fattura_ID, NumeroRiga, Data, Codice, Descrizione, Um, "
                             "ValoreUnitario, Sconto, AliquotaIva, TotaleImponibile, PrezzoCompleto, TipoRiga, "
                             "Scarico, Storico) VALUES (?, ?, ?, 'ART', 'Articolo', 2, 10, 0, 22, 20, 24.4, 'A', 0, 0)",
                             -1, &line, nullptr),
          h);
    std::mt19937 rng(20261227);
    const os::DateTime today = os::today();
    const double first = os::encodeDate(os::decode(today).year - 9, 1, 1).value, span = today.value - first;
    for (int i = 1; i <= rows; ++i) {
        const os::DateTime data(std::floor(first + span * (i - 1) / rows));
        const std::string iso = os::toIso(data), registrata = os::toIso(os::DateTime(data.value + 3));
        const int fornitore = 1 + static_cast<int>(rng() % 300);
        const std::string nome = "Fornitore " + std::to_string(fornitore), numero = std::to_string(100 + rng() % 9000);
        const double netto = std::round((20 + (rng() % 200000) / 100.0) * 100) / 100, iva = std::round(netto * 22) / 100;
        sqlite3_bind_int(invoice, 1, i);
        sqlite3_bind_int(invoice, 2, i);
        sqlite3_bind_text(invoice, 3, numero.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(invoice, 4, iso.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(invoice, 5, registrata.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(invoice, 6, fornitore);
        sqlite3_bind_text(invoice, 7, nome.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(invoice, 8, netto);
        sqlite3_bind_double(invoice, 9, iva);
        sqlite3_bind_double(invoice, 10, netto + iva);
        check(sqlite3_step(invoice), h);
        sqlite3_reset(invoice);
        for (int k = 1; k <= 3; ++k) {
            sqlite3_bind_int(line, 1, i);
            sqlite3_bind_int(line, 2, k);
            sqlite3_bind_text(line, 3, iso.c_str(), -1, SQLITE_TRANSIENT);
            check(sqlite3_step(line), h);
            sqlite3_reset(line);
        }
    }
    sqlite3_finalize(invoice);
    sqlite3_finalize(line);
    check(sqlite3_exec(h, "ANALYZE; COMMIT", nullptr, nullptr, nullptr), h);
    sqlite3_close(h);
    fs::rename(partial, path);
    return path.string();
}

// The bare statements: every key of the list in its order, then the first screen's rows, every column read.
long long rawOpen(sqlite3* h) {
    long long n = 0;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, (std::string("SELECT rowid FROM (") + kStatement + ")").c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) n += sqlite3_column_int64(st, 0) & 1;
    sqlite3_finalize(st);
    sqlite3_prepare_v2(h, (std::string(kStatement) + " LIMIT " + std::to_string(kScreenRows)).c_str(), -1, &st,
                       nullptr);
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
    db::Query& q = form_DB->TableMovimentiCaricoTestata;
    q.close();
    q.open();
    long long n = q.recordCount();
    for (int r = 1; r <= std::min<long long>(n, kScreenRows); ++r)
        q.peekRecord(static_cast<int>(r), [&] {
            for (const char* c : kGridColumns) n += static_cast<long long>(q.fieldByName(c).displayText().size());
        });
    return n;
}

struct Result {
    double ours = 0, floor = 0, ratio = 0;
};
std::map<std::string, Result>& results() {
    static std::map<std::string, Result> r;
    return r;
}

void paired(benchmark::State& state, const std::string& name, const std::function<void()>& ours,
            const std::function<void()>& floor) {
    std::vector<double> oursMs, floorMs, ratios;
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
    results()[name] = {median(oursMs), median(floorMs), median(ratios)};
}

void OpenList(benchmark::State& state, int rows) {
    const std::string archive = purchaseArchive(rows);
    bench::Program program(archive, "purchase_list_bench");
    paired(
        state, "OpenList/" + std::to_string(rows),
        [] {
            // As the launcher: the query's filter emptied, the list's reset, then the window; the query read afresh
            // first, as after Ricarica.
            db::Query& q = form_DB->TableMovimentiCaricoTestata;
            q.close();
            q.open();
            q.setFilter("");
            frmGrigliaCarico->lista.reset();
            frmGrigliaCarico->show();
            desktop::renderForm(*frmGrigliaCarico);
            settle();
            frmGrigliaCarico->hide();
        },
        [&] { benchmark::DoNotOptimize(bench::runFloor(raw(archive), {kStatement, {}, kScreenRows})); });
}

void OpenQuery(benchmark::State& state, int rows) {
    const std::string archive = purchaseArchive(rows);
    bench::Program program(archive, "purchase_list_bench");
    frmGrigliaCarico->lista.reset();
    paired(
        state, "OpenQuery/" + std::to_string(rows), [] { benchmark::DoNotOptimize(queryOpen()); },
        [&] { benchmark::DoNotOptimize(rawOpen(raw(archive))); });
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bool given = false;
    for (int i = 1; i < argc; ++i) given = given || std::string(argv[i]).rfind("--rows=", 0) == 0;
    std::vector<int> sizes = bench::sizesFrom(argc, argv);
    if (!given) sizes = {100000};
    backEnd();
    for (int rows : sizes) {
        purchaseArchive(rows);
        const std::string n = std::to_string(rows);
        benchmark::RegisterBenchmark(("OpenList/" + n).c_str(), OpenList, rows)
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("OpenQuery/" + n).c_str(), OpenQuery, rows)
            ->Iterations(15)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-28s %12s %12s %8s\n", "opening the purchase list", "ours", "floor", "ratio");
    for (const auto& [name, r] : results())
        std::printf("%-28s %9.2f ms %9.2f ms %8.2f\n", name.c_str(), r.ours, r.floor, r.ratio);
    benchmark::Shutdown();
    return 0;
}
