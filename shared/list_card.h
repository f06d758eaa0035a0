#pragma once
// What every list and card pair shares. A list shows a data-module query in a grid with search boxes and a tool
// bar; its card edits the current row of the same query. A new pair is its two declarations (ListProtocol,
// CardSaving, below) and its own checks; the forms keep these pieces as members and state only what is their own.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/menu.h"

namespace listcard {

// Hints of the standard buttons.
inline constexpr const char* hintAggiungi = "Inserisce un nuovo Record";
inline constexpr const char* hintElimina = "Elimina il record corrente ";
inline constexpr const char* hintRicarica = "Aggiorna l'elenco";
inline constexpr const char* hintAnnulla = "Torna indietro senza salvare";
inline constexpr const char* hintSalva = "Sava le modifiche effettuate";

// A search box and the column whose beginning it matches.
struct SearchBox {
    ui::Edit* box;
    std::string column;
};

// "column like 'text*'" for every box holding a text other than "*", in order, joined with " and "; the text's
// apostrophes doubled.
std::string prefixFilter(const std::vector<SearchBox>& boxes);
// The query filtered with the boxes' filter (none when every box is empty), in one change.
void applyPrefixFilter(db::Query& query, const std::vector<SearchBox>& boxes);

// Search boxes, each named by its label (which the window lays out beside it), of one width.
void arrangeSearchFields(std::initializer_list<std::pair<ui::Label*, ui::Edit*>> fields);

// The sort after a click on a column title: descending when the current sort ends in "ASC", else ascending.
std::string toggledSort(const std::string& current, const std::string& field);
// A title click on the grid sorts its query so.
void sortOnTitleClick(ui::DBGrid& grid);

// Avanti, Aggiungi, Elimina, Ricarica, Aiuto, Indietro.
struct ListToolBar : ui::ToolBar {
    explicit ListToolBar(ui::Control* parent);
    ui::SpeedButton spdAvanti{this, "spdAvanti", "Avanti"};
    ui::SpeedButton spdInserisci{this, "spdInserisci", "Aggiungi"};
    ui::SpeedButton spdElimina{this, "spdElimina", "Elimina"};
    ui::SpeedButton spdAggiorna{this, "spdAggiorna", "Ricarica"};
    ui::SpeedButton spdHelp{this, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{this, "spdIndietro", "Indietro"};
    // Puts the buttons in this order.
    void arrange(std::initializer_list<ui::SpeedButton*> order);
};

// Annulla (shown only while a fresh row is on the card), Salva, Aiuto, Indietro.
struct CardToolBar : ui::ToolBar {
    explicit CardToolBar(ui::Control* parent);
    ui::SpeedButton spdAnnulla{this, "spdAnnulla", "Annulla"};
    ui::SpeedButton spdSalva{this, "spdSalva", "Salva"};
    ui::SpeedButton spdHelp{this, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{this, "spdIndietro", "Indietro"};
};

// The grid's pop-up menu of layout commands, on the workstation's stored layouts.
struct LayoutMenu : ui::PopupMenu {
    LayoutMenu(ui::Form* form, ui::DBGrid& grid, std::string layoutName);
    ui::MenuItem SalvaGriglia1{this, "SalvaGriglia1", "Salva Griglia"};
    ui::MenuItem EliminaColonna1{this, "EliminaColonna1", "Elimina Colonna"};
    ui::MenuItem ResetGriglia1{this, "ResetGriglia1", "Reset Griglia"};
    // Stores the grid's columns as the user layout.
    void SalvaGriglia1Click();
    // Removes the selected column from the screen only.
    void EliminaColonna1Click();
    // The default layout back, stored as the user layout.
    void ResetGriglia1Click();
    const std::string& layoutName() const { return layoutName_; }

private:
    ui::DBGrid& grid_;
    std::string layoutName_;
};

// F1 on the form, as the Aiuto buttons press it.
void pressHelpKey(ui::Form& form);

// Aggiungi: a new row, given its initial values, posted at once so that it exists before the user sees it.
// False when the archive refused it: the row is dropped, the query is back on its rows and no card may be shown.
bool insertRow(db::Query& query, const std::string& key, const std::function<void(db::Query&)>& initialValues);

// ---------------------------------------------------------------------------------------------------------------
// The card: a form whose data-aware controls edit the current row of its list's query. A card declares what is
// its own and CardSaving does the rest: the frame (centred, the help icon alone, the input conventions, Salva
// hidden because Indietro saves, the body filling the form under the tool bar) and the buttons.
//   Salva     the checks, then the row stored (SalvaRecord); a refusal keeps the card open on what was typed;
//   Indietro  a changed row saved (the checks first), then the card closes unless the save was refused;
//   Annulla   shown only on a fresh row: the row deleted without asking, the card closed.
// The form's `modified` is the card's unsaved-changes flag (key presses, right clicks, lookup choices).
//
//     listcard::CardSaving salvataggio{*this, ToolBar1, {.query = form_DB->Table5, .body = &Panel1,
//                                                         .check = [this] { return denominazionePresente(); }}};

struct CardDeclaration {
    db::Query& query;
    std::string key = "Id";
    // The panel (or page control) that fills the card under its tool bar.
    ui::Control* body = nullptr;
    // The checks of a save; false when one refused the row, after telling the user and focusing the field.
    std::function<bool()> check;
    // Indietro runs the checks also when nothing changed.
    bool checksOnEveryLeave = false;
    // Each time the card is shown on a row, before it appears.
    std::function<void()> beforeShow;
    // What goes into the row, and the writes of other tables that go with it, inside the save's transaction,
    // just before the row is posted: a refused row undoes them.
    std::function<void()> beforePost;
    // The row's own store in place of SalvaRecord (a document line with its stock), inside the save's
    // transaction: false when the archive refused it, after telling the user.
    std::function<bool()> post;
    // Once the save is stored: re-reading the queries that show what it wrote.
    std::function<void()> afterSave;
    // Once a save was refused (by a check or by the archive), its writes undone.
    std::function<void()> afterRefusal;
    // Annulla, before the fresh row goes.
    std::function<void()> onCancel;
    // Annulla's own end of the fresh row in place of the edit cancelled and the row deleted (a document line,
    // which its document editor deletes): false when it could not, the card then staying open.
    std::function<bool()> drop;
    // Arriving on `savingPage` of `pages` runs `pageCheck` (returning to the first page when it refuses) and then
    // saves a changed row; arriving on any other page runs `otherPage`.
    ui::PageControl* pages = nullptr;
    ui::TabSheet* savingPage = nullptr;
    std::function<bool()> pageCheck;
    std::function<void()> otherPage;
    // Document editors: arriving on any page of `pages` but `firstPage` saves a changed row first (`saveFirst`,
    // false when refused; Salva when not given); while that save is refused the contents of the other pages are
    // hidden, so that nothing hanging on the row can be reached. The next change of page shows them again.
    ui::TabSheet* firstPage = nullptr;
    std::function<bool()> saveFirst;
};

class CardSaving {
public:
    CardSaving(ui::Form& card, CardToolBar& tools, CardDeclaration declaration);
    CardSaving(const CardSaving&) = delete;
    CardSaving& operator=(const CardSaving&) = delete;

