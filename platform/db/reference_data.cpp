/*
 * Turns a folder of CSV files into the reference rows of declared tables. loadReferenceRows takes
 * the files in name order, matches the header fields to the table's columns and passes each field
 * through fieldValue, which picks the parser from the column's type. The finished rows go to the
 * registry in one call per file, where setReferenceRows checks them against the whole table. Files
 * handled before a failing one have already been applied when the exception leaves.
 */
#include "platform/db/reference_data.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/db/csv.h"
#include "platform/os/datetime.h"
#include "platform/os/files.h"

namespace db {
namespace {

// The exceptions thrown here say only what is wrong with the text; loadReferenceRows puts the
// file, record number and column in front.
Value fieldValue(const ColumnDef& column, const std::string& text) {
    auto number = [&](bool integral) -> Value {
        errno = 0;
        char* end = nullptr;
        if (integral) {
            long long v = std::strtoll(text.c_str(), &end, 10);
            // strtoll stops at the first character it cannot use: for "12.5" end points at the
            // '.', so the text is refused instead of being cut to 12. errno catches values beyond
            // long long, and the empty text needs its own test because it also leaves end at the
            // terminator.
            if (*end == '\0' && errno == 0 && !text.empty()) return Value(v);
        } else if (auto v = parseDecimalPoint(text)) {
            return Value(*v);
        }
        throw std::invalid_argument("'" + text + "' is not a number");
    };
    switch (column.type) {
        case JetType::Text:
        case JetType::Memo: return Value(text);
        case JetType::Long:
        case JetType::Short:
        case JetType::Byte:
        case JetType::Counter: return number(true);
        case JetType::Double:
        case JetType::Single:
        case JetType::Currency: return number(false);
        case JetType::YesNo:
            if (text == "true") return Value(true);
            if (text == "false") return Value(false);
            throw std::invalid_argument("'" + text + "' is not true or false");
        case JetType::DateTime:
            if (auto d = os::fromIso(text)) return Value(*d);
            throw std::invalid_argument("'" + text + "' is not a date yyyy-mm-dd");
        case JetType::Binary: break;
    }
    throw std::invalid_argument("binary columns take no reference values");
}

}  // namespace

void loadReferenceRows(SchemaRegistry& schema, const std::string& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".csv") files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting makes the load order, and so the first error
    // reported, repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string where = file.filename().string();
        const TableDef* table = schema.find(file.stem().string());
        if (!table) throw std::invalid_argument(where + ": no such table is declared");
        std::vector<CsvRecord> records = parseCsv(os::readBinaryFile(file.string()));
        // A file without records leaves the table's rows as they were, while one with only a
        // header replaces them with none.
        if (records.empty()) continue;
        std::vector<std::string> names;
        std::vector<const ColumnDef*> columns;
        for (const auto& h : records[0]) {
            const ColumnDef* c = h ? table->findColumn(*h) : nullptr;
            if (!c) throw std::invalid_argument(where + ": unknown column '" + h.value_or("") + "'");
            names.push_back(c->name);
            columns.push_back(c);
        }
        std::vector<std::vector<Value>> rows;
        for (size_t r = 1; r < records.size(); ++r) {
            const CsvRecord& rec = records[r];
            // The number reported counts the header as 1, so records[1] is reported as 2.
            if (rec.size() != columns.size())
                throw std::invalid_argument(where + ":" + std::to_string(r + 1) + ": wrong number of fields");
            std::vector<Value> row;
            for (size_t i = 0; i < rec.size(); ++i) {
                try {
                    // An absent field becomes a null Value; whether the column may be null is
                    // checked later by setReferenceRows.
                    row.push_back(rec[i] ? fieldValue(*columns[i], *rec[i]) : Value());
                } catch (const std::invalid_argument& e) {
                    throw std::invalid_argument(where + ":" + std::to_string(r + 1) + ": " + names[i] + ": " +
                                                e.what());
                }
            }
            rows.push_back(std::move(row));
        }
        try {
            schema.setReferenceRows(table->name, std::move(names), std::move(rows));
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument(where + ": " + e.what());
        }
    }
}

}  // namespace db
