/*
 * Supplies the purchase-order forms as form-table entries, each tying a number and an instance
 * name to the global pointer of the same form.
 */
#include "purchases/order_forms.h"

#include "purchases/TfrmGrigliaOrdini.h"
#include "purchases/TfrmModificaOrdiniRighe.h"
#include "purchases/TfrmOrdini.h"

namespace purchases {

std::vector<ui::FormEntry> orderForms() {
    using ui::formEntry;
    return {
        formEntry(20, "frmOrdini", frmOrdini),
        formEntry(38, "frmGrigliaOrdini", frmGrigliaOrdini),
        formEntry(57, "frmModificaOrdiniRighe", frmModificaOrdiniRighe),
    };
}

}  // namespace purchases
