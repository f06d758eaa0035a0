// Builders of the button family: push and tool-bar buttons, check boxes, radio buttons and groups.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "platform/desktop/builders.h"
#include "platform/desktop/form_window.h"

namespace desktop {

namespace {

// Makes the widget for both Button and SpeedButton and returns it with a refresh that copies the
// control's state to it. The closures hold the window and the control by reference or pointer, so
// both must outlive any use of them.
Bound buildButton(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* button = static_cast<ui::ButtonControl*>(&c);
    // Clicks reach the control through userAct and not directly; the other builders here that take
    // input wrap their steps in the same way.
    auto user = [&fw, &c](std::function<void()> step) { fw.userAct(c, std::move(step)); };
    QAbstractButton* w = nullptr;
    auto* push = dynamic_cast<ui::Button*>(&c);
    if (push) {
        w = new QPushButton(parent);
    } else {
        auto* tool = new QToolButton(parent);
        tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // Without focus of its own, a tool button leaves the focus in the field being edited when
        // it is clicked.
        tool->setFocusPolicy(Qt::NoFocus);
        w = tool;
    }
    b.widget = w;
    QObject::connect(w, &QAbstractButton::clicked, w, [button, user] { user([button] { button->userClick(); }); });
    b.refresh = [&fw, button, w] {
        // The text wraps at 12 less than the control's width: 88 for a width of 100. A control too
        // narrow for that keeps its caption unwrapped.
        const int room = button->bounds.width - 12;
        w->setText(button->wordWrap && room > 0 ? wrapped(w->fontMetrics(), qs(button->caption()), room)
                                                : qs(button->caption()));
        QPixmap glyph = decode(button->glyph);
        w->setIcon(glyph.isNull() ? QIcon() : QIcon(glyph));
        // Only a control that is not a ui::Button got a QToolButton above, and the table registers
        // only SpeedButton besides, which is what the cast to SpeedButton rests on.
        if (auto* tool = qobject_cast<QToolButton*>(w))
            tool->setAutoRaise(static_cast<ui::SpeedButton*>(button)->flat);
        fw.updateCommon(*button, w);
    };
    return b;
}

Bound buildCheckBox(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* check = static_cast<ui::CheckBox*>(&c);
    auto user = [&fw, &c](std::function<void()> step) { fw.userAct(c, std::move(step)); };
    auto* w = new QCheckBox(parent);
    b.widget = w;
    // Qt emits clicked for a user's click but not for setChecked, so the refresh below cannot come
    // back as a click. The same holds for the radio button.
    QObject::connect(w, &QCheckBox::clicked, w, [check, user] { user([check] { check->userClick(); }); });
    b.refresh = [&fw, check, w] {
        w->setText(qs(check->caption));
        w->setChecked(check->checked());
        fw.updateCommon(*check, w);
    };
    return b;
}

Bound buildRadioButton(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* radio = static_cast<ui::RadioButton*>(&c);
    auto user = [&fw, &c](std::function<void()> step) { fw.userAct(c, std::move(step)); };
    auto* w = new QRadioButton(parent);
    w->setAutoExclusive(false);  // the layer unchecks the neighbours
    b.widget = w;
    QObject::connect(w, &QRadioButton::clicked, w, [radio, user] { user([radio] { radio->userClick(); }); });
    b.refresh = [&fw, radio, w] {
        w->setText(qs(radio->caption));
        // With auto-exclusion off, Qt lets the checked button be unchecked here; otherwise it
        // would refuse to leave the group without a choice.
        w->setChecked(radio->checked());
        fw.updateCommon(*radio, w);
    };
    return b;
}

// Shows the items as radio buttons in one box. The buttons are kept while the items' texts are
// unchanged and rebuilt when they differ; the choice is set again on each refresh.
Bound buildRadioGroup(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* group = static_cast<ui::RadioGroup*>(&c);
    auto user = [&fw, &c](std::function<void()> step) { fw.userAct(c, std::move(step)); };
    auto* w = new QGroupBox(parent);
    auto* grid = new QGridLayout(w);
    auto* buttons = new QButtonGroup(w);
    b.widget = w;
    QObject::connect(buttons, &QButtonGroup::idClicked, w,
                     [group, user](int i) { user([group, i] { group->userChoose(i); }); });
    b.refresh = [&fw, group, w, grid, buttons] {
        w->setTitle(qs(group->caption));
        QList<QAbstractButton*> have = buttons->buttons();
        bool same = have.size() == group->count();
        for (int i = 0; same && i < group->count(); ++i) same = have[i]->text() == qs(group->items()[i]);
        if (!same) {
            // A deleted button leaves its QButtonGroup and the layout by itself, so the ids can be
            // given again from 0.
            for (QAbstractButton* r : have) delete r;
            const int columns = std::max(group->columns, 1);
            // Rounds up, and the grid fills column by column: 5 items in 2 columns need 3 rows, so
            // item 3 goes to row 0 of column 1.
            const int rows = (group->count() + columns - 1) / columns;
            for (int i = 0; i < group->count(); ++i) {
                auto* r = new QRadioButton(qs(group->items()[i]), w);
                // The id is the item's index: idClicked passes it to userChoose, and the refresh
                // compares it with itemIndex.
                buttons->addButton(r, i);
                grid->addWidget(r, i % rows, i / rows);
            }
        }
        // An exclusive group will not let its checked button be cleared. Lifting the rule for the
        // loop allows an itemIndex that matches no button to leave all of them unchecked.
        buttons->setExclusive(false);
        for (QAbstractButton* r : buttons->buttons()) r->setChecked(buttons->id(r) == group->itemIndex());
        buttons->setExclusive(true);
        fw.updateCommon(*group, w);
    };
    return b;
}

}  // namespace

Bound buildProgressBar(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* bar = static_cast<ui::ProgressBar*>(&c);
    auto* w = new QProgressBar(parent);
    b.widget = w;
    b.refresh = [&fw, bar, w] {
        // The range must be set before the value, because QProgressBar ignores a value outside its
        // range: moving from 0–100 to 0–500 with position 300, the other order would lose the 300.
        w->setRange(bar->minimum(), bar->maximum());
        w->setValue(bar->position());
        fw.updateCommon(*bar, w);
    };
    return b;
}

// Each kind must be paired with the builder that casts to its class, since the static_casts in the
// builders do not check.
void addButtonBuilders(BuilderTable& table) {
    table.add(ui::ControlKind::ProgressBar, buildProgressBar);
    table.add(ui::ControlKind::Button, buildButton);
    table.add(ui::ControlKind::SpeedButton, buildButton);
    table.add(ui::ControlKind::CheckBox, buildCheckBox);
    table.add(ui::ControlKind::RadioButton, buildRadioButton);
    table.add(ui::ControlKind::RadioGroup, buildRadioGroup);
}

}  // namespace desktop
