/*
 * Turns the calendar's search values into a filter text, checks an appointment's two dates, and
 * writes a query's rows as iCalendar text. The rules keep no state of their own; the export moves
 * the query's cursor and brings it back when it completes. Days are handled as half-open ranges,
 * from one midnight up to the next, so entries with a time of day are matched too.
 */
#include "agenda/calendar_rules.h"

#include <cstdio>
#include <vector>

#include "shared/date_box.h"
#include "shared/text_helpers.h"

namespace agenda {

namespace {

// A day as the filters read it: #dd/mm/yyyy#.
std::string giornoFiltro(os::DateTime giorno) {
    // The time of day is dropped: 5 March 2024 at 14:30 gives #05/03/2024#.
    const os::DateParts p = os::decode(giorno);
    char testo[24];
    std::snprintf(testo, sizeof testo, "#%02d/%02d/%04d#", p.day, p.month, p.year);
    return testo;
}

// The day of a date box typed to its end and naming a real day.
std::optional<os::DateTime> giornoDaCasella(const std::string& testo) {
    const LetturaData lettura = LeggiCasellaData(testo);
    if (lettura.stato != StatoData::Completa) return std::nullopt;
    int g = 0, m = 0, a = 0;
    // Three numbers are not enough: 31/02/2024 scans well but names no real day, so the box counts
    // as empty.
    if (std::sscanf(lettura.testo.c_str(), "%d/%d/%d", &g, &m, &a) != 3 || !os::isValidDate(a, m, g))
        return std::nullopt;
    return os::encodeDate(a, m, g);
}

}  // namespace

std::string FiltroCalendario(const RicercaCalendario& r) {
    std::string filtro;
    auto aggiungi = [&](const std::string& condizione) { filtro += (filtro.empty() ? "" : " and ") + condizione; };
    auto testo = [&](const char* colonna, const std::string& casella) {
        if (casella.empty() || casella == "*") return;
        // The quote is doubled to keep the literal closed: "l'ufficio" gives like 'l''ufficio*',
        // which matches texts beginning that way.
        aggiungi(std::string(colonna) + " like '" + DuplicaApici(casella) + "*'");
    };
    testo("Personale", r.personale);
    testo("TipologiaCalendario", r.tipologia);
    testo("Cliente", r.cliente);
    testo("Note", r.note);
    if (r.giorno) {
        const os::DateTime giorno = os::dateOf(*r.giorno);
        // Picking 31/12/2024 gives Data >= #31/12/2024# and Data < #01/01/2025#.
        aggiungi("Data >= " + giornoFiltro(giorno) + " and Data < " + giornoFiltro(os::DateTime(giorno.value + 1)));
        return filtro;
    }
    // Each end works alone, leaving the range open on the other side.
    if (const auto dal = giornoDaCasella(r.dalla)) aggiungi("Data >= " + giornoFiltro(*dal));
    if (const auto al = giornoDaCasella(r.alla)) aggiungi("Data < " + giornoFiltro(os::DateTime(al->value + 1)));
    return filtro;
}

std::optional<std::string> ErroreAppuntamento(std::optional<os::DateTime> data, std::optional<os::DateTime> avviso) {
    if (!data) return std::string(MessaggioMancaData);
    // A reminder at the very moment of the appointment is accepted.
    if (avviso && *data < *avviso) return std::string(MessaggioAvvisoDopoData);
    return std::nullopt;
}

std::string SommarioAppuntamento(const std::string& personale, const std::string& tipologia,
                                 const std::string& cliente, const std::string& note) {
    std::string s;
    if (!personale.empty()) s += personale + " - ";
    if (!tipologia.empty()) s += tipologia + " / ";
    if (!cliente.empty()) s += cliente + " : ";
    return s + note;
}

std::string CalendarioICal(db::Query& q, os::DateTime oggi) {
    std::vector<std::string> eventi;
    // The grid shares this cursor, so its controls are disabled while the loop runs.
    const db::Bookmark qui = q.bookmark();
    q.disableControls();
    try {
        for (q.first(); !q.eof(); q.next()) {
            EventoICal e;
            // The day of the export, not the day the entry was made.
            e[EventoICal::CREATED] = FormattaDataICal(os::dateOf(oggi));
            const os::DateTime data = q.fieldByName("Data").asDateTime();
            e[EventoICal::DTSTART] = e[EventoICal::DTEND] = FormattaDataICal(data);
            e[EventoICal::SUMMARY] = SommarioAppuntamento(
                q.fieldByName("Personale").asString(), q.fieldByName("TipologiaCalendario").asString(),
                q.fieldByName("Cliente").asString(), q.fieldByName("Note").asString());
            eventi.push_back(CreaEventoICal(e));
        }
    } catch (...) {
        q.enableControls();
        throw;
    }
    // Goes back before the controls are enabled, so they wake on the original row.
    if (q.bookmarkValid(qui)) q.gotoBookmark(qui);
    q.enableControls();
    return CreaCalendarioICal(eventi);
}

}  // namespace agenda
