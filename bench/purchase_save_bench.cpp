// Saving one line of a purchase invoice with 200 lines: the line with its stock and its article's prices, the
// totals, instalments and cash-book row recomputed, against the bare SQLite statements of the same work. After the
// run the ratio is printed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "apps/common/archive_schema.h"
#include "bench/bare_sqlite.h"
#include "documents/instalments.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "purchases/purchase_rows.h"
#include "shared/money.h"

namespace {

using bench::check;
using bench::Stmt;

// lineKey() takes the hundredth line, so this must stay at 100 or more.
constexpr int kLines = 200;
// The SQL in lineKey() and SaveLine_raw writes this id as a literal 1, so a change here has to be
// made there too.
constexpr long long kInvoice = 1;

// The path is worked out once and then reused. The process id in the folder name keeps two runs at
// the same time from sharing an archive, and the folder holds nothing but this run's files, which
// lets main remove it whole.
std::string archivePath() {
    static const std::string path = [] {
        auto dir = std::filesystem::temp_directory_path() / ("purchase_save_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return (dir / "archivio.mdb").string();
    }();
    return path;
}

// Opened at the first call and shared by the set-up and both benchmarks. The archive must already
// exist by then, so buildArchive creates it before asking for the handle.
db::Connection& connection() {
    static db::Connection c;
    if (!c.connected()) {
        c.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + archivePath();
        c.open();
    }
    return c;
}

// One purchase invoice of 200 lines on 50 articles, a 30/60/90 payment method, its instalments and cash-book row;
// and 2,000 other purchase invoices of 10 lines each, so that the statements search real tables.
void buildArchive() {
    db::SchemaRegistry schema;
    apps::declareMainArchive(schema);
    db::createArchive(archivePath(), schema);
    sqlite3* h = connection().handle();
    auto exec = [&](const std::string& sql) { check(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), h); };
    // One transaction around the more than 22,000 inserts, so that they do not each commit on
    // their own.
    exec("BEGIN");
    exec("INSERT INTO ModPagamento (Id, Descrizione, NumeroScadenze, GG1Scadenza, GG2Scadenza, GG3Scadenza, "
         "FatturaFineMese) VALUES (1, '30/60/90', 3, 30, 60, 90, 1)");
    for (int a = 1; a <= 50; ++a)
        exec("INSERT INTO prezziar (id, Codice, Giacenza, PercentualeRicarico, AliquotaIva, Iva_Id) VALUES (" +
             std::to_string(a) + ", 'A" + std::to_string(a) + "', 100, 30, 22, 1)");
    // Invoice 1 gets the 200 lines and the other 2,000 get 10 each, 20,200 lines in all.
    for (int f = 1; f <= 2001; ++f) {
        exec("INSERT INTO fattura (Id, ProgressivoCarico, NumeroCarico, Data, DataRegistrazione, Fornitore_ID, "
             "ModPagamento_Id, Banca_ID, Carico, FattNota, Storico) VALUES (" + std::to_string(f) + ", " +
             std::to_string(f) + ", 'F" + std::to_string(f) + "', '2025-01-15 00:00:00', '2025-01-20 00:00:00', 3, "
             "1, 2, 1, 0, 0)");
        const int lines = f == kInvoice ? kLines : 10;
        for (int i = 1; i <= lines; ++i) {
            const char* aliquota = i % 3 == 0 ? "22" : i % 3 == 1 ? "10" : "0";
            exec("INSERT INTO Movimenti (Fattura_ID, NumeroRiga, Um, ValoreUnitario, Sconto, AliquotaIva, "
                 "Articolo_ID, TipoRiga, Scarico) VALUES (" + std::to_string(f) + ", " + std::to_string(i) + ", " +
                 std::to_string(i % 7 + 1) + ", " + std::to_string(10 + i * 0.37) + ", " +
                 (i % 5 == 0 ? "10" : "0") + ", " + aliquota + ", " + std::to_string(i % 50 + 1) + ", 'N', 0)");
        }
    }
    exec("COMMIT");
    // Called once the lines are stored, so that the timed saves find instalments and a cash-book
    // row already there to replace.
    purchases::GeneraScadenzeEPrimaNotaCarico(connection(), kInvoice, sales::ModoScadenze::Rigenera, true);
}

// Gives 2, 3, … 9, 1, 2 and so on: always 1 to 9, and different from the call before with the same
// counter. Each save in a run therefore really changes the line, its stock and the totals. The
// counter belongs to the caller and starts at 0.
int quantity(int& saves) { return ++saves % 9 + 1; }

// The key of line number 100, in the middle of the invoice. It is read from the table because the
// inserts leave ID to the database.
long long lineKey() {
    sqlite3* h = connection().handle();
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(h, "SELECT ID FROM Movimenti WHERE Fattura_ID = 1 ORDER BY NumeroRiga LIMIT 1 OFFSET 99",
                             -1, &s, nullptr), h);
    sqlite3_step(s);
    const long long k = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return k;
}

void SaveLine_ours(benchmark::State& state) {
    purchases::RigaCaricoDaSalvare r;
    // Looked up before the loop, so the search is not timed; between saves only the quantity
    // changes.
    r.id = lineKey();
    r.fatturaId = kInvoice;
    r.valoreUnitario = 12.5;
    r.aliquotaIva = 22;
    r.articoloId = 7;
    r.tipoRiga = "N";
    const purchases::OpzioniRigaCarico o{.aggiornaPrezzi = true, .aggiornaDataInserimento = true,
                                         .duplicaPrimaNota = true};
    int saves = 0;
    for (auto _ : state) {
        r.quantita = quantity(saves);
        benchmark::DoNotOptimize(purchases::SalvaRigaCarico(connection(), r, o));
    }
}

