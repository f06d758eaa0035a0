// The order of a page's controls stated by its form, with controls declared elsewhere (on a base two editors share)
// among its own: the order is the page's layout, so one left out is refused.
#include "documents/field_spec.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/ui/controls.h"

namespace {

TEST(Disponi, PutsTheControlsInTheOrderGivenAndRefusesAnOrderThatLeavesOneOut) {
    ui::Panel pagina{nullptr, "pagina"};
    ui::Label etichetta{&pagina, "etichetta", "Data"};
    ui::Edit condiviso{nullptr, "condiviso"};  // declared on a base, on no page yet
    ui::Edit proprio{&pagina, "proprio"};

    sales::Disponi(pagina, {&etichetta, &condiviso, &proprio});
    EXPECT_EQ(pagina.children(), (std::vector<ui::Control*>{&etichetta, &condiviso, &proprio}));
    EXPECT_EQ(condiviso.parent(), &pagina);

    sales::Disponi(pagina, {&proprio, &etichetta, &condiviso});
    EXPECT_EQ(pagina.children(), (std::vector<ui::Control*>{&proprio, &etichetta, &condiviso}));

    EXPECT_THROW(sales::Disponi(pagina, {&condiviso, &proprio}), std::logic_error);
}

}  // namespace
