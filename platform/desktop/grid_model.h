#pragma once
// A grid's cells read on demand: the view asks only for the rows on screen, so a grid over many rows
// builds no widget or item per cell.
#include <memory>

#include <QAbstractTableModel>
#include <QColor>

namespace desktop {

class GridSource {
public:
    virtual ~GridSource() = default;
    virtual int rows() const = 0;
    virtual int columns() const = 0;
    virtual QString title(int col) const = 0;
    virtual QString text(int row, int col) const = 0;
    // Invalid: the view's own.
    virtual QColor background(int row, int col) const { return {}; }
    // None: the view's own.
    virtual Qt::Alignment alignment(int col) const { return {}; }
};

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(std::unique_ptr<GridSource> source, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The source's cells changed: the view reads them again, keeping its place when the shape stayed.
    void reload();
    // The source goes (its control is gone): the model reads nothing more, without telling its views.
    void detach() { source_.reset(); }

private:
    std::unique_ptr<GridSource> source_;
    int rows_ = 0;
    int columns_ = 0;
};

}  // namespace desktop
