// What the start-up asks of the archive does not grow with it: every statement it runs on the tables that grow
// with the firm's work is answered through an index, never by reading or sorting the whole table.
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>

#include "platform/db/sqlite_functions.h"
#include "startup_fixture.h"

namespace {

std::mutex statementsLock;
std::set<std::string> statements;

int traceStatement(unsigned, void*, void*, void* text) {
    const std::string sql = static_cast<const char*>(text);
    if (sql.rfind("--", 0) == 0) return 0;  // the inside of a PRAGMA
    std::lock_guard<std::mutex> lock(statementsLock);
    statements.insert(sql);
    return 0;
}

int traceConnection(sqlite3* db, const char**, const void*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, traceStatement, nullptr);
    return SQLITE_OK;
}

// The tables a year of work fills: registries of people and articles, documents, their lines and instalments,
// the cash book, the calendar.
const char* const kGrowing[] = {
    "Clienti",    "Fornitor",     "prezziar",         "fattura",         "fattdett",       "NotaCreditoRighe",
    "FatturaScadenze", "finanzia", "Movimenti",       "NotaCreditoCaricoRighe", "Ddt",      "DDTRighe",
    "PreventiTestata", "PreventiRighe", "OrdiniTestata", "OrdiniRighe",   "OrdiniClientiTestata", "OrdiniClientiRighe",
    "TotaliCo",   "Conti",        "Calendario",       "Assistenza",      "ContrattiTestata", "ContrattiRighe",
    "Defunti",    "RegCassaTestata"};

// Whether the statement names the table, as a whole word.
bool names(const std::string& sql, const std::string& table) {
    auto boundary = [&](size_t i) { return i >= sql.size() || !(std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_'); };
    for (size_t at = sql.find(table); at != std::string::npos; at = sql.find(table, at + 1))
        if ((at == 0 || boundary(at - 1)) && boundary(at + table.size())) return true;
    return false;
}

// The lines of the statement's plan that read or sort a growing table whole.
std::vector<std::string> wholeReadings(sqlite3* db, const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr) != SQLITE_OK) return out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string line = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
        for (const char* table : kGrowing) {
            const std::string scan = "SCAN " + std::string(table);
            const bool whole = line.rfind(scan, 0) == 0 && (line.size() == scan.size() || line[scan.size()] == ' ') &&
                               line.find("USING") == std::string::npos;
            if (whole) out.push_back(line);
        }
        // A sort of the rows of a growing table (the statement names one). Sorting the ties of an order that an
        // index gives ("RIGHT PART OF ORDER BY") reads no more than the rows wanted and their group.
        if (line.find("USE TEMP B-TREE FOR") != std::string::npos && line.find("RIGHT PART") == std::string::npos)
            for (const char* table : kGrowing)
                if (names(sql, table)) out.push_back(line + " (" + table + ")");
    }
    sqlite3_finalize(st);
    return out;
}

TEST_F(StartupTest, EveryStatementOnTheTablesThatGrowIsServedByAnIndex) {
    statements.clear();
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(traceConnection));
    start();
    Form1->show();  // the next activation too: the reminder and the standard filters again
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(traceConnection));
    ASSERT_TRUE(Form1->AvvioCompletato);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(archive.archivePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    db::registerJetFunctions(db);
    int checked = 0;
    for (const std::string& sql : statements) {
        if (sql.rfind("UPDATE", 0) != 0 && sql.rfind("SELECT", 0) != 0 && sql.rfind("DELETE", 0) != 0) continue;
        ++checked;
        EXPECT_EQ(wholeReadings(db, sql), std::vector<std::string>{}) << sql;
    }
    sqlite3_close(db);
    EXPECT_GT(checked, 50);
}

}  // namespace
