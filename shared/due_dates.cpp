/*
 * Computes a due date by parsing the start text, dropping its time of day, adding the days or
 * 30-day months, and formatting the result. The order of the additions and of the move to the
 * month's end decides the outcome.
 */
#include "shared/due_dates.h"

#include <algorithm>

#include "platform/db/errors.h"
#include "platform/os/datetime.h"
#include "platform/os/format.h"

namespace {

os::DateTime fineDelMese(os::DateTime d) {
    const os::DateParts p = os::decode(d);
    return os::encodeDate(p.year, p.month, os::daysInMonth(p.year, p.month));
}

// The same day `mesi` months later, or the last day of that month when it is shorter.
os::DateTime aggiungiMesi(os::DateTime d, int mesi) {
    const os::DateParts p = os::decode(d);
    // Months are counted from year 0 with January as 0, so the year carries over by itself: 30
    // November 2023 plus 3 gives 24289, which is February 2024, and the day drops to 29.
    const int indice = p.year * 12 + (p.month - 1) + mesi;
    const int anno = indice / 12, mese = indice % 12 + 1;
    return os::encodeDate(anno, mese, std::min(p.day, os::daysInMonth(anno, mese)));
}

os::DateTime aggiungiGiorni(os::DateTime d, int giorni) { return os::DateTime(d.value + giorni); }

}  // namespace

std::string CalcolaDataScadenza(const std::string& inizio, int giorni, bool fineMese, bool annoCommerciale,
                                bool fineMeseInizio) {
    const auto letta = os::strToDate(inizio);
    if (!letta) throw db::ConversionError("'" + inizio + "' non è una data valida");
    const os::DateTime s = os::dateOf(*letta);
    os::DateTime d;
    // By calendar days, 20 January 2023 plus 30 is 19 February. With fineMese it becomes 28
    // February, and with fineMeseInizio too it is 31 January plus 30, so 2 March.
    if (!annoCommerciale) {
        if (!fineMese) d = aggiungiGiorni(s, giorni);
        else if (!fineMeseInizio) d = fineDelMese(aggiungiGiorni(s, giorni));
        else d = aggiungiGiorni(fineDelMese(s), giorni);
    } else {
        // For example, 75 days are 2 months and 15 days. From 10 January 2023 with fineMese, the
        // result is 15 April when the month's end is taken before the 15 days, and 31 March when
        // it is taken after.
        const int mesi = giorni / 30;
        const int resto = giorni - 30 * mesi;
        d = s;
        if (mesi > 0) d = aggiungiMesi(d, mesi);
        if (fineMese && fineMeseInizio) d = fineDelMese(d);
        if (resto > 0) d = aggiungiGiorni(d, resto);
        if (fineMese && !fineMeseInizio) d = fineDelMese(d);
    }
    return os::dateToStr(d);
}
