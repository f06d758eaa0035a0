/*
 * Edits the rows of TablePorto one at a time, moving between them with a navigator. Adding inserts
 * an empty row that stays pending until a save stores it, and leaving saves first when `modified`
 * is set. salvataggioFallito carries the outcome of the last save to spdIndietroClick, which
 * closes only when it is false.
 */
#include "registries/TfrmPorto.h"

#include "registries/small_registry_forms.h"
#include "shared/Tform_DB.h"
#include "shared/record_persistence.h"

TfrmPorto* frmPorto = nullptr;

TfrmPorto::TfrmPorto(ui::Application& app)
    : ui::Form(app, "frmPorto"),
      DBNavigator2(&Panel2, "DBNavigator2", &form_DB->SourcePorto),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->SourcePorto, "Codice"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourcePorto, "Descrizione") {
    setCaption("Porto");
    Label1.focusControl = &DBEdit1;
    Label2.focusControl = &DBEdit2;
    registries::arrangeOneRecordEditor(*this);

    Button3.onClick = [this] { Button3Click(); };
    Button4.onClick = [this] { Button4Click(); };
    spdSalva.onClick = [this] { spdSalvaClick(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
}

void TfrmPorto::Button3Click() {
    db::Query& query = form_DB->TablePorto;
    if (query.isEmpty()) return;
    if (application().messageBox("Sei sicuro di voler eliminare la tipologia di Porto?", "Messaggio di avviso",
                                 ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    EliminaRecord(query, "ID");
    modified = false;
}

void TfrmPorto::Button4Click() {
    db::Query& query = form_DB->TablePorto;
    // The current row, as typed, before the new one; a refused one stays on screen to be corrected.
    if (!query.isEmpty() && !SalvaRecord(query, "Id")) return;
    query.setFilter("");
    query.insert();
    modified = true;
}

void TfrmPorto::spdSalvaClick() {
    // The required fields are checked first, and a missing one stops the evaluation before
    // anything is stored.
    salvataggioFallito = !completo() || !SalvaNuovoRecord(form_DB->TablePorto, "Id");
    if (!salvataggioFallito) modified = false;
}

void TfrmPorto::spdIndietroClick() {
    // Leaving with unsaved changes is itself a save, so a refused one keeps the editor open with
    // the row still on screen.
    if (modified) spdSalvaClick();
    if (!salvataggioFallito) close();
}

bool TfrmPorto::completo() {
    if (!registries::textPresent(*this, DBEdit1, "Attenzione manca il Codice del tipo di porto"))
        return false;
    if (!registries::textPresent(*this, DBEdit2, "Attenzione manca la Descrizione dei tipo di porto"))
        return false;
    return true;
}

void TfrmPorto::addRecord() {
    db::Query& query = form_DB->TablePorto;
    Button4Click();
    // Button4Click returns without inserting when the current row is refused, so the query's state
    // tells whether there is a new row to show.
    if (query.state() == db::DataSetState::Insert) showModal();
    // A row still in Insert state once the editor has closed was never stored; cancelling drops it
    // so that it does not stay pending in the shared query.
    if (query.state() == db::DataSetState::Insert) query.cancel();
}
