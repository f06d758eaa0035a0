/*
 * Keeps track of the program's forms and routes activation, modal display and user actions between
 * them and the back end. The form list, the stacking order, the modal stack and the active form
 * are separate records of the same forms, so showing, hiding and destroying a form must keep them
 * in step. User actions pass through dispatch, which turns exceptions into a message box and then
 * lets the innermost modal form finish if it is done. Forms are held by plain pointers, and only
 * those made by createForm are owned here.
 */
#include "platform/ui/application.h"

#include <algorithm>

namespace ui {

Application::Application(BackEnd& backEnd) : backEnd_(backEnd) {}

Application::~Application() {
    // Forms go in the reverse order of their creation; no global is left pointing at a form that is gone.
    while (!owned_.empty()) {
        // The entry leaves the list before its form is destroyed, so code run by that destruction
        // finds owned_ without it. The global is cleared afterwards and still holds the old
        // pointer meanwhile.
        Owned last = std::move(owned_.back());
        owned_.pop_back();
        last.form.reset();
        last.clearGlobal();
    }
}

std::vector<std::string> Application::printers() const {
    return printerSource ? printerSource() : std::vector<std::string>{};
}

Form* Application::findForm(const std::string& name) const {
    for (Form* f : forms_)
        if (f->name() == name || f->className() == name) return f;
    return nullptr;
}

void Application::addForm(Form& f) {
    forms_.push_back(&f);
    // A form added after the main form was removed also takes the role.
    if (!mainForm_) mainForm_ = &f;
}

// Purges each record that could still hold the pointer; a new member that stores a Form* needs its
// line here too.
void Application::removeForm(Form& f) {
    backEnd_.formDestroyed(f);
    std::erase(forms_, &f);
    std::erase(zOrder_, &f);
    std::erase_if(modalStack_, [&](auto& entry) { return entry.first == &f; });
    // A modal form may outlive its opener. With the opener set to null, closing that modal form
    // leaves no active form instead of a dangling one.
    for (auto& entry : modalStack_)
        if (entry.second == &f) entry.second = nullptr;
    if (mainForm_ == &f) mainForm_ = nullptr;
    if (activeForm_ == &f) activeForm_ = nullptr;
}

void Application::fireCreate(Form& f) {
    if (f.onCreate) f.onCreate();
}

void Application::run() {
    if (mainForm_) mainForm_->show();
    // A handler run by show() may already have called terminate(), and then the main loop is not
    // entered.
    if (!terminated_) backEnd_.run();
}

void Application::terminate() {
    terminated_ = true;
    backEnd_.terminate();
}

void Application::setCursor(Cursor c) {
    cursor_ = c;
    backEnd_.cursorChanged(c);
}

void Application::formShown(Form& f) {
    // Erasing before appending keeps each form in the list once, with the latest at the end.
    std::erase(zOrder_, &f);
    zOrder_.push_back(&f);
    if (f.onShow) f.onShow();
    backEnd_.formShown(f, f.inModal());
}

void Application::formHidden(Form& f) {
    // The form leaves the stacking order first, so the search for a successor below cannot pick
    // the form being hidden.
    std::erase(zOrder_, &f);
    if (f.onHide) f.onHide();
    backEnd_.formHidden(f);
    if (activeForm_ != &f) return;
    // This relies on runModal removing its stack entry only after the form has been hidden;
    // without the entry, the opener would be activated again as if the user had switched to it.
    auto modal = std::find_if(modalStack_.begin(), modalStack_.end(), [&](auto& e) { return e.first == &f; });
    if (modal != modalStack_.end()) {
        // Back to the opener without a new activation.
        activeForm_ = modal->second;
        return;
    }
    activeForm_ = nullptr;
    dispatch(f.onDeactivate);
    // Another window of the program gets the focus.
    if (!zOrder_.empty()) activate(*zOrder_.back());
}

void Application::activate(Form& f) {
    std::erase(zOrder_, &f);
    zOrder_.push_back(&f);
    f.focusFirst();
    // Activating the form that is already active only restacks it and refreshes its focus; no
    // activation events run.
    if (activeForm_ == &f) return;
    // The old form's handler runs while it is still the active form.
    if (Form* old = activeForm_) dispatch(old->onDeactivate);
    activeForm_ = &f;
    backEnd_.focusChanged(f, f.activeControl());
    // An activation that arrives while the form's handler still runs is ignored.
    if (f.activating_ || !f.onActivate) return;
    // The flag is reset on both ways out. Left set after a PassThroughError, it would suppress
    // onActivate for this form from then on.
    f.activating_ = true;
    try {
        dispatch(f.onActivate);
    } catch (...) {
        f.activating_ = false;
        throw;
    }
    f.activating_ = false;
}

void Application::userActivate(Form& f) {
    if (!f.visible() || terminated_) return;
    if (!modalStack_.empty() && modalStack_.back().first != &f) return;  // a modal window blocks the others
    activate(f);
}

ModalResult Application::runModal(Form& f) {
    // The opener is recorded before activate() below replaces activeForm_.
    modalStack_.emplace_back(&f, activeForm_);
    f.modalResult_ = mrNone;
    // Set before formShown, which reports it to the back end as the modal flag.
    f.inModal_ = true;
    try {
        f.setVisible(true);
        formShown(f);
        activate(f);
        // onShow or onActivate may already have closed the form or ended the program; the loop is
        // then skipped and the result set so far is returned.
        if (f.inModal_ && !terminated_) backEnd_.runModal(f);
    } catch (...) {
        if (f.inModal_) f.endModal();
        std::erase_if(modalStack_, [&](auto& e) { return e.first == &f; });
        throw;
    }
    if (f.inModal_) f.endModal();
    // Removed by identity and only after endModal, because formHidden looks up the opener in this
    // entry.
    std::erase_if(modalStack_, [&](auto& e) { return e.first == &f; });
    return f.modalResult_;
}

void Application::dispatch(const std::function<void()>& action) {
    try {
        if (action) action();
        // Each action ends with this check, so a handler that only sets a modal result still
        // closes the form. It is skipped when the action throws.
        if (!modalStack_.empty()) modalStack_.back().first->endModalIfDone();
    } catch (const PassThroughError&) {
        throw;
    } catch (const std::exception& e) {
        showException(e);
    } catch (...) {
        showException(std::runtime_error(""));
    }
}

void Application::showException(const std::exception& e) { messageBox(e.what(), title, MB_OK | MB_ICONERROR); }

int Application::messageBox(const std::string& text, const std::string& caption, int flags) {
    return backEnd_.messageBox(text, caption, flags);
}

void Application::showMessage(const std::string& text) { messageBox(text, title, MB_OK); }

std::string Application::inputBox(const std::string& caption, const std::string& prompt,
                                  const std::string& defaultText) {
    // Only a cancel gives the default; an entry the user emptied comes back as an empty string.
    return backEnd_.inputBox(caption, prompt, defaultText).value_or(defaultText);
}

std::optional<std::string> Application::inputQuery(const std::string& caption, const std::string& prompt,
                                                   const std::string& defaultText) {
    return backEnd_.inputBox(caption, prompt, defaultText);
}

void Application::showHelp(int context) {
    if (helpFile.empty() || context == 0) return;
    backEnd_.showHelp(helpFile, context);
}

void Application::simulateKey(Key key, ShiftState shift) {
    Form* f = activeForm_;
    if (!f) return;
    Control* target = f->activeControl() ? f->activeControl() : f;
    target->userKeyDown(key, shift);
}

}  // namespace ui
