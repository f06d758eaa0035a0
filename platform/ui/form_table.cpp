/*
 * Joins lists of form entries into one table sorted by position, then looks forms up or creates
 * them from it. The constructor rejects duplicates, so a name identifies one entry and the
 * creation order has no ties. Both creation methods walk the sorted table and hand each entry to
 * createOne.
 */
#include "platform/ui/form_table.h"

#include <algorithm>
#include <stdexcept>

namespace ui {

FormTable::FormTable(std::initializer_list<std::vector<FormEntry>> parts) {
    for (const std::vector<FormEntry>& part : parts) entries_.insert(entries_.end(), part.begin(), part.end());
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const FormEntry& a, const FormEntry& b) { return a.position < b.position; });
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Sorting has put equal positions side by side, so the previous entry is enough; equal
        // names can be anywhere, hence the inner loop.
        if (i > 0 && entries_[i].position == entries_[i - 1].position)
            throw std::logic_error("Due form al posto " + std::to_string(entries_[i].position) + ": " +
                                   entries_[i - 1].name + ", " + entries_[i].name);
        for (size_t j = 0; j < i; ++j)
            if (entries_[j].name == entries_[i].name)
                throw std::logic_error("Form elencata due volte: " + entries_[i].name);
    }
}

const FormEntry* FormTable::find(std::string_view name) const {
    for (const FormEntry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

Form* FormTable::instance(std::string_view name) const {
    const FormEntry* e = find(name);
    return e ? e->instance() : nullptr;
}

void FormTable::createOne(Application& app, const FormEntry& entry) const {
    Form& form = entry.create(app);
    // The name is known only once the form exists, so on a mismatch the form has already been
    // created.
    if (form.name() != entry.name)
        throw std::logic_error("La form " + form.name() + " è elencata come " + entry.name);
}

void FormTable::createAll(Application& app) const {
    for (const FormEntry& e : entries_) createOne(app, e);
}

void FormTable::create(Application& app, const std::vector<std::string>& names) const {
    // Checking all names first means an unknown one throws before any form is created. A repeated
    // name still creates one form.
    for (const std::string& n : names)
        if (!find(n)) throw std::logic_error("Form sconosciuta: " + n);
    for (const FormEntry& e : entries_)
        if (std::find(names.begin(), names.end(), e.name) != names.end()) createOne(app, e);
}

Control* findControl(Control& root, std::string_view name) {
    for (Control* c : root.children()) {
        if (c->name() == name) return c;
        // A match inside this child wins over a later sibling of the same name; the root itself is
        // not compared.
        if (Control* inside = findControl(*c, name)) return inside;
    }
    return nullptr;
}

}  // namespace ui
