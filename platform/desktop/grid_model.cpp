/*
 * Answers a Qt view's questions about rows, columns, cells and titles by passing them to a
 * GridSource, and keeps only the shape for itself. That shape is what reload() compares with the
 * source to choose between a full reset and a plain re-read. Once the source is gone a counted
 * shape stays, while the cells turn empty.
 */
#include "platform/desktop/grid_model.h"

namespace desktop {

// The source must not be null here. source_ is declared before rows_ and columns_, so it is
// already set when they read it.
GridModel::GridModel(std::unique_ptr<GridSource> source, QObject* parent, bool countWhenAsked)
    : QAbstractTableModel(parent),
      source_(std::move(source)),
      rows_(countWhenAsked ? -1 : source_->rows()),
      columns_(source_->columns()) {}

int GridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    if (rows_ < 0) {
        // This 0 is not stored, so a later question still gets the real count.
        if (quiet_ || !source_) return 0;
        rows_ = source_->rows();
    }
    return rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !source_) return {};
    if (role == Qt::DisplayRole) return source_->text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        if (Qt::Alignment a = source_->alignment(index.column()); a != Qt::Alignment()) return QVariant::fromValue(a);
    }
    if (role == Qt::BackgroundRole) {
        QColor c = source_->background(index.row(), index.column());
        if (c.isValid()) return c;
    }
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !source_)
        return QAbstractTableModel::headerData(section, orientation, role);
    return source_->title(section);
}

void GridModel::reload() {
    // Not counted yet: whoever asks first counts the rows as they are then.
    if (!source_ || rows_ < 0) return;
    if (source_->rows() != rows_ || source_->columns() != columns_) {
        beginResetModel();
        rows_ = source_->rows();
        columns_ = source_->columns();
        endResetModel();
        return;
    }
    if (rows_ > 0 && columns_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
    if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

}  // namespace desktop
