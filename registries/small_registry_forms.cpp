#include "registries/small_registry_forms.h"

#include "registries/TfrmGrigliaIva.h"
#include "registries/TfrmModificaIva.h"
#include "registries/TfrmReparti.h"
#include "registries/TfrmRepartiDett.h"

namespace registries {

void createSmallRegistryForms(ui::Application& app) {
    app.createForm(frmReparti);
    app.createForm(frmRepartiDett);
    app.createForm(frmGrigliaIva);
    app.createForm(frmModificaIva);
}

bool textPresent(ui::Form& card, ui::DBEdit& edit, const std::string& message) {
    if (!edit.text().empty()) return true;
    card.application().messageBox(message, "Messaggio di errore", ui::MB_OK);
    edit.setFocus();
    return false;
}

}  // namespace registries
