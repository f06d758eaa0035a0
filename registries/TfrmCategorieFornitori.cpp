/*
 * Edits the description of the supplier category that TableCategorieFornitori currently stands on.
 * The edit box is bound to the row and CardSaving does the saving, so the form itself adds only
 * the check that a description is present.
 */
#include "registries/TfrmCategorieFornitori.h"

#include "registries/small_registry_forms.h"
#include "shared/Tform_DB.h"

TfrmCategorieFornitori* frmCategorieFornitori = nullptr;

TfrmCategorieFornitori::TfrmCategorieFornitori(ui::Application& app)
    : ui::Form(app, "frmCategorieFornitori"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourceCategoriaFornitori, "Descrizione"),
      salvataggio(*this, ToolBar1,
                  {.query = form_DB->TableCategorieFornitori,
                   .body = &Panel1,
                   .check = [this] { return registries::textPresent(*this, DBEdit2, "Attenzione manca la Descrizione"); }}) {
    setCaption("Categorie");
    Label1.focusControl = &DBEdit2;
    helpContext = 2600;
    ToolBar1.spdHelp.setVisible(false);
    clientWidth = 480;
    DBEdit2.bounds.width = 320;
}
