/*
 * Measures the Qt widgets of a form and turns each reading problem into a line of text.
 * layoutFaults() draws the form, checks it, then brings the other visible pages to the front in
 * turn and checks again; layoutFaultsAsShown() is one such check. It walks the control tree for
 * overlaps, cut texts and controls outside their holder, gathering input fields and labels on the
 * way. Then it looks at what is in sight at both ends of the scroll range, and last it measures
 * the gathered labels against the fields.
 */
#include "platform/desktop/layout_check.h"

#include <cmath>
#include <functional>

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QWidget>

#include "platform/desktop/form_window.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"
#include "platform/ui/controls.h"

namespace desktop {

namespace {

// The page controls on the control, at any depth.
std::vector<ui::PageControl*> pageControlsOf(ui::Control& c) {
    std::vector<ui::PageControl*> found;
    for (ui::Control* k : c.children()) {
        if (auto* pages = dynamic_cast<ui::PageControl*>(k)) found.push_back(pages);
        for (ui::PageControl* p : pageControlsOf(*k)) found.push_back(p);
    }
    return found;
}

// The gap between two rectangles (0 when they touch or overlap).
double gap(const QRect& a, const QRect& b) {
    // QRect's right() and bottom() are the last pixel inside, hence the -1. With a 10x10 at (0,0)
    // and b at (15,22), dx is 15-9-1 = 5 and dy is 22-9-1 = 12, so the gap is 13.
    const int dx = std::max({0, b.left() - a.right() - 1, a.left() - b.right() - 1});
    const int dy = std::max({0, b.top() - a.bottom() - 1, a.top() - b.bottom() - 1});
    return std::hypot(dx, dy);
}

std::string describe(const QRect& r) {
    return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height()) + ")";
}

// The width a text takes as drawn (accelerator marks left out, the widest of its lines).
int textWidth(const QFontMetrics& fm, const QString& text) {
    // The huge rectangle keeps the text from wrapping, so only its own line breaks count; the flag
    // makes "&Salva" measure as "Salva".
    return fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::TextShowMnemonic, text).width();
}

// What of the widget's own text does not fit in it: its caption, title, column titles or value. Empty when all
// of it shows.
// A long text in a field the user types in scrolls there, as names and descriptions do; amounts, numbers, dates
// and values the user only reads are shown whole.
bool runsOn(const QLineEdit* line) {
    // True when the text may scroll. "Via Roma 12" in a writable field that is not right-aligned
    // may; "1.234,50" and "12/05/2024" may not, as they hold nothing but characters of this
    // pattern.
    static const QRegularExpression shownWhole("^[-+]?[0-9.,/: %]*$");
    return !line->isReadOnly() && !(line->alignment() & Qt::AlignRight) && !shownWhole.match(line->text()).hasMatch();
}

// The widget takes the first branch that fits its type and has something to show; one that fits
// none gives an empty list. Widths come from the fonts and style in force, so the same form can
// pass on one machine and not on another.
std::vector<std::string> cutTexts(QWidget* w) {
    std::vector<std::string> cut;
    const QFontMetrics fm(w->font());
    auto fault = [&](const std::string& what, const QString& text, int need, int room) {
        cut.push_back(what + " \"" + text.toStdString() + "\" needs " + std::to_string(need) + " points and has " +
                      std::to_string(room));
    };
    if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
        const int room = label->contentsRect().width();
        // A wrapping label is judged by height: its width is given, and the lines it breaks into
        // must fit under each other.
        if (label->wordWrap()) {
            const int need = label->heightForWidth(label->width());
            if (need > label->height()) fault("the caption", label->text(), need, label->height());
        } else if (const int need = textWidth(fm, label->text()); need > room) {
            fault("the caption", label->text(), need, room);
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty()) {
        // Room the button needs besides its text: indicator and spacing for check boxes and radio
        // buttons, two thirds of the style's margin for push buttons (a margin of 4 gives 8 / 3 =
        // 2), then the icon. Other buttons start from 0.
        int chrome = 0;
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            chrome = w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                     w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
        else if (qobject_cast<QPushButton*>(w))
            chrome = 2 * w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w) / 3;
        if (!button->icon().isNull()) chrome += button->iconSize().width() + 4;
        const int need = textWidth(fm, button->text()) + chrome;
        if (need > w->width()) fault("the caption", button->text(), need, w->width());
    } else if (auto* box = qobject_cast<QGroupBox*>(w); box && !box->title().isEmpty()) {
        const int need = textWidth(fm, box->title()) + 12;
        if (need > w->width()) fault("the title", box->title(), need, w->width());
    } else if (auto* line = qobject_cast<QLineEdit*>(w); line && !line->text().isEmpty() &&
                                                         line->echoMode() == QLineEdit::Normal &&
                                                         !runsOn(line)) {
        const int room = line->contentsRect().width() - line->textMargins().left() - line->textMargins().right() - 4;
        const int need = QFontMetrics(line->font()).horizontalAdvance(line->text());
        if (need > room) fault("the value", line->text(), need, room);
    } else if (auto* table = qobject_cast<QTableView*>(w); table && table->model()) {
        QHeaderView* header = table->horizontalHeader();
        // Without a header there are no titles to check, and the cell values are passed over too.
        if (header->isHidden()) return cut;
        QFont bold = header->font();  // the current cell's column title is drawn in bold
        bold.setBold(true);
        const QFontMetrics hm(bold);
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int col = 0; col < table->model()->columnCount(); ++col) {
            if (header->isSectionHidden(col) || header->sectionSize(col) < 8) continue;  // hidden by its width
            const QString title = table->model()->headerData(col, Qt::Horizontal).toString();
            if (title.trimmed().isEmpty()) {
                cut.push_back("column " + std::to_string(col + 1) + " shows no title");
                continue;
            }
            const int need = hm.horizontalAdvance(title) + margin;
            if (need > header->sectionSize(col)) fault("the column title", title, need, header->sectionSize(col));
        }
        // Amounts (right-aligned) and dates of the rows in sight are shown whole; other text may run on.
        const QFontMetrics cm(table->font());
        const int cellMargin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        static const QRegularExpression date("^\\d{2}/\\d{2}/\\d{4}( \\d{2}[.:]\\d{2}([.:]\\d{2})?)?$");
        // At most the first 40 rows are read, which bounds the work on a long grid. A GridModel
        // that has not counted its rows does so at this call.
        const int rows = std::min(table->model()->rowCount(), 40);
        for (int col = 0; col < table->model()->columnCount(); ++col) {
            if (header->isSectionHidden(col) || header->sectionSize(col) < 8) continue;
            for (int row = 0; row < rows; ++row) {
                const QModelIndex at = table->model()->index(row, col);
                const QString text = at.data(Qt::DisplayRole).toString();
                if (text.isEmpty()) continue;
                const auto align = Qt::Alignment(at.data(Qt::TextAlignmentRole).toInt());
                if (!(align & Qt::AlignRight) && !date.match(text).hasMatch()) continue;
                const int need = cm.horizontalAdvance(text) + cellMargin;
                if (need > header->sectionSize(col)) {
                    fault("the value in column \"" + table->model()->headerData(col, Qt::Horizontal).toString().toStdString() +
                              "\"",
                          text, need, header->sectionSize(col));
                    break;
                }
            }
        }
    }
    return cut;
}

