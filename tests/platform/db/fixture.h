#pragma once
// A small archive in a temporary file, opened through a Jet connection string.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/jet_types.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_functions.h"

namespace dbtest {

inline std::string column(const char* name, db::JetType type, int size = 0) {
    return std::string(name) + " " + db::sqliteColumnType(type, size);
}

inline void exec(sqlite3* h, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string message = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(message + " in " + sql);
    }
}

// A unique path in the temporary folder, removed by the destructor.
struct TempPath {
    std::string path;
    explicit TempPath(const std::string& suffix) {
        static int counter = 0;
        path = (std::filesystem::temp_directory_path() /
                ("dbtest_" + std::to_string(getpid()) + "_" + std::to_string(++counter) + suffix))
                   .string();
    }
    ~TempPath() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

class Archive : public ::testing::Test {
protected:
    // Id, Cliente, Citta, Categoria_ID, Saldo, Annullato, Data
    //  1  Rossi Mario   Roma               1   100.5  0  2024-03-05 10:00:00
    //  2  Bianchi Anna  Città di Castello  2   -20    0  2024-03-05 23:30:00
    //  3  L'Aquila Srl  L'Aquila           1   0      1  2024-03-06 00:00:00
    //  4  verdi luca    Milano             -   -      0  2024-02-28 12:00:00
    //  5  Àlfa Spa      Forlì              2   1500   0  -
    void SetUp() override {
        using db::JetType;
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(file.path.c_str(), &h), SQLITE_OK);
        db::registerJetFunctions(h);
        exec(h, "PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF");  // tests need no durability
        exec(h, "CREATE TABLE Clienti (" + column("Id", JetType::Counter) + ", " +
                    column("Cliente", JetType::Text, 50) + ", " + column("Citta", JetType::Text, 50) + ", " +
                    column("Categoria_ID", JetType::Long) + ", " + column("Saldo", JetType::Double) + ", " +
                    column("Annullato", JetType::YesNo) + ", " + column("Data", JetType::DateTime) + ", " +
                    column("Note", JetType::Memo) + ")");
        exec(h, "CREATE TABLE Categorie (" + column("Id", JetType::Counter) + ", " +
                    column("Descrizione", JetType::Text, 50) + ")");
        // No AutoNumber key: rows are found by their values.
        exec(h, "CREATE TABLE Parametri (" + column("Nome", JetType::Text, 30) + ", " +
                    column("Parametro", JetType::Text, 50) + ", " + column("Attivo", JetType::YesNo) + ")");
        exec(h,
             "INSERT INTO Clienti (Cliente, Citta, Categoria_ID, Saldo, Annullato, Data) VALUES "
             "('Rossi Mario', 'Roma', 1, 100.5, 0, '2024-03-05 10:00:00'),"
             "('Bianchi Anna', 'Città di Castello', 2, -20, 0, '2024-03-05 23:30:00'),"
             "('L''Aquila Srl', 'L''Aquila', 1, 0, 1, '2024-03-06 00:00:00'),"
             "('verdi luca', 'Milano', NULL, NULL, 0, '2024-02-28 12:00:00'),"
             "('Àlfa Spa', 'Forlì', 2, 1500, 0, NULL)");
        exec(h, "INSERT INTO Categorie (Descrizione) VALUES ('Privati'), ('Aziende')");
        exec(h, "INSERT INTO Parametri (Nome, Parametro) VALUES ('a', 'uno'), ('b', 'due'), ('a', 'tre')");
        sqlite3_close(h);
        conn.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;User ID=admin;Data Source=" + file.path +
                                ";Mode=Share Deny None;Jet OLEDB:Engine Type=5";
        conn.open();
        exec(conn.handle(), "PRAGMA synchronous = OFF");
    }

    std::unique_ptr<db::Query> open(const std::string& sql, const std::string& filter = {},
                                    const std::string& sort = {}) {
        auto q = std::make_unique<db::Query>(&conn);
        q->sql.add(sql);
        q->setFilter(filter);
        q->setSort(sort);
        q->open();
        return q;
    }

    // The first column of the first row of a statement run straight on the archive ("NULL" for null).
    std::string scalar(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(conn.handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(conn.handle()));
        std::string out = "none";
        if (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "NULL";
        }
        sqlite3_finalize(st);
        return out;
    }

    // The Id column of every row the query shows, in order; the position is left at the end.
    static std::vector<int> ids(db::Query& q, const char* key = "Id") {
        std::vector<int> out;
        for (q.first(); !q.eof(); q.next()) out.push_back(q.fieldByName(key).asInteger());
        return out;
    }

    TempPath file{".mdb"};
    db::Connection conn;
};

}  // namespace dbtest
