/*
 * Gives a Value its conversions and the comparison between two values. Each conversion switches on
 * the kind held: Null becomes a neutral value, compatible kinds are converted, text is parsed, and
 * what cannot be read ends in fail, which throws ConversionError. compareValues builds on the same
 * conversions but answers nullopt where they would throw, so a mismatch between two kinds is a
 * result and not an error. Narrowing to an integer goes through integerOf, which checks the range
 * first. Nothing here changes a Value or keeps state between calls.
 */
#include "platform/db/value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/db/errors.h"
#include "platform/db/text_fold.h"
#include "platform/os/format.h"

namespace db {
namespace {

[[noreturn]] void fail(const std::string& text, const char* what) {
    throw ConversionError("'" + text + "' non è " + what);
}

// Cuts spaces and tabs from both ends and lowers ASCII letters, so "  Vero\t" gives "vero". Text
// that is all blanks gives an empty string; the npos test must come before substr.
std::string lowerTrimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    std::string out = b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
    // The parameter is unsigned char because tolower is undefined for negative values, which bytes
    // of accented letters would be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The display form is tried first and the ISO form only when that fails; asDateTime and
// compareValues share this, so both accept the same texts.
std::optional<os::DateTime> textToDate(const std::string& s) {
    if (auto d = os::strToDate(s)) return d;
    return os::fromIso(s);
}

bool isNumeric(ValueKind k) { return k == ValueKind::Integer || k == ValueKind::Float || k == ValueKind::Boolean; }

template <class T>
int sign(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

std::string Value::asString() const {
    switch (kind()) {
        case ValueKind::Null: return {};
        case ValueKind::Integer: return std::to_string(std::get<long long>(data_));
        case ValueKind::Float: return os::floatToStr(std::get<double>(data_));
        case ValueKind::Text: return std::get<std::string>(data_);
        // asBoolean reads these words back, since it lowers the text before comparing.
        case ValueKind::Boolean: return std::get<bool>(data_) ? "True" : "False";
        case ValueKind::DateTime: return os::dateTimeToStr(std::get<os::DateTime>(data_));
        case ValueKind::Blob: {
            const Blob& b = std::get<Blob>(data_);
            return std::string(b.begin(), b.end());
        }
    }
    return {};
}

long long Value::asInteger() const {
    switch (kind()) {
        case ValueKind::Null: return 0;
        case ValueKind::Integer: return std::get<long long>(data_);
        // trunc cuts toward zero: 2.9 gives 2 and -2.9 gives -2. asString only supplies the text
        // for the error message.
        case ValueKind::Float: return integerOf(std::trunc(std::get<double>(data_)), asString());
        case ValueKind::Boolean: return std::get<bool>(data_) ? 1 : 0;
        // The whole part of the serial is the day, so the time of day is dropped.
        case ValueKind::DateTime: return integerOf(std::trunc(std::get<os::DateTime>(data_).value), asString());
        case ValueKind::Text: {
            const std::string& s = std::get<std::string>(data_);
            // The integer parse goes first because a double holds whole numbers exactly only up to
            // 2^53; longer ones would lose digits. The second parse is for texts such as "3,7",
            // which gives 3.
            if (auto i = os::strToInt64(s)) return *i;
            if (auto f = os::strToFloat(s)) return integerOf(std::trunc(*f), s);
            fail(s, "un valore intero valido");
        }
        case ValueKind::Blob: break;
    }
    fail(asString(), "un valore intero valido");
}

double Value::asFloat() const {
    switch (kind()) {
        case ValueKind::Null: return 0.0;
        case ValueKind::Integer: return static_cast<double>(std::get<long long>(data_));
        case ValueKind::Float: return std::get<double>(data_);
        case ValueKind::Boolean: return std::get<bool>(data_) ? 1.0 : 0.0;
        case ValueKind::DateTime: return std::get<os::DateTime>(data_).value;
        case ValueKind::Text: {
            const std::string& s = std::get<std::string>(data_);
            if (auto f = os::strToFloat(s)) return *f;
            fail(s, "un valore numerico valido");
        }
        case ValueKind::Blob: break;
    }
    fail(asString(), "un valore numerico valido");
}

bool Value::asBoolean() const {
    switch (kind()) {
        case ValueKind::Null: return false;
        case ValueKind::Integer: return std::get<long long>(data_) != 0;
        case ValueKind::Float: return std::get<double>(data_) != 0.0;
        case ValueKind::Boolean: return std::get<bool>(data_);
        case ValueKind::DateTime: return std::get<os::DateTime>(data_).value != 0.0;
        case ValueKind::Text: {
            const std::string t = lowerTrimmed(std::get<std::string>(data_));
            // Only these words and digits are accepted: the text "2" throws, although the integer
            // 2 reads as true.
            if (t == "true" || t == "vero" || t == "-1" || t == "1") return true;
            if (t == "false" || t == "falso" || t == "0") return false;
            fail(std::get<std::string>(data_), "un valore booleano valido");
        }
        case ValueKind::Blob: break;
    }
    fail(asString(), "un valore booleano valido");
}

os::DateTime Value::asDateTime() const {
    switch (kind()) {
        case ValueKind::Null: return os::DateTime(0.0);
        case ValueKind::Integer: return os::DateTime(static_cast<double>(std::get<long long>(data_)));
        case ValueKind::Float: return os::DateTime(std::get<double>(data_));
        case ValueKind::DateTime: return std::get<os::DateTime>(data_);
        case ValueKind::Text: {
            const std::string& s = std::get<std::string>(data_);
            if (auto d = textToDate(s)) return *d;
            fail(s, "una data valida");
        }
        // A boolean has no reading as a date, so it fails like a blob, while integers and floats
        // are taken as serials.
        case ValueKind::Boolean:
        case ValueKind::Blob: break;
    }
    fail(asString(), "una data valida");
}

Blob Value::asBlob() const {
    if (kind() == ValueKind::Blob) return std::get<Blob>(data_);
    if (kind() == ValueKind::Null) return {};
    // Other kinds give the bytes of their text form: the integer 12 becomes the two characters "1"
    // and "2".
    const std::string s = asString();
    return Blob(s.begin(), s.end());
}

// The upper bound is strict because 2^63 itself does not fit, while -2^63 does. The test must
// precede the cast, which is undefined for a value out of range.
long long integerOf(double whole, const std::string& shown) {
    // Within the range of long long (the bounds are powers of two, exact as doubles); NaN fails both tests.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0)) fail(shown, "un valore intero valido");
    return static_cast<long long>(whole);
}

std::optional<double> parseDecimalPoint(std::string_view text) {
    // from_chars accepts a leading minus but not a plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The parse must reach the end of the text: "1.5" is read, but "1,5" stops at the comma and
    // gives nullopt, as does "1e400", which overflows.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

std::optional<int> compareValues(const Value& a, const Value& b) {
    const ValueKind ka = a.kind(), kb = b.kind();
    if (ka == ValueKind::Null || kb == ValueKind::Null) return std::nullopt;
    // Two integers are compared as integers, since as doubles large neighbours could come out
    // equal.
    if (ka == ValueKind::Integer && kb == ValueKind::Integer)
        return sign(std::get<long long>(a.data()), std::get<long long>(b.data()));
    if (ka == ValueKind::Text && kb == ValueKind::Text) {
        int c = compareText(std::get<std::string>(a.data()), std::get<std::string>(b.data()));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (ka == ValueKind::Blob || kb == ValueKind::Blob) {
        if (ka != kb) return std::nullopt;
        const Blob &x = std::get<Blob>(a.data()), &y = std::get<Blob>(b.data());
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end())   ? -1
               : std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end()) ? 1
                                                                                      : 0;
    }
    // Text against a number or a date: read the text as the other side's kind.
    if (ka == ValueKind::Text || kb == ValueKind::Text) {
        const Value& text = ka == ValueKind::Text ? a : b;
        const Value& other = ka == ValueKind::Text ? b : a;
        const std::string& s = std::get<std::string>(text.data());
        double t = 0;
        if (other.kind() == ValueKind::DateTime) {
            auto d = textToDate(s);
            if (!d) return std::nullopt;
            t = d->value;
        } else if (other.kind() == ValueKind::Boolean) {
            try {
                t = Value(s).asBoolean() ? 1 : 0;
            } catch (const ConversionError&) {
                return std::nullopt;
            }
        } else {
            auto n = os::strToFloat(s);
            if (!n) return std::nullopt;
            t = *n;
        }
        // The sign is taken from the text's side and turned round when the text is b. Integer 5
        // against "7,5": sign(7.5, 5) is 1, so the result is -1, meaning 5 is smaller.
        int c = sign(t, other.asFloat());
        return ka == ValueKind::Text ? c : -c;
    }
    if ((isNumeric(ka) || ka == ValueKind::DateTime) && (isNumeric(kb) || kb == ValueKind::DateTime))
        return sign(a.asFloat(), b.asFloat());
    return std::nullopt;
}

}  // namespace db