// The controls the user reaches without moving anything: in the visible part of the window, as it opens.
QRect visibleArea(QScrollArea* scroll, QWidget* client) {
    // The result is in the client's coordinates, so it moves as the page scrolls: a 600x400
    // viewport scrolled down by 120 gives (0,120 600x400). Without a scroll area the whole client
    // counts as visible.
    if (!scroll) return client->rect();
    return QRect(client->mapFrom(scroll->viewport(), QPoint(0, 0)), scroll->viewport()->size());
}

}  // namespace

std::vector<std::string> layoutFaults(ui::Form& form) {
    renderForm(form);
    std::vector<std::string> faults = layoutFaultsAsShown(form);
    // Every other page of its page controls too, each shown in turn.
    for (ui::PageControl* pages : pageControlsOf(form)) {
        // Kept to be put back at the end; the first check has already covered this page, so the
        // loop skips it.
        ui::TabSheet* active = pages->activePage();
        for (ui::TabSheet* sheet : pages->pages()) {
            if (sheet == active || !sheet->tabVisible()) continue;
            pages->setActivePage(sheet);
            renderForm(form);
            for (std::string& f : layoutFaultsAsShown(form)) faults.push_back(std::move(f));
        }
        pages->setActivePage(active);
    }
    renderForm(form);
    return faults;
}

