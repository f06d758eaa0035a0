/*
 * Holds the cash-book rules as small functions that, apart from openingBalance, do not touch the
 * database: they classify a row by its Tipo, give the side of its amount, add up amounts, and
 * build filter or SQL text. openingBalance runs the statement that openingBalanceSql builds. That
 * statement repeats the exclusion of types 1 to 4 as literal text instead of using isDocumentRow,
 * so the two have to change together.
 */
#include "accounting/cash_book.h"

#include <stdexcept>

#include "platform/db/query.h"
#include "platform/os/datetime.h"
#include "shared/date_box.h"
#include "shared/money.h"
#include "shared/text_helpers.h"

namespace accounting {

CashRowKind cashRowKind(const std::string& tipo) {
    // Only a text of exactly one character can match, and case counts: "", "FF" and "f" all give
    // Unknown.
    if (tipo.size() != 1) return CashRowKind::Unknown;
    switch (tipo[0]) {
        case 'A':
            return CashRowKind::Typed;
        case '1':
            return CashRowKind::SalesInvoice;
        case '2':
            return CashRowKind::CustomerCreditNote;
        case '3':
            return CashRowKind::PurchaseInvoice;
        case '4':
            return CashRowKind::SupplierCreditNote;
        case 'F':
            return CashRowKind::SalesPayment;
        case 'N':
            return CashRowKind::CustomerRefund;
        case 'C':
            return CashRowKind::PurchasePayment;
        case 'B':
            return CashRowKind::SupplierRefund;
        default:
            return CashRowKind::Unknown;
    }
}

bool isDocumentRow(CashRowKind kind) {
    return kind == CashRowKind::SalesInvoice || kind == CashRowKind::CustomerCreditNote ||
           kind == CashRowKind::PurchaseInvoice || kind == CashRowKind::SupplierCreditNote;
}

bool isPaymentRow(CashRowKind kind) {
    return kind == CashRowKind::SalesPayment || kind == CashRowKind::CustomerRefund ||
           kind == CashRowKind::PurchasePayment || kind == CashRowKind::SupplierRefund;
}

CashSide paymentSide(const std::string& instalmentKind) {
    return instalmentKind == "F" || instalmentKind == "B" ? CashSide::Income : CashSide::Expense;
}

CashSide documentRowSide(CashRowKind documentRow) {
    switch (documentRow) {
        case CashRowKind::SalesInvoice:
        case CashRowKind::SupplierCreditNote:
            return CashSide::Expense;
        case CashRowKind::CustomerCreditNote:
        case CashRowKind::PurchaseInvoice:
            return CashSide::Income;
        default:
            // Throws instead of picking a side, so a caller with rows of mixed kinds has to ask
            // isDocumentRow first.
            throw std::invalid_argument("not the row of a document");
    }
}

bool linkedToDocument(bool duplicateIntoCashBook, const db::Value& fatturaId) {
    // The null test comes before the conversion to a number; an id of 0 or less counts as no
    // document.
    return duplicateIntoCashBook && !fatturaId.isNull() && fatturaId.asInteger() > 0;
}

std::string deleteDocumentRowsSql(long long fatturaId) {
    return "delete * FROM finanzia where Fattura_ID =" + std::to_string(fatturaId);
}

std::string deletePaymentRowsSql(long long instalmentId) {
    return "delete from finanzia where FatturaScadenze_Id = " + std::to_string(instalmentId);
}

CashTotals cashTotals(const std::vector<CashAmounts>& rows) {
    double entrate = 0, uscite = 0;
    for (const CashAmounts& r : rows) {
        if (!r.entrata.isNull()) entrate += r.entrata.asFloat();
        if (!r.uscita.isNull()) uscite += r.uscita.asFloat();
    }
    // Rounding happens once, on the finished sums, and the balance is taken from the unrounded
    // ones. Rows of 10.00 in with no expense, and 5.50 in with 4.25 out, give 15.50, 4.25 and
    // 11.25.
    return {ArrotondaEuro(entrate), ArrotondaEuro(uscite), ArrotondaEuro(entrate - uscite)};
}

SearchFilter cashBookFilter(const CashBookSearch& search) {
    SearchFilter result;
    std::string& f = result.filter;
    // Puts " and " only between two conditions, so the filter stays empty when nothing is asked
    // for.
    auto add = [&f](const std::string& condition) {
        if (!f.empty()) f += " and ";
        f += condition;
    };
    const struct {
        const std::string& text;
        const char* condition;
        CashBookBox box;
    } dates[] = {{search.dallaData, "Data >= #", CashBookBox::DallaData},
                 {search.allaData, "Data <= #", CashBookBox::AllaData}};
    for (const auto& d : dates) {
        const LetturaData date = LeggiCasellaData(d.text);
        // An impossible date drops whatever was built so far. The caller has to look at the
        // message before using the filter, because an empty filter on its own means every row.
        if (date.stato == StatoData::NonValida) return {"", MessaggioDataErrata(date), d.box};
        if (date.stato == StatoData::Completa) add(d.condition + date.testo + "#");
    }
    // The enum's numbers go straight into the condition, so renumbering EntryType would change
    // what is searched.
    if (search.tipologia != EntryType::All) add("Tipologia_ID = " + std::to_string(static_cast<int>(search.tipologia)));
    const struct {
        const std::string& text;
        const char* column;
    } texts[] = {{search.operazione, "Operazione"},     {search.note, "Note"},
                 {search.cliente, "Cliente"},           {search.fornitore, "Fornitore"},
                 {search.modPagamento, "ModPagamento"}, {search.reparto, "Reparto"}};
    // The test is on the beginning of the column. Doubling the apostrophes keeps one in the text
    // from ending the literal early: L'Aquila in the notes box gives Note like 'L''Aquila*'.
    for (const auto& t : texts)
        if (!t.text.empty() && t.text != "*") add(std::string(t.column) + " like '" + DuplicaApici(t.text) + "*'");
    if (search.banca) add("IdeBanca = " + std::to_string(*search.banca));
    return result;
}

// The aliases Cliente, ModPagamento and IdeBanca are the names cashBookFilter uses, so they have
// to match it. The left joins keep rows that have no customer, supplier, payment method, bank or
// type.
std::string currentCashBookSql(int year) {
    return "SELECT finanzia.Data, finanzia.Operazione, Fornitor.Fornitore, Clienti.NominativoDocumenti as Cliente, "
           "finanzia.Entrata, finanzia.Uscita, finanzia.Note, finanzia.ID, ModPagamento.Descrizione AS ModPagamento, "
           "finanzia.Tipologia_ID, finanzia.Tipo, Bank.Id AS IdeBanca, Bank.Banca, Bank.Iban, "
           "TipologiaPrimaNota.Descrizione AS Tipologia, finanzia.Fattura_ID, finanzia.Reparto FROM ((((finanzia "
           "LEFT JOIN Clienti ON finanzia.Cliente_id=Clienti.Id) LEFT JOIN Fornitor ON "
           "finanzia.Fornitore_id=Fornitor.Id) LEFT JOIN ModPagamento ON finanzia.ModPagamento_Id=ModPagamento.id) "
           "LEFT JOIN Bank ON finanzia.Banca_ID=Bank.Id) LEFT JOIN TipologiaPrimaNota ON "
           "finanzia.Tipologia_ID=TipologiaPrimaNota.Id  where finanzia.storico = false and finanzia.data >=#01/01/" +
           std::to_string(year) + "# order by finanzia.Data desc, finanzia.Operazione";
}

bool countsInOpeningBalance(CashRowKind kind) { return !isDocumentRow(kind); }

std::string openingBalanceSql(int year, int month, std::optional<long long> bank) {
    // Day 1 exists in every month, so this fails only on a wrong month or year, before either gets
    // into the statement.
    if (!os::isValidDate(year, month, 1)) throw std::invalid_argument("no such month");
    // The date is written month first and the comparison is strict: March 2024 gives data <
    // #3/1/2024#, so 29 February counts and 1 March does not. Null needs its own test, because NOT
    // IN is not true for a null Tipo and those rows would drop out.
    std::string sql = "SELECT SUM(Entrata) as Entrate, SUM(Uscita) as Uscite from finanzia where data < #" +
                      std::to_string(month) + "/1/" + std::to_string(year) +
                      "# and (Tipo is null or Tipo not in ('1', '2', '3', '4'))";
    if (bank) sql += " and Banca_ID=" + std::to_string(*bank);
    return sql;
}

double openingBalance(db::Connection& connection, double start, int year, int month, std::optional<long long> bank) {
    db::Query sums(&connection);
    sums.sql.setText(openingBalanceSql(year, month, bank));
    sums.open();
    const db::Field& entrate = sums.fieldByName("Entrate");
    const db::Field& uscite = sums.fieldByName("Uscite");
    // SUM over no rows gives null, which counts as 0 here, so without movements the start value
    // comes back unchanged. A start of 1000 with 300 in and 120 out gives 1180.
    return start + (entrate.isNull() ? 0 : entrate.asFloat()) - (uscite.isNull() ? 0 : uscite.asFloat());
}

}  // namespace accounting
