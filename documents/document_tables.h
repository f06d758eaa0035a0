#pragma once
// Where a kind of document stands in the archive, written once per kind (TabelleDocumento): its header's table,
// key and party, its lines (TabellaRighe: table, key, link column, stock direction), how its documents are
// numbered and searched by number, and the header columns its totals go to. The kind's list reads it for its
// filter, numbering and delete, the lines page and line operations for its lines, the totals for their columns.
//
// A kind of this folder's callers (sales, purchases) declares one record and reaches it by a function of its own:
//
//     const TabelleDocumento& TabelleOrdineCliente() {
//         static const TabelleDocumento t{
//             .testata = "OrdiniClientiTestata", .chiave = "Id",
//             .righe = {.tabella = "OrdiniClientiRighe", .chiave = "ID", .documento = "Ordine_ID", ...},
//             .numerazione = {.testo = true, .interno = true}, .totali = {.totale = "TotaleOrdine"}};
//         return t;
//     }
#include "documents/line_tables.h"

namespace sales {

// How a kind's documents are numbered and searched by their number.
struct NumerazioneDelTipo {
    bool testo = false;     // the number is a text as the customer gave it (orders): searched by its beginning
    bool interno = false;   // an internal number of its own (NumeroInterno)
    bool perSerie = false;  // numbered and searched within a series (SerieFatturazione)
};

// The header columns a kind's totals are written to, besides TotImponibile, TotImposta and ImportoMarcaBollo.
struct TotaliDelTipo {
    const char* totale = nullptr;    // TotalePreventivo, TotaleOrdine, TotDDT, TotFattura; none for a kind
                                     // whose header keeps no totals (contracts)
    const char* ritenuta = nullptr;  // the kind bears the withholding tax (RitAccontoAziende), written here
    const char* quantita = nullptr;  // the text of the quantity of goods, written here
};

struct TabelleDocumento {
    const char* testata;               // the header's table
    const char* chiave = "Id";         // its key
    TabellaRighe righe;                // the lines, and the header's key column in them
    const char* parte = "Cliente_ID";  // the header's party (a purchase kind's: Fornitore_ID)
    NumerazioneDelTipo numerazione;
    TotaliDelTipo totali;
};

// The sales documents kept as quotes are, and the key to their records.
enum class DocumentoVendita { Preventivo, OrdineCliente, Ddt, Buono };

const TabelleDocumento& TabellePreventivo();
const TabelleDocumento& TabelleOrdineCliente();
const TabelleDocumento& TabelleDdt();
const TabelleDocumento& TabelleBuono();
const TabelleDocumento& TabelleDi(DocumentoVendita tipo);

// The kinds of the billing editor and the contract card, on the same shape: invoices and credit notes share the
// header table (fattura) and its totals' columns, each with lines of its own; a contract's rows total nothing.
const TabelleDocumento& TabelleFattura();
const TabelleDocumento& TabelleNotaCredito();
const TabelleDocumento& TabelleContratto();

}  // namespace sales
