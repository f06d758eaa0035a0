#pragma once
// The customer registry: list (also the customer picker) and card.
#include "platform/ui/application.h"

namespace registries {

// Creates frmClienti and frmClientiDett; the data module must exist.
void createCustomerForms(ui::Application& app);

}  // namespace registries
