#include "cemetery/description_lists.h"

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

}  // namespace cemetery
