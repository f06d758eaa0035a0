#pragma once
// The small registries: departments, VAT rates and customer and supplier categories.
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/db_controls.h"

namespace registries {

// Creates frmReparti, frmRepartiDett, frmGrigliaIva, frmModificaIva, frmCategorieClienti_Griglia,
// frmCategorieClienti, frmCategorieFornitori_Griglia and frmCategorieFornitori; the data module must exist.
void createSmallRegistryForms(ui::Application& app);

// True when the edit holds a text; otherwise the message (caption "Messaggio di errore") and the focus on it.
bool textPresent(ui::Form& card, ui::DBEdit& edit, const std::string& message);

}  // namespace registries
