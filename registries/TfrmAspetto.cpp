/*
 * Edits the goods-appearance descriptions in one form that works directly on the shared query
 * form_DB->TableAspetto, so form_DB must exist before the form is built. Inserting and deleting
 * act on that query's current row, while saving, going back and the navigator all run through
 * spdSalvaClick. That method leaves its outcome in salvataggioFallito, and modified tells whether
 * a change is still waiting to be saved.
 */
#include "registries/TfrmAspetto.h"

#include "registries/small_registry_forms.h"
#include "shared/Tform_DB.h"
#include "shared/record_persistence.h"

TfrmAspetto* frmAspetto = nullptr;

TfrmAspetto::TfrmAspetto(ui::Application& app)
    : ui::Form(app, "frmAspetto"),
      DBNavigator2(&Panel2, "DBNavigator2", &form_DB->SourceAspetto),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->SourceAspetto, "Descrizione") {
    setCaption("Aspetto");
    Label1.focusControl = &DBEdit1;
    registries::arrangeOneRecordEditor(*this);

    Button3.onClick = [this] { Button3Click(); };
    Button4.onClick = [this] { Button4Click(); };
    spdSalva.onClick = [this] { spdSalvaClick(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    DBNavigator2.beforeAction = [this](ui::NavButton b) { DBNavigator2BeforeAction(b); };
}

void TfrmAspetto::Button3Click() {
    db::Query& query = form_DB->TableAspetto;
    if (query.isEmpty()) return;
    if (application().messageBox("Sei sicuro di voler eliminare la tipologia di Aspetto merce?", "Messaggio di avviso",
                                 ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    EliminaRecord(query, "ID");
    modified = false;
}

void TfrmAspetto::Button4Click() {
    db::Query& query = form_DB->TableAspetto;
    query.setFilter("");
    query.insert();
    modified = true;
}

void TfrmAspetto::spdSalvaClick() {
    // The || stops at a missing description, so SalvaNuovoRecord runs only on a complete row.
    // After a refusal modified stays true and Indietro tries the save again.
    salvataggioFallito = !completo() || !SalvaNuovoRecord(form_DB->TableAspetto, "Id");
    if (!salvataggioFallito) modified = false;
}

void TfrmAspetto::spdIndietroClick() {
    if (modified) spdSalvaClick();
    if (!salvataggioFallito) close();
}

void TfrmAspetto::DBNavigator2BeforeAction(ui::NavButton) { spdSalvaClick(); }

bool TfrmAspetto::completo() {
    if (!registries::textPresent(*this, DBEdit1, "Attenzione manca la Descrizione dei tipo di Aspetto merce"))
        return false;
    return true;
}

void TfrmAspetto::addRecord() {
    db::Query& query = form_DB->TableAspetto;
    Button4Click();
    if (query.state() == db::DataSetState::Insert) showModal();
    // A row still in Insert here was not saved, so it is dropped and the shared query is not left
    // in insert mode.
    if (query.state() == db::DataSetState::Insert) query.cancel();
}
