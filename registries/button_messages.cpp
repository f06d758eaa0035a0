#include "registries/button_messages.h"

namespace registries {

void FunzioneNonDisponibile(ui::Application& app) {
    app.messageBox("Funzione non ancora disponibile.", "Messaggio di avviso", ui::MB_OK);
}

bool RigheSelezionate(ui::Application& app, const ui::DBGrid& grid, const std::string& message) {
    if (!grid.selectedRows().empty()) return true;
    app.messageBox(message, "Messaggio di errore", ui::MB_OK);
    return false;
}

}  // namespace registries
