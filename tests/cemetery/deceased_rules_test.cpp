// The rules of the deceased records.
#include <gtest/gtest.h>

#include "cemetery/deceased_rules.h"

namespace {

// documenti is surname, one space and name with nothing trimmed, which is why " Anna " keeps its
// blanks. visualizzato adds " - " and the tax code, or the birth date when the tax code is empty;
// with both empty the two names are equal.
TEST(DeceasedRules, DisplayNamesTakeTheTaxCodeElseTheBirthDate) {
    struct Case {
        const char *cognome, *nome, *codFiscale, *nascita, *documenti, *visualizzato;
    };
    const Case cases[] = {
        {"Rossi", "Mario", "", "", "Rossi Mario", "Rossi Mario"},
        {"Rossi", "Mario", "", "12/03/1931", "Rossi Mario", "Rossi Mario - 12/03/1931"},
        {"Rossi", "Mario", "RSSMRA31C12L219X", "12/03/1931", "Rossi Mario", "Rossi Mario - RSSMRA31C12L219X"},
        {"D'Amico", " Anna ", "", "", "D'Amico  Anna ", "D'Amico  Anna "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visualizzato);
        const cemetery::DeceasedNames n = cemetery::deceasedNames(c.cognome, c.nome, c.codFiscale, c.nascita);
        EXPECT_EQ(n.documenti, c.documenti);
        EXPECT_EQ(n.visualizzato, c.visualizzato);
    }
}

// The drive and the separator after it give way to the root: "d:/foto/rossi.jpg" with root "/"
// becomes "/foto/rossi.jpg". An empty root leaves the stored path whole, and an empty path stays
// empty instead of turning into the bare root.
TEST(DeceasedRules, APhotoOnAnotherDriveIsLookedForOnTheProgramsDrive) {
    struct Case {
        const char *stored, *root, *file;
    };
    const Case cases[] = {
        {"", "C:\\", ""},
        {"D:\\foto\\rossi.jpg", "C:\\", "C:\\foto\\rossi.jpg"},
        {"d:/foto/rossi.jpg", "/", "/foto/rossi.jpg"},
        // A path without a drive is the file as chosen: nothing of it is cut.
        {"/home/studio/foto/rossi.jpg", "/", "/home/studio/foto/rossi.jpg"},
        {"foto/rossi.jpg", "/", "foto/rossi.jpg"},
        {"D:\\foto\\rossi.jpg", "", "D:\\foto\\rossi.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(cemetery::photoFile(c.stored, c.root), c.file);
    }
}

// An own colour of white, 0 or -1 counts as none chosen, so the category's is taken: own 0 with
// category blue shows blue.
TEST(DeceasedRules, RowColourIsTheOwnThenTheCategorysThenWhite) {
    const int rosso = static_cast<int>(ui::clRed), blu = static_cast<int>(ui::clBlue);
    const int bianco = static_cast<int>(ui::clWhite);
    struct Case {
        int own, category;
        ui::Color shown;
    };
    const Case cases[] = {
        {rosso, blu, ui::clRed}, {bianco, blu, ui::clBlue}, {0, blu, ui::clBlue},
        {bianco, bianco, ui::clWhite}, {0, 0, ui::clWhite}, {-1, rosso, ui::clRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.own) + " " + std::to_string(c.category));
        EXPECT_EQ(cemetery::deceasedRowColour(c.own, c.category), c.shown);
    }
}

// The text must name a real day, so 31/02/1931 fails; "abcdefgh" is as long as "12/03/31" and
// shows that length alone is not enough.
TEST(DeceasedRules, ABirthDateIsCompleteWithTwoOrFourDigitYears) {
    for (const char* text : {"12/03/1931", "12/03/31", "1/3/1931"}) EXPECT_TRUE(cemetery::completeDate(text)) << text;
    for (const char* text : {"", "12/03", "31/02/1931", "12/03/19x1", "abcdefgh"})
        EXPECT_FALSE(cemetery::completeDate(text)) << text;
}

}  // namespace
