#pragma once
// The services the form layer asks of a user interface: message boxes, dialogs, clipboard, help, windows,
// modal loops. The test back end answers them from a script; the desktop back end with real windows.
#include <optional>
#include <string>

#include "platform/ui/types.h"

namespace ui {

class Control;
class Form;

enum class FileDialogKind { Open, Save, OpenPicture, SavePicture };

struct FileDialog {
    FileDialogKind kind = FileDialogKind::Open;
    std::string title = {};
    // "Descrizione|*.ext;*.ext2|Tutti i file|*.*": description and pattern pairs separated by '|'.
    std::string filter = {};
    int filterIndex = 1;  // 1-based
    std::string defaultExt = {};
    std::string initialDir = {};
    std::string fileName = {};
};

class BackEnd {
public:
    virtual ~BackEnd() = default;

    // Returns IDOK, IDCANCEL, IDYES, … for the buttons in flags.
    virtual int messageBox(const std::string& text, const std::string& caption, int flags) = 0;
    // The text entered, or nullopt when the user cancelled.
    virtual std::optional<std::string> inputBox(const std::string& caption, const std::string& prompt,
                                                const std::string& defaultText) = 0;
    // The chosen path, or nullopt when the user cancelled.
    virtual std::optional<std::string> fileDialog(const FileDialog& dialog) = 0;
    virtual std::optional<std::string> folderDialog(const std::string& title, const std::string& initialDir) = 0;

    virtual void setClipboardText(const std::string& text) = 0;
    virtual std::string clipboardText() = 0;

    virtual void showHelp(const std::string& helpFile, int context) = 0;

    // A form became visible (modeless or modal) or was hidden.
    virtual void formShown(Form& form, bool modal) = 0;
    virtual void formHidden(Form& form) = 0;
    // A form is being destroyed (its own controls are gone already): whatever shows it goes now.
    virtual void formDestroyed(Form& form) {}
    // Runs events until the modal form is closed (Form::inModal() false) or the application terminates.
    virtual void runModal(Form& form) = 0;
    // The main loop: runs events until the application terminates.
    virtual void run() = 0;
    virtual void processMessages() = 0;
    virtual void terminate() {}

    // State changes the desktop mirrors; the test back end ignores them. Setters announce their change;
    // plain fields (bounds, colour, font, hint …) are not announced, so a desktop re-reads a form's controls
    // after each user action it delivered and after showing it.
    virtual void focusChanged(Form& form, Control* control) {}
    virtual void controlChanged(Control& control) {}
    virtual void cursorChanged(Cursor cursor) {}
    virtual void bringToFront() {}
};

}  // namespace ui
