#pragma once
// The registry forms' fixture with the payment-method and article-category forms as well, and their queries
// open.
#include "registries/TfrmCategoriePrezziar.h"
#include "registries/TfrmCategoriePrezziarDett.h"
#include "registries/TfrmModPagam.h"
#include "registries/TfrmModPagamDett.h"
#include "registries/payment_and_category_forms.h"
#include "registry_forms_fixture.h"

class PaymentAndCategoryFormsTest : public RegistryFormsTest {
protected:
    PaymentAndCategoryFormsTest() {
        registries::createPaymentAndCategoryForms(app);
        for (db::Query* q : {&form_DB->TableModPaga, &form_DB->TablePa_ModPagamento,
                             &form_DB->TableCategoriePrezziar})
            q->open();
    }
    int storedCount(const std::string& table, const std::string& where) {
        return static_cast<int>(stored("select * from " + table + " where " + where, "Id").size());
    }
};
