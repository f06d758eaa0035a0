#pragma once
// The forms of the cemetery records, for the program's form table.
#include <vector>

#include "platform/ui/form_table.h"

namespace cemetery {

std::vector<ui::FormEntry> forms();

}  // namespace cemetery
