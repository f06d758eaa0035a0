#pragma once
// The table of a program's forms: every form once, in the program's creation order. Each part of the program
// exports the entries of its own forms (where the form stands in the order, its instance name, how to create it,
// its global); the program joins the parts into one table and creates the forms from it, and so do the tests
// (all of them, or the ones they name, always in the program's order). Whatever must visit every form (grid
// layouts at start, screenshots, help pages) walks this table.
//
//     std::vector<ui::FormEntry> registries::forms() {
//         return {ui::formEntry(14, "frmClientiDett", frmClientiDett), ui::formEntry(15, "frmClienti", frmClienti)};
//     }
//     const ui::FormTable program{shared::forms(), registries::forms()};
//     program.createAll(app);                        // the real program
//     program.create(app, {"form_DB", "frmClienti"});  // a test: only these, still in the program's order
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/application.h"

namespace ui {

struct FormEntry {
    int position = 0;   // place in the program's creation order, from 1
    std::string name;   // the global instance's name ("frmClienti"); the class is "T" followed by it
    std::function<Form&(Application&)> create;  // creates the form, owned by the application, and sets its global
    std::function<Form*()> instance;            // the global: null before the form is created and after it ends
};

// The entry of the form whose global is `global`.
template <class F>
FormEntry formEntry(int position, std::string name, F*& global) {
    return {position, std::move(name), [&global](Application& app) -> Form& { return app.createForm(global); },
            [&global]() -> Form* { return global; }};
}

class FormTable {
public:
    // The parts' entries joined in creation order; two entries at one position or under one name are a
    // programming error (std::logic_error).
    FormTable(std::initializer_list<std::vector<FormEntry>> parts);

    const std::vector<FormEntry>& entries() const { return entries_; }
    const FormEntry* find(std::string_view name) const;
    // The form created under that name, or null (unknown name, or not created).
    Form* instance(std::string_view name) const;

    // Every form, in order.
    void createAll(Application& app) const;
    // The named forms in the table's order, whatever the order of the names; an unknown name throws
    // std::logic_error. A form whose name differs from its entry's is a programming error too.
    void create(Application& app, const std::vector<std::string>& names) const;

private:
    void createOne(Application& app, const FormEntry& entry) const;
    std::vector<FormEntry> entries_;
};

// The control of that name on the form or inside one of its controls (depth first), or null.
Control* findControl(Control& root, std::string_view name);

}  // namespace ui
