#pragma once
// What the registries' buttons say when they cannot act yet.
#include "platform/ui/application.h"

namespace registries {

// A button whose function comes with a later part of the program: the one message of such buttons
// ("Funzione non ancora disponibile").
void FunzioneNonDisponibile(ui::Application& app);

}  // namespace registries
