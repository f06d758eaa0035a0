/*
 * Writes dates and numbers as SQL text and parses result text back, answering malformed input with
 * an empty or invalid result. LeggiDataOnline reads its three parts through LeggiInteroOnline, so
 * one bad part voids the whole date. CarattereFuoriLatin1 decodes UTF-8 by hand and stops at the
 * first character or byte it must report.
 */
#include "sync/sql_values.h"

#include <charconv>
#include <cstdio>

#include "platform/db/value.h"

namespace tidewell {

std::string FormattaDataSql(os::DateTime data) {
    const os::DateParts p = os::decode(os::dateOf(data));
    char testo[32];
    std::snprintf(testo, sizeof testo, "%d-%02d-%02d", p.year, p.month, p.day);
    return testo;
}

std::string NumeroSql(double valore) {
    char testo[64];
    // Fifteen digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
    const auto r = std::to_chars(testo, testo + sizeof testo, valore, std::chars_format::general, 15);
    return std::string(testo, r.ptr);
}

std::optional<std::string> CarattereFuoriLatin1(const std::string& testo) {
    char nome[16];
    for (size_t i = 0; i < testo.size();) {
        const auto c = static_cast<unsigned char>(testo[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int lunghezza = c >= 0xF0 && c < 0xF8 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        // Bytes from F8 up pass the E0 test above and would count as three-byte leads.
        if (c >= 0xF8) lunghezza = 0;
        if (lunghezza == 0 || i + lunghezza > testo.size()) {
            std::snprintf(nome, sizeof nome, "0x%02X", c);
            return std::string(nome);
        }
        // The mask keeps the lead byte's payload bits. For C3 A9 it is 1F: 3 shifted by 6 gives
        // 192, plus 29 hex (41) makes 233, which fits; E2 82 AC gives U+20AC, which is reported.
        char32_t punto = c & (0x7F >> lunghezza);
        for (int k = 1; k < lunghezza; ++k) {
            const auto s = static_cast<unsigned char>(testo[i + k]);
            if ((s & 0xC0) != 0x80) {
                std::snprintf(nome, sizeof nome, "0x%02X", c);
                return std::string(nome);
            }
            punto = (punto << 6) | (s & 0x3F);
        }
        if (punto > 0xFF) {
            std::snprintf(nome, sizeof nome, "U+%04X", static_cast<unsigned>(punto));
            return std::string(nome);
        }
        i += lunghezza;
    }
    return std::nullopt;
}

std::optional<double> LeggiNumeroOnline(const std::string& testo) { return db::parseDecimalPoint(testo); }

std::optional<long long> LeggiInteroOnline(const std::string& testo) {
    long long valore = 0;
    const char* fine = testo.data() + testo.size();
    const auto r = std::from_chars(testo.data(), fine, valore);
    // from_chars stops at the first character it cannot use, so "12x" is caught by the end check
    // and an overflow by the error code.
    if (r.ec != std::errc() || r.ptr != fine || testo.empty()) return std::nullopt;
    return valore;
}

DataOnline LeggiDataOnline(const std::string& testo) {
    DataOnline esito;
    if (testo.size() < 10 || testo[4] != '-' || testo[7] != '-') return esito;
    if (testo.size() > 10 && testo[10] != ' ' && testo[10] != 'T') return esito;
    const auto parte = [&](size_t da, size_t n) -> std::optional<long long> {
        return LeggiInteroOnline(testo.substr(da, n));
    };
    const auto anno = parte(0, 4), mese = parte(5, 2), giorno = parte(8, 2);
    if (!anno || !mese || !giorno) return esito;
    // Tested before isValidDate, as no calendar has a day 0; valida with an empty giorno lets the
    // caller tell a zero date from a malformed one.
    if (*anno == 0 && *mese == 0 && *giorno == 0) {
        esito.valida = true;
        return esito;
    }
    if (!os::isValidDate(static_cast<int>(*anno), static_cast<int>(*mese), static_cast<int>(*giorno))) return esito;
    esito.valida = true;
    esito.giorno = os::encodeDate(static_cast<int>(*anno), static_cast<int>(*mese), static_cast<int>(*giorno));
    return esito;
}

}  // namespace tidewell
