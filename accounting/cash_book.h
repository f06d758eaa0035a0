#pragma once
// The rules of the cash book (table finanzia): the kinds of rows and on which side each carries its amount,
// which rows the list may delete, the list's search and totals, and the opening balance of a month.
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/value.h"

namespace accounting {

// The kinds of rows, by the letter or digit in finanzia.Tipo.
enum class CashRowKind {
    Typed,               // "A": typed by the user
    SalesInvoice,        // "1": an issued sales invoice
    CustomerCreditNote,  // "2": an issued customer credit note
    PurchaseInvoice,     // "3": a received purchase invoice
    SupplierCreditNote,  // "4": a received supplier credit note
    SalesPayment,        // "F": payment of a sales-invoice instalment
    CustomerRefund,      // "N": refund of a customer credit note
    PurchasePayment,     // "C": payment of a purchase-invoice instalment
    SupplierRefund,      // "B": refund of a supplier credit note
    Unknown,             // empty or any other text
};
CashRowKind cashRowKind(const std::string& tipo);
// The row of a document itself ("1" to "4"): it records the document's total, no money that moved.
bool isDocumentRow(CashRowKind kind);
// The row of a recorded payment or refund ("F", "N", "C", "B").
bool isPaymentRow(CashRowKind kind);

enum class CashSide { Income, Expense };  // Entrata, Uscita
// A payment sits on the side of the real movement: "F" and "B" are income; "N", "C" and an instalment of no
// kind are expense.
CashSide paymentSide(const std::string& instalmentKind);
// A document's own row sits opposite its payments: "1" and "4" expense, "2" and "3" income.
CashSide documentRowSide(CashRowKind documentRow);

// While the option DuplicaFatturazioneInPrimaNota is set, a row with Fattura_ID > 0 belongs to its document:
// the list refuses to delete it and opens it with its money and parties locked.
bool linkedToDocument(bool duplicateIntoCashBook, const db::Value& fatturaId);
inline constexpr const char* documentRowRefused =
    "Attenzione questo record è legato ad una fattura. Per eliminarlo si deve modificare o cancellare il "
    "pagamento della fattura!!";

// Statements that remove generated rows: all rows of a document; the payment row of one instalment.
std::string deleteDocumentRowsSql(long long fatturaId);
std::string deletePaymentRowsSql(long long instalmentId);

// The amounts of one row; an empty amount counts as 0.
struct CashAmounts {
    db::Value entrata;
    db::Value uscita;
};
struct CashTotals {
    double entrate = 0;
    double uscite = 0;
    double totale = 0;  // entrate - uscite
};
// Income, expense and balance of the rows, each brought to cents.
CashTotals cashTotals(const std::vector<CashAmounts>& rows);

// The search of the cash-book list. Texts as the boxes hold them.
enum class EntryType { All = 0, Cash = 1, Bank = 2, OutsideCash = 3 };  // TipologiaPrimaNota keys
struct CashBookSearch {
    std::string dallaData, allaData;  // masked date boxes
    EntryType tipologia = EntryType::All;
    std::string operazione, note, cliente, fornitore, modPagamento, reparto;
    std::optional<long long> banca;  // the bank box's key, when it shows a bank
};
// The box whose content stops a search.
enum class CashBookBox { None, DallaData, AllaData };
struct SearchFilter {
    std::string filter;   // the expression; empty for every row
    std::string message;  // why the search cannot run; empty when it can
    CashBookBox box = CashBookBox::None;
};
// "Data >= #d/m/y#", "Data <= #d/m/y#", "Tipologia_ID = n", then "Column like 'text*'" for each text box
// holding something other than "*" (apostrophes doubled), then "IdeBanca = n"; joined with " and ". A date
// box with a partial date adds nothing; one with an impossible date stops the search with a message.
SearchFilter cashBookFilter(const CashBookSearch& search);

// The statement of the cash-book list in current mode: the rows not in the history, from the first of January of
// `year`, with their customer, supplier, payment method, bank and type of entry, newest first.
std::string currentCashBookSql(int year);

// The opening balance of a month, as the cash-book prints start from it: the start value plus every cash
// movement dated before the first day of the month (of every earlier year, current or history, of any type
// of entry), each counted once as income less expense. Movements are the rows typed by hand, the payment
// rows of instalments and any row of no known kind; a document's own row ("1" to "4") moves no money (its
// payments do) and is left out, else a paid document would cancel its own payment. With a bank, only that
// bank's rows count.
bool countsInOpeningBalance(CashRowKind kind);
std::string openingBalanceSql(int year, int month, std::optional<long long> bank);
double openingBalance(db::Connection& connection, double start, int year, int month, std::optional<long long> bank);

}  // namespace accounting
