#pragma once
// The postal-code lookup of a card's municipality box (customers, suppliers).
#include "platform/db/query.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/form.h"

namespace registries {

// Without a municipality in the box: "Prima devi selezionare la Città !" and the focus on it. A municipality
// with one street-index row gives its code at once; otherwise the postal-code search opens on its streets, and
// unless it is left without a choice the chosen street's code is taken. A code taken goes into the Cap column of
// `row` and marks the card modified; the result tells whether one was.
bool CercaCap(ui::Form& card, ui::DBLookupComboBox& comune, db::Query& row);

}  // namespace registries
