// Builders of the text family: labels, edits, memos, combo and colour boxes, lists, dates.
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/desktop/builders.h"
#include "platform/desktop/form_window.h"

namespace desktop {

namespace {

// Month and day names as the program's users read them.
const QLocale kItalian(QLocale::Italian, QLocale::Italy);

// A colour's sample, for the colour boxes.
QIcon swatch(ui::Color c) {
    QPixmap px(16, 12);
    px.fill(qcolor(c));
    // A one-pixel pen draws one pixel beyond the given width and height, so 15 by 11 frames
    // exactly the 16 by 12 pixels. The painter is a temporary that ends with this statement,
    // before the icon takes the pixmap.
    QPainter(&px).drawRect(0, 0, 15, 11);
    return QIcon(px);
}

// The value of a colour the box has no name for.
QString colourName(ui::Color c) { return qcolor(c).name().toUpper(); }

// A label sends nothing back, so all its work is in refresh. As in the other builders here, the
// closure keeps the window and the control by reference or pointer, so both must outlive the Bound
// returned.
Bound buildLabel(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* label = static_cast<ui::Label*>(&c);
    auto* w = new QLabel(parent);
    b.widget = w;
    b.refresh = [&fw, label, w] {
        // With a buddy Qt reads the accelerator mark itself: Alt and the letter focus the buddy.
        QWidget* buddy = label->focusControl && label->showAccelChar ? fw.widget(*label->focusControl) : nullptr;
        // The raw caption goes only to a label with a buddy. If the window has no widget for the
        // focus control, buddy is null and the shown form is used, as for a label that names no
        // field.
        const QString text = qs(buddy ? label->caption() : label->shownCaption());
        // A caption grown past its room (a value shown in a label) is given room: the window is laid out again.
        const bool grown = text != w->text() && !label->wordWrap && label->bounds.width <= 0 && w->isVisible() &&
                           w->fontMetrics().horizontalAdvance(text) > w->width();
        // Must follow the test above, which compares the new text with the one still on the
        // widget.
        w->setText(text);
        // The zero timer puts the layout off until control is back in the event loop, so it does
        // not run in the middle of this refresh. With w as context, the call is dropped if the
        // label is destroyed first.
        if (grown) QTimer::singleShot(0, w, [&fw] { fw.relayout(); });
        w->setBuddy(buddy);
        w->setWordWrap(label->wordWrap);
        // Beside the field it names, a label stands right-aligned in the column of labels.
        const ui::Control* f = label->focusControl;
        // Only a label and a field in the same parent, neither of them docked to a side, count as
        // a pair; any other label keeps its own alignment.
        const bool beside = f && f->parent() == label->parent() && f->align == ui::Align::None &&
                            label->align == ui::Align::None;
        w->setAlignment(beside ? Qt::AlignRight | Qt::AlignVCenter : qalign(label->alignment));
        fw.updateCommon(*label, w);
    };
    return b;
}

Bound buildMemo(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* memo = static_cast<ui::Memo*>(&c);
    auto dispatch = [&fw, &c](std::function<void()> step) { fw.userDispatch(c, std::move(step)); };
    auto* w = new QPlainTextEdit(parent);
    b.widget = w;
    QObject::connect(w, &QPlainTextEdit::textChanged, w, [&fw, memo, w, dispatch] {
        std::string t = w->toPlainText().toStdString();
        // textChanged also fires when refresh sets the text. By then the widget matches the
        // control, so the first test stops that echo; userStep is asked only about text that
        // really differs.
        if (t == memo->text() || !fw.userStep()) return;
        dispatch([memo, t] { memo->userEditText(t); });
    });
    b.refresh = [&fw, memo, w] {
        // Setting the text drops the caret, the selection and the undo history, so it is done only
        // when the control holds something else. After the user's own typing is accepted the two
        // agree and the caret stays put.
        if (w->toPlainText().toStdString() != memo->text()) {
            w->setPlainText(qs(memo->text()));
            w->moveCursor(QTextCursor::End);
        }
        w->setReadOnly(memo->readOnly);
        w->setLineWrapMode(memo->wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        fw.updateCommon(*memo, w);
    };
    return b;
}

// Two paths lead back to the control: an item picked from the list goes through userAct, typed
// text through userDispatch. Neither activated nor textEdited fires for changes made by code, so
// refresh needs no guard against its own.
Bound buildComboBox(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* combo = static_cast<ui::ComboBox*>(&c);
    auto dispatch = [&fw, &c](std::function<void()> step) { fw.userDispatch(c, std::move(step)); };
    auto user = [&fw, &c](std::function<void()> step) { fw.userAct(c, std::move(step)); };
    auto* w = new QComboBox(parent);
    b.widget = w;
    QObject::connect(w, &QComboBox::activated, w,
                     [combo, user](int i) { user([combo, i] { combo->userChoose(i); }); });
    b.refresh = [&fw, combo, w, dispatch] {
        const bool editable = combo->style != ui::ComboStyle::DropDownList;
        // A new QComboBox is not editable, so the first refresh of an editable style passes
        // through here too. Qt creates a line edit each time editing is turned on and deletes it
        // when turned off, so keys and signal are wired at each switch and never twice on the same
        // line edit.
        if (w->isEditable() != editable) {
            w->setEditable(editable);
            if (editable) {
                fw.wireKeys(*combo, w->lineEdit());
                QObject::connect(w->lineEdit(), &QLineEdit::textEdited, w,
                                 [combo, dispatch](const QString& t) {
                                     dispatch([combo, s = t.toStdString()] { combo->userEditText(s); });
                                 });
            }
        }
        QStringList items;
        for (const std::string& i : combo->items()) items << qs(i);
        QStringList shown;
        for (int i = 0; i < w->count(); ++i) shown << w->itemText(i);
        // Refilling loses the current item and any typed text, so the list is rebuilt only when
        // its texts or their order differ.
        if (items != shown) {
            w->clear();
            w->addItems(items);
        }
        w->setMaxVisibleItems(combo->dropDownCount);
        w->setCurrentIndex(combo->itemIndex());
        // Comes after the index, because choosing an index writes that item's text into the line
        // edit. With itemIndex -1 and the text "Ro", no item is current and the box still shows
        // "Ro".
        if (editable && w->currentText().toStdString() != combo->text()) w->setEditText(qs(combo->text()));
        fw.updateCommon(*combo, w);
    };
    return b;
}

Bound buildEdit(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* text = static_cast<ui::TextControl*>(&c);
    auto dispatch = [&fw, &c](std::function<void()> step) { fw.userDispatch(c, std::move(step)); };
    auto* w = new QLineEdit(parent);
    b.widget = w;
    // Both are null when the control is not of that type; refresh uses them to apply the caret
    // rule and the password echo only where they belong.
    auto* mask = dynamic_cast<ui::MaskEdit*>(&c);
    auto* edit = dynamic_cast<ui::Edit*>(&c);
    // Whatever the widget's editing keys did (typing over a selection, Delete, a paste, an undo) reaches the
    // control as the user's edit; one it refuses shows the control's text again.
    QObject::connect(w, &QLineEdit::textEdited, w, [text, dispatch](const QString& t) {
        // The step gets its own copy of the text, since t is a reference that is good only during
        // the signal.
        dispatch([text, s = t.toStdString()] { text->userEditText(s); });
    });
    b.refresh = [&fw, text, w, mask, edit] {
        if (w->text().toStdString() != text->text()) {
            w->setText(qs(text->text()));
            // A mask edit's caret stands on the first blank position.
            if (mask) {
                // For "12/__/____" the first blank is at 3, so the caret stands before the month;
                // with no blank left it goes to the end.
                int blank = w->text().indexOf('_');
                w->setCursorPosition(blank < 0 ? w->text().size() : blank);
            }
        }
        w->setReadOnly(text->readOnly);
        // Each of these resets the caret, so only on a change.
        const int maxLength = text->maxLength > 0 ? text->maxLength : 32767;
        // A maxLength of zero or less means no limit of the control's own, and Qt's default of
        // 32767 is used.
        if (w->maxLength() != maxLength) w->setMaxLength(maxLength);
        if (w->alignment() != qalign(text->alignment)) w->setAlignment(qalign(text->alignment));
        // A nonzero passwordChar only switches the echo on; the character that hides the text is
        // the style's, not this one.
        const auto echo = edit && edit->passwordChar ? QLineEdit::Password : QLineEdit::Normal;
        if (w->echoMode() != echo) w->setEchoMode(echo);
        fw.updateCommon(*text, w);
    };
    return b;
}

Bound buildColorBox(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* colours = static_cast<ui::ColorBox*>(&c);
    auto user = [&fw, &c](std::function<void()> step) { fw.userAct(c, std::move(step)); };
    auto* w = new QComboBox(parent);
    w->setMaxVisibleItems(16);
    b.widget = w;
    QObject::connect(w, &QComboBox::activated, w, [colours, w, user](int i) {
        // The colour is read from the item's data, not from its position, because the extra colour
        // at the end has no place in the control's entries.
        auto k = static_cast<ui::Color>(w->itemData(i).toUInt());
        user([colours, k] { colours->userChoose(k); });
    });
    // The colours the box offers, under their names (a colour without one shows its value), and a selected
    // colour it does not offer after them.
    auto shown = std::make_shared<std::vector<ui::ColorEntry>>();
    // The list last shown is kept behind a shared pointer, so it lasts from one refresh to the
    // next and copies of this closure share it.
    b.refresh = [&fw, colours, w, shown] {
        const auto& entries = colours->entries();
        const bool same = shown->size() == entries.size() &&
                          std::equal(entries.begin(), entries.end(), shown->begin(), [](const auto& a, const auto& b) {
                              return a.color == b.color && a.name == b.name;
                          });
        // Two things force a refill: changed entries, or a selected colour with no item. With red
        // and blue offered, selecting green adds it third; going back to red leaves it there, and
        // selecting yellow then refills the list with yellow in its place.
        if (!same || w->findData(colours->selected()) < 0) {
            *shown = entries;
            w->clear();
            for (const ui::ColorEntry& e : entries)
                w->addItem(swatch(e.color), e.name.empty() ? colourName(e.color) : qs(e.name), e.color);
            if (w->findData(colours->selected()) < 0)
                w->addItem(swatch(colours->selected()), colourName(colours->selected()), colours->selected());
        }
        w->setCurrentIndex(w->findData(colours->selected()));
        fw.updateCommon(*colours, w);
    };
    return b;
}

Bound buildListBox(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* list = static_cast<ui::ListBox*>(&c);
    auto user = [&fw, &c](std::function<void()> step) { fw.userAct(c, std::move(step)); };
    auto* w = new QListWidget(parent);
    b.widget = w;
    auto* checks = dynamic_cast<ui::CheckListBox*>(&c);
    QObject::connect(w, &QListWidget::itemPressed, w, [list, w, user](QListWidgetItem* item) {
        // The row is worked out at once, so the step holds no pointer to an item that a refresh
        // may delete when it clears the list.
        user([list, i = w->row(item)] { list->userChoose(i); });
    });
    if (checks)
        QObject::connect(w, &QListWidget::itemChanged, w, [&fw, checks, w, user](QListWidgetItem* item) {
            const int i = w->row(item);
            // itemChanged fires for a new text as well as a new tick, and for changes made by
            // code. Comparing with the control's state lets through only a real difference, so one
            // click toggles once.
            if (!fw.syncing() && (item->checkState() == Qt::Checked) != checks->checked(i))
                user([checks, i] { checks->userToggle(i); });
        });
    b.refresh = [&fw, list, checks, w] {
        // Only a different count rebuilds the items; with the same count the loop below writes the
        // new texts over the old ones in place.
        if (w->count() != list->count()) {
            w->clear();
            for (const std::string& i : list->items()) w->addItem(qs(i));
        }
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = w->item(i);
            item->setText(qs(list->items()[i]));
            item->setSelected(list->selected(i) || i == list->itemIndex());
            if (checks) item->setCheckState(checks->checked(i) ? Qt::Checked : Qt::Unchecked);
        }
        w->setSelectionMode(list->multiSelect ? QAbstractItemView::MultiSelection
                                              : QAbstractItemView::SingleSelection);
        // NoUpdate moves the current row alone; without it this call would change the selection
        // that the loop has just set.
        if (list->itemIndex() >= 0) w->setCurrentRow(list->itemIndex(), QItemSelectionModel::NoUpdate);
        fw.updateCommon(*list, w);
    };
    return b;
}

Bound buildDateTimePicker(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* picker = static_cast<ui::DateTimePicker*>(&c);
    auto user = [&fw, &c](std::function<void()> step) { fw.userAct(c, std::move(step)); };
    QDateTimeEdit* w = nullptr;
    // The widget's class is chosen once, when it is built; a kind changed later would not replace
    // it.
    if (picker->kind == ui::DateTimeKind::Time) {
        w = new QTimeEdit(parent);
        w->setDisplayFormat(picker->format.empty() ? "HH:mm:ss" : qs(picker->format));
    } else {
        w = new QDateEdit(parent);
        w->setCalendarPopup(true);
        w->setDisplayFormat(picker->format.empty() ? "dd/MM/yyyy" : qs(picker->format));
    }
    w->setLocale(kItalian);
    b.widget = w;
    QObject::connect(w, &QDateTimeEdit::dateTimeChanged, w, [&fw, picker, user](const QDateTime& d) {
        // Unlike activated or clicked, dateTimeChanged also fires when code sets the value, so
        // syncing() is what keeps such a change from being taken as the user's choice.
        if (!fw.syncing()) user([picker, d] { picker->userChoose(fromQt(d)); });
    });
    b.refresh = [&fw, picker, w] {
        QDateTime d = toQt(picker->dateTime());
        // If the control holds 14:30 on another day and the widget stands on 01/01/2000, d becomes
        // 01/01/2000 14:30. The comparison below then turns on the time alone.
        if (picker->kind == ui::DateTimeKind::Time) d.setDate(w->date());  // a time edit keeps its own day
        if (w->dateTime() != d) w->setDateTime(d);
        fw.updateCommon(*picker, w);
    };
    return b;
}

Bound buildMonthCalendar(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* calendar = static_cast<ui::MonthCalendar*>(&c);
    auto user = [&fw, &c](std::function<void()> step) { fw.userAct(c, std::move(step)); };
    auto* w = new QCalendarWidget(parent);
    w->setLocale(kItalian);
    w->setGridVisible(true);
    w->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    b.widget = w;
    // clicked comes only from the mouse, not from setSelectedDate, so refresh needs no guard here.
    // The control receives a date built from year, month and day, with no time taken from the
    // widget.
    QObject::connect(w, &QCalendarWidget::clicked, w, [calendar, user](QDate d) {
        user([calendar, d] { calendar->userChoose(os::encodeDate(d.year(), d.month(), d.day())); });
    });
    b.refresh = [&fw, calendar, w] {
        w->setSelectedDate(toQt(calendar->date()).date());
        fw.updateCommon(*calendar, w);
    };
    return b;
}

}  // namespace

// Each builder casts its control with static_cast, unchecked, so a kind must be paired with the
// builder that expects its class.
void addTextBuilders(BuilderTable& table) {
    table.add(ui::ControlKind::Label, buildLabel);
    table.add(ui::ControlKind::Memo, buildMemo);
    table.add(ui::ControlKind::ComboBox, buildComboBox);
    table.add(ui::ControlKind::Edit, buildEdit);
    table.add(ui::ControlKind::ColorBox, buildColorBox);
    table.add(ui::ControlKind::ListBox, buildListBox);
    table.add(ui::ControlKind::DateTimePicker, buildDateTimePicker);
    table.add(ui::ControlKind::MonthCalendar, buildMonthCalendar);
}

}  // namespace desktop
