/*
 * Feeds short texts to parseCsv and checks the records it returns, each field an optional text, or
 * the DatabaseError it throws for a broken quote.
 */
#include <gtest/gtest.h>

#include "platform/db/csv.h"
#include "platform/db/errors.h"

using db::parseCsv;

TEST(Csv, FieldsQuotesAndNulls) {
    auto r = parseCsv("Comune,Cap,Note\r\nForlì,,\"a, \"\"b\"\"\"\r\n\"\",47121,\"due\nrighe\"\n");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], (db::CsvRecord{"Comune", "Cap", "Note"}));
    EXPECT_EQ(r[1][0], "Forlì");
    EXPECT_FALSE(r[1][1].has_value());  // empty and unquoted: NULL
    EXPECT_EQ(r[1][2], "a, \"b\"");
    EXPECT_EQ(r[2][0], "");  // quoted empty: empty text
    EXPECT_EQ(r[2][2], "due\nrighe");
}

TEST(Csv, LastLineWithoutBreakAndTrailingEmptyField) {
    // The text starts with a UTF-8 byte order mark, which must not reach the first field. The
    // literal is split because \xBF would otherwise take the following a as another hex digit.
    auto r = parseCsv("\xEF\xBB\xBF" "a,b\r\n1,");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0][0], "a");
    ASSERT_EQ(r[1].size(), 2u);
    EXPECT_FALSE(r[1][1].has_value());
}

TEST(Csv, MalformedQuotesAreRefused) {
    EXPECT_THROW(parseCsv("a,\"b\n"), db::DatabaseError);
    EXPECT_THROW(parseCsv("a,\"b\"c\n"), db::DatabaseError);
}
