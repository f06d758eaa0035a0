/*
 * Wires the class grid to the shared list protocol, with its own rules for deleting and adding.
 * The grid, the delete checks and the card all work on the current row of one query,
 * TableContabilitaClassi. Deleting passes a first check that can tell the user why not, then a
 * second one that also removes the class's groupings.
 */
#include "accounting/TfrmGrigliaContabilitaClassi.h"

#include "accounting/TfrmContabilitaClassiDettaglio.h"
#include "accounting/chart_of_accounts.h"
#include "platform/db/errors.h"
#include "shared/Tform_DB.h"

TfrmGrigliaContabilitaClassi* frmGrigliaContabilitaClassi = nullptr;

namespace {

db::Query& classi() { return form_DB->TableContabilitaClassi; }

// Both delete steps take the class from here, so the query must still be on it when they run.
long long classeCorrente() { return classi().fieldByName("Id").asLargeInt(); }

}  // namespace

TfrmGrigliaContabilitaClassi::TfrmGrigliaContabilitaClassi(ui::Application& app)
    : ui::Form(app, "frmGrigliaContabilitaClassi"),
      DBGrid2(this, "DBGrid2", &form_DB->SourceContabilitaClassi),
      lista(*this, &ToolBar1, DBGrid2,
            {.query = classi(),
             .card = [] { return &frmContabilitaClassiDettaglio->salvataggio; },
             .search = {{&Edit1, "Descrizione"}},
             .deleteQuestion = "Sei sicuro di voler eliminare la Classe ?",
             .mayDelete =
                 [this] {
                     // An empty string means the class may go; otherwise the text is the reason,
                     // shown as it is.
                     const std::string refusal = accounting::classDeleteRefusal(form_DB->Connessione, classeCorrente());
                     if (refusal.empty()) return true;
                     application().messageBox(refusal, "Messaggio di errore", ui::MB_OK);
                     return false;
                 },
             .alongWithDelete =
                 [] {
                     // Checked again inside the delete's transaction, which no other workstation can enter.
                     const std::string refusal = accounting::classDeleteRefusal(form_DB->Connessione, classeCorrente());
                     // This step returns nothing, so an exception is its way to stop the delete.
                     if (!refusal.empty()) throw db::DatabaseError(refusal);
                     // Reached once the check has found no obstacle; the groupings must go with
                     // the class or they would point to a missing one.
                     accounting::deleteGroupingsOfClass(form_DB->Connessione, classeCorrente());
                     // The grouping and account lists are queries of their own and would go on
                     // showing the groupings just deleted.
                     form_DB->TableContabilitaCercaRaggruppamenti.requery();
                     form_DB->TableContabilitaCercaConti.requery();
                 },
             // A blank description stores the row; the card then shows it empty, to be typed.
             .newRow = [](db::Query& classe) { classe.fieldByName("Descrizione").setAsString(" "); },
             .afterInsert =
                 [](db::Query& classe) {
                     // The row is left in edit with the description cleared, so the stored blank
                     // stays in the table until the card saves.
                     classe.edit();
                     classe.fieldByName("Descrizione").clear();
                 },
             .alsoReload = {&form_DB->TableContabilitaConti, &form_DB->TableContabilitaRaggruppamenti}}) {
    setCaption("Classi");
    helpContext = 2750;
    windowState = ui::WindowState::Maximized;
    clientWidth = 800;
    clientHeight = 600;
    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    Panel1.align = ui::Align::Bottom;
    Label1.focusControl = &Edit1;
    listcard::arrangeSearchFields({{&Label1, &Edit1}});
    DBGrid2.addColumn("Descrizione", "Classi", 400);
    // Only the layout can be saved here.
    PopupMenu1.EliminaColonna1.visible = false;
    PopupMenu1.ResetGriglia1.visible = false;
}
