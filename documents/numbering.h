#pragma once
// Numbering of new sales invoices and the date order of consecutive numbers. The next number and the next
// transmission number are read and the new row stored in one write transaction, so that two workstations never
// take the same number. Number and date texts typed by the user are read as a number and as a day/month/year
// date, never pasted into a statement.
#include <functional>
#include <optional>
#include <string>

#include "platform/os/datetime.h"

namespace db {
class Connection;
class Query;
}  // namespace db

namespace sales {

// A document number as typed: digits with blanks around them; nullopt for anything else (empty, "12a", "1.5").
std::optional<long long> LeggiNumeroDocumento(const std::string& testo);
// A date as typed, day/month/year; nullopt when it is not one.
std::optional<os::DateTime> LeggiDataDocumento(const std::string& testo);

// What decides the numbering of a new invoice.
struct Numerazione {
    bool storico = false;              // history mode: the invoice is archived
    int annoStorico = 0;               // history mode: the year whose numbers it follows
    bool fatturazioneMultipla = false;  // the company numbers invoices per series
    std::optional<std::string> serie;  // the chosen series (with fatturazioneMultipla)
    bool numerazioneUnicaNoteCredito = false;  // invoices and credit notes share one sequence
    bool notaCredito = false;  // a customer credit note: numbered among the credit notes unless the sequence is shared
};

// The header values of a new invoice besides its numbers.
struct NuovaFattura {
    os::DateTime data;
    bool ritAccontoAziende = false;
    long long bancaId = 0, modPagamentoId = 0;
};

struct NumeriFattura {
    long long id = 0;
    long long num = 0;
    long long numeroInterno = 0;  // DatiTrasmissione_NumeroInterno and _ProgressivoInvio
};

// The number of the next invoice within the caller's transaction: after the highest number of the non-archived
// sales invoices not flagged NonNumerare (of the series, with credit notes when they share the sequence); in
// history mode after the highest number of the invoices of that year (and series).
long long ProssimoNumeroFattura(db::Connection& c, const Numerazione& n);
// The next transmission number: after the highest one of every row of fattura.
long long ProssimoNumeroTrasmissione(db::Connection& c, const Numerazione& n);

// The columns of a new row of fattura (being inserted in q) that the numbering and the header values set.
void CompilaNuovaFattura(db::Query& q, const Numerazione& n, const NuovaFattura& v, const NumeriFattura& numeri);

// Inserts a new invoice (or, with notaCredito, a credit note: FattNota true) numbered as above in one write transaction. `completa` may set further columns of the new
// row (the table's defaults) before it is stored. Returns its key and numbers.
NumeriFattura CreaFatturaNumerata(db::Connection& c, const Numerazione& n, const NuovaFattura& v,
                                  const std::function<void(db::Query&)>& completa = {});

// A new header row of `tabella` given its values by `valori` and stored, within one write transaction taken
// before `valori` runs, so that the numbers it reads are not taken by another workstation meanwhile; its key.
long long CreaDocumento(db::Connection& c, const std::string& tabella, const std::string& chiave,
                        const std::function<void(db::Query&)>& valori);

// The documents whose date order is checked.
enum class DocumentoOrdinato { Fattura, NotaCredito, Ddt };

// The warning for a number whose nearest lower number of the same year carries a later date, or nullopt.
struct DocumentoPrecedente {
    long long numero = 0;
    os::DateTime data;
};
std::optional<std::string> AvvisoDataPrecedente(DocumentoOrdinato tipo, const std::optional<DocumentoPrecedente>& p,
                                                os::DateTime dataDigitata);
inline const char* const kTitoloAvvisoDataPrecedente = "Attenzione si sta registrando un documento in modo errato";

// The check on the texts of the date, number and series fields: nothing (and no query) when the date or number
// is empty or not readable.
struct ControlloData {
    DocumentoOrdinato tipo = DocumentoOrdinato::Fattura;
    std::string data, numero, serie;
    bool fatturazioneMultipla = false;
    bool numerazioneUnicaNoteCredito = false;
};
std::optional<std::string> ControllaDataPrecedente(db::Connection& c, const ControlloData& k);

}  // namespace sales
