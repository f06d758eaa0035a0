/*
 * Sets up a searchable list on the deceased categories' table; ListaDescrizioni does the list
 * work, and the card pointer is read inside a lambda, so it is needed only when that lambda runs.
 */
#include "cemetery/TfrmGrigliaCategorieDefunti.h"

#include "cemetery/TfrmCategorieDefuntiDettaglio.h"
#include "shared/Tform_DB.h"

TfrmGrigliaCategorieDefunti* frmGrigliaCategorieDefunti = nullptr;

TfrmGrigliaCategorieDefunti::TfrmGrigliaCategorieDefunti(ui::Application& app)
    : ui::Form(app, "frmGrigliaCategorieDefunti"),
      ListaDescrizioni(
          *this, form_DB->TableCategoriaDefunti, form_DB->SourceCategoriaDefunti,
          [] { return &frmCategorieDefuntiDettaglio->salvataggio; }, "Sei sicuro di voler eliminare la Categoria?") {
    setCaption("Categorie defunti");
    helpContext = 0;
}
