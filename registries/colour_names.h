#pragma once
// The colour boxes of the customer and customer-category cards: the sixteen standard colours under their Italian
// names, as the cards give them at creation.
#include "platform/ui/controls.h"

namespace registries {

void nameStandardColours(ui::ColorBox& box);

}  // namespace registries
