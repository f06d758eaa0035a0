#pragma once
// What the registries' buttons say when they cannot act yet.
#include "platform/ui/application.h"

namespace registries {

// A button whose function comes with a later part of the program: "Funzione non ancora disponibile." (caption
// "Messaggio di avviso", OK).
void FunzioneNonDisponibile(ui::Application& app);

}  // namespace registries
