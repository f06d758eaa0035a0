#pragma once
// Application: the program's forms, the main form, activation, the dispatcher of user actions with its
// exception box, and the services of the back end (message boxes, dialogs, clipboard, help, cursor).
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/back_end.h"
#include "platform/ui/form.h"

namespace ui {

class Application {
public:
    explicit Application(BackEnd& backEnd);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    BackEnd& backEnd() const { return backEnd_; }

    std::string title;
    std::string helpFile;
    // The printer names; the program supplies the source (the system's list).
    std::function<std::vector<std::string>()> printerSource;
    std::vector<std::string> printers() const;

    // Creates a form owned by the application, sets the global pointer to it, then runs its onCreate.
    // The first form created becomes the main form. When the application ends, each form goes (the last
    // created first) and its global, while it still points at it, is set back to null: the global must outlive
    // the application.
    template <class F>
    F& createForm(F*& global) {
        auto form = std::make_unique<F>(*this);
        F* created = form.get();
        global = created;
        owned_.push_back({std::move(form), [&global, created] {
                              if (global == created) global = nullptr;
                          }});
        fireCreate(*created);
        return *created;
    }
    Form* mainForm() const { return mainForm_; }
    void setMainForm(Form* f) { mainForm_ = f; }
    const std::vector<Form*>& forms() const { return forms_; }
    Form* findForm(const std::string& name) const;
    // The form that has the focus among the program's windows.
    Form* activeForm() const { return activeForm_; }

    // Shows the main form and runs the main loop until terminate().
    void run();
    void terminate();
    bool terminated() const { return terminated_; }
    void processMessages() { backEnd_.processMessages(); }
    void bringToFront() { backEnd_.bringToFront(); }

    Cursor cursor() const { return cursor_; }
    void setCursor(Cursor c);

    // The user moved the focus to this form's window (a click into a modeless window of the program).
    // Coming back from another application calls nothing: the active form did not change.
    void userActivate(Form& form);

    // Runs a user action: an exception leaving it is shown in the exception box (except PassThroughError).
    void dispatch(const std::function<void()>& action);
    // The exception box: the error's message, the application's title, OK and the error icon.
    void showException(const std::exception& e);

    // Services.
    int messageBox(const std::string& text, const std::string& caption, int flags = MB_OK);
    // A message box with the application's title as caption and OK.
    void showMessage(const std::string& text);
    // The entered text, or defaultText when the user cancels.
    std::string inputBox(const std::string& caption, const std::string& prompt, const std::string& defaultText);
    std::optional<std::string> inputQuery(const std::string& caption, const std::string& prompt,
                                          const std::string& defaultText);
    std::optional<std::string> fileDialog(const FileDialog& dialog) { return backEnd_.fileDialog(dialog); }
    std::optional<std::string> folderDialog(const std::string& title, const std::string& initialDir = {}) {
        return backEnd_.folderDialog(title, initialDir);
    }
    void setClipboardText(const std::string& text) { backEnd_.setClipboardText(text); }
    std::string clipboardText() { return backEnd_.clipboardText(); }
    // Opens the help file at the context; does nothing without a help file or a context.
    void showHelp(int context);
    // A key pressed and released as if on the keyboard, delivered to the active form's focused control
    // (to the form itself when no control has the focus): simulateKey(Key::F1) opens the help.
    void simulateKey(Key key, ShiftState shift = {});

private:
    friend class Form;
    friend class Control;
    void addForm(Form& f);
    void removeForm(Form& f);
    void fireCreate(Form& f);
    void formShown(Form& f);
    void formHidden(Form& f);
    void activate(Form& f);
    ModalResult runModal(Form& f);

    BackEnd& backEnd_;
    std::vector<Form*> forms_;
    struct Owned {
        std::unique_ptr<Form> form;
        std::function<void()> clearGlobal;
    };
    std::vector<Owned> owned_;
    Form* mainForm_ = nullptr;
    Form* activeForm_ = nullptr;
    // Visible forms, the most recently activated last.
    std::vector<Form*> zOrder_;
    // Modal forms open, innermost last, each with the form that was active before it.
    std::vector<std::pair<Form*, Form*>> modalStack_;
    Cursor cursor_ = Cursor::Default;
    bool terminated_ = false;
};

}  // namespace ui
