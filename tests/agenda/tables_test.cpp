#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "agenda/tables.h"
#include "platform/db/jet_sql.h"
#include "platform/db/sqlite_functions.h"

namespace {

namespace fs = std::filesystem;

// A new archive of the staff, calendar and notice tables, opened raw.
class AgendaArchive : public ::testing::Test {
protected:
    void SetUp() override {
        std::string templ = (fs::temp_directory_path() / "agenda-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
        agenda::declareTables(registry_);
        const std::string path = (dir_ / "archivio.mdb").string();
        db::createArchive(path, registry_);
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        db::registerJetFunctions(db_);
    }
    void TearDown() override {
        sqlite3_close(db_);
        fs::remove_all(dir_);
    }

    // Empty when the Jet statement prepares on the archive, else SQLite's message.
    std::string prepareError(const std::string& jet) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = db::translateJet(jet);
        const int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr);
        sqlite3_finalize(st);
        return rc == SQLITE_OK ? "" : sqlite3_errmsg(db_);
    }
    void exec(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }

    db::SchemaRegistry registry_;
    fs::path dir_;
    sqlite3* db_ = nullptr;
};

TEST_F(AgendaArchive, HoldsEveryDeclaredTable) {
    for (const char* name : {"Personale", "PersonaleCosti", "PersonaleScadenze", "PersonaleStipendi",
                             "CategoriePersonale", "TipoDocumenti", "TipologiaCalendario", "TipologiaCostiPersonale",
                             "TipologiaScadenzePersonale", "Calendario", "Avvisi", "TempAvvisi", "TempAvvisiClienti"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(prepareError(std::string("select * from ") + name), "");
    }
    EXPECT_EQ(registry_.tables().size(), 13u);
}

TEST_F(AgendaArchive, StatementsOfTheStaffCalendarAndNoticeScreensPrepare) {
    // The municipality table belongs to the registries; the vCard export joins it.
    exec("CREATE TABLE Comuni (ID INTEGER PRIMARY KEY, Comune TEXT, CAP TEXT)");
    const std::vector<std::string> statements = {
        "UPDATE Calendario INNER JOIN Personale ON calendario.Personale_Id = Personale.Id SET calendario.Personale = "
        "[Personale].[Personale] where Personale.Id=7",
        "SELECT Calendario.Data, Calendario.Personale, Calendario.Cliente, Calendario.TipologiaCalendario, "
        "Calendario.Note, Calendario.Id FROM Calendario  Where Conclusa=false and DataAvviso <=#12/21/2026# "
        "ORDER BY Calendario.DataAvviso",
        "SELECT * from Calendario where Storico=false order by Data desc,Personale",
        "SELECT Personale.Personale, Personale.Tel, Personale.Cell, Personale.Email, Personale.Indirizzo, "
        "Personale.Numero, Personale.Fax, Personale.Note, Personale.Id AS Ide, Comuni.Comune, Comuni.CAP FROM "
        "Personale LEFT JOIN Comuni ON Personale.Comune_Id = Comuni.ID where Personale.Id = 7",
        "Select *, (Personale & ' - ' & Cognome & ' ' & Nome) as Nominativo from Personale where Annullato=false and "
        "Iva<>'' order by Personale, Cognome",
        "select * from PersonaleScadenze where Personale_ID = 7 order by DataScadenza desc",
        "select * from PersonaleCosti where Personale_ID = 7 order by Data desc",
        "select * from PersonaleStipendi where Personale_ID = 7 order by Anno desc, Mese desc",
        "select top 1 * from TempAvvisi where NomeComputer ='PC1'",
        "delete * from TempAvvisiClienti where NomeComputer ='PC1'",
        "insert into TempAvvisiClienti (NomeComputer, Cliente_ID) VALUES('PC1',7)",
        "select * from Avvisi Order by Descrizione",
    };
    for (const auto& jet : statements) {
        SCOPED_TRACE(jet);
        EXPECT_EQ(prepareError(jet), "");
    }
}

}  // namespace
