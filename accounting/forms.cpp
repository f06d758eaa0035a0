#include "accounting/forms.h"

#include "accounting/TfrmPromemoriaScadenze.h"

namespace accounting {

std::vector<ui::FormEntry> forms() { return {ui::formEntry(78, "frmPromemoriaScadenze", frmPromemoriaScadenze)}; }

}  // namespace accounting
