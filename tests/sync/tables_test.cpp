#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/jet_sql.h"
#include "platform/db/sqlite_functions.h"
#include "sync/tables.h"

namespace {

namespace fs = std::filesystem;

// A new archive of the synchroniser's local tables, opened raw.
class SyncArchive : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "sync-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        tidewell::declareTables(registry_);
        const std::string path = (dir_ / "archivio.mdb").string();
        db::createArchive(path, registry_);
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        db::registerJetFunctions(db_);
    }
    void TearDown() override {
        sqlite3_close(db_);
        fs::remove_all(dir_);
    }

    // SQLITE_OK when the Jet statement runs; failures are traced with SQLite's message.
    int run(const std::string& jet) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db_, db::translateJet(jet).c_str(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK) ADD_FAILURE() << jet << ": " << error;
        sqlite3_free(error);
        return rc;
    }
    int count(const std::string& jet) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, db::translateJet(jet).c_str(), -1, &st, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) ++rows;
        sqlite3_finalize(st);
        return rows;
    }

    db::SchemaRegistry registry_;
    fs::path dir_;
    sqlite3* db_ = nullptr;
};

TEST_F(SyncArchive, HoldsTheLocalTablesOfTheJobs) {
    EXPECT_EQ(registry_.tables().size(), 4u);
    for (const char* name : {"PuntiVendita", "giacenza", "Assistenza", "StatoUso"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(count(std::string("select * from ") + name), 0);
    }
}

TEST_F(SyncArchive, PointOfSaleAndStockStatementsRun) {
    EXPECT_EQ(run("INSERT INTO PuntiVendita (predefinito, Descrizione, DataUltimoUpload, DataUltimoDownload, "
                  "Azienda_ID) VALUES (true, 'Centro', #4/11/2019#, Null, 1)"),
              SQLITE_OK);
    EXPECT_EQ(count("Select * from PuntiVendita where predefinito = true"), 1);
    // The columns that the stock download fills, by name.
    EXPECT_EQ(run("INSERT INTO Giacenza(Quantita, PuntoVendita_ID, Barre, Codice, Descrizione, Prezzo) VALUES "
                  "(2.5, 2, '800', 'A1', 'Vite', 0.1)"),
              SQLITE_OK);
    EXPECT_EQ(run("delete * from giacenza"), SQLITE_OK);
    EXPECT_EQ(count("select * from Giacenza"), 0);
}

TEST_F(SyncArchive, EachTicketComesOnceWithItsCondition) {
    run("INSERT INTO Assistenza (ID, Articolo, Codice, Cliente_ID, Guasto, NoteTecniche, Note, DataConsegnaNegozio, "
        "DataConsegnaCliente, ValoreTotale, Garanzia, Assistenza_StatoServizio_id) VALUES "
        "(5, 'Radio', 'R1', 3, 'Muta', '', '', #3/5/2019#, Null, 40.5, true, 1), "
        "(6, 'Lampada', 'L1', Null, 'Spenta', '', '', Null, Null, Null, false, 2)");
    run("UPDATE Assistenza SET trasferito_Online = true WHERE ID = 6");
    run("INSERT INTO StatoUso (Id, Descrizione) VALUES (5, 'Usato')");
    // A second condition for the same ticket would send the ticket twice.
    EXPECT_NE(sqlite3_exec(db_, "INSERT INTO StatoUso (Id, Descrizione) VALUES (5, 'Nuovo')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    EXPECT_EQ(count("SELECT Assistenza.*, StatoUso.Descrizione as StatoUso FROM Assistenza LEFT JOIN StatoUso ON "
                    "Assistenza.ID = StatoUso.Id"),
              2);
    EXPECT_EQ(count("SELECT Assistenza.*, StatoUso.Descrizione as StatoUso FROM Assistenza LEFT JOIN StatoUso ON "
                    "Assistenza.ID = StatoUso.Id where Assistenza.trasferito_Online = false"),
              1);
}

}  // namespace
