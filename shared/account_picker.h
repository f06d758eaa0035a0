#pragma once
// The account picker of the chart of accounts, for every screen that chooses an account: the account list
// (frmGrigliaContabilitaConti) shown modally in picker mode on the data module's TableContabilitaCercaConti.
// The list is found by its name, so that a screen of any part of the program can use it.
#include <optional>

#include "platform/ui/application.h"

// True while the account list is shown as a picker.
inline bool SelezioneConto = false;
// Set by the account list's Avanti in picker mode.
inline bool ContoScelto = false;

// Shows the picker and returns the Id of the account chosen, or nothing when the user left with Indietro, the
// list had no rows, or the list does not exist. Whatever happens, the search query's filter and the list's
// three search boxes are emptied afterwards and picker mode ends, so that no search of the picker narrows the
// other account lookups that list that query.
std::optional<long long> ScegliConto(ui::Application& app);
