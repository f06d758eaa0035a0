/*
 * Helpers for text: values for SQL statements, lists of fields with a separator, paths, tagged
 * text and files in a one-byte encoding. Text in memory is UTF-8. The functions that count, cut,
 * filter or encode characters step through it with leggiCarattere, while the replacing and
 * splitting ones work on bytes, which is enough for ASCII separators because those never occur
 * inside a longer UTF-8 sequence. No state is kept between calls; EstraiTraTag alone changes its
 * argument.
 */
#include "shared/text_helpers.h"

#include <cstdio>

#include "platform/db/errors.h"
#include "platform/os/datetime.h"
#include "platform/os/files.h"
#include "platform/os/format.h"
#include "platform/os/text_file.h"

namespace {

// The code point starting at s[i] and its length in bytes; a byte that does not start valid UTF-8 counts as
// one character with the byte's own value.
char32_t leggiCarattere(const std::string& s, size_t i, size_t& lunghezza) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int seguenti = b >= 0xF5 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 ? 1 : 0;
    // Also covers a sequence cut off by the end of the text. The length is at least 1 on every
    // path, so the callers' loops always advance.
    if (seguenti == 0 || i + seguenti >= s.size()) {
        lunghezza = 1;
        return b;
    }
    // The mask keeps the lead byte's payload: for "€" (E2 82 AC) it is 0x0F and leaves 2, then the
    // two following bytes give 0x82 and 0x20AC.
    char32_t c = b & (0x3F >> seguenti);
    for (int k = 1; k <= seguenti; ++k) {
        const auto n = static_cast<unsigned char>(s[i + k]);
        if ((n & 0xC0) != 0x80) {
            lunghezza = 1;
            return b;
        }
        c = (c << 6) | (n & 0x3F);
    }
    lunghezza = static_cast<size_t>(seguenti) + 1;
    return c;
}

