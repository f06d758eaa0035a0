/*
 * Turns calendar entries into iCalendar text in two steps: the filled slots of each event become
 * one block of lines, then the blocks are joined between a header and a footer. Date slots are
 * expected to hold text already made by the date function here, because the event writer copies
 * them without escaping. No state is kept between calls.
 */
#include "shared/icalendar.h"

#include <cstdio>


namespace {

// A text value as the format asks: a backslash doubled, ";" and "," escaped (";" written as a comma), a line
// break as "\n", so that no value ends its line or splits into a list.
std::string testoICal(const std::string& valore) {
    std::string s;
    for (size_t i = 0; i < valore.size(); ++i) {
        const char c = valore[i];
        if (c == '\\') s += "\\\\";
        else if (c == ';' || c == ',') s += "\\,";
        else if (c == '\r') {
            // In a CR LF pair the CR is skipped and the LF writes the break, so the pair gives one
            // "\n"; a CR alone gives one of its own.
            if (i + 1 < valore.size() && valore[i + 1] == '\n') continue;
            s += "\\n";
        } else if (c == '\n') s += "\\n";
        else s += c;
    }
    return s;
}

}  // namespace

std::string CreaEventoICal(EventoICal e) {
    using E = EventoICal;
    struct Riga {
        E::Campo campo;
        const char* nome;
        bool escape;
    };
    // The order of this table, not that of the enum, is the order of the lines in the event. The
    // flag marks the free-text values that go through testoICal.
    static const Riga righe[] = {
        {E::CREATED, "CREATED:", false},       {E::DESCRIPTION, "DESCRIPTION:", true},
        {E::DTEND, "DTEND:", false},           {E::DTSTAMP, "DTSTAMP:", false},
        {E::DTSTART, "DTSTART:", false},       {E::LAST_MODIFIED, "LAST-MODIFIED:", false},
        {E::LOCATION, "LOCATION:", true},      {E::PRIORITY, "PRIORITY:", false},
        {E::SEQUENCE, "SEQUENCE:", false},     {E::SUMMARY, "SUMMARY;LANGUAGE=it-IT:", true},
        {E::OPAQUE, "OPAQUE:", false},         {E::UID, "UID:", false},
    };
    std::string s = "BEGIN:VEVENT\n";
    for (const Riga& r : righe) {
        const std::string& valore = e[r.campo];
        if (!valore.empty()) s += r.nome + (r.escape ? testoICal(valore) : valore) + "\n";
    }
    s += "X-MICROSOFT-CDO-BUSYSTATUS:BUSY\n"
         "X-MICROSOFT-CDO-IMPORTANCE:1\n"
         "X-MICROSOFT-DISALLOW-COUNTER:FALSE\n"
         "X-MS-OLK-ALLOWEXTERNCHECK:TRUE\n"
         "X-MS-OLK-AUTOFILLLOCATION:FALSE\n"
         "X-MS-OLK-CONFTYPE:0\n"
         "END:VEVENT\n";
    return s;
}

std::string FormattaDataICal(os::DateTime t) {
    // Converted before decoding, since the final Z declares UTC and the day itself may change:
    // 00:30 on 1 March 2024 at UTC+1 gives 20240229T233000Z.
    const os::DateParts p = os::decode(os::localToUtc(t));
    char buf[40];
    std::snprintf(buf, sizeof buf, "%d%02d%02dT%02d%02d%02dZ", p.year, p.month, p.day, p.hour, p.minute, p.second);
    return buf;
}

std::string CreaCalendarioICal(const std::vector<std::string>& eventi) {
    std::string s = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:Calendario-Quiescia\n";
    for (const std::string& e : eventi) s += e;
    return s + "\nEND:VCALENDAR";
}
