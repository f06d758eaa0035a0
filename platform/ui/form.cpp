/*
 * Runs a window from showing to closing and tracks which of its controls has the focus. Closing
 * asks the handlers first, then ends the modal state, terminates the program or minimises or hides
 * the form. Setting a modal result only stores it; endModalIfDone must run later to act on it.
 * Moving the focus walks a flattened list of the control tree, rebuilt at each call.
 */
#include "platform/ui/form.h"

#include <algorithm>

#include "platform/ui/application.h"

namespace ui {

Form::Form(Application& app, std::string name) : Control(nullptr, std::move(name)), app_(app) {
    visible_ = false;
    app_.addForm(*this);
}

Form::~Form() { app_.removeForm(*this); }

void Form::setCaption(std::string c) {
    caption_ = std::move(c);
    changed();
}

void Form::show() {
    if (!visible()) {
        setVisible(true);
        app_.formShown(*this);
    }
    app_.activate(*this);
}

ModalResult Form::showModal() {
    if (inModal_) throw std::logic_error("form " + name() + " is already shown modally");
    return app_.runModal(*this);
}

CloseAction Form::closeQuery() {
    bool canClose = true;
    if (onCloseQuery) onCloseQuery(canClose);
    if (!canClose) return CloseAction::None;
    CloseAction action = CloseAction::Hide;
    if (onClose) onClose(action);
    return action;
}

bool Form::close() {
    CloseAction action = closeQuery();
    if (action == CloseAction::None) return false;
    // The modal test comes before the main form test, so a modal close never terminates the
    // program. mrCancel only fills a missing result.
    if (inModal_) {
        if (modalResult_ == mrNone) modalResult_ = mrCancel;
        endModal();
    } else if (app_.mainForm() == this) {
        app_.terminate();
    } else if (action == CloseAction::Minimize) {
        windowState = WindowState::Minimized;
        changed();
    } else {
        hide();
    }
    return true;
}

void Form::hide() {
    // Unlike close(), this ends a modal form without asking onCloseQuery or onClose.
    if (inModal_) {
        if (modalResult_ == mrNone) modalResult_ = mrCancel;
        endModal();
        return;
    }
    if (!visible()) return;
    setVisible(false);
    app_.formHidden(*this);
}

void Form::setModalResult(ModalResult r) { modalResult_ = r; }

bool Form::endModalIfDone() {
    if (!inModal_ || modalResult_ == mrNone) return false;
    if (closeQuery() != CloseAction::None) {
        endModal();
        return true;
    }
    // After a refusal the result must be cleared, or the next call would ask the handlers again.
    modalResult_ = mrNone;
    return false;
}

void Form::endModal() {
    inModal_ = false;
    setVisible(false);
    app_.formHidden(*this);
}

namespace {

// Every control under parent, depth first, siblings by tab order (their reading order unless set).
void treeOrder(const Control& parent, std::vector<Control*>& out) {
    std::vector<Control*> kids = readingOrder(parent);
    std::vector<std::pair<int, Control*>> keyed;
    // An automatic order uses the index in reading order as its key: automatic, automatic and an
    // explicit 0 give 0, 1, 0, which the stable sort turns into first, third, second.
    for (Control* c : kids)
        keyed.emplace_back(c->tabOrder == Control::autoTabOrder ? static_cast<int>(keyed.size()) : c->tabOrder, c);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, c] : keyed) {
        out.push_back(c);
        treeOrder(*c, out);
    }
}

bool takesTab(const Control* c) { return c->tabStop && c->canFocus(); }

}  // namespace

std::vector<Control*> Form::tabOrderList() const {
    std::vector<Control*> all;
    treeOrder(*this, all);
    std::erase_if(all, [](Control* c) { return !takesTab(c); });
    return all;
}

void Form::selectNext(Control* from, bool forward) {
    std::vector<Control*> all;
    treeOrder(*this, all);
    if (all.empty()) return;
    const long n = static_cast<long>(all.size());
    long here = std::find(all.begin(), all.end(), from) - all.begin();
    // When `from` is not in the tree (null included), step 1 must land on the first control going
    // forward or the last going back.
    if (here == n) here = forward ? n - 1 : 0;
    for (long step = 1; step <= n; ++step) {
        // The inner remainder can be negative: 3 back from index 1 of 5 gives -2, and adding n
        // makes it 3.
        Control* c = all[((here + (forward ? step : -step)) % n + n) % n];
        if (c != from && takesTab(c)) return focusControl(c);
    }
}

void Form::focusControl(Control* c) {
    if (c == activeControl_) return;
    if (Control* old = activeControl_) {
        // activeControl_ still points to the old control here, so an exception from exiting or
        // onExit leaves the focus unmoved.
        old->exiting();
        if (old->onExit) old->onExit();
        if (conventions.focusColour && old->isInput() && old->followsConventions) {
            old->color = clWhite;
            old->changed();
        }
    }
    activeControl_ = c;
    if (c) {
        if (conventions.focusColour && c->isInput() && c->followsConventions) {
            c->color = clAqua;
            c->changed();
        }
        c->entering();
        if (c->onEnter) c->onEnter();
    }
    app_.backEnd().focusChanged(*this, c);
}

void Form::forgetControl(Control* c) {
    if (activeControl_ == c) activeControl_ = nullptr;
}

void Form::focusFirst() {
    if (activeControl_ && activeControl_->canFocus()) return;
    std::vector<Control*> order = tabOrderList();
    if (!order.empty()) focusControl(order.front());
}

void Form::bringToFront() { app_.activate(*this); }

}  // namespace ui
