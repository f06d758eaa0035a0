/*
 * Lets the user pick one purchase invoice of a given supplier and leaves it as the current row of
 * the shared query form_DB->TableCercaFattureAcquisto. scegliFattura loads that query and runs the
 * form modally. Each button or double-click handler records its outcome in the global
 * RicercaFatturaAcquistoAnnullata before closing, and scegliFattura reads it back once the window
 * is gone.
 */
#include "purchases/TfrmTrovaFatturaAcquisto.h"

#include "purchases/supplier_credit_notes.h"
#include "shared/Tform_DB.h"

TfrmTrovaFatturaAcquisto* frmTrovaFatturaAcquisto = nullptr;

namespace {
db::Query& fatture() { return form_DB->TableCercaFattureAcquisto; }
}  // namespace

TfrmTrovaFatturaAcquisto::TfrmTrovaFatturaAcquisto(ui::Application& app)
    : ui::Form(app, "frmTrovaFatturaAcquisto"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceCercaFattureAcquisto),
      PopupMenu1(this, DBGrid1, "frmTrovaFatturaAcquisto") {
    setCaption("Trova la Fattura di Acquisto");
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    clientWidth = 760;
    clientHeight = 460;
    conventions = {.focusColour = true, .arrowKeys = true};
    ToolBar1.align = ui::Align::Top;
    GroupBox1.align = ui::Align::Bottom;
    DBGrid1.align = ui::Align::Client;
    DBGrid1.readOnly = true;
    DBGrid1.addColumn("DataRegistrazione", "Data Registrazione", 120);
    DBGrid1.addColumn("ProgressivoCarico", "n° Progressivo", 100);
    DBGrid1.addColumn("Data", "Data", 90);
    DBGrid1.addColumn("NumeroCarico", "Numero", 120);
    DBGrid1.addColumn("Fornitore", "Fornitore", 280);
    listcard::sortOnTitleClick(DBGrid1);
    Label1.focusControl = &Edit1;
    Edit1.bounds.width = 300;
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    DBGrid1.onDblClick = [this] { DBGrid1DblClick(); };
    Edit1.onChange = [this] { Edit1Change(); };
}

void TfrmTrovaFatturaAcquisto::DBGrid1DblClick() {
    RicercaFatturaAcquistoAnnullata = false;
    close();
}

void TfrmTrovaFatturaAcquisto::spdIndietroClick() {
    RicercaFatturaAcquistoAnnullata = true;
    close();
}

void TfrmTrovaFatturaAcquisto::Edit1Change() {
    listcard::applyPrefixFilter(fatture(), {{&Edit1, "Fornitore"}});
}

bool TfrmTrovaFatturaAcquisto::scegliFattura(long long fornitoreId) {
    db::Query& q = fatture();
    // The query outlives the form's searches, so it is closed before its statement changes, and
    // the filter left by an earlier search is dropped so that it cannot hide the new rows.
    q.close();
    q.setFilter("");
    q.sql.setText(purchases::SqlFattureAcquistoFornitore());
    q.bind("fornitore", fornitoreId);
    q.open();
    Edit1.clear();
    // Whatever ends the search but a double click chooses nothing.
    RicercaFatturaAcquistoAnnullata = true;
    showModal();
    // A double click clears the flag even over an empty grid, so the row itself is tested too.
    return !RicercaFatturaAcquistoAnnullata && !q.isEmpty();
}
