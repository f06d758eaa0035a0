// The report buttons of the main window's Stampe tab ask for their reports.
#include <gtest/gtest.h>

#include "platform/os/system_info.h"
#include "platform/ui/form_table.h"
#include "startup_fixture.h"

namespace {

// Goes through a table that pairs each button of the Stampe tab with the report it should request.
// For each pair it queues the message expected when the print program cannot be started, clicks
// the button found by its name, and reads the request from TempStampa. The program is started once
// and the pairs share its state, so they run one after another in the same window.
TEST_F(StartupTest, TheStampeTabsButtonsRequestTheirReports) {
    start();
    const std::string programma = os::programFolder() + "Stampa";
    struct Case {
        const char* bottone;
        const char* report;
    } cases[] = {
        {"btnStampeFattureClienti", "FattureLista.rpt"},
        {"btnStampeFattureClientiReparto", "ArticoliFattureXReparto.rpt"},
        {"btnStampeNoteCreditoClienti", "NoteCreditoLista.rpt"},
        {"btnStampePreventiviClienti", "PreventiviLista.rpt"},
        {"btnStampeContratti", "ContrattiLista.rpt"},
        {"btnStampeContrattiEstesa", "ContrattiListaCompleta.rpt"},
        {"btnStampeContrattiXDefunti", "ContrattiListaDefunti.rpt"},
        {"btnStampeFattureFornitori", "CaricoLista.rpt"},
        {"btnStampeFattureFornitoriReparto", "FattureAcquistoXReparto.rpt"},
        {"btnStampeNoteCreditoFornitori", "NotaCreditoFornitoreLista.rpt"},
        {"btnStampeArticoli", "Servizi.rpt"},
        {"btnStampeClienti", "Clienti.rpt"},
        {"btnStampeFornitori", "Fornitori.rpt"},
        {"btnStampaCalendario", "Calendario.rpt"},
        {"btnStampeDefunti", "DefuntiElenco.rpt"},
    };
    Form1->pgcBarra.setActivePage(&Form1->tabStampe);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bottone);
        // No report program beside the test: the request is written and the user is told.
        backEnd.expectMessage("Impossibile avviare il programma di stampa:\n" + programma, ui::IDOK, "Stampa");
        ui::test::click(*ui::findControl(*Form1, c.bottone));
        // The query has no condition and joined() would list further rows, so equality with one
        // name also shows that the previous button's request was replaced and not added to.
        EXPECT_EQ(joined("select NomeReport from TempStampa"), os::programFolder() + c.report);
    }
}

}  // namespace
