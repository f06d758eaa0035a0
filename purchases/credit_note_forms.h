#pragma once
// The supplier credit-note forms of the program's form table.
#include <vector>

#include "platform/ui/form_table.h"

namespace purchases {
std::vector<ui::FormEntry> creditNoteForms();
}
