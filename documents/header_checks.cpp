/*
 * Guards the life of a document's header in its editor: the checks before a save, the save itself,
 * the print and the dropping of a new document. The refused mark in `CardSaving` ties these
 * together, since the save both sets it and answers from it.
 */
#include "documents/header_checks.h"

#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/record_persistence.h"

namespace sales {

void ChiudiDocumentoNuovo(ui::Form& editor, listcard::CardSaving& salvataggio, const char* lista,
                          const std::function<void(ui::Form& lista)>& elimina) {
    ui::Application& app = editor.application();
    ui::Form* elenco = app.findForm(lista);
    // The list is looked for before anything is dropped, so without it the editor keeps what was
    // typed.
    if (!elenco) return FunzioneNonDisponibile(app);
    editor.modified = false;
    salvataggio.failed = false;
    // The pending edit is cancelled before the list deletes the document, and the editor closes
    // last, with nothing left marked as modified.
    if (salvataggio.query().state() != db::DataSetState::Browse) salvataggio.query().cancel();
    elimina(*elenco);
    editor.close();
}

bool ControlliTestataSuperati(ui::Form& form, ui::PageControl& pagine, ui::TabSheet& prima,
                              const std::vector<ControlloTestata>& controlli, const char* titolo) {
    for (const ControlloTestata& c : controlli) {
        if (!c.manca) continue;
        form.application().messageBox(c.messaggio, titolo, ui::MB_OK);
        pagine.setActivePage(&prima);
        c.campo->setFocus();
        return false;
    }
    return true;
}

bool SalvaTestataDocumento(ui::Form& editor, listcard::CardSaving& salvataggio, bool senzaControlli,
                           const std::function<bool()>& controlli) {
    if (!senzaControlli) {
        salvataggio.failed = false;
        if (!controlli()) {
            salvataggio.failed = true;
            return false;
        }
    }
    db::Query& testata = salvataggio.query();
    // With nothing to store, a save without checks still answers false if the last checked one was
    // refused.
    if (!editor.modified || !testata.active() || testata.isEmpty()) return !salvataggio.failed;
    // Without the checks the refused mark stays as the last checked save left it.
    const bool rifiutata = salvataggio.failed;
    salvataggio.store();
    if (senzaControlli && !salvataggio.failed) salvataggio.failed = rifiutata;
    return !salvataggio.failed;
}

bool StampaCodice(int codice) {
    // The code travels in a global, so it must be set before the click that reads it.
    CodiceStampa = codice;
    return form_DB->Button2Click();
}

void StampaDocumento(db::Query& testata, int codice) {
    if (!testata.active() || testata.isEmpty() || !SalvaRecord(testata, "Id")) return;
    StampaCodice(codice);
}

}  // namespace sales
