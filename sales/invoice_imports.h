#pragma once
// What an invoice imports: the lines of a quote of its customer not yet invoiced, or one periodic row of one of
// the customer's contracts, copied into its lines with a link row to the source, which is then invoiced; and the
// undo of each. Every import and every undo is one transaction with the totals, instalments and cash-book rows
// of the invoice recomputed: all of it or nothing.
#include <optional>
#include <string>
#include <vector>

#include "documents/totals.h"
#include "platform/os/datetime.h"

namespace db {
class Connection;
}

namespace sales {

// A quote the invoice may import.
struct PreventivoDaFatturare {
    long long id = 0;
    std::optional<long long> numero;
    std::optional<os::DateTime> data;
    std::string scelta;  // "N° 3 Data: 05/03/2026"
};
// The customer's quotes not invoiced, of any year, by date and number.
std::vector<PreventivoDaFatturare> PreventiviDaFatturare(db::Connection& c, long long idCliente);
// The statement of that list for a lookup: Id, Scelta (the text shown), Numero, Data, Cliente_Id; the customer's
// key is bound to ":cliente".
std::string SqlPreventiviDaFatturare();

// A contract row the invoice may import.
struct RigaContrattoDaFatturare {
    long long idx = 0;          // ContrattiRighe.IDX
    long long contratto = 0;    // ContrattiTestata.Id
    std::optional<long long> numero;
    std::optional<os::DateTime> data;
    std::optional<long long> numeroRiga;
    std::string scelta;  // " Num. Riga: 2 Data inizio:01/01/2026 data fine: 31/12/2026"
};
// The rows not invoiced of every contract of the customer, by contract date and number, then row number.
std::vector<RigaContrattoDaFatturare> RigheContrattoDaFatturare(db::Connection& c, long long idCliente);
// The statement of that list for a lookup: Scelta (the text shown), IDX, Id (the contract), Numero, Data,
// NumeroRiga; the customer's key is bound to ":cliente".
std::string SqlRigheContrattoDaFatturare();

// The options an import reads.
struct OpzioniImportazione {
    bool incrementaNumeroRiga = false;      // IncrementaNumeroRigaArticoli
    long long contoMerce = 0;               // conto_ID_Predefinito_su_FattureVendita_Merce
    long long contoSpeseTrasporto = 0;      // ..._SpeseTrasporto
    long long contoSpeseIncasso = 0;        // ..._SpeseIncasso
    bool storico = false;                   // the lines are archived (the invoice list is in history mode)
    OpzioniTotali totali;
    bool duplicaPrimaNota = false;
};
OpzioniImportazione LeggiOpzioniImportazione(db::Connection& c);

// The account of a copied line: the charge accounts for "S" and "T" lines (either case), else the article's own
// sales account when it has one (above 0), else the goods account.
long long ContoRigaImportata(const std::string& tipoRiga, std::optional<long long> contoArticolo,
                             const OpzioniImportazione& o);

struct EsitoImportazione {
    int righe = 0;          // lines copied, or removed by an undo
    int articoliMossi = 0;  // article lines whose quantity left or came back into stock
    std::string avviso;     // from the instalments, to be shown when not empty
};

// The quote's lines appended to the invoice (its earlier copies in the invoice replaced, their stock given
// back), each article line's quantity taken out of stock, the link written and the quote marked invoiced.
// sales::DocumentoNonCalcolabile when the invoice or the quote is not there, or the quote is invoiced elsewhere.
EsitoImportazione ImportaPreventivo(db::Connection& c, long long idFattura, long long idPreventivo,
                                    const OpzioniImportazione& o);
// The quote's lines out of the invoice with their stock given back, the link gone, the quote billable again.
EsitoImportazione AnnullaImportazionePreventivo(db::Connection& c, long long idFattura, long long idPreventivo,
                                                const OpzioniImportazione& o);
// The contract row copied into the invoice (no stock moves), linked, and marked invoiced by this invoice.
EsitoImportazione ImportaRigaContratto(db::Connection& c, long long idFattura, long long idxRiga,
                                       const OpzioniImportazione& o);
// The row's line out of the invoice, the link gone, the row billable again (Fatturato false, no Fattura_ID).
EsitoImportazione AnnullaImportazioneRigaContratto(db::Connection& c, long long idFattura, long long idxRiga,
                                                   const OpzioniImportazione& o);

// The messages of the import page.
inline constexpr const char* kSalvaFatturaPrimaDelPreventivo =
    "Attenzione è necessario salvare la fattura prima di inserirci i riferimenti al Preventivo";
inline constexpr const char* kSalvaFatturaPrimaDelContratto =
    "Attenzione è necessario salvare la fattura prima di inserirci i riferimenti al Contratto";

}  // namespace sales
