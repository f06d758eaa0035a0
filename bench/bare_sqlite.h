#pragma once
// What the save benchmarks share: bare SQLite statements for the floor that writes the same rows by hand, the
// floor's rewrite of a document's instalments, and a reporter that prints our time against the floor's.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "documents/instalments.h"

namespace bench {

inline void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

struct Stmt {
    Stmt(sqlite3* h, const char* sql) : h_(h) { check(sqlite3_prepare_v2(h, sql, -1, &s, nullptr), h); }
    Stmt(sqlite3* h, const std::string& sql) : Stmt(h, sql.c_str()) {}
    ~Stmt() { sqlite3_finalize(s); }
    bool step() {
        const int rc = sqlite3_step(s);
        check(rc, h_);
        return rc == SQLITE_ROW;
    }
    sqlite3_stmt* s = nullptr;
    sqlite3* h_;
};

// Document 1's instalments split again over its payment method (method 1), each with its text (`testoRata` after
// the instalment's number), and its cash-book row of kind `tipo` given the total in column `lato`.
inline void riscriviScadenze(sqlite3* h, double totale, const std::string& testoRata, const char* tipo,
                             const char* lato) {
    int n = 0;
    {
        Stmt q(h, "SELECT NumeroScadenze FROM ModPagamento WHERE Id = 1");
        q.step();
        n = sqlite3_column_int(q.s, 0);
    }
    std::vector<long long> ids;
    {
        Stmt q(h, "SELECT Id FROM FatturaScadenze WHERE Fattura_ID = 1 ORDER BY DataScadenza, Numero");
        while (q.step()) ids.push_back(sqlite3_column_int64(q.s, 0));
    }
    const std::vector<double> parti = sales::RipartisciImporto(totale, n);
    {
        Stmt u(h, "UPDATE FatturaScadenze SET Importo = ?, Operazione = ? WHERE Id = ?");
        for (size_t k = 0; k < ids.size() && k < parti.size(); ++k) {
            const std::string testo = std::to_string(k + 1) + testoRata;
            sqlite3_bind_double(u.s, 1, parti[k]);
            sqlite3_bind_text(u.s, 2, testo.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(u.s, 3, ids[k]);
            u.step();
            sqlite3_reset(u.s);
        }
    }
    Stmt u(h, std::string("UPDATE finanzia SET ") + lato + " = ? WHERE Tipo = '" + tipo + "' AND Fattura_ID = 1");
    sqlite3_bind_double(u.s, 1, totale);
    u.step();
}

// Keeps the last time of the "_ours" case and of the other one, and prints their ratio under `what`.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::string what) : what_(std::move(what)) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            (r.benchmark_name().find("_ours") != std::string::npos ? ours_ : raw_) = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatio() const {
        std::printf("\n%s: ours %.3f ms, raw sqlite %.3f ms, ratio %.2f\n", what_.c_str(), ours_, raw_, ours_ / raw_);
    }

private:
    std::string what_;
    double ours_ = 0, raw_ = 1;
};

}  // namespace bench
