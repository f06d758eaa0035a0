#pragma once
// A password kept in a text column for a server (mail, online database): shown masked in its field, stored
// encrypted (os::protectSecret).
#include <string>

// What the masked field shows for the column's text: the password, the text itself when an older version kept it
// in clear, empty when it cannot be read on this computer.
std::string SegretoDaMostrare(const std::string& salvato);
// Whether the column must be written at the save: the field was changed, or the column still holds clear text.
bool SegretoDaRiscrivere(const std::string& salvato, bool campoModificato);
// The column's new text for what the field holds: empty for an empty field, else the password encrypted. Throws
// std::runtime_error when the key cannot be used.
std::string SegretoDaSalvare(const std::string& testo);
