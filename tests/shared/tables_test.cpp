#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/db/schema.h"
#include "platform/db/sqlite_functions.h"
#include "shared/tables.h"

namespace {

namespace fs = std::filesystem;

// A new archive of this folder's tables, opened raw.
class SharedTables : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "shared-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
        shared::declareTables(schema);
        const std::string path = (dir / "archivio.mdb").string();
        db::createArchive(path, schema);
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        db::registerJetFunctions(handle);
    }
    void TearDown() override {
        sqlite3_close(handle);
        fs::remove_all(dir);
    }

    // Empty when the statement compiles, else the engine's message.
    std::string prepareError(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        const int rc = sqlite3_prepare_v2(handle, sql.c_str(), -1, &st, nullptr);
        sqlite3_finalize(st);
        return rc == SQLITE_OK ? "" : sqlite3_errmsg(handle);
    }
    std::string scalar(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(handle, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
        std::string out;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return out;
    }

    fs::path dir;
    db::SchemaRegistry schema;
    sqlite3* handle = nullptr;
};

TEST_F(SharedTables, ArchiveHoldsEveryDeclaredTable) {
    const std::string tables[] = {"TempStampa", "griglie", "Personalizzazioni"};
    EXPECT_EQ(schema.tables().size(), std::size(tables));
    for (const std::string& t : tables)
        EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '" + t + "'"), "1") << t;
}

// Queries that the data module filters on "Annullato = false": a fresh row passes the filter.
TEST_F(SharedTables, StandardFilterShowsNewRows) {
    for (const char* table : {"griglie", "Personalizzazioni"}) {
        const std::string t = table;
        ASSERT_EQ(sqlite3_exec(handle, ("INSERT INTO " + t + " DEFAULT VALUES").c_str(), nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << t << ": " << sqlite3_errmsg(handle);
        EXPECT_EQ(scalar("SELECT count(*) FROM " + t + " WHERE Annullato = 0"), "1") << t;
    }
}

TEST_F(SharedTables, StatementsFindTheirColumns) {
    const char* statements[] = {
        // A print request in export mode.
        "INSERT INTO TempStampa (NomeProgramma, NomeReport, NomeReportLandscape, Query, QuerySottoreport1, "
        "QuerySottoreport2, QuerySottoreport3, Filtro, Parametro, Setup, PresenzaTestata, NomeComputer, Esportazione, "
        "FileEsportazione, TipoEsportazione) VALUES ('Quiescia', 'Fatture.rpt', 'FattureLan.rpt', 'SELECT 1', '', '', "
        "'', 0, '', 0, 1, 'PC1', 1, 'f.pdf', 5)",
        "delete from TempStampa where NomeComputer ='PC1'",
        // Storing and loading a grid layout.
        "UPDATE griglie SET NomeGriglia = 'frmGrigliaBanche_Griglia', CampiUtente = 'Banca|', WidthUtente = '80|', "
        "NomeComputer = 'PC1', CaptionUtente = 'Banca|', CampiPredefiniti = 'Banca|', WidthPredefiniti = '80|', "
        "TotaleCampiPredefiniti = 1, CaptionPredefiniti = 'Banca|' "
        "WHERE NomeComputer = 'PC1' and NomeGriglia = 'frmGrigliaBanche_Griglia'",
        "select CampoOrdinamento from Griglie where NomeComputer ='PC1'",
        "select NomeCampo, Tipo, Valore from Personalizzazioni where NomeTabella = 'Bank' "
        "order by NomeTabella, NomeCampo",
    };
    for (const char* sql : statements) EXPECT_EQ(prepareError(sql), "") << sql;
}

}  // namespace
