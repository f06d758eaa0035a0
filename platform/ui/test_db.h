#pragma once
// A user's steps on data-aware controls, for tests (see test_back_end.h).
#include <string>

#include "platform/ui/db_controls.h"

namespace ui::test {

// Clicks a row of the grid (1-based in its query's order); with ctrl it toggles a multi-selection.
void clickRow(DBGrid& grid, int recNo, ShiftState shift = {});
void dblClickRow(DBGrid& grid, int recNo);
void clickTitle(DBGrid& grid, int shownColumn);
// Picks the list row whose shown text this is.
void choose(DBLookupComboBox& box, const std::string& shownText);

}  // namespace ui::test
