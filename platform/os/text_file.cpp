/*
 * Converts between the UTF-8 strings used in memory and the encodings found in files. Reading
 * loads the whole file, picks a decoder from its first bytes or from a validity test, and builds
 * the result one code point at a time; writing encodes the whole text before the file is touched.
 * The strict decoder nextUtf8 and the encoder appendUtf8 are the shared core. Malformed input is
 * replaced or carried over by the loops around them and never raises an error.
 */
#include "platform/os/text_file.h"

#include <optional>

#include "platform/os/files.h"

namespace os {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 in 0x80-0x9F; the five codes it leaves free keep their C1 meaning, as Windows maps them.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// One well-formed UTF-8 sequence at `pos` (no overlong forms, no surrogates, at most U+10FFFF); advances `pos`.
std::optional<char32_t> nextUtf8(const std::string& s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b = byte(pos);
    if (b < 0x80) {
        ++pos;
        return b;
    }
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    // Refuses a stray continuation byte, a lead byte beyond the Unicode range and a sequence cut
    // off by the end of the string; the last test keeps the loop below inside the string.
    if (extra < 0 || b > 0xF4 || pos + static_cast<size_t>(extra) >= s.size()) return std::nullopt;
    // Keeps the payload bits of the lead byte. For E2 82 AC, extra is 2 and the mask 0x0F, so c
    // goes 0x2, 0x82, 0x20AC.
    char32_t c = b & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        unsigned char cont = byte(pos + i);
        if ((cont & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (cont & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // The minimum for each length rejects overlong forms: C1 BF decodes to 0x7F, which is below
    // 0x80 and belongs in one byte.
    if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    pos += static_cast<size_t>(extra) + 1;
    return c;
}

bool isValidUtf8(const std::string& s) {
    for (size_t pos = 0; pos < s.size();)
        if (!nextUtf8(s, pos)) return false;
    return true;
}

std::string utf8Repaired(const std::string& s) {
    std::string out;
    for (size_t pos = 0; pos < s.size();) {
        if (auto c = nextUtf8(s, pos)) {
            appendUtf8(out, *c);
        } else {
            appendUtf8(out, kReplacement);
            // Only one byte is skipped, so decoding resumes at the next possible start and a
            // broken sequence can yield several replacements.
            ++pos;
        }
    }
    return out;
}

std::string utf16ToUtf8(const std::string& bytes, size_t start, bool bigEndian) {
    const auto unit = [&](size_t i) -> char32_t {
        auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0;
    };
    std::string out;
    size_t i = start;
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        // A high surrogate needs a whole second unit after it; at the end of the input it falls
        // through and is replaced.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of 2
                // skips the low half, which would otherwise be read again as an unpaired
                // surrogate.
                appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        appendUtf8(out, c >= 0xD800 && c <= 0xDFFF ? kReplacement : c);
    }
    if (i < bytes.size()) appendUtf8(out, kReplacement);  // an odd last byte
    return out;
}

std::string cp1252ToUtf8(const std::string& bytes) {
    std::string out;
    for (unsigned char b : bytes) appendUtf8(out, b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : b);
    return out;
}

char toCp1252(char32_t c) {
    // These ranges have the same codes in both sets. U+0080 to U+009F go through the table
    // instead, where U+0081 is found but U+0080, whose place the euro sign takes, is not and
    // becomes '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

bool startsWith(const std::string& s, const char* prefix, size_t n) { return s.compare(0, n, prefix, n) == 0; }

// The marks are tested before the content, since a marked file is never reinterpreted as
// Windows-1252. Without a mark, a lone E9 is invalid UTF-8 and reads as U+00E9, while plain ASCII
// comes back unchanged.
std::string decodeText(const std::string& bytes) {
    if (startsWith(bytes, "\xEF\xBB\xBF", 3)) return utf8Repaired(bytes.substr(3));
    if (startsWith(bytes, "\xFF\xFE", 2)) return utf16ToUtf8(bytes, 2, false);
    if (startsWith(bytes, "\xFE\xFF", 2)) return utf16ToUtf8(bytes, 2, true);
    return isValidUtf8(bytes) ? bytes : cp1252ToUtf8(bytes);
}

std::string encodeCp1252(const std::string& text) {
    std::string bytes;
    for (size_t pos = 0; pos < text.size();) {
        auto c = nextUtf8(text, pos);
        if (!c) ++pos;
        bytes += c ? toCp1252(*c) : '?';
    }
    return bytes;
}

}  // namespace

// The value is not checked here. The loops in this namespace pass no surrogates and nothing above
// U+10FFFF.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string readTextFile(const std::string& path) { return decodeText(readBinaryFile(path)); }

void writeTextFile(const std::string& path, const std::string& text, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8: writeBinaryFile(path, text); return;
        case TextEncoding::Windows1252: writeBinaryFile(path, encodeCp1252(text)); return;
        case TextEncoding::Windows1252OrUtf8Mark: {
            const std::string bytes = encodeCp1252(text);
            // The read-back test catches more than missing characters: U+00C3 U+00A9 encodes to
            // the bytes C3 A9, which would be read as the single character U+00E9, so that text is
            // written as marked UTF-8.
            writeBinaryFile(path, decodeText(bytes) == text ? bytes : "\xEF\xBB\xBF" + text);
            return;
        }
    }
}

std::string latin1BytesToUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) appendUtf8(out, b);
    return out;
}

std::string utf8ToLatin1Bytes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        size_t at = pos;
        auto c = nextUtf8(text, pos);
        if (!c) ++pos;
        // U+0141 becomes 0x41, so only text whose characters are all at most U+00FF converts back
        // unchanged. An invalid byte is copied from `at`, the position before the decoding
        // attempt.
        out += static_cast<char>(c ? (*c & 0xFF) : static_cast<unsigned char>(text[at]));
    }
    return out;
}

}  // namespace os
