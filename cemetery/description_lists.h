#pragma once
// What the area list and the category list share, and their two cards: one search box on the description, a new
// row that the card starts with an empty description, their controls and their layout.
#include <functional>
#include <string>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

namespace cemetery {

// The list of `query`'s descriptions, with its card and delete question.
listcard::ListDeclaration descriptionList(db::Query& query, std::function<listcard::CardSaving*()> card,
                                          ui::Edit& search, std::string deleteQuestion);

// The tool bar from Aiuto to Avanti, the search box under the grid of the descriptions.
void arrangeDescriptionList(ui::Form& list, listcard::ListToolBar& tools, ui::Panel& searchPanel, ui::Label& label,
                            ui::Edit& search, ui::DBGrid& grid);

// The controls and the protocol of a list of descriptions, declared once: each list derives from it and gives
// its rows, its card and its delete question.
struct ListaDescrizioni {
    ListaDescrizioni(ui::Form& form, db::Query& query, db::DataSource& sorgente,
                     std::function<listcard::CardSaving*()> card, std::string deleteQuestion);

    listcard::ListToolBar ToolBar1;
    ui::Panel Panel1;
    ui::Label Label1{&Panel1, "Label1", "Ricerca Per Descrizione"};
    ui::Edit Edit1{&Panel1, "Edit1"};
    ui::DBGrid DBGrid1;
    // Avanti, Aggiungi (also the quick add of the other screens: lista.insert()), Elimina, Ricarica, the search;
    // the launcher's lista.open().
    listcard::ListProtocol lista;
};

// The card of one description, on the current row of its list's query; "Attenzione manca la Descrizione" when
// it is saved empty.
struct SchedaDescrizione {
    SchedaDescrizione(ui::Form& form, db::Query& query, db::DataSource& sorgente);

    listcard::CardToolBar ToolBar1;
    ui::Panel Panel1;
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    ui::DBEdit DBEdit1{&Panel1, "DBEdit1"};
    // Salva, Indietro, Annulla; `salvataggio.failed` is the save-refused flag, the form's `modified` the
    // unsaved-changes flag.
    listcard::CardSaving salvataggio;
};

}  // namespace cemetery
