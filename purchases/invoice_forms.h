#pragma once
// The purchase-invoice forms of the program's form table.
#include <vector>

#include "platform/ui/form_table.h"

namespace purchases {
std::vector<ui::FormEntry> invoiceForms();
}
