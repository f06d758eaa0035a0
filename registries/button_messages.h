#pragma once
// What the registries' buttons say when they cannot act yet.
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/db_controls.h"

namespace registries {

// A button whose function comes with a later part of the program: "Funzione non ancora disponibile." (caption
// "Messaggio di avviso", OK).
void FunzioneNonDisponibile(ui::Application& app);

// True when rows of the grid are selected; otherwise the message (caption "Messaggio di errore", OK).
bool RigheSelezionate(ui::Application& app, const ui::DBGrid& grid, const std::string& message);

// The no-selection messages of the contact buttons of the customer and supplier lists.
inline constexpr const char* kSelezionaPerEmail = "Attenzione devi selezionare i contatti da copiare le email";
inline constexpr const char* kSelezionaPerVCard = "Attenzione devi selezionare i contatti da Esportare";

}  // namespace registries
