/*
 * Edits one account, its description and its grouping, on the current row of
 * TableContabilitaConti. The grouping can be chosen in the lookup box or through the grouping
 * list, opened as a picker by means of shared flags.
 */
#include "accounting/TfrmContabilitaConti.h"

#include "accounting/TfrmGrigliaContabilitaRaggruppamenti.h"
#include "accounting/chart_cards.h"
#include "accounting/form_helpers.h"
#include "shared/Tform_DB.h"

TfrmContabilitaConti* frmContabilitaConti = nullptr;

TfrmContabilitaConti::TfrmContabilitaConti(ui::Application& app)
    : ui::Form(app, "frmContabilitaConti"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourceContabilitaConti, "Descrizione"),
      salvataggio(*this, ToolBar1, {.query = form_DB->TableContabilitaConti, .body = &Panel1, .check = [this] {
                                        return accounting::descriptionGiven(
                                            DBEdit2, "Attenzione manca la Descrizione del Conto");
                                    }}) {
    setCaption("Conti");
    helpContext = 2760;
    clientWidth = 520;
    clientHeight = 140;
    Label1.focusControl = &DBEdit2;
    Label2.focusControl = &DBLookupComboBox1;
    DBEdit2.bounds.width = 320;
    accounting::watchDescription(DBEdit2);
    accounting::bindLookup(DBLookupComboBox1, form_DB->SourceContabilitaConti, "Raggruppamento_ID",
                           form_DB->SourceContabilitaCercaRaggruppamenti, "Id", "Raggruppamento", 280);
    SpeedButton14.hint = "Cerca il tipo di Conto";
    SpeedButton14.showHint = true;
    SpeedButton14.onClick = [this] { SpeedButton14Click(); };
}

void TfrmContabilitaConti::SpeedButton14Click() {
    db::Query& raggruppamenti = form_DB->TableContabilitaCercaRaggruppamenti;
    db::Query& conto = form_DB->TableContabilitaConti;
    // A filter left on the shared query could hide the present grouping, so it goes before the
    // locate that starts the picker on it.
    raggruppamenti.setFilter("");
    const int attuale = conto.fieldByName("Raggruppamento_ID").asInteger();
    if (attuale > 0) raggruppamenti.locate("Id", db::Value(attuale));
    // Cleared before the list is shown, so a choice from an earlier use is not taken for a new
    // one.
    RaggruppamentoScelto = false;
    SelezioneRaggruppamento = true;
    // The picker's search goes, however the list is left.
    struct Fine {
        // As a destructor it also runs on the early return and on an exception, so the list never
        // stays in picking mode.
        ~Fine() {
            SelezioneRaggruppamento = false;
            frmGrigliaContabilitaRaggruppamenti->lista.reset();
        }
    } fine;
    frmGrigliaContabilitaRaggruppamenti->showModal();
    // Closing the list without choosing leaves the account unedited and modified as it was.
    if (!RaggruppamentoScelto || raggruppamenti.isEmpty()) return;
    conto.edit();
    // Read while fine is still alive: its destructor resets the list at the end of the method,
    // after the key has been copied.
    conto.fieldByName("Raggruppamento_ID").setValue(raggruppamenti.fieldByName("Id").value());
    modified = true;
}
