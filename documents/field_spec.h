#pragma once
// The fields of a document's header, one row each: the label that names the field, the control, and for a lookup
// the header's columns that Backspace or Delete in it clears.
#include <initializer_list>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace db {
class Query;
}

namespace sales {

struct FieldSpec {
    ui::Label* etichetta;
    ui::Control* campo;
    std::vector<const char*> svuota = {};  // a lookup's columns cleared by Backspace or Delete
};

// Backspace or Delete in the lookup empties what it shows and clears those columns of the header's current row,
// the form then modified; nothing without a row.
void SvuotaConTasto(ui::Form& form, ui::DBLookupComboBox& box, db::Query& testata,
                    std::vector<const char*> colonne);

// Each label linked to its field, each lookup with columns to clear wired as SvuotaConTasto says.
void CollegaCampi(ui::Form& form, db::Query& testata, std::initializer_list<FieldSpec> campi);

}  // namespace sales
