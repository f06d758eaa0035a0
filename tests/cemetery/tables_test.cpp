/*
 * Checks that the declared cemetery tables and the SQL used on them agree. One test compares the
 * names in the schema registry with a fixed list; the others build a new archive from the same
 * declarations and have statements in Jet syntax prepared against it. A renamed or missing column
 * thus shows up as a failed preparation, with no rows needed. When a table is added or a statement
 * changes, the list or the statements here must follow.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cemetery/tables.h"
#include "platform/db/schema.h"
#include "support/declared_archive.h"

namespace {

// Shared by the registry test and the archive test. Being a set, it leaves the order of the
// declarations free, but a table missing on either side makes the comparison fail.
const std::set<std::string> kTables = {"ContrattiTestata", "ContrattiNumerazione", "ContrattiDefunti", "ContrattiRighe",
                                       "TempPagamentiMancanti", "Defunti", "AreeCimitero", "CategoriaDefunti"};

TEST(CemeteryTables, RegisterEveryTable) {
    db::SchemaRegistry r;
    // An assertion, not an expectation: after a throw the registry would be half filled and the
    // comparison below would only add noise.
    ASSERT_NO_THROW(cemetery::declareTables(r));
    std::set<std::string> names;
    for (const auto& t : r.tables()) names.insert(t.name);
    EXPECT_EQ(names, kTables);
}

// A new archive of the cemetery tables, with the customers' columns that their statements join, on a raw handle.
class CemeteryArchive : public ::testing::Test {
protected:
    // Clienti is not among the cemetery tables, so it is declared here with just the three columns
    // that the joins read. A statement that uses another customer column needs it added here
    // first.
    testing_support::DeclaredArchive archive{
        cemetery::declareTables, {db::TableDef("Clienti").counter("Id").text("NominativoDocumenti").text("Via")}};
};

TEST_F(CemeteryArchive, HoldsEveryTable) {
    // An empty string means that the statement was prepared; anything else is printed as part of
    // the failure.
    for (const auto& name : kTables)
        EXPECT_EQ(archive.preparesJet("select * from " + name), "") << name;
}

// The statements are prepared, not compared by result, so ids such as 3 or 12 need no matching
// row. What counts is that each table and column resolves and that the Jet forms are accepted: #
// dates, & between texts, bracketed names, "delete *". Column names are written in mixed case, as
// in IDX and idX, and must still be found.
TEST_F(CemeteryArchive, StatementsFindTheirColumns) {
    const char* statements[] = {
        // quick search over contract rows, every condition set
        "SELECT ContrattiTestata.Id, ContrattiRighe.Descrizione, ContrattiRighe.ValoreTotale, ContrattiRighe.Chiuso,"
        " ContrattiRighe.Note, ContrattiRighe.DataInizioPeriodo, ContrattiRighe.DataFinePeriodo,"
        " ContrattiRighe.DataPagamento, ContrattiRighe.Pagato, ContrattiRighe.IDX, ContrattiTestata.Cliente,"
        " ContrattiTestata.Data, ContrattiTestata.Numero, ContrattiTestata.Cliente_id, Clienti.Via FROM"
        " (ContrattiRighe INNER JOIN ContrattiTestata ON ContrattiRighe.Testata_ID = ContrattiTestata.Id) INNER JOIN"
        " Clienti ON ContrattiTestata.Cliente_id = Clienti.Id Where ContrattiTestata.Id>0 and ContrattiTestata.Data >="
        " #01/15/2024# and ContrattiTestata.Cliente_ID = 3 and ContrattiRighe.Note like '%fiori%' and Clienti.Via like"
        " '%Roma%' and ContrattiRighe.DataFinePeriodo >#01/01/2023# and ContrattiRighe.DataFinePeriodo"
        " <#12/31/2023 23.59# and ContrattiRighe.DataPagamento >= #1/15/2023# and ContrattiRighe.DataPagamento <="
        " #2/15/2023#",
        // rows of a contract that an invoice may import
        "SELECT ' Num. Riga: ' & [ContrattiRighe].[NumeroRiga] & ' Data inizio:' &"
        " [ContrattiRighe].[DataInizioPeriodo] & ' data fine: ' & [ContrattiRighe].[DataFinePeriodo] AS Scelta,"
        " ContrattiRighe.IDX, ContrattiTestata.Id, ContrattiTestata.Numero, ContrattiTestata.Data,"
        " ContrattiRighe.NumeroRiga FROM ContrattiRighe INNER JOIN ContrattiTestata ON ContrattiRighe.Testata_ID ="
        " ContrattiTestata.Id Where ContrattiRighe.Fatturato = false and Cliente_ID = 3",
        "SELECT TOP 1 ContrattiTestata.Numero, ContrattiRighe.DataPagamento FROM ContrattiRighe RIGHT JOIN"
        " (ContrattiTestata INNER JOIN Clienti ON ContrattiTestata.Cliente_id = Clienti.Id) ON"
        " ContrattiRighe.Testata_ID = ContrattiTestata.Id Where Clienti.Id=3 ORDER BY ContrattiRighe.DataPagamento"
        " DESC",
        "SELECT max(NumeroRicevuta) as Nume from ContrattiTestata where DataRicevuta>=#01/01/2026# and"
        " DataRicevuta<=#12/31/2026#",
        "SELECT ContrattiTestata.Numero, ContrattiTestata.Data FROM ContrattiDefunti INNER JOIN ContrattiTestata ON"
        " ContrattiDefunti.Testata_ID = ContrattiTestata.Id where ContrattiDefunti.Defunto_ID = 3",
        "SELECT max(Numero) as cont from ContrattiTestata ",
        "select * from ContrattiDefunti where Testata_ID = 3 order by Defunto",
        "SELECT Um FROM ContrattiRighe WHERE IDX =7",
        "UPDATE ContrattiRighe SET Fatturato = True, Fattura_ID=12 where idX = 7",
        "UPDATE ContrattiRighe SET ContrattiRighe.Fattura_ID = 0 where ContrattiRighe.Fattura_ID = 12",
        "UPDATE ContrattiTestata INNER JOIN Clienti ON ContrattiTestata.Cliente_ID = Clienti.Id SET"
        " ContrattiTestata.Cliente = [Clienti].[NominativoDocumenti] where Clienti.Id=3",
        "delete * from TempPagamentiMancanti where NomeComputer ='PC1'",
        // the deceased card's duplicate checks
        "SELECT CodFiscale FROM Defunti WHERE Id <> 5 AND CodFiscale = 'RSSMRA50C04H501X'",
        "SELECT Id FROM Defunti WHERE Id <> 5 AND Cognome = 'D''Amico' AND Nome = 'Anna' AND DataNascita = #3/4/1950#"
        " AND LuogoNascita_Id = 12",
        "select * from Defunti order by NominativoVisualizzato",
        "select * from CategoriaDefunti order by Descrizione",
        "select * from AreeCimitero order by Descrizione",
    };
    // Each statement is checked even after one has failed, and its text is printed to tell which
    // one it was.
    for (const char* jet : statements) EXPECT_EQ(archive.preparesJet(jet), "") << jet;
}

// The rows grid shows the second field of the rows query as memo text: that field is the description.
TEST_F(CemeteryArchive, DescriptionIsTheSecondFieldOfTheRows) {
    // The position comes from the table as created, so a column declared ahead of Descrizione
    // would shift it and change what the grid shows.
    const std::vector<std::string> columns = archive.columnNames("ContrattiRighe");
    // Stops the test before columns[1] could read past the end.
    ASSERT_GE(columns.size(), 2u);
    EXPECT_EQ(columns[1], "Descrizione");
}

}  // namespace
