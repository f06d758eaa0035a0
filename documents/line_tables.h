#pragma once
// The operations of a document's lines page: lines added from chosen articles, from a typed article code or as a
// free line, a line found by its code, and a line deleted with its stock and what it was imported from given
// back. Each write is one transaction on the connection; the document's totals are the caller's next step.
//
// Every document kind names its line table once, in its record (documents/document_tables.h); RigheFattura() and
// the like are its lines.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/os/datetime.h"
#include "shared/line_helpers.h"

namespace db {
class Connection;
class Query;
}  // namespace db

namespace sales {

// Where a document kind keeps its lines.
struct TabellaRighe {
    std::string tabella;    // "fattdett"
    std::string chiave;     // autonumber key, "IDX"
    std::string documento;  // the column naming the document, "NumFatt"
    int tipoDocumento = tipo_documento::FatturaVendita;
    int direzioneGiacenza = GiacenzaInUscita;  // where the quantity of an article line goes
    bool importazioniFattura = false;          // lines may come from quotes, contract rows and movements
    bool muoveGiacenza = true;                 // false: the kind's lines never touch stock
};

// Where the quantity of a deleted article line of the kind goes: back where it came from.
inline int GiacenzaRestituita(const TabellaRighe& t) {
    return t.direzioneGiacenza == GiacenzaInUscita ? GiacenzaInEntrata : GiacenzaInUscita;
}

// The sales invoice's lines (TabelleFattura().righe).
const TabellaRighe& RigheFattura();

// The document the new lines belong to.
struct DocumentoRighe {
    long long id = 0;
    long long cliente = 0;                // the customer whose discount the article lines take
    std::optional<os::DateTime> data;     // none: the lines take today's date
};

// The document of the header query's current row (its Id, Cliente_ID and Data).
DocumentoRighe DocumentoCorrente(db::Query& testata);

// The options the new lines read.
struct OpzioniRighe {
    bool incrementaNumeroRiga = false;  // IncrementaNumeroRigaArticoli
    ContiPredefiniti conti;
    std::optional<double> aliquotaIva;  // the default VAT rate of a free line
    std::optional<int> ivaId;
};
OpzioniRighe LeggiOpzioniRighe(db::Connection& c);

// The number of a new line: after the lines already there when asked, else 1.
int NumeroNuovaRiga(int righePresenti, bool incrementa);

// A line that could not be added; what() is the text the user is to see.
class RigaNonAggiunta : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
inline constexpr const char* kCodiceNonInArchivio = "Attenzione il codice non risulta in archivio!!!";
inline constexpr const char* kDescrizioneRigaLibera = "Articolo da inserire";
// The question before a line is deleted by its Elimina (caption "Messaggio di avviso", Yes/No).
inline constexpr const char* kConfermaEliminazioneRiga = "Sei sicuro di voler eliminare la riga?";

// The chosen articles (the article list's "where id = … or id = …") in the list's sort when it has one
// ("Descrizione ASC"), otherwise in the archive's order.
std::vector<long long> ArticoliScelti(db::Connection& c, const std::string& whereScelti,
                                      const std::string& ordinamento);

// One line per article, in the order given, each filled from its article and the customer's discount, dated and
// numbered; the new lines' keys. Nothing is written when one of them is refused.
std::vector<long long> AggiungiRigheDaArticoli(db::Connection& c, const TabellaRighe& t, const DocumentoRighe& d,
                                               const std::vector<long long>& articoli, const OpzioniRighe& o,
                                               os::DateTime oggi);

// The not cancelled article whose code is the text, compared as the archive compares texts.
std::optional<long long> ArticoloPerCodice(db::Connection& c, const std::string& codice);

// The line of the article with that code; RigaNonAggiunta(kCodiceNonInArchivio) when none has it.
long long AggiungiRigaDaCodice(db::Connection& c, const TabellaRighe& t, const DocumentoRighe& d,
                               const std::string& codice, const OpzioniRighe& o, os::DateTime oggi);

// A free line "Articolo da inserire" (kind "A"): quantity 1 at 1, the default rate with its total, the default
// goods account of the document kind; its key.
long long AggiungiRigaLibera(db::Connection& c, const TabellaRighe& t, const DocumentoRighe& d, const OpzioniRighe& o,
                             os::DateTime oggi);

// Moves the line query to its first line whose Codice is the text exactly (case and all); false, and the current
// line unchanged, when none is.
bool TrovaRigaPerCodice(db::Query& righe, const std::string& codice);

// What a line delete gave back.
struct EsitoEliminazioneRiga {
    bool eliminata = false;        // false: no such line
    bool giacenzaRestituita = false;
    bool contrattoLiberato = false;
    bool preventivoLiberato = false;
    bool movimentoLiberato = false;
};

// In one transaction: an article line's quantity goes back to stock (not that of a contract row, which took none);
// the contract row it billed becomes billable again (Fatturato false, no Fattura_ID, its link to the document
// gone); the quote it came from, when no other line of the document still comes from it, is no longer invoiced
// and its link goes; the movement it billed is no longer invoiced; then the line.
EsitoEliminazioneRiga EliminaRiga(db::Connection& c, const TabellaRighe& t, long long idRiga);

// The line query's current line deleted as above, the query read again and put on the line before it (the next
// one for the first). False on an empty query.
bool EliminaRigaCorrente(db::Query& righe, const TabellaRighe& t);

}  // namespace sales
