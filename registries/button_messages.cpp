/*
 * Passes the call to the global function of the same name; without the leading :: it would call
 * itself.
 */
#include "registries/button_messages.h"

#include "shared/form_services.h"

namespace registries {

void FunzioneNonDisponibile(ui::Application& app) {
    ::FunzioneNonDisponibile(app);
}

}  // namespace registries
