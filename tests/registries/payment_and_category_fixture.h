/*
 * Opens three more queries during construction, after the base fixture is ready, so derived tests
 * find them active and can count stored rows by table and condition.
 */
#pragma once
// The registry forms' fixture with the payment-method and article-category queries open as well.
#include "registries/TfrmCategoriePrezziar.h"
#include "registries/TfrmCategoriePrezziarDett.h"
#include "registries/TfrmModPagam.h"
#include "registries/TfrmModPagamDett.h"
#include "registry_forms_fixture.h"

class PaymentAndCategoryFormsTest : public RegistryFormsTest {
protected:
    PaymentAndCategoryFormsTest() {
        for (db::Query* q : {&form_DB->TableModPaga, &form_DB->TablePa_ModPagamento,
                             &form_DB->TableCategoriePrezziar})
            q->open();
    }
    // Both arguments go into the SQL as they stand; "1 = 1" counts the whole table.
    int storedCount(const std::string& table, const std::string& where) {
        return static_cast<int>(stored("select * from " + table + " where " + where, "Id").size());
    }
};
