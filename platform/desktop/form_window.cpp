#include "platform/desktop/form_window.h"

#include <cstdlib>
#include <algorithm>
#include <set>

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/desktop/grid_model.h"
#include "platform/desktop/keys.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/menu.h"

namespace desktop {

namespace {

constexpr int kMargin = 8;
constexpr int kSpacing = 6;
// Month and day names as the program's users read them.
const QLocale kItalian(QLocale::Italian, QLocale::Italy);

QString qs(const std::string& s) { return QString::fromStdString(s); }

QColor qcolor(ui::Color c) { return QColor(ui::redOf(c), ui::greenOf(c), ui::blueOf(c)); }

QDateTime toQt(os::DateTime d) {
    os::DateParts p = os::decode(d);
    return {QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.millisecond)};
}

os::DateTime fromQt(const QDateTime& d) {
    return os::encodeDateTime(d.date().year(), d.date().month(), d.date().day(), d.time().hour(), d.time().minute(),
                              d.time().second(), d.time().msec());
}

QPixmap decode(const ui::Picture& p) {
    QPixmap px;
    if (!p.empty()) px.loadFromData(p.bytes.data(), static_cast<uint>(p.bytes.size()));
    return px;
}

Qt::Alignment qalign(ui::TextAlign a) {
    switch (a) {
        case ui::TextAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
        case ui::TextAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
        case ui::TextAlign::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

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

// The text broken into lines at blanks so that each fits the width (a word longer than it keeps a line).
QString wrapped(const QFontMetrics& fm, const QString& text, int width) {
    QStringList lines;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && fm.horizontalAdvance(lines.back() + ' ' + word) <= width)
            lines.back() += ' ' + word;
        else
            lines << word;
    }
    return lines.join('\n');
}

// The colours a colour box offers.
const ui::Color kColours[] = {ui::clBlack,  ui::clMaroon,  ui::clGreen,      ui::clNavy, ui::clPurple, ui::clGray,
                              ui::clSilver, ui::clRed,     ui::clLime,       ui::clBlue, ui::clYellow, ui::clAqua,
                              ui::clWhite,  ui::clSkyBlue, ui::clMoneyGreen, ui::clCream};

QIcon swatch(ui::Color c) {
    QPixmap px(16, 12);
    px.fill(qcolor(c));
    QPainter(&px).drawRect(0, 0, 15, 11);
    return QIcon(px);
}

QString colourName(ui::Color c) { return qcolor(c).name().toUpper(); }

// Widgets whose text the user types: the line edit of an edit or an editable combo box.
QLineEdit* lineEditOf(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e;
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
    return nullptr;
}

// The caret is at the end of the text with nothing selected: typing appends, as the layer types.
bool typingAtEnd(QWidget* w) {
    if (QLineEdit* e = lineEditOf(w)) return e->cursorPosition() == e->text().size() && !e->hasSelectedText();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->textCursor().atEnd() && !m->textCursor().hasSelection();
    return true;
}

bool dataAware(const ui::Control& c) {
    return dynamic_cast<const ui::DBEdit*>(&c) || dynamic_cast<const ui::DBMemo*>(&c) ||
           dynamic_cast<const ui::DBRichEdit*>(&c) || dynamic_cast<const ui::DBComboBox*>(&c);
}

bool isContainer(const ui::Control& c) {
    return const_cast<ui::Control&>(c).asForm() || dynamic_cast<const ui::Panel*>(&c) ||
           dynamic_cast<const ui::GroupBox*>(&c) || dynamic_cast<const ui::ToolBar*>(&c) ||
           dynamic_cast<const ui::TabSheet*>(&c);
}

// Controls that take a whole row when they flow: containers and wide controls.
bool takesRow(const ui::Control& c) {
    return isContainer(c) || dynamic_cast<const ui::PageControl*>(&c) || dynamic_cast<const ui::Memo*>(&c) ||
           dynamic_cast<const ui::StringGrid*>(&c) || dynamic_cast<const ui::DBGrid*>(&c) ||
           dynamic_cast<const ui::RadioGroup*>(&c);
}

// A string grid's cells; further fixed rows and the fixed columns show grey.
class StringGridSource : public GridSource {
public:
    explicit StringGridSource(const ui::StringGrid& grid) : grid_(grid) {}
    int rows() const override { return std::max(grid_.rowCount() - header(), 0); }
    int columns() const override { return grid_.colCount(); }
    QString title(int col) const override { return header() ? qs(grid_.cell(col, 0)) : QString(); }
    QString text(int row, int col) const override { return qs(grid_.cell(col, row + header())); }
    QColor background(int row, int col) const override {
        return row + header() < grid_.fixedRows || col < grid_.fixedCols ? QApplication::palette().button().color()
                                                                         : QColor();
    }

private:
    int header() const { return std::min(grid_.fixedRows, 1); }
    const ui::StringGrid& grid_;
};

// A DB grid's cells, read on demand: a row other than the current one is peeked at (the query does not move,
// so nothing is posted and no event runs), and its texts kept until the grid changes.
class DBGridSource : public GridSource {
public:
    explicit DBGridSource(const ui::DBGrid& grid) : grid_(grid) {}
    int rows() const override { return open() ? grid_.dataSet()->recordCount() : 0; }
    int columns() const override { return static_cast<int>(grid_.shownColumns().size()); }
    QString title(int col) const override { return qs(grid_.shownColumns().at(col).title); }
    QString text(int row, int col) const override {
        if (!open()) return {};
        db::Query& q = *grid_.dataSet();
        if (row + 1 == q.recNo()) return qs(grid_.cellStyle(col).text);
        if (auto it = cache_.find(row); it != cache_.end()) return it->second.value(col);
        QStringList texts;
        reading_ = true;
        try {
            q.peekRecord(row + 1, [&] {
                for (int c = 0; c < columns(); ++c) texts << qs(grid_.cellStyle(c).text);
            });
        } catch (const std::exception&) {
            texts.clear();
        }
        reading_ = false;
        cache_[row] = texts;
        return texts.value(col);
    }
    // The grid's notices while it reads a row are its own moves.
    bool reading() const { return reading_; }
    void forget() { cache_.clear(); }

private:
    bool open() const { return grid_.dataSet() && grid_.dataSet()->active(); }
    const ui::DBGrid& grid_;
    mutable std::map<int, QStringList> cache_;
    mutable bool reading_ = false;
};

// A table view as the grids show: read only, no row numbers, one selection.
QTableView* gridView(ui::Control& c, QWidget* parent) {
    auto* w = new QTableView(parent);
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    w->verticalHeader()->hide();
    w->verticalHeader()->setDefaultSectionSize(w->fontMetrics().height() + 6);
    return w;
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
    build(form, window_.get());
    box->addWidget(client_);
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
    Bound b = make(c, parent);
    bound_[&c] = b;
    if (c.asForm()) client_ = b.widget;
    watched_[b.widget] = &c;
    b.widget->installEventFilter(this);
    if (c.focusable()) b.widget->setFocusPolicy(Qt::StrongFocus);
    for (ui::Control* k : c.children()) build(*k, b.container ? b.container : b.widget);
}

void FormWindow::wireKeys(ui::Control& c, QWidget* w) {
    watched_[w] = &c;
    w->installEventFilter(this);
}

FormWindow::Bound FormWindow::make(ui::Control& c, QWidget* parent) {
    Bound b;
    auto dispatch = [this, &c](std::function<void()> step) { act([&] { form_.application().dispatch(step); }, &c); };
    auto user = [this, &c](std::function<void()> step) { act(step, &c); };

    if (c.asForm()) {
        auto* w = new QWidget(parent);
        b.widget = b.container = w;
        b.refresh = [this, w] {
            window_->setWindowTitle(qs(form_.caption()));
            updateCommon(form_, w);
        };
    } else if (auto* label = dynamic_cast<ui::Label*>(&c)) {
        auto* w = new QLabel(parent);
        b.widget = w;
        b.refresh = [this, label, w] {
            w->setText(qs(label->caption()));
            w->setWordWrap(label->wordWrap);
            w->setAlignment(qalign(label->alignment));
            updateCommon(*label, w);
        };
    } else if (auto* memo = dynamic_cast<ui::Memo*>(&c)) {
        auto* w = new QPlainTextEdit(parent);
        b.widget = w;
        QObject::connect(w, &QPlainTextEdit::textChanged, w, [this, memo, w, dispatch] {
            std::string t = w->toPlainText().toStdString();
            if (t == memo->text() || !userStep()) return;
            if (dataAware(*memo)) return refresh(*memo);  // as for a data-aware edit
            dispatch([memo, t] { memo->setText(t); });
        });
        b.refresh = [this, memo, w] {
            if (w->toPlainText().toStdString() != memo->text()) {
                w->setPlainText(qs(memo->text()));
                w->moveCursor(QTextCursor::End);
            }
            w->setReadOnly(memo->readOnly);
            w->setLineWrapMode(memo->wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
            updateCommon(*memo, w);
        };
    } else if (auto* combo = dynamic_cast<ui::ComboBox*>(&c)) {
        auto* w = new QComboBox(parent);
        b.widget = w;
        QObject::connect(w, &QComboBox::activated, w,
                         [combo, user](int i) { user([combo, i] { combo->userChoose(i); }); });
        b.refresh = [this, combo, w, dispatch] {
            const bool editable = combo->style != ui::ComboStyle::DropDownList;
            if (w->isEditable() != editable) {
                w->setEditable(editable);
                if (editable) {
                    wireKeys(*combo, w->lineEdit());
                    QObject::connect(w->lineEdit(), &QLineEdit::textEdited, w,
                                     [this, combo, dispatch](const QString& t) {
                                         if (dataAware(*combo)) return refresh(*combo);  // as for a data-aware edit
                                         dispatch([combo, s = t.toStdString()] { combo->setText(s); });
                                     });
                }
            }
            QStringList items;
            for (const std::string& i : combo->items()) items << qs(i);
            QStringList shown;
            for (int i = 0; i < w->count(); ++i) shown << w->itemText(i);
            if (items != shown) {
                w->clear();
                w->addItems(items);
            }
            w->setMaxVisibleItems(combo->dropDownCount);
            w->setCurrentIndex(combo->itemIndex());
            if (editable && w->currentText().toStdString() != combo->text()) w->setEditText(qs(combo->text()));
            updateCommon(*combo, w);
        };
    } else if (auto* text = dynamic_cast<ui::TextControl*>(&c)) {
        auto* w = new QLineEdit(parent);
        b.widget = w;
        auto* mask = dynamic_cast<ui::MaskEdit*>(&c);
        auto* edit = dynamic_cast<ui::Edit*>(&c);
        QObject::connect(w, &QLineEdit::textEdited, w, [this, text, dispatch](const QString& t) {
            // A data-aware edit's other changes (paste, Delete) would not reach the row: shown as refused.
            if (dataAware(*text)) return refresh(*text);
            dispatch([text, s = t.toStdString()] { text->setText(s); });
        });
        b.refresh = [this, text, w, mask, edit] {
            if (w->text().toStdString() != text->text()) {
                w->setText(qs(text->text()));
                // A mask edit's caret stands on the first blank position.
                if (mask) {
                    int blank = w->text().indexOf('_');
                    w->setCursorPosition(blank < 0 ? w->text().size() : blank);
                }
            }
            w->setReadOnly(text->readOnly);
            // Each of these resets the caret, so only on a change.
            const int maxLength = text->maxLength > 0 ? text->maxLength : 32767;
            if (w->maxLength() != maxLength) w->setMaxLength(maxLength);
            if (w->alignment() != qalign(text->alignment)) w->setAlignment(qalign(text->alignment));
            const auto echo = edit && edit->passwordChar ? QLineEdit::Password : QLineEdit::Normal;
            if (w->echoMode() != echo) w->setEchoMode(echo);
            updateCommon(*text, w);
        };
    } else if (auto* button = dynamic_cast<ui::ButtonControl*>(&c)) {
        QAbstractButton* w = nullptr;
        auto* push = dynamic_cast<ui::Button*>(&c);
        if (push) {
            w = new QPushButton(parent);
        } else {
            auto* tool = new QToolButton(parent);
            tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            tool->setFocusPolicy(Qt::NoFocus);
            w = tool;
        }
        b.widget = w;
        QObject::connect(w, &QAbstractButton::clicked, w, [button, user] { user([button] { button->userClick(); }); });
        b.refresh = [this, button, w] {
            const int room = button->bounds.width - 12;
            w->setText(button->wordWrap && room > 0 ? wrapped(w->fontMetrics(), qs(button->caption()), room)
                                                    : qs(button->caption()));
            QPixmap glyph = decode(button->glyph);
            w->setIcon(glyph.isNull() ? QIcon() : QIcon(glyph));
            if (auto* tool = qobject_cast<QToolButton*>(w))
                tool->setAutoRaise(static_cast<ui::SpeedButton*>(button)->flat);
            updateCommon(*button, w);
        };
    } else if (auto* check = dynamic_cast<ui::CheckBox*>(&c)) {
        auto* w = new QCheckBox(parent);
        b.widget = w;
        QObject::connect(w, &QCheckBox::clicked, w, [check, user] { user([check] { check->userClick(); }); });
        b.refresh = [this, check, w] {
            w->setText(qs(check->caption));
            w->setChecked(check->checked());
            updateCommon(*check, w);
        };
    } else if (auto* radio = dynamic_cast<ui::RadioButton*>(&c)) {
        auto* w = new QRadioButton(parent);
        w->setAutoExclusive(false);  // the layer unchecks the neighbours
        b.widget = w;
        QObject::connect(w, &QRadioButton::clicked, w, [radio, user] { user([radio] { radio->userClick(); }); });
        b.refresh = [this, radio, w] {
            w->setText(qs(radio->caption));
            w->setChecked(radio->checked());
            updateCommon(*radio, w);
        };
    } else if (auto* group = dynamic_cast<ui::RadioGroup*>(&c)) {
        auto* w = new QGroupBox(parent);
        auto* grid = new QGridLayout(w);
        auto* buttons = new QButtonGroup(w);
        b.widget = w;
        QObject::connect(buttons, &QButtonGroup::idClicked, w,
                         [group, user](int i) { user([group, i] { group->userChoose(i); }); });
        b.refresh = [this, group, w, grid, buttons] {
            w->setTitle(qs(group->caption));
            QList<QAbstractButton*> have = buttons->buttons();
            bool same = have.size() == group->count();
            for (int i = 0; same && i < group->count(); ++i) same = have[i]->text() == qs(group->items()[i]);
            if (!same) {
                for (QAbstractButton* r : have) delete r;
                const int columns = std::max(group->columns, 1);
                const int rows = (group->count() + columns - 1) / columns;
                for (int i = 0; i < group->count(); ++i) {
                    auto* r = new QRadioButton(qs(group->items()[i]), w);
                    buttons->addButton(r, i);
                    grid->addWidget(r, i % rows, i / rows);
                }
            }
            buttons->setExclusive(false);
            for (QAbstractButton* r : buttons->buttons()) r->setChecked(buttons->id(r) == group->itemIndex());
            buttons->setExclusive(true);
            updateCommon(*group, w);
        };
    } else if (auto* colours = dynamic_cast<ui::ColorBox*>(&c)) {
        auto* w = new QComboBox(parent);
        for (ui::Color k : kColours) w->addItem(swatch(k), colourName(k), k);
        b.widget = w;
        QObject::connect(w, &QComboBox::activated, w, [colours, w, user](int i) {
            auto k = static_cast<ui::Color>(w->itemData(i).toUInt());
            user([colours, k] { colours->userChoose(k); });
        });
        b.refresh = [this, colours, w] {
            int i = w->findData(colours->selected());
            if (i < 0) {
                w->addItem(swatch(colours->selected()), colourName(colours->selected()), colours->selected());
                i = w->count() - 1;
            }
            w->setCurrentIndex(i);
            updateCommon(*colours, w);
        };
    } else if (auto* list = dynamic_cast<ui::ListBox*>(&c)) {
        auto* w = new QListWidget(parent);
        b.widget = w;
        auto* checks = dynamic_cast<ui::CheckListBox*>(&c);
        QObject::connect(w, &QListWidget::itemPressed, w, [list, w, user](QListWidgetItem* item) {
            user([list, i = w->row(item)] { list->userChoose(i); });
        });
        if (checks)
            QObject::connect(w, &QListWidget::itemChanged, w, [this, checks, w, user](QListWidgetItem* item) {
                const int i = w->row(item);
                if (!syncing_ && (item->checkState() == Qt::Checked) != checks->checked(i))
                    user([checks, i] { checks->userToggle(i); });
            });
        b.refresh = [this, list, checks, w] {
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
            if (list->itemIndex() >= 0) w->setCurrentRow(list->itemIndex(), QItemSelectionModel::NoUpdate);
            updateCommon(*list, w);
        };
    } else if (auto* panel = dynamic_cast<ui::Panel*>(&c)) {
        auto* w = new QLabel(parent);  // a frame with its caption in the middle, the children over it
        w->setAlignment(Qt::AlignCenter);
        b.widget = b.container = w;
        b.refresh = [this, panel, w] {
            w->setText(qs(panel->caption));
            const bool raised = panel->bevelOuter == ui::Bevel::Raised;
            w->setFrameStyle(panel->bevelOuter == ui::Bevel::None
                                 ? QFrame::NoFrame
                                 : QFrame::Panel | (raised ? QFrame::Raised : QFrame::Sunken));
            updateCommon(*panel, w);
        };
    } else if (auto* box = dynamic_cast<ui::GroupBox*>(&c)) {
        auto* w = new QGroupBox(parent);
        b.widget = b.container = w;
        b.refresh = [this, box, w] {
            w->setTitle(qs(box->caption));
            updateCommon(*box, w);
        };
    } else if (auto* bar = dynamic_cast<ui::ToolBar*>(&c)) {
        auto* w = new QFrame(parent);
        w->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        b.widget = b.container = w;
        b.refresh = [this, bar, w] { updateCommon(*bar, w); };
    } else if (auto* status = dynamic_cast<ui::StatusBar*>(&c)) {
        auto* w = new QStatusBar(parent);
        w->setSizeGripEnabled(false);
        b.widget = w;
        b.refresh = [this, status, w] {
            QList<QLabel*> labels = w->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
            const std::vector<ui::StatusPanel> none;
            const std::vector<ui::StatusPanel>& panels = status->simplePanel ? none : status->panels;
            bool same = labels.size() == static_cast<qsizetype>(panels.size());
            for (size_t i = 0; same && i < panels.size(); ++i)
                same = labels[i]->text() == qs(panels[i].text) && labels[i]->width() == panels[i].width;
            if (!same) {
                qDeleteAll(labels);
                for (const ui::StatusPanel& p : panels) {
                    auto* l = new QLabel(qs(p.text), w);
                    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                    l->setFixedWidth(p.width);
                    w->addWidget(l);
                }
            }
            if (status->simplePanel)
                w->showMessage(qs(status->simpleText));
            else
                w->clearMessage();
            updateCommon(*status, w);
        };
    } else if (auto* splitter = dynamic_cast<ui::Splitter*>(&c)) {
        auto* w = new QFrame(parent);
        b.widget = w;
        b.refresh = [this, splitter, w] {
            const bool across = splitter->align == ui::Align::Top || splitter->align == ui::Align::Bottom;
            w->setCursor(across ? Qt::SplitVCursor : Qt::SplitHCursor);
            updateCommon(*splitter, w);
        };
    } else if (auto* pages = dynamic_cast<ui::PageControl*>(&c)) {
        auto* w = new QTabWidget(parent);
        b.widget = w;
        QObject::connect(w->tabBar(), &QTabBar::tabBarClicked, w, [this, pages, user](int i) {
            if (i < 0 || i >= pages->pageCount()) return;
            ui::TabSheet* page = pages->pages()[i];
            user([page, pages] { pages->userSelect(*page); });
            refresh(*pages);
        });
        b.refresh = [this, pages, w] {
            std::vector<ui::TabSheet*> sheets = pages->pages();
            for (int i = 0; i < static_cast<int>(sheets.size()); ++i) {
                QWidget* page = widget(*sheets[i]);
                if (!page) continue;
                if (w->indexOf(page) < 0) w->insertTab(i, page, qs(sheets[i]->caption));
                const int at = w->indexOf(page);
                w->setTabText(at, qs(sheets[i]->caption));
                w->setTabVisible(at, sheets[i]->tabVisible());
                if (pages->images && sheets[i]->imageIndex >= 0 &&
                    sheets[i]->imageIndex < static_cast<int>(pages->images->images.size())) {
                    w->setTabIcon(at, QIcon(decode(pages->images->images[sheets[i]->imageIndex])));
                    w->setIconSize(QSize(pages->images->width, pages->images->height));
                }
            }
            if (ui::TabSheet* active = pages->activePage())
                if (QWidget* page = widget(*active)) w->setCurrentWidget(page);
            updateCommon(*pages, w);
        };
    } else if (auto* sheet = dynamic_cast<ui::TabSheet*>(&c)) {
        auto* w = new QWidget(parent);
        b.widget = b.container = w;
        b.refresh = [this, sheet, w] {
            if (ui::PageControl* pages = sheet->pageControl()) refresh(*pages);
            updateCommon(*sheet, w);
        };
    } else if (auto* image = dynamic_cast<ui::Image*>(&c)) {
        auto* w = new QLabel(parent);
        b.widget = w;
        b.refresh = [this, image, w] {
            // Proportional: shrunk to the control's size, keeping its shape.
            QPixmap px = decode(image->picture);
            const QSize room(image->bounds.width, image->bounds.height);
            if (!px.isNull() && image->proportional && !room.isEmpty() &&
                (px.width() > room.width() || px.height() > room.height()))
                px = px.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            w->setPixmap(px);
            w->setScaledContents(image->stretch && !image->proportional);
            w->setAlignment(image->center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
            updateCommon(*image, w);
        };
    } else if (auto* picker = dynamic_cast<ui::DateTimePicker*>(&c)) {
        QDateTimeEdit* w = nullptr;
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
        QObject::connect(w, &QDateTimeEdit::dateTimeChanged, w, [this, picker, user](const QDateTime& d) {
            if (!syncing_) user([picker, d] { picker->userChoose(fromQt(d)); });
        });
        b.refresh = [this, picker, w] {
            QDateTime d = toQt(picker->dateTime());
            if (picker->kind == ui::DateTimeKind::Time) d.setDate(w->date());  // a time edit keeps its own day
            if (w->dateTime() != d) w->setDateTime(d);
            updateCommon(*picker, w);
        };
    } else if (auto* calendar = dynamic_cast<ui::MonthCalendar*>(&c)) {
        auto* w = new QCalendarWidget(parent);
        w->setLocale(kItalian);
        w->setGridVisible(true);
        w->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        b.widget = w;
        QObject::connect(w, &QCalendarWidget::clicked, w, [calendar, user](QDate d) {
            user([calendar, d] { calendar->userChoose(os::encodeDate(d.year(), d.month(), d.day())); });
        });
        b.refresh = [this, calendar, w] {
            w->setSelectedDate(toQt(calendar->date()).date());
            updateCommon(*calendar, w);
        };
    } else if (auto* grid = dynamic_cast<ui::StringGrid*>(&c)) {
        auto* w = gridView(c, parent);
        auto* model = new GridModel(std::make_unique<StringGridSource>(*grid), w);
        w->setModel(model);
        b.widget = w;
        // The first fixed row is the header: view rows start below it.
        auto header = [grid] { return std::min(grid->fixedRows, 1); };
        QObject::connect(w, &QTableView::clicked, w, [grid, user, header](const QModelIndex& i) {
            user([&] { grid->userSelect(i.column(), i.row() + header()); });
        });
        QObject::connect(w, &QTableView::doubleClicked, w, [grid, user, header](const QModelIndex& i) {
            user([&] { grid->userDblClickCell(i.column(), i.row() + header()); });
        });
        b.refresh = [this, grid, w, model, header] {
            model->reload();
            w->horizontalHeader()->setVisible(header() > 0);
            for (int col = 0; col < grid->colCount(); ++col)
                w->setColumnWidth(
                    col, col < static_cast<int>(grid->colWidths.size()) ? grid->colWidths[col] : grid->defaultColWidth);
            w->setSelectionBehavior(grid->rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
            if (grid->row() >= header()) w->setCurrentIndex(model->index(grid->row() - header(), grid->col()));
            updateCommon(*grid, w);
        };
    } else if (auto* lookup = dynamic_cast<ui::DBLookupComboBox*>(&c)) {
        auto* w = new QComboBox(parent);
        b.widget = w;
        QObject::connect(w, &QComboBox::activated, w,
                         [lookup, user](int i) { user([lookup, i] { lookup->userChoose(i + 1); }); });
        b.refresh = [this, lookup, w] {
            QStringList items;
            for (const std::string& i : lookup->listItems()) items << qs(i);
            QStringList shown;
            for (int i = 0; i < w->count(); ++i) shown << w->itemText(i);
            if (items != shown) {
                w->clear();
                w->addItems(items);
            }
            w->setMaxVisibleItems(lookup->dropDownRows);
            w->setCurrentIndex(lookup->text().empty() ? -1 : w->findText(qs(lookup->text())));
            updateCommon(*lookup, w);
        };
    } else if (auto* dbImage = dynamic_cast<ui::DBImage*>(&c)) {
        auto* w = new QLabel(parent);
        b.widget = w;
        b.refresh = [this, dbImage, w] {
            w->setPixmap(decode(dbImage->picture));
            w->setScaledContents(dbImage->stretch);
            w->setAlignment(dbImage->center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
            updateCommon(*dbImage, w);
        };
    } else if (auto* navigator = dynamic_cast<ui::DBNavigator*>(&c)) {
        auto* w = new QWidget(parent);
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        static const char* const glyphs[] = {"|◀", "◀", "▶", "▶|", "+", "−", "▲", "✓", "✗", "↻"};
        std::vector<QToolButton*> buttons;
        for (int i = 0; i < 10; ++i) {
            auto* button = new QToolButton(w);
            button->setText(QString::fromUtf8(glyphs[i]));
            button->setFocusPolicy(Qt::NoFocus);
            row->addWidget(button);
            buttons.push_back(button);
            QObject::connect(button, &QToolButton::clicked, w, [navigator, user, i] {
                user([navigator, i] { navigator->userClickButton(static_cast<ui::NavButton>(i)); });
            });
        }
        b.widget = w;
        b.refresh = [this, navigator, w, buttons] {
            for (int i = 0; i < 10; ++i) {
                const auto nav = static_cast<ui::NavButton>(i);
                buttons[i]->setVisible(navigator->visibleButtons.count(nav) > 0);
                buttons[i]->setEnabled(navigator->buttonEnabled(nav));
                buttons[i]->setToolTip(i < static_cast<int>(navigator->hints.size()) ? qs(navigator->hints[i])
                                                                                     : QString());
            }
            updateCommon(*navigator, w);
        };
    } else if (auto* dbGrid = dynamic_cast<ui::DBGrid*>(&c)) {
        auto* w = gridView(c, parent);
        auto* source = new DBGridSource(*dbGrid);
        auto* model = new GridModel(std::unique_ptr<GridSource>(source), w);
        w->setModel(model);
        b.widget = w;
        QObject::connect(w, &QTableView::clicked, w, [dbGrid, user](const QModelIndex& i) {
            const ui::ShiftState shift = toShift(QApplication::keyboardModifiers());
            user([&] { dbGrid->userClickRow(i.row() + 1, shift); });
        });
        QObject::connect(w, &QTableView::doubleClicked, w,
                         [dbGrid, user](const QModelIndex& i) { user([&] { dbGrid->userDblClickRow(i.row() + 1); }); });
        QObject::connect(w->horizontalHeader(), &QHeaderView::sectionClicked, w,
                         [dbGrid, user](int col) { user([&] { dbGrid->userTitleClick(col); }); });
        b.refresh = [this, dbGrid, w, model, source] {
            if (source->reading()) return;
            source->forget();
            model->reload();
            const std::vector<ui::GridColumn> columns = dbGrid->shownColumns();
            for (int col = 0; col < static_cast<int>(columns.size()); ++col) w->setColumnWidth(col, columns[col].width);
            w->setSelectionBehavior(dbGrid->rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
            db::Query* q = dbGrid->dataSet();
            if (q && q->active() && q->recNo() > 0)
                w->setCurrentIndex(model->index(q->recNo() - 1, std::max(dbGrid->selectedIndex, 0)));
            updateCommon(*dbGrid, w);
        };
    } else {
        // A control kind this window does not know: an empty area of its size, holding its children.
        auto* w = new QWidget(parent);
        b.widget = b.container = w;
        b.refresh = [this, &c, w] { updateCommon(c, w); };
    }
    return b;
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
    const bool reshaped = adopt();
    const bool was = syncing_;
    syncing_ = true;
    for (auto& [control, b] : bound_) show(b, *control);
    syncing_ = was;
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
    if (ch == 0) return false;
    auto* text = dynamic_cast<ui::TextControl*>(&c);
    auto* combo = dynamic_cast<ui::ComboBox*>(&c);
    // A data-aware edit takes a change only as typed at its end (the layer offers no other edit that puts the
    // row in edit state), so its caret goes there first.
    if (text && dataAware(c) && !typingAtEnd(w)) {
        if (QLineEdit* line = lineEditOf(w)) line->end(false);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) memo->moveCursor(QTextCursor::End);
    }
    const bool layerTypes = text && (typingAtEnd(w) || dynamic_cast<ui::MaskEdit*>(&c) ||
                                     (combo && combo->style == ui::ComboStyle::DropDownList));
    if (!text || layerTypes) {
        act([&] { c.userKeyPress(ch); });
        return layerTypes;
    }
    // Inside the text the layer, which types at the end, cannot apply the key: the handlers see it, then the
    // widget types what they left, and its textEdited brings the text to the control.
    char32_t left = 0;
    auto own = std::move(c.onKeyPress);
    c.onKeyPress = [&](char32_t& k) {
        if (own) own(k);
        left = k;
        k = 0;
    };
    act([&] { c.userKeyPress(ch); });
    c.onKeyPress = std::move(own);
    if (left == 0) return true;
    if (form_.conventions.marksModified && c.isInput() && c.followsConventions) form_.modified = true;
    if (text->numeric && left == '.') left = ',';
    if (left == ch) return false;
    const QString typed = QString::fromUcs4(&left, 1);
    if (QLineEdit* line = lineEditOf(w)) {
        line->insert(typed);
        emit line->textEdited(line->text());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        memo->insertPlainText(typed);
    }
    return true;
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!alive_) return false;
    if (watched == window_.get()) {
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
            if (auto b = bound_.find(&c); b != bound_.end() && b->second.container == w) layout(c, w->rect(), true);
            return false;
        default: break;
    }
    if (!userStep()) return false;
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // The widget may belong to a control gone since the last look at the form.
            if (adopt() && !watched_.count(watched)) return false;
            break;
        default: return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress: return keyPress(c, w, static_cast<QKeyEvent&>(*event));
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

// Layout

QSize FormWindow::preferred(const ui::Control& c, int width) {
    QWidget* w = widget(c);
    QSize hint = w ? w->sizeHint() : QSize(80, 24);
    int pw = hint.width();
    int ph = hint.height();
    const int line = QLineEdit().sizeHint().height();
    if (auto* pages = dynamic_cast<const ui::PageControl*>(&c)) {
        pw = width;
        int inner = 0;
        for (ui::TabSheet* s : pages->pages()) inner = std::max(inner, neededHeight(*s, width - 8));
        ph = inner + static_cast<const QTabWidget*>(w)->tabBar()->sizeHint().height() + 8;
    } else if (dynamic_cast<const ui::ToolBar*>(&c)) {
        pw = width;
        ph = std::max(neededHeight(c, width), line + 8);
    } else if (isContainer(c)) {
        pw = width;
        const int title = dynamic_cast<const ui::GroupBox*>(&c) ? w->fontMetrics().height() + 4 : 0;
        ph = std::max(neededHeight(c, width - 4) + title + 4, line + 8);
    } else if (dynamic_cast<const ui::Label*>(&c)) {
        ph = std::max(ph, line);
    } else if (dynamic_cast<const ui::Memo*>(&c)) {
        pw = 320;
        ph = 90;
    } else if (dynamic_cast<const ui::TextControl*>(&c) || dynamic_cast<const ui::DateTimePicker*>(&c)) {
        pw = std::max(pw, 160);
        ph = line;
    } else if (dynamic_cast<const ui::ListBox*>(&c)) {
        pw = 180;
        ph = 100;
    } else if (dynamic_cast<const ui::StringGrid*>(&c) || dynamic_cast<const ui::DBGrid*>(&c)) {
        auto* table = static_cast<const QTableView*>(w);
        pw = 4 + table->horizontalHeader()->length();
        ph = 4 + (table->horizontalHeader()->isVisible() ? table->horizontalHeader()->sizeHint().height() : 0) +
             std::min(table->model()->rowCount(), 8) * table->verticalHeader()->defaultSectionSize();
        if (table->model()->rowCount() > 8) pw += table->verticalScrollBar()->sizeHint().width();
    } else if (dynamic_cast<const ui::Splitter*>(&c)) {
        pw = ph = 4;
    } else if (auto* image = dynamic_cast<const ui::Image*>(&c)) {
        QPixmap px = decode(image->picture);
        pw = px.isNull() ? 100 : px.width();
        ph = px.isNull() ? 100 : px.height();
    }
    if (c.bounds.width > 0) pw = c.bounds.width;
    if (c.bounds.height > 0) ph = c.bounds.height;
    if (width > 0 && c.bounds.width <= 0) pw = std::min(pw, width);
    return {pw, ph};
}

int FormWindow::neededHeight(const ui::Control& c, int width) { return layout(c, QRect(0, 0, width, 0), false); }

int FormWindow::layout(const ui::Control& c, const QRect& whole, bool apply) {
    auto b = bound_.find(&c);
    if (b == bound_.end() || !b->second.container) return 0;
    QRect area = whole;
    if (auto* box = qobject_cast<QGroupBox*>(b->second.container))
        area.adjust(2, box->fontMetrics().height() + 2, -2, -2);
    if (auto* frame = qobject_cast<QFrame*>(b->second.container))
        area = area.marginsRemoved(frame->contentsMargins())
                   .adjusted(frame->frameWidth(), frame->frameWidth(), -frame->frameWidth(), -frame->frameWidth());
    const QPoint origin = area.topLeft();
    auto place = [&](ui::Control* k, QRect r) {
        if (apply) widget(*k)->setGeometry(r.normalized());
    };
    std::vector<ui::Control*> kids;
    for (ui::Control* k : c.children())
        if (k->visible() && widget(*k) && !dynamic_cast<ui::TabSheet*>(k)) kids.push_back(k);

    int fixed = 0;  // the height taken by top and bottom controls
    int side = 0;   // the height left, right and client controls ask for
    for (ui::Align align : {ui::Align::Top, ui::Align::Bottom, ui::Align::Left, ui::Align::Right, ui::Align::Client}) {
        for (ui::Control* k : kids) {
            if (k->align != align) continue;
            QSize s = preferred(*k, area.width());
            switch (align) {
                case ui::Align::Top:
                    place(k, {area.left(), area.top(), area.width(), s.height()});
                    area.setTop(area.top() + s.height());
                    fixed += s.height();
                    break;
                case ui::Align::Bottom:
                    place(k, {area.left(), area.bottom() - s.height() + 1, area.width(), s.height()});
                    area.setBottom(area.bottom() - s.height());
                    fixed += s.height();
                    break;
                case ui::Align::Left:
                    place(k, {area.left(), area.top(), s.width(), area.height()});
                    area.setLeft(area.left() + s.width());
                    side = std::max(side, s.height());
                    break;
                case ui::Align::Right:
                    place(k, {area.right() - s.width() + 1, area.top(), s.width(), area.height()});
                    area.setRight(area.right() - s.width());
                    side = std::max(side, s.height());
                    break;
                case ui::Align::Client:
                    place(k, area);
                    side = std::max(side, s.height());
                    break;
                case ui::Align::None: break;
            }
        }
    }

    // The rest: at their bounds when they have them, else flowing in declaration order, a label starting
    // each row so that labels and the fields after them line up.
    const int margin = dynamic_cast<const ui::ToolBar*>(&c) ? 2 : kMargin;
    int labelWidth = 0;
    std::vector<ui::Control*> flow;
    int extent = 0;
    for (ui::Control* k : kids) {
        if (k->align != ui::Align::None) continue;
        if (k->bounds.width > 0 && k->bounds.height > 0) {
            place(k, {origin.x() + k->bounds.left, origin.y() + k->bounds.top, k->bounds.width, k->bounds.height});
            extent = std::max(extent, k->bounds.top + k->bounds.height + margin);
            continue;
        }
        flow.push_back(k);
        if (dynamic_cast<ui::Label*>(k)) labelWidth = std::max(labelWidth, std::min(preferred(*k, 0).width(), 200));
    }
    const int left = area.left() + margin;
    const int right = area.left() + std::max(area.width(), 2 * margin + 1) - margin;
    int x = left;
    int y = area.top() + margin;
    int rowHeight = 0;
    bool rowTaken = false;  // nothing more goes into this row: a wide control, or a label and its field
    int labelled = 0;       // controls in a row that a label started
    for (ui::Control* k : flow) {
        QSize s = preferred(*k, right - left);
        const bool label = dynamic_cast<ui::Label*>(k) && !dynamic_cast<const ui::ToolBar*>(&c);
        if (label) s.setWidth(labelWidth);
        if (takesRow(*k) && k->bounds.width <= 0) s.setWidth(right - left);
        if (x > left && (label || rowTaken || takesRow(*k) || x + s.width() > right)) {
            y += rowHeight + kSpacing;
            x = left;
            rowHeight = 0;
            labelled = 0;
        }
        place(k, {x, y, s.width(), s.height()});
        x += s.width() + kSpacing;
        rowHeight = std::max(rowHeight, s.height());
        if (label || labelled) ++labelled;
        rowTaken = takesRow(*k) || labelled == 2;
    }
    if (!flow.empty()) extent = std::max(extent, y + rowHeight + margin - area.top());
    return fixed + std::max(side, extent);
}

void FormWindow::relayout() {
    for (auto& [control, b] : bound_)
        if (b.container) layout(*control, b.container->rect(), true);
}

void FormWindow::fitToForm() {
    int width = form_.clientWidth > 0 ? form_.clientWidth : form_.bounds.width > 0 ? form_.bounds.width : 640;
    int height = form_.clientHeight > 0    ? form_.clientHeight
                 : form_.bounds.height > 0 ? form_.bounds.height
                                           : neededHeight(form_, width);
    client_->setMinimumSize(0, 0);
    const int menu = menuBar_ ? menuBar_->sizeHint().height() : 0;
    window_->resize(width, height + menu);
    const bool fixed = form_.borderStyle != ui::BorderStyle::Sizeable;
    if (fixed) window_->setFixedSize(width, height + menu);
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint;
    if (form_.borderStyle == ui::BorderStyle::None) flags = Qt::Window | Qt::FramelessWindowHint;
    if (form_.borderIcons.systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (form_.borderIcons.minimize) flags |= Qt::WindowMinimizeButtonHint;
    if (form_.borderIcons.maximize) flags |= Qt::WindowMaximizeButtonHint;
    if (form_.borderIcons.help) flags |= Qt::WindowContextHelpButtonHint;
    window_->setWindowFlags(flags);
}

}  // namespace desktop
