// The main window's "Pagamenti mancanti": the customers without a contract payment this year, printed for this
// workstation alone.
#include <gtest/gtest.h>

#include "platform/os/system_info.h"
#include "shared/text_helpers.h"
#include "startup_fixture.h"

namespace {

// Clicks BitBtn5 on Form1 against a small archive and checks the message shown, CodiceStampa, the
// request in TempStampa and the rows in TempPagamentiMancanti. The constructor starts the program
// and then adds two customers, each with one contract and one payment, so both tests begin from
// the same data. The first test uses the payment dates as inserted; the second moves both into
// 2026, which leaves nobody to remind.
class MissingPayments : public StartupTest {
protected:
    MissingPayments() {
        start();
        // Climbs from the button through its parents and activates the tab sheet that holds it, so
        // the page need not be named here.
        for (ui::Control* p = &Form1->BitBtn5; p; p = p->parent())
            if (auto* tab = dynamic_cast<ui::TabSheet*>(p)) Form1->pgcBarra.setActivePage(tab);
        sql("insert into Clienti (NominativoVisualizzato, NominativoDocumenti, Annullato) values ('Bianchi', 'Bianchi', "
            "false), ('Rossi', 'Rossi', false)");
        sql("insert into ContrattiTestata (Numero, Cliente_ID) values (3, (select Id from Clienti where "
            "NominativoVisualizzato = 'Bianchi')), (4, (select Id from Clienti where NominativoVisualizzato = 'Rossi'))");
        // Form1's today is 21/12/2026: Rossi paid this year
        sql("insert into ContrattiRighe (Testata_ID, DataPagamento) values ((select Id from ContrattiTestata where "
            "Numero = 3), #12/31/2025#), ((select Id from ContrattiTestata where Numero = 4), #1/1/2026#)");
        // Belongs to another workstation and must survive the click: clearing the table without a
        // condition on NomeComputer would fail the last check of the first test.
        sql("insert into TempPagamentiMancanti (Cliente_ID, NomeComputer) values (99, 'CASSA')");
    }
};

TEST_F(MissingPayments, TheCustomersToRemindArePrintedWithReport12) {
    backEnd.expectMessage("Impossibile avviare il programma di stampa:\n" + os::programFolder() + "Stampa", ui::IDOK,
                          "Stampa");
    ui::test::click(Form1->BitBtn5);
    EXPECT_EQ(CodiceStampa, 12);
    EXPECT_EQ(joined("select NomeReport from TempStampa"), os::programFolder() + "PagamentiMancanti.rpt");
    // the report reads this workstation's rows only
    EXPECT_NE(joined("select Query from TempStampa").find("TempPagamentiMancanti.NomeComputer = '" +
                                                          DuplicaApici(NomeComputerLocale) + "'"),
              std::string::npos);
    // The two dates pin the boundary: 31/12/2025 is one day too early and is listed, 1/1/2026
    // already counts as paid this year.
    EXPECT_EQ(joined("select Clienti.NominativoVisualizzato & ' ' & UltimaDataPagamento & ' ' & ContrattoNumero from "
                     "TempPagamentiMancanti inner join Clienti on TempPagamentiMancanti.Cliente_ID = Clienti.Id where "
                     "NomeComputer = '" + DuplicaApici(NomeComputerLocale) + "'"),
              "Bianchi 31/12/2025 3");
    EXPECT_EQ(joined("select Cliente_ID from TempPagamentiMancanti where NomeComputer = 'CASSA'"), "99");
}

TEST_F(MissingPayments, WithEveryonePaidThisYearNothingIsPrinted) {
    sql("update ContrattiRighe set DataPagamento = #12/1/2026#");
    // Cleared by hand so that a 12 left by an earlier request cannot disturb the check after the
    // click.
    CodiceStampa = 0;
    backEnd.expectMessage("Non risultano pagamenti non registrati", ui::IDOK, "Messaggio di avviso");
    ui::test::click(Form1->BitBtn5);
    EXPECT_EQ(CodiceStampa, 0);
    EXPECT_EQ(joined("select count(*) from TempStampa where NomeComputer = '" + DuplicaApici(NomeComputerLocale) + "'"),
              "0");
    EXPECT_EQ(form_DB->Table7.filter(), "Annullato = 0");
}

}  // namespace
