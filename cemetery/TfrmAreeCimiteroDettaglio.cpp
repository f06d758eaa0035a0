/*
 * Builds a card form tied to TableAreeCimitero and its source; form_DB must already exist, since
 * the initialisers read it.
 */
#include "cemetery/TfrmAreeCimiteroDettaglio.h"

#include "shared/Tform_DB.h"

TfrmAreeCimiteroDettaglio* frmAreeCimiteroDettaglio = nullptr;

TfrmAreeCimiteroDettaglio::TfrmAreeCimiteroDettaglio(ui::Application& app)
    : ui::Form(app, "frmAreeCimiteroDettaglio"),
      SchedaDescrizione(*this, form_DB->TableAreeCimitero, form_DB->SourceAreeCimitero) {
    setCaption("Aree Cimitero");
    helpContext = 200;
}
