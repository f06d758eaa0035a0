#pragma once
// The warning of a card whose value another row already holds (a VAT number, a tax code, an article's code).
#include <string>

#include "platform/ui/application.h"

namespace registries {

// Counts the rows of `table` other than `id` whose `column` holds `value`; when there are some, warns
// "Attenzione " + what + " " + value + " è già presente in altri " + count + " Record." under `caption`, OK.
// True when it warned.
bool AvvisaDuplicati(ui::Application& app, const std::string& table, const std::string& column,
                     const std::string& value, long long id, const std::string& what, const std::string& caption);

// Leaving a VAT number of a customer or supplier card: nothing when it is empty; "Attenzione la partita Iva appena
// inserita non è valida!!!" when its check digit is wrong; otherwise the warning above for "la partita Iva".
void ControllaPartitaIvaInserita(ui::Application& app, const std::string& table, const std::string& iva, long long id,
                                 const std::string& caption);

}  // namespace registries
