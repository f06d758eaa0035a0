#include "cemetery/TfrmGrigliaAreeCimitero.h"

#include "cemetery/TfrmAreeCimiteroDettaglio.h"
#include "shared/Tform_DB.h"

TfrmGrigliaAreeCimitero* frmGrigliaAreeCimitero = nullptr;

TfrmGrigliaAreeCimitero::TfrmGrigliaAreeCimitero(ui::Application& app)
    : ui::Form(app, "frmGrigliaAreeCimitero"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceAreeCimitero),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = form_DB->TableAreeCimitero,
             .card = [] { return &frmAreeCimiteroDettaglio->salvataggio; },
             .search = {{&Edit1, "Descrizione"}},
             .sortsOnTitleClick = false,
             .deleteQuestion = "Sei sicuro di voler eliminare l'Area?",
             .newRow = [](db::Query& riga) { riga.fieldByName("Descrizione").setAsString(" "); },
             .insertKeepsSearch = true,
             .afterInsert = [](db::Query& riga) {
                 riga.edit();
                 riga.fieldByName("Descrizione").setAsString("");
             }}) {
    setCaption("Aree Cimitero");
    helpContext = 200;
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
