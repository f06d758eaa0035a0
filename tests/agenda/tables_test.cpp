/*
 * Builds an archive from the agenda's table declarations alone and has it prepare the statements
 * its screens use, so a missing table or column shows up without opening any form. The statements
 * are written in the Jet dialect and are only prepared, never run, so the tables can stay empty.
 * An empty string from the archive means success, and comparing with it makes a failure print what
 * came back instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agenda/tables.h"
#include "platform/db/jet_sql.h"
#include "support/declared_archive.h"

namespace {

// A new archive of the staff, calendar and notice tables, opened raw.
class AgendaArchive : public ::testing::Test {
protected:
    // The test framework builds the fixture anew for each test, so a table added by one is not
    // there for the next.
    testing_support::DeclaredArchive archive{agenda::declareTables};
};

TEST_F(AgendaArchive, HoldsEveryDeclaredTable) {
    for (const char* name : {"Personale", "PersonaleCosti", "PersonaleScadenze", "PersonaleStipendi",
                             "CategoriePersonale", "TipoDocumenti", "TipologiaCalendario", "TipologiaCostiPersonale",
                             "TipologiaScadenzePersonale", "Calendario", "Avvisi", "TempAvvisi", "TempAvvisiClienti"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(archive.preparesJet(std::string("select * from ") + name), "");
    }
    // The count closes the list from the other side: a newly declared table fails here until its
    // name is added above.
    EXPECT_EQ(archive.schema().tables().size(), 13u);
}

TEST_F(AgendaArchive, StatementsOfTheStaffCalendarAndNoticeScreensPrepare) {
    // The municipality table belongs to the registries; the vCard export joins it.
    ASSERT_EQ(archive.exec("CREATE TABLE Comuni (ID INTEGER PRIMARY KEY, Comune TEXT, CAP TEXT)"), "");
    // Chosen for forms that plain SQL lacks or writes differently: an update across a join, dates
    // between # signs, text joined with &, "top 1" and "delete *". The keys and dates are samples,
    // since no row is read.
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
        EXPECT_EQ(archive.preparesJet(jet), "");
    }
}

}  // namespace
