#include "documents/field_spec.h"

#include <utility>

#include "platform/db/query.h"

namespace sales {

void SvuotaConTasto(ui::Form& form, ui::DBLookupComboBox& box, db::Query& testata,
                    std::vector<const char*> colonne) {
    box.onKeyDown = [&form, &box, &testata, c = std::move(colonne)](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        key = ui::Key::None;
        if (!testata.active() || testata.isEmpty()) return;
        box.clearValue();
        testata.edit();
        for (const char* colonna : c) testata.fieldByName(colonna).clear();
        form.modified = true;
    };
}

void CollegaCampi(ui::Form& form, db::Query& testata, std::initializer_list<FieldSpec> campi) {
    for (const FieldSpec& f : campi) {
        if (f.etichetta) f.etichetta->focusControl = f.campo;
        if (f.svuota.empty()) continue;
        if (auto* box = dynamic_cast<ui::DBLookupComboBox*>(f.campo)) SvuotaConTasto(form, *box, testata, f.svuota);
    }
}

}  // namespace sales
