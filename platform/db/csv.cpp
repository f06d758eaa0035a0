/*
 * Splits CSV text into records in one pass. Each turn of the outer loop reads one field, then
 * looks at what ended it: a comma continues the record, a line end or the end of the text closes
 * it.
 */
#include "platform/db/csv.h"

#include "platform/db/errors.h"

namespace db {

std::vector<CsvRecord> parseCsv(std::string_view text) {
    std::vector<CsvRecord> records;
    CsvRecord record;
    size_t i = 0, line = 1;
    const size_t n = text.size();
    // The UTF-8 byte order mark is skipped, or it would become part of the first field.
    if (n >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    while (i < n) {
        std::optional<std::string> field;
        if (text[i] == '"') {
            std::string value;
            ++i;
            for (;;) {
                if (i >= n) throw DatabaseError("CSV: virgolette non chiuse alla riga " + std::to_string(line));
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        value += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // Line breaks inside quotes are counted too, so error messages give the line of
                // the text and not the record's number.
                if (text[i] == '\n') ++line;
                value += text[i++];
            }
            if (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
                throw DatabaseError("CSV: testo dopo le virgolette alla riga " + std::to_string(line));
            field = std::move(value);
        } else {
            size_t start = i;
            while (i < n && text[i] != ',' && text[i] != '\r' && text[i] != '\n') ++i;
            // Nothing between two separators leaves the field null; a blank line is therefore a
            // record of one null field.
            if (i > start) field = std::string(text.substr(start, i - start));
        }
        record.push_back(std::move(field));
        if (i < n && text[i] == ',') {
            ++i;
            if (i == n) record.emplace_back();  // a final empty field
            continue;
        }
        // End of the record: CR LF, LF or end of text.
        if (i < n && text[i] == '\r') ++i;
        if (i < n && text[i] == '\n') ++i;
        ++line;
        records.push_back(std::move(record));
        record.clear();
    }
    if (!record.empty()) records.push_back(std::move(record));
    return records;
}

}  // namespace db
