#pragma once
// The small registries: departments, VAT rates, customer and supplier categories, goods appearances and
// carriage terms.
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

namespace registries {

// Creates frmReparti, frmRepartiDett, frmGrigliaIva, frmModificaIva, frmCategorieClienti_Griglia,
// frmCategorieClienti, frmCategorieFornitori_Griglia, frmCategorieFornitori, frmAspetto and frmPorto, in this
// order; the data module must exist.
void createSmallRegistryForms(ui::Application& app);

// True when the edit holds a text; otherwise the message (caption "Messaggio di errore") and the focus on it.
bool textPresent(ui::Form& card, ui::DBEdit& edit, const std::string& message);

// The layout these lists share: the tool bar from Aiuto to Avanti, one search box under its label below a
// read-only grid of the descriptions, and only "Salva Griglia" in the grid's menu.
void arrangeDescriptionList(ui::Form& list, listcard::ListToolBar& tools, ui::Label& label, ui::Edit& search,
                            ui::DBGrid& grid, listcard::LayoutMenu& menu, int columnWidth);

}  // namespace registries
