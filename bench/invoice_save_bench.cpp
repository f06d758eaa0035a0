// Saving one line of a sales invoice with 200 lines, its totals and instalments recomputed: the sales rules over
// the dataset layer against the bare SQLite statements of the same work. After the run the ratio is printed.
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
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/sqlite_functions.h"
#include "sales/invoice_recalc.h"
#include "shared/money.h"

namespace {

using bench::check;
using bench::Stmt;

constexpr int kLines = 200;
constexpr long long kInvoice = 1;

std::string archivePath() {
    static const std::string path = [] {
        auto dir = std::filesystem::temp_directory_path() / ("invoice_save_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return (dir / "archivio.mdb").string();
    }();
    return path;
}

sales::OpzioniTotali options() {
    sales::OpzioniTotali o;
    o.ritenutaAcconto = true;
    o.marcaDaBolloDocumenti = true;
    o.limiteMaxMarcaBollo = 77.47;
    o.importoMarcaBollo = 2;
    return o;
}

db::Connection& connection() {
    static db::Connection c;
    if (!c.connected()) {
        c.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + archivePath();
        c.open();
    }
    return c;
}

// One invoice of 200 lines at 22 %, 10 % and an exempt rate, a 30/60/90 payment method, its instalments and its
// cash-book row; and 2,000 other invoices of 10 lines each, so that the statements search real tables.
void buildArchive() {
    db::SchemaRegistry schema;
    apps::declareMainArchive(schema);
    db::createArchive(archivePath(), schema);
    sqlite3* h = connection().handle();
    auto exec = [&](const std::string& sql) { check(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), h); };
    exec("BEGIN");
    exec("INSERT INTO Iva (Id, Descrizione, Iva) VALUES (1, '22%', 22), (2, '10%', 10)");
    exec("INSERT INTO Iva (Id, Descrizione, Iva, Pa_Natura_Codice) VALUES (3, 'Esente', 0, 'N4')");
    exec("INSERT INTO ModPagamento (Id, Descrizione, NumeroScadenze, GG1Scadenza, GG2Scadenza, GG3Scadenza, "
         "FatturaFineMese) VALUES (1, '30/60/90', 3, 30, 60, 90, 1)");
    for (int f = 1; f <= 2001; ++f) {
        exec("INSERT INTO fattura (Id, Num, Data, Cliente_ID, ModPagamento_Id, Banca_ID, RitAccontoAziende, Carico, "
             "FattNota) VALUES (" + std::to_string(f) + ", " + std::to_string(f) + ", '2025-01-15 00:00:00', 3, 1, 2, 1, 0, 0)");
        const int lines = f == kInvoice ? kLines : 10;
        for (int i = 1; i <= lines; ++i) {
            const int iva = i % 3 + 1;
            const char* aliquota = iva == 1 ? "22" : iva == 2 ? "10" : "0";
            exec("INSERT INTO fattdett (NumFatt, NumeroRiga, Um, ValoreUnitario, Sconto, AliquotaIva, Iva_Id, TipoRiga) "
                 "VALUES (" + std::to_string(f) + ", " + std::to_string(i) + ", " + std::to_string(i % 7 + 1) + ", " +
                 std::to_string(10 + i * 0.37) + ", " + (i % 5 == 0 ? "10" : "0") + ", " + aliquota + ", " +
                 std::to_string(iva) + ", 'N')");
        }
    }
    exec("COMMIT");
    for (long long f = 1; f <= 3; ++f)
        sales::GeneraScadenzeEPrimaNotaFattura(connection(), f, sales::ModoScadenze::Rigenera, true);
}

// A new quantity at every save, so that each one changes the line, the totals and the instalments (the state's
// iteration count stays 0 inside the loop: it would write the same values again and again).
int quantity(int& saves) { return ++saves % 9 + 1; }

// The line's new quantity stored, then the recomputation, one transaction.
void SaveLine_ours(benchmark::State& state) {
    db::Connection& c = connection();
    const sales::OpzioniTotali o = options();
    db::Query line(&c);
    line.sql.setText("SELECT * FROM fattdett WHERE NumFatt = " + std::to_string(kInvoice) + " ORDER BY NumeroRiga");
    line.open();
    line.setRecNo(100);
    int saves = 0;
    for (auto _ : state) {
        db::Transaction t(c);
        line.edit();
        line.fieldByName("Um").setAsFloat(quantity(saves));
        line.post();
        benchmark::DoNotOptimize(sales::RicalcolaTotaliFattura(c, kInvoice, o, true));
        t.commit();
    }
}

// The same statements written by hand: the line updated, the lines summed, the header written, the instalments
// rewritten with the new amounts and the cash-book row with the new total.
void SaveLine_raw(benchmark::State& state) {
    sqlite3* h = connection().handle();
    const sales::OpzioniTotali o = options();
    const std::string lineKey = [&] {
        Stmt k(h, "SELECT IDX FROM fattdett WHERE NumFatt = 1 ORDER BY NumeroRiga LIMIT 1 OFFSET 99");
        k.step();
        return std::to_string(sqlite3_column_int64(k.s, 0));
    }();
    int saves = 0;
    for (auto _ : state) {
        check(sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), h);
        {
            Stmt u(h, ("UPDATE fattdett SET Um = ? WHERE IDX = " + lineKey).c_str());
            sqlite3_bind_double(u.s, 1, quantity(saves));
            u.step();
        }
        double net = 0, vat = 0;
        {
            Stmt q(h, "SELECT fattdett.Um, fattdett.ValoreUnitario, fattdett.Sconto, fattdett.AliquotaIva, "
                      "Iva.Pa_Natura_Codice FROM fattdett LEFT JOIN Iva ON fattdett.Iva_Id = Iva.Id WHERE NumFatt = 1");
            while (q.step()) {
                if (sqlite3_column_type(q.s, 0) == SQLITE_NULL) continue;
                const double um = sqlite3_column_double(q.s, 0), p = sqlite3_column_double(q.s, 1),
                             sc = sqlite3_column_double(q.s, 2), al = sqlite3_column_double(q.s, 3);
                benchmark::DoNotOptimize(sqlite3_column_text(q.s, 4));
                net += CalcolaImponibileRiga(0, um, p, sc, 0, 0, 0);
                vat += CalcolaImpostaRiga(0, um, p, al, sc, 0, 0, 0);
            }
        }
        bool rit = false;
        double stamp = 0;
        {
            Stmt q(h, "SELECT RitAccontoAziende, ImportoMarcaBollo FROM fattura WHERE Id = 1");
            q.step();
            rit = sqlite3_column_int(q.s, 0) != 0;
            stamp = sqlite3_column_double(q.s, 1);
        }
        const double taxable = ArrotondaEuro(net), tax = ArrotondaEuro(vat);
        const double withholding = o.ritenutaAcconto && rit ? ArrotondaEuro(taxable * 0.2) : 0;
        if (o.marcaDaBolloDocumenti) stamp = o.limiteMaxMarcaBollo < taxable ? o.importoMarcaBollo : 0;
        const double total = taxable + tax - withholding + stamp;
        {
            Stmt u(h, "UPDATE fattura SET TotImponibile = ?, TotImposta = ?, RitenutaAcconto = ?, ImportoMarcaBollo = ?, "
                      "TotFattura = ? WHERE Id = 1");
            const double v[] = {taxable, tax, withholding, stamp, total};
            for (int i = 0; i < 5; ++i) sqlite3_bind_double(u.s, i + 1, v[i]);
            u.step();
        }
        bench::riscriviScadenze(h, total, "° Rata Fattura  N° 1  Data: 15/01/2025 ", "1", "Uscita");
        check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h);
    }
}

BENCHMARK(SaveLine_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveLine_raw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    buildArchive();
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter("save one line of " + std::to_string(kLines));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    connection().close();
    std::filesystem::remove_all(std::filesystem::path(archivePath()).parent_path());
    return 0;
}
