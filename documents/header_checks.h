#pragma once
// The checks of a document's header, as the editors run them in order before a save.
#include <vector>

namespace ui {
class Control;
class Form;
class PageControl;
class TabSheet;
}  // namespace ui

namespace sales {

// When `manca`, the message is shown and the focus goes to the field.
struct ControlloTestata {
    bool manca;
    ui::Control* campo;
    const char* messaggio;
};

// The first check that fails says so (with the caption given), brings the first page forward and puts the focus
// on its field; false then.
bool ControlliTestataSuperati(ui::Form& form, ui::PageControl& pagine, ui::TabSheet& prima,
                              const std::vector<ControlloTestata>& controlli,
                              const char* titolo = "Messaggio di errore");

}  // namespace sales
