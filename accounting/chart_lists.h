#pragma once
// What the grouping and account lists share: their card edits a one-row query of the table, reopened on the
// list's current row each time, and a new row is made in that query before the card shows it.
#include <functional>
#include <string>

#include "platform/db/query.h"
#include "shared/list_card.h"

namespace accounting {

// Avanti of the list (not in picker mode): nothing on an empty list; otherwise `card` reopened on the list's
// current row of `table`, the card shown, then the list read again and put back on the card's row, or only read
// again when the card removed it (Annulla).
void showOnOneRow(db::Query& list, db::Query& card, const std::string& table, listcard::CardSaving& cardSaving);
// Aggiungi: the list's filter emptied, a row with its initial values made in `card` and stored, and the card
// shown on it as on a fresh row, then the list as after Avanti. Nothing when the archive refused the row.
void addOnOneRow(db::Query& list, db::Query& card, const std::string& table, listcard::CardSaving& cardSaving,
                 const std::function<void(db::Query&)>& initialValues);

}  // namespace accounting
