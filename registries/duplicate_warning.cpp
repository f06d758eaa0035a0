/*
 * Warns about a value typed on a card that other rows already hold, testing a VAT number's
 * validity first. Both functions only inform: the value stays as typed.
 */
#include "registries/duplicate_warning.h"

#include "platform/db/query.h"
#include "registries/registry_rules.h"
#include "shared/Tform_DB.h"
#include "shared/text_helpers.h"

namespace registries {

bool AvvisaDuplicati(ui::Application& app, const std::string& table, const std::string& column,
                     const std::string& value, long long id, const std::string& what, const std::string& caption) {
    db::Query altri(&form_DB->Connessione);
    altri.sql.setText(duplicateCountSql(table, column));
    // Leaves the card's own row out, so saving an unchanged value raises no warning.
    altri.bind("valore", value).bind("id", id);
    altri.open();
    // count(*) without grouping yields one row even when nothing matches, so no empty result needs
    // handling.
    const long long quanti = altri.fieldByName("quanti").asInteger();
    if (quanti <= 0) return false;
    app.messageBox("Attenzione " + what + " " + value + " è già presente in altri " + std::to_string(quanti) +
                       " Record.",
                   caption, ui::MB_OK);
    return true;
}

void ControllaPartitaIvaInserita(ui::Application& app, const std::string& table, const std::string& iva, long long id,
                                 const std::string& caption) {
    if (iva.empty()) return;
    if (!ControllaPartitaIva(iva)) {
        app.showMessage("Attenzione la partita Iva appena inserita non è valida!!!");
        // An invalid number is not looked up, so one message at most appears.
        return;
    }
    AvvisaDuplicati(app, table, "Iva", iva, id, "la partita Iva", caption);
}

}  // namespace registries
