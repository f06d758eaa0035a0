#pragma once
// The rows a FatturaPA file is written from: one sales invoice or customer credit note with its lines,
// instalments, attachments and order links, its customer (found by its key), the company, and the rows those
// name (VAT codes, payment methods, banks, carrier, goods appearance, carriage terms). Read once from the archive;
// the writer (invoice_xml.h) is a plain function of them.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fatturapa/rows.h"
#include "platform/db/connection.h"

namespace einvoice {

using fatturapa::Riga;

struct DatiFattura {
    bool notaCredito = false;
    Riga documento;
    std::optional<Riga> cliente;  // none when the document's customer is not in the archive
    Riga ditta;
    std::vector<Riga> righe;       // by NumeroRiga
    std::vector<Riga> scadenze;    // by DataScadenza, Numero
    std::vector<Riga> allegati;    // by NomeAttachment
    std::vector<Riga> ordini;      // the customer orders linked to the document
    std::optional<Riga> vettore;   // the carrier (Personale) the document names
    std::optional<Riga> aspetto;   // FatturaAspetto
    std::optional<Riga> porto;     // FatturaPorto
    std::map<long long, Riga> iva;         // VAT codes of the lines, by Id
    std::map<long long, Riga> modalita;    // payment methods of the document and instalments, by Id
    std::map<long long, Riga> banche;      // banks of the document and instalments, by Id
};

// The document of that key as it stands in the archive; nullopt when there is no such sales invoice or credit
// note.
std::optional<DatiFattura> LeggiFattura(db::Connection& c, long long id);

}  // namespace einvoice
