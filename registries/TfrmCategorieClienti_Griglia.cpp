/*
 * Lists the customer categories and hands searching, inserting, deleting and opening the editor to
 * ListProtocol, which works with the callbacks given in the constructor. Besides the category rows
 * it also looks after the copy of the colour kept in Clienti.
 */
#include "registries/TfrmCategorieClienti_Griglia.h"

#include "registries/TfrmCategorieClienti.h"
#include "registries/small_registry_forms.h"
#include "shared/Tform_DB.h"

TfrmCategorieClienti_Griglia* frmCategorieClienti_Griglia = nullptr;

TfrmCategorieClienti_Griglia::TfrmCategorieClienti_Griglia(ui::Application& app)
    : ui::Form(app, "frmCategorieClienti_Griglia"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceCategoriaClienti),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = form_DB->TableCategoriaClienti,
             .card = [] { return &frmCategorieClienti->salvataggio; },
             .search = {{&Edit1, "Descrizione"}},
             .sortsOnTitleClick = false,
             .deleteQuestion = "Sei sicuro di voler eliminare la Categoria?",
             .alongWithDelete =
                 [] {
                     // The join matches only while the category row still exists, so this has to
                     // run before that row is gone. It empties the colour copy and leaves
                     // Categoria_ID alone.
                     form_DB->Connessione.execute(
                         "UPDATE Clienti INNER JOIN ClientiCategoria ON Clienti.Categoria_ID = ClientiCategoria.ID "
                         "SET Clienti.ColoreCategoria = null WHERE Clienti.Categoria_ID = " +
                         std::to_string(form_DB->TableCategoriaClienti.fieldByName("ID").asLargeInt()));
                 },
             .newRow =
                 [](db::Query& categoria) {
                     // White is stored explicitly, because a 0 in this column is shown as black by
                     // the editor.
                     categoria.fieldByName("ColoreCategoria").setAsInteger(static_cast<int>(ui::clWhite));
                 },
             .insertKeepsSearch = true}) {
    setCaption("Categorie Clienti");
    helpContext = 2600;
    windowState = ui::WindowState::Maximized;
    clientWidth = 800;
    clientHeight = 600;
    registries::arrangeDescriptionList(*this, ToolBar1, Label1, Edit1, DBGrid1, PopupMenu1, 610);
}
