// Statements and filters that no screen writes but that text from outside can make: a NUL byte, parentheses
// nested beyond reason, runs of many thousand terms. Each is refused with a clear error or handled whole,
// and never runs as something shorter.
#include <gtest/gtest.h>

#include <string>

#include "platform/db/errors.h"
#include "platform/db/filter.h"
#include "platform/db/fixture.h"
#include "platform/db/jet_sql.h"
#include "platform/db/query.h"

using dbtest::Archive;
using namespace std::string_literals;

namespace {

// Builds the long inputs below; the size is reserved up front because some pieces are repeated
// 100000 times.
std::string repeat(const std::string& piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// The message of the DatabaseError the call raises; "no error" when it raises none.
template <class F>
std::string errorOf(F&& call) {
    // Only DatabaseError is turned into text. Another exception type escapes and fails the test,
    // so it cannot pass for a clear refusal.
    try {
        call();
    } catch (const db::DatabaseError& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

using UntrustedStatement = Archive;

TEST_F(UntrustedStatement, ANulByteIsRefusedAndNothingRuns) {
    // The s suffix keeps the bytes after \0; a plain literal turned into a string would end there.
    // Cut at the NUL, the first statement would lose "AND Id = 99" and delete every row of
    // category 1. The other cases put the NUL inside a text, a bracketed name and a date, and at
    // the very end.
    const std::string statements[] = {
        "DELETE FROM Clienti WHERE Categoria_ID = 1 \0 AND Id = 99"s,
        "DELETE FROM Clienti WHERE Cliente = 'Rossi\0' OR Id > 0"s,
        "UPDATE Clienti SET Saldo = 0 WHERE [Id\0] = 1 OR Id > 0"s,
        "DELETE FROM Clienti WHERE Data < #3/6/2024\0#"s,
        "DELETE FROM Clienti\0"s,
    };
    for (const std::string& s : statements) {
        SCOPED_TRACE(s);
        EXPECT_NE(errorOf([&] { conn.execute(s); }).find("Carattere nullo"), std::string::npos);
        EXPECT_EQ(scalar("SELECT count(*) FROM Clienti"), "5");
        // The row count shows that no DELETE ran; the sum is needed for the UPDATE, which would
        // set balances to 0 and leave the count at 5.
        EXPECT_EQ(scalar("SELECT sum(Saldo) FROM Clienti"), "1580.5");
    }
    // A query stops at no NUL either: it does not show every row instead of one.
    db::Query q(&conn);
    q.sql.add("SELECT * FROM Clienti WHERE Id = 1 \0 OR Id > 0"s);
    EXPECT_NE(errorOf([&] { q.open(); }).find("Carattere nullo"), std::string::npos);
    // A refused open leaves the query closed, with no rows to show.
    EXPECT_FALSE(q.active());
}

TEST(UntrustedNesting, DeepParenthesesInAStatementAreRefusedWithAClearError) {
    struct Case {
        std::string sql;
        bool translates;
    };
    // The limit lies between 200 levels, which translate, and 201, which do not. The first case
    // never closes its parentheses and must still report the depth. The last is long but flat:
    // 100000 terms joined by AND add no level.
    const Case cases[] = {
        {"SELECT * FROM T WHERE " + repeat("(", 100000), false},
        {"SELECT * FROM T WHERE " + repeat("(", 100000) + "A = 1" + repeat(")", 100000), false},
        {"SELECT " + repeat("(", 201) + "1" + repeat(")", 201) + " FROM T", false},
        {"SELECT " + repeat("(", 200) + "1" + repeat(")", 200) + " FROM T", true},
        {"SELECT * FROM T WHERE " + repeat("A = 1 AND ", 100000) + "B = 2", true},
    };
    for (const Case& c : cases) {
        // The trace shows the first 60 characters and the full length, since a failing statement
        // may run to a million characters.
        SCOPED_TRACE(c.sql.substr(0, 60) + " (" + std::to_string(c.sql.size()) + ")");
        const std::string error = errorOf([&] { db::translateJet(c.sql); });
        if (c.translates)
            EXPECT_EQ(error, "no error");
        else
            EXPECT_NE(error.find("Troppi livelli di parentesi"), std::string::npos) << error;
    }
}

TEST(UntrustedNesting, DeepFiltersAreRefusedWithAClearError) {
    const std::vector<std::string> columns = {"A", "B"};
    // A "not" counts as a level just as a parenthesis does: 101 times "(not " makes 202 levels,
    // although the parentheses alone would be within 200.
    const std::string filters[] = {
        repeat("(", 100000) + "A = 1" + repeat(")", 100000),
        repeat("(", 100000),
        repeat("not ", 100000) + "A = 1",
        repeat("(", 201) + "A = 1" + repeat(")", 201),
        repeat("(not ", 101) + "A = 1" + repeat(")", 101),
    };
    for (const std::string& f : filters) {
        SCOPED_TRACE(f.substr(0, 60) + " (" + std::to_string(f.size()) + ")");
        // The filter is refused while it is being built, before any row is matched against it.
        const std::string error = errorOf([&] { db::Filter(f, columns); });
        EXPECT_NE(error.find("troppi livelli"), std::string::npos) << error;
    }
}

TEST(UntrustedNesting, FiltersOfManyTermsAndNestingWithinTheLimitAreEvaluated) {
    const std::vector<std::string> columns = {"A", "B"};
    struct Case {
        std::string filter;
        long long a, b;
        bool matches;
    };
    std::string orRun = "A = 0";
    // The run accepts A from 0 to 99999, so 99999 matches only its last term and 100000 matches
    // none.
    for (int i = 1; i < 100000; ++i) orRun += " or A = " + std::to_string(i);
    // The deciding term comes last: with A = 1 and B = 3, the first 99999 terms hold and only the
    // final one fails.
    const std::string andRun = repeat("A = 1 and ", 99999) + "B = 2";
    const std::string nested = repeat("(", 200) + "A = 1" + repeat(")", 200);
    const std::string negated = repeat("not ", 200) + "A = 1";  // an even count: as if none
    // In the last case A = 5 makes the long run false, so the match has to come from B = 9 after
    // the parenthesis.
    const Case cases[] = {
        {andRun, 1, 2, true},   {andRun, 1, 3, false}, {andRun, 2, 2, false},
        {orRun, 99999, 0, true}, {orRun, 0, 0, true},   {orRun, 100000, 0, false},
        {nested, 1, 0, true},   {nested, 2, 0, false}, {negated, 1, 0, true},
        {negated, 2, 0, false}, {"(" + andRun + ") or B = 9", 5, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.substr(0, 60) + " (" + std::to_string(c.filter.size()) + ") A=" +
                     std::to_string(c.a) + " B=" + std::to_string(c.b));
        const db::Filter filter(c.filter, columns);
        // Values stand in the same order as the column names given to the filter: A first, then B.
        const db::Value row[] = {db::Value(c.a), db::Value(c.b)};
        EXPECT_EQ(filter.matches(row), c.matches);
    }
}
