#pragma once
// The account picker of the chart of accounts, for every screen that chooses an account (the cash-book card,
// the article card, the options, the line editors): the account list, found by its instance name, shown in
// picker mode on the data module's TableContabilitaCercaConti.
//
//     if (auto conto = ScegliConto(application())) riga.fieldByName("ContabilitaConti_ID").setValue(*conto);
#include <optional>

#include "platform/ui/application.h"
#include "shared/form_services.h"

// What the account list (frmGrigliaContabilitaConti) offers.
class AccountPicker {
public:
    // Shows the list as a picker; the Id of the account chosen, or nothing when the user left with Indietro or
    // the list had no rows. Whatever happens, the search query's filter and the list's search boxes are emptied
    // afterwards, so that no search of the picker narrows the other account lookups that list that query.
    virtual std::optional<long long> pickAccount() = 0;

protected:
    ~AccountPicker() = default;
};

inline std::optional<long long> ScegliConto(ui::Application& app) {
    return formOffering<AccountPicker>(app, "frmGrigliaContabilitaConti").pickAccount();
}
