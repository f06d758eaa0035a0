// The dataset layer against raw SQLite, on archives filled as a firm's (see tools/fillarchive) of each size given
// with --rows (10,000, 100,000 and 1,000,000 customers unless given): the customer list's statement (58 columns,
// in name order) opened and walked, and customers located by their keys. Each of our runs is paired with a raw
// run beside it, so that a machine's changing load falls on both; the counters give the medians and the median of
// the paired ratios, and the table after the run repeats them. A search keystroke on the customer list (with no
// sort, a sort on an indexed column and one on a column without an index) has no raw counterpart: its time is
// what counts.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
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
        // Without SQLite's own locks, as the dataset layer opens its connections.
        sqlite3_open_v2(bench::filledArchive(rows).c_str(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        db::registerJetFunctions(h);
    }
    return h;
}

// Reads every column's value of the statement's current row, as a program using the rows has to.
long long rawRow(sqlite3_stmt* st) {
    long long n = 0;
    for (int c = 0, cols = sqlite3_column_count(st); c < cols; ++c) {
        switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: n += sqlite3_column_int64(st, c) & 1; break;
            case SQLITE_FLOAT: n += sqlite3_column_double(st, c) > 0; break;
            case SQLITE_TEXT: {
                const unsigned char* t = sqlite3_column_text(st, c);
                n += sqlite3_column_bytes(st, c) ? t[0] & 1 : 0;
                break;
            }
            case SQLITE_BLOB: n += sqlite3_column_blob(st, c) != nullptr; break;
            default: break;
        }
    }
    return n;
}

// Steps a raw statement through its rows, reading every value.
long long rawWalk(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    long long n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) n += rawRow(st);
    sqlite3_finalize(st);
    return n;
}

double milliseconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs ours and raw one after the other at each iteration, taking turns at going first; the counters hold their
// medians, the median ratio, and the ratio of the best runs (the steadiest figure on a busy machine, whose other
// work only ever adds time).
template <class Ours, class Raw>
void paired(benchmark::State& state, Ours ours, Raw raw) {
    std::vector<double> oursMs, rawMs, ratios;
    bool rawFirst = true;
    for (auto _ : state) {
        auto timed = [](auto& run) {
            const auto t = std::chrono::steady_clock::now();
            run();
            return milliseconds(t);
        };
        if (rawFirst) {
            rawMs.push_back(timed(raw));
            oursMs.push_back(timed(ours));
        } else {
            oursMs.push_back(timed(ours));
            rawMs.push_back(timed(raw));
        }
        rawFirst = !rawFirst;
        ratios.push_back(oursMs.back() / rawMs.back());
    }
    state.counters["ours_ms"] = median(oursMs);
    state.counters["raw_ms"] = median(rawMs);
    state.counters["ratio"] = median(ratios);
    state.counters["best_ratio"] = *std::min_element(oursMs.begin(), oursMs.end()) /
                                   *std::min_element(rawMs.begin(), rawMs.end());
}

void OpenAndWalk(benchmark::State& state, int rows) {
    paired(
        state,
        [&] {
            db::Query q(&connection(rows));
            q.sql.add(kList);
            q.open();
            long long n = 0;
            for (q.first(); !q.eof(); q.next()) n += q.fields(0).asInteger() & 1;
            benchmark::DoNotOptimize(n);
        },
        [&] { benchmark::DoNotOptimize(rawWalk(raw(rows), kList)); });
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

// A thousand customers of the second half found by their keys, every column read, against a raw statement
// prepared once and run with each key.
void Locate(benchmark::State& state, int rows) {
    db::Query& q = list(rows);
    q.setSort("");
    q.setFilter("Annullato = false");
    q.recordCount();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw(rows), "select * from Clienti where ID = ?", -1, &st, nullptr);
    // Both look for the same keys at each iteration.
    int oursRound = 0, rawRound = 0;
    auto key = [&](int round, int i) { return rows / 2 + (round * 7919 + i * 104729) % (rows / 2); };
    paired(
        state,
        [&] {
            for (int i = 0; i < 1000; ++i) {
                benchmark::DoNotOptimize(q.locate("ID", db::Value(key(oursRound, i))));
                for (int c = 0; c < q.fieldCount(); ++c) benchmark::DoNotOptimize(q.fields(c).value());
            }
            ++oursRound;
        },
        [&] {
            long long n = 0;
            for (int i = 0; i < 1000; ++i) {
                sqlite3_bind_int(st, 1, key(rawRound, i));
                while (sqlite3_step(st) == SQLITE_ROW) n += rawRow(st);
                sqlite3_reset(st);
            }
            ++rawRound;
            benchmark::DoNotOptimize(n);
        });
    sqlite3_finalize(st);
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

// Repeats the paired cases' counters as a table after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.counters.count("ratio"))
                rows_.push_back({r.benchmark_name(), r.counters.at("ours_ms"), r.counters.at("raw_ms"),
                                 r.counters.at("ratio"), r.counters.at("best_ratio")});
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const {
        std::printf("\n%-36s %12s %12s %8s %8s\n", "case (medians of paired runs)", "ours ms", "raw ms", "ratio",
                    "best");
        for (const auto& r : rows_)
            std::printf("%-36s %12.3f %12.3f %8.2f %8.2f\n", r.name.c_str(), r.ours, r.raw, r.ratio, r.best);
    }

private:
    struct Row {
        std::string name;
        double ours, raw, ratio, best;
    };
    std::vector<Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<int> sizes = bench::sizesFrom(argc, argv);
    for (int rows : sizes) {
        bench::filledArchive(rows);
        const std::string n = std::to_string(rows);
        benchmark::RegisterBenchmark(("OpenAndWalk/" + n).c_str(), OpenAndWalk, rows)
            ->Iterations(rows >= 1000000 ? 5 : rows >= 100000 ? 9 : 31)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Locate/" + n).c_str(), Locate, rows)->Iterations(31)->Unit(benchmark::kMillisecond);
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
