/*
 * Shows the accounts for upkeep and, while SelezioneConto is true, lets another screen choose one.
 * Search and delete go through lista on TableContabilitaCercaConti, whereas the card edits
 * TableContabilitaConti, so Avanti and Aggiungi have handlers here that bring the two queries
 * together. A choice runs from pickAccount through lista.pick and spdAvantiClick to lista.forward,
 * and the ID is then read from the current row.
 */
#include "accounting/TfrmGrigliaContabilitaConti.h"

#include "accounting/TfrmContabilitaConti.h"
#include "accounting/chart_lists.h"
#include "accounting/chart_of_accounts.h"
#include "platform/db/errors.h"
#include "shared/Tform_DB.h"

TfrmGrigliaContabilitaConti* frmGrigliaContabilitaConti = nullptr;

namespace {

db::Query& conti() { return form_DB->TableContabilitaCercaConti; }

long long contoCorrente() { return conti().fieldByName("ID").asLargeInt(); }

}  // namespace

TfrmGrigliaContabilitaConti::TfrmGrigliaContabilitaConti(ui::Application& app)
    : ui::Form(app, "frmGrigliaContabilitaConti"),
      DBGrid2(this, "DBGrid2", &form_DB->SourceContabilitaCercaConti),
      lista(
          *this, &ToolBar1, DBGrid2,
          {.query = conti(),
           .key = "ID",
           .search = {{&Edit1, "Classe"}, {&Edit2, "Raggruppamento"}, {&Edit3, "Conto"}},
           .deleteQuestion = "Sei sicuro di voler eliminare il Conto ?",
           .mayDelete =
               [this] {
                   // Asked first so that a refusal reaches the user as a message; an empty string
                   // lets the delete go on.
                   const std::string refusal = accounting::accountDeleteRefusal(form_DB->Connessione, contoCorrente());
                   if (refusal.empty()) return true;
                   application().messageBox(refusal, "Messaggio di errore", ui::MB_OK);
                   return false;
               },
           .alongWithDelete =
               [] {
                   // The account may have come into use since the first check, so it is asked
                   // again as part of the delete, where throwing is the way to stop it.
                   const std::string refusal = accounting::accountDeleteRefusal(form_DB->Connessione, contoCorrente());
                   if (!refusal.empty()) throw db::DatabaseError(refusal);
               },
           .picking = &SelezioneConto,
           .chosen = &ContoScelto,
           .notForPicking = {&ToolBar1.spdElimina, &ToolBar1.spdInserisci}}) {
    setCaption("Conti");
    helpContext = 2730;
    windowState = ui::WindowState::Maximized;
    clientWidth = 900;
    clientHeight = 600;
    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    Panel1.align = ui::Align::Bottom;
    Label1.focusControl = &Edit1;
    Label2.focusControl = &Edit2;
    Label3.focusControl = &Edit3;
    listcard::arrangeSearchFields({{&Label1, &Edit1}, {&Label2, &Edit2}, {&Label3, &Edit3}});
    btnRequery.setVisible(false);
    DBGrid2.addColumn("Classe", "Classe", 220);
    DBGrid2.addColumn("Raggruppamento", "Raggruppamento", 260);
    DBGrid2.addColumn("Conto", "Conto", 300);
    // One form serves both modes, so the buttons are set at each activation and not once in the
    // constructor.
    onActivate = [this] { FormActivate(); };
    // The card edits a query of its own, reopened on the account.
    ToolBar1.spdAvanti.onClick = DBGrid2.onDblClick = [this] { spdAvantiClick(); };
    // Assigned after lista is built, so these handlers are the ones that stay on the buttons.
    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
}

void TfrmGrigliaContabilitaConti::FormActivate() {
    ToolBar1.spdElimina.setEnabled(!SelezioneConto);
    ToolBar1.spdInserisci.setEnabled(!SelezioneConto);
}

void TfrmGrigliaContabilitaConti::spdAvantiClick() {
    // When picking, the card must not open: lista.forward takes the current row as the choice.
    if (SelezioneConto) {
        lista.forward();
        return;
    }
    accounting::showOnOneRow(conti(), form_DB->TableContabilitaConti, "ContabilitaConti",
                             frmContabilitaConti->salvataggio);
}

void TfrmGrigliaContabilitaConti::spdInserisciClick() {
    // A filter left on the card's query could hide the row about to be added.
    form_DB->TableContabilitaConti.setFilter("");
    // Grouping 0 stands for none yet; the user picks one on the card.
    accounting::addOnOneRow(conti(), form_DB->TableContabilitaConti, "ContabilitaConti",
                            frmContabilitaConti->salvataggio,
                            [](db::Query& c) { c.fieldByName("Raggruppamento_ID").setAsInteger(0); });
}

std::optional<long long> TfrmGrigliaContabilitaConti::pickAccount() {
    // Leaving without a choice gives no value, which callers must tell apart from an account; the
    // list must still be on the chosen row when its ID is read.
    if (!lista.pick()) return std::nullopt;
    return contoCorrente();
}
