// Every button of the registries' forms does something: its own work, or the message that it comes later.
#include <gtest/gtest.h>

#include <functional>

#include "registry_forms_fixture.h"

namespace {

class RegistryButtons : public RegistryFormsTest {};

void eachButton(ui::Control& c, const std::function<void(ui::ButtonControl&)>& visit) {
    for (ui::Control* child : c.children()) {
        if (auto* b = dynamic_cast<ui::ButtonControl*>(child)) visit(*b);
        eachButton(*child, visit);
    }
}

TEST_F(RegistryButtons, EveryButtonAUserCanPressHasAnAction) {
    int checked = 0;
    for (const ui::FormEntry& entry : registries::forms()) {
        ui::Form& form = *entry.instance();
        eachButton(form, [&](ui::ButtonControl& b) {
            // Buttons hidden for good (a card's Salva, hidden helpers) have nothing to do for the user.
            if (!b.visible() && b.name() != "spdAnnulla") return;
            EXPECT_TRUE(b.onClick || b.modalResult != ui::mrNone) << form.name() << "." << b.name();
            ++checked;
        });
    }
    EXPECT_GT(checked, 150);
}

}  // namespace
