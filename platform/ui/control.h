#pragma once
// Control: the state and events every component of a form has. Nothing here draws; a back end mirrors
// the state. Plain properties are public fields; properties whose change has effects (events, focus) have
// setters, which also tell the back end.
//
// Two ways to act on a control: the program's own calls (setText, click, setChecked …) behave as the code
// of a form expects (setText fires onChange, click runs onClick); the user* calls are what a user does
// (type a key, click, press the mouse) and go through the application's dispatcher, which applies the
// keyboard and focus conventions and shows an error that leaves a handler in the exception box.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/types.h"

namespace ui {

class Application;
class Form;
class PopupMenu;

// What a control is, for a back end that builds a widget for it. A kind derived elsewhere (a data-aware edit,
// a form's own button) reports the kind it derives from.
enum class ControlKind {
    Other,
    Form,
    Label,
    Edit,
    Memo,
    ComboBox,
    Button,
    SpeedButton,
    CheckBox,
    RadioButton,
    RadioGroup,
    ColorBox,
    ListBox,
    Panel,
    GroupBox,
    ToolBar,
    StatusBar,
    Splitter,
    PageControl,
    TabSheet,
    Image,
    DateTimePicker,
    MonthCalendar,
    StringGrid,
    DBLookupComboBox,
    DBImage,
    DBGrid,
    DBNavigator,
    ProgressBar,
};

class Control {
public:
    explicit Control(Control* parent, std::string name = {});
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Control* parent() const { return parent_; }
    void setParent(Control* parent);
    const std::vector<Control*>& children() const { return children_; }
    // The form holding the control (the form itself for a form); null for a control without one.
    Form* form() const;
    Application* app() const;
    virtual Form* asForm() { return nullptr; }
    virtual ControlKind controlKind() const { return ControlKind::Other; }

    Align align = Align::None;
    Bounds bounds;
    Color color = clBtnFace;
    Font font;
    std::string hint;
    bool showHint = false;
    int helpContext = 0;
    int tag = 0;
    bool tabStop = true;
    // Among the siblings, lowest first; autoTabOrder: the reading order of the laid-out parent (readingOrder).
    static constexpr int autoTabOrder = -2147483647 - 1;
    int tabOrder = autoTabOrder;
    Cursor cursor = Cursor::Default;
    PopupMenu* popupMenu = nullptr;
    // Whether the form's keyboard and focus conventions apply to this control (input controls only).
    bool followsConventions = true;

    bool visible() const { return visible_; }
    void setVisible(bool v);
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Visible here and in every parent (and, on a tab sheet, the sheet is the active page).
    virtual bool showing() const;
    // Enabled here and in every parent.
    bool enabledInChain() const;
    // Takes the keyboard focus at all (edits, lists, buttons; not labels, panels, speed buttons).
    virtual bool focusable() const { return false; }
    // An input control (edit, memo, list, lookup …): the form's conventions apply to it.
    virtual bool isInput() const { return false; }
    bool canFocus() const { return focusable() && showing() && enabledInChain(); }
    bool focused() const;
    // Moves the focus here (onExit of the previous control, onEnter of this one); ignored when the control
    // cannot take the focus.
    void setFocus();

    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void()> onChange;
    std::function<void()> onEnter;
    std::function<void()> onExit;
    // Setting key to Key::None swallows it.
    std::function<void(Key& key, ShiftState shift)> onKeyDown;
    // Setting key to 0 swallows it.
    std::function<void(char32_t& key)> onKeyPress;
    std::function<void(MouseButton button, ShiftState shift, int x, int y)> onMouseDown;

    // What the program's code does: runs the click (onClick; a button also sets its modal result).
    virtual void click();

    // What the user does.
    void userClick();
    void userDblClick();
    // Returns whether the key went through: no handler or convention swallowed it.
    bool userKeyDown(Key key, ShiftState shift = {});
    void userKeyPress(char32_t key);
    void userMouseDown(MouseButton button, ShiftState shift = {}, int x = 0, int y = 0);
    void userFocus();

protected:
    // Tells the back end that the state changed.
    void changed();
    void fire(const std::function<void()>& event) {
        if (event) event();
    }
    // The control's own answer to a key the handlers let through (after the form's conventions).
    virtual void keyDownDefault(Key key, ShiftState shift) {}
    virtual void keyPressDefault(char32_t key) {}
    virtual void dblClickDefault() {}
    // Focus arrives or leaves (before onEnter, after onExit).
    virtual void entering() {}
    virtual void exiting() {}

private:
    friend class Form;
    std::string name_;
    Control* parent_ = nullptr;
    std::vector<Control*> children_;
    bool visible_ = true;
    bool enabled_ = true;
};

// The children of parent in the order a reader meets them once laid out: the controls aligned to the top
// (in creation order), those laid out in rows below them (each label just before the field it names, in the
// row of whichever of the two came first), those aligned to the left, the client-aligned ones, those aligned to
// the right (the last created first, being the leftmost) and to the bottom (the last created first, being the
// highest).
std::vector<Control*> readingOrder(const Control& parent);

}  // namespace ui
