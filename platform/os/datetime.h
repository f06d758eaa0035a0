#pragma once
// Date-times as the suite's code counts them: days since 30/12/1899 as a double, the fraction being the
// time of day. Date arithmetic (a date plus n days) is plain addition.
#include <optional>
#include <string>

namespace os {

struct DateTime {
    double value = 0.0;
    constexpr DateTime() = default;
    constexpr explicit DateTime(double v) : value(v) {}
    friend constexpr bool operator==(DateTime a, DateTime b) { return a.value == b.value; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.value <=> b.value; }
};

struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);
bool isValidDate(int year, int month, int day);

// Throws std::invalid_argument for an impossible date or time.
DateTime encodeDate(int year, int month, int day);
DateTime encodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond = 0);
DateParts decode(DateTime t);

DateTime now();
DateTime today();
DateTime dateOf(DateTime t);   // the day, without its time
double timeOf(DateTime t);     // the time of day as a fraction
int dayOfWeek(DateTime t);     // 1 = Sunday … 7 = Saturday

// The canonical stored form "yyyy-mm-dd hh:mm:ss"; parsing also takes "yyyy-mm-dd", "yyyy-mm-dd hh:mm",
// a 'T' separator and fractional seconds, and nothing else (no trailing text).
std::string toIso(DateTime t);
std::optional<DateTime> fromIso(const std::string& text);

// The same instant in UTC, by the system time zone (TZ, else /etc/localtime) and its summer-time rules.
// The hour that the spring change skips and the hour that the autumn change repeats both read as standard time
// (02:30 gives 01:30 UTC at one hour east of UTC).
DateTime localToUtc(DateTime local);

}  // namespace os
