#pragma once
// One value of a column or expression, with the conversions the suite's code relies on
// (Italian formats for text, Jet's rules for booleans and dates).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/os/datetime.h"

namespace db {

using Blob = std::vector<unsigned char>;

enum class ValueKind { Null, Integer, Float, Text, Boolean, DateTime, Blob };

class Value {
public:
    Value() = default;  // Null
    Value(std::nullptr_t) {}
    Value(bool v) : data_(v) {}
    Value(int v) : data_(static_cast<long long>(v)) {}
    Value(long v) : data_(static_cast<long long>(v)) {}
    Value(long long v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(std::string_view v) : data_(std::string(v)) {}
    Value(os::DateTime v) : data_(v) {}
    Value(Blob v) : data_(std::move(v)) {}

    ValueKind kind() const { return static_cast<ValueKind>(data_.index()); }
    bool isNull() const { return kind() == ValueKind::Null; }

    // Conversions; each throws ConversionError where the value cannot be read as asked.
    // Null reads as "", 0, 0.0, false, 0 (30/12/1899) and an empty blob.
    std::string asString() const;   // numbers with the decimal comma, dates dd/mm/yyyy [hh:mm:ss]
    long long asInteger() const;    // floats are cut to their integer part; text parsed
    double asFloat() const;         // text parsed with the decimal comma
    bool asBoolean() const;         // numbers: non-zero; text: "true"/"false"/"vero"/"falso"/"-1"/"0"/"1"
    os::DateTime asDateTime() const;  // text: dd/mm/yyyy [time] or the stored ISO form; numbers: serials
    Blob asBlob() const;

    // Raw access for the driver.
    const std::variant<std::monostate, long long, double, std::string, bool, os::DateTime, Blob>& data() const {
        return data_;
    }

    friend bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

private:
    std::variant<std::monostate, long long, double, std::string, bool, os::DateTime, Blob> data_;
};

// A whole number held in a double, as a 64-bit integer; ConversionError naming `shown` when it does not fit.
long long integerOf(double whole, const std::string& shown);

// A number written with a decimal point (and perhaps an exponent), read alike whatever the C locale of the
// program says; nullopt unless the whole text is one.
std::optional<double> parseDecimalPoint(std::string_view text);

// Jet's comparison of two non-null values: numbers numerically (booleans as 0/1), text with
// compareText, dates by serial; text against a number or a date is converted to the other side.
// Returns nullopt when either side is null or they cannot be compared.
std::optional<int> compareValues(const Value& a, const Value& b);

}  // namespace db
