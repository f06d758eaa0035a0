// The rules of instalments: the due-date selections, paid and overdue, the list's search, and the payment's
// cash-book row written, rewritten and deleted with the instalment.
#include "accounting/instalments.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "accounting_archive.h"
#include "platform/db/errors.h"
#include "platform/os/datetime.h"

namespace {

using namespace accounting;

// Seeds what the instalments refer to: customer 1, supplier 1 and two invoices, 10 with number 7
// and series A, and 11 with number 8 and no series. The missing series lets the lists show how a
// null comes out.
class InstalmentArchive : public AccountingArchive {
protected:
    InstalmentArchive() {
        exec(
            "insert into Clienti (Id, NominativoDocumenti, NominativoVisualizzato, Annullato) values (1, 'Rossi "
            "Mario', 'Rossi Mario', false)");
        exec("insert into Fornitor (Id, Fornitore, Annullato) values (1, 'Fiori Srl', false)");
        exec(
            "insert into fattura (Id, Num, Data, SerieFatturazione) values (10, 7, #3/5/2024#, 'A'), (11, 8, "
            "#3/6/2024#, null)");
    }
    // Raw SQLite, for the triggers that make the archive refuse a write.
    void raw(const std::string& sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(connection.handle(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
    }
    // Loads one instalment into the shared query, closing it before its SQL is replaced. The row
    // is read from the archive again and is not yet in edit; callers call edit() themselves.
    void openInstalment(long long id) {
        instalment.close();
        instalment.sql.setText("select * from FatturaScadenze where ID = " + std::to_string(id));
        instalment.open();
    }

    db::Query instalment{&connection};
    db::Query cashRows{&connection};
};

// Row 7 has no Tipo and must appear in none of the lists. Row 8 has a payment date while Pagato is
// false, and must be listed as paid. The other rows spread the four Tipo values over paid and
// unpaid instalments.
TEST_F(InstalmentArchive, SelectionsByPaymentDateAndSide) {
    exec(
        "insert into FatturaScadenze (Id, Tipo, Fattura_ID, Numero, DataScadenza, DataPagamento, Pagato, Cliente_id, "
        "Fornitore_id) values (1, 'F', 10, 1, #4/1/2024#, null, false, 1, null), "
        "(2, 'N', 11, 1, #3/1/2024#, null, false, 1, null), (3, 'C', null, 1, #3/1/2024#, null, false, null, 1), "
        "(4, 'B', null, 2, #3/1/2024#, null, false, null, 1), (5, 'F', 10, 2, #2/1/2024#, #2/2/2024#, true, 1, null), "
        "(6, 'B', null, 1, #2/1/2024#, #2/3/2024#, true, null, 1), (7, null, null, 1, #1/1/2024#, null, false, null, "
        "null), (8, 'F', 10, 1, #3/1/2024#, #3/3/2024#, false, 1, null)");
    struct Case {
        DueDateSelection selection;
        const char* caption;
        bool supplier;
        std::vector<std::string> ids;  // by due date, then number
    };
    // Customer due dates take the unpaid F and N rows: 2 is due on 1 March and 1 on 1 April, hence
    // 2 before 1. Rows 3 and 4 share 1 March, so their numbers 1 and 2 decide.
    const Case cases[] = {
        {DueDateSelection::CustomerDueDates, "Scadenziario Clienti", false, {"2", "1"}},
        {DueDateSelection::SupplierDueDates, "Scadenziario Fornitori", true, {"3", "4"}},
        // Paid by its payment date, whatever the flag says.
        {DueDateSelection::CustomerPayments, "Pagamenti Clienti", false, {"5", "8"}},
        {DueDateSelection::SupplierPayments, "Pagamenti Fornitori", true, {"6"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dueDateListCaption(c.selection), c.caption);
        EXPECT_EQ(supplierSide(c.selection), c.supplier) << c.caption;
        EXPECT_EQ(column(dueDateListSql(c.selection), "Id"), c.ids) << c.caption;
    }
    const std::string sql = dueDateListSql(DueDateSelection::CustomerDueDates);
    EXPECT_EQ(column(sql, "Cliente"), (std::vector<std::string>{"Rossi Mario", "Rossi Mario"}));
    EXPECT_EQ(column(sql, "NumeroFattura"), (std::vector<std::string>{"8", "7"}));
    EXPECT_EQ(column(sql, "SerieFatturazione"), (std::vector<std::string>{"", "A"}));
    for (const char* tipo : {"F", "N"}) EXPECT_TRUE(customerInstalment(tipo)) << tipo;
    for (const char* tipo : {"C", "B", ""}) EXPECT_FALSE(customerInstalment(tipo)) << tipo;
}

// The four due-date lists count from the numbers the archive keeps (a wrong one shows it), each its own.
TEST_F(InstalmentArchive, TheDueDateListsTakeTheKeptNumbersOfTheirInstalments) {
    // Each of the 100 steps inserts five rows: one paid F, one paid C, two open N and one open B.
    // That makes 100 customer payments, 100 supplier payments, 200 customer due dates and 100
    // supplier due dates.
    raw("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
        "INSERT INTO FatturaScadenze (Tipo, Numero, DataScadenza, DataPagamento) SELECT r.* FROM n, "
        "(VALUES ('F', 1, '2024-03-01 00:00:00', '2024-03-02 00:00:00'), ('C', 1, '2024-03-01 00:00:00', "
        "'2024-03-02 00:00:00'), ('N', 2, '2024-03-01 00:00:00', NULL), ('N', 3, '2024-03-01 00:00:00', NULL), "
        "('B', 2, '2024-03-01 00:00:00', NULL)) AS r");
    const auto count = [&](DueDateSelection selection) {
        db::Query list(&connection);
        list.sql.setText(dueDateListSql(selection));
        list.open();
        return list.recordCount();
    };
    EXPECT_EQ(count(DueDateSelection::CustomerPayments), 100);
    EXPECT_EQ(count(DueDateSelection::SupplierPayments), 100);
    EXPECT_EQ(count(DueDateSelection::CustomerDueDates), 200);
    EXPECT_EQ(count(DueDateSelection::SupplierDueDates), 100);
    // The kept numbers are overwritten with four different wrong ones while the rows stay as they
    // are. A list that counted its rows would still give 100 or 200, and one that took another
    // list's number would show that list's thousand.
    raw("UPDATE _schema_counts SET n = CASE name WHEN 'PagateClienti' THEN 1000 WHEN 'PagateFornitori' THEN 2000 "
        "WHEN 'AperteClienti' THEN 3000 ELSE 4000 END");
    EXPECT_EQ(count(DueDateSelection::CustomerPayments), 1000);
    EXPECT_EQ(count(DueDateSelection::SupplierPayments), 2000);
    EXPECT_EQ(count(DueDateSelection::CustomerDueDates), 3000);
    EXPECT_EQ(count(DueDateSelection::SupplierDueDates), 4000);
}

TEST(InstalmentState, RedWhenUnpaidAndDueBeforeToday) {
    // The time matters: today is 9:30 and dueToday is 18:00 on the same day, so an instalment due
    // later today is not yet red.
    const os::DateTime today = os::encodeDateTime(2024, 3, 10, 9, 30, 0);
    const db::Value yesterday(os::encodeDate(2024, 3, 9)), dueToday(os::encodeDateTime(2024, 3, 10, 18, 0, 0)),
        tomorrow(os::encodeDate(2024, 3, 11)), none;
    struct Case {
        db::Value paid, due;
        bool red;
    };
    // An unpaid instalment without a due date is red as well. A payment date, even tomorrow's,
    // counts as paid and takes the red away.
    const Case cases[] = {
        {none, yesterday, true}, {none, dueToday, false},       {none, tomorrow, false},
        {none, none, true},      {yesterday, yesterday, false}, {tomorrow, none, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(instalmentPaid(c.paid), !c.paid.isNull());
        EXPECT_EQ(overdue(c.paid, c.due, today), c.red) << c.paid.asString() << " / " << c.due.asString();
    }
}

TEST(DueDateSearchFilter, ConditionsInOrder) {
    struct Case {
        DueDateSearch search;
        const char* filter;
    };
    // The boxes are filled by position, in the order the conditions come out: from date, to date,
    // customer, supplier, payment method, details, Iban, document number, series. Inserting a
    // member in the middle of DueDateSearch would shift the values after it.
    DueDateSearch every{"01/03/2024", "31/03/2024", "Ros", "Fio", "Bon", "acconto", "IT60", "7", "A"};
    DueDateSearch none{"__/__/____", "__/__/____", "", "", "", "", "", "", ""};
    // A lone asterisk adds no condition, not even in the document number box, where other text
    // that is no number gives a message.
    DueDateSearch stars{"__/__/____", "__/__/____", "*", "*", "*", "*", "*", "*", "*"};
    DueDateSearch from = none;
    from.dallaScadenza = "01/03/2024";
    // A date with digits still missing is ignored without a message, unlike a complete date that
    // does not exist, such as 30/02/2024.
    DueDateSearch partial = none;
    partial.allaScadenza = "31/03/2___";
    DueDateSearch apostrophe = none;
    apostrophe.cliente = "D'Angelo";
    DueDateSearch number = none;
    number.numeroDocumento = " 12 ";
    const Case cases[] = {
        {none, ""},
        {stars, ""},
        {from, "DataScadenza >= #01/03/2024#"},
        {partial, ""},
        {apostrophe, "Cliente like 'D''Angelo*'"},
        {number, "NumeroFattura = 12"},
        {every,
         "DataScadenza >= #01/03/2024# and DataScadenza <= #31/03/2024# and Cliente like 'Ros*' and Fornitore like "
         "'Fio*' and ModalitaPagamento like 'Bon*' and Dettagli like 'acconto*' and Iban like 'IT60*' and "
         "NumeroFattura = 7 and SerieFatturazione like 'A*'"},
    };
    for (const Case& c : cases) {
        const DueDateFilter f = dueDateFilter(c.search);
        EXPECT_EQ(f.filter, c.filter);
        EXPECT_EQ(f.message, "") << c.filter;
    }
}

TEST(DueDateSearchFilter, ADocumentNumberThatIsNoWholeNumberOrABadDateGivesAMessage) {
    struct Case {
        const char* dalla;
        const char* numero;
        DueDateBox box;
        const char* message;
    };
    // The eleven-digit number is a whole number too large for 32 bits, and must not be reported as
    // not whole. In the last case the document number is good, so the message and the box belong
    // to the date.
    const Case cases[] = {
        {"__/__/____", "12a", DueDateBox::NumeroDocumento, documentNumberNotWhole},
        {"__/__/____", "1,5", DueDateBox::NumeroDocumento, documentNumberNotWhole},
        {"__/__/____", "99999999999", DueDateBox::NumeroDocumento, ""},
        {"30/02/2024", "7", DueDateBox::DallaScadenza, "Attenzione la data 30/02/2024 non è valida"},
    };
    for (const Case& c : cases) {
        DueDateSearch s;
        s.dallaScadenza = c.dalla;
        s.numeroDocumento = c.numero;
        const DueDateFilter f = dueDateFilter(s);
        if (*c.message == 0) {
            EXPECT_EQ(f.message, "") << c.numero;
            continue;
        }
        EXPECT_EQ(f.filter, "") << c.numero;
        EXPECT_EQ(f.message, c.message) << c.numero;
        EXPECT_EQ(f.box, c.box) << c.numero;
    }
}

// The filter on the list's own query: the number compared as a number, the dates read day/month/year.
TEST_F(InstalmentArchive, FilterActsOnTheSelection) {
    // The SQL dates are month first, so row 1 is due on 4 March and row 2 on 3 April, dates that
    // swap when day and month are exchanged. The search for 04/03/2024 must find row 1; read month
    // first, it would find row 2.
    exec(
        "insert into FatturaScadenze (Id, Tipo, Fattura_ID, Numero, DataScadenza, Cliente_id) values "
        "(1, 'F', 10, 1, #3/4/2024#, 1), (2, 'F', 11, 1, #4/3/2024#, 1)");
    db::Query list(&connection);
    list.sql.setText(dueDateListSql(DueDateSelection::CustomerDueDates));
    list.open();
    struct Case {
        DueDateSearch search;
        std::vector<std::string> ids;
    };
    // The series "a" finds the stored "A", so the comparison ignores case. Empty boxes give an
    // empty filter, which brings both rows back.
    const Case cases[] = {
        {{"04/03/2024", "04/03/2024", "", "", "", "", "", "", ""}, {"1"}},
        {{"", "", "", "", "", "", "", "8", ""}, {"2"}},
        {{"", "", "Ross", "", "", "", "", "", "a"}, {"1"}},
        {{"", "", "", "", "", "", "", "", ""}, {"1", "2"}},
    };
    for (const Case& c : cases) {
        list.setFilter(dueDateFilter(c.search).filter);
        std::vector<std::string> ids;
        for (list.first(); !list.eof(); list.next()) ids.push_back(list.fieldByName("Id").asString());
        EXPECT_EQ(ids, c.ids) << list.filter();
    }
}

class InstalmentPayment : public InstalmentArchive {
protected:
    InstalmentPayment() {
        // One instalment for each Tipo. Instalment 2 has no payment method or bank, and 3 has an
        // amount of 0 and no customer, so that nulls and a zero pass through the payment too.
        exec(
            "insert into FatturaScadenze (Id, Tipo, Fattura_ID, Numero, Operazione, DataScadenza, Importo, "
            "ModPagamento_Id, Banca_ID, Cliente_id, Fornitore_id, Pagato) values "
            "(1, 'F', 10, 1, 'Rata 1 fattura 7', #3/31/2024#, 150.5, 2, 3, 1, null, false), "
            "(2, 'B', 11, 1, 'Rimborso nota', #3/31/2024#, 40, null, null, null, 1, false), "
            "(3, 'N', 11, 1, 'Rimborso cliente', #3/31/2024#, 0, 2, null, null, null, false), "
            "(4, 'C', 11, 2, 'Pagamento acquisto', #3/31/2024#, 80, 2, 3, null, 1, false)");
    }
    // Types a payment date and saves as the card does.
    std::optional<std::string> pay(long long id, const std::string& date, bool option = true) {
        openInstalment(id);
        instalment.edit();
        if (date.empty())
            instalment.fieldByName("DataPagamento").clear();
        else
            instalment.fieldByName("DataPagamento").setAsString(date);
        return save(option, !date.empty());
    }
    // A save as the card makes it: the payment prepared and the instalment posted in one transaction. The
    // archive's reason when it refused.
    std::optional<std::string> save(bool option, bool paymentDateShown) {
        try {
            // The transaction lives inside the try, so when a write is refused it is destroyed
            // without commit before the handler returns the reason. The refusal tests check that
            // both tables are then as before.
            db::Transaction transaction(connection);
            // preparePayment runs while the instalment is still in edit, and post then stores the
            // row. The tests do not type Pagato or Finanzia_id into it, so those values come out
            // of this save.
            preparePayment(connection, instalment, cashRows, option, paymentDateShown);
            instalment.post();
            transaction.commit();
            return std::nullopt;
        } catch (const db::DatabaseError& e) {
            return std::string(e.what());
        }
    }
    std::vector<std::string> cash(const std::string& columns) {
        // Each row becomes one line, the instalment's id first and then the asked columns, joined
        // with bars, as in "1|03/04/2024|160". An empty field between two others leaves two bars
        // together.
        std::vector<std::string> rows;
        db::Query q(&connection);
        q.sql.setText("select * from finanzia order by ID");
        q.open();
        for (; !q.eof(); q.next()) {
            std::string row;
            for (const std::string& c : {std::string("FatturaScadenze_Id"), columns}) {
                size_t start = 0;
                while (start <= c.size()) {
                    // The last name has no comma after it, so find gives npos and min cuts it to
                    // the length. For "Entrata,Note" the pieces run from 0 to 7 and from 8 to 12;
                    // start then becomes 13 and the loop ends.
                    const size_t end = std::min(c.find(',', start), c.size());
                    row += (row.empty() ? "" : "|") + q.fieldByName(c.substr(start, end - start)).asString();
                    start = end + 1;
                }
            }
            rows.push_back(row);
        }
        return rows;
    }
    std::string stored(long long id, const std::string& field) {
        return scalar("select * from FatturaScadenze where Id = " + std::to_string(id), field);
    }
};

TEST_F(InstalmentPayment, APaidInstalmentHasOneCashBookRowOnTheSideOfTheMovement) {
    for (long long id : {1, 2, 3, 4}) EXPECT_EQ(pay(id, "02/04/2024"), std::nullopt) << id;
    const std::string columns =
        "Data,Operazione,Entrata,Uscita,Tipo,Cliente_id,Fornitore_id,ModPagamento_Id,Banca_ID,Corrispettivi,Fattura_ID,"
        "Storico";
    // The F and B amounts land in Entrata and the C amount in Uscita, with 0 on the other side. A
    // missing payment method or bank is written as 0, while a missing customer or supplier stays
    // empty. Amounts read with a decimal comma: 150.5 is "150,5".
    EXPECT_EQ(cash(columns), (std::vector<std::string>{
                                 "1|02/04/2024|Rata 1 fattura 7|150,5|0|F|1||2|3|False|10|False",
                                 "2|02/04/2024|Rimborso nota|40|0|B||1|0|0|False|11|False",
                                 "3|02/04/2024|Rimborso cliente|0|0|N|||2|0|False|11|False",
                                 "4|02/04/2024|Pagamento acquisto|0|80|C||1|2|3|False|11|False",
                             }));
    for (long long id : {1, 2, 3, 4}) {
        EXPECT_EQ(stored(id, "Pagato"), "True");
        EXPECT_EQ(stored(id, "Finanzia_id"),
                  scalar("select ID from finanzia where FatturaScadenze_Id = " + std::to_string(id), "ID"));
    }
}

TEST_F(InstalmentPayment, SavedAgainTheRowIsRewrittenAndItsOwnColumnsKept) {
    ASSERT_EQ(pay(1, "02/04/2024"), std::nullopt);
    exec("update finanzia set Note = 'a mano', Tipologia_ID = 2, ContabilitaConti_ID = 5");
    openInstalment(1);
    instalment.edit();
    instalment.fieldByName("Importo").setAsFloat(160);
    instalment.fieldByName("DataPagamento").setAsString("03/04/2024");
    ASSERT_EQ(save(true, true), std::nullopt);
    EXPECT_EQ(cash("Data,Entrata,Note,Tipologia_ID,ContabilitaConti_ID"),
              (std::vector<std::string>{"1|03/04/2024|160|a mano|2|5"}));
    // Table2 stays on the instalment's rows.
    EXPECT_EQ(cashRows.sql.text(), "Select * from finanzia where FatturaScadenze_Id = 1");
}

TEST_F(InstalmentPayment, UnpaidAgainTheRowsGoAndTheLinkIsEmptied) {
    ASSERT_EQ(pay(1, "02/04/2024"), std::nullopt);
    // A second row of the same instalment, written elsewhere, goes too.
    exec("insert into finanzia (FatturaScadenze_Id, Entrata) values (1, 5), (2, 7)");
    // The row with 5 is not the one Finanzia_id names, yet it must go because it carries the id of
    // instalment 1. The row with 7 belongs to instalment 2 and must stay.
    ASSERT_EQ(pay(1, ""), std::nullopt);
    EXPECT_EQ(cash("Entrata"), (std::vector<std::string>{"2|7"}));
    EXPECT_EQ(stored(1, "Pagato"), "False");
    EXPECT_EQ(stored(1, "Finanzia_id"), "");
    EXPECT_EQ(stored(1, "DataPagamento"), "");
}

TEST_F(InstalmentPayment, WithoutTheOptionOnlyTheInstalmentChanges) {
    // With the option off, a cash-book row that already exists is neither rewritten on payment nor
    // deleted when the date is emptied, and the payment does not link it.
    exec("insert into finanzia (FatturaScadenze_Id, Entrata) values (1, 5)");
    ASSERT_EQ(pay(1, "02/04/2024", false), std::nullopt);
    EXPECT_EQ(cash("Entrata"), (std::vector<std::string>{"1|5"}));
    EXPECT_EQ(stored(1, "Pagato"), "True");
    EXPECT_EQ(stored(1, "Finanzia_id"), "");
    exec("update FatturaScadenze set Finanzia_id = 9 where Id = 1");
    ASSERT_EQ(pay(1, "", false), std::nullopt);
    EXPECT_EQ(cash("Entrata"), (std::vector<std::string>{"1|5"}));
    EXPECT_EQ(stored(1, "Pagato"), "False");
    EXPECT_EQ(stored(1, "Finanzia_id"), "");
}

// The instalment and its cash-book row are written together or not at all; the typing stays to be saved again.
TEST_F(InstalmentPayment, ARefusedCashBookRowLeavesTheInstalmentUnpaidAndTheTypingPending) {
    raw("CREATE TRIGGER rifiuta BEFORE INSERT ON finanzia BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END");
    openInstalment(1);
    instalment.edit();
    instalment.fieldByName("Importo").setAsFloat(99);
    instalment.fieldByName("DataPagamento").setAsString("02/04/2024");
    const std::optional<std::string> refused = save(true, true);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("riga rifiutata"), std::string::npos) << *refused;
    EXPECT_EQ(stored(1, "Pagato"), "False");
    EXPECT_EQ(stored(1, "DataPagamento"), "");
    EXPECT_EQ(stored(1, "Importo"), "150,5");
    EXPECT_TRUE(cash("Entrata").empty());
    // The cash-book query must not be left inserting the row that was refused: it is back in
    // browse with no rows.
    EXPECT_EQ(cashRows.state(), db::DataSetState::Browse);
    EXPECT_TRUE(cashRows.isEmpty());
    // Undoing the writes does not undo the typing. Staying in edit lets the next save work without
    // opening the instalment again.
    EXPECT_EQ(instalment.state(), db::DataSetState::Edit);
    EXPECT_EQ(instalment.fieldByName("Importo").asString(), "99");
    EXPECT_EQ(instalment.fieldByName("DataPagamento").asString(), "02/04/2024");
    raw("DROP TRIGGER rifiuta");
    ASSERT_EQ(save(true, true), std::nullopt);
    EXPECT_EQ(cash("Entrata"), (std::vector<std::string>{"1|99"}));
    EXPECT_EQ(stored(1, "Pagato"), "True");
}

TEST_F(InstalmentPayment, ARefusedInstalmentKeepsItsPaymentRow) {
    ASSERT_EQ(pay(1, "02/04/2024"), std::nullopt);
    // Here the refusal comes from the instalment's own update, which is posted after
    // preparePayment has dealt with the cash-book row, so the removal of that row has to be undone
    // too.
    raw("CREATE TRIGGER rifiuta BEFORE UPDATE ON FatturaScadenze BEGIN SELECT RAISE(ABORT, 'rata rifiutata'); END");
    EXPECT_TRUE(pay(1, ""));
    EXPECT_EQ(cash("Entrata"), (std::vector<std::string>{"1|150,5"}));
    EXPECT_EQ(stored(1, "Pagato"), "True");
}

}  // namespace
