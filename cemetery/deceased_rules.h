#pragma once
// The rules of the deceased records, as plain functions over their values.
#include <string>

#include "platform/ui/types.h"

namespace cemetery {

// The two names the rest of the program shows: surname and name, then " - " and the tax code or, without one,
// the birth date as typed.
struct DeceasedNames {
    std::string documenti;
    std::string visualizzato;
};
DeceasedNames deceasedNames(const std::string& cognome, const std::string& nome, const std::string& codFiscale,
                            const std::string& dataNascita);

// The file of a stored photo path: a path that begins with a drive ("D:\") is looked for on the program's drive
// (`radice`, "C:\"), under the same folders; any other path is the file itself. Empty for an empty path.
std::string photoFile(const std::string& stored, const std::string& radice);

// A list row's background: the deceased's own colour, else the category's, else white; 0 and white count as no
// colour.
ui::Color deceasedRowColour(int numeroColore, int coloreCategoria);

// The birth date as typed is a whole date (two- or four-digit year), so the duplicate check may compare it.
bool completeDate(const std::string& text);

}  // namespace cemetery
