#include "registries/button_messages.h"

namespace registries {

void FunzioneNonDisponibile(ui::Application& app) {
    app.messageBox("Funzione non ancora disponibile.", "Messaggio di avviso", ui::MB_OK);
}

}  // namespace registries
