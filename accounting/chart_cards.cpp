/*
 * Sets the click handler of a description box and checks that the box holds text, reaching the
 * form and the application through the box itself.
 */
#include "accounting/chart_cards.h"

#include "platform/ui/application.h"
#include "platform/ui/form.h"

namespace accounting {

void watchDescription(ui::DBEdit& description) {
    // The box is captured by reference, so it has to exist whenever the handler runs.
    description.onMouseDown = [&description](ui::MouseButton button, ui::ShiftState, int, int) {
        if (button == ui::MouseButton::Left) description.form()->modified = true;
    };
}

bool descriptionGiven(ui::DBEdit& description, const std::string& message) {
    if (!description.text().empty()) return true;
    description.app()->messageBox(message, "Messaggio di Errore", ui::MB_OK);
    description.setFocus();
    return false;
}

}  // namespace accounting
