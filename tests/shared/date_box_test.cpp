/*
 * Feeds texts from a masked date box to LeggiCasellaData, which returns a state and a text, and
 * passes that result on to MessaggioDataErrata for the user's message. The first test fixes the
 * classification, the second the wording built from it.
 */
#include "shared/date_box.h"

#include <gtest/gtest.h>

namespace {

TEST(DateBox, WhatAMaskedDateBoxHolds) {
    struct Case {
        const char* text;
        StatoData state;
        // Spaces around a complete date are trimmed, while a blank mask comes back unchanged.
        const char* date;  // the date read, or the text kept for the message
    };
    // Leftover underscores or a two-digit year make a text partial; a fully typed text that is no
    // accepted date is invalid. So 29/02/2024 is complete, 29/02/2023 invalid and 05/03/24
    // partial.
    const Case cases[] = {
        {"__/__/____", StatoData::Vuota, "__/__/____"},
        {"  /  /    ", StatoData::Vuota, "  /  /    "},
        {"", StatoData::Vuota, ""},
        {"05/03/2024", StatoData::Completa, "05/03/2024"},
        {"5/3/2024", StatoData::Completa, "5/3/2024"},
        {" 05/03/2024 ", StatoData::Completa, "05/03/2024"},
        {"29/02/2024", StatoData::Completa, "29/02/2024"},
        {"05/03/20__", StatoData::Parziale, "05/03/20__"},
        {"05/__/2024", StatoData::Parziale, "05/__/2024"},
        {"_5/03/2024", StatoData::Parziale, "_5/03/2024"},
        {"05/03/24", StatoData::Parziale, "05/03/24"},
        {"29/02/2023", StatoData::NonValida, "29/02/2023"},
        {"99/99/9999", StatoData::NonValida, "99/99/9999"},
        {"00/01/2024", StatoData::NonValida, "00/01/2024"},
        {"oggi", StatoData::NonValida, "oggi"},
        // A year below 1000 is no date of the archive: "0024" typed for 2024.
        {"01/03/0112", StatoData::NonValida, "01/03/0112"},
        {"01/03/0024", StatoData::NonValida, "01/03/0024"},
        {"31/12/0999", StatoData::NonValida, "31/12/0999"},
        {"01/01/1000", StatoData::Completa, "01/01/1000"},
    };
    for (const Case& c : cases) {
        const LetturaData d = LeggiCasellaData(c.text);
        EXPECT_EQ(d.stato, c.state) << c.text;
        EXPECT_EQ(d.testo, c.date) << c.text;
    }
}

TEST(DateBox, MessagesNameTheText) {
    EXPECT_EQ(MessaggioDataErrata(LeggiCasellaData("05/03/20__")), "Attenzione la data 05/03/20__ è incompleta");
    EXPECT_EQ(MessaggioDataErrata(LeggiCasellaData("31/04/2024")), "Attenzione la data 31/04/2024 non è valida");
    EXPECT_EQ(MessaggioDataErrata(LeggiCasellaData("01/03/0024")), "Attenzione la data 01/03/0024 non è valida");
    // An empty message means there is nothing to report, which holds for a blank box as well as
    // for a good date.
    EXPECT_EQ(MessaggioDataErrata(LeggiCasellaData("30/04/2024")), "");
    EXPECT_EQ(MessaggioDataErrata(LeggiCasellaData("__/__/____")), "");
}

}  // namespace