    // The last save was refused: Indietro keeps the card open.
    bool failed = false;
    // Salva: the checks, then store().
    void save();
    // The row stored without the checks (a change of page, a print).
    void store();
    void back();
    void cancel();
    // The card, modally, on the list's current row; nothing on an empty list.
    void show();
    // The card on a fresh row: marked modified, with Annulla shown while it is open.
    void showOnNewRow();

    ui::Form& form() const { return card_; }
    db::Query& query() const { return d_.query; }
    // The pages and the first page the declaration named; null when it named none.
    ui::PageControl* pages() const { return d_.pages; }
    ui::TabSheet* firstPage() const { return d_.firstPage; }

private:
    // The writes of a save in one transaction; false when refused.
    bool storedInTransaction();
    void pageChanged();
    void firstPageLeft();
    // The contents of the pages after the first page hidden (after a refused save), or shown again.
    void hideOtherPages(bool hide);
    ui::Form& card_;
    CardToolBar& tools_;
    CardDeclaration d_;
    std::vector<ui::Control*> hiddenContents_;
};

// ---------------------------------------------------------------------------------------------------------------
// The list: a form that shows a data-module query in a grid with search boxes and a tool bar (ListToolBar). A
// list declares its query, key, card, search boxes with their columns, delete question and the values of a new
// row; ListProtocol wires the tool bar, the grid and the boxes once:
//   search    on every change of a box (or on the search button, Enter and a lookup choice): "column like
//             'text*'" for each box, "column = key" for each search lookup, joined with " and "; or the
//             list's own checked search, which may refuse a box (told, the box focused, the filter kept);
//   Avanti    (and a double click) the card on the current row, or in picker mode the row chosen;
//   Aggiungi  a new row with its initial values, stored at once, then the card on it (also the quick add that
//             other forms call: insert());
//   Elimina   the question, then the row deleted (with the declared further writes, in one transaction);
//   Ricarica  the query and the declared lookup queries read again.
// A launcher calls open(), a picker's caller pick(); neither touches the list's controls.
//
//     listcard::ListProtocol lista{*this, ToolBar1, DBGrid1,
//                                  {.query = form_DB->Table5,
//                                   .card = [] { return &AnaBanca->salvataggio; },
//                                   .search = {{&Edit2, "Banca"}, {&Edit3, "Iban"}, {&Edit4, "Comune"}},
//                                   .deleteQuestion = "Sei sicuro di voler eliminare la Banca?",
//                                   .newRow = [](db::Query& q) { q.fieldByName("Annullato").setAsBoolean(false); },
//                                   .alsoReload = {&form_DB->Table8}}};

// A lookup box among the search boxes: its chosen key must equal the column. A choice searches, Backspace or
// Delete empties the box and searches, Enter searches (unless `enterSearches` is false). The list it chooses
// from (`source`, by `keyField`, showing `listField`) and its width are set when declared.
struct SearchLookup {
    ui::DBLookupComboBox* box;
    std::string column;  // none when the list's own search reads the box (ListDeclaration::checkedSearch)
    db::DataSource* source = nullptr;
    std::string listField;
    std::string keyField = "Id";
    int width = 0;
    bool enterSearches = true;
};

// A search lookup among the customers: by Id, showing each one's displayed name.
SearchLookup customersLookup(SearchLookup lookup);
// A lookup box that chooses among the customers so.
void listCustomers(ui::DBLookupComboBox& box);

// A date box among the search controls, read by the list's own criteria: Escape empties it, moves the focus to
// `next` and searches. With a search button Enter searches; without one every change does.
struct DateSearchBox {
    ui::MaskEdit* box;
    ui::Control* next;
};

// What a list's own search makes of its controls: the filter, or why one of them cannot be searched for.
struct SearchCheck {
    std::string filter;
    std::string refusal;             // empty when the search can run
    ui::Control* refused = nullptr;  // takes the focus once the refusal is told; none leaves the focus where it is
};

struct ListDeclaration {
    db::Query& query;
    std::string key = "Id";
    // The card, found when it is needed (it may be created after the list); none for a list without a card.
    std::function<CardSaving*()> card;
    // In the order their criteria join the filter.
    std::vector<SearchBox> search;
    std::vector<SearchLookup> searchLookups;
    std::vector<DateSearchBox> dateBoxes;
    // A criterion of the list's own search controls, joined after the others' (empty for none), and how those
    // controls are emptied with the boxes.
    std::function<std::string()> moreCriteria;
    std::function<void()> clearMore;
    // A list whose search reads its controls itself and may refuse what one holds (a number, a date): its
    // filter in place of the boxes' and lookups' criteria; a refusal is told (caption "Messaggio di errore",
    // with `refusalIcon`) and leaves the filter as it was.
    std::function<SearchCheck()> checkedSearch;
    int refusalIcon = 0;
    // When set, the search runs on its click, on Enter in a box and on a lookup choice instead of at every change.
    ui::Control* searchButton = nullptr;
    // When set, its click is reset().
    ui::Control* resetButton = nullptr;
    bool sortsOnTitleClick = true;
    // Elimina asks this (caption "Messaggio di avviso", Yes/No).
    std::string deleteQuestion;
    // Before the question: false when the row may not go (the function told the user why).
    std::function<bool()> mayDelete;
    // The writes that go with the delete, in its transaction, before the row goes.
    std::function<void()> alongWithDelete;
    // The initial values of a new row, the record defaults included.
    std::function<void(db::Query&)> newRow;
    // Aggiungi empties the filter but leaves the search boxes as they are.
    bool insertKeepsSearch = false;
    // Once the new row is stored, before the card shows it.
    std::function<void(db::Query&)> afterInsert;
    // Ricarica reads these again too.
    std::vector<db::Query*> alsoReload;
    // The filter the query keeps once the list is closed by its launcher, and while it serves as a picker.
    std::string closedFilter;
    // Picker mode: the list's selection and chosen flags, and the buttons that do not belong to picking.
    bool* picking = nullptr;
    bool* chosen = nullptr;
    std::vector<ui::Control*> notForPicking;
};

class ListProtocol {
public:
    // A list without a tool bar of its own (a search picker) passes null.
    ListProtocol(ui::Form& list, ListToolBar* tools, ui::DBGrid& grid, ListDeclaration declaration);
    ListProtocol(const ListProtocol&) = delete;
    ListProtocol& operator=(const ListProtocol&) = delete;

