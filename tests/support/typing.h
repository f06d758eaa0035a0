#pragma once
// A field typed over as a user does: its text taken back with Backspace, then the new text typed.
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/test_back_end.h"

namespace support {

inline void retype(ui::Control& edit, const std::string& text) {
    const size_t n = dynamic_cast<ui::TextControl&>(edit).text().size();
    for (size_t i = 0; i < n; ++i) ui::test::pressKey(edit, ui::Key::Backspace);
    if (!text.empty()) ui::test::type(edit, text);
}

}  // namespace support
