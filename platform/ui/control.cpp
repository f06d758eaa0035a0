/*
 * Holds the control tree and turns simulated or real user input into focus moves, events and
 * default behaviour. A control finds its form, and through it the application, by climbing its
 * parents, so one outside a form changes state silently and ignores user input. The user* methods
 * run inside Application::dispatch; there a key or click passes through handlers and form
 * conventions before the control's own response. State changes are announced to the back end, and
 * hiding or disabling also moves the focus when its holder can no longer keep it.
 */
#include "platform/ui/control.h"

#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/menu.h"

namespace ui {

Control::Control(Control* parent, std::string name) : name_(std::move(name)), parent_(parent) {
    // Links directly, without the announcement that setParent makes. The order of this list is the
    // creation order that readingOrder depends on.
    if (parent_) parent_->children_.push_back(this);
}

Control::~Control() {
    // Must come before the control is unlinked, since the form is found through the parent chain.
    // In a form's own destruction asForm() already answers as a plain Control, so the form does
    // not find itself here.
    if (Form* f = form(); f && f != this) f->forgetControl(this);
    // Children are detached, not deleted: the tree does not own them. Clearing their pointer
    // directly also leaves the list unchanged while it is being walked.
    for (Control* c : children_) c->parent_ = nullptr;
    setParent(nullptr);
}

void Control::setParent(Control* parent) {
    if (parent_ == parent) return;
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // Announced after linking, so it reaches the back end of the new form; a control left without
    // a parent announces nothing.
    changed();
}

Form* Control::form() const {
    for (auto* c = const_cast<Control*>(this); c; c = c->parent_)
        if (Form* f = c->asForm()) return f;
    return nullptr;
}

Application* Control::app() const {
    Form* f = form();
    return f ? &f->application() : nullptr;
}

void Control::changed() {
    if (Application* a = app()) a->backEnd().controlChanged(*this);
}

void Control::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    changed();
    if (!v)
        if (Form* f = form(); f && f->activeControl_ && !f->activeControl_->canFocus()) f->selectNext(this, true);
}

void Control::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    changed();
    if (!e)
        if (Form* f = form(); f && f->activeControl_ && !f->activeControl_->canFocus()) f->selectNext(this, true);
}

bool Control::showing() const { return visible_ && (!parent_ || parent_->showing()); }

bool Control::enabledInChain() const { return enabled_ && (!parent_ || parent_->enabledInChain()); }

bool Control::focused() const {
    Form* f = form();
    return f && f->activeControl_ == this;
}

void Control::setFocus() {
    // A form is excluded because it is the holder of the focus record, not a candidate for it.
    if (Form* f = form(); f && f != this && canFocus()) f->focusControl(this);
}

// Runs outside the dispatcher, so an exception from the handler goes to the calling code.
void Control::click() { fire(onClick); }

namespace {

// Alt and a label's accelerator: the label's focus control takes the focus. Returns whether one did.
bool focusByAccelerator(const Control& under, Key key) {
    // Searches depth first and stops at the first match, so of two usable labels with the same
    // accelerator the earlier one in the tree wins. A label whose target cannot take the focus is
    // passed over and the search goes on.
    for (Control* k : under.children()) {
        auto* label = dynamic_cast<Label*>(k);
        if (label && label->showing() && label->focusControl && label->focusControl->canFocus() &&
            label->accelerator() == key) {
            label->focusControl->setFocus();
            return true;
        }
        if (focusByAccelerator(*k, key)) return true;
    }
    return false;
}

// The form's conventions that apply to this control.
Conventions conventionsOf(const Control& c) {
    // Labels, buttons and other non-input controls get a default-constructed set, whatever the
    // form has configured.
    Form* f = c.form();
    if (!f || !c.isInput() || !c.followsConventions) return {};
    return f->conventions;
}

}  // namespace

void Control::userClick() {
    Application* a = app();
    if (!a) return;
    // Thrown outside dispatch and thus straight to the caller: a script that clicks an unreachable
    // control fails instead of raising a message box.
    if (!showing() || !enabledInChain())
        throw PassThroughError("'" + name() + "' cannot be clicked: it is " + (showing() ? "disabled" : "hidden"));
    a->dispatch([this] {
        // The focus moves first, so the previous control's onExit has run before onClick reads any
        // state.
        if (focusable()) setFocus();
        click();
    });
}

void Control::userDblClick() {
    Application* a = app();
    if (!a) return;
    a->dispatch([this] {
        if (focusable()) setFocus();
        // The built-in response comes before the handler, which therefore sees its effect.
        dblClickDefault();
        fire(onDblClick);
    });
}

void Control::userFocus() {
    if (Application* a = app()) a->dispatch([this] { setFocus(); });
}

