#pragma once
// Qt keys and mouse buttons as the form layer counts them.
#include <QKeyEvent>

#include "platform/ui/types.h"

namespace desktop {

// The virtual key of a key event; Key::None for keys the layer has no code for.
ui::Key toKey(const QKeyEvent& event);
ui::ShiftState toShift(Qt::KeyboardModifiers modifiers);
ui::MouseButton toButton(Qt::MouseButton button);
// The character a key types, as the layer expects it after the key down (Enter '\r', Backspace '\b',
// Escape 27, else the printable text); 0 when it types none.
char32_t typedChar(const QKeyEvent& event);

}  // namespace desktop
