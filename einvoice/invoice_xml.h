#pragma once
// The FatturaPA file of one sales invoice (TD01) or credit note (TD04), as a plain function of its rows: the
// header blocks (transmission, seller, representative, buyer, intermediary, issuer) and the body (general data,
// lines and VAT summary, payment, attachments). Whatever in the rows would give a file the schema or the
// exchange system refuses stops the writing: the result then holds no document and names each field to mend and
// the card where it is filled.
#include <memory>
#include <string>
#include <vector>

#include "einvoice/invoice_rows.h"
#include "fatturapa/document.h"

namespace einvoice {

using fatturapa::DimensioneMassimaFile;

struct Problema {
    std::string testo;
    // The attachment's file is no longer there: the message the run shows alone, as a notice.
    bool allegatoMancante = false;
};

struct FileFattura {
    std::unique_ptr<fatturapa::Documento> documento;  // null when a problem stopped it
    std::vector<Problema> problemi;
};

// The file of the document; `oggi` is the date the document may not be later than.
FileFattura ScriviFattura(const DatiFattura& d, const os::DateTime& oggi);

// The recipient code the file carries ("0000000" when the customer has no valid code of its own, "XXXXXXX" for a
// foreign buyer without one).
std::string CodiceDestinatario(const Riga& documento, const Riga& cliente);
// The customer's Codice when it is a recipient code of the exchange system (seven letters or digits), else "".
std::string CodiceSdiValido(const Riga& cliente);

// The proposed file name: country, sender code, "_" and the first five characters of the progressive brought to
// five ("IT01234567890_00042.xml").
std::string NomeFileFattura(const Riga& ditta, const Riga& documento);

}  // namespace einvoice
