#pragma once
// The forms of the accounting, for the program's form table.
#include <vector>

#include "platform/ui/form_table.h"

namespace accounting {

std::vector<ui::FormEntry> forms();

}  // namespace accounting
