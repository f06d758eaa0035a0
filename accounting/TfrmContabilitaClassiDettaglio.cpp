/*
 * Edits the description of the class on which TableContabilitaClassi stands, so the caller
 * positions that query before the card opens. The box writes through the bound source, and
 * salvataggio stores the row only once its check on the description passes.
 */
#include "accounting/TfrmContabilitaClassiDettaglio.h"

#include "accounting/chart_cards.h"
#include "shared/Tform_DB.h"

TfrmContabilitaClassiDettaglio* frmContabilitaClassiDettaglio = nullptr;

TfrmContabilitaClassiDettaglio::TfrmContabilitaClassiDettaglio(ui::Application& app)
    : ui::Form(app, "frmContabilitaClassiDettaglio"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourceContabilitaClassi, "Descrizione"),
      salvataggio(*this, ToolBar1, {.query = form_DB->TableContabilitaClassi, .body = &Panel1, .check = [this] {
                                        return accounting::descriptionGiven(DBEdit2, "Attenzione manca la Descrizione");
                                    }}) {
    setCaption("Classi");
    helpContext = 2780;
    clientWidth = 460;
    clientHeight = 110;
    Label1.focusControl = &DBEdit2;
    DBEdit2.bounds.width = 320;
    accounting::watchDescription(DBEdit2);
}
