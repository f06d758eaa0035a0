/*
 * Offers a picker over a query that the form owns, separate from the shared ones in form_DB except
 * for the connection. The query is not opened by the constructor, so the grid has no rows until
 * spdAggiornaClick runs. Both ways out set RicercaRegCassaAnnullata before closing, and the choice
 * itself is the query's current row.
 */
#include "registries/TfrmTrovaRegCassa.h"

#include "shared/Tform_DB.h"
#include "shared/list_card.h"

TfrmTrovaRegCassa* frmTrovaRegCassa = nullptr;
bool RicercaRegCassaAnnullata = false;

TfrmTrovaRegCassa::TfrmTrovaRegCassa(ui::Application& app)
    : ui::Form(app, "frmTrovaRegCassa"), TableTrovaRegCassa(&form_DB->Connessione, "TableTrovaRegCassa") {
    setCaption("Trova Scontrino");
    windowState = ui::WindowState::Maximized;
    clientWidth = 1000;
    clientHeight = 640;
    borderIcons = ui::BorderIcons::helpOnly();
    conventions = {.focusColour = true, .arrowKeys = true};
    TableTrovaRegCassa.sql.setText("Select * from Vettore");
    DBGrid1.align = ui::Align::Client;
    DBGrid1.readOnly = true;
    listcard::sortOnTitleClick(DBGrid1);
    DBGrid1.onDblClick = [this] { spdAvantiClick(); };
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    spdAggiorna.onClick = [this] { spdAggiornaClick(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    spdAvanti.onClick = [this] { spdAvantiClick(); };
}

void TfrmTrovaRegCassa::spdAggiornaClick() {
    // Only an open query can be run again, so the first press opens it and later ones refresh it.
    if (TableTrovaRegCassa.active())
        TableTrovaRegCassa.requery();
    else
        TableTrovaRegCassa.open();
}

void TfrmTrovaRegCassa::spdIndietroClick() {
    RicercaRegCassaAnnullata = true;
    close();
}

void TfrmTrovaRegCassa::spdAvantiClick() {
    // Clears the flag that an earlier abandoned search may have set.
    RicercaRegCassaAnnullata = false;
    close();
}
