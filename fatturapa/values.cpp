/*
 * Turns amounts, dates and texts into the forms a FatturaPA file takes, and checks texts and codes
 * before they are written. The number formatters all go through Decimale, which rounds on decimal
 * digits rather than on the binary value. The text functions decode UTF-8 into code points first,
 * so that lengths and cuts count characters, not bytes. Controlla returns the text to write
 * together with an optional reason for refusing it; the functions share no state and can be called
 * in any order.
 */
#include "fatturapa/values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fatturapa {

namespace {

// "1" + "99" + 1 at the last digit → carries to the left.
void incrementa(std::string& cifre) {
    // Works from the last digit: each 9 becomes 0 and carries on, and the first other digit takes
    // the one and ends it.
    for (std::size_t i = cifre.size(); i-- > 0;) {
        if (cifre[i] == '9') {
            cifre[i] = '0';
            continue;
        }
        ++cifre[i];
        return;
    }
    // Reached only when every digit was 9: "999" becomes "1000", one digit longer.
    cifre.insert(cifre.begin(), '1');
}

// The code points of UTF-8 text; a malformed byte gives 0xFFFD.
std::vector<char32_t> codici(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The leading bits give the length of the sequence; 0 marks a byte that cannot start one,
        // such as a stray continuation byte.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the data bits of the first byte: 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d >> 6) != 2) ok = false;
            cp = (cp << 6) | (d & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only one byte is skipped, so a good character behind it is not
        // lost: the bytes C3 41 give 0xFFFD and then "A".
        i += ok ? n : 1;
    }
    return out;
}

std::string utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// XML 1.0 refuses the control characters but tab, line feed and carriage return.
bool ammessoInXml(char32_t c) { return c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D; }

bool cifra(char32_t c) { return c >= '0' && c <= '9'; }
bool maiuscola(char32_t c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

// Rounds half away from zero on the 15 significant digits. For 1.005 with two decimals the digits
// are 100500000000000 with exponent 0, so the whole part is "1" and the fraction starts "005";
// "100" is kept, the next digit 5 raises it to "101", and the result is "1.01". Formatting the
// binary value directly would give 1.00, since it lies slightly below 1.005.
std::string Decimale(double valore, int decimals) {
    // NaN and infinity would print as words without digits, so they are written as zero.
    if (!std::isfinite(valore)) valore = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(valore));
    // d.dddddddddddddde±XX: 15 significant digits and the exponent.
    std::string mantissa;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') mantissa += *p;
    const int esponente = std::atoi(p + 1);
    const int intere = esponente + 1;  // digits before the point
    std::string parteIntera, frazione;
    // Below one, the zeros after the point are put back: 0.05 has exponent -2, so intere is -1 and
    // one zero goes in front of the mantissa.
    if (intere <= 0) {
        parteIntera = "0";
        frazione = std::string(static_cast<std::size_t>(-intere), '0') + mantissa;
    } else if (intere >= static_cast<int>(mantissa.size())) {
        parteIntera = mantissa + std::string(static_cast<std::size_t>(intere) - mantissa.size(), '0');
    } else {
        parteIntera = mantissa.substr(0, static_cast<std::size_t>(intere));
        frazione = mantissa.substr(static_cast<std::size_t>(intere));
    }
    // Pads or cuts to one digit more than asked; that extra digit decides the rounding.
    frazione.resize(static_cast<std::size_t>(decimals) + 1, '0');
    std::string cifre = parteIntera + frazione.substr(0, static_cast<std::size_t>(decimals));
    if (frazione[static_cast<std::size_t>(decimals)] >= '5') incrementa(cifre);
    // Split from the right because a carry may have lengthened the whole part: 9.999 gives "999",
    // then "1000", then "10.00".
    std::string interi = cifre.substr(0, cifre.size() - static_cast<std::size_t>(decimals));
    const std::string decimali = cifre.substr(cifre.size() - static_cast<std::size_t>(decimals));
    const std::size_t primo = interi.find_first_not_of('0');
    interi = primo == std::string::npos ? "0" : interi.substr(primo);
    // A small negative that rounds to nothing, such as -0.001 with two decimals, must come out as
    // "0.00" without a minus.
    const bool zero = interi == "0" && decimali.find_first_not_of('0') == std::string::npos;
    std::string out = (valore < 0 && !zero ? "-" : "") + interi;
    if (decimals > 0) out += "." + decimali;
    return out;
}

std::string Importo(double valore) { return Decimale(valore, 2); }

// Up to eight decimals, without trailing zeros but never fewer than two: 1.5 gives "1.50" and
// 0.12345 stays "0.12345".
std::string ImportoPreciso(double valore) {
    std::string s = Decimale(valore, 8);
    while (s.size() > 3 && s.back() == '0' && s[s.size() - 3] != '.') s.pop_back();
    return s;
}

std::string Aliquota(double valore) { return Decimale(valore, 2); }

std::string Data(const os::DateTime& t) {
    const os::DateParts d = os::decode(t);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::size_t Caratteri(const std::string& s) { return codici(s).size(); }

// Cuts between characters, so no multi-byte sequence is split; a malformed byte comes out as the
// replacement character.
std::string PrimiCaratteriUtf8(const std::string& s, std::size_t n) {
    const std::vector<char32_t> c = codici(s);
    std::string out;
    for (std::size_t i = 0; i < c.size() && i < n; ++i) out += utf8(c[i]);
    return out;
}

// min and max count only for Latino and Base, where a max of 0 means no upper limit; the other
// kinds carry their own lengths. An empty value is refused for every kind, whatever min is.
Esito Controlla(const std::string& valore, Testo tipo, int min, int max) {
    Esito e{valore, std::nullopt};
    const std::vector<char32_t> c = codici(valore);
    if (c.empty()) {
        e.errore = "è vuoto";
        return e;
    }
    // Runs before the checks by kind. Latino goes up to 0xFF, so "è" passes and "€" does not; the
    // other kinds stop at ASCII.
    for (char32_t x : c) {
        const bool latino = tipo == Testo::Latino;
        if (x == 0xFFFD || !ammessoInXml(x) || x > (latino ? 0xFFu : 0x7Fu)) {
            e.errore = "contiene il carattere «" + utf8(x) + "», che la fattura elettronica non ammette";
            return e;
        }
    }
    const std::size_t n = c.size();
    auto tutti = [&c](bool (*f)(char32_t)) {
        for (char32_t x : c)
            if (!f(x)) return false;
        return true;
    };
    switch (tipo) {
    case Testo::Latino:
        // Too long a Latino text is shortened without an error, while a Base value is refused: 75
        // characters with a max of 60 leave the first 60 here. Callers must therefore write
        // e.testo, not the value they passed.
        if (max > 0 && n > static_cast<std::size_t>(max)) e.testo = PrimiCaratteriUtf8(valore, max);
        if (n < static_cast<std::size_t>(min)) e.errore = "deve avere almeno " + std::to_string(min) + " caratteri";
        break;
    case Testo::Base:
        if (max > 0 && n > static_cast<std::size_t>(max))
            e.errore = "ha " + std::to_string(n) + " caratteri, ne sono ammessi al massimo " + std::to_string(max);
        else if (n < static_cast<std::size_t>(min))
            e.errore = "deve avere almeno " + std::to_string(min) + " caratteri";
        break;
    case Testo::Maiuscole2:
        if (n != 2 || !tutti(maiuscola)) e.errore = "deve essere di due lettere maiuscole";
        break;
    case Testo::Cap:
        if (n != 5 || !tutti(cifra)) e.errore = "deve essere di cinque cifre";
        break;
    case Testo::CodiceFiscale:
        if (n < 11 || n > 16 || !tutti([](char32_t x) { return cifra(x) || maiuscola(x); }))
            e.errore = "deve essere di 11-16 lettere maiuscole o cifre";
        break;
    case Testo::Iban: {
        // 15 to 34 characters are the four fixed ones plus 11 to 30 more.
        bool ok = n >= 15 && n <= 34;
        for (std::size_t i = 0; ok && i < n; ++i) {
            const char32_t x = c[i];
            const bool lettera = maiuscola(x) || (x >= 'a' && x <= 'z');
            ok = i < 2 ? lettera : i < 4 ? cifra(x) : (lettera || cifra(x));
        }
        if (!ok) e.errore = "non è un IBAN (due lettere, due cifre e da 11 a 30 lettere o cifre, senza spazi)";
        break;
    }
    case Testo::Email: {
        // The dot is looked for from the at sign on, so "a.b@casa" is refused although it has one.
        const std::size_t chiocciola = valore.find('@');
        if (n < 7 || n > 256 || chiocciola == std::string::npos || chiocciola == 0 ||
            valore.find('.', chiocciola) == std::string::npos || valore.find(' ') != std::string::npos)
            e.errore = "non è un indirizzo e-mail valido";
        break;
    }
    }
    return e;
}

// The Luhn check: every second digit is doubled, less 9 when above 9, and the sum must end in 0.
// For 01234567897 the digits left alone, the last included, give 27 and the doubled ones 2+6+1+5+9
// = 23, together 50, so it is valid.
bool PartitaIvaValida(const std::string& piva) {
    if (piva.size() != 11) return false;
    int somma = 0;
    for (int i = 0; i < 11; ++i) {
        if (piva[i] < '0' || piva[i] > '9') return false;
        int d = piva[i] - '0';
        if (i % 2 == 1) {
            d *= 2;
            if (d > 9) d -= 9;
        }
        somma += d;
    }
    return somma % 10 == 0;
}

// Small letters are refused, so the caller must capitalise first. The fixed codes "0000000" and
// "XXXXXXX" pass as well.
bool CodiceDestinatarioValido(const std::string& codice) {
    if (codice.size() != 7) return false;
    for (char c : codice)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

}  // namespace fatturapa
