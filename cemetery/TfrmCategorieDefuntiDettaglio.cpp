#include "cemetery/TfrmCategorieDefuntiDettaglio.h"

#include "registries/small_registry_forms.h"
#include "shared/Tform_DB.h"

TfrmCategorieDefuntiDettaglio* frmCategorieDefuntiDettaglio = nullptr;

TfrmCategorieDefuntiDettaglio::TfrmCategorieDefuntiDettaglio(ui::Application& app)
    : ui::Form(app, "frmCategorieDefuntiDettaglio"),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->SourceCategoriaDefunti, "Descrizione"),
      salvataggio(*this, ToolBar1,
                  {.query = form_DB->TableCategoriaDefunti,
                   .body = &Panel1,
                   .check = [this] {
                       return registries::textPresent(*this, DBEdit1, "Attenzione manca la Descrizione");
                   }}) {
    setCaption("Categorie defunti");
    Label1.focusControl = &DBEdit1;
    helpContext = 0;
    ToolBar1.spdHelp.setVisible(false);
    clientWidth = 480;
    DBEdit1.bounds.width = 320;
}
