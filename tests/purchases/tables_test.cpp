/*
 * Checks that the purchase tables declared by purchases::declareTables fit the SQL run against
 * them. Each test gets a new archive built from that declaration, plus a bare fattura table that
 * the joins need. Most statements are just prepared, which is enough to find a missing table or
 * column without any data; the last test inserts rows to see the defaults at work. Statements in
 * Jet syntax are translated before they reach the archive, while exec takes SQL in the archive's
 * own dialect. An empty string from exec or preparesJet means success, and otherwise the text
 * tells what failed.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "platform/db/jet_sql.h"
#include "purchases/tables.h"
#include "support/declared_archive.h"

namespace {

// A new archive of this folder's tables, opened raw, with the document header of another folder standing in
// with the columns that the statements below read.
class PurchasesTables : public ::testing::Test {
protected:
    // The columns of fattura carry no types, since the statements need nothing but their names. A
    // new statement that reads another column of fattura needs that column added here. ASSERT
    // stops the test at once, because the joins could not be prepared without this table.
    void SetUp() override {
        ASSERT_EQ(archive.exec("CREATE TABLE fattura (ID INTEGER PRIMARY KEY, Carico, FattNota, Storico, Data, "
                               "DataRegistrazione, ProgressivoCarico, NumeroCarico, Num, SerieFatturazione)"),
                  "");
    }
    // Translates the query first, so tests can write Jet forms such as "= false".
    std::string scalar(const std::string& jet) { return archive.scalar(db::translateJet(jet)); }

    testing_support::DeclaredArchive archive{purchases::declareTables};
};

// The equal count and the check of each name together make the match exact: a missing table fails
// by name, and an extra one fails by count.
TEST_F(PurchasesTables, ArchiveHoldsEveryDeclaredTable) {
    const std::string tables[] = {"Movimenti", "NotaCreditoCaricoRighe", "OrdiniTestata", "OrdiniRighe",
                                  "RegCassaTestata"};
    // The schema counts declared tables, so fattura, created by hand in SetUp, does not upset the
    // figure.
    EXPECT_EQ(archive.schema().tables().size(), std::size(tables));
    const std::set<std::string> names = archive.tableNames();
    for (const std::string& t : tables) EXPECT_EQ(names.count(t), 1u) << t;
}

// Statements of the purchase screens, of the start-up and of the accounting reads of purchase lines.
TEST_F(PurchasesTables, StatementsFindTheirColumns) {
    // The statements keep their mixed letter case, month-first date literals and times written
    // with dots, as in "23.59.59", so the translation is exercised along with the column names.
    const char* statements[] = {
        "SELECT * FROM Movimenti where Fattura_ID = 12 Order by NumeroRiga",
        "SELECT Um FROM Movimenti WHERE ID =7",
        "SELECT Um FROM NotaCreditoCaricoRighe WHERE IDX =7",
        "select * from NotaCreditoCaricoRighe where NotaCredito_ID = 12 order by NumeroRiga",
        "SELECT max(numero) as cont  from OrdiniTestata where Storico = false",
        "SELECT * FROM OrdiniRighe INNER JOIN OrdiniTestata ON OrdiniRighe.Ordine_ID = OrdiniTestata.ID WHERE "
        "OrdiniTestata.Fornitore_ID =4 and Articolo_ID = 9",
        "SELECT OrdiniTestata.TotaleOrdine as Totale, OrdiniTestata.Numero, OrdiniTestata.Fornitore, "
        "OrdiniTestata.Data as DataX, OrdiniRighe.Descrizione, OrdiniRighe.Um as Quan, OrdiniRighe.Reparto, "
        "OrdiniRighe.ValoreTotale, OrdiniRighe.Codice as Codi FROM OrdiniRighe INNER JOIN OrdiniTestata ON "
        "OrdiniRighe.Ordine_ID = OrdiniTestata.ID where OrdiniTestata.ID = 3 ORDER BY OrdiniRighe.Descrizione",
        "UPDATE Movimenti SET Storico = false where Scarico = true and Storico = true and Data >= #12/21/2026# and "
        "Data <= #12/21/2026 23.59.59#",
        "UPDATE OrdiniTestata SET Storico = true where Storico = false and Data < #12/1/2025#",
        "UPDATE RegCassaTestata SET Storico = false where Storico = true and Data >= #12/21/2026#",
        "UPDATE Movimenti SET Fatturato=false where ID = 5",
        "SELECT fattura.Data, fattura.Num, Movimenti.TotaleImponibile, Movimenti.PrezzoCompleto,"
        "fattura.ProgressivoCarico, fattura.DataRegistrazione, fattura.SerieFatturazione FROM Movimenti INNER JOIN "
        "fattura ON Movimenti.Fattura_ID = fattura.ID where Fattura.Carico = true and FattNota=false and "
        "movimenti.Scarico=false and Fattura.DataRegistrazione >=#1/1/2025# and "
        "fattura.DataRegistrazione<=#12/31/2025# and Movimenti.ContabilitaConti_ID = 4",
        "SELECT Movimenti.TotaleImponibile, Movimenti.Iva_id, Movimenti.AliquotaIva FROM Movimenti INNER JOIN fattura "
        "ON Movimenti.Fattura_ID = fattura.ID Where fattura.DataRegistrazione >= #01/01/2025# and "
        "fattura.DataRegistrazione <= #03/31/2025 23.59.59# and fattura.Carico = true and FattNota = false and "
        "(Movimenti.Scarico=false or Movimenti.Scarico is null)",
        "SELECT NotaCreditoCaricoRighe.TotaleImponibile,NotaCreditoCaricoRighe.Descrizione,fattura.DataRegistrazione,"
        "fattura.ProgressivoCarico,fattura.Data,fattura.NumeroCarico FROM NotaCreditoCaricoRighe INNER JOIN fattura ON "
        "NotaCreditoCaricoRighe.NotaCredito_ID = fattura.ID Where fattura.DataRegistrazione >= #1/1/2025# and "
        "fattura.DataRegistrazione <=#12/31/2025 23.59.59# and NotaCreditoCaricoRighe.ContabilitaConti_ID=4 and "
        "fattura.Carico = true and FattNota = true",
    };
    // The statement is the failure message, which shows which entry of the list could not be
    // prepared.
    for (const char* sql : statements) EXPECT_EQ(archive.preparesJet(sql), "") << sql;
}

// The columns that the electronic-invoice import writes into the lines of the documents it creates.
TEST_F(PurchasesTables, ImportedLinesFindTheirColumns) {
    // Both line tables must have these columns. What differs is added below: Movimenti points to
    // its document through Fattura_ID, NotaCreditoCaricoRighe through NotaCredito_ID.
    const std::string common =
        "Articolo_Id, Um, Data, Storico, Descrizione, ValoreUnitario, Codice, Sconto, Sconto2, Sconto3, Sconto4, "
        "AliquotaIva, TotaleImponibile, Iva_id, TipoRiga, ContabilitaConti_ID, Fatturato, NumeroRiga, ImportatoXml";
    EXPECT_EQ(archive.preparesJet("SELECT " + common + ", PrezzoCompleto, Fattura_ID, Scarico FROM Movimenti"), "");
    EXPECT_EQ(archive.preparesJet("SELECT " + common + ", ValoreTotale, NotaCredito_ID FROM NotaCreditoCaricoRighe"),
              "");
}

// The data module filters these queries on "Annullato = false": a fresh row passes, a cancelled one does not.
TEST_F(PurchasesTables, StandardFilterShowsNewRows) {
    for (const std::string t : {"Movimenti", "OrdiniTestata", "OrdiniRighe"}) {
        // This row depends entirely on the declared defaults. If Annullato had none it would be
        // null, and null compared with false is not true, so new rows would vanish from the
        // screens.
        ASSERT_EQ(archive.exec("INSERT INTO " + t + " DEFAULT VALUES"), "");
        ASSERT_EQ(archive.exec("INSERT INTO " + t + " (Annullato) VALUES (1)"), "");
        // Two rows are in the table and one is expected, so the filter must both keep the fresh
        // row and drop the cancelled one.
        EXPECT_EQ(scalar("SELECT count(*) FROM " + t + " WHERE Annullato = false"), "1") << t;
    }
}

}  // namespace
