/*
 * Ties a lookup box to two sources, the card's row it edits and the list it offers, attaching the
 * list once its columns are named.
 */
#include "registries/card_lookups.h"

namespace registries {

void bindLookup(ui::DBLookupComboBox& box, db::DataSource& row, const char* field, db::DataSource& list,
                const char* key, const char* shown) {
    box.setDataSource(&row);
    box.setDataField(field);
    box.keyField = key;
    box.listField = shown;
    box.setListSource(&list);
}

}  // namespace registries
