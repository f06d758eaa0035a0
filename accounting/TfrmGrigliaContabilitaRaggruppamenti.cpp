/*
 * Shows the groupings with their class, and serves as a picker while SelezioneRaggruppamento is
 * true. The grid, the search and the delete work on TableContabilitaCercaRaggruppamenti, while the
 * card edits TableContabilitaRaggruppamenti. That is why Avanti and Aggiungi get handlers here,
 * which carry the grouping from the list's query to the card's. In picker mode Avanti hands over
 * to lista, which holds the addresses of the two selection flags.
 */
#include "accounting/TfrmGrigliaContabilitaRaggruppamenti.h"

#include "accounting/TfrmContabilitaRaggruppamentiDettaglio.h"
#include "accounting/chart_lists.h"
#include "accounting/chart_of_accounts.h"
#include "platform/db/errors.h"
#include "shared/Tform_DB.h"

TfrmGrigliaContabilitaRaggruppamenti* frmGrigliaContabilitaRaggruppamenti = nullptr;

namespace {

db::Query& raggruppamenti() { return form_DB->TableContabilitaCercaRaggruppamenti; }

// The list's Id is the grouping's own, not its class's; the delete checks rely on the query still
// being on that row.
long long raggruppamentoCorrente() { return raggruppamenti().fieldByName("Id").asLargeInt(); }

}  // namespace

TfrmGrigliaContabilitaRaggruppamenti::TfrmGrigliaContabilitaRaggruppamenti(ui::Application& app)
    : ui::Form(app, "frmGrigliaContabilitaRaggruppamenti"),
      DBGrid2(this, "DBGrid2", &form_DB->SourceContabilitaCercaRaggruppamenti),
      lista(*this, &ToolBar1, DBGrid2,
            {.query = raggruppamenti(),
             .search = {{&Edit1, "Classe"}, {&Edit2, "Raggruppamento"}},
             .deleteQuestion = "Sei sicuro di voler eliminare il Raggruppamento ?",
             .mayDelete =
                 [this] {
                     // This first check can explain a refusal in a message box before anything is
                     // deleted; no text means no objection.
                     const std::string refusal =
                         accounting::groupingDeleteRefusal(form_DB->Connessione, raggruppamentoCorrente());
                     if (refusal.empty()) return true;
                     application().messageBox(refusal, "Messaggio di errore", ui::MB_OK);
                     return false;
                 },
             .alongWithDelete =
                 [] {
                     // Repeated as part of the delete, because an account may have been put in the
                     // grouping after the first check.
                     const std::string refusal =
                         accounting::groupingDeleteRefusal(form_DB->Connessione, raggruppamentoCorrente());
                     // Throwing keeps the grouping, as this step has no result to return.
                     if (!refusal.empty()) throw db::DatabaseError(refusal);
                 },
             .picking = &SelezioneRaggruppamento,
             .chosen = &RaggruppamentoScelto}) {
    setCaption("Raggruppamenti");
    helpContext = 2740;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 700;
    clientHeight = 500;
    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    Panel1.align = ui::Align::Bottom;
    Label1.focusControl = &Edit1;
    Label2.focusControl = &Edit2;
    listcard::arrangeSearchFields({{&Label1, &Edit1}, {&Label2, &Edit2}});
    btnRequery.setVisible(false);
    DBGrid2.addColumn("Classe", "Classe", 250);
    DBGrid2.addColumn("Raggruppamento", "Raggruppamento", 300);
    // The card edits a query of its own, reopened on the grouping.
    ToolBar1.spdAvanti.onClick = DBGrid2.onDblClick = [this] { spdAvantiClick(); };
    // Set after lista is built, so that its own handler does not take the place of this one.
    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
}

void TfrmGrigliaContabilitaRaggruppamenti::spdAvantiClick() {
    // The same button and double click mean "take this one" when picking and "open the card"
    // otherwise, so the mode is tested before the card's query is touched.
    if (SelezioneRaggruppamento) {
        lista.forward();
        return;
    }
    accounting::showOnOneRow(raggruppamenti(), form_DB->TableContabilitaRaggruppamenti, "ContabilitaRaggruppamenti",
                             frmContabilitaRaggruppamentiDettaglio->salvataggio);
}

// The picking flag is not looked at, so a grouping can also be added while one is being chosen.
void TfrmGrigliaContabilitaRaggruppamenti::spdInserisciClick() {
    // Class 0 means none yet. On the card it fails the test for a class above 0, so the button
    // beside the class leaves the class query where it stands.
    accounting::addOnOneRow(raggruppamenti(), form_DB->TableContabilitaRaggruppamenti, "ContabilitaRaggruppamenti",
                            frmContabilitaRaggruppamentiDettaglio->salvataggio,
                            [](db::Query& r) { r.fieldByName("Classe_ID").setAsInteger(0); });
}
