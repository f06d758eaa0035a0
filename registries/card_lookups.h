#pragma once
// A card's lookup box on another registry.
#include "platform/db/data_source.h"
#include "platform/ui/db_controls.h"

namespace registries {

// The box edits `field` of the card's row (`row`) and offers the rows of `list`, storing their `key` and showing
// their `shown` column.
void bindLookup(ui::DBLookupComboBox& box, db::DataSource& row, const char* field, db::DataSource& list,
                const char* key, const char* shown);

}  // namespace registries
