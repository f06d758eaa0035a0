#pragma once
// A document sent by e-mail from its list: printed to a file by the report program (export mode of the print
// request), then handed to the e-mail form as its one attachment.
#include <string>

// Where an exported document goes: the options' CartellaEsportazioneDocumenti when that folder exists, else the
// program folder, then prefix + number + "_" + year + "." + the options' EstensioneEsportazione.
std::string FileEsportazioneDocumento(const std::string& prefisso, const std::string& numero, int anno);

// The e-mail address of a customer by its key; empty when there is none.
std::string EmailCliente(long long idCliente);

// Exports the report `codice` to `file` (the print request waits for the report program), then fills the e-mail
// form (recipient when not empty, subject, empty text, the file as the one attachment) and shows it. When the
// report program left no file, the user is told (by the print request) and no e-mail form opens.
void EsportaEInviaDocumento(int codice, const std::string& file, const std::string& oggetto,
                            const std::string& destinatario);
