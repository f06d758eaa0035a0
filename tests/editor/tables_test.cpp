/*
 * Checks the table declarations of the invoice archive against the SQL and the data files that
 * depend on them. Each test gets a new archive built from those declarations. Most statements are
 * handed over as text and just have to prepare, which fails on a missing table or column without
 * needing any rows. The other tests compare table counts, the column names in the reference files
 * and the position of the memo columns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/tables.h"
#include "support/declared_archive.h"

namespace {

namespace fs = std::filesystem;

// A new invoice archive, opened raw.
class InvoiceArchive : public ::testing::Test {
protected:
    // Succeeds when preparesJet returns an empty text for each statement; any other text is shown
    // in the failure. The expectation does not stop the loop, so one run reports all the
    // statements that fail, each with its SQL in the trace.
    void expectPrepare(const std::vector<std::string>& statements) {
        for (const auto& jet : statements) {
            SCOPED_TRACE(jet);
            EXPECT_EQ(archive.preparesJet(jet), "");
        }
    }

    // GoogleTest creates the fixture anew for each test, so no test sees an archive that another
    // one has touched.
    testing_support::DeclaredArchive archive{editor::declarePaTables, {}, "archivioPa.mdb"};
};

// The editor's tables belong to the invoice archive. Declaring them for the main one must leave
// its registry empty, or the same tables would exist in both.
TEST_F(InvoiceArchive, TheMainArchiveGetsNoTableOfTheEditor) {
    db::SchemaRegistry main;
    editor::declareTables(main);
    EXPECT_TRUE(main.tables().empty());
    // The invoice, its 25 child tables, 11 code lists, the help texts, DettaglioVeloce, layouts and defaults.
    EXPECT_EQ(archive.schema().tables().size(), 41u);
}

// Deleting an invoice reaches every child table by the invoice's key.
TEST_F(InvoiceArchive, EveryChildTableCarriesTheInvoiceKey) {
    std::vector<std::string> statements;
    // All 25 child tables are listed, including the ten at the second level. Those hold the key of
    // their parent row and that of the invoice as well, so one delete per table by PA_FE_Body_Id
    // is enough, without first looking up the parents.
    for (const char* table :
         {"PA_FE_Body_Allegati", "PA_FE_Body_DatiRitenuta", "PA_FE_Body_Causali",
          "PA_FE_Body_DatiBeniServizi_DatiRiepilogo", "PA_FE_Body_DatiBeniServizi_DettaglioLinee",
          "PA_FE_Body_DatiBeniServizi_DettaglioLinee_Altro", "PA_FE_Body_DatiBeniServizi_DettaglioLinee_Codici",
          "PA_FE_Body_DatiBeniServizi_DettaglioLinee_Sconto", "PA_FE_Body_DatiCassaPrevidenziale",
          "PA_FE_Body_DatiContratto", "PA_FE_Body_DatiContratto_Riferimenti", "PA_FE_Body_DatiConvenzione",
          "PA_FE_Body_DatiConvenzione_Riferimenti", "PA_FE_Body_DatiDDT", "PA_FE_Body_DatiDDT_Riferimenti",
          "PA_FE_Body_DatiFattureCollegate", "PA_FE_Body_DatiFattureCollegate_Riferimenti",
          "PA_FE_Body_DatiOrdineAcquisto", "PA_FE_Body_DatiOrdineAcquisto_Riferimenti", "PA_FE_Body_DatiPagamento",
          "PA_FE_Body_DatiPagamento_Dettaglio", "PA_FE_Body_DatiRicezione", "PA_FE_Body_DatiRicezione_Riferimenti",
          "PA_FE_Body_DatiSAL", "PA_FE_Body_ScontoMaggiorazione"})
        statements.push_back(std::string("Delete * from ") + table + " where PA_FE_Body_Id = 3");
    expectPrepare(statements);
}

TEST_F(InvoiceArchive, ChildLoadsWithTheirSortsPrepare) {
    // The sort text is appended directly to the where clause, so it has to begin with a blank. An
    // empty one, as for the Causali, loads the rows without a set order.
    const std::vector<std::pair<std::string, std::string>> firstLevel = {
        {"PA_FE_Body_Causali", ""},
        {"PA_FE_Body_DatiRitenuta", " order by TipoRitenuta"},
        {"PA_FE_Body_Allegati", " order by NomeAttachment"},
        {"PA_FE_Body_DatiBeniServizi_DatiRiepilogo", " order by AliquotaIva"},
        {"PA_FE_Body_DatiBeniServizi_DettaglioLinee", " order by NumeroLinea"},
        {"PA_FE_Body_DatiCassaPrevidenziale", " order by TipoCassa"},
        {"PA_FE_Body_DatiContratto", " order by IdDocumento"},
        {"PA_FE_Body_DatiConvenzione", " order by IdDocumento"},
        {"PA_FE_Body_DatiDDT", " order by NumeroDDT"},
        {"PA_FE_Body_DatiFattureCollegate", " order by IdDocumento"},
        {"PA_FE_Body_DatiOrdineAcquisto", " order by IdDocumento"},
        {"PA_FE_Body_DatiPagamento", " order by CondizioniPagamento"},
        {"PA_FE_Body_DatiRicezione", " order by IdDocumento"},
        {"PA_FE_Body_DatiSAL", " order by RiferimentoFase"},
        {"PA_FE_Body_ScontoMaggiorazione", " order by Tipo"},
    };
    // Second-level rows: table, parent key column, order column.
    const std::vector<std::vector<std::string>> secondLevel = {
        {"PA_FE_Body_DatiOrdineAcquisto_Riferimenti", "PA_FE_Body_DatiOrdineAcquisto_Id", "RiferimentoNumeroLinea"},
        {"PA_FE_Body_DatiContratto_Riferimenti", "PA_FE_Body_DatiContratto_Id", "RiferimentoNumeroLinea"},
        {"PA_FE_Body_DatiConvenzione_Riferimenti", "PA_FE_Body_DatiConvenzione_Id", "RiferimentoNumeroLinea"},
        {"PA_FE_Body_DatiRicezione_Riferimenti", "PA_FE_Body_DatiRicezione_Id", "RiferimentoNumeroLinea"},
        {"PA_FE_Body_DatiFattureCollegate_Riferimenti", "PA_FE_Body_DatiFattureCollegate_Id",
         "RiferimentoNumeroLinea"},
        {"PA_FE_Body_DatiDDT_Riferimenti", "PA_FE_Body_DatiDDT_Id", "RiferimentoNumeroLinea"},
        {"PA_FE_Body_DatiPagamento_Dettaglio", "PA_FE_Body_DatiPagamento_Id", "DataScadenzaPagamento"},
        {"PA_FE_Body_DatiBeniServizi_DettaglioLinee_Altro", "PA_FE_Body_DatiBeniServizi_DettaglioLinee_Id",
         "TipoDato"},
        {"PA_FE_Body_DatiBeniServizi_DettaglioLinee_Codici", "PA_FE_Body_DatiBeniServizi_DettaglioLinee_Id",
         "CodiceTipo"},
        {"PA_FE_Body_DatiBeniServizi_DettaglioLinee_Sconto", "PA_FE_Body_DatiBeniServizi_DettaglioLinee_Id", "Tipo"},
    };
    std::vector<std::string> statements;
    for (const auto& [table, sort] : firstLevel)
        statements.push_back("select * from " + table + " where PA_FE_Body_Id = 3" + sort);
    // For the DDT references this gives: select * from PA_FE_Body_DatiDDT_Riferimenti where
    // PA_FE_Body_DatiDDT_Id = 4 order by RiferimentoNumeroLinea. The filter is the parent row's
    // key and not the invoice's.
    for (const auto& row : secondLevel)
        statements.push_back("select * from " + row[0] + " where " + row[1] + " = 4 order by " + row[2]);
    expectPrepare(statements);
}

TEST_F(InvoiceArchive, StatementsOfTheEditorAndTheWriterPrepare) {
    // These statements are written out with their own spacing and letter case, as in PA_FE_Body_Id
    // =3. They are copies, so a statement changed where it is used has to be changed here too.
    expectPrepare({
        "SELECT max(NumeroLinea) as Nume from PA_FE_Body_DatiBeniServizi_DettaglioLinee where PA_FE_Body_Id =3",
        "SELECT sum(PrezzoTotale) as Tota from PA_FE_Body_DatiBeniServizi_DettaglioLinee where PA_FE_Body_Id=3 "
        "and AliquotaIva=0 and Natura='N1'",
        "SELECT sum(ImportoContributoCassa) as Tota from PA_FE_Body_DatiCassaPrevidenziale where PA_FE_Body_Id=3 "
        "and AliquotaIva=22",
        "SELECT * from PA_FE_Body_DatiDDT_Riferimenti where PA_FE_Body_DatiDDT_Id =4",
        "select * from PA_FE_Body_DatiBeniServizi_DettaglioLinee where PA_FE_Body_Id = 3 order by NumeroLinea",
        "select * from PA_CondizioniPagamento order by Codice",
        "select * from PA_Divise order by Descrizione",
        "select * from PA_EsigibilitaIva order by Codice",
        "select * from PA_SoggettoEmittente order by Descrizione",
        "select * from PA_TipoCessionePrestazione order by Codice",
        "select * from PA_TipoResa order by Codice",
        "select * from PA_TipoRitenuta order by Codice",
        "select * from Pa_Ritenute_CausalePagamento order by Codice",
        "select * from PA_TipoDocumento",
        "select * from PA_TipoCassa",
        "select * from Pa_TipoScontoMaggiorazione",
        "select * from PA_DescrizioniFunzionali",
        "select * from DettaglioVeloce order by Id",
        "SELECT * from griglie",
        "select * from Personalizzazioni order by NomeTabella, NomeCampo",
    });
}

// The rows that a new invoice archive starts with are loaded by column name from these files.
TEST_F(InvoiceArchive, ReferenceFilesNameDeclaredColumns) {
    const fs::path folder = fs::path(TEST_SOURCE_DIR) / "data" / "reference" / "archivioPa";
    // Counted so that the test cannot pass on a folder without csv files, where the loop would
    // check nothing.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".csv") continue;
        ++files;
        const std::string table = entry.path().stem().string();
        SCOPED_TRACE(table);
        const db::TableDef* def = archive.schema().find(table);
        // The file name without its extension must be the name of a declared table. The assertion
        // stops here because the columns are looked up through this pointer.
        ASSERT_NE(def, nullptr);
        std::ifstream in(entry.path());
        std::string header;
        std::getline(in, header);
        // In a file with Windows line ends getline leaves the carriage return on the header. It
        // would stick to the last column name, which then would not be found.
        if (!header.empty() && header.back() == '\r') header.pop_back();
        std::istringstream names(header);
        // The header is split at each comma with no regard for quotes, so column names must be
        // written plain.
        for (std::string name; std::getline(names, name, ',');) EXPECT_NE(def->findColumn(name), nullptr) << name;
    }
    EXPECT_EQ(files, 12);
}

// The memo displays of the line grid and of the reason picker are attached by column position.
TEST_F(InvoiceArchive, MemoColumnsSitWhereTheirDisplaysAreAttached) {
    const auto* lines = archive.schema().find("PA_FE_Body_DatiBeniServizi_DettaglioLinee");
    const auto* reasons = archive.schema().find("Pa_Ritenute_CausalePagamento");
    ASSERT_TRUE(lines && reasons);
    // Positions count from zero, so this is the second column. Inserting a column before it would
    // move the memo display to the wrong column of the grid, even though every lookup by name
    // still worked.
    EXPECT_EQ(lines->columns.at(1).name, "Descrizione");
    EXPECT_EQ(lines->columns.at(1).type, db::JetType::Memo);
    EXPECT_EQ(reasons->columns.at(2).name, "Descrizione");
    EXPECT_EQ(reasons->columns.at(2).type, db::JetType::Memo);
}

}  // namespace
