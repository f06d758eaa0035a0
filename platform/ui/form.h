#pragma once
// Form: a window of the program. It holds its controls as members, is shown modeless (show) or modal
// (showModal, which returns the modal result), and applies the keyboard and focus conventions to its
// input controls when they are switched on.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/control.h"

namespace ui {

class MainMenu;

enum class FormPosition { Designed, ScreenCenter, MainFormCenter };
enum class WindowState { Normal, Maximized, Minimized };
enum class BorderStyle { Sizeable, Single, Dialog, ToolWindow, None };
enum class CloseAction { None, Hide, Free, Minimize };

struct BorderIcons {
    bool systemMenu = true;  // also the close box
    bool minimize = true;
    bool maximize = true;
    bool help = false;
    // The icons of a form closed only through its own buttons: the help icon alone.
    static BorderIcons helpOnly() { return {false, false, false, true}; }
};

// The conventions of the program's input controls, switched on per form.
struct Conventions {
    bool focusColour = false;    // the focused input control aqua, white again when it loses the focus
    bool arrowKeys = false;      // Enter and Down to the next control in tab order, Up to the previous one
    bool marksModified = false;  // a key press or a right mouse button press in an input control sets modified
};

class Form : public Control {
public:
    // The name is the instance's name; the class name is "T" followed by it (frmGrigliaBanche,
    // TfrmGrigliaBanche).
    Form(Application& app, std::string name);
    ~Form() override;
    Form* asForm() override { return this; }
    ControlKind controlKind() const override { return ControlKind::Form; }
    Application& application() const { return app_; }
    std::string className() const { return "T" + name(); }

    const std::string& caption() const { return caption_; }
    void setCaption(std::string c);
    int clientWidth = 0;
    int clientHeight = 0;
    FormPosition position = FormPosition::Designed;
    WindowState windowState = WindowState::Normal;
    BorderStyle borderStyle = BorderStyle::Sizeable;
    BorderIcons borderIcons;
    bool keyPreview = false;
    MainMenu* mainMenu = nullptr;
    Conventions conventions;
    // Set by input when conventions.marksModified is on; cleared by the program.
    bool modified = false;

    std::function<void()> onCreate;
    std::function<void()> onActivate;
    std::function<void()> onDeactivate;
    std::function<void()> onShow;
    std::function<void()> onHide;
    std::function<void(CloseAction& action)> onClose;
    std::function<void(bool& canClose)> onCloseQuery;

    // Modeless: shows and activates the form.
    void show();
    // Shows the form and waits until it closes; returns its modal result.
    ModalResult showModal();
    // Asks onCloseQuery and onClose; a modal form then ends with mrCancel (unless a result is set), the main
    // form ends the program, another form hides (or minimises when onClose says so). Returns whether the
    // form closed.
    bool close();
    void hide();
    bool inModal() const { return inModal_; }
    ModalResult modalResult() const { return modalResult_; }
    // A non-zero result closes a modal form once the user action that set it ends (onCloseQuery may
    // refuse: the result goes back to mrNone), as a button with a modal result does.
    void setModalResult(ModalResult r);
    // Closes the modal form when its result is set; the dispatcher and the back ends' modal loops call it.
    bool endModalIfDone();

    Control* activeControl() const { return activeControl_; }
    // The focusable controls in tab order (depth first, siblings by tabOrder).
    std::vector<Control*> tabOrderList() const;
    // Moves the focus to the next (or previous) focusable control after `from`, wrapping around.
    void selectNext(Control* from, bool forward);
    void bringToFront();

private:
    friend class Control;
    friend class Application;
    void focusControl(Control* c);
    void forgetControl(Control* c);
    void focusFirst();
    // onCloseQuery, then onClose: the action to take (None when refused).
    CloseAction closeQuery();
    void endModal();

    Application& app_;
    std::string caption_;
    Control* activeControl_ = nullptr;
    bool inModal_ = false;
    ModalResult modalResult_ = mrNone;
    bool activating_ = false;
};

}  // namespace ui