// The same work written by hand: the old quantity read, the line written, the stock moved, the article's prices
// written, the lines summed, the header written, the instalments and the cash-book row rewritten.
void SaveLine_raw(benchmark::State& state) {
    sqlite3* h = connection().handle();
    const std::string key = std::to_string(lineKey());
    int saves = 0;
    for (auto _ : state) {
        const double um = quantity(saves);
        // Takes the write lock at once, before the first read, and keeps all the steps up to
        // COMMIT in one transaction.
        check(sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), h);
        double old = 0;
        {
            Stmt q(h, "SELECT Um FROM Movimenti WHERE ID = " + key);
            if (q.step()) old = sqlite3_column_double(q.s, 0);
        }
        const double net1 = CalcolaImponibileRiga(0, um, 12.5, 0, 0, 0, 0);
        const double tot1 = CalcolaTotaleRiga(1, um, 12.5, 22, 0, 0, 0, 0);
        {
            Stmt u(h, "UPDATE Movimenti SET Um = ?, ValoreUnitario = 12.5, TotaleImponibile = ?, PrezzoCompleto = ?, "
                      "AliquotaIva = 22, Articolo_ID = 7, TipoRiga = 'N' WHERE ID = " + key);
            sqlite3_bind_double(u.s, 1, um);
            sqlite3_bind_double(u.s, 2, net1);
            sqlite3_bind_double(u.s, 3, tot1);
            u.step();
        }
        {
            // Only the difference from the old quantity is added: going from 2 to 3 adds 1. Adding
            // the whole quantity would make the stock grow with every repeated save. A null stock
            // counts as 0.
            Stmt u(h, "UPDATE prezziar SET Giacenza = coalesce(Giacenza, 0) + ? WHERE id = 7");
            sqlite3_bind_double(u.s, 1, um - old);
            u.step();
        }
        {
            Stmt u(h, "UPDATE prezziar SET Fornitore_ValoreUnitario = 12.5, Fornitore_AliquotaIva = 22, "
                      "PrezzoFornitore = ?, Prezzo = ?, DataInserimento = '2025-01-20 00:00:00' WHERE id = 7");
            // Quantity 1 instead of um, because this is the price of one unit whatever amount was
            // bought.
            sqlite3_bind_double(u.s, 1, CalcolaTotaleRiga(1, 1, 12.5, 22, 0, 0, 0, 0));
            // 30 is the PercentualeRicarico that buildArchive gives every article.
            sqlite3_bind_double(u.s, 2, AggiungiIva(30, 12.5));
            u.step();
        }
        double net = 0, vat = 0;
        {
            // Runs after the line's UPDATE, so the sums include the new quantity. The column order
            // fixes the indexes of v below.
            Stmt q(h, "SELECT Um, ValoreUnitario, Sconto, Sconto2, Sconto3, Sconto4, AliquotaIva FROM Movimenti "
                      "WHERE Fattura_ID = 1");
            while (q.step()) {
                // A line without a quantity is left out; SQLite would otherwise read the null as
                // 0. Null discounts are read that way, as no discount.
                if (sqlite3_column_type(q.s, 0) == SQLITE_NULL) continue;
                double v[7];
                for (int i = 0; i < 7; ++i) v[i] = sqlite3_column_double(q.s, i);
                net += CalcolaImponibileRiga(0, v[0], v[1], v[2], v[3], v[4], v[5]);
                // The VAT rate, v[6], comes before the discounts in this call, unlike its place in
                // the SELECT.
                vat += CalcolaImpostaRiga(0, v[0], v[1], v[6], v[2], v[3], v[4], v[5]);
            }
        }
        double withholding = 0, stamp = 0;
        {
            Stmt q(h, "SELECT RitenutaAcconto, ImportoMarcaBollo FROM fattura WHERE Id = 1");
            q.step();
            withholding = sqlite3_column_double(q.s, 0);
            stamp = sqlite3_column_double(q.s, 1);
        }
        // Rounding comes after the summing, and the total is built from the rounded amounts, so
        // the three figures written to the header agree with each other.
        const double taxable = ArrotondaEuro(net), tax = ArrotondaEuro(vat);
        const double total = ArrotondaEuro(taxable + tax - withholding + stamp);
        {
            Stmt u(h, "UPDATE fattura SET TotImponibile = ?, TotImposta = ?, TotFattura = ? WHERE Id = 1");
            sqlite3_bind_double(u.s, 1, taxable);
            sqlite3_bind_double(u.s, 2, tax);
            sqlite3_bind_double(u.s, 3, total);
            u.step();
        }
        // Needs the new total, and runs before COMMIT so that header and instalments change
        // together.
        bench::riscriviScadenze(h, total, "° Rata Fattura di acquisto N° F1  Data: 15/01/2025 ", "3", "Entrata");
        check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h);
    }
}

// Both cases work on the same line of the same archive, so the second starts from the values the
// first left.
BENCHMARK(SaveLine_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveLine_raw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    buildArchive();
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter("save one purchase line of " + std::to_string(kLines));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    // Closed before the folder is removed, so that no open handle remains on the deleted archive.
    connection().close();
    std::filesystem::remove_all(std::filesystem::path(archivePath()).parent_path());
    return 0;
}
