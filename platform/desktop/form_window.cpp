#include "platform/desktop/form_window.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/desktop/builders.h"
#include "platform/desktop/grid_model.h"
#include "platform/desktop/keys.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/menu.h"

namespace desktop {

namespace {

QString shortcutText(const ui::Shortcut& s) {
    if (s.empty()) return {};
    int k = static_cast<int>(s.key);
    if (s.key >= ui::Key::F1 && s.key <= ui::Key::F12) k = Qt::Key_F1 + k - static_cast<int>(ui::Key::F1);
    QKeyCombination combo(static_cast<Qt::Key>(k));
    Qt::KeyboardModifiers m;
    if (s.shift.ctrl) m |= Qt::ControlModifier;
    if (s.shift.shift) m |= Qt::ShiftModifier;
    if (s.shift.alt) m |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(m, combo.key())).toString(QKeySequence::NativeText);
}

// The caret is at the end of the text with nothing selected: typing appends, as the layer types.
bool typingAtEnd(QWidget* w) {
    if (QLineEdit* e = lineEditOf(w)) return e->cursorPosition() == e->text().size() && !e->hasSelectedText();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->textCursor().atEnd() && !m->textCursor().hasSelection();
    return true;
}

}  // namespace

namespace {
bool exiting = false;
}  // namespace

bool FormWindow::processEnding() { return exiting; }

FormWindow::FormWindow(QtBackEnd& backEnd, ui::Form& form) : backEnd_(backEnd), form_(form) {
    // Marked at the exit before anything made earlier goes (a back end or an application held in a static).
    static const bool watched = (std::atexit([] { exiting = true; }), true);
    (void)watched;
    window_ = std::make_unique<QWidget>();
    auto* box = new QVBoxLayout(window_.get());
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (form.mainMenu) {
        menuBar_ = new QMenuBar(window_.get());
        box->setMenuBar(menuBar_);
        buildMenu(*form.mainMenu, menuBar_);
    }
    window_->installEventFilter(this);
    // A form taller than its window scrolls.
    scroll_ = new QScrollArea(window_.get());
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(false);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->installEventFilter(this);
    QObject::connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { pinToolBars(); });
    build(form, window_.get());
    scroll_->setWidget(client_);
    box->addWidget(scroll_);
    refreshAll();
    fitToForm();
}

FormWindow::~FormWindow() {
    // The controls may be gone already: nothing may read them while the widgets go. The grids' models stop
    // reading their controls (a view given no model would take Qt's shared empty one, gone at the exit).
    alive_ = false;
    for (QTableView* view : window_->findChildren<QTableView*>())
        if (auto* model = dynamic_cast<GridModel*>(view->model())) model->detach();
    if (exiting) {
        (void)window_.release();  // Qt's statics may be gone: the process ends without taking the widgets apart
        return;
    }
    window_.reset();
}

QWidget* FormWindow::widget(const ui::Control& c) const {
    auto it = bound_.find(&c);
    return it == bound_.end() ? nullptr : it->second.widget;
}

void FormWindow::build(ui::Control& c, QWidget* parent) {
    Bound b = builders().find(c.controlKind())(*this, c, parent);
    bound_[&c] = b;
    if (c.asForm()) client_ = b.widget;
    watched_[b.widget] = &c;
    b.widget->installEventFilter(this);
    if (c.focusable()) b.widget->setFocusPolicy(Qt::StrongFocus);
    for (ui::Control* k : c.children()) build(*k, b.container ? b.container : b.widget);
}

void FormWindow::userDispatch(ui::Control& c, const std::function<void()>& step) {
    act([&] { form_.application().dispatch(step); }, &c);
}

void FormWindow::wireKeys(ui::Control& c, QWidget* w) {
    watched_[w] = &c;
    w->installEventFilter(this);
}

void FormWindow::updateCommon(ui::Control& c, QWidget* w) {
    if (!c.asForm() && !dynamic_cast<ui::TabSheet*>(&c)) w->setVisible(c.visible());
    w->setEnabled(c.enabled());
    w->setToolTip(c.showHint ? qs(c.hint) : QString());
    w->setCursor(c.cursor == ui::Cursor::HandPoint   ? Qt::PointingHandCursor
                 : c.cursor == ui::Cursor::HourGlass ? Qt::WaitCursor
                                                     : Qt::ArrowCursor);
    QFont font = QApplication::font();
    if (!c.font.name.empty()) font.setFamily(qs(c.font.name));
    if (c.font.size > 0) font.setPointSize(c.font.size);
    font.setBold(c.font.bold);
    font.setItalic(c.font.italic);
    font.setUnderline(c.font.underline);
    w->setFont(font);
    QPalette pal = QApplication::palette();
    pal.setColor(QPalette::Text, qcolor(c.font.color));
    pal.setColor(QPalette::WindowText, qcolor(c.font.color));
    pal.setColor(QPalette::ButtonText, qcolor(c.font.color));
    // Input controls paint their field, the rest their face; the usual faces stay the style's own.
    const bool field = c.isInput() || dynamic_cast<ui::StringGrid*>(&c) || dynamic_cast<ui::DBGrid*>(&c);
    if (field) {
        pal.setColor(QPalette::Base, qcolor(c.color));
    } else if (c.color != ui::clBtnFace && !dynamic_cast<ui::ButtonControl*>(&c)) {
        auto* label = dynamic_cast<ui::Label*>(&c);
        if (!label || !label->transparent) {
            pal.setColor(QPalette::Window, qcolor(c.color));
            w->setAutoFillBackground(true);
        }
    }
    w->setPalette(pal);
}

