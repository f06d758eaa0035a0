#pragma once
// Plain values shared by the form layer: keys, mouse buttons, colours, fonts, alignment, message-box codes,
// modal results and cursors.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace ui {

// Virtual key codes (the values the program's key handlers compare with).
enum class Key : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    Shift = 16,
    Control = 17,
    Alt = 18,
    Escape = 27,
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Insert = 45,
    Delete = 46,
    D0 = 48, D1, D2, D3, D4, D5, D6, D7, D8, D9,
    A = 65, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1 = 112, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

struct ShiftState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    friend bool operator==(const ShiftState&, const ShiftState&) = default;
};

// A key with its modifiers, as a menu item's shortcut ("Ctrl+D" is {Key::D, {.ctrl = true}}).
struct Shortcut {
    Key key = Key::None;
    ShiftState shift;
    bool empty() const { return key == Key::None; }
    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

enum class MouseButton { Left, Right, Middle };

// Colours as the archive stores them: 0x00BBGGRR (red in the low byte).
using Color = std::uint32_t;
constexpr Color rgb(unsigned r, unsigned g, unsigned b) { return (b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF); }
constexpr unsigned redOf(Color c) { return c & 0xFF; }
constexpr unsigned greenOf(Color c) { return (c >> 8) & 0xFF; }
constexpr unsigned blueOf(Color c) { return (c >> 16) & 0xFF; }
inline constexpr Color clBlack = rgb(0, 0, 0);
inline constexpr Color clWhite = rgb(255, 255, 255);
inline constexpr Color clAqua = rgb(0, 255, 255);
inline constexpr Color clRed = rgb(255, 0, 0);
inline constexpr Color clLime = rgb(0, 255, 0);
inline constexpr Color clBlue = rgb(0, 0, 255);
inline constexpr Color clYellow = rgb(255, 255, 0);
inline constexpr Color clFuchsia = rgb(255, 0, 255);
inline constexpr Color clGreen = rgb(0, 128, 0);
inline constexpr Color clNavy = rgb(0, 0, 128);
inline constexpr Color clPurple = rgb(128, 0, 128);
inline constexpr Color clMaroon = rgb(128, 0, 0);
inline constexpr Color clTeal = rgb(0, 128, 128);
inline constexpr Color clOlive = rgb(128, 128, 0);
inline constexpr Color clGray = rgb(128, 128, 128);
inline constexpr Color clSilver = rgb(192, 192, 192);
inline constexpr Color clSkyBlue = rgb(166, 202, 240);
inline constexpr Color clMoneyGreen = rgb(192, 220, 192);
inline constexpr Color clCream = rgb(255, 251, 240);
inline constexpr Color clWindow = clWhite;                // background of edits and grids
inline constexpr Color clBtnFace = rgb(240, 240, 240);    // background of forms, panels and buttons
inline constexpr Color clWindowText = clBlack;

struct Font {
    std::string name;  // empty: the default face
    int size = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Color color = clWindowText;
    friend bool operator==(const Font&, const Font&) = default;
};

enum class Align { None, Top, Bottom, Left, Right, Client };

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

enum class Cursor { Default, HourGlass, HandPoint };

// Message-box flags and results (the Windows values).
inline constexpr int MB_OK = 0x0;
inline constexpr int MB_OKCANCEL = 0x1;
inline constexpr int MB_ABORTRETRYIGNORE = 0x2;
inline constexpr int MB_YESNOCANCEL = 0x3;
inline constexpr int MB_YESNO = 0x4;
inline constexpr int MB_RETRYCANCEL = 0x5;
inline constexpr int MB_ICONERROR = 0x10;
inline constexpr int MB_ICONSTOP = MB_ICONERROR;
inline constexpr int MB_ICONHAND = MB_ICONERROR;
inline constexpr int MB_ICONQUESTION = 0x20;
inline constexpr int MB_ICONWARNING = 0x30;
inline constexpr int MB_ICONEXCLAMATION = MB_ICONWARNING;
inline constexpr int MB_ICONINFORMATION = 0x40;
inline constexpr int MB_ICONASTERISK = MB_ICONINFORMATION;
inline constexpr int MB_DEFBUTTON1 = 0x0;
inline constexpr int MB_DEFBUTTON2 = 0x100;
inline constexpr int MB_DEFBUTTON3 = 0x200;
inline constexpr int MB_BUTTONS_MASK = 0xF;
inline constexpr int MB_ICON_MASK = 0xF0;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Modal results: 0 while a modal form is open, the button's result once it closes.
using ModalResult = int;
inline constexpr ModalResult mrNone = 0;
inline constexpr ModalResult mrOk = IDOK;
inline constexpr ModalResult mrCancel = IDCANCEL;
inline constexpr ModalResult mrAbort = IDABORT;
inline constexpr ModalResult mrRetry = IDRETRY;
inline constexpr ModalResult mrIgnore = IDIGNORE;
inline constexpr ModalResult mrYes = IDYES;
inline constexpr ModalResult mrNo = IDNO;
inline constexpr ModalResult mrAll = 8;
inline constexpr ModalResult mrClose = 11;

// An error that the application's exception box must not swallow: it leaves every event handler and
// reaches the caller of the user action (a test, or the desktop's event loop, which ends the program).
// The test back end raises it for a message box or window the test did not expect.
class PassThroughError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace ui
