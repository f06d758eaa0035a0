/*
 * Pure functions that turn a deceased person's stored or typed values into display names, a photo
 * path, a row colour and a date check.
 */
#include "cemetery/deceased_rules.h"

#include <cctype>

#include "platform/os/format.h"

namespace cemetery {

DeceasedNames deceasedNames(const std::string& cognome, const std::string& nome, const std::string& codFiscale,
                            const std::string& dataNascita) {
    DeceasedNames n;
    n.documenti = cognome + " " + nome;
    n.visualizzato = n.documenti;
    if (!codFiscale.empty())
        n.visualizzato += " - " + codFiscale;
    else if (!dataNascita.empty())
        n.visualizzato += " - " + dataNascita;
    return n;
}

std::string photoFile(const std::string& stored, const std::string& radice) {
    // The cast keeps isalpha within its valid range when a character is negative; "D:foto", with
    // no separator after the colon, does not count as a drive path.
    const bool drive = stored.size() >= 3 && std::isalpha(static_cast<unsigned char>(stored[0])) &&
                       stored[1] == ':' && (stored[2] == '\\' || stored[2] == '/');
    if (!drive || radice.empty()) return stored;
    // With radice "C:\", "D:\foto\a.jpg" becomes "C:\foto\a.jpg"; radice must bring its own
    // separator.
    return radice + stored.substr(3);
}

ui::Color deceasedRowColour(int numeroColore, int coloreCategoria) {
    for (int colore : {numeroColore, coloreCategoria})
        if (colore >= 1 && static_cast<ui::Color>(colore) != ui::clWhite) return static_cast<ui::Color>(colore);
    return ui::clWhite;
}

bool completeDate(const std::string& text) { return os::strToDate(text).has_value(); }

}  // namespace cemetery
