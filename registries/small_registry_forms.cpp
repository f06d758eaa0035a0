/*
 * Holds the required-text check and the list layout that the small registries share. The check
 * stops at the first empty field it is given, so callers choose the order of the messages.
 */
#include "registries/small_registry_forms.h"

namespace registries {

bool textPresent(ui::Form& card, ui::DBEdit& edit, const std::string& message) {
    if (!edit.text().empty()) return true;
    card.application().messageBox(message, "Messaggio di Errore", ui::MB_OK);
    edit.setFocus();
    return false;
}

void arrangeDescriptionList(ui::Form& list, listcard::ListToolBar& tools, ui::Label& label, ui::Edit& search,
                            ui::DBGrid& grid, listcard::LayoutMenu& menu, int columnWidth) {
    tools.arrange({&tools.spdHelp, &tools.spdAggiorna, &tools.spdIndietro, &tools.spdElimina, &tools.spdInserisci,
                   &tools.spdAvanti});
    // Aligns the panel holding the label, not the label itself, so the label must already have a
    // parent.
    label.parent()->align = ui::Align::Bottom;
    listcard::arrangeSearchFields({{&label, &search}});
    menu.EliminaColonna1.visible = false;
    menu.ResetGriglia1.visible = false;
    grid.addColumn("Descrizione", "Descrizione", columnWidth);
}

}  // namespace registries
