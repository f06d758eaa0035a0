#pragma once
// What every list and card pair shares. A list shows a data-module query in a grid with search boxes and a tool
// bar; its card edits the current row of the same query. The forms keep these pieces as members and state only
// what is their own: query, key, search columns, texts, checks and initial values.
#include <functional>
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
// Calls the handler whenever any box changes.
void onAnyChange(const std::vector<SearchBox>& boxes, const std::function<void()>& handler);

// Places search boxes, each after its label, in rows of `perRow` from `top` pixels down their panel (or group
// box, below its caption), and makes the panel as tall as they need.
void arrangeSearchFields(std::initializer_list<std::pair<ui::Label*, ui::Edit*>> fields, int perRow, int top);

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

private:
    ui::DBGrid& grid_;
    std::string layoutName_;
};

// F1 on the form, as the Aiuto buttons press it.
void pressHelpKey(ui::Form& form);

// Avanti of a list: the card modally on the current row; nothing on an empty list.
void showCard(db::Query& query, ui::Form& card);
// The reset of a list before and after it serves as a picker: search boxes and filter emptied, and the buttons
// that do not belong to picking disabled while it picks.
void resetForPicking(db::Query& query, const std::vector<SearchBox>& boxes, bool picking,
                     std::initializer_list<ui::Control*> notForPicking);
// Avanti of a list shown as a picker: chosen when the query has rows; the list closes either way.
void pick(ui::Form& list, db::Query& query, bool& chosen);
// Elimina: on Yes to the question (caption "Messaggio di avviso") the current row is deleted; nothing on an
// empty list.
void deleteAfterQuestion(ui::Application& app, db::Query& query, const std::string& key, const std::string& question);

// Aggiungi: a new row, given its initial values, posted at once so that it exists before the user sees it.
// False when the archive refused it: the query is then back on its rows and no card may be shown.
bool insertRow(db::Query& query, const std::string& key, const std::function<void(db::Query&)>& initialValues);
// The card on a fresh row: marked modified, with Annulla shown while it is open.
void showCardOnNewRow(ui::Form& card, CardToolBar& tools);

// The card's saving: Salva runs the form's check, then saves; Indietro saves a modified row and closes unless
// that save failed; Annulla drops the fresh row. The modified flag is the form's own (set by key presses,
// right-button presses and lookup choices).
class CardSaving {
public:
    // check: false when it refused the row (it told the user and focused the field to correct).
    CardSaving(ui::Form& card, CardToolBar& tools, db::Query& query, std::string key, std::function<bool()> check);
    // The last save was refused: Indietro keeps the card open.
    bool failed = false;
    void save();
    void back();
    void cancel();

private:
    ui::Form& card_;
    db::Query& query_;
    std::string key_;
    std::function<bool()> check_;
};

// A box choosing a municipality by name for the row of `query`: a choice copies the municipality's Cap and
// Provincia (each when not null); Backspace or Delete clears Comune, Cap and Provincia. Both mark the card
// modified.
void chooseMunicipalityIn(ui::DBLookupComboBox& box, db::Query& query);

}  // namespace listcard
