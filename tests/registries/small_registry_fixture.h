#pragma once
// The registry fixture with the small registries' queries open too.
#include <functional>

#include "registry_forms_fixture.h"

class SmallRegistryTest : public RegistryFormsTest {
protected:
    SmallRegistryTest() {
        for (db::Query* q : {&form_DB->TableReparti, &form_DB->TableIva, &form_DB->TablePa_Natura,
                             &form_DB->TableOpzioni, &form_DB->TableCategoriaClienti,
                             &form_DB->TableCategorieFornitori})
            q->open();
    }
    // The form's script for the next time it is shown modally.
    template <class F>
    void onModal(const char* name, std::function<void(F&)> action) {
        backEnd.onModal(name, [action](ui::Form& f) { action(static_cast<F&>(f)); });
    }
    // Fills the table and reopens the query on it.
    void fill(const std::string& sql, db::Query& query) {
        form_DB->Connessione.execute(sql);
        query.requery();
    }
};
