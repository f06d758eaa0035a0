#include "registries/small_registry_forms.h"

#include "registries/TfrmAspetto.h"
#include "registries/TfrmCategorieClienti.h"
#include "registries/TfrmCategorieClienti_Griglia.h"
#include "registries/TfrmCategorieFornitori.h"
#include "registries/TfrmCategorieFornitori_Griglia.h"
#include "registries/TfrmGrigliaIva.h"
#include "registries/TfrmModificaIva.h"
#include "registries/TfrmPorto.h"
#include "registries/TfrmReparti.h"
#include "registries/TfrmRepartiDett.h"

namespace registries {

void createSmallRegistryForms(ui::Application& app) {
    app.createForm(frmReparti);
    app.createForm(frmRepartiDett);
    app.createForm(frmGrigliaIva);
    app.createForm(frmModificaIva);
    app.createForm(frmCategorieClienti_Griglia);
    app.createForm(frmCategorieClienti);
    app.createForm(frmCategorieFornitori_Griglia);
    app.createForm(frmCategorieFornitori);
    app.createForm(frmAspetto);
    app.createForm(frmPorto);
}

bool textPresent(ui::Form& card, ui::DBEdit& edit, const std::string& message) {
    if (!edit.text().empty()) return true;
    card.application().messageBox(message, "Messaggio di Errore", ui::MB_OK);
    edit.setFocus();
    return false;
}

void arrangeDescriptionList(ui::Form& list, listcard::ListToolBar& tools, ui::Label& label, ui::Edit& search,
                            ui::DBGrid& grid, listcard::LayoutMenu& menu, int columnWidth) {
    list.borderIcons = ui::BorderIcons::helpOnly();
    list.conventions = {.focusColour = true, .arrowKeys = true};
    tools.arrange({&tools.spdHelp, &tools.spdAggiorna, &tools.spdIndietro, &tools.spdElimina, &tools.spdInserisci,
                   &tools.spdAvanti});
    label.parent()->align = ui::Align::Bottom;
    listcard::arrangeSearchFields({{&label, &search}}, 1, 8);
    label.bounds.width = 150;
    search.bounds.left = 164;
    menu.EliminaColonna1.visible = false;
    menu.ResetGriglia1.visible = false;
    grid.align = ui::Align::Client;
    grid.readOnly = true;
    grid.addColumn("Descrizione", "Descrizione", columnWidth);
}

}  // namespace registries
