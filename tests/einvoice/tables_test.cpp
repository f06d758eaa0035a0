#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "einvoice/tables.h"
#include "platform/db/jet_sql.h"
#include "platform/db/schema.h"
#include "platform/db/sqlite_functions.h"

namespace {

namespace fs = std::filesystem;

// A new archive of this folder's tables, opened raw, with the tables of other folders that the statements below
// join standing in with the columns they read.
class EinvoiceTables : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "einvoice-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
        einvoice::declareTables(schema);
        const std::string path = (dir / "archivio.mdb").string();
        db::createArchive(path, schema);
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        db::registerJetFunctions(handle);
        exec("CREATE TABLE fattura (ID INTEGER PRIMARY KEY, Fornitore_ID, Data, NumeroCarico, Num)");
        exec("CREATE TABLE OrdiniClientiTestata (ID INTEGER PRIMARY KEY, Data, Numero, CodiceCig, CodiceCup, "
             "CodiceCommessaConvenzione)");
    }
    void TearDown() override {
        sqlite3_close(handle);
        fs::remove_all(dir);
    }

    void exec(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
    }
    // Empty when the Jet statement compiles on the archive, else the engine's message.
    std::string prepareError(const std::string& jetSql) {
        const std::string sql = db::translateJet(jetSql);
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

TEST_F(EinvoiceTables, ArchiveHoldsEveryDeclaredTable) {
    const std::string tables[] = {"Fattura_Allegati", "FatturaOrdiniClientiRighe", "PA_Errori",
                                  "TempXml_FatturaRighe", "TempXml_NotaCredito", "TempXml_Pagamenti"};
    EXPECT_EQ(schema.tables().size(), std::size(tables));
    for (const std::string& t : tables)
        EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '" + t + "'"), "1") << t;
}

// Statements of the export, of the rejection-code list and of the import's work tables; the import describes
// its statements in words, so they are written here with the columns its work tables list.
TEST_F(EinvoiceTables, StatementsFindTheirColumns) {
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
    for (const char* sql : statements) EXPECT_EQ(prepareError(sql), "") << sql;
}

}  // namespace
