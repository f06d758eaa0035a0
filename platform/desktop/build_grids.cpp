// Builders of the grid family: string grids and DB grids, both table views over a source of cells.
#include <algorithm>
#include <map>

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include "platform/desktop/builders.h"
#include "platform/desktop/form_window.h"
#include "platform/desktop/grid_model.h"
#include "platform/desktop/keys.h"
#include "platform/ui/db_controls.h"

namespace desktop {

namespace {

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
    // Amounts stand right-aligned, as printed.
    Qt::Alignment alignment(int col) const override {
        const db::Field* f = field(col);
        const bool money = f && (ui::isMoney(*f) || grid_.shownColumns().at(col).money);
        return money ? Qt::AlignRight | Qt::AlignVCenter : Qt::Alignment();
    }
    const db::Field* field(int col) const {
        if (!open() || col < 0 || col >= columns()) return nullptr;
        return grid_.dataSet()->findField(grid_.shownColumns().at(col).fieldName);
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

// A column's width: the one given, yet never narrower than its title, a date it shows or an amount in the millions;
// a column given (almost) no width stays hidden so.
int columnWidth(QTableView* view, int given, const QString& title, bool date, bool money = false) {
    if (given < 8) return given;
    const int margin = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view->horizontalHeader()) + 4;
    // The title of the current cell's column is drawn in bold.
    QFont bold = view->horizontalHeader()->font();
    bold.setBold(true);
    int width = std::max(given, QFontMetrics(bold).horizontalAdvance(title) + margin);
    if (date) width = std::max(width, view->fontMetrics().horizontalAdvance("00/00/0000") + margin);
    if (money) width = std::max(width, view->fontMetrics().horizontalAdvance("0.000.000,00") + margin);
    return width;
}

// A table view as the grids show: read only, no row numbers, one selection.
QTableView* gridView(ui::Control& c, QWidget* parent) {
    auto* w = new QTableView(parent);
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    w->verticalHeader()->hide();
    w->verticalHeader()->setDefaultSectionSize(w->fontMetrics().height() + 6);
    return w;
}

Bound buildStringGrid(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* grid = static_cast<ui::StringGrid*>(&c);
    auto user = [&fw, &c](std::function<void()> step) { fw.userAct(c, std::move(step)); };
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
    b.refresh = [&fw, grid, w, model, header] {
        model->reload();
        w->horizontalHeader()->setVisible(header() > 0);
        for (int col = 0; col < grid->colCount(); ++col) {
            const int given =
                col < static_cast<int>(grid->colWidths.size()) ? grid->colWidths[col] : grid->defaultColWidth;
            w->setColumnHidden(col, given < 8);  // a column the form narrows to nothing holds data, not for the eye
            w->setColumnWidth(col, header() > 0 ? columnWidth(w, given, qs(grid->cell(col, 0)), false) : given);
        }
        w->setSelectionBehavior(grid->rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        if (grid->row() >= header()) w->setCurrentIndex(model->index(grid->row() - header(), grid->col()));
        fw.updateCommon(*grid, w);
    };
    return b;
}

Bound buildDBGrid(FormWindow& fw, ui::Control& c, QWidget* parent) {
    Bound b;
    auto* dbGrid = static_cast<ui::DBGrid*>(&c);
    auto user = [&fw, &c](std::function<void()> step) { fw.userAct(c, std::move(step)); };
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
    b.refresh = [&fw, dbGrid, w, model, source] {
        if (source->reading()) return;
        source->forget();
        model->reload();
        const std::vector<ui::GridColumn> columns = dbGrid->shownColumns();
        for (int col = 0; col < static_cast<int>(columns.size()); ++col) {
            const db::Field* f = source->field(col);
            const bool date = f && f->jetType() == db::JetType::DateTime;
            const bool money = f && (ui::isMoney(*f) || columns[col].money);
            w->setColumnHidden(col, columns[col].width < 8);
            w->setColumnWidth(col, columnWidth(w, columns[col].width, qs(columns[col].title), date, money));
        }
        w->setSelectionBehavior(dbGrid->rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        db::Query* q = dbGrid->dataSet();
        if (q && q->active() && q->recNo() > 0)
            w->setCurrentIndex(model->index(q->recNo() - 1, std::max(dbGrid->selectedIndex, 0)));
        fw.updateCommon(*dbGrid, w);
    };
    return b;
}

}  // namespace

void addGridBuilders(BuilderTable& table) {
    table.add(ui::ControlKind::StringGrid, buildStringGrid);
    table.add(ui::ControlKind::DBGrid, buildDBGrid);
}

}  // namespace desktop
