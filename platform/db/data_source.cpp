/*
 * Ties links to a source and a source to its query, and passes the query's notices on. Each side
 * holds plain pointers and owns nothing, so setDataSource and setDataSet keep both ends in step
 * and the destructors call them to undo the tie. A notice reaches the links first and then the
 * source's own handler, where it has one; a disabled source passes nothing on.
 */
#include "platform/db/data_source.h"

#include <algorithm>

#include "platform/db/query.h"

namespace db {

DataLink::~DataLink() { setDataSource(nullptr); }

void DataLink::setDataSource(DataSource* source) {
    if (source_ == source) return;
    if (source_) {
        auto& v = source_->links_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    source_ = source;
    if (source_) source_->links_.push_back(this);
}

DataSource::DataSource(Query* dataSet) { setDataSet(dataSet); }

DataSource::~DataSource() {
    // Done while the links are still attached, so they hear that the query has gone.
    setDataSet(nullptr);
    // Walks a copy because each call removes its link from links_.
    for (DataLink* l : std::vector<DataLink*>(links_)) l->setDataSource(nullptr);
}

void DataSource::setDataSet(Query* q) {
    if (dataSet_ == q) return;
    if (dataSet_) dataSet_->removeDataSource(this);
    dataSet_ = q;
    if (dataSet_) dataSet_->addDataSource(this);
    // Sent last, when the new query is already in place for links that ask for it.
    notifyActiveChanged();
}

// A link told may detach or destroy others: walk a copy, skipping the links no longer on the list.
template <class F>
static void eachLink(const std::vector<DataLink*>& links, F f) {
    for (DataLink* l : std::vector<DataLink*>(links))
        if (std::find(links.begin(), links.end(), l) != links.end()) f(l);
}

void DataSource::notifyActiveChanged() {
    if (!enabled) return;
    eachLink(links_, [](DataLink* l) { l->activeChanged(); });
    if (onStateChange) onStateChange(*this);
}

void DataSource::notifyDataSetChanged() {
    if (!enabled) return;
    eachLink(links_, [](DataLink* l) { l->dataSetChanged(); });
    if (onDataChange) onDataChange(*this, nullptr);
}

void DataSource::notifyScrolled() {
    if (!enabled) return;
    eachLink(links_, [](DataLink* l) { l->dataSetScrolled(); });
    if (onDataChange) onDataChange(*this, nullptr);
}

void DataSource::notifyRecordChanged(Field* f) {
    if (!enabled) return;
    eachLink(links_, [f](DataLink* l) { l->recordChanged(f); });
    if (onDataChange) onDataChange(*this, f);
}

void DataSource::notifyEditingChanged() {
    if (!enabled) return;
    eachLink(links_, [](DataLink* l) { l->editingChanged(); });
    if (onStateChange) onStateChange(*this);
}

void DataSource::notifyUpdateData() {
    if (!enabled) return;
    eachLink(links_, [](DataLink* l) { l->updateData(); });
}

}  // namespace db
