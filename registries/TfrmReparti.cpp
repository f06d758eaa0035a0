/*
 * Configures the department list: a grid over TableReparti with a search on Descrizione, a
 * question before deleting and Numero preset to 1 on new rows. The list protocol does the work,
 * and opens rows through the saving object of frmRepartiDett.
 */
#include "registries/TfrmReparti.h"

#include "registries/TfrmRepartiDett.h"
#include "registries/small_registry_forms.h"
#include "shared/Tform_DB.h"

TfrmReparti* frmReparti = nullptr;

// The card is reached through a lambda, so frmRepartiDett need not exist yet when this list is
// constructed.
TfrmReparti::TfrmReparti(ui::Application& app)
    : ui::Form(app, "frmReparti"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceReparti),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = form_DB->TableReparti,
             .card = [] { return &frmRepartiDett->salvataggio; },
             .search = {{&Edit1, "Descrizione"}},
             .sortsOnTitleClick = false,
             .deleteQuestion = "Sei sicuro di voler eliminare il Reparto?",
             .newRow = [](db::Query& reparto) { reparto.fieldByName("Numero").setAsString("1"); },
             .insertKeepsSearch = true}) {
    setCaption("Reparti");
    helpContext = 1900;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 600;
    clientHeight = 480;
    registries::arrangeDescriptionList(*this, ToolBar1, Label1, Edit1, DBGrid1, PopupMenu1, 543);
}
