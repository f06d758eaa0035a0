#pragma once
// The forms of the data module and shared services, for the program's form table.
#include <vector>

#include "platform/ui/form_table.h"

namespace shared {

std::vector<ui::FormEntry> forms();

}  // namespace shared
