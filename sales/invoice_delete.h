#pragma once
// Deleting a sales invoice with everything that hangs on it, all or nothing.
#include <string>

namespace db {
class Connection;
}

namespace sales {

struct EsitoEliminazione {
    int righe = 0;            // lines deleted
    int articoliMossi = 0;    // article lines whose quantity went back into stock
};

// In one transaction: the vouchers and quotes billed by the invoice become not invoiced and their links go; its
// cash-book rows, instalments, contract links and attachment rows go; the quantity of each article line ("N")
// not billed from a contract goes back into stock and the lines go; the contract rows it billed become billable
// again (Fatturato false, no Fattura_ID); then the invoice row. Any failure leaves everything as it was.
// Throws sales::DocumentoNonCalcolabile, deleting nothing, when a credit note refers to the invoice.
EsitoEliminazione EliminaFattura(db::Connection& c, long long idFattura);

}  // namespace sales
