/*
 * Prepares statements in Jet's dialect against an archive built from the declared e-invoice
 * tables, so that a table or column missing from the declarations shows up as an error text. The
 * fixture creates the archive and then adds the two tables that the joins need, before each test.
 * One test compares the declared tables with a fixed list, the other passes each statement to the
 * archive. In both the setup and the statement checks, an empty string means success.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "einvoice/tables.h"
#include "platform/db/jet_sql.h"
#include "support/declared_archive.h"

namespace {

// A new archive of this folder's tables, opened raw, with the tables of other folders that the statements below
// join standing in with the columns they read.
class EinvoiceTables : public ::testing::Test {
protected:
    // Columns are declared without types because the statements need only their names to be found.
    // A failed assertion here keeps the test body from running on an incomplete archive.
    void SetUp() override {
        ASSERT_EQ(archive.exec("CREATE TABLE fattura (ID INTEGER PRIMARY KEY, Fornitore_ID, Data, NumeroCarico, Num)"),
                  "");
        ASSERT_EQ(archive.exec("CREATE TABLE OrdiniClientiTestata (ID INTEGER PRIMARY KEY, Data, Numero, CodiceCig, "
                               "CodiceCup, CodiceCommessaConvenzione)"),
                  "");
    }

    // Constructed with the fixture, before SetUp runs, and new for each test, so nothing created
    // in one test reaches the next.
    testing_support::DeclaredArchive archive{einvoice::declareTables};
};

TEST_F(EinvoiceTables, ArchiveHoldsEveryDeclaredTable) {
    const std::string tables[] = {"Fattura_Allegati", "FatturaOrdiniClientiRighe", "PA_Errori",
                                  "TempXml_FatturaRighe", "TempXml_NotaCredito", "TempXml_Pagamenti"};
    // The count comes from the declarations, so the two tables created by SetUp are not part of
    // it. A newly declared table makes this fail until it is added to the list above.
    EXPECT_EQ(archive.schema().tables().size(), std::size(tables));
    const std::set<std::string> names = archive.tableNames();
    // Membership is checked rather than equality, since the archive also holds the tables added by
    // SetUp.
    for (const std::string& t : tables) EXPECT_EQ(names.count(t), 1u) << t;
}

// Statements of the export, of the rejection-code list and of the import's work tables; the import describes
// its statements in words, so they are written here with the columns its work tables list.
TEST_F(EinvoiceTables, StatementsFindTheirColumns) {
    // The syntax is kept as Jet takes it, such as "delete * from", an UPDATE with INNER JOIN
    // before SET, and joins nested in parentheses. A column renamed in the declarations must be
    // renamed here too. The literal values, such as 4 or 'MP05', do not matter, as no result rows
    // are checked.
    const char* statements[] = {
        "select * from Fattura_Allegati where Fattura_Id = 4 order by NomeAttachment",
        "SELECT OrdiniClientiTestata.Data, OrdiniClientiTestata.Numero, OrdiniClientiTestata.CodiceCig, "
        "OrdiniClientiTestata.CodiceCup, OrdiniClientiTestata.CodiceCommessaConvenzione FROM "
        "(FatturaOrdiniClientiRighe INNER JOIN fattura ON FatturaOrdiniClientiRighe.Fattura_ID = fattura.ID) INNER "
        "JOIN OrdiniClientiTestata ON FatturaOrdiniClientiRighe.Ordine_ID = OrdiniClientiTestata.ID where "
        "Fattura.ID=4",
        "select * from PA_Errori order by Codice",
        "delete * from TempXml_FatturaRighe",
        "SELECT Id, Fornitore_ID, Valido, NomeComputer, NumeroRiga, Descrizione, Quantita, UnitaMisura, "
        "PrezzoUnitario, Sconto_1, Sconto_2, Sconto_3, Sconto_4, AggiornaQuantita, TotaleImponibile, AliquotaIVA, "
        "RitenutaAcconto, NaturaEsclusioneIva, RiferimentoAmministrazione, AltriDatiGestionali, AliquotaIVA_ID, "
        "Prezziar_Id, CodiceValore FROM TempXml_FatturaRighe",
        "SELECT Id, Fornitore_ID, Valido, NomeComputer, Numero, NumeroRiga, Data, FattRif_Id, FattRif_Num FROM "
        "TempXml_NotaCredito",
        "UPDATE TempXml_NotaCredito INNER JOIN fattura ON TempXml_NotaCredito.Fornitore_ID = fattura.Fornitore_ID SET "
        "TempXml_NotaCredito.FattRif_Id = fattura.ID, TempXml_NotaCredito.FattRif_Num = fattura.Num WHERE "
        "TempXml_NotaCredito.Data = fattura.Data and TempXml_NotaCredito.Numero = fattura.NumeroCarico",
        "SELECT Id, CondizioniPagamento, Beneficiario, ModalitaPagamento, ModPagamento_ID, "
        "DataRiferimentoTerminiPagamento, GiorniTerminiPagamento, DataScadenzaPagamento, ImportoPagamento, "
        "IstitutoFinanziario, IBAN, CodicePagamento, Fattura_Id, Valido, Fornitore_ID, DescrizioneModPagamento FROM "
        "TempXml_Pagamenti where ModalitaPagamento = 'MP05' order by CondizioniPagamento desc",
        "UPDATE TempXml_Pagamenti SET ModPagamento_ID = 3 where ModPagamento_ID = 0",
    };
    // The statement is printed on failure, because the error text alone may not tell which entry
    // of the array it belongs to.
    for (const char* sql : statements) EXPECT_EQ(archive.preparesJet(sql), "") << sql;
}

}  // namespace
