#pragma once
// The desktop back end: real Qt windows for the forms, Qt dialogs and message boxes, the clipboard, and the
// event loops (the main one and one nested loop per modal form).
#include <exception>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/back_end.h"

class QEventLoop;
class QTextBrowser;
class QWidget;

namespace desktop {

class FormWindow;

class QtBackEnd : public ui::BackEnd {
public:
    // Uses the program's QApplication, or makes one for the rest of the process when there is none yet.
    QtBackEnd();
    ~QtBackEnd() override;
    QtBackEnd(const QtBackEnd&) = delete;
    QtBackEnd& operator=(const QtBackEnd&) = delete;

    // The form's window, built on first use.
    FormWindow& window(ui::Form& form);
    // The widget that shows the control; null while its form has no window.
    QWidget* widget(const ui::Control& control) const;

    int messageBox(const std::string& text, const std::string& caption, int flags) override;
    std::optional<std::string> inputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& defaultText) override;
    std::optional<std::string> fileDialog(const ui::FileDialog& dialog) override;
    std::optional<std::string> folderDialog(const std::string& title, const std::string& initialDir) override;
    void setClipboardText(const std::string& text) override;
    std::string clipboardText() override;
    // The context's page in the program's own help window (no browser needed); a page missing is said there.
    void showHelp(const std::string& helpFile, int context) override;
    // The help window once help was asked for; null before.
    QTextBrowser* helpWindow() const;
    void formShown(ui::Form& form, bool modal) override;
    void formHidden(ui::Form& form) override;
    void formDestroyed(ui::Form& form) override;
    void runModal(ui::Form& form) override;
    void run() override;
    void processMessages() override;
    void terminate() override;
    void focusChanged(ui::Form& form, ui::Control* control) override;
    void controlChanged(ui::Control& control) override;
    void cursorChanged(ui::Cursor cursor) override;
    void bringToFront() override;

    // Runs a step of a Qt event handler: an error that must leave the user action (PassThroughError) ends the
    // running loops and is raised again by run() or runModal().
    template <class F>
    void guarded(F&& step) {
        try {
            step();
        } catch (...) {
            pending_ = std::current_exception();
            quitLoops(nullptr);
        }
    }

private:
    FormWindow* find(const ui::Form* form) const;
    // Ends the loops run for the form (every loop when null).
    void quitLoops(const ui::Form* form);
    void loop(const ui::Form* form);

    std::map<const ui::Form*, std::unique_ptr<FormWindow>> windows_;
    std::vector<std::pair<const ui::Form*, QEventLoop*>> loops_;
    std::unique_ptr<QTextBrowser> help_;
    std::exception_ptr pending_;
    bool terminated_ = false;
    bool cursorOverridden_ = false;
};

}  // namespace desktop
