/*
 * Compares the calendar text built by CreaEventoICal, CreaCalendarioICal and FormattaDataICal with
 * whole expected strings, line ends included. An event is a set of slots indexed by property; its
 * text is one block, and the calendar wraps such blocks in the order given. The date tests pin the
 * process time zone first, because the conversion to UTC depends on it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/os/datetime.h"
#include "shared/icalendar.h"

namespace {

// These lines close each event expected below, whether or not its slots are filled.
const char* kRigheFisse =
    "X-MICROSOFT-CDO-BUSYSTATUS:BUSY\n"
    "X-MICROSOFT-CDO-IMPORTANCE:1\n"
    "X-MICROSOFT-DISALLOW-COUNTER:FALSE\n"
    "X-MS-OLK-ALLOWEXTERNCHECK:TRUE\n"
    "X-MS-OLK-AUTOFILLLOCATION:FALSE\n"
    "X-MS-OLK-CONFTYPE:0\n";

// Sets the process time zone for one test.
class ZonaOraria {
public:
    explicit ZonaOraria(const char* tz) {
        // The old value is copied into a string because setenv can invalidate the pointer that
        // getenv returned.
        if (const char* prima = std::getenv("TZ")) prima_ = prima, aveva_ = true;
        setenv("TZ", tz, 1);
        tzset();
    }
    // Puts TZ back, or removes it if it was unset, so later tests in the process see the zone they
    // started with.
    ~ZonaOraria() {
        if (aveva_) setenv("TZ", prima_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::string prima_;
    bool aveva_ = false;
};

}  // namespace

TEST(CreaEventoICal, EveryPropertyInItsOrderWithEscapes) {
    EventoICal e;
    e[EventoICal::CREATED] = "20240301T080000Z";
    e[EventoICal::DESCRIPTION] = "Portare; documenti";
    // DTSTART is filled before DTEND but is written after DTSTAMP: the order of the output does
    // not follow the order of assignment.
    e[EventoICal::DTSTART] = "20240305T093000Z";
    e[EventoICal::DTEND] = "20240305T103000Z";
    e[EventoICal::DTSTAMP] = "20240302T080000Z";
    e[EventoICal::LAST_MODIFIED] = "20240303T080000Z";
    e[EventoICal::LOCATION] = "Sala 1; piano terra";
    e[EventoICal::PRIORITY] = "5";
    e[EventoICal::SEQUENCE] = "0";
    e[EventoICal::SUMMARY] = "Incontro; Rossi";
    e[EventoICal::OPAQUE] = "OPAQUE";
    e[EventoICal::UID] = "CAL;17";
    EXPECT_EQ(CreaEventoICal(e), std::string("BEGIN:VEVENT\n"
                                             "CREATED:20240301T080000Z\n"
                                             "DESCRIPTION:Portare\\, documenti\n"
                                             "DTEND:20240305T103000Z\n"
                                             "DTSTAMP:20240302T080000Z\n"
                                             "DTSTART:20240305T093000Z\n"
                                             "LAST-MODIFIED:20240303T080000Z\n"
                                             "LOCATION:Sala 1\\, piano terra\n"
                                             "PRIORITY:5\n"
                                             "SEQUENCE:0\n"
                                             "SUMMARY;LANGUAGE=it-IT:Incontro\\, Rossi\n"
                                             "OPAQUE:OPAQUE\n"
                                             "UID:CAL;17\n") +
                                     kRigheFisse + "END:VEVENT\n");
}

TEST(CreaEventoICal, EmptySlotsAreLeftOut) {
    EXPECT_EQ(CreaEventoICal(EventoICal{}), std::string("BEGIN:VEVENT\n") + kRigheFisse + "END:VEVENT\n");
    EventoICal e;
    e[EventoICal::SUMMARY] = "Solo titolo";
    EXPECT_EQ(CreaEventoICal(e),
              std::string("BEGIN:VEVENT\nSUMMARY;LANGUAGE=it-IT:Solo titolo\n") + kRigheFisse + "END:VEVENT\n");
}

TEST(CreaCalendarioICal, HeaderEventsEmptyLineAndEnd) {
    // The empty line before the end is present even with no events, and no line end follows
    // END:VCALENDAR.
    EXPECT_EQ(CreaCalendarioICal({}), "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:Calendario-Quiescia\n\nEND:VCALENDAR");
    EXPECT_EQ(CreaCalendarioICal({"E1\n", "E2\n"}),
              "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:Calendario-Quiescia\nE1\nE2\n\nEND:VCALENDAR");
}

TEST(FormattaDataICal, LocalTimeWrittenAsUtc) {
    ZonaOraria zona("CET-1CEST,M3.5.0,M10.5.0/3");
    // CET is one hour ahead of UTC, so 10:30 becomes 09:30; midnight on 1 January falls back into
    // the previous year.
    EXPECT_EQ(FormattaDataICal(os::encodeDateTime(2024, 3, 5, 10, 30, 0)), "20240305T093000Z");
    EXPECT_EQ(FormattaDataICal(os::encodeDateTime(2024, 7, 1, 1, 15, 9)), "20240630T231509Z");  // summer time
    EXPECT_EQ(FormattaDataICal(os::encodeDate(2025, 1, 1)), "20241231T230000Z");
}

TEST(FormattaDataICal, YearIsNotPadded) {
    ZonaOraria zona("UTC0");
    // A three-digit year gives 9990203, one character shorter than usual; month, day and time keep
    // two digits each.
    EXPECT_EQ(FormattaDataICal(os::encodeDateTime(999, 2, 3, 4, 5, 6)), "9990203T040506Z");
    EXPECT_EQ(FormattaDataICal(os::encodeDateTime(2024, 12, 31, 23, 59, 59)), "20241231T235959Z");
}
