#pragma once
// What the three cards of the chart of accounts share: the description, required, and the flag of changes that
// a left click on it sets as a typed key does.
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace accounting {

// The description box of a chart card: a left click marks the card modified.
void watchDescription(ui::DBEdit& description);
// False, after the message (caption "Messaggio di Errore") and the focus on the box, when the box is empty.
bool descriptionGiven(ui::DBEdit& description, const std::string& message);

}  // namespace accounting
