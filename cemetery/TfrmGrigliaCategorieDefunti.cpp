#include "cemetery/TfrmGrigliaCategorieDefunti.h"

#include "cemetery/TfrmCategorieDefuntiDettaglio.h"
#include "shared/Tform_DB.h"

TfrmGrigliaCategorieDefunti* frmGrigliaCategorieDefunti = nullptr;

TfrmGrigliaCategorieDefunti::TfrmGrigliaCategorieDefunti(ui::Application& app)
    : ui::Form(app, "frmGrigliaCategorieDefunti"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceCategoriaDefunti),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = form_DB->TableCategoriaDefunti,
             .card = [] { return &frmCategorieDefuntiDettaglio->salvataggio; },
             .search = {{&Edit1, "Descrizione"}},
             .sortsOnTitleClick = false,
             .deleteQuestion = "Sei sicuro di voler eliminare la Categoria?",
             .newRow = [](db::Query& riga) { riga.fieldByName("Descrizione").setAsString(" "); },
             .insertKeepsSearch = true,
             .afterInsert = [](db::Query& riga) {
                 riga.edit();
                 riga.fieldByName("Descrizione").setAsString("");
             }}) {
    setCaption("Categorie defunti");
    helpContext = 0;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 600;
    clientHeight = 480;
    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    Panel1.align = ui::Align::Bottom;
    listcard::arrangeSearchFields({{&Label1, &Edit1}});
    DBGrid1.readOnly = true;
    DBGrid1.addColumn("Descrizione", "Descrizione", 543);
}
