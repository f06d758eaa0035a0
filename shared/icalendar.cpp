#include "shared/icalendar.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "shared/text_helpers.h"

std::string CreaEventoICal(EventoICal e) {
    using E = EventoICal;
    struct Riga {
        E::Campo campo;
        const char* nome;
        bool escape;
    };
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
        if (!valore.empty()) s += r.nome + (r.escape ? SostituisciPuntoEVirgola(valore) : valore) + "\n";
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
    const os::DateParts p = os::decode(t);
    std::tm locale{};
    locale.tm_year = p.year - 1900;
    locale.tm_mon = p.month - 1;
    locale.tm_mday = p.day;
    locale.tm_hour = p.hour;
    locale.tm_min = p.minute;
    locale.tm_sec = p.second;
    locale.tm_isdst = -1;   // the zone's rules decide whether summer time applies
    locale.tm_wday = -1;    // mktime sets it on success
    const std::time_t istante = std::mktime(&locale);
    std::tm utc{};
    if (locale.tm_wday == -1 || !gmtime_r(&istante, &utc)) throw std::range_error("Data non convertibile in UTC");
    char buf[40];
    std::snprintf(buf, sizeof buf, "%d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return buf;
}

std::string CreaCalendarioICal(const std::vector<std::string>& eventi) {
    std::string s = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:Calendario-Quiescia\n";
    for (const std::string& e : eventi) s += e;
    return s + "\nEND:VCALENDAR";
}
