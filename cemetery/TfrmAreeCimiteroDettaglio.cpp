#include "cemetery/TfrmAreeCimiteroDettaglio.h"

#include "registries/small_registry_forms.h"
#include "shared/Tform_DB.h"

TfrmAreeCimiteroDettaglio* frmAreeCimiteroDettaglio = nullptr;

TfrmAreeCimiteroDettaglio::TfrmAreeCimiteroDettaglio(ui::Application& app)
    : ui::Form(app, "frmAreeCimiteroDettaglio"),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->SourceAreeCimitero, "Descrizione"),
      salvataggio(*this, ToolBar1,
                  {.query = form_DB->TableAreeCimitero,
                   .body = &Panel1,
                   .check = [this] {
                       return registries::textPresent(*this, DBEdit1, "Attenzione manca la Descrizione");
                   }}) {
    setCaption("Aree Cimitero");
    Label1.focusControl = &DBEdit1;
    helpContext = 200;
    clientWidth = 480;
    DBEdit1.bounds.width = 320;
}
