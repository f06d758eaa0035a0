/*
 * Checks how text is compared without regard to case or accents, and how LIKE patterns match under
 * the two wildcard syntaxes. Both tests are tables of inputs and expected results passed to free
 * functions, with no connection or archive needed.
 */
#include <gtest/gtest.h>

#include "platform/db/text_fold.h"

TEST(TextFold, CaseAndAccentsCompareEqual) {
    EXPECT_TRUE(db::equalText("città", "CITTA"));
    EXPECT_TRUE(db::equalText("Perché", "PERCHE"));
    EXPECT_TRUE(db::equalText("ÀÈÌÒÙ", "aeiou"));
    EXPECT_FALSE(db::equalText("Roma", "Rome"));
    EXPECT_LT(db::compareText("abc", "ABD"), 0);
    // Once the first three letters compare equal, the longer text sorts after the shorter one.
    EXPECT_GT(db::compareText("abcd", "ABC"), 0);
    EXPECT_LT(db::compareText("Èrba", "f"), 0);  // accented letters sort with their base letter
}

TEST(TextFold, LikePatterns) {
    struct Case { const char* text; const char* pattern; db::LikeSyntax syntax; bool match; };
    // A pattern has to cover the whole text: an empty one does not match "x", while "*" matches
    // even an empty text. "r_ma" finds "Roma" under Sql, where _ stands for one character, but not
    // under Filter, where it is a plain underscore.
    const Case cases[] = {
        {"Roma", "ro*", db::LikeSyntax::Filter, true},
        {"Roma", "ro%", db::LikeSyntax::Sql, true},
        {"Roma", "*om*", db::LikeSyntax::Filter, true},
        {"Roma", "r*a", db::LikeSyntax::Filter, true},
        {"Roma", "r*b", db::LikeSyntax::Filter, false},
        {"RM", "rm", db::LikeSyntax::Sql, true},
        {"Roma", "r_ma", db::LikeSyntax::Sql, true},
        {"Roma", "r_ma", db::LikeSyntax::Filter, false},
        {"Forlì", "FORLI", db::LikeSyntax::Sql, true},
        {"ab", "ab**", db::LikeSyntax::Filter, true},
        {"", "*", db::LikeSyntax::Filter, true},
        {"x", "", db::LikeSyntax::Filter, false},
        {"Città", "citt_", db::LikeSyntax::Sql, true},      // one character of two bytes
        {"Città", "cit_", db::LikeSyntax::Sql, false},
        {"àbàbèc", "*ÀBEC", db::LikeSyntax::Filter, true},  // backtracking over multi-byte characters
        {"àbàbèd", "*ÀBEC", db::LikeSyntax::Filter, false},
        {"abcabd", "%abd", db::LikeSyntax::Sql, true},
        {"aXbXc", "a*b*c*", db::LikeSyntax::Filter, true},
        {"caf\xE9", "CAFE", db::LikeSyntax::Sql, true},  // a stray Latin-1 byte folds as its letter
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::likeMatch(c.text, c.pattern, c.syntax), c.match) << c.text << " like " << c.pattern;
}
