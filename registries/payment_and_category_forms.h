#pragma once
// The payment-method and article-category registries: lists and cards.
#include "platform/ui/application.h"

namespace registries {

// Creates frmModPagam, frmModPagamDett, frmCategoriePrezziar and frmCategoriePrezziarDett; the data module must
// exist.
void createPaymentAndCategoryForms(ui::Application& app);

}  // namespace registries
