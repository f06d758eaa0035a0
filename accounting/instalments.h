#pragma once
// The rules of instalments (table FatturaScadenze): the four selections of the due-date list, when an
// instalment is paid or overdue, the list's search, and the payment's cash-book row that follows the
// instalment when it is saved or deleted.
#include <optional>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/value.h"
#include "platform/os/datetime.h"

namespace accounting {

enum class DueDateSelection { CustomerDueDates, SupplierDueDates, CustomerPayments, SupplierPayments };
// The statement of the due-date list in one selection: every instalment with its customer, supplier,
// payment method, bank and document, unpaid or paid, of the customer side ("F", "N") or of the supplier
// side ("C", "B"), by due date and number.
std::string dueDateListSql(DueDateSelection selection);
// "Scadenziario Clienti", "Scadenziario Fornitori", "Pagamenti Clienti", "Pagamenti Fornitori".
std::string dueDateListCaption(DueDateSelection selection);
bool supplierSide(DueDateSelection selection);
// The side of an instalment by its Tipo: "F" and "N" are the customer's; everything else the supplier's.
bool customerInstalment(const std::string& tipo);

// An instalment is paid exactly when it has a payment date: the selections and the red rows both go by it
// (the Pagato flag is derived from it at every save).
bool instalmentPaid(const db::Value& dataPagamento);
// Painted red: unpaid and due before today (an instalment due today is not); without a due date it counts as
// overdue.
bool overdue(const db::Value& dataPagamento, const db::Value& dataScadenza, os::DateTime today);

// The search of the due-date list, texts as the boxes hold them.
struct DueDateSearch {
    std::string dallaScadenza, allaScadenza;  // masked date boxes
    std::string cliente, fornitore, modPagamento, dettagli, iban;
    std::string numeroDocumento;
    std::string serie;
};
enum class DueDateBox { None, DallaScadenza, AllaScadenza, NumeroDocumento };
struct DueDateFilter {
    std::string filter;   // empty for the whole selection
    std::string message;  // why the search cannot run; empty when it can
    DueDateBox box = DueDateBox::None;
};
inline constexpr const char* documentNumberNotWhole = "Attenzione il N° Docum. deve essere un numero intero";
// "DataScadenza >= #d/m/y#", "DataScadenza <= #d/m/y#", then "Column like 'text*'" for each text box holding
// something other than "*" (apostrophes doubled), the document number as "NumeroFattura = n" before the
// series; joined with " and ". A partial date adds nothing; an impossible date or a document number that is
// not a whole number stops the search with a message.
DueDateFilter dueDateFilter(const DueDateSearch& search);

// The cash-book row of a paid instalment, written into the current row of `cashRow` (which must be in edit
// or insert state) from the current row of `instalment`: date, description, amount on the side of the
// movement, kind, parties, method, bank and links; the other columns keep what they hold.
void writePaymentRow(db::Query& instalment, db::Query& cashRow);

// Saves the current instalment of `instalment` (a query of FatturaScadenze whose row is being edited or
// browsed) with its payment in one transaction. `paymentDateShown` says whether the card's payment-date box
// shows a text: then the instalment is paid; otherwise its payment date and cash-book link are emptied.
// While `duplicateIntoCashBook` is set, a paid instalment gets (or has rewritten) its one cash-book row,
// selected into `cashRows` (reopened on the instalment's rows), and an unpaid one loses its rows.
// Returns the archive's reason when it refused: then nothing was written, both queries show the archive again
// and the instalment's values as they were before the save are pending on its row, to be saved again.
std::optional<std::string> saveInstalment(db::Connection& connection, db::Query& instalment, db::Query& cashRows,
                                          bool duplicateIntoCashBook, bool paymentDateShown);

// Deletes an instalment and, while `duplicateIntoCashBook` is set, its cash-book rows, together or not at all.
// The first form deletes by key; the second deletes the current row of `instalment`, so that a list showing
// that query drops it.
void deleteInstalment(db::Connection& connection, long long id, bool duplicateIntoCashBook);
void deleteInstalmentRow(db::Connection& connection, db::Query& instalment, bool duplicateIntoCashBook);

}  // namespace accounting
