/*
 * Edits the current row of TableContabilitaRaggruppamenti through bound controls, so that query
 * must stand on the wanted grouping before salvataggio shows the card. The description goes
 * through DBEdit2 and is also what the saving check looks at. The button beside the class goes on
 * to the class card, which works on the shared class query.
 */
#include "accounting/TfrmContabilitaRaggruppamentiDettaglio.h"

#include "accounting/TfrmContabilitaClassiDettaglio.h"
#include "accounting/chart_cards.h"
#include "accounting/form_helpers.h"
#include "shared/Tform_DB.h"

TfrmContabilitaRaggruppamentiDettaglio* frmContabilitaRaggruppamentiDettaglio = nullptr;

TfrmContabilitaRaggruppamentiDettaglio::TfrmContabilitaRaggruppamentiDettaglio(ui::Application& app)
    : ui::Form(app, "frmContabilitaRaggruppamentiDettaglio"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourceContabilitRaggruppamenti, "Descrizione"),
      salvataggio(*this, ToolBar1, {.query = form_DB->TableContabilitaRaggruppamenti, .body = &Panel1, .check = [this] {
                                        return accounting::descriptionGiven(DBEdit2, "Attenzione manca la Descrizione");
                                    }}) {
    setCaption("Raggruppamenti");
    helpContext = 2770;
    clientWidth = 500;
    clientHeight = 140;
    Label1.focusControl = &DBEdit2;
    Label2.focusControl = &DBLookupComboBox1;
    DBEdit2.bounds.width = 320;
    accounting::watchDescription(DBEdit2);
    // The grouping keeps the class as its Id in Classe_ID, while the user picks it by description.
    accounting::bindLookup(DBLookupComboBox1, form_DB->SourceContabilitRaggruppamenti, "Classe_ID",
                           form_DB->SourceContabilitaClassi, "Id", "Descrizione", 280);
    Button1.onClick = [this] { Button1Click(); };
}

void TfrmContabilitaRaggruppamentiDettaglio::Button1Click() {
    const int classe = form_DB->TableContabilitaRaggruppamenti.fieldByName("Classe_ID").asInteger();
    // A new grouping starts with Classe_ID 0, for which nothing is located and the class query
    // stays where it was.
    if (classe > 0) form_DB->TableContabilitaClassi.locate("Id", db::Value(classe));
    frmContabilitaClassiDettaglio->salvataggio.show();
}
