#pragma once
// Menus: a main menu (its shortcuts work even for hidden items) and pop-up menus, trees of items.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/types.h"

namespace ui {

class Control;
class Form;

class MenuItem {
public:
    MenuItem(MenuItem* parent, std::string name, std::string caption = {}, Shortcut shortcut = {});
    virtual ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::string& name() const { return name_; }
    MenuItem* parent() const { return parent_; }
    const std::vector<MenuItem*>& items() const { return items_; }

    std::string caption;
    Shortcut shortcut;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    std::string hint;
    int imageIndex = -1;
    int tag = 0;
    std::function<void()> onClick;

    // What the program's code does: runs onClick.
    void click();
    // A user's choice of the item (ignored when it or a parent is disabled or hidden).
    void userClick();
    // Runs the enabled item with this shortcut, hidden or not; returns whether there was one.
    bool dispatchShortcut(const Shortcut& s);
    // The form the menu belongs to.
    virtual Form* form() const;

private:
    std::string name_;
    MenuItem* parent_;
    std::vector<MenuItem*> items_;
};

class MainMenu : public MenuItem {
public:
    MainMenu(Form* form, std::string name);
    ~MainMenu() override;
    Form* form() const override { return form_; }

private:
    Form* form_;
};

class PopupMenu : public MenuItem {
public:
    PopupMenu(Form* form, std::string name);
    Form* form() const override { return form_; }
    // The control the menu was last opened on (PopupComponent).
    Control* popupComponent = nullptr;
    std::function<void()> onPopup;
    // The user opens the menu on a control (a right click).
    void userPopup(Control& on);

private:
    Form* form_;
};

}  // namespace ui
