/*
 * Puts the account lookup and its "..." button on a line editor's panel and stores the chosen
 * account in the line. Both work on the same column, ContabilitaConti_ID, of the current row: the
 * lookup through its data binding, the button by writing the key itself.
 */
#include "documents/line_account.h"

#include <optional>

#include "documents/field_spec.h"
#include "platform/db/query.h"
#include "shared/Tform_DB.h"
#include "shared/account_picker.h"
#include "shared/form_services.h"

namespace sales {

ContoRiga::ContoRiga(ui::Form& form, ui::Panel& pannello, db::Query& righe, db::DataSource& sorgente,
                     const char* etichetta)
    : Label10(&pannello, "Label10", etichetta),
      DBLookupComboBox10(&pannello, "DBLookupComboBox10"),
      SpeedButton14(&pannello, "SpeedButton14", "..."),
      form_(form),
      righe_(righe) {
    DBLookupComboBox10.bounds.width = 280;
    const Ricerca conto{"ContabilitaConti_ID", &form_DB->SourceContabilitaCercaConti, "Id", "Conto"};
    CollegaCampi(form, sorgente, {{&Label10, &DBLookupComboBox10, {"ContabilitaConti_ID"}, &conto}});
    SpeedButton14.hint = "Cerca il tipo di Conto";
    SpeedButton14.showHint = true;
    SpeedButton14.onClick = [this] { SpeedButton14Click(); };
}

bool ContoRiga::conRiga() const { return righe_.active() && !righe_.isEmpty(); }

void ContoRiga::SpeedButton14Click() {
    db::Query& moduli = form_DB->TableModuli;
    if (!moduli.active()) moduli.open();
    // Without a current line or a module row, or with Contabilita off, the click ends silently; a
    // missing account list form is reported to the user instead.
    if (!conRiga() || moduli.isEmpty() || !moduli.fieldByName("Contabilita").asBoolean()) return;
    ui::Application& app = form_.application();
    if (!app.findForm("frmGrigliaContabilitaConti")) return FunzioneNonDisponibile(app);
    if (const std::optional<long long> conto = ScegliConto(app)) {
        righe_.edit();
        righe_.fieldByName("ContabilitaConti_ID").setValue(db::Value(*conto));
        // The key is written from code, so the form is marked as modified here; a cancelled choice
        // leaves both row and flag alone.
        form_.modified = true;
    }
}

}  // namespace sales
