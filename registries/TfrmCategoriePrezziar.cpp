/*
 * Lists the article categories, searchable by description, with frmCategoriePrezziarDett as their
 * card. ListProtocol runs the toolbar's actions on TableCategoriePrezziar, while the constructor
 * supplies the query, the card, the defaults of a new row and the layout.
 */
#include "registries/TfrmCategoriePrezziar.h"

#include "registries/TfrmCategoriePrezziarDett.h"
#include "shared/Tform_DB.h"

TfrmCategoriePrezziar* frmCategoriePrezziar = nullptr;

TfrmCategoriePrezziar::TfrmCategoriePrezziar(ui::Application& app)
    : ui::Form(app, "frmCategoriePrezziar"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceCategoriePrezziar),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = form_DB->TableCategoriePrezziar,
             .card = [] { return &frmCategoriePrezziarDett->salvataggio; },
             .search = {{&Edit1, "Descrizione"}},
             .sortsOnTitleClick = false,
             .deleteQuestion = "Sei sicuro di voler eliminare la Categoria?",
             .newRow =
                 [](db::Query& categoria) {
                     categoria.fieldByName("DaAggiornareWeb").setAsBoolean(true);
                     // A parent_id of 0 stands for a category with none above it: the card's
                     // FormActivate looks for a higher category only when the value is above 0.
                     categoria.fieldByName("parent_id").setAsInteger(0);
                 },
             .insertKeepsSearch = true}) {
    setCaption("Categorie Articoli");
    helpContext = 2600;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 720;
    clientHeight = 520;

    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    PopupMenu1.EliminaColonna1.visible = PopupMenu1.ResetGriglia1.visible = false;
    Panel1.align = ui::Align::Bottom;
    listcard::arrangeSearchFields({{&Label1, &Edit1}});
    DBGrid1.addColumn("Descrizione", "Descrizione", 651);
}
