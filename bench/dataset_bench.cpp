// The dataset layer against raw SQLite, on archives filled as a firm's (see tools/fillarchive) of each size given
// with --rows (10,000, 100,000 and 1,000,000 customers unless given): the customer list's statement (58 columns,
// in name order) opened and walked, and a customer located by its key; "<case>/ours/<rows>" and
// "<case>/raw/<rows>" run in the same process, their ratios printed after the run. A search keystroke on the
// customer list (with no sort, a sort on an indexed column and one on a column without an index) has no raw
// counterpart: its time is what counts.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/filled_archives.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_functions.h"

namespace {

const char* kList = "select * from Clienti order by NominativoVisualizzato";

// The grid's columns on the customer list.
const char* const kGridColumns[] = {"Codice",    "NominativoVisualizzato", "Telefono", "Fax",  "Cellulare",
                                    "EMail",     "Citta",                  "Provincia", "Via"};

db::Connection& connection(int rows) {
    static std::map<int, std::unique_ptr<db::Connection>> connections;
    auto& c = connections[rows];
    if (!c) {
        c = std::make_unique<db::Connection>();
        c->connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + bench::filledArchive(rows);
        c->open();
    }
    return *c;
}

sqlite3* raw(int rows) {
    static std::map<int, sqlite3*> handles;
    sqlite3*& h = handles[rows];
    if (!h) {
        sqlite3_open_v2(bench::filledArchive(rows).c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
        db::registerJetFunctions(h);
    }
    return h;
}

// Steps a raw statement, reading every column as the dataset layer has to.
long long rawWalk(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    long long n = 0;
    const int cols = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c) {
            switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: n += sqlite3_column_int64(st, c) & 1; break;
                case SQLITE_FLOAT: n += sqlite3_column_double(st, c) > 0; break;
                case SQLITE_TEXT: n += sqlite3_column_bytes(st, c) & 1; break;
                default: break;
            }
        }
    }
    sqlite3_finalize(st);
    return n;
}

void OpenAndWalkOurs(benchmark::State& state, int rows) {
    for (auto _ : state) {
        db::Query q(&connection(rows));
        q.sql.add(kList);
        q.open();
        long long n = 0;
        for (q.first(); !q.eof(); q.next()) n += q.fields(0).asInteger() & 1;
        benchmark::DoNotOptimize(n);
    }
}

void OpenAndWalkRaw(benchmark::State& state, int rows) {
    for (auto _ : state) benchmark::DoNotOptimize(rawWalk(raw(rows), kList));
}

// The customer list as the screen keeps it: the standard filter on, every row counted for the grid.
db::Query& list(int rows) {
    static std::map<int, std::unique_ptr<db::Query>> queries;
    auto& q = queries[rows];
    if (!q) {
        q = std::make_unique<db::Query>(&connection(rows));
        q->sql.add(kList);
        q->setFilter("Annullato = false");
        q->open();
        q->recordCount();
    }
    return *q;
}

// Found by its key, and every column read, as the raw statement reads them.
void LocateOurs(benchmark::State& state, int rows) {
    db::Query& q = list(rows);
    q.setSort("");
    q.setFilter("Annullato = false");
    q.recordCount();
    const int key = rows - 10;
    for (auto _ : state) {
        bool found = q.locate("ID", db::Value(key));
        for (int c = 0; c < q.fieldCount(); ++c) benchmark::DoNotOptimize(q.fields(c).value());
        benchmark::DoNotOptimize(found);
    }
}

void LocateRaw(benchmark::State& state, int rows) {
    const std::string sql = "select * from Clienti where ID = " + std::to_string(rows - 10);
    for (auto _ : state) benchmark::DoNotOptimize(rawWalk(raw(rows), sql));
}

// A word typed letter by letter in the name's search box: each letter the filter, the count for the grid's
// scroll bar and the rows a grid shows.
void Keystroke(benchmark::State& state, int rows, const char* sort) {
    db::Query& q = list(rows);
    q.setFilter("Annullato = false");
    q.setSort(sort);
    q.recordCount();
    const char* typed[] = {"r", "ro", "ros", "ross", "rossi"};
    int i = 0;
    for (auto _ : state) {
        q.setFilter(std::string("NominativoVisualizzato like '") + typed[i++ % 5] + "*'");
        const int count = q.recordCount();
        for (int r = 1; r <= std::min(count, 30); ++r)
            q.peekRecord(r, [&] {
                for (const char* c : kGridColumns) benchmark::DoNotOptimize(q.fieldByName(c).displayText());
            });
    }
    q.setSort("");
}

// Collects each run's time so the pairs can be printed as ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) times_[r.benchmark_name()] = {r.GetAdjustedRealTime(), r.time_unit};
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const {
        std::printf("\n%-28s %14s %14s %8s\n", "case", "ours", "raw sqlite", "ratio");
        for (const auto& [name, ours] : times_) {
            const auto cut = name.find("/ours/");
            if (cut == std::string::npos) continue;
            const auto raw = times_.find(name.substr(0, cut) + "/raw/" + name.substr(cut + 6));
            if (raw == times_.end()) continue;
            std::printf("%-28s %11.3f %-2s %11.3f %-2s %8.2f\n", name.c_str(), ours.first,
                        benchmark::GetTimeUnitString(ours.second), raw->second.first,
                        benchmark::GetTimeUnitString(raw->second.second), ours.first / raw->second.first);
        }
        std::printf("(ratio = ours / raw; the keystrokes' times stand alone)\n");
    }

private:
    std::map<std::string, std::pair<double, benchmark::TimeUnit>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<int> sizes = bench::sizesFrom(argc, argv);
    for (int rows : sizes) {
        bench::filledArchive(rows);
        const std::string n = std::to_string(rows);
        benchmark::RegisterBenchmark(("OpenAndWalk/ours/" + n).c_str(), OpenAndWalkOurs, rows)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("OpenAndWalk/raw/" + n).c_str(), OpenAndWalkRaw, rows)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Locate/ours/" + n).c_str(), LocateOurs, rows)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Locate/raw/" + n).c_str(), LocateRaw, rows)->Unit(benchmark::kMicrosecond);
        const std::pair<const char*, const char*> sorts[] = {
            {"", "NoSort"}, {"Citta ASC", "SortOnIndexedColumn"}, {"Telefono DESC", "SortOnPlainColumn"}};
        for (auto [sort, label] : sorts)
            benchmark::RegisterBenchmark(("Keystroke/" + std::string(label) + "/" + n).c_str(), Keystroke, rows, sort)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
