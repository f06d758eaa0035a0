#pragma once
// Text files as the workstation's other programs write them, and the byte-per-character mapping of whole files.
// Strings in the suite are UTF-8.
#include <string>

namespace os {

enum class TextEncoding {
    Utf8,         // no byte-order mark: what Linux programs expect
    Windows1252,  // the Western ANSI code page, for files that programs of the old workstations read as ANSI
    // Windows-1252 when those bytes read back (readTextFile) as the same text; otherwise UTF-8 with its
    // byte-order mark, so that a character the code page lacks is not lost.
    Windows1252OrUtf8Mark,
};

// The file's text as UTF-8, without a byte-order mark. A UTF-8 or UTF-16 (LE or BE) byte-order mark decides the
// encoding; without one, bytes that are valid UTF-8 are taken as UTF-8 and anything else as Windows-1252.
// Broken sequences under a byte-order mark read as U+FFFD. Throws std::system_error when the file cannot be read.
std::string readTextFile(const std::string& path);

// Writes atomically (see writeBinaryFile). In Windows-1252 a character the code page lacks is written as '?'.
void writeTextFile(const std::string& path, const std::string& text, TextEncoding encoding = TextEncoding::Utf8);

// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t c);

// Each byte becomes the character of the same code (0x80-0xFF become U+0080-U+00FF), so any file survives a
// read and a write byte for byte.
std::string latin1BytesToUtf8(const std::string& bytes);
// Each character becomes one byte, the low eight bits of its code; a byte that is not valid UTF-8 is kept as it is.
std::string utf8ToLatin1Bytes(const std::string& text);

}  // namespace os