// The Windows-1252 byte of a character above U+00FF, '?' when the code page has none.
char byteAnsi(char32_t c) {
    static const char32_t tabella[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                         0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    // An entry's index plus 0x80 is its byte. The zero entries mark bytes without a character and
    // can't match, since callers pass only codes above 0xFF.
    for (int i = 0; i < 32; ++i)
        if (tabella[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

std::string senzaRitorni(const std::string& testo) {
    return SostituisciTesto(SostituisciTesto(testo, "\n", ""), "\r", "");
}

// Changes ASCII letters only, so the text keeps its length and its byte positions; EstraiTraTag
// relies on this.
std::string minuscolo(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Every occurrence of one character replaced by a text.
std::string sostituisciCarattere(const std::string& testo, char c, const std::string& con) {
    std::string out;
    for (char x : testo) {
        if (x == c) out += con;
        else out += x;
    }
    return out;
}

}  // namespace

// For text inside a quoted SQL literal: "dell'arte" becomes "dell''arte". The outer quotes are
// left to the caller.
std::string DuplicaApici(const std::string& testo) { return sostituisciCarattere(testo, '\'', "''"); }

std::string PreparaTestoLike(const std::string& testo) {
    return sostituisciCarattere(DuplicaApici(testo), '*', "%");
}

// Month first, without padding: 5 March 2024 gives "3/5/2024". Text that isn't a date throws
// ConversionError.
std::string DataPerSql(const std::string& data) {
    const auto t = os::strToDate(data);
    if (!t) throw db::ConversionError("'" + data + "' non è una data valida");
    const os::DateParts p = os::decode(*t);
    char anno[8];
    std::snprintf(anno, sizeof anno, "%04d", p.year);  // two or three digits would be read as another year
    return std::to_string(p.month) + "/" + std::to_string(p.day) + "/" + anno;
}

// The last digit is a Luhn check digit. For "12345678903" the digits at even indexes add 25, the
// doubled others, less 9 when above 9, add 4 + 8 + 3 + 7 + 0 = 22; the sum 47 asks for 3, the last
// digit.
bool ControllaPartitaIva(const std::string& testo) {
    if (testo.size() != 11) return false;
    for (char c : testo)
        if (c < '0' || c > '9') return false;
    int s = 0;
    for (int i = 0; i < 10; ++i) {
        const int cifra = testo[static_cast<size_t>(i)] - '0';
        if (i % 2 == 0) {
            s += cifra;
        } else {
            const int t = 2 * cifra;
            s += t > 9 ? t - 9 : t;
        }
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
    return testo[10] - '0' == (10 - s % 10) % 10;
}

std::string SostituisciTesto(const std::string& testo, const std::string& cerca, const std::string& sostituto) {
    // An empty search text gives an empty result, not the text unchanged.
    if (testo.empty() || cerca.empty()) return {};
    std::string out;
    size_t da = 0;
    for (size_t p = testo.find(cerca); p != std::string::npos; p = testo.find(cerca, da)) {
        out.append(testo, da, p - da);
        out += sostituto;
        // The search resumes after the match in the source, so inserted text is never searched
        // again: "aaa" with "aa" replaced by "b" gives "ba".
        da = p + cerca.size();
    }
    out.append(testo, da, std::string::npos);
    return out;
}

// Fields count from 1. A missing field and an empty one both give an empty text; ContaCampi tells
// them apart.
std::string EstraiCampo(const std::string& testo, int n, char separatore) {
    if (testo.empty() || n < 1) return {};
    size_t inizio = 0;
    for (int campo = 1;; ++campo) {
        size_t fine = testo.find(separatore, inizio);
        if (fine == std::string::npos) fine = testo.size();  // the final separator, appended
        if (campo == n) return testo.substr(inizio, fine - inizio);
        // A final separator closes the last field and opens no new one: "a|b|" has two fields, as
        // ContaCampi counts them.
        if (fine + 1 >= testo.size()) return {};
        inizio = fine + 1;
    }
}

int ContaCampi(const std::string& testo, char separatore) {
    if (testo.empty()) return 0;
    int n = 0;
    for (char c : testo)
        if (c == separatore) ++n;
    return testo.back() == separatore ? n : n + 1;
}

std::string EstensioneFile(const std::string& nomeFile) {
    const auto p = nomeFile.rfind('.');
    return p == std::string::npos ? std::string() : nomeFile.substr(p + 1);
}

std::string AggiungiSeparatore(const std::string& percorso) {
    if (percorso.empty() || percorso.back() == '\\' || percorso.back() == '/') return percorso;
    // Repeats the first separator already in the path, so "/home/dati" gets "/" and a path with
    // backslashes gets a backslash. A bare name has none to copy and stays as it is.
    const auto p = percorso.find_first_of("\\/");
    return p == std::string::npos ? percorso : percorso + percorso[p];
}

// On success the source keeps only what follows the closing tag, so repeated calls walk through
// it: "x<b>uno</b>due" returns "uno" and leaves "due". On failure it is unchanged.
std::string EstraiTraTag(const std::string& apertura, const std::string& chiusura, std::string& sorgente,
                         int limite) {
    const std::string basso = minuscolo(sorgente);
    const auto p = basso.find(minuscolo(apertura));
    if (p == std::string::npos) return {};
    // `limite` is the last 1-based byte position where the opening tag may start; 0 or less means
    // no limit.
    if (limite > 0 && static_cast<long long>(p) + 1 > limite) return {};
    const size_t corpo = p + apertura.size();
    const auto q = basso.find(minuscolo(chiusura), corpo);
    if (q == std::string::npos) return {};
    std::string risultato = sorgente.substr(corpo, q - corpo);
    sorgente = sorgente.substr(q + chiusura.size());
    return risultato;
}

std::string LeggiFile(const std::string& nomeFile, int togliRitorni) {
    // A file that doesn't exist reads like an empty one.
    if (!os::fileExists(nomeFile)) return {};
    const std::string testo = os::latin1BytesToUtf8(os::readBinaryFile(nomeFile));
    return togliRitorni == 1 ? senzaRitorni(testo) : testo;
}

// As os::utf8ToLatin1Bytes, except that a character above U+00FF takes its Windows-1252 byte ("€" 0x80) rather
// than the low eight bits of its code ("¬" 0xAC).
bool ScriviFile(const std::string& nomeFile, const std::string& testo, int togliRitorni) {
    const std::string t = togliRitorni == 1 ? senzaRitorni(testo) : testo;
    std::string bytes;
    bytes.reserve(t.size());
    for (size_t i = 0, n = 0; i < t.size(); i += n) {
        const char32_t c = leggiCarattere(t, i, n);
        // Up to U+00FF the code is the byte itself: "è", two bytes in UTF-8, is written as the
        // single byte E8.
        bytes += c <= 0xFF ? static_cast<char>(c) : byteAnsi(c);
    }
    os::writeBinaryFile(nomeFile, bytes);
    return true;
}

std::string SostituisciPuntoEVirgola(const std::string& testo) { return sostituisciCarattere(testo, ';', ","); }

std::string RimuoviSeparatori(const std::string& testo) {
    return sostituisciCarattere(sostituisciCarattere(testo, ';', ""), ',', "");
}

// Counts characters, so none is cut in half: the first 5 of "città" are 6 bytes.
std::string PrimiCaratteri(const std::string& testo, int n) {
    size_t i = 0, lunghezza = 0;
    for (int k = 0; k < n && i < testo.size(); ++k) {
        leggiCarattere(testo, i, lunghezza);
        i += lunghezza;
    }
    return testo.substr(0, i);
}

std::string PulisciCaratteriControllo(const std::string& testo) {
    std::string out;
    for (size_t i = 0, n = 0; i < testo.size(); i += n) {
        const char32_t c = leggiCarattere(testo, i, n);
        // Code 1 followed by '4' or 'b' is a two-character mark; the longer step drops both.
        // Otherwise only codes 31 to 127, CR and LF stay, so tabs and accented letters go too.
        if (c == 1 && i + 1 < testo.size() && (testo[i + 1] == '4' || testo[i + 1] == 'b')) ++n;
        else if ((c >= 31 && c <= 127) || c == '\r' || c == '\n') out += static_cast<char>(c);
    }
    return out;
}

// Pads with zeros on the left to five characters: "184" becomes "00184" and an empty text "00000".
std::string FormattaCap(const std::string& cap) {
    size_t caratteri = 0;
    for (size_t i = 0, n = 0; i < cap.size(); i += n, ++caratteri) leggiCarattere(cap, i, n);
    return caratteri >= 5 ? cap : std::string(5 - caratteri, '0') + cap;
}
