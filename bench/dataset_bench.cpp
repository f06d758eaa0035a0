// The dataset layer against raw SQLite on a 100,000-row customer registry.
// Each case runs twice, "<case>/ours" and "<case>/raw"; after the run the ratios are printed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

#include "platform/db/connection.h"
#include "platform/db/jet_sql.h"
#include "platform/db/jet_types.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_functions.h"
#include "platform/os/datetime.h"

namespace {

constexpr int kRows = 100000;

std::string archivePath() {
    static const std::string path = [] {
        auto dir = std::filesystem::temp_directory_path() / ("dataset_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return (dir / "archivio.mdb").string();
    }();
    return path;
}

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// 30 columns: text, numbers, dates and flags, as a customer registry has them.
void buildArchive() {
    using db::JetType;
    using db::sqliteColumnType;
    sqlite3* db = nullptr;
    check(sqlite3_open(archivePath().c_str(), &db), db);
    db::registerJetFunctions(db);
    std::string ddl = "CREATE TABLE Clienti (Id " + sqliteColumnType(JetType::Counter);
    const char* texts[] = {"Nome", "Cognome", "NominativoVisualizzato", "NominativoDocumenti", "Via", "Citta",
                           "Cap", "Provincia", "IdPaese", "Telefono", "Cellulare", "Fax", "Email", "Pec",
                           "Iva", "CodFiscale", "Codice", "Referente"};
    for (const char* t : texts) ddl += std::string(", ") + t + " " + sqliteColumnType(JetType::Text, 80);
    ddl += ", Note " + sqliteColumnType(JetType::Memo);
    ddl += ", Categoria_ID " + sqliteColumnType(JetType::Long) + ", Comune_id " + sqliteColumnType(JetType::Long);
    ddl += ", Fido " + sqliteColumnType(JetType::Double) + ", Sconto " + sqliteColumnType(JetType::Double);
    ddl += ", DataNascita " + sqliteColumnType(JetType::DateTime) + ", DataInserimento " +
           sqliteColumnType(JetType::DateTime);
    ddl += ", Annullato " + sqliteColumnType(JetType::YesNo) + ", Privato " + sqliteColumnType(JetType::YesNo) +
           ", SplitPayment " + sqliteColumnType(JetType::YesNo) + ", ColoreCategoria " +
           sqliteColumnType(JetType::Long) + ")";
    check(sqlite3_exec(db, ddl.c_str(), nullptr, nullptr, nullptr), db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    std::string ins = "INSERT INTO Clienti VALUES (NULL";
    for (int i = 0; i < 29; ++i) ins += ",?";
    ins += ")";
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, ins.c_str(), -1, &st, nullptr), db);
    std::mt19937 rng(42);
    const char* names[] = {"Rossi", "Romano", "Ricci", "Russo", "Bianchi", "Esposito", "Colombo", "Bruno",
                           "Gallo", "Conti", "De Luca", "Mancini", "Costa", "Giordano", "Rizzo", "Lombardi"};
    const char* first[] = {"Mario", "Rosa", "Giulia", "Roberto", "Luca", "Anna", "Paolo", "Francesca"};
    const char* towns[] = {"Roma", "Milano", "Napoli", "Torino", "Forlì", "Città di Castello", "Bari", "Rimini"};
    for (int i = 0; i < kRows; ++i) {
        int col = 1;
        std::string surname = names[rng() % 16], name = first[rng() % 8];
        std::string full = surname + " " + name + " " + std::to_string(i);
        std::string values[18] = {name, surname, full, full, "Via Garibaldi " + std::to_string(i % 200),
                                  towns[rng() % 8], "00100", "RM", "IT", "06 5550" + std::to_string(i),
                                  "333 000" + std::to_string(i), "", "cliente" + std::to_string(i) + "@esempio.it",
                                  "", std::to_string(10000000000LL + i), "RSSMRA80A01H501U", "0000000", "ufficio"};
        for (auto& v : values) sqlite3_bind_text(st, col++, v.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, col++, "Cliente affezionato, paga a 30 giorni.", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, col++, static_cast<int>(rng() % 10));
        sqlite3_bind_int(st, col++, static_cast<int>(rng() % 8000));
        sqlite3_bind_double(st, col++, (rng() % 100000) / 100.0);
        sqlite3_bind_double(st, col++, (rng() % 20));
        std::string birth = os::toIso(os::DateTime(20000.0 + rng() % 20000));
        std::string added = os::toIso(os::DateTime(44000.0 + rng() % 2000 + 0.5));
        sqlite3_bind_text(st, col++, birth.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, col++, added.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, col++, i % 50 == 0);
        sqlite3_bind_int(st, col++, static_cast<int>(rng() % 2));
        sqlite3_bind_int(st, col++, 0);
        sqlite3_bind_int(st, col++, 0);
        check(sqlite3_step(st), db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

std::string connectionString() {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + archivePath() + ";Mode=Share Deny None";
}

const char* kSelect = "select * from Clienti order by NominativoVisualizzato";

// Walks a raw statement, reading every column as the dataset layer would have to.
long long rawWalk(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), db);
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

sqlite3* rawHandle() {
    static sqlite3* db = [] {
        sqlite3* h = nullptr;
        sqlite3_open_v2(archivePath().c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
        db::registerJetFunctions(h);
        return h;
    }();
    return db;
}

db::Connection& connection() {
    static db::Connection c;
    if (!c.connected()) {
        c.connectionString = connectionString();
        c.open();
    }
    return c;
}

void OpenAndWalk_ours(benchmark::State& state) {
    for (auto _ : state) {
        db::Query q(&connection());
        q.sql.add(kSelect);
        q.open();
        long long n = 0;
        for (q.first(); !q.eof(); q.next()) n += q.fields(0).asInteger() & 1;
        benchmark::DoNotOptimize(n);
    }
}
void OpenAndWalk_raw(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(rawWalk(rawHandle(), kSelect));
}

db::Query& openQuery() {
    static db::Query q(&connection());
    if (!q.active()) {
        q.sql.add(kSelect);
        q.open();
    }
    return q;
}

void PrefixFilter_ours(benchmark::State& state) {
    db::Query& q = openQuery();
    for (auto _ : state) {
        q.setFilter("Nome like 'ro*'");
        benchmark::DoNotOptimize(q.recordCount());
        q.setFilter("");
    }
}
void PrefixFilter_raw(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            rawWalk(rawHandle(), "select * from Clienti where Nome like 'ro%' order by NominativoVisualizzato"));
}

void SortToggle_ours(benchmark::State& state) {
    db::Query& q = openQuery();
    bool asc = true;
    for (auto _ : state) {
        q.setSort(asc ? "Citta ASC" : "Citta DESC");
        asc = !asc;
        q.first();
        benchmark::DoNotOptimize(q.recNo());
    }
    q.setSort("");
}
void SortToggle_raw(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(rawWalk(rawHandle(), "select * from Clienti order by Citta"));
}

void LocateNearEnd_ours(benchmark::State& state) {
    db::Query& q = openQuery();
    for (auto _ : state) {
        bool found = q.locate("Id", db::Value(kRows - 10));
        benchmark::DoNotOptimize(found);
        q.first();
    }
}
void LocateNearEnd_raw(benchmark::State& state) {
    const std::string sql = "select * from Clienti where Id = " + std::to_string(kRows - 10);
    for (auto _ : state) benchmark::DoNotOptimize(rawWalk(rawHandle(), sql));
}

const char* kTypical =
    "SELECT FatturaScadenze.*, fattura.Data as DataFattura FROM ((FatturaScadenze LEFT JOIN ModPagamento ON "
    "FatturaScadenze.ModPagamento_Id = ModPagamento.Id) LEFT JOIN Clienti ON fattura.Cliente_ID = Clienti.Id) "
    "LEFT JOIN Fornitor ON fattura.Fornitore_ID = Fornitor.Id Where DataPagamento is null and DataScadenza <=#"
    "12/31/2025 23.59.59# and Pagato = false ORDER BY FatturaScadenze.DataScadenza, FatturaScadenze.Operazione";

void Translate_ours(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(db::translateJet(kTypical));
}
void Translate_raw(benchmark::State& state) {
    // The cheapest execution a statement can have: preparing a one-row lookup and stepping it.
    const std::string sql = "select * from Clienti where Id = 5";
    for (auto _ : state) benchmark::DoNotOptimize(rawWalk(rawHandle(), sql));
}

BENCHMARK(OpenAndWalk_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndWalk_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(PrefixFilter_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(PrefixFilter_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(SortToggle_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(SortToggle_raw)->Unit(benchmark::kMillisecond);
BENCHMARK(LocateNearEnd_ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(LocateNearEnd_raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(Translate_ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(Translate_raw)->Unit(benchmark::kMicrosecond);

// Collects each run's time so the pairs can be printed as ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const {
        std::printf("\n%-16s %12s %12s %8s\n", "case", "ours", "raw sqlite", "ratio");
        for (const auto& [name, ours] : times_) {
            auto cut = name.rfind("_ours");
            if (cut == std::string::npos) continue;
            std::string base = name.substr(0, cut);
            auto raw = times_.find(base + "_raw");
            if (raw == times_.end()) continue;
            std::printf("%-16s %12.3f %12.3f %8.2f\n", base.c_str(), ours, raw->second, ours / raw->second);
        }
        std::printf("(times in each benchmark's unit; ratio = ours / raw)\n");
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    buildArchive();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    std::filesystem::remove_all(std::filesystem::path(archivePath()).parent_path());
    return 0;
}
