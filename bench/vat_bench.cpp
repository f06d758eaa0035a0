// The VAT books on an archive filled as a firm's (see tools/fillarchive): 100,000 invoices over ten years with
// 300,000 lines, unless --rows says otherwise. Each iteration runs our work and, right after it, its floor on the
// same rows, so that a machine's changing load falls on both:
//   Calcola/<rows>    a quarter's settlement rebuilt (the lines and takings read, the figures per document and
//                     rate, the rows and the header written in one transaction), against one SQL aggregate of the
//                     quarter's line nets per rate, run on bare SQLite;
//   Registri/<rows>   the purchase and the sales register of a year written for this workstation, against one
//                     SQL aggregate per register of the line nets per document, account and rate.
// The counters give the medians of both and of the paired ratios; the lines after the run repeat them.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "accounting/vat_books.h"
#include "bench/filled_archives.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/datetime.h"

namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A copy of the filled archive, so that the runs write nothing into the kept one.
struct Copy {
    explicit Copy(int rows) : path(fs::temp_directory_path() / ("vat_bench_" + std::to_string(::getpid()) + ".mdb")) {
        fs::copy_file(bench::filledArchive(rows), path, fs::copy_options::overwrite_existing);
        connection.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path.string();
        connection.open();
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Copy() {
        connection.close();
        sqlite3_close(raw);
        fs::remove(path);
    }
    fs::path path;
    db::Connection connection;
    sqlite3* raw = nullptr;
};

// Runs the statement to its end on bare SQLite, reading every column of every row.
void runRaw(sqlite3* h, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
    double sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(st); ++i) sink += sqlite3_column_double(st, i);
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sink);
}

std::string isoRange(const std::string& column, int year, int fromMonth, int toMonth) {
    char a[16], b[16];
    std::snprintf(a, sizeof a, "%04d-%02d-01", year, fromMonth);
    std::snprintf(b, sizeof b, "%04d-%02d-01", toMonth == 12 ? year + 1 : year, toMonth == 12 ? 1 : toMonth + 1);
    return column + " >= '" + a + "' and " + column + " < '" + b + "'";
}

// The line nets of one kind of line per (group) in the period.
std::string aggregate(const char* lines, const char* key, const char* condition, const std::string& period,
                      const char* groupBy) {
    return std::string("select ") + groupBy + ", sum(coalesce(l.Um, 0) * coalesce(l.ValoreUnitario, 0) * (1 - "
           "coalesce(l.Sconto, 0) / 100.0)) from " + lines + " l join fattura f on l." + key + " = f.ID where " +
           condition + " and " + period + " group by " + groupBy;
}

std::map<std::string, std::vector<double>> ratios, ours, floors;

void record(benchmark::State& state, const std::string& name, const std::vector<double>& a,
            const std::vector<double>& b) {
    std::vector<double> r;
    for (size_t i = 0; i < a.size(); ++i) r.push_back(a[i] / b[i]);
    state.counters["ours_ms"] = median(a);
    state.counters["floor_ms"] = median(b);
    state.counters["ratio"] = median(r);
    ours[name] = a;
    floors[name] = b;
    ratios[name] = r;
}

