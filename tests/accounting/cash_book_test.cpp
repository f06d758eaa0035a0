// The rules of the cash book: kinds of rows and their sides, deletion of document rows, totals, the list's
// search and the opening balance of a month.
#include "accounting/cash_book.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "accounting_archive.h"

namespace {

using namespace accounting;

TEST(CashBookRows, KindsAndTheSideOfTheirAmount) {
    struct Case {
        const char* tipo;
        CashRowKind kind;
        bool document, payment;
    };
    const Case cases[] = {
        {"A", CashRowKind::Typed, false, false},
        {"1", CashRowKind::SalesInvoice, true, false},
        {"2", CashRowKind::CustomerCreditNote, true, false},
        {"3", CashRowKind::PurchaseInvoice, true, false},
        {"4", CashRowKind::SupplierCreditNote, true, false},
        {"F", CashRowKind::SalesPayment, false, true},
        {"N", CashRowKind::CustomerRefund, false, true},
        {"C", CashRowKind::PurchasePayment, false, true},
        {"B", CashRowKind::SupplierRefund, false, true},
        {"", CashRowKind::Unknown, false, false},
        {"a", CashRowKind::Unknown, false, false},
        {"FF", CashRowKind::Unknown, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(cashRowKind(c.tipo), c.kind);
        EXPECT_EQ(isDocumentRow(c.kind), c.document);
        EXPECT_EQ(isPaymentRow(c.kind), c.payment);
    }
    // Payments on the side of the money: sales payments and supplier refunds come in.
    const struct {
        const char* kind;
        CashSide side;
    } payments[] = {{"F", CashSide::Income},
                    {"B", CashSide::Income},
                    {"N", CashSide::Expense},
                    {"C", CashSide::Expense},
                    {"", CashSide::Expense}};
    for (const auto& p : payments) EXPECT_EQ(paymentSide(p.kind), p.side) << p.kind;
    // A document's own row sits opposite the payments of its instalments, so that paid in full it nets to zero.
    const struct {
        const char* document;
        const char* instalment;
    } pairs[] = {{"1", "F"}, {"2", "N"}, {"3", "C"}, {"4", "B"}};
    for (const auto& p : pairs)
        EXPECT_NE(documentRowSide(cashRowKind(p.document)), paymentSide(p.instalment)) << p.document;
    EXPECT_EQ(documentRowSide(CashRowKind::SalesInvoice), CashSide::Expense);
    EXPECT_EQ(documentRowSide(CashRowKind::PurchaseInvoice), CashSide::Income);
}

TEST(CashBookRows, OnlyRowsOfADocumentUnderTheOptionAreLocked) {
    struct Case {
        bool option;
        db::Value fatturaId;
        bool linked;
    };
    const Case cases[] = {
        {true, db::Value(5), true},   {true, db::Value(0), false},  {true, db::Value(), false},
        {false, db::Value(5), false}, {true, db::Value(-1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linkedToDocument(c.option, c.fatturaId), c.linked) << c.option << " " << c.fatturaId.asString();
    EXPECT_EQ(deleteDocumentRowsSql(12), "delete * FROM finanzia where Fattura_ID =12");
    EXPECT_EQ(deletePaymentRowsSql(7), "delete from finanzia where FatturaScadenze_Id = 7");
}

TEST(CashBookRows, TotalsOfTheRowsShownRoundedToCents) {
    struct Case {
        std::vector<CashAmounts> rows;
        double entrate, uscite, totale;
    };
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{{db::Value(100.0), db::Value()}, {db::Value(), db::Value(30.0)}, {db::Value(), db::Value()}}, 100, 30, 70},
        // Halves of a cent go away from zero, on the sums and on the balance.
        {{{db::Value(0.125), db::Value()}, {db::Value(100.0), db::Value(30.0)}}, 100.13, 30, 70.13},
        {{{db::Value(), db::Value(0.125)}}, 0, 0.13, -0.13},
        // Both amounts on one row, and a negative one, count as they are.
        {{{db::Value(-5.0), db::Value(2.5)}}, -5, 2.5, -7.5},
        // A year above 2^31 cents: 15.000.000 + 7.286.109,925 = 22.286.109,925 -> ,93 in; 1.000.000 out;
        // balance 21.286.109,925 -> ,93.
        {{{db::Value(15000000.0), db::Value()}, {db::Value(7286109.925), db::Value(1000000.0)}},
         22286109.93, 1000000, 21286109.93},
    };
    for (const Case& c : cases) {
        const CashTotals t = cashTotals(c.rows);
        EXPECT_DOUBLE_EQ(t.entrate, c.entrate);
        EXPECT_DOUBLE_EQ(t.uscite, c.uscite);
        EXPECT_DOUBLE_EQ(t.totale, c.totale);
    }
}

TEST(CashBookSearchFilter, ConditionsInOrderEachOnlyWhenItsBoxHoldsAValue) {
    struct Case {
        CashBookSearch search;
        const char* filter;
    };
    const char* empty = "__/__/____";
    auto texts = [empty](std::string operazione, std::string cliente) {
        CashBookSearch s;
        s.dallaData = s.allaData = empty;
        s.operazione = std::move(operazione);
        s.cliente = std::move(cliente);
        return s;
    };
    CashBookSearch cash = texts("abc", "");
    cash.tipologia = EntryType::Cash;
    CashBookSearch from = texts("", "");
    from.dallaData = "05/03/2024";
    CashBookSearch partial = texts("", "");
    partial.dallaData = "05/03/20__";
    partial.allaData = "3_/__/____";
    CashBookSearch every;
    every.dallaData = "01/02/2024";
    every.allaData = "29/02/2024";
    every.tipologia = EntryType::OutsideCash;
    every.operazione = "Inc";
    every.note = "n";
    every.cliente = "c";
    every.fornitore = "f";
    every.modPagamento = "Bon";
    every.reparto = "Fiori";
    every.banca = 3;
    CashBookSearch bank = texts("", "");
    bank.tipologia = EntryType::Bank;
    bank.banca = 2;
    const Case cases[] = {
        {texts("", ""), ""},
        {texts("*", "*"), ""},
        {cash, "Tipologia_ID = 1 and Operazione like 'abc*'"},
        {texts("", "D'Angelo"), "Cliente like 'D''Angelo*'"},
        {texts("x' or '1'='1", ""), "Operazione like 'x'' or ''1''=''1*'"},
        {texts("a*b", ""), "Operazione like 'a*b*'"},
        {from, "Data >= #05/03/2024#"},
        {partial, ""},
        {bank, "Tipologia_ID = 2 and IdeBanca = 2"},
        {every,
         "Data >= #01/02/2024# and Data <= #29/02/2024# and Tipologia_ID = 3 and Operazione like 'Inc*' and Note like "
         "'n*' and Cliente like 'c*' and Fornitore like 'f*' and ModPagamento like 'Bon*' and Reparto like 'Fiori*' "
         "and IdeBanca = 3"},
    };
    for (const Case& c : cases) {
        const SearchFilter f = cashBookFilter(c.search);
        EXPECT_EQ(f.filter, c.filter);
        EXPECT_EQ(f.message, "") << c.filter;
        EXPECT_EQ(f.box, CashBookBox::None) << c.filter;
    }
}

TEST(CashBookSearchFilter, AnImpossibleDateStopsTheSearchWithAMessage) {
    struct Case {
        const char* dalla;
        const char* alla;
        CashBookBox box;
        const char* message;
    };
    const Case cases[] = {
        {"31/02/2024", "__/__/____", CashBookBox::DallaData, "Attenzione la data 31/02/2024 non è valida"},
        {"01/01/2024", "99/99/9999", CashBookBox::AllaData, "Attenzione la data 99/99/9999 non è valida"},
    };
    for (const Case& c : cases) {
        CashBookSearch s;
        s.dallaData = c.dalla;
        s.allaData = c.alla;
        s.operazione = "abc";
        const SearchFilter f = cashBookFilter(s);
        EXPECT_EQ(f.filter, "");
        EXPECT_EQ(f.message, c.message);
        EXPECT_EQ(f.box, c.box);
    }
}

class CashBookArchive : public AccountingArchive {};

// The list's filter reads a typed date as day/month/year: 04/03/2024 is the fourth of March, not April 3.
TEST_F(CashBookArchive, TypedDatesAreReadDayMonthYear) {
    exec(
        "insert into finanzia (Data, Operazione, Entrata, Uscita) values (#3/4/2024#, 'quattro marzo', 10, null), "
        "(#4/3/2024#, 'tre aprile', null, 4), (#3/5/2024 10.30.00#, 'cinque marzo', 1, 1)");
    struct Case {
        const char* dalla;
        const char* alla;
        std::vector<std::string> rows;
        double totale;
    };
    const Case cases[] = {
        {"04/03/2024", "04/03/2024", {"quattro marzo"}, 10},
        {"03/04/2024", "__/__/____", {"tre aprile"}, -4},
        {"__/__/____", "05/03/2024", {"quattro marzo"}, 10},
        {"01/03/2024", "30/04/2024", {"quattro marzo", "cinque marzo", "tre aprile"}, 6},
    };
    db::Query list(&connection);
    list.sql.setText("select * from finanzia order by Data");
    list.open();
    for (const Case& c : cases) {
        CashBookSearch s;
        s.dallaData = c.dalla;
        s.allaData = c.alla;
        list.setFilter(cashBookFilter(s).filter);
        std::vector<std::string> rows;
        std::vector<CashAmounts> amounts;
        for (list.first(); !list.eof(); list.next()) {
            rows.push_back(list.fieldByName("Operazione").asString());
            amounts.push_back({list.fieldByName("Entrata").value(), list.fieldByName("Uscita").value()});
        }
        EXPECT_EQ(rows, c.rows) << c.dalla << " " << c.alla;
        EXPECT_DOUBLE_EQ(cashTotals(amounts).totale, c.totale) << c.dalla << " " << c.alla;
    }
}

// A worked example, computed by hand. Rows before March 2024:
//   typed income 100 (January) and typed expense 30 (a year before)       +100 -30
//   sales invoice's own row, expense 500, and a payment of it, income 200        +200
//   purchase invoice's own row, income 300, and its payment, expense 300         -300
//   a row of no kind, in the history, income 10                                  +10
//   supplier credit note's own row, expense 40, and its refund, income 40        +40
// and a typed income of 50 on the first of March, which is not before the month.
// From 1000: 1000 + 100 - 30 + 200 - 300 + 10 + 40 = 1020. Counting the documents' own rows too would give
// 780: the unpaid 300 of the sales invoice would be taken as money gone, the paid purchase counted as never
// paid. With bank 2 (the invoice's payment, the credit note and its refund) from 500: 500 + 200 + 40 = 740.
TEST_F(CashBookArchive, OpeningBalanceCountsEachMovementOnceAndNoDocumentRow) {
    exec(
        "insert into finanzia (Data, Tipo, Entrata, Uscita, Banca_ID, Storico) values "
        "(#1/10/2024#, 'A', 100, null, 1, false), (#2/15/2023#, 'A', null, 30, null, true), "
        "(#2/5/2024#, '1', null, 500, 2, false), (#2/20/2024#, 'F', 200, null, 2, false), "
        "(#2/10/2024#, '3', 300, null, 1, false), (#2/25/2024#, 'C', null, 300, 1, false), "
        "(#2/28/2024#, null, 10, null, null, true), (#2/29/2024#, '4', null, 40, 2, false), "
        "(#2/29/2024 18.00.00#, 'B', 40, 0, 2, false), (#3/1/2024#, 'A', 50, null, 2, false)");
    struct Case {
        double start;
        int year, month;
        std::optional<long long> bank;
        double balance;
    };
    const Case cases[] = {
        {1000, 2024, 3, std::nullopt, 1020},
        {500, 2024, 3, 2, 740},
        {0, 2024, 3, 1, -200},
        // Earlier years count; nothing before the first row leaves the start as it is.
        {1000, 2024, 1, std::nullopt, 970},
        {1000, 2023, 1, std::nullopt, 1000},
        {1000, 2024, 4, std::nullopt, 1070},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(openingBalance(connection, c.start, c.year, c.month, c.bank), c.balance)
            << c.year << "/" << c.month << " bank " << c.bank.value_or(0);
    for (const char* tipo : {"1", "2", "3", "4"}) EXPECT_FALSE(countsInOpeningBalance(cashRowKind(tipo))) << tipo;
    for (const char* tipo : {"A", "F", "N", "C", "B", ""})
        EXPECT_TRUE(countsInOpeningBalance(cashRowKind(tipo))) << tipo;
}

TEST_F(CashBookArchive, OpeningBalanceOfAMonthThatDoesNotExist) {
    for (auto [year, month] : {std::pair{0, 3}, std::pair{2024, 13}, std::pair{10000, 1}})
        EXPECT_THROW(openingBalanceSql(year, month, std::nullopt), std::invalid_argument) << year << "/" << month;
}

}  // namespace