bool Control::userKeyDown(Key key, ShiftState shift) {
    Application* a = app();
    if (!a) return false;
    // Each early return in the lambda leaves this false, and so does an exception that dispatch
    // shows before the end of the chain is reached.
    bool through = false;
    a->dispatch([&] {
        Form* f = form();
        // Shortcuts precede the key handlers: a key used by the main menu or the popup menu never
        // reaches onKeyDown.
        if (f && f->mainMenu && f->mainMenu->dispatchShortcut({key, shift})) return;
        if (popupMenu && popupMenu->dispatchShortcut({key, shift})) return;
        // When the form itself is the target the preview is skipped, otherwise its onKeyDown would
        // run twice for one key. The handlers take the key by reference, so a key they replace is
        // what the later steps see.
        if (f && f != this && f->keyPreview && f->onKeyDown) {
            f->onKeyDown(key, shift);
            if (key == Key::None) return;
        }
        if (onKeyDown) {
            onKeyDown(key, shift);
            if (key == Key::None) return;
        }
        if (f && shift.alt && !shift.ctrl && key != Key::Alt && focusByAccelerator(*f, key)) return;
        if (key == Key::F1) {
            int context = 0;
            // The nearest nonzero context wins: an edit with 0 in a panel with 12 opens 12, even
            // if the form has its own. If all are 0, showHelp does nothing.
            for (const Control* c = this; c && context == 0; c = c->parent()) context = c->helpContext;
            a->showHelp(context);
            return;
        }
        // Comes after the handlers, so a handler can keep Enter or the arrows for its control by
        // setting the key to None.
        if (conventionsOf(*this).arrowKeys && f && !shift.ctrl && !shift.alt) {
            if (key == Key::Enter || key == Key::Down) return f->selectNext(this, true);
            if (key == Key::Up) return f->selectNext(this, false);
        }
        // Set before the default response, so the key counts as passed through even if that
        // response throws.
        through = true;
        keyDownDefault(key, shift);
    });
    return through;
}

void Control::userKeyPress(char32_t key) {
    Application* a = app();
    if (!a) return;
    a->dispatch([&] {
        Form* f = form();
        if (f && f != this && f->keyPreview && f->onKeyPress) {
            f->onKeyPress(key);
            if (key == 0) return;
        }
        if (onKeyPress) {
            onKeyPress(key);
            if (key == 0) return;
        }
        // Reached only by a key the handlers let through; a rejected character leaves the form
        // unmodified.
        if (conventionsOf(*this).marksModified) f->modified = true;
        keyPressDefault(key);
    });
}

std::vector<Control*> readingOrder(const Control& parent) {
    const std::vector<Control*>& kids = parent.children();
    const auto n = static_cast<int>(kids.size());
    auto indexOf = [&](const Control* c) {
        // Gives n for a control that is not among these children, such as a field in another
        // panel.
        return static_cast<int>(std::find(kids.begin(), kids.end(), c) - kids.begin());
    };
    // A row's place: the first of the label and its field; the label goes first in it.
    struct Place {
        int row;
        int inRow;
        int index;
        bool operator<(const Place& o) const {
            return row != o.row ? row < o.row : inRow != o.inRow ? inRow < o.inRow : index < o.index;
        }
    };
    std::vector<Place> place(n);
    // By default each control is a row of its own, numbered by its creation index.
    for (int i = 0; i < n; ++i) place[i] = {i, 1, i};
    for (int i = 0; i < n; ++i) {
        auto* label = dynamic_cast<const Label*>(kids[i]);
        if (!label || label->align != Align::None || !label->focusControl) continue;
        const int field = indexOf(label->focusControl);
        // Skips a field that is no sibling, is docked, or was already moved up into an earlier
        // label's row; the label then keeps its own row.
        if (field == n || kids[field]->align != Align::None || place[field].row != field) continue;
        // With a field at 1 and its label at 4, both get row 1 and the label sorts first, so five
        // children are read as 0, 4, 1, 2, 3.
        const int row = std::min(i, field);
        place[i] = {row, 0, i};
        place[field] = {row, 1, field};
    }
    std::vector<Control*> out;
    auto take = [&](Align align, bool lastFirst) {
        std::vector<int> picked;
        for (int i = 0; i < n; ++i)
            if (kids[i]->align == align) picked.push_back(i);
        // Only unaligned controls are sorted by row; the docked ones stay in creation order, or
        // its reverse where the last created comes first.
        if (align == Align::None)
            std::stable_sort(picked.begin(), picked.end(), [&](int a, int b) { return place[a] < place[b]; });
        if (lastFirst) std::reverse(picked.begin(), picked.end());
        for (int i : picked) out.push_back(kids[i]);
    };
    take(Align::Top, false);
    take(Align::None, false);
    take(Align::Left, false);
    take(Align::Client, false);
    take(Align::Right, true);
    take(Align::Bottom, true);
    return out;
}

void Control::userMouseDown(MouseButton button, ShiftState shift, int x, int y) {
    Application* a = app();
    if (!a) return;
    a->dispatch([&] {
        // Only the left button moves the focus, and it does so before the handler runs.
        if (button == MouseButton::Left && focusable()) setFocus();
        if (onMouseDown) onMouseDown(button, shift, x, y);
        // Done after the handler, so an exception from onMouseDown leaves the flag as it was.
        if (button == MouseButton::Right && conventionsOf(*this).marksModified) form()->modified = true;
    });
}

}  // namespace ui
