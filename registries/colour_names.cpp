/*
 * Gives a colour box its Italian names, which go by position, so their order must stay that of the
 * box's entries.
 */
#include "registries/colour_names.h"

namespace registries {

void nameStandardColours(ui::ColorBox& box) {
    // A box that has no entries yet is left as it is.
    if (box.entries().empty()) return;
    // Teal and aqua read alike.
    box.nameEntries({"Nero", "Marrone", "Verde", "Oliva", "Blu marino", "Viola", "Verde acqua", "Grigio", "Argento",
                     "Rosso", "Verde lime", "Giallo", "Blu", "Fucsia", "Verde acqua", "Bianco"});
}

}  // namespace registries
