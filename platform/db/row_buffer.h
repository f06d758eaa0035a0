#pragma once
// One row of a query held compactly: a single buffer with one 32-bit word per column (its kind and where its
// bytes start) and the columns' bytes after them. A short text costs its length, with no allocation of its own.
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/jet_types.h"
#include "platform/db/value.h"

struct sqlite3_stmt;

namespace db {

class RowBuffer {
public:
    RowBuffer() = default;
    bool empty() const { return !words_; }
    void clear() { words_.reset(); }

    ValueKind kind(int column) const { return static_cast<ValueKind>(words_[column] >> kKindShift); }
    bool isNull(int column) const { return kind(column) == ValueKind::Null; }
    // The column's value, decoded.
    Value value(int column) const;
    // The bytes of a text or blob column.
    std::string_view bytes(int column) const;
    long long integer(int column) const;
    double real(int column) const;  // Float and DateTime columns
    bool boolean(int column) const;
    // The bytes the buffer takes.
    size_t size(int width) const { return words_ ? words_[width] & kOffsetMask : 0; }
    // The bytes a buffer is given for a row of `bytes`: a little more, in a few sizes (eight for each power of
    // two), so that the buffer of a row let go can take another row of about the same size.
    static size_t allotted(size_t bytes);

private:
    friend class RowBuilder;
    static constexpr int kKindShift = 29;
    static constexpr uint32_t kOffsetMask = (1u << kKindShift) - 1;
    const char* base() const { return reinterpret_cast<const char*>(words_.get()); }
    uint32_t start(int column) const { return words_[column] & kOffsetMask; }
    uint32_t end(int column) const { return words_[column + 1] & kOffsetMask; }
    std::unique_ptr<uint32_t[]> words_;
};

// How a column's stored values are read: Yes/No as booleans, numbers of real columns as reals, stored dates as
// dates, the others as they are stored.
enum class CellRead : uint8_t { AsStored, YesNo, Real, Date };
CellRead cellReadOf(std::optional<JetType> type);

// Buffers of rows let go, kept by their allotment for rows to come: a buffer taken over saves an allocation and
// the freeing of another.
class SpareRows {
public:
    explicit SpareRows(size_t most) : most_(most) {}
    void put(RowBuffer row, int width) {
        const size_t bytes = RowBuffer::allotted(row.size(width));
        if (row.empty() || spares_.size() >= most_ || bytes > kLargest) return;  // large rows are freed
        spares_.push_back({bytes, std::move(row)});
    }
    // A buffer of that allotment, or an empty one.
    RowBuffer take(size_t bytes) {
        for (size_t i = spares_.size(); i-- > 0;) {
            if (spares_[i].bytes != bytes) continue;
            RowBuffer row = std::move(spares_[i].row);
            spares_[i] = std::move(spares_.back());
            spares_.pop_back();
            return row;
        }
        return RowBuffer();
    }

private:
    static constexpr size_t kLargest = 64 * 1024;
    struct Spare {
        size_t bytes;
        RowBuffer row;
    };
    size_t most_;
    std::vector<Spare> spares_;
};

// Builds rows of one width, column by column, in one scratch buffer laid out as the row will be.
class RowBuilder {
public:
    explicit RowBuilder(int width)
        : width_(width), header_((static_cast<size_t>(width) + 1) * sizeof(uint32_t)), used_(header_) {
        reserve(header_ + 1024);
    }
    void addNull() { start(ValueKind::Null); }
    void addInteger(long long v) {
        start(ValueKind::Integer);
        append(&v, sizeof v);
    }
    void addReal(double v, ValueKind kind = ValueKind::Float) {
        start(kind);
        append(&v, sizeof v);
    }
    void addBoolean(bool v) {
        start(ValueKind::Boolean);
        const char b = v ? 1 : 0;
        append(&b, 1);
    }
    void addBytes(std::string_view b, ValueKind kind = ValueKind::Text) {
        start(kind);
        append(b.data(), b.size());
    }
    void add(const Value& v);
    // Column i of the statement's current row, in the kind the column declares (as the archive's values are
    // read: Yes/No as booleans, numbers of real columns as reals, stored dates as dates).
    void addCell(sqlite3_stmt* st, int i, std::optional<JetType> type);
    // Columns first, first + 1 … of the statement's current row, one for each of `reads`.
    void addCells(sqlite3_stmt* st, int first, const std::vector<CellRead>& reads);
    // The row built; it takes the buffer of one of `spares` that fits it, if any does.
    RowBuffer finish(SpareRows* spares = nullptr);
    int added() const { return column_; }

private:
    void start(ValueKind kind) {
        if (used_ > RowBuffer::kOffsetMask) tooLarge();
        const uint32_t word = (static_cast<uint32_t>(kind) << RowBuffer::kKindShift) | static_cast<uint32_t>(used_);
        std::memcpy(image_.get() + static_cast<size_t>(column_++) * sizeof(uint32_t), &word, sizeof word);
    }
    void append(const void* p, size_t n) {
        if (used_ + n > capacity_) reserve(2 * (used_ + n));
        std::memcpy(image_.get() + used_, p, n);
        used_ += n;
    }
    void reserve(size_t bytes);
    [[noreturn]] static void tooLarge();
    int width_;
    size_t header_;  // the bytes of the column words
    int column_ = 0;
    size_t used_, capacity_ = 0;
    std::unique_ptr<char[]> image_;  // the column words, then the columns' bytes
};

// Column i of the statement's current row as one value, read as addCell reads it.
Value readCell(sqlite3_stmt* st, int i, std::optional<JetType> type);

// The buffer of a row of values.
RowBuffer encodeRow(const std::vector<Value>& values);

}  // namespace db
