#pragma once
// The headless back end every test uses: message boxes and dialogs answered from a script, a callback per
// form shown modally, a record of everything shown; and helpers that act as the user does.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/back_end.h"
#include "platform/ui/types.h"

namespace ui {
class ColorBox;
class ComboBox;
class Control;
class MenuItem;
}  // namespace ui

namespace ui::test {

// A message box, dialog or modal form the script did not expect; it leaves every handler.
class UnexpectedWindow : public PassThroughError {
public:
    using PassThroughError::PassThroughError;
};

enum class DialogKind { Input, Open, Save, OpenPicture, SavePicture, Folder };

struct ShownMessage {
    std::string text;
    std::string caption;
    int flags = 0;
    int answer = 0;
};

struct ShownForm {
    std::string name;  // the instance's name (frmGrigliaBanche)
    bool modal = false;
};

struct ShownDialog {
    DialogKind kind = DialogKind::Open;
    std::string title;
    std::string filter;  // a file dialog's filter; an input box's prompt
    std::optional<std::string> answer;
};

struct HelpRequest {
    std::string file;
    int context = 0;
    friend bool operator==(const HelpRequest&, const HelpRequest&) = default;
};

class TestBackEnd : public BackEnd {
public:
    // The next message box must show this text (and this caption, when given); it is answered so.
    void expectMessage(std::string text, int answer = IDOK, std::optional<std::string> caption = {});
    // The next dialog must be of this kind; nullopt answers Cancel.
    void expectDialog(DialogKind kind, std::optional<std::string> answer);
    void expectInput(std::optional<std::string> answer) { expectDialog(DialogKind::Input, std::move(answer)); }
    void expectOpenDialog(std::optional<std::string> path) { expectDialog(DialogKind::Open, std::move(path)); }
    void expectSaveDialog(std::optional<std::string> path) { expectDialog(DialogKind::Save, std::move(path)); }
    void expectOpenPictureDialog(std::optional<std::string> path) {
        expectDialog(DialogKind::OpenPicture, std::move(path));
    }
    void expectSavePictureDialog(std::optional<std::string> path) {
        expectDialog(DialogKind::SavePicture, std::move(path));
    }
    void expectFolderDialog(std::optional<std::string> path) { expectDialog(DialogKind::Folder, std::move(path)); }
    // Each time the form (by class name "TfrmX" or instance name "frmX") is shown modally, the action runs on
    // it and must close it; an empty action removes the script.
    void onModal(const std::string& form, std::function<void(Form&)> action);

    const std::vector<ShownMessage>& shownMessages() const { return messages_; }
    const std::vector<ShownForm>& shownForms() const { return forms_; }
    const std::vector<ShownDialog>& shownDialogs() const { return dialogs_; }
    const std::vector<HelpRequest>& helpRequests() const { return help_; }
    // Expected messages and dialogs that were never shown, described for a failure message.
    std::vector<std::string> unmet() const;
    void clearRecords();

    std::string clipboard;
    Cursor cursor = Cursor::Default;
    // Runs whenever the program lets the user act during a long job (processMessages): a test's user steps then.
    std::function<void()> onProcessMessages;
    int bringToFrontCount = 0;

    int messageBox(const std::string& text, const std::string& caption, int flags) override;
    std::optional<std::string> inputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& defaultText) override;
    std::optional<std::string> fileDialog(const FileDialog& dialog) override;
    std::optional<std::string> folderDialog(const std::string& title, const std::string& initialDir) override;
    void setClipboardText(const std::string& text) override { clipboard = text; }
    std::string clipboardText() override { return clipboard; }
    void showHelp(const std::string& helpFile, int context) override { help_.push_back({helpFile, context}); }
    void formShown(Form& form, bool modal) override;
    void formHidden(Form& form) override {}
    void runModal(Form& form) override;
    void run() override {}
    void processMessages() override {
        if (onProcessMessages) onProcessMessages();
    }
    void cursorChanged(Cursor c) override { cursor = c; }
    void bringToFront() override { ++bringToFrontCount; }

private:
    struct ExpectedMessage {
        std::string text;
        int answer;
        std::optional<std::string> caption;
    };
    struct ExpectedDialog {
        DialogKind kind;
        std::optional<std::string> answer;
    };
    std::optional<std::string> answerDialog(DialogKind kind, const std::string& title, const std::string& filter);

    std::deque<ExpectedMessage> expectedMessages_;
    std::deque<ExpectedDialog> expectedDialogs_;
    std::map<std::string, std::function<void(Form&)>> modalScripts_;
    std::vector<ShownMessage> messages_;
    std::vector<ShownForm> forms_;
    std::vector<ShownDialog> dialogs_;
    std::vector<HelpRequest> help_;
};

// A user's steps. Each fails with PassThroughError when the user could not do it (the control is hidden
// or disabled).

// Focuses the control, then for each character a key down and a key press (handlers may swallow either).
void type(Control& c, std::string_view text);
// Focuses the control and presses the key; Enter, Backspace and Escape also type their character when no
// handler or convention swallowed the key.
void pressKey(Control& c, Key key, ShiftState shift = {});
void click(Control& c);
void click(MenuItem& item);
void dblClick(Control& c);
// A right mouse button press; opens the control's pop-up menu when it has one.
void rightClick(Control& c);
void focus(Control& c);
void choose(ComboBox& combo, const std::string& item);
// Picks the first colour the box offers under that name; throws for a name it does not offer.
void choose(ColorBox& box, const std::string& colourName);
// The user clicks into a modeless window of the program.
void activate(Form& form);

}  // namespace ui::test
