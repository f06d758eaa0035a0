/*
 * Builds the list and the card through which a set of descriptions is searched, added to and
 * edited. The list constructor passes its controls and the declaration from descriptionList to the
 * list protocol, then lays them out. The card binds its edit box to the query's current row and
 * gives the saving protocol a check on the text.
 */
#include "cemetery/description_lists.h"

#include <utility>

#include "documents/field_spec.h"
#include "registries/small_registry_forms.h"

namespace cemetery {

listcard::ListDeclaration descriptionList(db::Query& query, std::function<listcard::CardSaving*()> card,
                                          ui::Edit& search, std::string deleteQuestion) {
    return {.query = query,
            .card = std::move(card),
            .search = {{&search, "Descrizione"}},
            .sortsOnTitleClick = false,
            .deleteQuestion = std::move(deleteQuestion),
            // Stored with a blank, so that it gets its key; the card then shows it empty.
            .newRow = [](db::Query& riga) { riga.fieldByName("Descrizione").setAsString(" "); },
            .insertKeepsSearch = true,
            .afterInsert =
                [](db::Query& riga) {
                    // The blank served only to get the row stored. The row goes back into edit
                    // state and the empty text is not posted here, so the card's check for a
                    // missing description still applies.
                    riga.edit();
                    riga.fieldByName("Descrizione").setAsString("");
                }};
}

void arrangeDescriptionList(ui::Form& list, listcard::ListToolBar& tools, ui::Panel& searchPanel, ui::Label& label,
                            ui::Edit& search, ui::DBGrid& grid) {
    list.position = ui::FormPosition::ScreenCenter;
    list.clientWidth = 600;
    list.clientHeight = 480;
    tools.arrange({&tools.spdHelp, &tools.spdAggiorna, &tools.spdIndietro, &tools.spdElimina, &tools.spdInserisci,
                   &tools.spdAvanti});
    searchPanel.align = ui::Align::Bottom;
    listcard::arrangeSearchFields({{&label, &search}});
    grid.readOnly = true;
    grid.addColumn("Descrizione", "Descrizione", 543);
}

// The declaration keeps the address of Edit1, so Edit1 must stay declared before lista and the
// object must not be moved.
ListaDescrizioni::ListaDescrizioni(ui::Form& form, db::Query& query, db::DataSource& sorgente,
                                   std::function<listcard::CardSaving*()> card, std::string deleteQuestion)
    : ToolBar1(&form),
      Panel1(&form, "Panel1"),
      DBGrid1(&form, "DBGrid1", &sorgente),
      lista(form, &ToolBar1, DBGrid1, descriptionList(query, std::move(card), Edit1, std::move(deleteQuestion))) {
    arrangeDescriptionList(form, ToolBar1, Panel1, Label1, Edit1, DBGrid1);
}

// The check captures this and the form by reference, so both must outlive the saving protocol and
// the card must stay where it was built.
SchedaDescrizione::SchedaDescrizione(ui::Form& form, db::Query& query, db::DataSource& sorgente)
    : ToolBar1(&form),
      Panel1(&form, "Panel1"),
      salvataggio(form, ToolBar1, {.query = query, .body = &Panel1, .check = [this, &form] {
                                       return registries::textPresent(form, DBEdit1, "Attenzione manca la Descrizione");
                                   }}) {
    sales::CollegaCampi(form, sorgente, {{&Label1, {&DBEdit1, "Descrizione"}}});
    form.clientWidth = 480;
    DBEdit1.bounds.width = 320;
}

}  // namespace cemetery
