#pragma once
// DataSource: the link between a query and the controls that show it. Controls implement DataLink.
#include <functional>
#include <vector>

namespace db {

class Query;
class Field;
class DataSource;

class DataLink {
public:
    virtual ~DataLink();
    DataSource* dataSource() const { return source_; }
    void setDataSource(DataSource* source);

    // Opened or closed.
    virtual void activeChanged() {}
    // The rows changed as a whole: open, requery, filter, sort, post, delete.
    virtual void dataSetChanged() {}
    // The current row moved.
    virtual void dataSetScrolled() {}
    // A value of the current row changed (field is null when several may have).
    virtual void recordChanged(Field* field) {}
    // Browse / edit / insert changed.
    virtual void editingChanged() {}
    // The query is about to post or updateRecord(): push pending edits into the row.
    virtual void updateData() {}

private:
    friend class DataSource;
    DataSource* source_ = nullptr;
};

class DataSource {
public:
    explicit DataSource(Query* dataSet = nullptr);
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    Query* dataSet() const { return dataSet_; }
    void setDataSet(Query* q);
    bool enabled = true;

    std::function<void(DataSource&, Field*)> onDataChange;
    std::function<void(DataSource&)> onStateChange;

    const std::vector<DataLink*>& links() const { return links_; }

    // Called by the query.
    void notifyActiveChanged();
    void notifyDataSetChanged();
    void notifyScrolled();
    void notifyRecordChanged(Field* f);
    void notifyEditingChanged();
    void notifyUpdateData();

private:
    friend class DataLink;
    Query* dataSet_ = nullptr;
    std::vector<DataLink*> links_;
};

}  // namespace db