// Throws std::logic_error when the form runs on another back end, as there are then no widgets to
// measure. A form without a window gets one from window().
std::vector<std::string> layoutFaultsAsShown(ui::Form& form) {
    auto* backEnd = dynamic_cast<QtBackEnd*>(&form.application().backEnd());
    if (!backEnd) throw std::logic_error("form " + form.name() + " does not run on the desktop back end");
    FormWindow& window = backEnd->window(form);
    QWidget* client = window.widget(form);
    std::vector<std::string> faults;
    std::string where = form.name();
    // Adds the page in front of each showing page control that has several, giving a prefix such
    // as "Form1 (Sheet2): ".
    for (ui::PageControl* pages : pageControlsOf(form))
        if (pages->pageCount() > 1 && pages->activePage() && pages->showing())
            where += " (" + pages->activePage()->name() + ")";
    where += ": ";
    // isVisibleTo() asks whether the widget would show if the client did, so the check also works
    // on a window that is not on screen.
    auto shown = [&](const ui::Control& c) {
        QWidget* w = window.widget(c);
        return w && (w == client || w->isVisibleTo(client));
    };
    // In the form's coordinates.
    auto rectOf = [&](const ui::Control& c) {
        // A label and its field may sit in different containers, so their places can be compared
        // only after this mapping.
        QWidget* w = window.widget(c);
        return QRect(w->mapTo(client, QPoint(0, 0)), w->size());
    };

    std::vector<const ui::Control*> fields;
    std::vector<const ui::Label*> labels;
    // Takes one container at a time, since geometry() is relative to the parent widget and can be
    // compared only between siblings. fields and labels fill up over the whole form and are
    // complete only when the walk has ended.
    std::function<void(const ui::Control&)> walk = [&](const ui::Control& parent) {
        std::vector<const ui::Control*> kids;
        for (const ui::Control* k : parent.children())
            if (shown(*k)) kids.push_back(k);
        for (size_t i = 0; i < kids.size(); ++i) {
            const ui::Control& a = *kids[i];
            const QRect ra = window.widget(a)->geometry();
            // Inside its container: nothing cut off.
            QWidget* holder = window.widget(a)->parentWidget();
            if (holder && !holder->rect().contains(ra))
                faults.push_back(where + a.name() + " " + describe(ra) + " lies outside " + parent.name() + " " +
                                 describe(holder->rect()));
            // Starting at i + 1 takes each pair once: three siblings give 0-1, 0-2 and 1-2. Edges
            // that merely touch do not intersect.
            for (size_t j = i + 1; j < kids.size(); ++j) {
                const ui::Control& b = *kids[j];
                const QRect rb = window.widget(b)->geometry();
                if (ra.intersects(rb))
                    faults.push_back(where + a.name() + " " + describe(ra) + " overlaps " + b.name() + " " +
                                     describe(rb));
            }
            for (const std::string& text : cutTexts(window.widget(a)))
                faults.push_back(where + a.name() + ": " + text);
            if (a.isInput()) fields.push_back(&a);
            if (auto* label = dynamic_cast<const ui::Label*>(&a); label && label->focusControl) labels.push_back(label);
            walk(a);
        }
    };
    walk(form);
    // Everything in sight at the designed size, the window scrolled to its top as it opens; a tool bar stays in
    // sight when the form scrolls.
    QScrollArea* scroll = window.scrollArea();
    QScrollBar* bar = scroll ? scroll->verticalScrollBar() : nullptr;
    // Remembered so that the user's scroll position can be restored after both ends of the page
    // have been looked at.
    const int scrolled = bar ? bar->value() : 0;
    if (bar) bar->setValue(0);
    const QRect visible = visibleArea(scroll, client);
    std::function<void(const ui::Control&)> inSight = [&](const ui::Control& parent) {
        for (const ui::Control* k : parent.children()) {
            if (!shown(*k)) continue;
            const QRect r = rectOf(*k);
            if (!visible.contains(r)) {
                faults.push_back(where + k->name() + " " + describe(r) + " lies outside the visible area " +
                                 describe(visible));
                continue;  // its controls with it
            }
            inSight(*k);
        }
    };
    inSight(form);
    // At the far end a tool bar must have moved along with the view. In a 400 high view of a 700
    // high page the scroll bar goes to 300; a tool bar still at y 0 is then outside 300 to 699 and
    // is reported.
    if (bar && bar->maximum() > 0) {
        bar->setValue(bar->maximum());
        const QRect bottom = visibleArea(scroll, client);
        std::function<void(const ui::Control&)> bars = [&](const ui::Control& parent) {
            for (const ui::Control* k : parent.children()) {
                if (!shown(*k)) continue;
                if (k->controlKind() == ui::ControlKind::ToolBar && !bottom.contains(rectOf(*k)))
                    faults.push_back(where + "the tool bar " + k->name() + " scrolls out of sight with the page");
                else
                    bars(*k);
            }
        };
        bars(form);
    }
    if (bar) bar->setValue(scrolled);
    // The window scrolls up and down only: the form is as wide as it.
    if (client->width() > window.window().width())
        faults.push_back(where + "the controls take " + std::to_string(client->width()) +
                         " points of width in a window of " + std::to_string(window.window().width()));

    for (const ui::Label* label : labels) {
        const ui::Control& field = *label->focusControl;
        // The list holds shown labels only, but the control a label names may be hidden, and its
        // place then means nothing.
        if (!shown(field)) continue;
        const QRect rl = rectOf(*label);
        const QRect rf = rectOf(field);
        // Beside is wholly to the left with some height shared, above is wholly over it with some
        // width shared. A label (10,10 60x20) ends at x 69 and y 29; a field (80,8 120x24) starts
        // at x 80 and spans y 8 to 31, so the label is beside it.
        const bool beside = rl.right() < rf.left() && rl.top() <= rf.bottom() && rl.bottom() >= rf.top();
        const bool above = rl.bottom() < rf.top() && rl.left() <= rf.right() && rl.right() >= rf.left();
        if (!beside && !above)
            faults.push_back(where + label->name() + " " + describe(rl) + " is neither beside nor above " +
                             field.name() + " " + describe(rf));
        // In that example own is 80-69-1 = 10: another field at 9 is reported, one at 10 is not.
        const double own = gap(rl, rf);
        for (const ui::Control* other : fields)
            if (other != &field && gap(rl, rectOf(*other)) < own)
                faults.push_back(where + label->name() + " is nearer to " + other->name() + " than to " +
                                 field.name());
    }
    return faults;
}

}  // namespace desktop
