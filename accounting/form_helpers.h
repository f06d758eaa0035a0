#pragma once
// Small pieces the accounting forms share.
#include <string>

#include "platform/db/data_source.h"
#include "platform/ui/db_controls.h"

namespace accounting {

// The option DuplicaFatturazioneInPrimaNota: documents and paid instalments keep their rows in the cash book.
bool duplicaInPrimaNota();

// A lookup box on `column` of the row of `row`, choosing among the rows of `list` (key and shown text); Backspace
// or Delete empties it.
void bindLookup(ui::DBLookupComboBox& box, db::DataSource& row, const std::string& column, db::DataSource& list,
                const std::string& key, const std::string& shown, int width = 260);

}  // namespace accounting
