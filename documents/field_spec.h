#pragma once
// The fields of a card or a document's header, one row each: the label that names the field, the control with the
// column it shows, for a lookup or a list box the row's columns that Backspace or Delete in it clears, and for a
// lookup on another list what it edits, offers and copies.
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace db {
class DataSource;
class Query;
}  // namespace db

namespace sales {

// What the buttons beside a lookup reach.
enum class Apre {
    Anagrafica,  // a registry: `scheda` its card (RegistryCard), `elenco` its list (RegistryList), whose Aggiungi
                 // adds a row
    Editore,     // a one-record editor (RecordEditor) of the lookup's own list, named by `scheda`: a new row,
                 // after which the list is read again, or the chosen row
    Personale,   // the staff register: a new member, or the card of the one the row names
};

// A lookup on the rows of another list: it edits `colonna` of the row, offers `lista` storing its `chiave` and
// showing its `mostrata`; a choice copies each (row's column, list's column) of `copia` from the chosen row and
// marks the form modified. The button `apri` shows the chosen row where `apre` says (nothing when the row names
// none), `nuovo` adds a row there; with `rileggi` the list is read again after either.
struct Ricerca {
    const char* colonna;
    db::DataSource* lista;
    const char* chiave;
    const char* mostrata;
    std::vector<std::pair<const char*, const char*>> copia = {};
    ui::Control* apri = nullptr;
    const char* scheda = nullptr;
    ui::Control* nuovo = nullptr;
    const char* elenco = nullptr;
    bool rileggi = false;
    Apre apre = Apre::Anagrafica;
};

// A field's control and the column of the source's row it shows; none for a control that shows no column (a code
// box) or whose Ricerca names it.
struct Campo {
    Campo(ui::Control* c, const char* colonna = nullptr) : controllo(c), colonna(colonna) {}
    ui::Control* controllo;
    const char* colonna;
};

struct FieldSpec {
    ui::Label* etichetta;
    Campo campo;
    std::vector<const char*> svuota = {};  // the columns cleared by Backspace or Delete
    const Ricerca* ricerca = nullptr;      // with a source only (the CollegaCampi that takes one)
    std::function<void()> dopo = {};       // after the columns are cleared
};

// Backspace or Delete in the lookup (or list box) empties what it shows and clears those columns of the row's
// current row, the form then modified, then `dopo`; nothing without a row.
void SvuotaConTasto(ui::Form& form, ui::Control& box, db::Query& testata, std::vector<const char*> colonne,
                    std::function<void()> dopo = {});

// Puts the controls into `genitore` in the order given, after whatever it holds; a child it held that the list
// leaves out is a fault of the form (std::logic_error), so that a page whose controls are declared in several
// places (the ones two editors share, its own) states the whole order of its controls, which is its layout.
void Disponi(ui::Control& genitore, std::initializer_list<ui::Control*> figli);

// The data-aware control (an edit, memo, rich edit, combo or check box, a text, a lookup) bound to that column of
// the row `sorgente` shows; another kind of control is a fault of the form (std::logic_error).
void Lega(ui::Control& controllo, db::DataSource& sorgente, const char* colonna);

// Each label linked to its field, each field with columns to clear wired as SvuotaConTasto says; a field with a
// column is a fault here (std::logic_error): it takes the source below.
void CollegaCampi(ui::Form& form, db::Query& testata, std::initializer_list<FieldSpec> campi);
// The same on the row `sorgente` shows, each field with a column bound to it, in the order given, and each lookup
// with a Ricerca bound and wired as it says.
void CollegaCampi(ui::Form& form, db::DataSource& sorgente, std::initializer_list<FieldSpec> campi);

}  // namespace sales
