/*
 * Supplies the purchase-invoice forms as form-table entries, each tying a number and an instance
 * name to the global pointer of the same form.
 */
#include "purchases/invoice_forms.h"

#include "purchases/TfrmCarico.h"
#include "purchases/TfrmGrigliaCarico.h"
#include "purchases/TfrmModificaCaricoRighe.h"

namespace purchases {

std::vector<ui::FormEntry> invoiceForms() {
    using ui::formEntry;
    return {
        formEntry(22, "frmCarico", frmCarico),
        formEntry(37, "frmGrigliaCarico", frmGrigliaCarico),
        formEntry(52, "frmModificaCaricoRighe", frmModificaCaricoRighe),
    };
}

}  // namespace purchases
