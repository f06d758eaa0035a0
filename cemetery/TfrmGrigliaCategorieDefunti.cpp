#include "cemetery/TfrmGrigliaCategorieDefunti.h"

#include "cemetery/TfrmCategorieDefuntiDettaglio.h"
#include "cemetery/description_lists.h"
#include "shared/Tform_DB.h"

TfrmGrigliaCategorieDefunti* frmGrigliaCategorieDefunti = nullptr;

TfrmGrigliaCategorieDefunti::TfrmGrigliaCategorieDefunti(ui::Application& app)
    : ui::Form(app, "frmGrigliaCategorieDefunti"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceCategoriaDefunti),
      lista(*this, &ToolBar1, DBGrid1,
            cemetery::descriptionList(form_DB->TableCategoriaDefunti,
                                      [] { return &frmCategorieDefuntiDettaglio->salvataggio; }, Edit1,
                                      "Sei sicuro di voler eliminare la Categoria?")) {
    setCaption("Categorie defunti");
    helpContext = 0;
    cemetery::arrangeDescriptionList(*this, ToolBar1, Panel1, Label1, Edit1, DBGrid1);
}
