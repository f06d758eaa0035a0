/*
 * Creates the customer list first and then the card, both through the application.
 */
#include "registries/customer_forms.h"

#include "registries/TfrmClienti.h"
#include "registries/TfrmClientiDett.h"

namespace registries {

void createCustomerForms(ui::Application& app) {
    app.createForm(frmClienti);
    app.createForm(frmClientiDett);
}

}  // namespace registries
