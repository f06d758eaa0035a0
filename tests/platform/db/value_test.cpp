/*
 * Checks how a db::Value of one type reads as another, and how two values of different types
 * compare. Text uses Italian forms in both directions: a decimal comma, day before month, and
 * error messages in Italian. A conversion that cannot be done throws ConversionError, while a
 * comparison that cannot be done gives an empty result instead.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/db/errors.h"
#include "platform/db/value.h"

using db::Value;

namespace {
// Serials of 05/03/2024 and 05/03/2024 18:30.
constexpr os::DateTime kMarch5{45356.0};
// Half past six in the evening is 18.5 hours, so the day fraction is 18.5 / 24, about 0.7708.
constexpr os::DateTime kMarch5Evening{45356.0 + 18.5 / 24};
}  // namespace

// A date at midnight reads without a time; one with a day fraction reads with hours, minutes and
// seconds.
TEST(Value, ReadsAsText) {
    EXPECT_EQ(Value().asString(), "");
    EXPECT_EQ(Value(42).asString(), "42");
    EXPECT_EQ(Value(1.5).asString(), "1,5");
    EXPECT_EQ(Value(-0.25).asString(), "-0,25");
    EXPECT_EQ(Value(kMarch5).asString(), "05/03/2024");
    EXPECT_EQ(Value(kMarch5Evening).asString(), "05/03/2024 18:30:00");
    EXPECT_EQ(Value(true).asString(), "True");
}

TEST(Value, ReadsTextAsNumbersDatesAndBooleans) {
    EXPECT_DOUBLE_EQ(Value("1,5").asFloat(), 1.5);
    EXPECT_DOUBLE_EQ(Value("2.25").asFloat(), 2.25);
    EXPECT_EQ(Value("17").asInteger(), 17);
    EXPECT_EQ(Value("3,9").asInteger(), 3);  // cut, not rounded
    EXPECT_EQ(Value(7.9).asInteger(), 7);
    // Cutting goes toward zero: rounding down would give -8.
    EXPECT_EQ(Value(-7.9).asInteger(), -7);
    EXPECT_EQ(Value("05/03/2024").asDateTime(), kMarch5);
    EXPECT_EQ(Value("5/3/2024 18.30.00").asDateTime(), kMarch5Evening);
    EXPECT_EQ(Value("2024-03-05 18:30:00").asDateTime(), kMarch5Evening);
    // A plain number is taken as a date serial.
    EXPECT_EQ(Value(kMarch5.value).asDateTime(), kMarch5);
    // Case and surrounding spaces do not matter, and both 1 and -1 count as true.
    for (const char* t : {"true", "VERO", "-1", "1", " True "}) EXPECT_TRUE(Value(t).asBoolean()) << t;
    for (const char* t : {"false", "Falso", "0"}) EXPECT_FALSE(Value(t).asBoolean()) << t;
    EXPECT_TRUE(Value(2).asBoolean());
    EXPECT_FALSE(Value(0.0).asBoolean());
}

// Null never throws here: each conversion gives the empty or zero value of its type, and only
// isNull tells it from a real zero.
TEST(Value, NullReadsAsEmptyAndZero) {
    const Value n;
    EXPECT_TRUE(n.isNull());
    EXPECT_EQ(n.asInteger(), 0);
    EXPECT_EQ(n.asFloat(), 0.0);
    EXPECT_FALSE(n.asBoolean());
    EXPECT_EQ(n.asDateTime(), os::DateTime(0.0));
    EXPECT_TRUE(n.asBlob().empty());
}

TEST(Value, FailedConversionsSayWhatWasWrong) {
    struct Case { std::function<void()> convert; const char* message; };
    const Case cases[] = {
        {[] { Value("abc").asFloat(); }, "'abc' non è un valore numerico valido"},
        {[] { Value("12a").asInteger(); }, "'12a' non è un valore intero valido"},
        {[] { Value("forse").asBoolean(); }, "'forse' non è un valore booleano valido"},
        {[] { Value("31/02/2024").asDateTime(); }, "'31/02/2024' non è una data valida"},
        {[] { Value(true).asDateTime(); }, "'True' non è una data valida"},
    };
    for (const Case& c : cases) {
        try {
            c.convert();
            // Without this, a conversion that wrongly succeeds would leave the try block and the
            // case would pass unnoticed.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const db::ConversionError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(Value, CompareAsJetDoes) {
    struct Case { Value a, b; std::optional<int> result; };
    // As text, "10" would sort before "9"; as numbers, 10 is greater than 9, hence 1. In the same
    // way 9 against "1,5" is 9 against 1.5. The result is empty when either side is null or when
    // the two have no common reading, as with "abc" or a blob against a number.
    const Case cases[] = {
        {1, 1.0, 0},
        {2, 10, -1},
        {true, 1, 0},  // Yes/No is stored 0/1
        {false, 0, 0},
        {true, false, 1},
        {"città", "CITTA", 0},
        {"abc", "ABD", -1},
        {"10", 9, 1},  // text against a number compares as a number, not as text
        {9, "1,5", 1},
        {kMarch5, "05/03/2024", 0},
        {kMarch5Evening, kMarch5, 1},
        {kMarch5, kMarch5.value, 0},
        {"true", true, 0},
        {Value(), 1, std::nullopt},
        {1, Value(), std::nullopt},
        {"abc", 1, std::nullopt},
        {db::Blob{1, 2}, db::Blob{1, 2}, 0},
        {db::Blob{1}, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::compareValues(c.a, c.b), c.result) << c.a.asString() << " vs " << c.b.asString();
}
