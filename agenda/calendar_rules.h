#pragma once
// The calendar's rules: the filter of its searches, the check of an appointment and the iCalendar file of the
// entries a list shows.
#include <optional>
#include <string>

#include "platform/db/query.h"
#include "platform/os/datetime.h"
#include "shared/icalendar.h"

namespace agenda {

// What the calendar list's search boxes hold.
struct RicercaCalendario {
    std::string personale, tipologia, cliente, note;
    // The day picked on the month calendar; when set the date boxes are not used.
    std::optional<os::DateTime> giorno;
    // The date boxes' texts (day/month/year, as the masked boxes hold them); one not typed to its end adds nothing.
    std::string dalla, alla;
};

// The list's filter: "column like 'text*'" per box, then the day (from its midnight to the next) or the range
// (from the first day's midnight up to the end of the last day).
std::string FiltroCalendario(const RicercaCalendario& ricerca);

// Why an appointment cannot be stored as it stands (a date missing, a reminder after the appointment); nothing
// when it can. An empty reminder counts as earlier than any date.
std::optional<std::string> ErroreAppuntamento(std::optional<os::DateTime> data, std::optional<os::DateTime> avviso);
inline constexpr const char* MessaggioMancaData = "Attenzione manca la Data";
inline constexpr const char* MessaggioAvvisoDopoData =
    "Attenzione la Data avviso non può essere successiva alla Data dell'appuntamento";

// The summary of an entry: "staff - type / customer : note", each part only when present.
std::string SommarioAppuntamento(const std::string& personale, const std::string& tipologia,
                                 const std::string& cliente, const std::string& note);
// The whole iCalendar text of the query's rows in their order and filter (the query is left where it was).
std::string CalendarioICal(db::Query& calendario, os::DateTime oggi);

}  // namespace agenda