void FormWindow::refresh(ui::Control& c) {
    // A hidden window is brought in step once, when it is shown again, whatever changed meanwhile.
    if (!window_->isVisible()) {
        if (!syncing_) stale_ = true;
        return;
    }
    auto it = bound_.find(&c);
    if (it == bound_.end()) {
        // A control added after the window was built.
        refreshAll();
        return;
    }
    const bool wasHidden = it->second.widget->isHidden();
    const bool was = syncing_;
    syncing_ = true;
    show(it->second, c);
    syncing_ = was;
    if (wasHidden != it->second.widget->isHidden()) relayout();
    if (menuBar_) refreshMenuBar();
}

bool FormWindow::adopt() {
    // The form announces neither new controls nor gone ones: its tree holds the live ones.
    std::set<const ui::Control*> live;
    std::vector<ui::Control*> newcomers;
    std::function<void(ui::Control&)> walk = [&](ui::Control& c) {
        live.insert(&c);
        if (!bound_.count(&c)) return newcomers.push_back(&c);  // built with its children
        for (ui::Control* k : c.children()) walk(*k);
    };
    walk(form_);
    bool changed = !newcomers.empty();
    for (auto it = bound_.begin(); it != bound_.end();) {
        if (live.count(it->first)) {
            ++it;
            continue;
        }
        std::erase_if(watched_, [&](const auto& w) { return w.second == it->first; });
        QWidget* w = it->second.widget;
        if (auto* view = qobject_cast<QTableView*>(w)) view->setModel(nullptr);
        if (auto* combo = qobject_cast<QComboBox*>(w))
            if (auto* items = dynamic_cast<GridModel*>(combo->model())) items->detach();
        w->hide();
        w->deleteLater();
        it = bound_.erase(it);
        changed = true;
    }
    for (ui::Control* c : newcomers) {
        const Bound& parent = bound_.at(c->parent());
        build(*c, parent.container ? parent.container : parent.widget);
    }
    return changed;
}

void FormWindow::refreshAll() {
    bool reshaped = adopt();
    // Changes made while the window was hidden may have shown or hidden controls: then its rows are laid out
    // again.
    std::vector<std::pair<QWidget*, bool>> hidden;
    if (std::exchange(stale_, false))
        for (auto& [control, b] : bound_) hidden.emplace_back(b.widget, b.widget->isHidden());
    const bool was = syncing_;
    syncing_ = true;
    for (auto& [control, b] : bound_) show(b, *control);
    syncing_ = was;
    for (const auto& [w, wasHidden] : hidden) reshaped = reshaped || w->isHidden() != wasHidden;
    if (menuBar_) refreshMenuBar();
    if (reshaped) relayout();
}

void FormWindow::show(const Bound& b, const ui::Control& c) {
    // Reading a control may make it announce a change (a lookup box walks its list): not read twice at once.
    if (!refreshing_.insert(&c).second) return;
    try {
        b.refresh();
    } catch (...) {
        refreshing_.erase(&c);
        throw;
    }
    refreshing_.erase(&c);
}

void FormWindow::focus(ui::Control* c) {
    QWidget* w = c ? widget(*c) : nullptr;
    if (!w || w->hasFocus()) return;
    const bool was = syncing_;
    syncing_ = true;
    w->setFocus(Qt::OtherFocusReason);
    // A form taller than its window brings the focused control into view.
    // (not under the tool bars that stay at its top)
    if (scroll_ && w != client_) scroll_->ensureWidgetVisible(w, 50, pinnedHeight() + 10);
    syncing_ = was;
}

// Menus

namespace {

ui::MenuItem* itemOf(QAction* a) { return static_cast<ui::MenuItem*>(a->data().value<void*>()); }

void showState(QAction* a) {
    ui::MenuItem& item = *itemOf(a);
    QString text = qs(item.caption);
    if (!item.shortcut.empty()) text += "\t" + shortcutText(item.shortcut);
    a->setText(text);
    a->setVisible(item.visible);
    a->setEnabled(item.enabled);
    a->setCheckable(item.checked);
    a->setChecked(item.checked);
}

}  // namespace

