/*
 * Decides which instalments the due-date list shows and keeps an instalment's cash-book row in
 * step with its payment. A selection and a search become SQL text: dueDateListSql gives the
 * statement, and dueDateFilter a condition on its columns. On saving, preparePayment settles the
 * paid state first and, if the option is on, removes the payment's rows or fills one through
 * writePaymentRow. It posts the cash-book row but leaves the instalment unposted, so the caller
 * must post it in the same transaction.
 */
#include "accounting/instalments.h"

#include <utility>
#include <vector>

#include "accounting/cash_book.h"
#include "platform/db/errors.h"
#include "platform/os/format.h"
#include "shared/date_box.h"
#include "shared/text_helpers.h"

namespace accounting {

namespace {

// The joins are LEFT JOINs so that an instalment lacking a customer, supplier, method, bank or
// document still appears. dueDateFilter uses the names this list yields, such as Cliente,
// ModalitaPagamento and NumeroFattura, so renaming an alias here breaks the search.
const char* const dueDateSelect =
    "SELECT FatturaScadenze.Id, FatturaScadenze.Numero, FatturaScadenze.DataScadenza, FatturaScadenze.Operazione, "
    "FatturaScadenze.DataPagamento, FatturaScadenze.Dettagli, Fornitor.Fornitore, Clienti.NominativoDocumenti as "
    "Cliente, ModPagamento.Descrizione AS ModalitaPagamento, FatturaScadenze.Tipo, FatturaScadenze.Importo, "
    "FatturaScadenze.Note, FatturaScadenze.Pagato, Bank.Iban, fattura.Data AS DataFattura, fattura.Num AS "
    "NumeroFattura, fattura.SerieFatturazione FROM ((((FatturaScadenze LEFT JOIN Fornitor ON "
    "FatturaScadenze.Fornitore_id = Fornitor.Id) LEFT JOIN Clienti ON FatturaScadenze.Cliente_id = Clienti.Id) "
    "LEFT JOIN ModPagamento ON FatturaScadenze.ModPagamento_Id = ModPagamento.id) LEFT JOIN Bank ON "
    "FatturaScadenze.Banca_ID = Bank.Id) LEFT JOIN fattura ON FatturaScadenze.Fattura_ID = fattura.ID";
const char* const dueDateOrder = " order by FatturaScadenze.DataScadenza,FatturaScadenze.Numero";

}  // namespace

std::string dueDateListSql(DueDateSelection selection) {
    const char* condition = "";
    switch (selection) {
        case DueDateSelection::CustomerDueDates:
            condition =
                " where FatturaScadenze.DataPagamento is Null and (FatturaScadenze.Tipo<>'C' and "
                "FatturaScadenze.Tipo<>'B')";
            break;
        case DueDateSelection::SupplierDueDates:
            condition =
                " where FatturaScadenze.DataPagamento is null and (FatturaScadenze.Tipo='C' or "
                "FatturaScadenze.Tipo='B')";
            break;
        case DueDateSelection::CustomerPayments:
            condition =
                " where FatturaScadenze.DataPagamento is not Null and (FatturaScadenze.Tipo<>'C' and "
                "FatturaScadenze.Tipo<>'B')";
            break;
        case DueDateSelection::SupplierPayments:
            condition =
                " where FatturaScadenze.DataPagamento is not null and (FatturaScadenze.Tipo='C' or "
                "FatturaScadenze.Tipo='B')";
            break;
    }
    return std::string(dueDateSelect) + condition + dueDateOrder;
}

std::string dueDateListCaption(DueDateSelection selection) {
    switch (selection) {
        case DueDateSelection::CustomerDueDates:
            return "Scadenziario Clienti";
        case DueDateSelection::SupplierDueDates:
            return "Scadenziario Fornitori";
        case DueDateSelection::CustomerPayments:
            return "Pagamenti Clienti";
        case DueDateSelection::SupplierPayments:
            return "Pagamenti Fornitori";
    }
    return "";
}

bool supplierSide(DueDateSelection selection) {
    return selection == DueDateSelection::SupplierDueDates || selection == DueDateSelection::SupplierPayments;
}

bool customerInstalment(const std::string& tipo) { return tipo == "F" || tipo == "N"; }

// Besides null, a value of text kind with nothing in it counts as no payment date; any other value
// counts as paid without being read as a date.
bool instalmentPaid(const db::Value& dataPagamento) {
    return !dataPagamento.isNull() &&
           !(dataPagamento.kind() == db::ValueKind::Text && dataPagamento.asString().empty());
}

// Both dates are cut to the day: an instalment due on the 10th at 00:00 and tested on the 10th at
// 15:30 compares equal, hence is not overdue, and turns overdue on the 11th.
bool overdue(const db::Value& dataPagamento, const db::Value& dataScadenza, os::DateTime today) {
    if (instalmentPaid(dataPagamento)) return false;
    if (dataScadenza.isNull()) return true;
    return os::dateOf(dataScadenza.asDateTime()) < os::dateOf(today);
}

// Adds the conditions in a fixed order and returns at the first unusable box, with an empty
// filter, the message and that box. A customer text Bar and document number 12 give Cliente like
// 'Bar*' and NumeroFattura = 12.
DueDateFilter dueDateFilter(const DueDateSearch& search) {
    DueDateFilter result;
    std::string& f = result.filter;
    auto add = [&f](const std::string& condition) {
        if (!f.empty()) f += " and ";
        f += condition;
    };
    auto like = [&add](const std::string& column, const std::string& text) {
        if (!text.empty() && text != "*") add(column + " like '" + DuplicaApici(text) + "*'");
    };
    const struct {
        const std::string& text;
        const char* condition;
        DueDateBox box;
    } dates[] = {{search.dallaScadenza, "DataScadenza >= #", DueDateBox::DallaScadenza},
                 {search.allaScadenza, "DataScadenza <= #", DueDateBox::AllaScadenza}};
    for (const auto& d : dates) {
        // Only a complete date adds a condition and only an invalid one stops the search; any
        // other state is passed over.
        const LetturaData date = LeggiCasellaData(d.text);
        if (date.stato == StatoData::NonValida) return {"", MessaggioDataErrata(date), d.box};
        if (date.stato == StatoData::Completa) add(d.condition + date.testo + "#");
    }
    like("Cliente", search.cliente);
    like("Fornitore", search.fornitore);
    like("ModalitaPagamento", search.modPagamento);
    like("Dettagli", search.dettagli);
    like("Iban", search.iban);
    if (!search.numeroDocumento.empty() && search.numeroDocumento != "*") {
        const std::optional<long long> number = os::strToInt64(search.numeroDocumento);
        if (!number) return {"", documentNumberNotWhole, DueDateBox::NumeroDocumento};
        add("NumeroFattura = " + std::to_string(*number));
    }
    like("SerieFatturazione", search.serie);
    return result;
}

void writePaymentRow(db::Query& instalment, db::Query& cashRow) {
    auto from = [&instalment](const char* column) -> db::Field& { return instalment.fieldByName(column); };
    auto to = [&cashRow](const char* column) -> db::Field& { return cashRow.fieldByName(column); };
    const bool income = paymentSide(from("Tipo").asString()) == CashSide::Income;
    const double importo = from("Importo").asFloat();
    to("Storico").setAsBoolean(false);
    // The movement is dated by the payment, not by the due date.
    to("Data").setValue(from("DataPagamento").value());
    to("Operazione").setValue(from("Operazione").value());
    // Both amounts are written each time: 100 on the income side gives Entrata 100 and Uscita 0,
    // otherwise 0 and 100. A rewritten row whose side has changed thus keeps no amount in the
    // other column.
    to("Entrata").setAsFloat(income ? importo : 0);
    to("Uscita").setAsFloat(income ? 0 : importo);
    to("Tipo").setValue(from("Tipo").value());
    to("Cliente_id").setValue(from("Cliente_id").value());
    to("Fornitore_id").setValue(from("Fornitore_id").value());
    to("ModPagamento_Id").setValue(db::Value(from("ModPagamento_Id").asLargeInt()));
    to("Banca_ID").setValue(db::Value(from("Banca_ID").asLargeInt()));
    to("Corrispettivi").setAsBoolean(false);
    to("FatturaScadenze_Id").setValue(db::Value(from("Id").asLargeInt()));
    to("Fattura_ID").setValue(db::Value(from("Fattura_ID").asLargeInt()));
}

void preparePayment(db::Connection& connection, db::Query& instalment, db::Query& cashRows, bool duplicateIntoCashBook,
                    bool paymentDateShown) {
    instalment.updateRecord();
    const long long id = instalment.fieldByName("Id").asLargeInt();
    instalment.edit();
    // The date, link and flag are emptied whatever the option says; the cash-book rows go only
    // while the option is on.
    if (!paymentDateShown) {
        instalment.fieldByName("DataPagamento").clear();
        instalment.fieldByName("Finanzia_id").clear();
        instalment.fieldByName("Pagato").setAsBoolean(false);
        if (duplicateIntoCashBook) connection.execute(deletePaymentRowsSql(id));
        return;
    }
    instalment.fieldByName("Pagato").setAsBoolean(true);
    if (!duplicateIntoCashBook) return;
    cashRows.close();
    cashRows.sql.setText("Select * from finanzia where FatturaScadenze_Id = " + std::to_string(id));
    cashRows.open();
    try {
        // An existing row is rewritten in place, so saving a paid instalment twice does not add a
        // second movement.
        if (cashRows.isEmpty()) {
            cashRows.append();
        } else {
            cashRows.first();
            cashRows.edit();
        }
        writePaymentRow(instalment, cashRows);
        cashRows.post();
    } catch (const db::DatabaseError&) {
        // cancel drops the half-written row and the bare throw passes on the same exception, so
        // the lines below, which would link the instalment to that row, do not run.
        cashRows.cancel();
        throw;
    }
    instalment.edit();
    // The ID is read after the post, once a new row has been stored.
    instalment.fieldByName("Finanzia_id").setValue(db::Value(cashRows.fieldByName("ID").asLargeInt()));
}

}  // namespace accounting
