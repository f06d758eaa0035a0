#pragma once
// The workstation's format settings (Italian): short date dd/mm/yyyy, decimal separator ',', thousands '.'.
// Everything that turns numbers and dates into text for people, or reads them back, goes through here.
#include <optional>
#include <string>

#include "platform/os/datetime.h"

namespace os {

struct FormatSettings {
    char decimalSeparator = ',';
    char thousandSeparator = '.';
    char dateSeparator = '/';
    char timeSeparator = ':';
};

const FormatSettings& formatSettings();

// "05/03/2024"
std::string dateToStr(DateTime t);
// "05/03/2024 14:30:00"; the time is left out when it is midnight, as the workstation shows it.
std::string dateTimeToStr(DateTime t);
// "14:30:00"
std::string timeToStr(DateTime t);

// Reads "d/m/yyyy" with an optional time "h:mm[:ss]" or "h.mm[.ss]"; two-digit years count from 1950.
// Only digits and separators: no signs, no blanks inside.
std::optional<DateTime> strToDate(const std::string& text);

// The Italian names, written in lower case as the workstation writes them: "gennaio" … "dicembre" for 1-12,
// "domenica" … "sabato" for dayOfWeek's 1-7; empty outside those ranges.
std::string monthName(int month);
std::string dayName(int dayOfWeek);

// Shortest general form with up to 15 significant digits and the decimal comma: 1,5  -3  0,1  1E20; -0 is "0".
std::string floatToStr(double v);
// An amount as people read it: the thousands separated, at least two decimals and up to four (a unit value's):
// "1.234,56"  "732,00"  "-0,50"  "12,3456".
std::string moneyToStr(double v);
// Reads a number with the decimal comma (a '.' is also taken as the decimal point when there is no comma).
std::optional<double> strToFloat(const std::string& text);
// Reads a 32-bit integer; spaces around it are allowed, nothing else.
std::optional<int> strToInt(const std::string& text);
std::optional<long long> strToInt64(const std::string& text);

}  // namespace os
