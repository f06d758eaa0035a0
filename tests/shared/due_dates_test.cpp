/*
 * Runs CalcolaDataScadenza over a table of start dates, day counts and three flags, and compares
 * the resulting dd/mm/yyyy text. Text that is not a real date must raise a conversion error
 * instead of giving a result.
 */
#include <gtest/gtest.h>

#include "platform/db/errors.h"
#include "shared/due_dates.h"

namespace {

struct Caso {
    const char* inizio;
    int giorni;
    // fineMese moves the result to the end of its month. annoCommerciale counts each 30 days as
    // one month and adds the rest as days. fineMeseInizio matters only together with fineMese: the
    // move to month end then comes before the days are added, not after.
    bool fineMese, annoCommerciale, fineMeseInizio;
    const char* atteso;
};

// With 45 commercial days from 15/01/2024, one month gives 15/02 and the remaining 15 days give
// 01/03. fineMese alone turns that into 31/03; with fineMeseInizio too, 15/02 becomes 29/02 first
// and 15 days lead to 15/03.
const Caso casi[] = {
    // calendar days
    {"15/01/2024", 30, false, false, false, "14/02/2024"},
    {"15/01/2024", 30, true, false, false, "29/02/2024"},
    {"15/01/2024", 30, true, false, true, "01/03/2024"},  // 31/01 + 30
    {"15/01/2023", 30, true, false, true, "02/03/2023"},  // not a leap year
    {"15/01/2024", 0, false, false, false, "15/01/2024"},
    {"15/01/2024", 0, true, false, false, "31/01/2024"},
    {"15/01/2024", -20, false, false, false, "26/12/2023"},
    {"15/01/2024", -20, true, false, false, "31/12/2023"},
    {"15/01/2024", 30, false, false, true, "14/02/2024"},  // fineMeseInizio alone changes nothing
    {"20/12/2024", 15, false, false, false, "04/01/2025"},
    // 30-day months
    {"15/01/2024", 30, false, true, false, "15/02/2024"},
    {"15/01/2024", 45, false, true, false, "01/03/2024"},
    {"15/01/2024", 60, false, true, false, "15/03/2024"},
    {"15/01/2024", 30, true, true, false, "29/02/2024"},
    {"15/01/2024", 45, true, true, true, "15/03/2024"},   // end of February, then 15 days
    {"15/01/2024", 45, true, true, false, "31/03/2024"},  // 01/03 moved to the end of its month
    {"31/01/2024", 30, false, true, false, "29/02/2024"},  // the month is shorter
    {"31/01/2023", 30, false, true, false, "28/02/2023"},
    {"31/03/2024", 90, false, true, false, "30/06/2024"},
    {"30/11/2024", 60, false, true, false, "30/01/2025"},
    {"15/01/2024", 0, false, true, false, "15/01/2024"},
    {"15/01/2024", 0, true, true, false, "31/01/2024"},
    {"15/01/2024", -45, false, true, false, "15/01/2024"},  // neither months nor rest go backwards
    {"15/01/2024", -45, true, true, true, "31/01/2024"},
    {"15/01/2024 10:30", 30, false, false, false, "14/02/2024"},
};

}  // namespace

TEST(CalcolaDataScadenza, CalendarAndCommercialRules) {
    // The flags are printed on failure because several rows share the same start and day count.
    for (const Caso& c : casi)
        EXPECT_EQ(CalcolaDataScadenza(c.inizio, c.giorni, c.fineMese, c.annoCommerciale, c.fineMeseInizio), c.atteso)
            << c.inizio << " " << c.giorni << " fm=" << c.fineMese << " ac=" << c.annoCommerciale
            << " fmi=" << c.fineMeseInizio;
}

TEST(CalcolaDataScadenza, TextThatIsNoDateRaises) {
    EXPECT_THROW(CalcolaDataScadenza("31/02/2024", 30, false, false, false), db::ConversionError);
    EXPECT_THROW(CalcolaDataScadenza("", 30, false, false, false), db::ConversionError);
}
