// How a form's window places its controls.
//
// Aligned controls take their side of the container (top, bottom, left, right, then the client area), those
// across the top and bottom as low as their own controls allow. The others are laid out in rows, in reading
// order, above the left, right and client controls:
// - a label and the field it names (its focus control) make one row: the labels right-aligned in one column,
//   the fields lined up after it; a field no label names sits in the field column alone; tool buttons created
//   right after a field stand beside it (one above the other when the field is tall enough);
// - a check box or radio button has a row of its own, lined up with the fields;
// - buttons (and navigators) next to each other share a row, across the columns;
// - a label that names nothing is a line of text across the columns;
// - containers, page controls, grids and radio groups are blocks across the whole width, with their own layout
//   inside.
// Runs of rows between blocks go into one, two or three columns: the fewest that fit the container's height
// (the blocks shrinking as much as they can when that is not enough), and at most eight rows to a column where
// the width allows. Where a label and a field cannot stand side by side, the label goes above it. A form still
// too tall scrolls. Sizes a control gives are kept as far as the room allows (a container too low for its
// controls grows); positions are the layout's, so nothing overlaps.
#include <algorithm>
#include <numeric>

#include <QApplication>
#include <QStyle>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include "platform/desktop/form_window.h"
#include "platform/ui/db_controls.h"

