#pragma once
// Small text helpers shared by the whole suite: quoting for SQL literals and LIKE patterns, Access date
// literals, the Italian VAT-number check, field splitting, file names and whole files one byte per character.
// Texts are UTF-8; "character" means a Unicode code point, positions are 1-based, comparisons exact.
#include <string>

// Every "'" doubled: the only way user text goes into a quoted SQL literal or a dataset filter.
std::string DuplicaApici(const std::string& testo);
// As DuplicaApici, and every "*" turned into "%" for a LIKE pattern.
std::string PreparaTestoLike(const std::string& testo);
// The workstation date (and optional time) as month/day/year without leading zeros, for "#...#" literals.
// Throws db::ConversionError for a text that is not a date.
std::string DataPerSql(const std::string& data);
bool ControllaPartitaIva(const std::string& testo);

// Every occurrence replaced, left to right, never searching replaced text again; empty when the text or the
// search text is empty.
std::string SostituisciTesto(const std::string& testo, const std::string& cerca, const std::string& sostituto);
// The n-th field (from 1); a missing final separator counts as present.
std::string EstraiCampo(const std::string& testo, int n, char separatore);
int ContaCampi(const std::string& testo, char separatore);

std::string EstensioneFile(const std::string& nomeFile);
// Appends the kind of folder separator ("\" or "/") the path already uses, when it does not end in one.
std::string AggiungiSeparatore(const std::string& percorso);
// The text between the tags (matched whatever their case); `sorgente` then keeps what follows the closing
// tag. Empty, with `sorgente` unchanged, when a tag is missing or the opening tag lies beyond `limite` (> 0).
std::string EstraiTraTag(const std::string& apertura, const std::string& chiusura, std::string& sorgente,
                         int limite);

// The whole file, each byte one character (bytes 0x80-0xFF become U+0080-U+00FF); empty for a missing file.
// With `togliRitorni` equal to 1 every LF, then every CR, is removed.
std::string LeggiFile(const std::string& nomeFile, int togliRitorni);
// Writes each character as one byte, the inverse of LeggiFile; throws std::runtime_error when the file cannot
// be written (an earlier file is then left whole). Returns true.
bool ScriviFile(const std::string& nomeFile, const std::string& testo, int togliRitorni);

std::string SostituisciPuntoEVirgola(const std::string& testo);
std::string RimuoviSeparatori(const std::string& testo);
std::string PrimiCaratteri(const std::string& testo, int n);
// Keeps codes 31-127, CR and LF; drops the rest, and a character 1 together with a following "4" or "b".
std::string PulisciCaratteriControllo(const std::string& testo);
std::string FormattaCap(const std::string& cap);
