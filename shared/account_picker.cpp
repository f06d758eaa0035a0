/*
 * Runs the account list as a modal picker and reads the chosen row's ID from the query that the
 * list works on. Two shared flags carry the dialogue: SelezioneConto is on while the picker is
 * open, and ContoScelto must be true afterwards for a row to count as chosen.
 */
#include "shared/account_picker.h"

#include "platform/ui/controls.h"
#include "platform/ui/form_table.h"
#include "shared/Tform_DB.h"

namespace {

// Ends a use of the picker, however it ends.
class FinePicker {
public:
    explicit FinePicker(ui::Form& lista) : lista_(lista) {}
    ~FinePicker() {
        form_DB->TableContabilitaCercaConti.setFilter("");
        for (const char* nome : {"Edit1", "Edit2", "Edit3"})
            if (auto* box = dynamic_cast<ui::Edit*>(ui::findControl(lista_, nome))) box->clear();
        SelezioneConto = false;
    }

private:
    ui::Form& lista_;
};

}  // namespace

std::optional<long long> ScegliConto(ui::Application& app) {
    ui::Form* lista = app.findForm("frmGrigliaContabilitaConti");
    if (!lista) return std::nullopt;
    // Cleared before showing, so a choice left from an earlier use cannot pass for this one.
    ContoScelto = false;
    SelezioneConto = true;
    // Its destructor runs after the return value is built, so the ID is read before the filter is
    // emptied.
    FinePicker fine(*lista);
    lista->showModal();
    db::Query& conti = form_DB->TableContabilitaCercaConti;
    if (!ContoScelto || conti.isEmpty()) return std::nullopt;
    return conti.fieldByName("ID").asLargeInt();
}
