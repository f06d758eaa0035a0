#pragma once
// Text comparison as the archive does it: case-insensitive, and blind to the accents of Italian (and other
// Latin-1) letters, so "citta" = "CITTÀ". Used by the SQLite collation, LIKE, and the client-side
// filter and sort of queries.
#include <string>
#include <string_view>

namespace db {

// Folds one code point: lower case, accents removed (À→a); one code point in, one out.
char32_t foldCodePoint(char32_t c);
// The folded form of a UTF-8 text (invalid bytes are taken as Latin-1 characters).
std::string foldText(std::string_view text);
// <0, 0, >0 comparing the folded forms, without allocating.
int compareText(std::string_view a, std::string_view b);
inline bool equalText(std::string_view a, std::string_view b) { return compareText(a, b) == 0; }

enum class LikeSyntax {
    Sql,     // % and * any run, _ one character
    Filter,  // % and * any run, nothing else special
};
// Whole-text match of a LIKE pattern, folded as compareText.
bool likeMatch(std::string_view text, std::string_view pattern, LikeSyntax syntax);

// Decodes the code point at text[i] and advances i; invalid bytes decode as themselves (0x80–0xFF).
char32_t nextCodePoint(std::string_view text, size_t& i);

}  // namespace db
