#pragma once
// What the lists of quotes, customer orders, delivery notes and vouchers decide: the filter of their search
// controls, the number of a new document, and the delete of a document with its lines and their stock, each read
// from the kind's record (TabelleDocumento, documents/document_tables.h; DocumentoVendita is its key).
// Texts typed by the user are read as numbers and dates and never pasted into a filter or a statement.
#include <optional>
#include <string>
#include <vector>

#include "documents/document_tables.h"

namespace db {
class Connection;
}

namespace sales {


// The search controls as typed: number, internal number (orders), series (delivery notes), the two date masks
// (dd/mm/yyyy), the chosen customer.
struct CriteriLista {
    std::string numero, numeroInterno, serie, daData, aData;
    std::optional<long long> cliente;
};

// The filter of the list, joined with " and " in the order number, internal number, from date, series, to date,
// customer; empty when nothing is asked. A box that is empty or holds "*" asks nothing, nor does a date mask not
// typed to its end. The order's number matches the orders whose number begins with the text; the other numbers
// must be whole numbers, the dates real days: a text that is neither lets no document through.
std::string FiltroLista(const TabelleDocumento& tipo, const CriteriLista& k);
inline std::string FiltroLista(DocumentoVendita tipo, const CriteriLista& k) {
    return FiltroLista(TabelleDi(tipo), k);
}

// The number of a new document after the highest of those it follows; 1 when there is none. Texts that are not
// whole numbers (an order's number as the customer gave it) do not count.
long long NumeroSuccessivo(const std::vector<std::string>& numeri);

// What decides the number of a new document.
struct NumerazioneLista {
    bool fatturazioneMultipla = false;  // delivery notes: one sequence per series
    std::optional<std::string> serie;   // the new delivery note's series
};

// The next number among the non-archived documents of the kind (of the series), within the caller's write
// transaction.
long long ProssimoNumeroDocumento(db::Connection& c, const TabelleDocumento& tipo, const NumerazioneLista& n);
inline long long ProssimoNumeroDocumento(db::Connection& c, DocumentoVendita tipo, const NumerazioneLista& n) {
    return ProssimoNumeroDocumento(c, TabelleDi(tipo), n);
}

struct EsitoEliminazioneDocumento {
    int righe = 0;          // lines deleted
    int articoliMossi = 0;  // article lines whose quantity went back into stock
};

// The movement of stock that gives a deleted line back (of lines that take stock out unless told otherwise);
// nullopt when it moves nothing (no article, not an article line, a quantity of 0 or none).
std::optional<double> QuantitaDaRestituire(long long articolo, const std::string& tipoRiga,
                                           std::optional<double> quantita,
                                           const TabellaRighe& righe = TabellaRighe{});

// In one transaction: for a kind whose lines move stock (delivery notes, vouchers) the quantity of each article
// line given back, the lines, then the document. Any failure leaves everything as it was.
EsitoEliminazioneDocumento EliminaDocumento(db::Connection& c, const TabelleDocumento& tipo, long long id);
inline EsitoEliminazioneDocumento EliminaDocumento(db::Connection& c, DocumentoVendita tipo, long long id) {
    return EliminaDocumento(c, TabelleDi(tipo), id);
}

// A delivery note's time of creation, "hh.mm".
std::string OraDdt(int ora, int minuti);

}  // namespace sales
