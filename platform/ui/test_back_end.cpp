/*
 * Stands in for the user: it answers the program's windows from what the test queued beforehand,
 * and turns test steps into control events. Message boxes and dialogs are recorded first, then
 * matched with the front of their queue; a mismatch throws UnexpectedWindow and leaves the
 * expectation queued. The two queues are separate, so the order of a message relative to a dialog
 * is not checked. Modal forms use a map of scripts instead, which are not used up.
 */
#include "platform/ui/test_back_end.h"

#include "platform/db/text_fold.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"

namespace ui::test {

namespace {

const char* kindName(DialogKind k) {
    switch (k) {
        case DialogKind::Input: return "input box";
        case DialogKind::Open: return "open dialog";
        case DialogKind::Save: return "save dialog";
        case DialogKind::OpenPicture: return "picture open dialog";
        case DialogKind::SavePicture: return "picture save dialog";
        case DialogKind::Folder: return "folder dialog";
    }
    return "dialog";
}

// Throws unless the control is showing and enabled along its chain. A control that is both hidden
// and disabled is reported as hidden.
void requireUsable(const Control& c, const char* action) {
    if (!c.showing() || !c.enabledInChain())
        throw PassThroughError(std::string("cannot ") + action + " '" + c.name() + "': it is " +
                               (c.showing() ? "disabled" : "hidden"));
}

}  // namespace

void TestBackEnd::expectMessage(std::string text, int answer, std::optional<std::string> caption) {
    expectedMessages_.push_back({std::move(text), answer, std::move(caption)});
}

void TestBackEnd::expectDialog(DialogKind kind, std::optional<std::string> answer) {
    expectedDialogs_.push_back({kind, std::move(answer)});
}

void TestBackEnd::onModal(const std::string& form, std::function<void(Form&)> action) {
    // Setting a script for a name that has one replaces it.
    if (action)
        modalScripts_[form] = std::move(action);
    else
        modalScripts_.erase(form);
}

// Lists the messages first, then the dialogs, each in queue order. Modal scripts that never ran
// are not listed.
std::vector<std::string> TestBackEnd::unmet() const {
    std::vector<std::string> out;
    for (const auto& m : expectedMessages_) out.push_back("message \"" + m.text + "\"");
    for (const auto& d : expectedDialogs_) out.push_back(kindName(d.kind));
    return out;
}

// Empties the history only: queued expectations, modal scripts, the clipboard and the
// bring-to-front count stay as they are.
void TestBackEnd::clearRecords() {
    messages_.clear();
    forms_.clear();
    dialogs_.clear();
    help_.clear();
}

int TestBackEnd::messageBox(const std::string& text, const std::string& caption, int flags) {
    // Recorded with answer 0 before any check, so a refused box still shows up in shownMessages; a
    // match overwrites the 0.
    messages_.push_back({text, caption, flags, 0});
    std::string shown = "message box \"" + caption + "\": \"" + text + "\"";
    if (expectedMessages_.empty()) throw UnexpectedWindow("unexpected " + shown);
    ExpectedMessage e = expectedMessages_.front();
    // The text must match exactly; the caption counts only when the expectation gave one.
    if (e.text != text || (e.caption && *e.caption != caption))
        throw UnexpectedWindow("unexpected " + shown + " (expected \"" + e.text + "\")");
    expectedMessages_.pop_front();
    messages_.back().answer = e.answer;
    return e.answer;
}

std::optional<std::string> TestBackEnd::answerDialog(DialogKind kind, const std::string& title,
                                                     const std::string& filter) {
    // Recorded without an answer at first. A refused dialog and one answered with Cancel therefore
    // both keep nullopt in the record.
    dialogs_.push_back({kind, title, filter, std::nullopt});
    std::string shown = std::string(kindName(kind)) + " \"" + title + "\"";
    if (expectedDialogs_.empty()) throw UnexpectedWindow("unexpected " + shown);
    if (expectedDialogs_.front().kind != kind)
        throw UnexpectedWindow("unexpected " + shown + " (expected a " + kindName(expectedDialogs_.front().kind) + ")");
    dialogs_.back().answer = expectedDialogs_.front().answer;
    expectedDialogs_.pop_front();
    return dialogs_.back().answer;
}

std::optional<std::string> TestBackEnd::inputBox(const std::string& caption, const std::string& prompt,
                                                 const std::string& defaultText) {
    // The prompt travels in the filter's place; the default text is neither recorded nor used as
    // an answer.
    return answerDialog(DialogKind::Input, caption, prompt);
}

std::optional<std::string> TestBackEnd::fileDialog(const FileDialog& d) {
    // Indexed by the numeric value of d.kind, so the entries must stay in the order of that
    // enumeration.
    static const DialogKind kinds[] = {DialogKind::Open, DialogKind::Save, DialogKind::OpenPicture,
                                       DialogKind::SavePicture};
    return answerDialog(kinds[static_cast<int>(d.kind)], d.title, d.filter);
}

std::optional<std::string> TestBackEnd::folderDialog(const std::string& title, const std::string& initialDir) {
    return answerDialog(DialogKind::Folder, title, {});
}

void TestBackEnd::formShown(Form& form, bool modal) { forms_.push_back({form.name(), modal}); }

void TestBackEnd::runModal(Form& form) {
    // A script under the class name wins over one under the instance name.
    auto script = modalScripts_.find(form.className());
    if (script == modalScripts_.end()) script = modalScripts_.find(form.name());
    if (script == modalScripts_.end())
        throw UnexpectedWindow("unexpected modal form " + form.className() + " \"" + form.caption() + "\"");
    // A copy: the script may replace itself.
    auto action = script->second;
    action(form);
    // The script must have led the form to close by now. A form still modal is accepted only when
    // the application has terminated.
    form.endModalIfDone();
    if (form.inModal() && !form.application().terminated())
        throw UnexpectedWindow("modal form " + form.className() + " still open after its script");
}

void type(Control& c, std::string_view text) {
    requireUsable(c, "type into");
    c.userFocus();
    // The loop has no step of its own: nextCodePoint moves i past the character it reads, which
    // may take several bytes.
    for (size_t i = 0; i < text.size();) {
        char32_t ch = db::nextCodePoint(text, i);
        Key key = Key::None;
        // Both cases of a letter give the same key: 'a' is 97 - 97 + 65 = 65, Key::A, and 'A' is
        // 65 as it stands but with shift set. Other characters, such as a comma, send only the key
        // press.
        if (ch >= 'a' && ch <= 'z') key = static_cast<Key>(ch - 'a' + 'A');
        else if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ') key = static_cast<Key>(ch);
        ShiftState shift{.shift = ch >= 'A' && ch <= 'Z'};
        if (key != Key::None) c.userKeyDown(key, shift);
        c.userKeyPress(ch);
    }
}

void pressKey(Control& c, Key key, ShiftState shift) {
    requireUsable(c, "press a key in");
    c.userFocus();
    bool through = c.userKeyDown(key, shift);
    // Ctrl or Alt suppresses the character, while Shift alone does not.
    if (!through || shift.ctrl || shift.alt) return;
    if (key == Key::Enter) c.userKeyPress('\r');
    if (key == Key::Backspace) c.userKeyPress('\b');
    if (key == Key::Escape) c.userKeyPress(27);
}

void click(Control& c) { c.userClick(); }

void click(MenuItem& item) { item.userClick(); }

void dblClick(Control& c) {
    requireUsable(c, "double-click");
    c.userDblClick();
}

void rightClick(Control& c) {
    requireUsable(c, "right-click");
    // The press comes before popupMenu is read, so a menu attached during the press is the one
    // that opens.
    c.userMouseDown(MouseButton::Right);
    if (c.popupMenu) c.popupMenu->userPopup(c);
}

void focus(Control& c) {
    requireUsable(c, "focus");
    c.userFocus();
}

void choose(ComboBox& combo, const std::string& item) {
    requireUsable(combo, "choose in");
    combo.userChoose(item);
}

void choose(ColorBox& box, const std::string& colourName) {
    requireUsable(box, "choose in");
    for (const ColorEntry& e : box.entries())
        if (e.name == colourName) return box.userChoose(e.color);
    throw PassThroughError("cannot choose \"" + colourName + "\" in '" + box.name() + "': it offers no such colour");
}

void activate(Form& form) { form.application().userActivate(form); }

}  // namespace ui::test