void FormWindow::buildMenu(ui::MenuItem& item, QWidget* into) {
    for (ui::MenuItem* sub : item.items()) {
        QAction* a = nullptr;
        if (sub->caption == "-") {
            a = new QAction(into);
            a->setSeparator(true);
        } else if (!sub->items().empty()) {
            auto* menu = new QMenu(into);
            buildMenu(*sub, menu);
            QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
                for (QAction* k : menu->actions()) showState(k);
            });
            a = menu->menuAction();
        } else {
            a = new QAction(into);
            // The shortcut is the form's: its key goes through the form's key handling.
            QObject::connect(a, &QAction::triggered, into, [this, sub] { act([sub] { sub->userClick(); }); });
        }
        a->setData(QVariant::fromValue<void*>(sub));
        into->addAction(a);
        if (!a->isSeparator()) showState(a);
    }
}

void FormWindow::refreshMenuBar() {
    for (QAction* a : menuBar_->actions()) showState(a);
}

void FormWindow::popup(ui::Control& c) {
    ui::PopupMenu* menu = c.popupMenu;
    act([&] { menu->userPopup(c); });
    QMenu shown;
    buildMenu(*menu, &shown);
    if (!shown.actions().isEmpty()) shown.exec(QCursor::pos());
}

// Events

void FormWindow::act(const std::function<void()>& step, const ui::Control* on) {
    if (!userStep()) return;
    // The widget may belong to a control gone since the last look at the form.
    if (on && adopt() && !bound_.count(on)) return;
    backEnd_.guarded(step);
    if (alive_) refreshAll();
}

