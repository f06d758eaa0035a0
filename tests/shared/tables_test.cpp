/*
 * Checks the shared table declarations by building an archive from them and running SQL against
 * it. The tests go from the table names, through the default values of a new row, to the column
 * names used in whole statements.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "shared/tables.h"
#include "support/declared_archive.h"

namespace {

// A new archive of this folder's tables, opened raw.
class SharedTables : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so rows inserted by one are not there
    // in the next.
    testing_support::DeclaredArchive archive{shared::declareTables};
};

TEST_F(SharedTables, ArchiveHoldsEveryDeclaredTable) {
    const std::string tables[] = {"TempStampa", "griglie", "Personalizzazioni"};
    // The count catches a table added to the declarations but not to this list; the loop below
    // catches one that is missing or renamed.
    EXPECT_EQ(archive.schema().tables().size(), std::size(tables));
    const std::set<std::string> names = archive.tableNames();
    for (const std::string& t : tables) EXPECT_EQ(names.count(t), 1u) << t;
}

// Queries that the data module filters on "Annullato = false": a fresh row passes the filter.
TEST_F(SharedTables, StandardFilterShowsNewRows) {
    for (const char* table : {"griglie", "Personalizzazioni"}) {
        const std::string t = table;
        // An empty string means the statement succeeded. The assertion stops the test, since the
        // count below says nothing without the row.
        ASSERT_EQ(archive.exec("INSERT INTO " + t + " DEFAULT VALUES"), "") << t;
        // Annullato needs a default of 0: left NULL, the comparison would not be true and the
        // count would be 0.
        EXPECT_EQ(archive.scalar("SELECT count(*) FROM " + t + " WHERE Annullato = 0"), "1") << t;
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
    // A misspelt or undeclared column gives an error text here. The list writes both griglie and
    // Griglie, so the case of a table name must not matter.
    for (const char* sql : statements) EXPECT_EQ(archive.prepares(sql), "") << sql;
}

}  // namespace
