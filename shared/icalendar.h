#pragma once
// iCalendar (.ics) text of calendar entries: lines ended by LF alone, no folding; the text is UTF-8.
#include <array>
#include <string>
#include <vector>

#include "platform/os/datetime.h"

// One event, each slot already in its final text form (dates through FormattaDataICal); empty slots are left out.
struct EventoICal {
    enum Campo {
        CREATED, DESCRIPTION, DTSTART, DTEND, DTSTAMP, LAST_MODIFIED, LOCATION, PRIORITY, SEQUENCE, SUMMARY,
        OPAQUE, UID
    };
    std::array<std::string, 12> campi;
    std::string& operator[](Campo c) { return campi[c]; }
    const std::string& operator[](Campo c) const { return campi[c]; }
};

// BEGIN:VEVENT ... END:VEVENT, each line followed by LF. In description, location and summary a backslash is
// doubled, ";" and "," are written as an escaped comma and a line break as "\n".
std::string CreaEventoICal(EventoICal evento);
// The local date-time as UTC: yyyymmddThhmmssZ (the year without padding).
std::string FormattaDataICal(os::DateTime t);
// The whole file: the header lines, the events, an empty line and END:VCALENDAR without a final line break.
std::string CreaCalendarioICal(const std::vector<std::string>& eventi);