void Calcola(benchmark::State& state, int rows) {
    Copy copy(rows);
    const int year = os::decode(os::today()).year - 1;
    copy.connection.execute("insert into ContabilitaChiusuraIvaTrimestre (Anno, Trimestre) values (" +
                            std::to_string(year) + ", 2)");
    db::Query id(&copy.connection);
    id.sql.setText("select max(Id) from ContabilitaChiusuraIvaTrimestre");
    id.open();
    const accounting::PeriodoChiusura p{false, id.fields(0).asLargeInt(), year, 2};
    const std::string purchases = isoRange("f.DataRegistrazione", year, 4, 6), sales = isoRange("f.Data", year, 4, 6);
    const std::string floor =
        aggregate("Movimenti", "Fattura_ID", "f.Carico = 1 and f.FattNota = 0", purchases, "l.Iva_ID") +
        " union all " + aggregate("NotaCreditoCaricoRighe", "NotaCredito_ID", "f.Carico = 1 and f.FattNota = 1",
                                  purchases, "l.Iva_ID") +
        " union all " + aggregate("fattdett", "NumFatt", "f.Carico = 0 and f.FattNota = 0", sales, "l.Iva_ID") +
        " union all " + aggregate("NotaCreditoRighe", "NotaCredito_ID", "f.Carico = 0 and f.FattNota = 1", sales,
                                  "l.Iva_ID");
    std::vector<double> a, b;
    for (auto _ : state) {
        std::string senzaIva;
        const auto t0 = Clock::now();
        accounting::RicalcolaChiusura(copy.connection, p, senzaIva);
        const auto t1 = Clock::now();
        runRaw(copy.raw, floor);
        const auto t2 = Clock::now();
        a.push_back(ms(t0, t1));
        b.push_back(ms(t1, t2));
    }
    record(state, "Calcola/" + std::to_string(rows), a, b);
}

void Registri(benchmark::State& state, int rows) {
    Copy copy(rows);
    const int year = os::decode(os::today()).year - 1;
    const std::string da = "01/01/" + std::to_string(year), al = "31/12/" + std::to_string(year);
    const std::string purchases = isoRange("f.DataRegistrazione", year, 1, 12), sales = isoRange("f.Data", year, 1, 12);
    const char* group = "l.ContabilitaConti_ID, l.Iva_ID, f.ID";
    const std::string floorPurchases =
        aggregate("Movimenti", "Fattura_ID", "f.Carico = 1 and f.FattNota = 0", purchases, group) + " union all " +
        aggregate("NotaCreditoCaricoRighe", "NotaCredito_ID", "f.Carico = 1 and f.FattNota = 1", purchases, group);
    const std::string floorSales =
        aggregate("fattdett", "NumFatt", "f.Carico = 0 and f.FattNota = 0", sales, group) + " union all " +
        aggregate("NotaCreditoRighe", "NotaCredito_ID", "f.Carico = 0 and f.FattNota = 1", sales, group);
    std::vector<double> a, b;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (bool acquisti : {true, false}) {
            const std::string column = acquisti ? "fattura.DataRegistrazione" : "fattura.Data";
            auto lines = accounting::LeggiRighe(copy.connection,
                                                acquisti ? accounting::Fonte::Acquisti : accounting::Fonte::Vendite,
                                                accounting::CondizioneDate(column, da, al));
            auto notes = accounting::LeggiRighe(
                copy.connection, acquisti ? accounting::Fonte::NoteFornitori : accounting::Fonte::NoteClienti,
                accounting::CondizioneDate(column, da, al));
            lines.insert(lines.end(), notes.begin(), notes.end());
            accounting::ScriviRegistro(copy.connection, acquisti, accounting::RigheRegistro(lines), lines, year, da,
                                       "BENCH");
        }
        const auto t1 = Clock::now();
        runRaw(copy.raw, floorPurchases);
        runRaw(copy.raw, floorSales);
        const auto t2 = Clock::now();
        a.push_back(ms(t0, t1));
        b.push_back(ms(t1, t2));
    }
    record(state, "Registri/" + std::to_string(rows), a, b);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes = {100000};
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--rows=", 0) == 0) sizes = bench::sizesFrom(argc, argv);
    for (int rows : sizes) {
        bench::filledArchive(rows);
        const std::string n = std::to_string(rows);
        benchmark::RegisterBenchmark(("Calcola/" + n).c_str(), Calcola, rows)->Iterations(9)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Registri/" + n).c_str(), Registri, rows)->Iterations(5)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n");
    for (const auto& [name, r] : ratios)
        std::printf("%-18s ours %9.1f ms   floor %8.1f ms   ratio %.1f\n", name.c_str(), median(ours[name]),
                    median(floors[name]), median(r));
    benchmark::Shutdown();
    return 0;
}
