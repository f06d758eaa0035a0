/*
 * Shows one customer's invoices in a modal list and reports whether one was picked. The buttons
 * and the double click only set the global RicercaFatturaAnnullata and close; scegliFattura reads
 * it once showModal returns. The choice itself stays behind as the current row of
 * TableTrovaFattura, so the caller must read it before the next search replaces the rows.
 */
#include "sales/TfrmTrovaFattura.h"

#include "sales/credit_note_import.h"
#include "shared/Tform_DB.h"
#include "shared/list_card.h"

TfrmTrovaFattura* frmTrovaFattura = nullptr;

TfrmTrovaFattura::TfrmTrovaFattura(ui::Application& app)
    : ui::Form(app, "frmTrovaFattura"), DBGrid1(this, "DBGrid1", &form_DB->SourceTrovaFattura) {
    setCaption("Trova Fattura");
    helpContext = 2840;
    windowState = ui::WindowState::Maximized;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 800;
    clientHeight = 500;
    conventions = {.focusColour = true, .arrowKeys = true};
    ToolBar1.align = ui::Align::Top;
    DBGrid1.align = ui::Align::Client;
    DBGrid1.readOnly = true;
    listcard::sortOnTitleClick(DBGrid1);
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    spdAvanti.onClick = [this] { spdAvantiClick(); };
    DBGrid1.onDblClick = [this] { spdAvantiClick(); };
}

void TfrmTrovaFattura::spdAvantiClick() {
    RicercaFatturaAnnullata = false;
    close();
}

void TfrmTrovaFattura::spdIndietroClick() {
    RicercaFatturaAnnullata = true;
    close();
}

bool TfrmTrovaFattura::scegliFattura(long long clienteId) {
    db::Query& fatture = form_DB->TableTrovaFattura;
    // The query may still be open from an earlier search, so it is closed before its text and
    // customer change.
    fatture.close();
    fatture.sql.setText(sales::SqlFattureDelCliente());
    fatture.bind("cliente", clienteId);
    fatture.open();
    // Whatever ends the search but Avanti chooses nothing.
    RicercaFatturaAnnullata = true;
    showModal();
    // Avanti on an empty list also gives false, as there is no row to choose.
    return !RicercaFatturaAnnullata && !fatture.isEmpty();
}
