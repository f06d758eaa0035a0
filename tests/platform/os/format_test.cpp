/*
 * Covers the edges of date arithmetic, of time zone conversion and of Italian formatting and
 * parsing. The tests are mostly tables of input and expected result, with the input streamed into
 * the failure message. Serials before day 0 get their own checks because their fraction runs away
 * from zero. The parsers return an empty optional on bad input, so the lists of bad strings fix
 * how strict each one is.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

#include "platform/os/datetime.h"
#include "platform/os/format.h"
#include "platform/os/os_test_support.h"

namespace {

TEST(DateTime, DayOfWeekCountsFromSunday) {
    struct Case {
        os::DateTime t;
        int day;
    };
    // Day 0 is a Saturday, so serial -1 is a Friday. The serial -1.5 has to be cut toward zero to
    // -1; rounding it down to -2 would give Thursday.
    const Case cases[] = {
        {os::encodeDate(2024, 3, 5), 3},                      // Tuesday
        {os::encodeDate(2024, 3, 10), 1},                     // Sunday
        {os::DateTime(0), 7},                                 // 30/12/1899, Saturday
        {os::encodeDateTime(1899, 12, 29, 12, 0, 0), 6},      // -1.5: noon of Friday
        {os::encodeDateTime(2024, 3, 9, 23, 59, 59), 7},
    };
    for (const Case& c : cases) EXPECT_EQ(os::dayOfWeek(c.t), c.day) << c.t.value;
}

TEST(DateTime, TimesBeforeTheEpochDecodeToTheirOwnDay) {
    const os::DateTime t = os::encodeDateTime(1899, 12, 29, 18, 0, 0, 250);
    // Before day 0 the time of day is subtracted from the day: 18:00:00.250 is 64800.25 of 86400
    // seconds, so the serial is about -1.750003. Taken as -2 plus a fraction it would decode to 28
    // December, a little before 06:00.
    EXPECT_DOUBLE_EQ(t.value, -1.0 - (18 * 3600 + 0.25) / 86400.0);
    const os::DateParts p = os::decode(t);
    EXPECT_EQ(p.year * 10000 + p.month * 100 + p.day, 18991229);
    EXPECT_EQ(p.hour, 18);
    EXPECT_EQ(p.millisecond, 250);
}

TEST(DateTime, FromIsoTakesTheStoredFormsOnly) {
    EXPECT_EQ(os::fromIso("2024-03-05T10:30:00"), os::encodeDateTime(2024, 3, 5, 10, 30, 0));
    EXPECT_EQ(os::fromIso("2024-03-05 10:30"), os::encodeDateTime(2024, 3, 5, 10, 30, 0));
    EXPECT_EQ(os::fromIso("2024-03-05 10:30:15.25"), os::encodeDateTime(2024, 3, 5, 10, 30, 15, 250));
    // Digits past the milliseconds are cut, not rounded; rounding .9999 would carry into second
    // 16.
    EXPECT_EQ(os::fromIso("2024-03-05 10:30:15.9999"), os::encodeDateTime(2024, 3, 5, 10, 30, 15, 999));
    EXPECT_EQ(os::fromIso("2024-02-29"), os::encodeDate(2024, 2, 29));
    // Fields have a fixed width, a time needs at least hours and minutes, and nothing may follow
    // the last field, not even a blank.
    for (const char* bad : {"", "2024-3-5", "2024-03-05 ", "2024-03-05x", "2024-03-05 10", "2024-03-05 10:30:",
                            "2024-03-05 10:30:00xyz", "2024-03-05 24:00:00", "2024-03-05 10:60", "2024-03-05 -1:00:00",
                            "2024-03-05 10:30:00.", "+024-03-05", "2023-02-29"})
        EXPECT_FALSE(os::fromIso(bad)) << bad;
}

class LocalToUtc : public ::testing::Test {
protected:
    // The member tz is built before SetUp runs, so tzset reads the zone chosen for the test.
    void SetUp() override { ::tzset(); }
    void TearDown() override { ::tzset(); }
    // Central European time with its summer-time rules, written out so no zone database is needed.
    ostest::ScopedEnv tz{"TZ", "CET-1CEST,M3.5.0,M10.5.0/3"};
};

TEST_F(LocalToUtc, FollowsTheZoneAndItsSummerTime) {
    struct Case {
        os::DateTime local, utc;
    };
    // Winter time is one hour ahead of UTC and summer time two. The skipped 02:30 of 31 March is
    // read with the winter offset, giving 01:30 UTC. The repeated 02:30 of 27 October is taken as
    // its second, winter occurrence, so it gives 01:30 and not 00:30.
    const Case cases[] = {
        {os::encodeDateTime(2024, 3, 5, 10, 30, 0), os::encodeDateTime(2024, 3, 5, 9, 30, 0)},
        {os::encodeDateTime(2024, 7, 1, 10, 30, 0), os::encodeDateTime(2024, 7, 1, 8, 30, 0)},
        {os::encodeDateTime(2024, 1, 1, 0, 30, 0, 500), os::encodeDateTime(2023, 12, 31, 23, 30, 0, 500)},
        {os::encodeDateTime(2024, 10, 27, 3, 30, 0), os::encodeDateTime(2024, 10, 27, 2, 30, 0)},
        {os::encodeDateTime(2024, 3, 31, 2, 30, 0), os::encodeDateTime(2024, 3, 31, 1, 30, 0)},    // skipped
        {os::encodeDateTime(2024, 10, 27, 2, 30, 0), os::encodeDateTime(2024, 10, 27, 1, 30, 0)},  // repeated
    };
    for (const Case& c : cases) EXPECT_EQ(os::toIso(os::localToUtc(c.local)), os::toIso(c.utc));
    EXPECT_EQ(os::decode(os::localToUtc(cases[2].local)).millisecond, 500);
}

TEST(LocalToUtcZone, UtcIsUnchanged) {
    ostest::ScopedEnv tz{"TZ", "UTC0"};
    ::tzset();
    const os::DateTime t = os::encodeDateTime(2024, 3, 5, 10, 30, 0);
    EXPECT_EQ(os::localToUtc(t), t);
    ::tzset();
}

TEST(Format, ItalianNames) {
    EXPECT_EQ(os::monthName(1), "gennaio");
    EXPECT_EQ(os::monthName(9), "settembre");
    EXPECT_EQ(os::monthName(12), "dicembre");
    EXPECT_EQ(os::dayName(1), "domenica");
    // dayName counts as dayOfWeek does, from 1 for Sunday, so the result of one can go straight
    // into the other: 4 March 2024 gives 2, "lunedì".
    EXPECT_EQ(os::dayName(os::dayOfWeek(os::encodeDate(2024, 3, 4))), "lunedì");
    EXPECT_EQ(os::dayName(7), "sabato");
    for (int bad : {0, 13, -1}) EXPECT_EQ(os::monthName(bad), "") << bad;
    for (int bad : {0, 8}) EXPECT_EQ(os::dayName(bad), "") << bad;
}

TEST(Format, FloatToStrGeneralForm) {
    struct Case {
        double v;
        const char* text;
    };
    // Numbers show at most 15 significant digits. 1e15 would need 16, so it turns to the exponent
    // form, as does 1e-5 at the small end, while 0.0001 is still written out. Negative zero loses
    // its sign.
    const Case cases[] = {
        {0.0, "0"},        {-0.0, "0"},          {-1.5, "-1,5"},          {1e15, "1E15"},
        {1e-5, "1E-5"},    {0.0001, "0,0001"},   {123456789012345.0, "123456789012345"},
        {1.0 / 3, "0,333333333333333"},          {21474836.47, "21474836,47"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"}, {-INFINITY, "-INF"},
    };
    for (const Case& c : cases) EXPECT_EQ(os::floatToStr(c.v), c.text) << c.v;
}

TEST(Format, StrToDateTakesDigitsAndSeparatorsOnly) {
    // Two-digit years split between 49 and 50: 49 is 2049 and 50 is 1950.
    EXPECT_EQ(os::strToDate("5/3/49"), os::encodeDate(2049, 3, 5));
    EXPECT_EQ(os::strToDate("5/3/50"), os::encodeDate(1950, 3, 5));
    EXPECT_EQ(os::strToDate(" 05/03/2024 10:30 "), os::encodeDateTime(2024, 3, 5, 10, 30, 0));
    // Blanks are allowed around the text but not inside a field, a year of three digits is
    // refused, and a time may not mix ':' with '.'.
    for (const char* bad : {"5/3/-1", "+5/3/2024", "5/ 3/2024", "5/3/2024 -1:00", "5/3/2024 10:+5", "5/3/24x",
                            "5/3/202", "5/3/2024 10:30:", "5/3/2024 10:30.15", "29/2/2023", "", "5-3-2024"})
        EXPECT_FALSE(os::strToDate(bad)) << bad;
}

TEST(Format, NumbersFromText) {
    EXPECT_EQ(os::strToFloat("-0,5"), -0.5);
    EXPECT_EQ(os::strToFloat("2.5"), 2.5);
    EXPECT_EQ(os::strToFloat("1E3"), 1000.0);
    // Comma and point both serve as the decimal mark, so no thousands separator can be accepted.
    // The words, the hexadecimal form and the overflowing 1e999 are here because strtod would not
    // reject them as unreadable.
    for (const char* bad : {"", "1.234,5", "1,2,3", "inf", "nan", "0x10", "1 000", "1e999"})
        EXPECT_FALSE(os::strToFloat(bad)) << bad;
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would give a
    // wider type.
    EXPECT_EQ(os::strToInt("-2147483648"), -2147483647 - 1);
    EXPECT_FALSE(os::strToInt("2147483648"));
    EXPECT_EQ(os::strToInt64("9223372036854775807"), 9223372036854775807LL);
    EXPECT_FALSE(os::strToInt64("9223372036854775808"));
    for (const char* bad : {"", " ", "1.0", "0x1A", "12 3"}) EXPECT_FALSE(os::strToInt(bad)) << bad;
}

}  // namespace
