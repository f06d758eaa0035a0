/*
 * Checks how values are turned into text for SQL and how online values are read back, by comparing
 * fixed inputs with their exact results. The cases are independent, except that the number test
 * changes the process-wide locale and sets it back.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "platform/os/datetime.h"
#include "sync/sql_values.h"

namespace {

using namespace tidewell;

TEST(SyncValues, DatesAreWrittenAsTheDayOnly) {
    EXPECT_EQ(FormattaDataSql(os::encodeDate(2019, 3, 5)), "2019-03-05");
    EXPECT_EQ(FormattaDataSql(os::encodeDate(2019, 12, 25)), "2019-12-25");
    EXPECT_EQ(FormattaDataSql(os::encodeDateTime(2019, 3, 6, 15, 30, 0)), "2019-03-06");
    // The year is not padded to four digits, while month and day are padded to two.
    EXPECT_EQ(FormattaDataSql(os::encodeDate(999, 1, 2)), "999-01-02");
}

TEST(SyncValues, NumbersUseAPointWhateverTheLocale) {
    std::setlocale(LC_NUMERIC, "it_IT.UTF-8");
    EXPECT_EQ(NumeroSql(12.5), "12.5");
    EXPECT_EQ(NumeroSql(0.1), "0.1");
    EXPECT_EQ(NumeroSql(-3), "-3");
    // Fifteen significant digits are kept, which is also why 0.1 comes out short.
    EXPECT_EQ(NumeroSql(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(NumeroSql(1e20), "1e+20");
    EXPECT_EQ(LeggiNumeroOnline("12.50"), 12.5);
    EXPECT_FALSE(LeggiNumeroOnline("12,50"));
    std::setlocale(LC_NUMERIC, "C");
}

TEST(SyncValues, OnlyLatin1TextCanTravel) {
    // nullopt means the text can travel. Otherwise the result names the obstacle: a code point for
    // a valid character outside Latin-1, the raw byte for broken UTF-8.
    const std::vector<std::pair<std::string, std::optional<std::string>>> casi = {
        {"L'olio `extra`", std::nullopt},
        {"perché è così ÿ", std::nullopt},
        {"prezzo 5 €", "U+20AC"},
        {"ciao \xF0\x9F\x98\x80", "U+1F600"},
        {"rotto \xC3", "0xC3"},
        {"\xE9t\xE9", "0xE9"},
    };
    for (const auto& [testo, atteso] : casi) {
        SCOPED_TRACE(testo);
        EXPECT_EQ(CarattereFuoriLatin1(testo), atteso);
    }
}

TEST(SyncValues, OnlineDatesAreReadAsDays) {
    EXPECT_EQ(LeggiDataOnline("2019-04-11").giorno, os::encodeDate(2019, 4, 11));
    EXPECT_EQ(LeggiDataOnline("2019-04-11 15:30:00").giorno, os::encodeDate(2019, 4, 11));
    // The zero date is valid but holds no day, unlike the malformed texts below, which are not
    // valid.
    EXPECT_TRUE(LeggiDataOnline("0000-00-00").valida);
    EXPECT_FALSE(LeggiDataOnline("0000-00-00").giorno);
    for (const char* cattiva : {"2019-02-30", "11/04/2019", "2019-4-11", "2019-04-11x", ""}) {
        SCOPED_TRACE(cattiva);
        EXPECT_FALSE(LeggiDataOnline(cattiva).valida);
    }
}

}  // namespace
