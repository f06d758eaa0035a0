#pragma once
// Deleting a customer credit note with everything that hangs on it, all or nothing.
#include "sales/invoice_delete.h"

namespace sales {

// In one transaction: the note's cash-book rows, its instalments (and this or any workstation's choice of them for a
// cumulative payment), its attachment rows; the quantity of each article line ("N") taken off stock again (the
// note had given it back) and the lines; then the note. Any failure leaves everything as it was.
EsitoEliminazione EliminaNotaCredito(db::Connection& c, long long idNota);

}  // namespace sales
