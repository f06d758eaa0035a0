#pragma once
// The window of one form: a widget for each control, kept in step with the control both ways, laid out by
// the controls' Align and sizes (the rest flowing in declaration order).
#include <functional>
#include <map>
#include <memory>
#include <set>

#include <QObject>
#include <QSize>

#include "platform/ui/form.h"

class QKeyEvent;
class QMenu;
class QMenuBar;
class QRect;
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Bound {
        QWidget* widget = nullptr;     // the control's own widget
        QWidget* container = nullptr;  // where its child controls go (null: none)
        std::function<void()> refresh;
    };
    void build(ui::Control& c, QWidget* parent);
    // Builds widgets for controls added since and drops those of controls gone; returns whether any were.
    bool adopt();
    void show(const Bound& b, const ui::Control& c);
    Bound make(ui::Control& c, QWidget* parent);
    void wireKeys(ui::Control& c, QWidget* w);
    void updateCommon(ui::Control& c, QWidget* w);
    // Lays out the children of c in the rectangle; returns the height they need. Moves nothing unless apply.
    int layout(const ui::Control& c, const QRect& area, bool apply);
    QSize preferred(const ui::Control& c, int width);
    int neededHeight(const ui::Control& c, int width);
    // Adds the item's sub-items to the menu (or menu bar), each kept in step with its item when it opens.
    void buildMenu(ui::MenuItem& item, QWidget* into);
    void refreshMenuBar();
    // A step that comes from the user: it goes to the form unless quiet or syncing.
    bool userStep() const { return alive_ && !quiet && !syncing_; }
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
    QMenuBar* menuBar_ = nullptr;
    std::map<const ui::Control*, Bound> bound_;
    std::map<const QObject*, ui::Control*> watched_;
    bool syncing_ = false;
    std::set<const ui::Control*> refreshing_;
    bool alive_ = true;
};

}  // namespace desktop
