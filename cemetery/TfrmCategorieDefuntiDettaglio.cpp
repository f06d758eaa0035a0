/*
 * Builds a description card tied to TableCategoriaDefunti, with help context 0 and no help button;
 * form_DB must exist before the constructor runs.
 */
#include "cemetery/TfrmCategorieDefuntiDettaglio.h"

#include "shared/Tform_DB.h"

TfrmCategorieDefuntiDettaglio* frmCategorieDefuntiDettaglio = nullptr;

TfrmCategorieDefuntiDettaglio::TfrmCategorieDefuntiDettaglio(ui::Application& app)
    : ui::Form(app, "frmCategorieDefuntiDettaglio"),
      SchedaDescrizione(*this, form_DB->TableCategoriaDefunti, form_DB->SourceCategoriaDefunti) {
    setCaption("Categorie defunti");
    helpContext = 0;
    ToolBar1.spdHelp.setVisible(false);
}
