/*
 * Checks the synchroniser's table declarations by running Jet statements against a new SQLite
 * archive built from them. run() and count() pass each statement through translateJet first, so a
 * test fails if either the translation or the declared columns do not fit the statement.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/db/jet_sql.h"
#include "sync/tables.h"
#include "support/declared_archive.h"

namespace {

// A new archive of the synchroniser's local tables, opened raw.
class SyncArchive : public ::testing::Test {
protected:
    // SQLITE_OK when the Jet statement runs; failures are traced with SQLite's message.
    int run(const std::string& jet) {
        // exec gives an empty text on success. Since run() records a test failure for a refused
        // statement, the test that expects a refusal calls archive.exec directly.
        const std::string error = archive.exec(db::translateJet(jet));
        if (!error.empty()) ADD_FAILURE() << jet << ": " << error;
        return error.empty() ? SQLITE_OK : SQLITE_ERROR;
    }
    int count(const std::string& jet) {
        // A statement that does not prepare leaves st null; stepping it then gives no row, so the
        // count is 0 beside the recorded failure.
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(archive.handle(), db::translateJet(jet).c_str(), -1, &st, nullptr), SQLITE_OK)
            << sqlite3_errmsg(archive.handle());
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) ++rows;
        sqlite3_finalize(st);
        return rows;
    }

    testing_support::DeclaredArchive archive{tidewell::declareTables};
};

TEST_F(SyncArchive, HoldsTheLocalTablesOfTheJobs) {
    EXPECT_EQ(archive.schema().tables().size(), 4u);
    // The select also proves that each table exists under this name, and that it starts empty.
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
    // "delete *" is Jet's form, which SQLite does not accept, so this also exercises the
    // translation.
    EXPECT_EQ(run("delete * from giacenza"), SQLITE_OK);
    EXPECT_EQ(count("select * from Giacenza"), 0);
}

TEST_F(SyncArchive, EachTicketComesOnceWithItsCondition) {
    run("INSERT INTO Assistenza (ID, Articolo, Codice, Cliente_ID, Guasto, NoteTecniche, Note, DataConsegnaNegozio, "
        "DataConsegnaCliente, ValoreTotale, Garanzia, Assistenza_StatoServizio_id) VALUES "
        "(5, 'Radio', 'R1', 3, 'Muta', '', '', #3/5/2019#, Null, 40.5, true, 1), "
        "(6, 'Lampada', 'L1', Null, 'Spenta', '', '', Null, Null, Null, false, 2)");
    // Marks only ticket 6 as sent; ticket 5 keeps the column's default.
    run("UPDATE Assistenza SET trasferito_Online = true WHERE ID = 6");
    run("INSERT INTO StatoUso (Id, Descrizione) VALUES (5, 'Usato')");
    // A second condition for the same ticket would send the ticket twice.
    EXPECT_NE(archive.exec("INSERT INTO StatoUso (Id, Descrizione) VALUES (5, 'Nuovo')"), "");
    // The left join keeps ticket 6, which has no condition, beside ticket 5 with 'Usato': two
    // rows.
    EXPECT_EQ(count("SELECT Assistenza.*, StatoUso.Descrizione as StatoUso FROM Assistenza LEFT JOIN StatoUso ON "
                    "Assistenza.ID = StatoUso.Id"),
              2);
    // Only ticket 5 is left. This needs a default of false, since a NULL would not match the
    // comparison.
    EXPECT_EQ(count("SELECT Assistenza.*, StatoUso.Descrizione as StatoUso FROM Assistenza LEFT JOIN StatoUso ON "
                    "Assistenza.ID = StatoUso.Id where Assistenza.trasferito_Online = false"),
              1);
}

}  // namespace
