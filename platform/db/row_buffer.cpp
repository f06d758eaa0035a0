/*
 * Encodes rows of values into single compact buffers and decodes them again. decodeCell reads one
 * SQLite cell and hands it to a sink: RowBuilder appends it to a row under construction, ValueSink
 * keeps it as a single Value, so both paths convert cells alike. A builder must receive exactly
 * its width of columns before finish copies the scratch image into a RowBuffer and makes the
 * builder ready for the next row.
 */
#include "platform/db/row_buffer.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace db {
namespace {

// Returns -1 at the first character that is not a digit, so callers can tell a bad field from the
// number 0.
int digits(const char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// The stored ISO form, read without allocating for "yyyy-mm-dd" and "yyyy-mm-dd hh:mm:ss".
std::optional<os::DateTime> readIso(const char* p, int n) {
    // The length is tested first, so the fixed positions read after it lie inside the text. Text
    // that fails the pattern or a range check goes to os::fromIso, and if that gives nothing
    // decodeCell keeps the cell as text.
    if ((n == 10 || n == 19) && p[4] == '-' && p[7] == '-' && (n == 10 || (p[13] == ':' && p[16] == ':'))) {
        int y = digits(p, 4), m = digits(p + 5, 2), d = digits(p + 8, 2);
        int h = 0, mi = 0, s = 0;
        if (n == 19) h = digits(p + 11, 2), mi = digits(p + 14, 2), s = digits(p + 17, 2);
        if (y >= 0 && m >= 0 && d >= 0 && h >= 0 && mi >= 0 && s >= 0 && os::isValidDate(y, m, d) && h < 24 &&
            mi < 60 && s < 60)
            return os::encodeDateTime(y, m, d, h, mi, s);
    }
    return os::fromIso(std::string(p, static_cast<size_t>(n)));
}

// Column i of the statement's current row, in the kind the column declares, given to the sink. The value is read
// through one sqlite3_value (a connection is used by one thread at a time).
template <class Sink>
void decodeCell(sqlite3_stmt* st, int i, CellRead read, Sink& sink) {
    sqlite3_value* v = sqlite3_column_value(st, i);
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: sink.addNull(); return;
        case SQLITE_INTEGER: {
            const long long n = sqlite3_value_int64(v);
            // SQLite stores a type per value, not per column, so a Real column may hold the
            // integer 5; it is given out as 5.0 to keep one kind for the column. In a Yes/No
            // column any number other than 0 is true.
            if (read == CellRead::YesNo) sink.addBoolean(n != 0);
            else if (read == CellRead::Real) sink.addReal(static_cast<double>(n));
            else sink.addInteger(n);
            return;
        }
        case SQLITE_FLOAT: {
            const double d = sqlite3_value_double(v);
            if (read == CellRead::YesNo) sink.addBoolean(d != 0);
            else sink.addReal(d);
            return;
        }
        case SQLITE_TEXT: {
            // The text is fetched before its length because sqlite3_value_text may convert the
            // value, and the byte count must be that of the converted form.
            const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
            const int n = sqlite3_value_bytes(v);
            if (read == CellRead::Date)
                if (auto d = readIso(t, n)) {
                    sink.addReal(d->value, ValueKind::DateTime);
                    return;
                }
            sink.addBytes(std::string_view(t, static_cast<size_t>(n)));
            return;
        }
        default: {
            const char* b = static_cast<const char*>(sqlite3_value_blob(v));
            sink.addBytes(std::string_view(b, static_cast<size_t>(sqlite3_value_bytes(v))), ValueKind::Blob);
        }
    }
}

// Makes one value of what decodeCell gives.
struct ValueSink {
    // Holds the last value given; readCell makes one decodeCell call per sink and moves the result
    // out.
    Value out;
    void addNull() { out = Value(); }
    void addInteger(long long v) { out = Value(v); }
    void addReal(double v, ValueKind kind = ValueKind::Float) {
        out = kind == ValueKind::DateTime ? Value(os::DateTime(v)) : Value(v);
    }
    void addBoolean(bool v) { out = Value(v); }
    void addBytes(std::string_view b, ValueKind kind = ValueKind::Text) {
        out = kind == ValueKind::Blob ? Value(Blob(b.begin(), b.end())) : Value(b);
    }
};

// Column bytes are packed without padding, so an integer may start at any address; copying through
// memcpy avoids a misaligned read.
template <class T>
T load(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

// Switches on the kind in the column word, so each accessor below is called only for a column it
// fits. The result owns its data and may outlive the row.
Value RowBuffer::value(int column) const {
    switch (kind(column)) {
        case ValueKind::Null: return Value();
        case ValueKind::Integer: return Value(integer(column));
        case ValueKind::Float: return Value(real(column));
        case ValueKind::Text: return Value(bytes(column));
        case ValueKind::Boolean: return Value(boolean(column));
        case ValueKind::DateTime: return Value(os::DateTime(real(column)));
        case ValueKind::Blob: {
            const std::string_view b = bytes(column);
            return Value(Blob(b.begin(), b.end()));
        }
    }
    return Value();
}

// The length is the next column's start minus this one's; the last column relies on the extra word
// finish writes. The view points into the row's buffer and ends with it.
std::string_view RowBuffer::bytes(int column) const {
    return std::string_view(base() + start(column), end(column) - start(column));
}

// These three do not check the kind, so the caller must: a null column has no bytes of its own,
// and its start is where the next column's data begin.
long long RowBuffer::integer(int column) const { return load<long long>(base() + start(column)); }
double RowBuffer::real(int column) const { return load<double>(base() + start(column)); }
bool RowBuffer::boolean(int column) const { return base()[start(column)] != 0; }

// Copies only the used_ bytes, column words included, before the old image is released. In the
// constructor there is no image yet and nothing to copy.
void RowBuilder::reserve(size_t bytes) {
    auto bigger = std::make_unique_for_overwrite<char[]>(bytes);
    if (image_) std::memcpy(bigger.get(), image_.get(), used_);
    image_ = std::move(bigger);
    capacity_ = bytes;
}

void RowBuilder::tooLarge() { throw std::length_error("Riga troppo grande"); }

void RowBuilder::add(const Value& v) {
    const auto& d = v.data();
    switch (v.kind()) {
        case ValueKind::Null: addNull(); break;
        case ValueKind::Integer: addInteger(std::get<long long>(d)); break;
        case ValueKind::Float: addReal(std::get<double>(d)); break;
        case ValueKind::Text: addBytes(std::get<std::string>(d)); break;
        case ValueKind::Boolean: addBoolean(std::get<bool>(d)); break;
        case ValueKind::DateTime: addReal(std::get<os::DateTime>(d).value, ValueKind::DateTime); break;
        case ValueKind::Blob: {
            const Blob& b = std::get<Blob>(d);
            addBytes(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()), ValueKind::Blob);
            break;
        }
    }
}

CellRead cellReadOf(std::optional<JetType> type) {
    if (!type) return CellRead::AsStored;
    switch (*type) {
        case JetType::YesNo: return CellRead::YesNo;
        case JetType::Double:
        case JetType::Single:
        case JetType::Currency: return CellRead::Real;
        case JetType::DateTime: return CellRead::Date;
        default: return CellRead::AsStored;
    }
}

void RowBuilder::addCell(sqlite3_stmt* st, int i, std::optional<JetType> type) {
    decodeCell(st, i, cellReadOf(type), *this);
}

// A CellRead is worked out once per column by the caller and reused for each row, where addCell
// derives it from the type on each call.
void RowBuilder::addCells(sqlite3_stmt* st, int first, const std::vector<CellRead>& reads) {
    for (size_t c = 0; c < reads.size(); ++c) decodeCell(st, first + static_cast<int>(c), reads[c], *this);
}

size_t RowBuffer::allotted(size_t bytes) {
    // The step is an eighth of the largest power of two not above the size, and at least 16. For
    // 1000 bytes it is 512 / 8 = 64, giving 1024; for 100 bytes it is 16, giving 112. The result
    // is a multiple of 16, so finish can divide it into 32-bit words without remainder.
    const size_t step = std::max<size_t>(16, std::bit_floor(std::max<size_t>(bytes, 1)) / 8);
    return (bytes + step - 1) / step * step;
}

RowBuffer RowBuilder::finish(SpareRows* spares) {
    if (column_ != width_) throw std::logic_error("riga incompleta");
    // This writes word number width_, for which the header has room, and raises column_ past the
    // width; column_ is set back to 0 below.
    start(ValueKind::Null);  // the end of the last column
    const size_t bytes = RowBuffer::allotted(used_);
    // A spare of this allotment was given the same bytes.
    RowBuffer row = spares ? spares->take(bytes) : RowBuffer();
    if (!row.words_) row.words_ = std::make_unique_for_overwrite<uint32_t[]>(bytes / 4);
    std::memcpy(row.words_.get(), image_.get(), used_);
    // Only the positions are reset: the scratch image keeps its capacity, so later rows of similar
    // size need no new allocation for it.
    used_ = header_;
    column_ = 0;
    return row;
}

Value readCell(sqlite3_stmt* st, int i, std::optional<JetType> type) {
    ValueSink sink;
    decodeCell(st, i, cellReadOf(type), sink);
    return std::move(sink.out);
}

RowBuffer encodeRow(const std::vector<Value>& values) {
    RowBuilder b(static_cast<int>(values.size()));
    for (const Value& v : values) b.add(v);
    return b.finish();
}

}  // namespace db