    // The filter from the search boxes, replacing the query's.
    void search();
    // A refusal of the list's own search told and its control focused; false when there is none.
    bool tellRefusal(const SearchCheck& check);
    // Avanti.
    void forward();
    // Aggiungi; false when the archive refused the new row (no card is shown).
    bool insert();
    // Elimina.
    void remove();
    // Ricarica.
    void reload();
    // Search boxes and lookups emptied, the query's filter emptied, and in picker mode the buttons that do not
    // belong to picking disabled (enabled otherwise).
    void reset();
    // What a launcher does: reset, the list modally, reset again, and the query's closed filter.
    void open();
    // What a picker's caller does: picker mode on, reset, the closed filter, the list modally; then picker mode
    // off and reset again. True when the user chose a row, which is then the query's current row.
    bool pick();

    db::Query& query() const { return d_.query; }

private:
    void clearSearch();
    ui::Form& list_;
    ui::DBGrid& grid_;
    ListDeclaration d_;
    bool clearing_ = false;
};

// Each row of the grid painted as it is drawn, from its query's row: on the background `rowColour` gives (none
// keeps the column's), in black.
void paintRows(ui::DBGrid& grid, std::function<std::optional<ui::Color>()> rowColour);
// The rows whose Boolean `column` of `query` holds `value` on `colour`, the others on white; in black.
void paintRowsWhen(ui::DBGrid& grid, db::Query& query, std::string column, bool value, ui::Color colour);

// A box choosing a municipality by name for the row of `query`: a choice copies the municipality's Cap and
// Provincia, and each further column of `alsoCopied` (the row's column, the municipality's column), each when
// not null; Backspace or Delete clears the box's column, Cap, Provincia and the further columns. Both mark the
// card modified.
void chooseMunicipalityIn(ui::DBLookupComboBox& box, db::Query& query,
                          std::vector<std::pair<std::string, std::string>> alsoCopied = {});

}  // namespace listcard
