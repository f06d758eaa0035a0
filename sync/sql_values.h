#pragma once
// How values cross between the archive and the online database: dates, numbers and texts written into
// statements, and the text of result rows read back.
#include <optional>
#include <string>

#include "platform/os/datetime.h"

namespace tidewell {

// yyyy-mm-dd: the year with its own digits, month and day with two; the time is ignored. No apostrophes.
std::string FormattaDataSql(os::DateTime data);

// The general form with 15 significant digits and a decimal point, whatever the locale; no apostrophes.
std::string NumeroSql(double valore);

// The first character of a UTF-8 text that Latin-1 (the online tables' character set) cannot hold, as
// "U+1F600"; a byte sequence that is not UTF-8 is named by its first byte. Nothing when every character fits.
std::optional<std::string> CarattereFuoriLatin1(const std::string& testo);

// A number of a result row ("12.50", "-3", "1e5"); nothing when the text is not one.
std::optional<double> LeggiNumeroOnline(const std::string& testo);
// A whole number of a result row; nothing when the text is not one.
std::optional<long long> LeggiInteroOnline(const std::string& testo);

// A date of a result row: "yyyy-mm-dd", perhaps followed by a time, which is dropped; "0000-00-00" is no date.
struct DataOnline {
    bool valida = false;
    std::optional<os::DateTime> giorno;  // empty for the zero date
};
DataOnline LeggiDataOnline(const std::string& testo);

}  // namespace tidewell
