/*
 * Converts between calendar dates, clock times and serial numbers that count days from 30/12/1899.
 * Dates pass through a day count relative to 1970, from which kEpochOffset leads to the serial.
 * The encoders check their input and throw, while fromIso checks the text first and returns
 * nothing when it does not fit. The clock and time zone functions go through the C library's tm
 * structure and come back through encodeDateTime.
 */
#include "platform/os/datetime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace os {
namespace {

// Days from 0000-03-01 style civil calendar (Howard Hinnant's algorithm) relative to 1970-01-01.
constexpr long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps it out of the month formula.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down to their
    // 400-year era.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from 1 March = 0. For 30 December the month index is 9, and (153 * 9
    // + 2) / 5 + 30 - 1 gives 304.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of daysFromCivil. For z = 0 the era is 4, the year of the era 369, the day of the
// year 306 and the month index 10, which ends as 1 January 1970.
void civilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days gathered so far, so that dividing by 365 gives the right year even
    // on the last day of a leap year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// Works out to -25569.
constexpr long long kEpochOffset = daysFromCivil(1899, 12, 30);  // serial 0 in days since 1970
constexpr double kMsPerDay = 86400000.0;

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // No day passes a check against 0, and the test also keeps the array index in range.
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool isValidDate(int year, int month, int day) {
    // The upper limit keeps years to the four digits that toIso writes and fromIso reads.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

DateTime encodeDate(int year, int month, int day) {
    if (!isValidDate(year, month, day)) throw std::invalid_argument("invalid date");
    return DateTime(static_cast<double>(daysFromCivil(year, month, day) - kEpochOffset));
}

DateTime encodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw std::invalid_argument("invalid time");
    const double day0 = encodeDate(year, month, day).value;
    // Milliseconds since midnight: 18:00 is 64800000, or 0.75 of a day, so 18:00 on 29/12/1899
    // (day -1) is stored as -1.75.
    const double frac = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond;
    // Serials before 30/12/1899 keep the time as a positive fraction added away from zero.
    return DateTime(day0 >= 0 ? day0 + frac / kMsPerDay : day0 - frac / kMsPerDay);
}

DateParts decode(DateTime t) {
    DateParts p;
    // Truncation toward zero matches the encoding: -1.75 splits into day -1 and the positive
    // fraction 0.75.
    double whole = std::trunc(t.value);
    double frac = std::fabs(t.value - whole);
    // Most times have no exact binary fraction, so the nearest millisecond is taken; cutting off
    // could lose one.
    long long ms = std::llround(frac * kMsPerDay);
    if (ms >= static_cast<long long>(kMsPerDay)) {
        ms -= static_cast<long long>(kMsPerDay);
        whole += t.value >= 0 ? 1 : -1;
    }
    civilFromDays(static_cast<long long>(whole) + kEpochOffset, p.year, p.month, p.day);
    p.millisecond = static_cast<int>(ms % 1000);
    long long s = ms / 1000;
    p.second = static_cast<int>(s % 60);
    p.minute = static_cast<int>((s / 60) % 60);
    p.hour = static_cast<int>(s / 3600);
    return p;
}

DateTime now() {
    // One reading of the clock gives both the second and its milliseconds.
    auto since = std::chrono::system_clock::now().time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    std::time_t tt = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&tt, &local);
    // tm counts years from 1900 and months from 0.
    return encodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec, static_cast<int>(ms % 1000));
}

DateTime today() { return dateOf(now()); }

DateTime dateOf(DateTime t) { return DateTime(std::trunc(t.value)); }

// Positive for early dates too: -1.25 gives 0.25, which is 06:00.
double timeOf(DateTime t) { return std::fabs(t.value - std::trunc(t.value)); }

int dayOfWeek(DateTime t) {
    // The day is the whole part: -1.5 is noon of 29/12/1899, not a day earlier.
    long long days = static_cast<long long>(std::trunc(t.value));
    // 30/12/1899 was a Saturday (7).
    long long r = ((days + 6) % 7 + 7) % 7;
    // The second remainder above lifts negative values into 0 to 6: day -10 gives -4, then 3, and
    // so 4, a Wednesday.
    return static_cast<int>(r) + 1;
}

std::string toIso(DateTime t) {
    DateParts p = decode(t);
    char buf[32];
    // Milliseconds are dropped, not rounded: 10:00:00.999 is written as 10:00:00.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return buf;
}

std::optional<DateTime> fromIso(const std::string& text) {
    size_t pos = 0;
    // Exactly n digits at pos.
    const auto number = [&](size_t n, int& v) {
        if (pos + n > text.size()) return false;
        v = 0;
        for (size_t i = 0; i < n; ++i) {
            char c = text[pos + i];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        // Moves on only when all n digits were read.
        pos += n;
        return true;
    };
    const auto literal = [&](char c) { return pos < text.size() && text[pos] == c ? (++pos, true) : false; };

    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    // The checks run from left to right, each starting where the last one stopped. isValidDate
    // comes last, so the encoders below cannot throw over the date.
    if (!number(4, y) || !literal('-') || !number(2, mo) || !literal('-') || !number(2, d) || !isValidDate(y, mo, d))
        return std::nullopt;
    if (pos == text.size()) return encodeDate(y, mo, d);
    if (!(literal(' ') || literal('T')) || !number(2, h) || !literal(':') || !number(2, mi)) return std::nullopt;
    if (literal(':')) {
        if (!number(2, s)) return std::nullopt;
        // A fraction is accepted only after seconds.
        if (literal('.')) {
            double frac = 0, scale = 0.1;
            size_t start = pos;
            for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, scale /= 10)
                frac += (text[pos] - '0') * scale;
            // A point with no digit after it is refused.
            if (pos == start) return std::nullopt;
            // Capped so that rounding never reaches a full second: .9996 rounds to 1000 and is
            // kept as 999.
            ms = std::min(999, static_cast<int>(std::lround(frac * 1000)));
        }
    }
    // Rejects trailing text and times out of range before encodeDateTime could throw over them.
    if (pos != text.size() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return encodeDateTime(y, mo, d, h, mi, s, ms);
}

DateTime localToUtc(DateTime local) {
    DateParts p = decode(local);
    std::tm tm{};
    tm.tm_year = p.year - 1900;
    tm.tm_mon = p.month - 1;
    tm.tm_mday = p.day;
    tm.tm_hour = p.hour;
    tm.tm_min = p.minute;
    tm.tm_sec = p.second;
    tm.tm_isdst = -1;  // the zone's rules decide whether summer time applies
    // Reads the fields as local time and gives seconds since 1970, which gmtime_r then splits up
    // as UTC.
    std::time_t tt = std::mktime(&tm);
    std::tm utc{};
    gmtime_r(&tt, &utc);
    // time_t holds whole seconds, so the milliseconds are carried over from the decoded input.
    return encodeDateTime(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                          p.millisecond);
}

}  // namespace os
