/*
 * Turns dates, amounts and numbers into Italian text and reads such text back, with layouts
 * written here, not taken from the process's locale. The date writers first split a DateTime with
 * decode, while the number writers build plain digits and put in the separators of the one shared
 * FormatSettings. The readers trim outer blanks, check the shape of the text and return nullopt
 * instead of throwing when it doesn't fit. Apart from that constant settings object and the name
 * tables nothing is kept between calls, so the functions can be called in any order.
 */
#include "platform/os/format.h"

#include <charconv>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace os {
namespace {

// Strips spaces, tabs, CR and LF at both ends; text made up of these alone gives an empty string.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// True for an empty string too. A caller with a single separator passes it twice.
bool onlyDigitsAnd(const std::string& s, char sep1, char sep2) {
    return std::all_of(s.begin(), s.end(), [&](char c) { return (c >= '0' && c <= '9') || c == sep1 || c == sep2; });
}

}  // namespace

const FormatSettings& formatSettings() {
    static const FormatSettings settings;
    return settings;
}

std::string dateToStr(DateTime t) {
    DateParts p = decode(t);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", p.day, p.month, p.year);
    return buf;
}

std::string timeToStr(DateTime t) {
    DateParts p = decode(t);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.hour, p.minute, p.second);
    return buf;
}

std::string dateTimeToStr(DateTime t) {
    DateParts p = decode(t);
    // Midnight is judged to the second, so a time of 00:00:01 is still written out.
    if (p.hour == 0 && p.minute == 0 && p.second == 0) return dateToStr(t);
    return dateToStr(t) + " " + timeToStr(t);
}

std::optional<DateTime> strToDate(const std::string& input) {
    std::string text = trim(input);
    int d = 0, m = 0, y = 0, h = 0, mi = 0, s = 0;
    int consumed = 0;
    // %n stores how many characters were read and does not add to the result, so 3 means that day,
    // month and year were all found.
    if (std::sscanf(text.c_str(), "%d/%d/%d%n", &d, &m, &y, &consumed) != 3) return std::nullopt;
    // %d also takes a sign and leading blanks, so "+5/ 3/2024" gets this far and is refused here.
    if (!onlyDigitsAnd(text.substr(0, static_cast<size_t>(consumed)), '/', '/')) return std::nullopt;
    // The year must be written with 2 or 4 digits.
    size_t lastSlash = text.rfind('/', static_cast<size_t>(consumed));
    // The digits are counted in the text because the number alone can't tell "24" from "0024". For
    // "5/3/24" consumed is 6 and the last slash is at 3, which gives 2.
    size_t yearDigits = static_cast<size_t>(consumed) - lastSlash - 1;
    // Two-digit years cover 1950 to 2049: 49 becomes 2049 and 50 becomes 1950.
    if (yearDigits == 2) y += y < 50 ? 2000 : 1900;
    else if (yearDigits != 4) return std::nullopt;
    std::string rest = trim(text.substr(static_cast<size_t>(consumed)));
    if (!rest.empty()) {
        char s1 = 0, s2 = 0;
        int tail = 0;
        // "14:30" gives n = 3 and tail = 5; "14:30:15" gives n = 5, and the second %n moves tail
        // on to 8. Without a time the zeros set above stand for midnight.
        int n = std::sscanf(rest.c_str(), "%d%c%d%n%c%d%n", &h, &s1, &mi, &tail, &s2, &s, &tail);
        if (n < 3 || (s1 != ':' && s1 != '.') || !onlyDigitsAnd(rest, ':', '.')) return std::nullopt;
        if (n >= 4 && s2 != s1) return std::nullopt;
        // Four fields mean a second separator with no seconds after it, as in "14:30:".
        if (n == 4) return std::nullopt;
        // Catches text left after the seconds: "14:30:15:20" stops at 8 of its 11 characters.
        if (static_cast<size_t>(tail) != rest.size()) return std::nullopt;
        if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    }
    // Checked after the century is added, because whether 29 February exists depends on the full
    // year.
    if (!isValidDate(y, m, d)) return std::nullopt;
    return encodeDateTime(y, m, d, h, mi, s);
}

