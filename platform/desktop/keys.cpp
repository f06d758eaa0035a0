/*
 * Translates Qt key events, modifiers and mouse buttons into the form layer's own values, keeping
 * no state. A key press gives two independent answers: toKey() says which key it was and
 * typedChar() which character it types, and either can be empty without the other.
 */
#include "platform/desktop/keys.h"

namespace desktop {

ui::Key toKey(const QKeyEvent& event) {
    const int k = event.key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<ui::Key>(k);  // Qt uses the ASCII codes
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<ui::Key>(k);
    // Counts on ui::Key having F1 to F12 in a row: F5 is four past Qt's F1 and so four past
    // ui::Key::F1.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return static_cast<ui::Key>(static_cast<int>(ui::Key::F1) + k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Backspace: return ui::Key::Backspace;
        // Qt reports Shift+Tab as Backtab; the Shift itself is told by toShift().
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return ui::Key::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter: return ui::Key::Enter;
        case Qt::Key_Shift: return ui::Key::Shift;
        case Qt::Key_Control: return ui::Key::Control;
        case Qt::Key_Alt: return ui::Key::Alt;
        case Qt::Key_Escape: return ui::Key::Escape;
        case Qt::Key_Space: return ui::Key::Space;
        case Qt::Key_PageUp: return ui::Key::PageUp;
        case Qt::Key_PageDown: return ui::Key::PageDown;
        case Qt::Key_End: return ui::Key::End;
        case Qt::Key_Home: return ui::Key::Home;
        case Qt::Key_Left: return ui::Key::Left;
        case Qt::Key_Up: return ui::Key::Up;
        case Qt::Key_Right: return ui::Key::Right;
        case Qt::Key_Down: return ui::Key::Down;
        case Qt::Key_Insert: return ui::Key::Insert;
        case Qt::Key_Delete: return ui::Key::Delete;
        default: return ui::Key::None;
    }
}

ui::ShiftState toShift(Qt::KeyboardModifiers m) {
    return {.shift = m.testFlag(Qt::ShiftModifier),
            .ctrl = m.testFlag(Qt::ControlModifier),
            .alt = m.testFlag(Qt::AltModifier)};
}

ui::MouseButton toButton(Qt::MouseButton button) {
    if (button == Qt::RightButton) return ui::MouseButton::Right;
    if (button == Qt::MiddleButton) return ui::MouseButton::Middle;
    // Any other button, a side button included, counts as the left one.
    return ui::MouseButton::Left;
}

char32_t typedChar(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return 0;
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return '\r';
        case Qt::Key_Backspace: return '\b';
        case Qt::Key_Escape: return 27;
        default: break;
    }
    // Counted in whole code points, so a character outside the basic plane is one and not two
    // surrogates; a text of several characters gives 0.
    const QList<uint> text = event.text().toUcs4();
    if (text.size() != 1 || text[0] < 32 || text[0] == 127) return 0;
    return text[0];
}

}  // namespace desktop
