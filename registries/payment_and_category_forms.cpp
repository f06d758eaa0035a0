/*
 * Creates two pairs of forms, each list before its card: payment methods first, then article
 * categories, in the order of the calls below.
 */
#include "registries/payment_and_category_forms.h"

#include "registries/TfrmCategoriePrezziar.h"
#include "registries/TfrmCategoriePrezziarDett.h"
#include "registries/TfrmModPagam.h"
#include "registries/TfrmModPagamDett.h"

namespace registries {

void createPaymentAndCategoryForms(ui::Application& app) {
    app.createForm(frmModPagam);
    app.createForm(frmModPagamDett);
    app.createForm(frmCategoriePrezziar);
    app.createForm(frmCategoriePrezziarDett);
}

}  // namespace registries
