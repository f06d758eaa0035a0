#pragma once
// What the area list and the category list share: one search box on the description, a new row that the card
// starts with an empty description, and their layout.
#include <functional>
#include <string>

#include "platform/db/query.h"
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

}  // namespace cemetery
