/*
 * Edits the billing number series one row at a time, directly on the query TableSerieFatturazione
 * of form_DB, which must exist before the form is built. A changed row is stored through
 * spdSalvaClick, which asks motivoRifiuto first and leaves the outcome in salvataggioFallito; "+"
 * and Indietro read that flag to decide whether to go on. The navigator asks the same question,
 * but answers a refusal with an exception. The inherited `modified` flag says whether a save is
 * due.
 */
#include "sales/TfrmSerieFatturazione.h"

#include <stdexcept>

#include "documents/field_spec.h"
#include "registries/small_registry_forms.h"
#include "sales/number_series.h"
#include "shared/Tform_DB.h"
#include "shared/record_persistence.h"

TfrmSerieFatturazione* frmSerieFatturazione = nullptr;

TfrmSerieFatturazione::TfrmSerieFatturazione(ui::Application& app)
    : ui::Form(app, "frmSerieFatturazione"),
      DBNavigator2(&Panel2, "DBNavigator2", &form_DB->SourceSerieFatturazione) {
    sales::CollegaCampi(*this, form_DB->SourceSerieFatturazione,
                        {{&Label1, {&DBEdit1, "Serie"}},
                         {&Label2, {&DBEdit2, "Descrizione"}},
                         {&Label3, {&DBEdit3, "Note"}}});
    setCaption("Serie di Fatturazione");
    registries::arrangeOneRecordEditor(*this);
    DBNavigator2.hint = "Muoviti di una o più posizioni nella tabella delle Categorie";
    Button3.hint = "Elimina un Record dalla tabella delle Categorie";
    Button4.hint = "Inserisci un Record nella tabella delle Categorie";
    for (ui::DBEdit* e : {&DBEdit1, &DBEdit2, &DBEdit3}) e->bounds.width = 320;

    Button3.onClick = [this] { Button3Click(); };
    Button4.onClick = [this] { Button4Click(); };
    spdSalva.onClick = [this] { spdSalvaClick(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    // A move would store the row as it is: a series without its code, or with another's, stops the move.
    DBNavigator2.beforeAction = [this](ui::NavButton) {
        // Both signs are needed: `modified` covers a change the form knows of, the state covers a
        // row still open in edit or insert. Only a row clear of both moves on without the check.
        if (!modified && form_DB->TableSerieFatturazione.state() == db::DataSetState::Browse) return;
        if (const std::string motivo = motivoRifiuto(); !motivo.empty()) throw std::runtime_error(motivo);
        spdSalvaClick();
    };
}

std::string TfrmSerieFatturazione::motivoRifiuto() {
    db::Query& serie = form_DB->TableSerieFatturazione;
    // The code comes from the edit box and not from the field, so the text on screen is what gets
    // judged.
    return sales::MotivoSerieRifiutata(form_DB->Connessione, DBEdit1.text(), serie.fieldByName("Id").value());
}

void TfrmSerieFatturazione::Button3Click() {
    db::Query& serie = form_DB->TableSerieFatturazione;
    if (serie.isEmpty()) return;
    if (application().messageBox("Sei sicuro di voler eliminare la Serie di Fatturazione?", "Messaggio di avviso",
                                 ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    // Cleared before the row goes, so that a later Indietro does not try to save a series that is
    // no longer there.
    modified = false;
    // A series not stored yet only goes away: no stored series takes its place in the delete.
    if (serie.state() == db::DataSetState::Insert) {
        serie.cancel();
        return;
    }
    serie.cancel();  // an unsaved typing goes with the row
    EliminaRecord(serie, "Id");
}

void TfrmSerieFatturazione::Button4Click() {
    db::Query& serie = form_DB->TableSerieFatturazione;
    // The series on screen is stored first, with its checks when it was changed.
    if (modified) {
        spdSalvaClick();
        if (salvataggioFallito) return;
    } else if (!SalvaRecord(serie, "Id")) {
        return;
    }
    serie.setFilter("");
    serie.insert();
    // Set by hand because nothing has been typed yet: Indietro or a second "+" then goes through
    // spdSalvaClick and its checks even on an untouched new row.
    modified = true;
}

void TfrmSerieFatturazione::spdSalvaClick() {
    // Reset at each attempt, so that one refusal does not outlive the next good save.
    salvataggioFallito = false;
    if (const std::string motivo = motivoRifiuto(); !motivo.empty()) {
        application().messageBox(motivo, "Messaggio di Errore", ui::MB_OK);
        salvataggioFallito = true;
        DBEdit1.setFocus();
        return;
    }
    if (!SalvaNuovoRecord(form_DB->TableSerieFatturazione, "Id")) {
        // `modified` stays set on this path, so the next Salva, "+" or Indietro tries the same row
        // again.
        salvataggioFallito = true;
        return;
    }
    modified = false;
}

void TfrmSerieFatturazione::spdIndietroClick() {
    if (modified) spdSalvaClick();
    if (!salvataggioFallito) close();
}
