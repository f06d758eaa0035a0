/*
 * Passes each test step on a grid or lookup box straight to the control's own user method, adding
 * no checks.
 */
#include "platform/ui/test_db.h"

namespace ui::test {

void clickRow(DBGrid& grid, int recNo, ShiftState shift) { grid.userClickRow(recNo, shift); }

void dblClickRow(DBGrid& grid, int recNo) { grid.userDblClickRow(recNo); }

void clickTitle(DBGrid& grid, int shownColumn) { grid.userTitleClick(shownColumn); }

void choose(DBLookupComboBox& box, const std::string& shownText) { box.userChoose(shownText); }

}  // namespace ui::test