namespace desktop {

namespace {

constexpr int kMargin = 8;
constexpr int kSpacing = 6;      // between rows, and between a label and its field
constexpr int kColumnGap = 18;   // between columns of rows
constexpr int kMaxColumns = 3;
constexpr int kMaxLabelWidth = 240;
constexpr int kNarrowestField = 100;
constexpr int kWidestCombo = 240;
constexpr size_t kRowsPerColumn = 8;  // more rows in a run go into columns where the width allows

enum class Role { Field, Check, Button, Text, Block };

Role roleOf(const ui::Control& c) {
    switch (c.controlKind()) {
        case ui::ControlKind::Edit:
        case ui::ControlKind::Memo:
        case ui::ControlKind::ComboBox:
        case ui::ControlKind::ColorBox:
        case ui::ControlKind::ListBox:
        case ui::ControlKind::DateTimePicker:
        case ui::ControlKind::MonthCalendar:
        case ui::ControlKind::Image:
        case ui::ControlKind::DBLookupComboBox:
        case ui::ControlKind::DBImage: return Role::Field;
        case ui::ControlKind::CheckBox:
        case ui::ControlKind::RadioButton: return Role::Check;
        case ui::ControlKind::Button:
        case ui::ControlKind::SpeedButton:
        case ui::ControlKind::DBNavigator: return Role::Button;
        case ui::ControlKind::Label: return Role::Text;
        default: return Role::Block;
    }
}

// Fields that fill the width of their column unless they give their own.
bool stretches(const ui::Control& c) {
    switch (c.controlKind()) {
        case ui::ControlKind::Memo:
        case ui::ControlKind::ListBox: return c.bounds.width <= 0;
        default: return false;
    }
}

bool hasChildrenArea(const ui::Control& c) {
    switch (c.controlKind()) {
        case ui::ControlKind::Form:
        case ui::ControlKind::Panel:
        case ui::ControlKind::GroupBox:
        case ui::ControlKind::ToolBar:
        case ui::ControlKind::TabSheet:
        case ui::ControlKind::Other: return true;
        default: return false;
    }
}

// The label of a row beside its field: one that names a sibling laid out in rows.
const ui::Control* namedField(const ui::Control& c) {
    if (c.controlKind() != ui::ControlKind::Label || c.align != ui::Align::None) return nullptr;
    const ui::Control* f = static_cast<const ui::Label&>(c).focusControl;
    return f && f->parent() == c.parent() && f->align == ui::Align::None ? f : nullptr;
}

struct Row {
    Role role;
    const ui::Control* label = nullptr;  // a field's
    std::vector<const ui::Control*> items;
};

struct Placed {
    const ui::Control* control;
    QRect rect;
};

// The height of a one-line field in the application's font and style: made again only when they change, not for
// every control measured (a line edit is a costly widget to make).
int lineHeight() {
    static QFont font;
    static const QStyle* style = nullptr;
    static int height = -1;
    if (height < 0 || style != QApplication::style() || !(font == QApplication::font())) {
        font = QApplication::font();
        style = QApplication::style();
        height = QLineEdit().sizeHint().height();
    }
    return height;
}

}  // namespace

QSize FormWindow::preferred(const ui::Control& c, int width, int budget) {
    QWidget* w = widget(c);
    QSize hint = w ? w->sizeHint() : QSize(80, 24);
    int pw = hint.width();
    int ph = hint.height();
    const int line = lineHeight();
    // A container's children are measured at the width it will have.
    if (c.bounds.width > 0 && (width <= 0 || c.bounds.width < width)) width = c.bounds.width;
    // A container given a height too small for its controls grows to show them all.
    bool grows = false;
    switch (c.controlKind()) {
        case ui::ControlKind::PageControl: {
            pw = width;
            const int tabs = static_cast<const QTabWidget*>(w)->tabBar()->sizeHint().height() + 8;
            int inner = 0;
            const int room = c.bounds.height > 0 ? c.bounds.height : budget;
            for (ui::TabSheet* s : static_cast<const ui::PageControl&>(c).pages())
                inner = std::max(inner, measure(*s, width - 8, std::max(room - tabs, 0)));
            ph = std::max(inner + tabs, c.bounds.height);
            grows = true;
            break;
        }
        case ui::ControlKind::Form:
        case ui::ControlKind::Panel:
        case ui::ControlKind::GroupBox:
        case ui::ControlKind::ToolBar:
        case ui::ControlKind::TabSheet:
        case ui::ControlKind::Other:
            pw = width;
            ph = std::max({measure(c, width, c.bounds.height > 0 ? c.bounds.height : budget), line + 8,
                           c.bounds.height});
            grows = true;
            break;
        case ui::ControlKind::Label: {
            auto* label = static_cast<const QLabel*>(w);
            if (label->wordWrap() && width > 0) {
                pw = std::min(pw, width);
                ph = std::max(label->heightForWidth(pw), line);
            } else {
                ph = std::max(ph, line);
            }
            break;
        }
        case ui::ControlKind::Memo:
            pw = 320;
            ph = 90;
            break;
        case ui::ControlKind::Edit:
        case ui::ControlKind::DateTimePicker:
            pw = std::max(pw, 160);
            ph = line;
            break;
        case ui::ControlKind::ComboBox:
        case ui::ControlKind::DBLookupComboBox:
            // Not as wide as the longest entry of its list (a list of countries or towns would widen the column
            // until the form loses a column); the drop-down shows the entries whole.
            pw = std::clamp(pw, 160, kWidestCombo);
            break;
        case ui::ControlKind::ListBox:
            pw = 180;
            ph = 100;
            break;
        case ui::ControlKind::StringGrid:
        case ui::ControlKind::DBGrid: {
            auto* table = static_cast<const QTableView*>(w);
            pw = 4 + table->horizontalHeader()->length();
            ph = 4 + (table->horizontalHeader()->isVisible() ? table->horizontalHeader()->sizeHint().height() : 0) +
                 std::min(table->model()->rowCount(), 8) * table->verticalHeader()->defaultSectionSize();
            if (table->model()->rowCount() > 8) pw += table->verticalScrollBar()->sizeHint().width();
            break;
        }
        case ui::ControlKind::Splitter: pw = ph = 4; break;
        case ui::ControlKind::Image: {
            QPixmap px = decode(static_cast<const ui::Image&>(c).picture);
            pw = px.isNull() ? 100 : px.width();
            ph = px.isNull() ? 100 : px.height();
            break;
        }
        default: break;
    }
    if (c.bounds.width > 0) pw = c.bounds.width;
    if (c.bounds.height > 0 && !grows) ph = c.bounds.height;
    if (width > 0) pw = std::min(pw, width);
    return {pw, ph};
}

int FormWindow::measure(const ui::Control& c, int width, int budget) {
    const auto key = std::make_tuple(&c, width, budget);
    if (auto it = measured_.find(key); it != measured_.end()) return it->second;
    const int h = layout(c, QRect(0, 0, width, budget), false);
    measured_[key] = h;
    return h;
}

int FormWindow::layout(const ui::Control& c, const QRect& whole, bool apply) {
    auto b = bound_.find(&c);
    if (b == bound_.end() || !b->second.container) return 0;
    QRect area = whole;
    if (auto* box = qobject_cast<QGroupBox*>(b->second.container))
        area.adjust(2, box->fontMetrics().height() + 2, -2, -2);
    if (auto* frame = qobject_cast<QFrame*>(b->second.container))
        area = area.marginsRemoved(frame->contentsMargins())
                   .adjusted(frame->frameWidth(), frame->frameWidth(), -frame->frameWidth(), -frame->frameWidth());
    const int chrome = whole.height() - area.height();
    auto place = [&](const ui::Control* k, QRect r) {
        if (apply) widget(*k)->setGeometry(r.normalized());
    };
    auto shown = [&](const ui::Control* k) {
        return k->visible() && widget(*k) && k->controlKind() != ui::ControlKind::TabSheet;
    };
    bool sides = false;  // left, right or client controls share the area with the rows
    for (const ui::Control* k : c.children())
        if (shown(k) && k->align != ui::Align::None && k->align != ui::Align::Top && k->align != ui::Align::Bottom)
            sides = true;

    // Top and bottom first, in creation order (the first top control highest, the first bottom one lowest).
    // The form's tool bars at its very top stay in sight when it scrolls.
    int fixed = 0;
    bool toolBarsOnTop = &c == &form_;
    if (apply && toolBarsOnTop) pinned_.clear();
    for (ui::Align align : {ui::Align::Top, ui::Align::Bottom}) {
        for (const ui::Control* k : c.children()) {
            if (!shown(k) || k->align != align) continue;
            // A band across the top or the bottom takes as little height as its controls allow.
            const int h = preferred(*k, area.width(), 0).height();
            if (align == ui::Align::Top) {
                toolBarsOnTop = toolBarsOnTop && k->controlKind() == ui::ControlKind::ToolBar;
                place(k, {area.left(), area.top(), area.width(), h});
                if (apply && toolBarsOnTop) pinned_.emplace_back(k, area.top());
                area.setTop(area.top() + h);
            } else {
                place(k, {area.left(), area.bottom() - h + 1, area.width(), h});
                area.setBottom(area.bottom() - h);
            }
            fixed += h;
        }
    }

    // The rows: above the side controls, as compact as they go, or in all the room left.
    std::vector<const ui::Control*> flow;
    for (const ui::Control* k : ui::readingOrder(c))
        if (shown(k) && k->align == ui::Align::None) flow.push_back(k);
    int rowsHeight = 0;
    if (!flow.empty()) {
        const QRect room(area.left(), area.top(), area.width(), sides ? 0 : std::max(area.height(), 0));
        rowsHeight = c.controlKind() == ui::ControlKind::ToolBar ? layoutToolBar(flow, room, apply)
                                                                 : layoutRows(flow, room, apply);
        if (sides) area.setTop(area.top() + rowsHeight);
    }

    // Left, right and client controls in what is left.
    int side = 0;
    for (ui::Align align : {ui::Align::Left, ui::Align::Right, ui::Align::Client}) {
        for (const ui::Control* k : c.children()) {
            if (!shown(k) || k->align != align) continue;
            QSize s = preferred(*k, area.width(), std::max(area.height(), 0));
            switch (align) {
                case ui::Align::Left:
                    place(k, {area.left(), area.top(), s.width(), area.height()});
                    area.setLeft(area.left() + s.width());
                    break;
                case ui::Align::Right:
                    place(k, {area.right() - s.width() + 1, area.top(), s.width(), area.height()});
                    area.setRight(area.right() - s.width());
                    break;
                default: place(k, area); break;
            }
            side = std::max(side, s.height());
        }
    }
    if (apply && &c == &form_) pinToolBars();
    return chrome + fixed + (sides ? rowsHeight + side : rowsHeight);
}

void FormWindow::pinToolBars() {
    const int offset = scroll_ ? scroll_->verticalScrollBar()->value() : 0;
    for (const auto& [k, top] : pinned_) {
        QWidget* w = widget(*k);
        if (!w) continue;
        w->move(w->x(), top + offset);
        w->raise();
    }
}

int FormWindow::pinnedHeight() const {
    int h = 0;
    for (const auto& [k, top] : pinned_)
        if (QWidget* w = widget(*k)) h = std::max(h, top + w->height());
    return h;
}

int FormWindow::layoutToolBar(const std::vector<const ui::Control*>& flow, const QRect& area, bool apply) {
    // One line of buttons and fields from the left, going on below when it is full.
    constexpr int margin = 2;
    const int left = area.left() + margin;
    const int right = area.left() + std::max(area.width(), 2 * margin + 1) - margin;
    int x = left;
    int y = area.top() + margin;
    int lineHeight = 0;
    for (const ui::Control* k : flow) {
        QSize s = preferred(*k, right - left, 0);
        if (x > left && x + s.width() > right) {
            y += lineHeight + kSpacing;
            x = left;
            lineHeight = 0;
        }
        if (apply) widget(*k)->setGeometry(x, y, s.width(), s.height());
        x += s.width() + kSpacing;
        lineHeight = std::max(lineHeight, s.height());
    }
    return y + lineHeight + margin - area.top();
}

int FormWindow::layoutRows(const std::vector<const ui::Control*>& flow, const QRect& area, bool apply) {
    // Rows in reading order: a label just before its field.
    std::vector<Row> rows;
    std::vector<const ui::Control*> taken;
    auto isTaken = [&](const ui::Control* k) { return std::find(taken.begin(), taken.end(), k) != taken.end(); };
    const ui::Control* previous = nullptr;
    for (const ui::Control* k : flow) {
        if (isTaken(k)) continue;
        const ui::Control* field = namedField(*k);
        if (field && std::find(flow.begin(), flow.end(), field) == flow.end()) field = nullptr;  // hidden
        const Role role = field ? Role::Field : roleOf(*k);
        if (field) {
            rows.push_back({Role::Field, k, {field}});
            taken.push_back(field);
        } else if (role == Role::Button && !rows.empty() && rows.back().role == Role::Button && previous &&
                   roleOf(*previous) == Role::Button) {
            rows.back().items.push_back(k);
        } else if (k->controlKind() == ui::ControlKind::SpeedButton && !rows.empty() &&
                   rows.back().role == Role::Field && previous == rows.back().items.back()) {
            rows.back().items.push_back(k);  // a tool button right after a field stands beside it
        } else {
            rows.push_back({role, nullptr, {k}});
        }
        previous = field ? field : k;
    }

    // Lines of text and rows of buttons go across the columns, as blocks do.
    auto spans = [](const Row& r) { return r.role == Role::Text || r.role == Role::Button; };
    const int innerWidth = std::max(area.width() - 2 * kMargin, 1);
    int labelWidth = 0;
    for (const Row& r : rows)
        if (r.label) labelWidth = std::max(labelWidth, preferred(*r.label, 0, 0).width());
    labelWidth = std::min(labelWidth, kMaxLabelWidth);
    // Too narrow for a label and a field side by side: each label above its field.
    const bool stacked = labelWidth > 0 && labelWidth + kSpacing + kNarrowestField > innerWidth;
    if (stacked) labelWidth = std::min(labelWidth, innerWidth);
    const int fieldOffset = labelWidth > 0 && !stacked ? labelWidth + kSpacing : 0;

    // The tool buttons beside a field: one above the other when the field is tall enough, else side by side.
    // Returns the width they take and whether they are stacked.
    auto besideField = [&](const Row& r) {
        int across = 0, widest = 0, tall = 0;
        for (size_t i = 1; i < r.items.size(); ++i) {
            const QSize b = preferred(*r.items[i], 0, 0);
            across += 2 + b.width();
            widest = std::max(widest, b.width());
            tall += (i > 1 ? 2 : 0) + b.height();
        }
        const bool stack = r.items.size() > 2 && tall <= preferred(*r.items[0], 0, 0).height();
        return std::pair{stack ? widest + 2 : across, stack};
    };

    // The width one column needs, and how many columns the width holds.
    int natural = 1;
    size_t longestRun = 0;
    size_t run = 0;
    bool blocks = false;
    for (const Row& r : rows) {
        if (r.role == Role::Block || spans(r)) {
            blocks = blocks || r.role == Role::Block;
            run = 0;
            continue;
        }
        longestRun = std::max(longestRun, ++run);
        // A field with its tool buttons, or a check box, after the label column.
        int w = fieldOffset + (r.role == Role::Field && stretches(*r.items[0]) ? 200
                                                                               : preferred(*r.items[0], 0, 0).width());
        if (r.role == Role::Field) w += besideField(r).first;
        natural = std::max(natural, w);
    }
    const int widest = std::clamp((innerWidth + kColumnGap) / (natural + kColumnGap), 1, kMaxColumns);
    const int maxColumns = std::min(widest, static_cast<int>(std::max<size_t>(longestRun, 1)));
    // A long run of rows goes into columns even when the height would hold it.
    const int minColumns =
        std::min(maxColumns, static_cast<int>((longestRun + kRowsPerColumn - 1) / kRowsPerColumn));

    // One arrangement: the rows in `columns` columns, blocks measured within `inner` (their budget).
    auto arrange = [&](int columns, int inner, std::vector<Placed>* out) {
        const int colWidth = (innerWidth - (columns - 1) * kColumnGap) / columns;
        const int left = area.left() + kMargin;
        // A row's height in a column, and its controls' places from the column's top left corner.
        auto rowAt = [&](const Row& r, int x, int y, int width, std::vector<Placed>* into) {
            const int room = std::max(width - fieldOffset, 1);
            switch (r.role) {
                case Role::Field: {
                    const ui::Control* f = r.items[0];
                    // The tool buttons beside the field take their room from it.
                    const auto [buttons, stack] = besideField(r);
                    const int fieldRoom = std::max(room - buttons, 1);
                    QSize s = preferred(*f, fieldRoom, inner);
                    if (stretches(*f)) s.setWidth(fieldRoom);
                    const int line = lineHeight();
                    int lh = 0;
                    if (r.label) lh = preferred(*r.label, labelWidth, 0).height();
                    // A one-line caption wider than the column of labels goes above its field, whole.
                    const int own = r.label ? preferred(*r.label, 0, 0).width() : 0;
                    const bool wide = r.label && own > labelWidth &&
                                      !static_cast<const QLabel*>(widget(*r.label))->wordWrap();
                    const bool above = r.label && (stacked || wide);
                    const int fx = above ? x : x + fieldOffset;
                    const int fy = above ? y + lh + 2 : y;
                    int h = s.height();
                    if (into) into->push_back({f, {fx, fy, s.width(), s.height()}});
                    int bx = fx + s.width();
                    int by = fy;
                    for (size_t i = 1; i < r.items.size(); ++i) {
                        QSize b = preferred(*r.items[i], 0, 0);
                        if (stack) b.setWidth(buttons - 2);  // one above the other, of one width
                        if (!stack) b.setHeight(std::max(b.height(), std::min(s.height(), line)));
                        if (into) into->push_back({r.items[i], {bx + 2, by, b.width(), b.height()}});
                        h = std::max(h, by + b.height() - fy);
                        if (stack)
                            by += b.height() + 2;
                        else
                            bx += 2 + b.width();
                    }
                    if (above) {
                        if (into) into->push_back({r.label, {x, y, wide ? std::min(own, width) : labelWidth, lh}});
                        return lh + 2 + h;
                    }
                    if (r.label) {
                        h = std::max(h, lh);
                        // Beside a one-line field, centred on it; beside a taller one, on its first line.
                        const int top = s.height() <= line + 4 ? y + (std::max(h, s.height()) - lh) / 2
                                                               : y + (std::min(line, s.height()) - lh) / 2;
                        if (into) into->push_back({r.label, {x, std::max(top, y), labelWidth, lh}});
                    }
                    return h;
                }
                case Role::Check: {
                    QSize s = preferred(*r.items[0], room, 0);
                    if (into) into->push_back({r.items[0], {x + fieldOffset, y, s.width(), s.height()}});
                    return s.height();
                }
                case Role::Button: {
                    int bx = x + fieldOffset;
                    int by = y;
                    int lineHeight = 0;
                    for (const ui::Control* k : r.items) {
                        QSize s = preferred(*k, room, 0);
                        if (bx > x + fieldOffset && bx + s.width() > x + width) {
                            by += lineHeight + kSpacing;
                            bx = x + fieldOffset;
                            lineHeight = 0;
                        }
                        if (into) into->push_back({k, {bx, by, s.width(), s.height()}});
                        bx += s.width() + kSpacing;
                        lineHeight = std::max(lineHeight, s.height());
                    }
                    return by + lineHeight - y;
                }
                case Role::Text: {
                    QSize s = preferred(*r.items[0], width, 0);
                    if (into) into->push_back({r.items[0], {x, y, s.width(), s.height()}});
                    return s.height();
                }
                case Role::Block: break;
            }
            return 0;
        };
        int y = area.top() + kMargin;
        bool first = true;
        for (size_t i = 0; i < rows.size();) {
            if (!first) y += kSpacing;
            first = false;
            if (spans(rows[i])) {
                y += rowAt(rows[i], left, y, innerWidth, out);
                ++i;
                continue;
            }
            if (rows[i].role == Role::Block) {
                const ui::Control* k = rows[i].items[0];
                QSize s = preferred(*k, innerWidth, inner);
                if (k->bounds.width <= 0) s.setWidth(innerWidth);
                if (out) out->push_back({k, {left, y, s.width(), s.height()}});
                y += s.height();
                ++i;
                continue;
            }
            size_t end = i;
            while (end < rows.size() && rows[end].role != Role::Block && !spans(rows[end])) ++end;
            std::vector<int> heights;
            for (size_t j = i; j < end; ++j) heights.push_back(rowAt(rows[j], 0, 0, colWidth, nullptr));
            // The lowest column height that holds the run in `columns` columns, filled one after the other.
            auto columnsFor = [&](int limit) {
                int used = 1;
                int h = 0;
                for (int rh : heights) {
                    if (h > 0 && h + kSpacing + rh > limit) {
                        ++used;
                        h = rh;
                    } else {
                        h += (h > 0 ? kSpacing : 0) + rh;
                    }
                }
                return used;
            };
            int lo = *std::max_element(heights.begin(), heights.end());
            int hi = std::accumulate(heights.begin(), heights.end(), 0) + kSpacing * static_cast<int>(heights.size());
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                if (columnsFor(mid) <= columns)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            int col = 0;
            int h = 0;
            int tallest = 0;
            for (size_t j = i; j < end; ++j) {
                const int rh = heights[j - i];
                if (h > 0 && h + kSpacing + rh > lo) {
                    ++col;
                    h = 0;
                }
                if (h > 0) h += kSpacing;
                rowAt(rows[j], left + col * (colWidth + kColumnGap), y + h, colWidth, out);
                h += rh;
                tallest = std::max(tallest, h);
            }
            y += tallest;
            i = end;
        }
        return y + kMargin - area.top();
    };

    // The fewest columns that fit the height, the blocks first as tall as the whole room, then as compact as
    // they can be; without room to fit, the most compact arrangement.
    const int budget = area.height();
    int bestColumns = 1;
    int bestInner = 0;
    int bestHeight = -1;
    bool found = false;
    for (int inner : {budget, 0}) {
        if (inner == 0 && budget > 0 && !blocks) continue;
        for (int columns = std::max(minColumns, 1); columns <= maxColumns && !found; ++columns) {
            const int h = arrange(columns, inner, nullptr);
            if (budget > 0 && h <= budget) {
                found = true;
                bestColumns = columns;
                bestInner = inner;
                bestHeight = h;
            } else if (bestHeight < 0 || h < bestHeight) {
                bestColumns = columns;
                bestInner = inner;
                bestHeight = h;
            }
        }
        if (found || budget == 0) break;
    }
    if (apply) {
        std::vector<Placed> placed;
        arrange(bestColumns, bestInner, &placed);
        for (const Placed& p : placed) widget(*p.control)->setGeometry(p.rect);
    }
    return bestHeight;
}

void FormWindow::layoutTree(const ui::Control& c) {
    if (auto b = bound_.find(&c); b != bound_.end() && b->second.container && hasChildrenArea(c))
        layout(c, b->second.container->rect(), true);
    for (const ui::Control* k : c.children()) layoutTree(*k);
}

void FormWindow::relayout() {
    measured_.clear();
    fitClient();
    layoutTree(form_);
}

void FormWindow::fitClient() {
    if (!client_ || !scroll_) return;
    measured_.clear();
    // The room without a vertical scroll bar: a form that fits there needs none, and lays out its columns on the
    // whole width (counted on the width left beside a scroll bar, two columns may become one that then scrolls).
    const QSize room = scroll_->maximumViewportSize();
    const int needed = measure(form_, room.width(), room.height());
    if (needed <= room.height()) {
        client_->resize(room.width(), room.height());
        return;
    }
    measured_.clear();
    const int width = std::max(1, room.width() - scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                                             scroll_->verticalScrollBar()));
    client_->resize(width, std::max(room.height(), measure(form_, width, room.height())));
}

