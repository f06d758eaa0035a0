/*
 * Checks the date serials and the Italian text forms against fixed values. A DateTime holds a
 * count of days in a double, with 0 at 30/12/1899, and the tests go from calendar parts to that
 * number, to text and back. An impossible date makes encodeDate throw, while the parsers answer
 * unreadable text with an empty result.
 */
#include <gtest/gtest.h>

#include "platform/os/datetime.h"
#include "platform/os/format.h"

TEST(DateTime, SerialsMatchTheCalendar) {
    EXPECT_EQ(os::encodeDate(1899, 12, 30).value, 0.0);
    EXPECT_EQ(os::encodeDate(1900, 1, 1).value, 2.0);
    EXPECT_EQ(os::encodeDate(2024, 3, 5).value, 45356.0);
    EXPECT_EQ(os::encodeDate(1899, 12, 29).value, -1.0);
    EXPECT_THROW(os::encodeDate(2023, 2, 29), std::invalid_argument);
}

TEST(DateTime, IsoRoundTrip) {
    auto t = os::encodeDateTime(2025, 12, 31, 23, 59, 59);
    EXPECT_EQ(os::toIso(t), "2025-12-31 23:59:59");
    EXPECT_EQ(os::fromIso("2025-12-31 23:59:59"), t);
    EXPECT_EQ(os::fromIso("2025-12-31"), os::encodeDate(2025, 12, 31));
    EXPECT_FALSE(os::fromIso("2025-02-30"));
    EXPECT_FALSE(os::fromIso("hello"));
}

TEST(Format, ItalianDatesAndNumbers) {
    EXPECT_EQ(os::dateToStr(os::encodeDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(os::dateTimeToStr(os::encodeDateTime(2024, 3, 5, 14, 30, 0)), "05/03/2024 14:30:00");
    EXPECT_EQ(os::strToDate("5/3/2024"), os::encodeDate(2024, 3, 5));
    EXPECT_EQ(os::strToDate("31/12/2025 23.59.59"), os::encodeDateTime(2025, 12, 31, 23, 59, 59));
    EXPECT_FALSE(os::strToDate("31/02/2025"));
    EXPECT_EQ(os::floatToStr(1.5), "1,5");
    EXPECT_EQ(os::floatToStr(-3), "-3");
    EXPECT_EQ(os::floatToStr(0.1), "0,1");
    EXPECT_EQ(os::strToFloat("1,25"), 1.25);
    // Amounts keep at least two decimals and at most four: 12.3456 stays whole, while 2.30001
    // rounds to 2.3000 and loses its last zeros down to "2,30".
    for (const auto& [value, text] : std::vector<std::pair<double, std::string>>{
             {732, "732,00"}, {1234.56, "1.234,56"}, {-0.5, "-0,50"}, {12.3456, "12,3456"}, {1234567.1, "1.234.567,10"},
             {0, "0,00"}, {2.30001, "2,30"}})
        EXPECT_EQ(os::moneyToStr(value), text) << value;
    EXPECT_FALSE(os::strToFloat("abc"));
    EXPECT_EQ(os::strToInt(" 42 "), 42);
    EXPECT_FALSE(os::strToInt("4x"));
}

// Dates computed while the program starts, before other files' globals are set up.
static const os::DateTime kAtStartUp = os::encodeDate(2024, 3, 5);

// Would fail if encodeDate leaned on a global of another source file, because C++ fixes no order
// of initialization between files.
TEST(DateTime, DatesMadeAtStartUpAreRight) { EXPECT_EQ(kAtStartUp.value, 45356.0); }
