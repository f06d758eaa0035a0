/*
 * Supplies the supplier credit-note forms, and the invoice finder that goes with them, as
 * form-table entries; each ties a number and an instance name to the form's global pointer, and
 * the three must stay matched.
 */
#include "purchases/credit_note_forms.h"

#include "purchases/TfrmGrigliaNoteCreditoFornitori.h"
#include "purchases/TfrmModificaNotaCreditoFornitoreRighe.h"
#include "purchases/TfrmNotaCreditoFornitore.h"
#include "purchases/TfrmTrovaFatturaAcquisto.h"

namespace purchases {

std::vector<ui::FormEntry> creditNoteForms() {
    using ui::formEntry;
    return {
        formEntry(69, "frmGrigliaNoteCreditoFornitori", frmGrigliaNoteCreditoFornitori),
        formEntry(70, "frmNotaCreditoFornitore", frmNotaCreditoFornitore),
        formEntry(71, "frmModificaNotaCreditoFornitoreRighe", frmModificaNotaCreditoFornitoreRighe),
        formEntry(93, "frmTrovaFatturaAcquisto", frmTrovaFatturaAcquisto),
    };
}

}  // namespace purchases
