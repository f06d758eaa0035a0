#pragma once
// The window of one form: a widget for each control, kept in step with the control both ways, laid out by
// the controls' Align and, for the rest, in rows: each label beside the field it names (form_layout.cpp).
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include <QObject>
#include <QSize>

#include "platform/desktop/builders.h"
#include "platform/ui/form.h"

class QKeyEvent;
class QMenu;
class QMenuBar;
class QRect;
class QScrollArea;
class QWidget;

namespace ui {
class MenuItem;
}

namespace desktop {

class QtBackEnd;

class FormWindow : public QObject {
public:
    FormWindow(QtBackEnd& backEnd, ui::Form& form);
    ~FormWindow() override;
    // True once the process has begun to exit (after main): what Qt holds may be gone.
    static bool processEnding();

    ui::Form& form() const { return form_; }
    QWidget& window() const { return *window_; }
    // The area the form's controls scroll in when the form is taller than its window.
    QScrollArea* scrollArea() const { return scroll_; }
    QWidget* widget(const ui::Control& c) const;

    // Model to widgets: the control's state (and its children's, for a newly added control).
    void refresh(ui::Control& c);
    void refreshAll();
    void focus(ui::Control* c);
    // Sizes the window to the form and places every control.
    void fitToForm();
    void relayout();
    // While quiet, widget events do not reach the form (rendering a picture of a hidden form).
    bool quiet = false;
    // Set while the form itself hides the window, so that closing it is no user action.
    bool hiding = false;

    // For the builders. A step that comes from the user: it goes to the form unless quiet or syncing.
    bool userStep() const { return alive_ && !quiet && !syncing_; }
    // Set while the widgets are brought in step with the controls.
    bool syncing() const { return syncing_; }
    // A user's step on the control: userDispatch runs it through the application's dispatcher.
    void userAct(ui::Control& c, const std::function<void()>& step) { act(step, &c); }
    void userDispatch(ui::Control& c, const std::function<void()>& step);
    // A further widget of the control (the line edit of a combo box) whose keys go to the control.
    void wireKeys(ui::Control& c, QWidget* w);
    // The state every control shows: visibility, enabled, hint, cursor, font, colours.
    void updateCommon(ui::Control& c, QWidget* w);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(ui::Control& c, QWidget* parent);
    // Builds widgets for controls added since and drops those of controls gone; returns whether any were.
    bool adopt();
    void show(const Bound& b, const ui::Control& c);
    // Lays out the children of c in the rectangle; returns the height they need. Moves nothing unless apply.
    // When measuring, the area's height is the budget: the height the children should fit in (0: as little as
    // they can take).
    int layout(const ui::Control& c, const QRect& area, bool apply);
    // The size the control asks for within the width and the budget.
    QSize preferred(const ui::Control& c, int width, int budget);
    // layout without moving anything, remembered until the next pass.
    int measure(const ui::Control& c, int width, int budget);
    // The controls laid out in rows (form_layout.cpp), and those of a tool bar, in a line.
    int layoutRows(const std::vector<const ui::Control*>& flow, const QRect& area, bool apply);
    int layoutToolBar(const std::vector<const ui::Control*>& flow, const QRect& area, bool apply);
    // The form's tool bars at its top, kept in sight where the form has scrolled to; the height they cover.
    void pinToolBars();
    int pinnedHeight() const;
    // Lays out the control's children, then theirs.
    void layoutTree(const ui::Control& c);
    // The form's widget as tall as the window, or as the form needs when that is more (it scrolls then).
    void fitClient();
    // Adds the item's sub-items to the menu (or menu bar), each kept in step with its item when it opens.
    void buildMenu(ui::MenuItem& item, QWidget* into);
    void refreshMenuBar();
    // Runs a user's step on the form when it is one, then shows every control's state again (plain fields
    // such as colours and bounds change without notice).
    // A step on a control's widget (on) is dropped when the control is gone.
    void act(const std::function<void()>& step, const ui::Control* on = nullptr);
    bool keyPress(ui::Control& c, QWidget* w, QKeyEvent& e);
    void popup(ui::Control& c);

    QtBackEnd& backEnd_;
    ui::Form& form_;
    std::unique_ptr<QWidget> window_;
    QWidget* client_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    std::map<std::tuple<const ui::Control*, int, int>, int> measured_;
    std::vector<std::pair<const ui::Control*, int>> pinned_;  // a tool bar and its place at the top
    QMenuBar* menuBar_ = nullptr;
    std::map<const ui::Control*, Bound> bound_;
    std::map<const QObject*, ui::Control*> watched_;
    bool syncing_ = false;
    std::set<const ui::Control*> refreshing_;
    bool stale_ = false;  // controls changed while the window was hidden
    bool alive_ = true;
};

}  // namespace desktop
