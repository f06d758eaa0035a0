#include "shared/list_card.h"

#include "shared/Tform_DB.h"
#include "shared/grid_layouts.h"
#include "shared/record_persistence.h"
#include "shared/text_helpers.h"

namespace listcard {

std::string prefixFilter(const std::vector<SearchBox>& boxes) {
    std::string filter;
    for (const SearchBox& s : boxes) {
        const std::string& text = s.box->text();
        if (text.empty() || text == "*") continue;
        if (!filter.empty()) filter += " and ";
        filter += s.column + " like '" + DuplicaApici(text) + "*'";
    }
    return filter;
}

void applyPrefixFilter(db::Query& query, const std::vector<SearchBox>& boxes) {
    query.setFiltered(true);
    // The boxes' filter takes the old one's place at once: the rows are made again once per keystroke.
    query.setFilter(prefixFilter(boxes));
}

void onAnyChange(const std::vector<SearchBox>& boxes, const std::function<void()>& handler) {
    for (const SearchBox& s : boxes) s.box->onChange = handler;
}

void arrangeSearchFields(std::initializer_list<std::pair<ui::Label*, ui::Edit*>> fields, int perRow, int top) {
    constexpr int labelWidth = 100, editWidth = 170, column = 300, row = 28;
    int i = 0;
    for (auto [label, box] : fields) {
        const int left = 10 + (i % perRow) * column, y = top + (i / perRow) * row;
        label->bounds = {left, y + 3, labelWidth, 17};
        box->bounds = {left + labelWidth + 4, y, editWidth, 21};
        ++i;
    }
    if (i == 0) return;
    ui::Control* panel = fields.begin()->first->parent();
    const int title = dynamic_cast<ui::GroupBox*>(panel) ? 22 : 0;  // a group's caption stands above its content
    panel->bounds.height = title + top + ((i + perRow - 1) / perRow) * row + 8;
}

std::string toggledSort(const std::string& current, const std::string& field) {
    const bool ascending = current.size() >= 3 && current.compare(current.size() - 3, 3, "ASC") == 0;
    return field + (ascending ? " DESC" : " ASC");
}

void sortOnTitleClick(ui::DBGrid& grid) {
    grid.onTitleClick = [&grid](ui::GridColumn& column) {
        db::Query* query = grid.dataSet();
        query->setSort(toggledSort(query->sort(), column.fieldName));
    };
}

ListToolBar::ListToolBar(ui::Control* parent) : ui::ToolBar(parent, "ToolBar1") {
    spdInserisci.hint = hintAggiungi;
    spdElimina.hint = hintElimina;
    spdAggiorna.hint = hintRicarica;
    for (ui::SpeedButton* b : {&spdInserisci, &spdElimina, &spdAggiorna}) b->showHint = true;
    spdHelp.onClick = [this] { pressHelpKey(*form()); };
    spdIndietro.onClick = [this] { form()->close(); };
}

void ListToolBar::arrange(std::initializer_list<ui::SpeedButton*> order) {
    for (ui::SpeedButton* b : order) {
        b->setParent(nullptr);
        b->setParent(this);
    }
}

CardToolBar::CardToolBar(ui::Control* parent) : ui::ToolBar(parent, "ToolBar1") {
    spdAnnulla.hint = hintAnnulla;
    spdSalva.hint = hintSalva;
    spdAnnulla.showHint = spdSalva.showHint = true;
    spdAnnulla.setVisible(false);
    spdHelp.onClick = [this] { pressHelpKey(*form()); };
}

LayoutMenu::LayoutMenu(ui::Form* form, ui::DBGrid& grid, std::string layoutName)
    : ui::PopupMenu(form, "PopupMenu1"), grid_(grid), layoutName_(std::move(layoutName)) {
    grid_.popupMenu = this;
    SalvaGriglia1.onClick = [this] { SalvaGriglia1Click(); };
    EliminaColonna1.onClick = [this] { EliminaColonna1Click(); };
    ResetGriglia1.onClick = [this] { ResetGriglia1Click(); };
}

void LayoutMenu::SalvaGriglia1Click() {
    SalvaGriglia(layoutName_, grid_, form_DB->TableGriglie, false, NomeComputerLocale);
}

void LayoutMenu::EliminaColonna1Click() {
    if (grid_.selectedIndex >= 0 && grid_.selectedIndex < grid_.columnCount()) grid_.removeColumn(grid_.selectedIndex);
}

void LayoutMenu::ResetGriglia1Click() {
    CaricaGriglia(layoutName_, grid_, form_DB->TableGriglie, true, false, NomeComputerLocale);
    SalvaGriglia(layoutName_, grid_, form_DB->TableGriglie, false, NomeComputerLocale);
}

void pressHelpKey(ui::Form& form) { form.application().simulateKey(ui::Key::F1); }

void showCard(db::Query& query, ui::Form& card) {
    if (!query.isEmpty()) card.showModal();
}

void resetForPicking(db::Query& query, const std::vector<SearchBox>& boxes, bool picking,
                     std::initializer_list<ui::Control*> notForPicking) {
    for (const SearchBox& s : boxes) s.box->clear();
    query.setFilter("");
    for (ui::Control* c : notForPicking) c->setEnabled(!picking);
}

void pick(ui::Form& list, db::Query& query, bool& chosen) {
    chosen = !query.isEmpty();
    list.close();
}

void deleteAfterQuestion(ui::Application& app, db::Query& query, const std::string& key,
                         const std::string& question) {
    if (query.isEmpty()) return;
    if (app.messageBox(question, "Messaggio di avviso", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES)
        EliminaRecord(query, key);
}

bool insertRow(db::Query& query, const std::string& key, const std::function<void(db::Query&)>& initialValues) {
    query.edit();
    query.insert();
    initialValues(query);
    return SalvaNuovoRecord(query, key);
}

void showCardOnNewRow(ui::Form& card, CardToolBar& tools) {
    card.modified = true;
    tools.spdAnnulla.setVisible(true);
    try {
        card.showModal();
    } catch (...) {
        tools.spdAnnulla.setVisible(false);
        throw;
    }
    tools.spdAnnulla.setVisible(false);
}

CardSaving::CardSaving(ui::Form& card, CardToolBar& tools, db::Query& query, std::string key,
                       std::function<bool()> check)
    : card_(card), query_(query), key_(std::move(key)), check_(std::move(check)) {
    tools.spdSalva.onClick = [this] { save(); };
    tools.spdIndietro.onClick = [this] { back(); };
    tools.spdAnnulla.onClick = [this] { cancel(); };
}

void CardSaving::save() {
    failed = false;
    if (!check_()) {
        failed = true;
        return;
    }
    // A save the archive refused keeps the card open, as a refused check does.
    if (!SalvaRecord(query_, key_)) {
        failed = true;
        return;
    }
    card_.modified = false;
}

void CardSaving::back() {
    if (card_.modified) save();
    if (!failed) card_.close();
}

void CardSaving::cancel() {
    card_.modified = false;
    failed = false;
    EliminaRecord(query_, key_);
    card_.close();
}

void chooseMunicipalityIn(ui::DBLookupComboBox& box, db::Query& query) {
    box.onClick = [&box, &query] {
        db::Query& comuni = *box.listSource()->dataSet();
        for (const char* column : {"Cap", "Provincia"}) {
            const db::Field& chosen = comuni.fieldByName(column);
            if (chosen.isNull()) continue;
            query.edit();
            query.fieldByName(column).setValue(chosen.value());
        }
    };
    box.onKeyDown = [&box, &query](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        box.clearValue();
        query.fieldByName("Cap").clear();
        query.fieldByName("Provincia").clear();
    };
}

}  // namespace listcard
