#pragma once
// A check of a document's header, as the editors run them in order before a save.
namespace ui {
class Control;
}

namespace sales {

// When `manca`, the message is shown and the focus goes to the field.
struct ControlloTestata {
    bool manca;
    ui::Control* campo;
    const char* messaggio;
};

}  // namespace sales
