/*
 * Lists the supplier categories and leaves search, insertion, deletion and opening the editor to
 * ListProtocol. A new row passes through two callbacks: newRow gives it a placeholder description
 * to be stored with, and afterInsert takes the placeholder away so that the user has to type a
 * real one.
 */
#include "registries/TfrmCategorieFornitori_Griglia.h"

#include "registries/TfrmCategorieFornitori.h"
#include "registries/small_registry_forms.h"
#include "shared/Tform_DB.h"

TfrmCategorieFornitori_Griglia* frmCategorieFornitori_Griglia = nullptr;

TfrmCategorieFornitori_Griglia::TfrmCategorieFornitori_Griglia(ui::Application& app)
    : ui::Form(app, "frmCategorieFornitori_Griglia"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceCategoriaFornitori),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = form_DB->TableCategorieFornitori,
             .card = [] { return &frmCategorieFornitori->salvataggio; },
             .search = {{&Edit1, "Descrizione"}},
             .sortsOnTitleClick = false,
             .deleteQuestion = "Sei sicuro di voler eliminare la Categoria?",
             // Stored with a blank description, shown with none: the editor requires one.
             .newRow = [](db::Query& categoria) { categoria.fieldByName("Descrizione").setAsString(" "); },
             .insertKeepsSearch = true,
             .afterInsert =
                 [](db::Query& categoria) {
                     // The row has been stored by now, so it must be put back into edit before its
                     // field can be written.
                     categoria.edit();
                     categoria.fieldByName("Descrizione").setAsString("");
                 }}) {
    setCaption("Categorie Fornitori");
    helpContext = 2600;
    windowState = ui::WindowState::Maximized;
    clientWidth = 800;
    clientHeight = 600;
    registries::arrangeDescriptionList(*this, ToolBar1, Label1, Edit1, DBGrid1, PopupMenu1, 589);
}
