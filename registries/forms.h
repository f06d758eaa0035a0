#pragma once
// The forms of the registries, for the program's form table.
#include <vector>

#include "platform/ui/form_table.h"

namespace registries {

std::vector<ui::FormEntry> forms();

}  // namespace registries