bool FormWindow::keyPress(ui::Control& c, QWidget* w, QKeyEvent& e) {
    const ui::Key key = toKey(e);
    const ui::ShiftState shift = toShift(e.modifiers());
    // Keys go to the focused control: the form follows a focus it missed.
    if (c.focusable() && form_.activeControl() != &c) act([&] { c.userFocus(); });
    bool through = true;
    if (key != ui::Key::None) act([&] { through = c.userKeyDown(key, shift); });
    if (!through) return true;
    if (key == ui::Key::Tab) {
        act([&] { form_.application().dispatch([&] { form_.selectNext(&c, !shift.shift); }); });
        return true;
    }
    if (key == ui::Key::Enter && dynamic_cast<ui::Button*>(&c)) {
        act([&] { c.userClick(); });
        return true;
    }
    const char32_t ch = typedChar(e);
    auto* text = dynamic_cast<ui::TextControl*>(&c);
    auto* combo = dynamic_cast<ui::ComboBox*>(&c);
    auto* mask = dynamic_cast<ui::MaskEdit*>(&c);
    QLineEdit* line = lineEditOf(w);
    // The key the form's and the control's handlers leave of a typed one (0: they took it).
    auto leftByHandlers = [&](char32_t typed) {
        char32_t left = 0;
        auto own = std::move(c.onKeyPress);
        c.onKeyPress = [&](char32_t& k) {
            if (own) own(k);
            left = k;
            k = 0;
        };
        act([&] { c.userKeyPress(typed); });
        c.onKeyPress = std::move(own);
        if (left != 0 && form_.conventions.marksModified && c.isInput() && c.followsConventions)
            form_.modified = true;
        return left;
    };
    // A mask edit types on its positions at the caret: a character takes the next position it fits (over a
    // selection, which is blanked first), Backspace and Delete blank a position and keep the literals.
    const bool maskKey = ch == '\b' || ch >= 32 || (ch == 0 && key == ui::Key::Delete);
    if (mask && line && !mask->editMask().empty() && maskKey && !mask->readOnly) {
        const char32_t k = ch == 0 ? 127 : leftByHandlers(ch);
        if (k == 0) return true;
        const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        const int end = line->hasSelectedText() ? line->selectionEnd() : start;
        auto [after, caret] = mask->typedAt(start, end, k == '.' && mask->numeric ? U',' : k);
        act([&] { form_.application().dispatch([&] { mask->userEditText(after); }); });
        if (mask->text() == after) line->setCursorPosition(caret);
        return true;
    }
    if (ch == 0) return false;
    // Enter and Escape at the end of a text, and every key of a list-only combo box, are the layer's to type.
    const bool layerTypes = text && ((ch < 32 && ch != '\b' && typingAtEnd(w)) ||
                                     (combo && combo->style == ui::ComboStyle::DropDownList));
    if (!text || layerTypes) {
        act([&] { c.userKeyPress(ch); });
        return layerTypes;
    }
    // The handlers see the key, then the widget types what they left (over a selection, at the caret, undoably)
    // and its textEdited brings the text to the control.
    const bool wasModified = form_.modified;
    char32_t left = leftByHandlers(ch);
    if (left == 0) return true;
    if (text->numeric && left == '.') left = ',';
    // A number has one decimal comma: typing it again moves the caret to the decimals.
    if (text->numeric && left == ',' && line) {
        const QString t = line->text();
        const int from = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        const int to = line->hasSelectedText() ? line->selectionEnd() : from;
        const int comma = t.indexOf(QLatin1Char(','));
        if (comma >= 0 && (comma < from || comma >= to)) {
            line->setCursorPosition(comma + 1);
            form_.modified = wasModified;
            return true;
        }
    }
    if (left == ch) return false;
    const QString typed = QString::fromUcs4(&left, 1);
    if (line) {
        line->insert(typed);
        emit line->textEdited(line->text());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        memo->insertPlainText(typed);
    }
    return true;
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!alive_) return false;
    if (scroll_ && watched == scroll_->viewport()) {
        if (event->type() == QEvent::Resize) fitClient();
        return false;
    }
    if (watched == window_.get()) {
        if (event->type() == QEvent::Show && stale_) refreshAll();
        if (event->type() == QEvent::Close && !hiding && !quiet) {
            event->ignore();
            act([this] { form_.application().dispatch([this] { form_.close(); }); });
            return true;
        }
        if (event->type() == QEvent::WindowActivate) act([this] { form_.application().userActivate(form_); });
        return false;
    }
    auto it = watched_.find(watched);
    if (it == watched_.end()) return false;
    ui::Control& c = *it->second;
    auto* w = static_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::Resize:
            if (auto b = bound_.find(&c); b != bound_.end() && b->second.container == w) {
                measured_.clear();
                layout(c, w->rect(), true);
            }
            return false;
        default: break;
    }
    if (!userStep()) return false;
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // The widget may belong to a control gone since the last look at the form.
            if (adopt() && !watched_.count(watched)) return false;
            break;
        default: return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            // A key the focused control's widget left alone (Shift, say) travels up to its parents' widgets: it
            // is that control's, and must not take the focus to the container around it.
            for (QWidget* f = QApplication::focusWidget(); f && f != w; f = f->parentWidget())
                if (auto o = watched_.find(f); o != watched_.end() && o->second != &c) return false;
            return keyPress(c, w, static_cast<QKeyEvent&>(*event));
        }
        case QEvent::FocusIn:
            if (c.focusable() && form_.activeControl() != &c) act([&] { c.userFocus(); });
            return false;
        case QEvent::MouseButtonPress: {
            auto& m = static_cast<QMouseEvent&>(*event);
            act([&] {
                c.userMouseDown(toButton(m.button()), toShift(m.modifiers()), m.position().x(), m.position().y());
            });
            if (m.button() == Qt::RightButton && c.popupMenu) popup(c);
            return false;
        }
        case QEvent::MouseButtonRelease: {
            // A label has no widget signal for a click: a left button released over it is one.
            auto& m = static_cast<QMouseEvent&>(*event);
            if (c.controlKind() == ui::ControlKind::Label && m.button() == Qt::LeftButton &&
                w->rect().contains(m.position().toPoint()) && c.enabledInChain())
                act([&] { c.userClick(); });
            return false;
        }
        case QEvent::MouseButtonDblClick:
            if (!dynamic_cast<ui::StringGrid*>(&c)) act([&] { c.userDblClick(); });
            return false;
        case QEvent::MouseMove: {
            // Dragging a splitter resizes the control aligned before it on the same side.
            auto* splitter = dynamic_cast<ui::Splitter*>(&c);
            auto& m = static_cast<QMouseEvent&>(*event);
            if (!splitter || !(m.buttons() & Qt::LeftButton) || !c.parent()) return false;
            const std::vector<ui::Control*>& kids = c.parent()->children();
            auto at = std::find(kids.begin(), kids.end(), &c);
            auto before = std::find_if(std::make_reverse_iterator(at), kids.rend(),
                                       [&](ui::Control* k) { return k->align == c.align && k->visible(); });
            if (before == kids.rend()) return false;
            QWidget* target = widget(**before);
            const bool across = c.align == ui::Align::Top || c.align == ui::Align::Bottom;
            const bool far = c.align == ui::Align::Right || c.align == ui::Align::Bottom;
            const int pos = across ? m.position().y() : m.position().x();
            const int size = (across ? target->height() : target->width()) + (far ? -pos : pos);
            (across ? (*before)->bounds.height : (*before)->bounds.width) = std::max(size, splitter->minSize);
            relayout();
            return true;
        }
        default: return false;
    }
}

}  // namespace desktop
