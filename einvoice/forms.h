#pragma once
// The forms of the electronic invoicing, for the program's form table.
#include <vector>

#include "platform/ui/form_table.h"

namespace einvoice {

std::vector<ui::FormEntry> forms();

}  // namespace einvoice
