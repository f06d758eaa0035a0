#include "documents/line_account.h"

#include <optional>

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
    Label10.focusControl = &DBLookupComboBox10;
    DBLookupComboBox10.bounds.width = 280;
    DBLookupComboBox10.setDataSource(&sorgente);
    DBLookupComboBox10.setDataField("ContabilitaConti_ID");
    DBLookupComboBox10.keyField = "Id";
    DBLookupComboBox10.listField = "Conto";
    DBLookupComboBox10.setListSource(&form_DB->SourceContabilitaCercaConti);
    DBLookupComboBox10.onClick = [this] { form_.modified = true; };
    DBLookupComboBox10.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        if (!conRiga()) return;
        DBLookupComboBox10.clearValue();
        righe_.edit();
        righe_.fieldByName("ContabilitaConti_ID").clear();
        form_.modified = true;
    };
    SpeedButton14.hint = "Cerca il tipo di Conto";
    SpeedButton14.showHint = true;
    SpeedButton14.onClick = [this] { SpeedButton14Click(); };
}

bool ContoRiga::conRiga() const { return righe_.active() && !righe_.isEmpty(); }

void ContoRiga::SpeedButton14Click() {
    db::Query& moduli = form_DB->TableModuli;
    if (!moduli.active()) moduli.open();
    if (!conRiga() || moduli.isEmpty() || !moduli.fieldByName("Contabilita").asBoolean()) return;
    ui::Application& app = form_.application();
    if (!app.findForm("frmGrigliaContabilitaConti")) return FunzioneNonDisponibile(app);
    if (const std::optional<long long> conto = ScegliConto(app)) {
        righe_.edit();
        righe_.fieldByName("ContabilitaConti_ID").setValue(db::Value(*conto));
        form_.modified = true;
    }
}

}  // namespace sales
