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

// What a save of the instalment card does inside its transaction, just before the instalment is posted.
// `paymentDateShown` says whether the card's payment-date box shows a text: then the instalment is paid;
// otherwise its payment date and cash-book link are emptied. While `duplicateIntoCashBook` is set, an unpaid
// instalment loses its cash-book rows, and a paid one gets (or has rewritten) its one cash-book row, selected
// into `cashRows` (reopened on the instalment's rows) and linked from the instalment's Finanzia_id. A cash-book
// row the archive refuses is dropped from `cashRows` and the error goes on to the caller, whose transaction then
// undoes the rest; the instalment keeps everything typed, unposted.
void preparePayment(db::Connection& connection, db::Query& instalment, db::Query& cashRows, bool duplicateIntoCashBook,
                    bool paymentDateShown);

}  // namespace accounting
