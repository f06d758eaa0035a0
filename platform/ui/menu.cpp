/*
 * Keeps a tree of items linked in both directions by raw pointers. A user's choice climbs from the
 * item to the root to check it and find the form, whose application then runs the click; a
 * shortcut travels down instead.
 */
#include "platform/ui/menu.h"

#include <algorithm>

#include "platform/ui/application.h"

namespace ui {

MenuItem::MenuItem(MenuItem* parent, std::string name, std::string caption, Shortcut shortcut)
    : caption(std::move(caption)), shortcut(shortcut), name_(std::move(name)), parent_(parent) {
    // Children are kept in construction order, which is also the order dispatchShortcut searches.
    if (parent_) parent_->items_.push_back(this);
}

// Items do not own one another: unlinking both ways lets parent or child be destroyed first.
MenuItem::~MenuItem() {
    for (MenuItem* i : items_) i->parent_ = nullptr;
    if (parent_) std::erase(parent_->items_, this);
}

Form* MenuItem::form() const { return parent_ ? parent_->form() : nullptr; }

void MenuItem::click() {
    if (onClick) onClick();
}

void MenuItem::userClick() {
    for (const MenuItem* i = this; i; i = i->parent_)
        if (!i->visible || !i->enabled)
            throw PassThroughError("menu item '" + name_ + "' cannot be chosen: it is hidden or disabled");
    if (Form* f = form())
        f->application().dispatch([this] { click(); });
    else
        click();
}

bool MenuItem::dispatchShortcut(const Shortcut& s) {
    // A disabled item ends the search for its whole subtree.
    if (!enabled) return false;
    if (!s.empty() && shortcut == s) {
        click();
        return true;
    }
    return std::any_of(items_.begin(), items_.end(), [&](MenuItem* i) { return i->dispatchShortcut(s); });
}

MainMenu::MainMenu(Form* form, std::string name) : MenuItem(nullptr, std::move(name)), form_(form) {
    // The first main menu built for a form keeps the place.
    if (form_ && !form_->mainMenu) form_->mainMenu = this;
}

MainMenu::~MainMenu() {
    if (form_ && form_->mainMenu == this) form_->mainMenu = nullptr;
}

PopupMenu::PopupMenu(Form* form, std::string name) : MenuItem(nullptr, std::move(name)), form_(form) {}

void PopupMenu::userPopup(Control& on) {
    popupComponent = &on;
    if (form_) form_->application().dispatch(onPopup);
}

}  // namespace ui
