/*
 * Reads one cash-book option and wires lookup boxes to their data sources, for the accounting
 * forms to share.
 */
#include "accounting/form_helpers.h"

#include "shared/Tform_DB.h"

namespace accounting {

bool duplicaInPrimaNota() {
    db::Query& opzioni = form_DB->TableOpzioni;
    // An options table that is closed or empty counts as off; testing that first keeps fieldByName
    // from running without a row.
    return opzioni.active() && !opzioni.isEmpty() && opzioni.fieldByName("DuplicaFatturazioneInPrimaNota").asBoolean();
}

void bindLookup(ui::DBLookupComboBox& box, db::DataSource& row, const std::string& column, db::DataSource& list,
                const std::string& key, const std::string& shown, int width) {
    box.setDataSource(&row);
    box.setDataField(column);
    box.keyField = key;
    box.listField = shown;
    box.setListSource(&list);
    box.bounds.width = width;
    box.onKeyDown = [&box](ui::Key& k, ui::ShiftState) {
        if (k == ui::Key::Backspace || k == ui::Key::Delete) box.clearValue();
    };
}

}  // namespace accounting
