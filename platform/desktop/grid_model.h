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
    // countWhenAsked: the rows are counted the first time anything asks how many there are, not when the model is
    // made (a closed lookup box over a long list never counts it).
    explicit GridModel(std::unique_ptr<GridSource> source, QObject* parent = nullptr, bool countWhenAsked = false);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The source's cells changed: the view reads them again, keeping its place when the shape stayed.
    void reload();
    // The source goes (its control is gone): the model reads nothing more, without telling its views.
    void detach() { source_.reset(); }
    // While it lives, a model not yet counted answers no rows rather than counting them: for what a view asks
    // without showing any row (a closed box's size).
    class Uncounted {
    public:
        explicit Uncounted(const GridModel& m) : m_(m), was_(m.quiet_) { m.quiet_ = true; }
        ~Uncounted() { m_.quiet_ = was_; }
        Uncounted(const Uncounted&) = delete;
        Uncounted& operator=(const Uncounted&) = delete;

    private:
        const GridModel& m_;
        bool was_;
    };

private:
    std::unique_ptr<GridSource> source_;
    mutable int rows_ = 0;  // -1: not counted yet
    int columns_ = 0;
    mutable bool quiet_ = false;
};

}  // namespace desktop