std::string monthName(int month) {
    static const char* const names[] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                                        "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};
    return month >= 1 && month <= 12 ? names[month - 1] : "";
}

std::string dayName(int dayOfWeek) {
    static const char* const names[] = {"domenica", "lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato"};
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? names[dayOfWeek - 1] : "";
}

std::string moneyToStr(double v) {
    const FormatSettings& f = formatSettings();
    // Rounds once to whole ten-thousandths, halves away from zero, and works on integers from
    // there. 1234.56 becomes 12345600, split into 1234 and 5600, and ends as "1.234,56". The sign
    // is taken after rounding, so -0.00001 gives "0,00" without a minus.
    const long long tenThousandths = std::llround(v * 10000.0);
    const bool negative = tenThousandths < 0;
    // Negated as unsigned, since the lowest long long has no positive counterpart.
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(tenThousandths) : static_cast<unsigned long long>(tenThousandths);
    std::string whole = std::to_string(magnitude / 10000);
    // Goes from right to left so that an insertion does not shift the positions still to come:
    // "1234567" gets a separator at 4, then at 1, and becomes "1.234.567".
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<size_t>(i), 1, f.thousandSeparator);
    std::string fraction = std::to_string(magnitude % 10000);
    // Restores the leading zeros that to_string drops: a remainder of 500 becomes "0500", and the
    // loop below cuts it to "05".
    fraction.insert(0, 4 - fraction.size(), '0');
    while (fraction.size() > 2 && fraction.back() == '0') fraction.pop_back();
    return (negative ? "-" : "") + whole + f.decimalSeparator + fraction;
}

std::string floatToStr(double v) {
    // Negative zero compares equal to 0, so it loses its sign here.
    if (v == 0) return "0";
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    char buf[64];
    // to_chars writes the decimal point whatever the process's locale says.
    const auto written = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    std::string out(buf, written.ptr);
    for (char& c : out)
        if (c == 'e') c = 'E';
    // %G pads exponents to two digits and writes "E+20"; the workstation writes "E20".
    auto e = out.find('E');
    // Drops the plus sign and the leading zeros of the exponent: "1E+20" becomes "1E20" and
    // "1E-05" becomes "1E-5".
    if (e != std::string::npos) {
        std::string mant = out.substr(0, e), exp = out.substr(e + 1);
        bool neg = exp[0] == '-';
        exp = exp.substr(exp[0] == '-' || exp[0] == '+' ? 1 : 0);
        while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
        out = mant + "E" + (neg ? "-" : "") + exp;
    }
    for (char& c : out)
        if (c == '.') c = formatSettings().decimalSeparator;
    return out;
}

std::optional<double> strToFloat(const std::string& input) {
    std::string text = trim(input);
    if (text.empty()) return std::nullopt;
    if (text.find(',') != std::string::npos) {
        // With a comma present a dot is refused, so grouped amounts such as moneyToStr's
        // "1.234,56" are not read back.
        if (text.find('.') != std::string::npos) return std::nullopt;
        for (char& c : text)
            if (c == ',') c = '.';
    }
    // Keeps out "inf" and "nan", which from_chars would accept.
    if (text.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
    // from_chars reads the decimal point whatever the process's locale says.
    const char* first = text.c_str();
    const char* last = first + text.size();
    // from_chars does not take a leading plus sign.
    if (*first == '+') ++first;
    double v = 0;
    const auto [end, error] = std::from_chars(first, last, v);
    // A number out of range sets error; one followed by other text, such as "1.2.3", leaves end
    // short of last.
    if (error != std::errc() || end != last) return std::nullopt;
    return v;
}

std::optional<long long> strToInt64(const std::string& input) {
    std::string text = trim(input);
    if (text.empty()) return std::nullopt;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would look
    // like a failure.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size() || errno == ERANGE) return std::nullopt;
    return v;
}

std::optional<int> strToInt(const std::string& input) {
    auto v = strToInt64(input);
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    return static_cast<int>(*v);
}

}  // namespace os
