#pragma once
// The forms of staff, calendar and notices, for the program's form table.
#include <vector>

#include "platform/ui/form_table.h"

namespace agenda {

std::vector<ui::FormEntry> forms();

}  // namespace agenda
