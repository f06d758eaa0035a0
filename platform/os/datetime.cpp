#include "platform/os/datetime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace os {
namespace {

// Days from 0000-03-01 style civil calendar (Howard Hinnant's algorithm) relative to 1970-01-01.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

const long long kEpochOffset = daysFromCivil(1899, 12, 30);  // serial 0 in days since 1970
constexpr double kMsPerDay = 86400000.0;

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool isValidDate(int year, int month, int day) {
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
    const double frac = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond;
    // Serials before 30/12/1899 keep the time as a positive fraction added away from zero.
    return DateTime(day0 >= 0 ? day0 + frac / kMsPerDay : day0 - frac / kMsPerDay);
}

DateParts decode(DateTime t) {
    DateParts p;
    double whole = std::trunc(t.value);
    double frac = std::fabs(t.value - whole);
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
    std::time_t tt = std::time(nullptr);
    std::tm local{};
    localtime_r(&tt, &local);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch()).count() % 1000;
    return encodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec, static_cast<int>(ms));
}

DateTime today() { return dateOf(now()); }

DateTime dateOf(DateTime t) { return DateTime(std::trunc(t.value)); }

double timeOf(DateTime t) { return std::fabs(t.value - std::trunc(t.value)); }

int dayOfWeek(DateTime t) {
    long long days = static_cast<long long>(std::floor(t.value));
    // 30/12/1899 was a Saturday (7).
    long long r = ((days + 6) % 7 + 7) % 7;
    return static_cast<int>(r) + 1;
}

std::string toIso(DateTime t) {
    DateParts p = decode(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return buf;
}

std::optional<DateTime> fromIso(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    double frac = 0;
    char sep = 0;
    int n = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &y, &mo, &d, &sep, &h, &mi, &s);
    if (n < 3) return std::nullopt;
    if (n > 3 && sep != ' ' && sep != 'T') return std::nullopt;
    if (n > 3 && n < 6) return std::nullopt;
    if (n < 7) s = 0;
    if (n >= 7) {
        auto dot = text.find('.', 19);
        if (dot != std::string::npos) frac = std::atof(text.c_str() + dot);
    }
    if (!isValidDate(y, mo, d) || h > 23 || mi > 59 || s > 59) return std::nullopt;
    int ms = static_cast<int>(std::lround(frac * 1000));
    if (ms > 999) ms = 999;
    return encodeDateTime(y, mo, d, h, mi, s, ms);
}

}  // namespace os
