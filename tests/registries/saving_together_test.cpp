// A card's row and the documents that copy its name are saved together or not at all.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "registries/saving_together.h"
#include "registry_forms_fixture.h"

namespace {

class SavingTogether : public RegistryFormsTest {
protected:
    SavingTogether() {
        form_DB->Connessione.execute("insert into Clienti (NominativoDocumenti, Telefono) values ('Rossi', '051')");
        form_DB->Connessione.execute("insert into fattura (Cliente_ID, Cliente) values (1, 'Rossi'), (1, 'Rossi')");
        form_DB->Connessione.execute("insert into Calendario (Cliente_ID, Cliente) values (1, 'Rossi')");
        form_DB->Table7.open();
    }
    // The two copies of the name, one after the other, as the customer card writes them.
    bool save() {
        return registries::SalvaRecordInsieme(form_DB->Table7, "Id", [] {
            for (const char* t : {"fattura", "Calendario"})
                form_DB->Connessione.execute(std::string("UPDATE ") + t + " INNER JOIN Clienti ON " + t +
                                             ".Cliente_ID = Clienti.Id SET " + t +
                                             ".Cliente = [Clienti].[NominativoDocumenti] where Clienti.Id=1");
        });
    }
    // A fault of the archive, put straight on the file: every update of the appointments fails.
    void breakAppointments(bool broken) {
        const char* sql = broken ? "CREATE TRIGGER guasto BEFORE UPDATE ON Calendario BEGIN "
                                   "SELECT RAISE(ABORT, 'disco pieno'); END"
                                 : "DROP TRIGGER guasto";
        ASSERT_EQ(sqlite3_exec(form_DB->Connessione.handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }
    std::vector<std::string> names() {
        std::vector<std::string> out = stored("select * from Clienti", "NominativoDocumenti");
        for (const char* t : {"fattura", "Calendario"})
            for (const std::string& n : stored(std::string("select * from ") + t + " order by Id", "Cliente"))
                out.push_back(n);
        return out;
    }
};

TEST_F(SavingTogether, ASecondWriteThatFailsLeavesEveryRowAsItWasAndTheTypingOnScreen) {
    breakAppointments(true);
    db::Query& clienti = form_DB->Table7;
    clienti.edit();
    clienti.fieldByName("NominativoDocumenti").setAsString("Rossi Mario");
    clienti.fieldByName("Telefono").setAsString("051 22");
    backEnd.expectMessage("Il record non è stato salvato:\ndisco pieno", ui::IDOK, "Messaggio di errore");
    EXPECT_FALSE(save());
    EXPECT_EQ(names(), (std::vector<std::string>{"Rossi", "Rossi", "Rossi", "Rossi"}));
    EXPECT_EQ(stored("select * from Clienti", "Telefono"), (std::vector<std::string>{"051"}));
    // Still on screen and still to be saved.
    EXPECT_EQ(clienti.state(), db::DataSetState::Edit);
    EXPECT_TRUE(clienti.modified());
    EXPECT_EQ(clienti.fieldByName("NominativoDocumenti").asString(), "Rossi Mario");
    EXPECT_EQ(clienti.fieldByName("Telefono").asString(), "051 22");

    // Once the fault is gone, saving again stores all of it.
    breakAppointments(false);
    EXPECT_TRUE(save());
    EXPECT_EQ(names(), (std::vector<std::string>{"Rossi Mario", "Rossi Mario", "Rossi Mario", "Rossi Mario"}));
    EXPECT_EQ(stored("select * from Clienti", "Telefono"), (std::vector<std::string>{"051 22"}));
    EXPECT_EQ(form_DB->Connessione.transactionDepth(), 0);
}

}  // namespace
