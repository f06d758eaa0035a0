#pragma once
// The forms of the sales documents, for the program's form table.
#include <vector>

#include "platform/ui/form_table.h"

namespace sales {

std::vector<ui::FormEntry> forms();

}  // namespace sales
