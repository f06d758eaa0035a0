/*
 * Runs the list windows and the cards opened from them: searching, sorting, inserting, deleting
 * and picking in a grid, and saving or cancelling a row in its card. ListProtocol wires the list's
 * controls and asks its declaration for a card; CardSaving then shows that card modally, on the
 * current row or on a new one. A new row is stored before its card opens, so cancelling it means
 * deleting it. Variations come from optional callbacks in the declarations. The handlers hold this
 * or references to controls and queries, which must live as long as the handlers can fire.
 */
#include "shared/list_card.h"

#include <optional>

#include "platform/db/connection.h"
#include "shared/Tform_DB.h"
#include "shared/grid_layouts.h"
#include "shared/record_persistence.h"
#include "shared/text_helpers.h"

namespace listcard {

// Boxes holding "ro" on Nome and "mi" on Citta give "Nome like 'ro*' and Citta like 'mi*'". Empty
// boxes and a lone "*" add nothing, so blank boxes give an empty filter.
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

void arrangeSearchFields(std::initializer_list<std::pair<ui::Label*, ui::Edit*>> fields) {
    for (auto [label, box] : fields) {
        label->focusControl = box;
        box->bounds.width = 170;
    }
}

// Only the last three characters of the current sort count, not its field: after "Codice ASC" a
// click on Data gives "Data DESC". An empty sort gives ascending order.
std::string toggledSort(const std::string& current, const std::string& field) {
    const bool ascending = current.size() >= 3 && current.compare(current.size() - 3, 3, "ASC") == 0;
    return field + (ascending ? " DESC" : " ASC");
}

void sortOnTitleClick(ui::DBGrid& grid) {
    grid.onTitleClick = [&grid](ui::GridColumn& column) {
        // Looked up at each click, so the sort goes to the query the grid shows at that moment;
        // the grid must have one by then.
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
        // Detaching and attaching again moves the button behind the others, so that going through
        // the list in turn gives its order. Buttons left out of the list are not touched.
        b->setParent(nullptr);
        b->setParent(this);
    }
}

CardToolBar::CardToolBar(ui::Control* parent) : ui::ToolBar(parent, "ToolBar1") {
    spdAnnulla.hint = hintAnnulla;
    spdSalva.hint = hintSalva;
    spdAnnulla.showHint = spdSalva.showHint = true;
    // Stays hidden except while showOnNewRow() has the card open, since cancelling deletes the
    // row.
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
    // An index outside the columns does nothing. The column goes from the grid only; the stored
    // layout changes when SalvaGriglia1Click runs.
    if (grid_.selectedIndex >= 0 && grid_.selectedIndex < grid_.columnCount()) grid_.removeColumn(grid_.selectedIndex);
}

// The default layout is loaded and then stored as this workstation's user layout, so that the next
// normal load shows it too.
void LayoutMenu::ResetGriglia1Click() {
    CaricaGriglia(layoutName_, grid_, form_DB->TableGriglie, true, stockColumnColoured(layoutName_), NomeComputerLocale);
    SalvaGriglia(layoutName_, grid_, form_DB->TableGriglie, false, NomeComputerLocale);
}

void pressHelpKey(ui::Form& form) { form.application().simulateKey(ui::Key::F1); }

// The initial values are set before the save, so the row is stored complete in one go. When the
// save is refused the pending row is cancelled and the result is false.
bool insertRow(db::Query& query, const std::string& key, const std::function<void(db::Query&)>& initialValues) {
    query.edit();
    query.insert();
    if (initialValues) initialValues(query);
    if (SalvaNuovoRecord(query, key)) return true;
    query.cancel();  // nothing of the user's is in a row that only holds its initial values
    return false;
}

// The card

CardSaving::CardSaving(ui::Form& card, CardToolBar& tools, CardDeclaration declaration)
    : card_(card), tools_(tools), d_(std::move(declaration)) {
    card_.position = ui::FormPosition::ScreenCenter;
    card_.borderIcons = ui::BorderIcons::helpOnly();
    card_.conventions = {.focusColour = true, .arrowKeys = true, .marksModified = true};
    tools_.spdSalva.setVisible(false);  // Indietro saves
    if (d_.body) {
        d_.body->align = ui::Align::Client;
        // The body may be any control; only a panel has a bevel to remove.
        if (auto* panel = dynamic_cast<ui::Panel*>(d_.body)) panel->bevelOuter = ui::Bevel::None;
    }
    tools_.spdSalva.onClick = [this] { save(); };
    tools_.spdIndietro.onClick = [this] { back(); };
    tools_.spdAnnulla.onClick = [this] { cancel(); };
    if (d_.pages) d_.pages->onChange = [this] { pageChanged(); };
}

// Returns nothing: back() and firstPageLeft() learn the outcome from failed, which is why it is
// reset on entry.
void CardSaving::save() {
    failed = false;
    if (d_.check && !d_.check()) {
        failed = true;
        if (d_.afterRefusal) d_.afterRefusal();
        return;
    }
    store();
}

// Writes without running the check, which the callers have done where they need it. The modified
// mark is cleared only after success, so a refused card still counts as unsaved and the next leave
// tries again.
void CardSaving::store() {
    failed = !storedInTransaction();
    if (failed) {
        if (d_.afterRefusal) d_.afterRefusal();
        return;
    }
    card_.modified = false;
    if (d_.afterSave) d_.afterSave();
}

bool CardSaving::storedInTransaction() {
    db::Connection* connection = d_.query.connection();
    std::optional<db::Transaction> transaction;
    // Without an open connection the save goes on with no transaction, hence the conditional
    // commit below.
    if (connection && connection->connected()) transaction.emplace(*connection);
    if (d_.beforePost) {
        // A write that goes with the row failed: nothing of the save is stored, the row stays as typed.
        try {
            d_.beforePost();
        } catch (const db::DatabaseError& error) {
            // Only database errors become a refusal told to the user; any other exception leaves
            // the function with the transaction uncommitted.
            SegnalaSalvataggioFallito(error);
            return false;
        }
    }
    // A save the archive refused keeps the card open on what was typed, as a refused check does; the writes
    // that went with it are undone.
    if (!(d_.post ? d_.post() : SalvaRecord(d_.query, d_.key))) return false;
    // Committed before store() calls afterSave, so whatever afterSave writes is outside this
    // transaction.
    if (transaction) transaction->commit();
    return true;
}

// With checksOnEveryLeave the check runs even on an untouched card, and store() is called directly
// so that it does not run twice. Otherwise an untouched card closes unchecked. In both cases a
// failure keeps the card open.
void CardSaving::back() {
    if (d_.checksOnEveryLeave) {
        failed = false;
        if (d_.check && !d_.check()) {
            failed = true;
            if (d_.afterRefusal) d_.afterRefusal();
            return;
        }
        if (card_.modified) store();
    } else if (card_.modified) {
        save();
    }
    if (!failed) card_.close();
}

void CardSaving::cancel() {
    card_.modified = false;
    failed = false;
    // The declaration's own drop replaces the whole deletion below; when it returns false the card
    // stays open.
    if (d_.drop) {
        if (d_.drop()) card_.close();
        return;
    }
    {
        // What goes with the fresh row and the row itself: one write, all or nothing.
        std::optional<db::Transaction> transaction;
        if (db::Connection* c = d_.query.connection(); c && c->connected()) transaction.emplace(*c);
        if (d_.onCancel) d_.onCancel();
        d_.query.cancel();  // a refused edit goes with the row
        EliminaRecord(d_.query, d_.key);
        if (transaction) transaction->commit();
    }
    // Outside the block above, so that the transaction has ended before the card closes.
    card_.close();
}

void CardSaving::show() {
    if (d_.query.isEmpty()) return;
    // Brings back page contents that a refused first page may have left hidden when the card was
    // last open.
    hideOtherPages(false);
    if (d_.beforeShow) d_.beforeShow();
    card_.showModal();
}

void CardSaving::showOnNewRow() {
    hideOtherPages(false);
    if (d_.beforeShow) d_.beforeShow();
    // A new row counts as modified from the start, so that leaving the card untouched still goes
    // through the check and the save.
    card_.modified = true;
    tools_.spdAnnulla.setVisible(true);
    try {
        card_.showModal();
    } catch (...) {
        tools_.spdAnnulla.setVisible(false);
        throw;
    }
    tools_.spdAnnulla.setVisible(false);
}

// Cards work in one of two ways. With a firstPage, leaving it saves; otherwise arriving on
// savingPage saves, provided pageCheck accepts and something was modified, and the other pages
// only call otherPage.
void CardSaving::pageChanged() {
    if (d_.firstPage) return firstPageLeft();
    if (d_.pages->activePage() != d_.savingPage) {
        if (d_.otherPage) d_.otherPage();
        return;
    }
    if (d_.pageCheck && !d_.pageCheck()) return;
    if (card_.modified) store();
}

// Runs after the page has already changed. If the save is refused the new page stays selected but
// its contents are hidden, until a return to the first page shows them again or another change of
// page saves.
void CardSaving::firstPageLeft() {
    hideOtherPages(false);
    if (d_.pages->activePage() == d_.firstPage) return;
    bool saved = true;
    if (d_.saveFirst) {
        saved = d_.saveFirst();
    } else if (card_.modified) {
        save();
        saved = !failed;
    }
    if (!saved) hideOtherPages(true);
}

void CardSaving::hideOtherPages(bool hide) {
    if (!hide) {
        for (ui::Control* c : hiddenContents_) c->setVisible(true);
        hiddenContents_.clear();
        return;
    }
    if (!d_.pages) return;
    // Only what shows is hidden, so that what the form keeps hidden stays so when it comes back.
    for (ui::TabSheet* page : d_.pages->pages()) {
        if (page == d_.firstPage) continue;
        for (ui::Control* c : page->children())
            if (c->visible()) {
                // Remembered in hiddenContents_ so that exactly these controls come back. A second
                // call with true adds none twice, as they are no longer visible.
                c->setVisible(false);
                hiddenContents_.push_back(c);
            }
    }
}

// The list

namespace {

// A lookup's key in a filter: numbers as numbers, anything else as a quoted text.
std::string keyLiteral(const db::Value& key) {
    // An integer key 42 is written as 42 and a text key A1 as 'A1'; a Boolean goes through
    // asInteger and is written as a number too.
    switch (key.kind()) {
        case db::ValueKind::Integer:
        case db::ValueKind::Boolean:
            return std::to_string(key.asInteger());
        default:
            return "'" + DuplicaApici(key.asString()) + "'";
    }
}

}  // namespace

ListProtocol::ListProtocol(ui::Form& list, ListToolBar* tools, ui::DBGrid& grid, ListDeclaration declaration)
    : list_(list), grid_(grid), d_(std::move(declaration)) {
    list_.borderIcons = ui::BorderIcons::helpOnly();
    list_.conventions = {.focusColour = true, .arrowKeys = true};
    grid_.align = ui::Align::Client;
    grid_.readOnly = true;
    if (d_.sortsOnTitleClick) sortOnTitleClick(grid_);
    grid_.onDblClick = [this] { forward(); };
    // A list may come without a tool bar; a double click on the grid still goes forward.
    if (tools) {
        tools->spdAvanti.onClick = [this] { forward(); };
        tools->spdInserisci.onClick = [this] { insert(); };
        tools->spdElimina.onClick = [this] { remove(); };
        tools->spdAggiorna.onClick = [this] { reload(); };
    }
    if (d_.searchButton) {
        d_.searchButton->onClick = [this] { search(); };
        // Enter searches (and moves on, as Enter does on every form).
        for (const SearchBox& s : d_.search)
            s.box->onKeyDown = [this](ui::Key& key, ui::ShiftState) {
                if (key == ui::Key::Enter) search();
            };
    } else {
        for (const SearchBox& s : d_.search)
            s.box->onChange = [this] {
                // clearSearch() empties the boxes one after another; the flag keeps each of those
                // changes from starting a search on half-emptied boxes.
                if (!clearing_) search();
            };
    }
    // A lookup searches at once on a choice; Backspace or Delete empties it and searches.
    for (const SearchLookup& l : d_.searchLookups) {
        ui::DBLookupComboBox* box = l.box;
        // Without a source in the declaration the box keeps the list that was set on it elsewhere.
        if (l.source) {
            box->setListSource(l.source);
            box->keyField = l.keyField;
            box->listField = l.listField;
        }
        if (l.width > 0) box->bounds.width = l.width;
        box->onClick = [this] { search(); };
        box->onKeyDown = [this, box, enter = l.enterSearches](ui::Key& key, ui::ShiftState) {
            const bool empties = key == ui::Key::Backspace || key == ui::Key::Delete;
            if (empties) box->clearValue();
            if (empties || (enter && key == ui::Key::Enter)) search();
        };
    }
    for (const DateSearchBox& d : d_.dateBoxes) {
        ui::MaskEdit* box = d.box;
        if (!d_.searchButton)
            box->onChange = [this] {
                if (!clearing_) search();
            };
        box->onKeyDown = [this, box, next = d.next](ui::Key& key, ui::ShiftState) {
            if (key == ui::Key::Enter && d_.searchButton) {
                search();
            } else if (key == ui::Key::Escape) {
                box->clear();  // without a search button the change searches
                next->setFocus();
                // With a search button the box has no change handler, so emptying it does not
                // search by itself.
                if (d_.searchButton) search();
            }
        };
    }
    if (d_.resetButton) d_.resetButton->onClick = [this] { reset(); };
}

// An empty refusal text means the search was accepted. The control to return to is optional.
bool ListProtocol::tellRefusal(const SearchCheck& check) {
    if (check.refusal.empty()) return false;
    list_.application().messageBox(check.refusal, "Messaggio di errore", ui::MB_OK | d_.refusalIcon);
    if (check.refused) check.refused->setFocus();
    return true;
}

namespace {
constexpr const char* customerKey = "Id";
constexpr const char* customerName = "NominativoVisualizzato";
}  // namespace

// Fills in only the list's source and its two fields; the box, the criterion's column and the rest
// stay as the caller set them.
SearchLookup customersLookup(SearchLookup lookup) {
    lookup.source = &form_DB->Source7;
    lookup.keyField = customerKey;
    lookup.listField = customerName;
    return lookup;
}

void listCustomers(ui::DBLookupComboBox& box) {
    box.setListSource(&form_DB->Source7);
    box.keyField = customerKey;
    box.listField = customerName;
}

// The colour function is asked for each cell and gets no row, so it has to read the query's
// current one. An empty result keeps the cell's background; the text turns black either way.
void paintRows(ui::DBGrid& grid, std::function<std::optional<ui::Color>()> rowColour) {
    grid.onDrawColumnCell = [rowColour = std::move(rowColour)](int, const ui::GridColumn&, ui::CellStyle& style) {
        if (const std::optional<ui::Color> c = rowColour()) style.background = *c;
        style.font.color = ui::clBlack;
    };
}

// Rows whose column equals value get the colour and the others white. The query is held by
// reference and must outlive the grid's handler.
void paintRowsWhen(ui::DBGrid& grid, db::Query& query, std::string column, bool value, ui::Color colour) {
    paintRows(grid, [&query, column = std::move(column), value, colour]() -> std::optional<ui::Color> {
        return query.fieldByName(column).asBoolean() == value ? colour : ui::clWhite;
    });
}

// A checkedSearch, when declared, builds the whole filter alone, and a refusal leaves the previous
// filter in force. Otherwise the prefix boxes, the lookups and moreCriteria are joined with "and".
void ListProtocol::search() {
    if (d_.checkedSearch) {
        const SearchCheck check = d_.checkedSearch();
        if (tellRefusal(check)) return;
        d_.query.setFiltered(true);
        d_.query.setFilter(check.filter);
        return;
    }
    if (d_.searchLookups.empty() && !d_.moreCriteria) {
        applyPrefixFilter(d_.query, d_.search);
        return;
    }
    std::string filter = prefixFilter(d_.search);
    for (const SearchLookup& l : d_.searchLookups) {
        // The shown text decides, not the key: clearSearch() leaves key 0 in the box, which would
        // otherwise become a criterion "= 0".
        if (l.box->text().empty()) continue;
        if (!filter.empty()) filter += " and ";
        filter += l.column + " = " + keyLiteral(l.box->keyValue());
    }
    if (const std::string more = d_.moreCriteria ? d_.moreCriteria() : std::string(); !more.empty())
        filter += (filter.empty() ? "" : " and ") + more;
    d_.query.setFiltered(true);
    d_.query.setFilter(filter);
}

// In picking mode the list only closes, and chosen says whether there was a row to take; pick()
// then reads that row. Otherwise the row's card opens, if the list has one.
void ListProtocol::forward() {
    if (d_.picking && *d_.picking) {
        if (d_.chosen) *d_.chosen = !d_.query.isEmpty();
        list_.close();
        return;
    }
    if (CardSaving* card = d_.card ? d_.card() : nullptr) card->show();
}

bool ListProtocol::insert() {
    if (!d_.insertKeepsSearch) clearSearch();
    // Emptied even when the boxes keep their text, since an active filter could hide the new row.
    d_.query.setFilter("");
    // The initial values may read the archive (a running number): nobody else writes in between.
    std::optional<db::Transaction> transaction;
    if (db::Connection* c = d_.query.connection(); c && c->connected()) transaction.emplace(*c);
    if (!insertRow(d_.query, d_.key, d_.newRow)) return false;
    // Committed before the card opens, so that the transaction is not held while the user types. A
    // refused insert returned above without committing.
    if (transaction) transaction->commit();
    if (d_.afterInsert) d_.afterInsert(d_.query);
    if (CardSaving* card = d_.card ? d_.card() : nullptr) card->showOnNewRow();
    return true;
}

void ListProtocol::remove() {
    if (d_.query.isEmpty()) return;
    if (d_.mayDelete && !d_.mayDelete()) return;
    if (list_.application().messageBox(d_.deleteQuestion, "Messaggio di avviso", ui::MB_YESNO | ui::MB_ICONQUESTION) !=
        ui::IDYES)
        return;
    // Begun only after the user has answered, so nothing is held open while the question shows.
    db::Transaction transaction(*d_.query.connection());
    // Runs while the row still exists, so it can read the row's key. If it throws, the commit is
    // not reached.
    if (d_.alongWithDelete) d_.alongWithDelete();
    EliminaRecord(d_.query, d_.key);
    transaction.commit();
}

void ListProtocol::reload() {
    d_.query.requery();
    for (db::Query* q : d_.alsoReload) q->requery();
}

void ListProtocol::clearSearch() {
    clearing_ = true;
    try {
        for (const SearchBox& s : d_.search) s.box->clear();
        for (const SearchLookup& l : d_.searchLookups) l.box->setKeyValue(db::Value(0));
        if (d_.clearMore) d_.clearMore();
    } catch (...) {
        // Without this a failure would leave the flag set and the boxes would no longer search on
        // change.
        clearing_ = false;
        throw;
    }
    clearing_ = false;
}

void ListProtocol::reset() {
    clearSearch();
    d_.query.setFilter("");
    const bool picking = d_.picking && *d_.picking;
    // Reads the picking flag, so pick() has to change the flag before it calls reset(), both on
    // the way in and on the way out.
    for (ui::Control* c : d_.notForPicking) c->setEnabled(!picking);
}

// The list opens with empty boxes and no filter. After it closes the query is left on
// closedFilter, for whoever uses it next.
void ListProtocol::open() {
    reset();
    list_.showModal();
    reset();
    d_.query.setFilter(d_.closedFilter);
}

// Shows the list to choose a row and leaves the query on the chosen one; false when the list was
// closed without a choice. Unlike open(), it applies closedFilter before the list shows.
bool ListProtocol::pick() {
    if (d_.picking) *d_.picking = true;
    if (d_.chosen) *d_.chosen = false;
    reset();
    d_.query.setFilter(d_.closedFilter);
    try {
        list_.showModal();
    } catch (...) {
        if (d_.picking) *d_.picking = false;
        throw;
    }
    const bool chose = d_.chosen && *d_.chosen;
    // The key is taken before reset() changes the filter, which may move the current row; locate()
    // then finds the row again.
    const db::Value row = chose ? d_.query.fieldByName(d_.key).value() : db::Value();
    if (d_.picking) *d_.picking = false;
    if (d_.chosen) *d_.chosen = false;
    reset();
    // The emptied filter leaves the chosen row current.
    if (chose) d_.query.locate(d_.key, row);
    return chose;
}

// A choice copies Cap, Provincia and the caller's extra column pairs from the municipality's row
// into the query; each pair is the target column, then the source column. Backspace or Delete
// empties the box and the same target columns.
void chooseMunicipalityIn(ui::DBLookupComboBox& box, db::Query& query,
                          std::vector<std::pair<std::string, std::string>> alsoCopied) {
    alsoCopied.insert(alsoCopied.begin(), {{"Cap", "Cap"}, {"Provincia", "Provincia"}});
    box.onClick = [&box, &query, alsoCopied] {
        db::Query& comuni = *box.listSource()->dataSet();
        for (const auto& [column, from] : alsoCopied) {
            const db::Field& chosen = comuni.fieldByName(from);
            // An empty source column leaves the value already in the row.
            if (chosen.isNull()) continue;
            query.edit();
            query.fieldByName(column).setValue(chosen.value());
        }
        // The values were set by code, so the card is marked here; without the mark back() could
        // close it without saving them.
        if (ui::Form* card = box.form()) card->modified = true;
    };
    box.onKeyDown = [&box, &query, alsoCopied](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        box.clearValue();
        for (const auto& columns : alsoCopied) query.fieldByName(columns.first).clear();
        if (ui::Form* card = box.form()) card->modified = true;
    };
}

}  // namespace listcard