void FormWindow::fitToForm() {
    // A form without a designed height takes what it needs, up to the screen's height, and scrolls beyond.
    // A maximised one, the whole screen.
    const QSize avail = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry().size()
                                                      : QSize(1024, 768);
    const bool maximised = form_.windowState == ui::WindowState::Maximized;
    const int screen = avail.height();
    int width = form_.clientWidth > 0    ? form_.clientWidth
                : form_.bounds.width > 0 ? form_.bounds.width
                : maximised              ? avail.width()
                                         : 640;
    int height = form_.clientHeight > 0    ? form_.clientHeight
                 : form_.bounds.height > 0 ? form_.bounds.height
                 : maximised               ? screen
                                           : std::min(measure(form_, width, screen), screen);
    const int menu = menuBar_ ? menuBar_->sizeHint().height() : 0;
    // On a real screen smaller than the designed size the window takes the screen and its form scrolls; pictures
    // drawn offscreen keep the designed size.
    if (QApplication::platformName() != "offscreen") {
        width = std::min(width, avail.width());
        height = std::min(height, avail.height() - menu);
    }
    window_->resize(width, height + menu);
    const bool fixed = form_.borderStyle != ui::BorderStyle::Sizeable;
    if (fixed) window_->setFixedSize(width, height + menu);
    // Without CustomizeWindowHint Qt gives every window the default buttons, a close box included.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (form_.borderStyle == ui::BorderStyle::None) flags = Qt::Window | Qt::FramelessWindowHint;
    if (form_.borderIcons.systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (form_.borderIcons.minimize) flags |= Qt::WindowMinimizeButtonHint;
    if (form_.borderIcons.maximize) flags |= Qt::WindowMaximizeButtonHint;
    if (form_.borderIcons.help) flags |= Qt::WindowContextHelpButtonHint;
    window_->setWindowFlags(flags);
    // The window's layout sizes the scroll area only once shown; until then the form's widget takes the room.
    scroll_->resize(width, height);
    scroll_->viewport()->resize(width, height);
    fitClient();
}

}  // namespace desktop
