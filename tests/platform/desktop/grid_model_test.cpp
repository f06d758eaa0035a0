// A grid over many rows reads only the cells it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>

#include "platform/desktop/grid_model.h"
#include "platform/desktop/qt_back_end.h"

namespace {

// Paints a view over a model of 100000 rows and checks that no row far below the visible ones is
// asked of the source. The source counts its reads and keeps the highest row asked for; both
// fields are mutable because text() is const.
struct CountingSource : desktop::GridSource {
    int rowCount = 100000;
    mutable int reads = 0;
    mutable int maxRow = -1;
    int rows() const override { return rowCount; }
    int columns() const override { return 3; }
    QString title(int col) const override { return QString("Colonna %1").arg(col); }
    QString text(int row, int col) const override {
        ++reads;
        maxRow = std::max(maxRow, row);
        return QString::number(row * 10 + col);
    }
};

TEST(GridModel, ReadsOnlyTheRowsOnScreen) {
    desktop::QtBackEnd backEnd;  // the QApplication
    auto source = std::make_unique<CountingSource>();
    // Taken before the move: the model then holds the source, and the reference still reaches the
    // same object.
    CountingSource& counting = *source;
    QTableView view;
    desktop::GridModel model(std::move(source));
    view.setModel(&model);
    view.resize(400, 300);
    view.grab();
    EXPECT_GT(counting.reads, 0);
    // Checked before row 4321 is read below, since that read raises maxRow.
    EXPECT_LT(counting.maxRow, 100);
    EXPECT_EQ(model.rowCount(), 100000);
    EXPECT_EQ(model.index(4321, 2).data().toString(), "43212");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Colonna 1");

    // Fewer rows: the view follows.
    counting.rowCount = 2;
    model.reload();
    EXPECT_EQ(model.rowCount(), 2);
}

}  // namespace
