#pragma once
// A customer credit note and the sales invoice it refers to: the reference chosen among the customer's invoices,
// and the invoice's lines copied into the note, their quantities back into stock, the totals recomputed.
#include <optional>
#include <string>

#include "platform/os/datetime.h"
#include "sales/invoice_recalc.h"

namespace db {
class Connection;
class Query;
}  // namespace db

namespace sales {

// The customer's sales invoices, archived and unnumbered ones included, oldest first, with the columns the search
// list shows (ID, Data, Numero, SerieFatturazione, TotaleFattura).
// The customer is its ":cliente" parameter.
std::string SqlFattureDelCliente();
// … with the customer's key written in the statement.
std::string SqlFattureDelCliente(long long clienteId);

// The reference columns of the note (NCFattIDRif, NCFattNumRif, NCFattDataRif, NCFatSerieRif) from the chosen row
// of that list; the caller posts the note.
void ScriviFatturaRiferimento(db::Query& nota, db::Query& fatturaScelta);

// The accounts of the options for credit-note lines.
struct ContiNotaCredito {
    long long merce = 0;           // conto_ID_Predefinito_su_NoteCreditoVendita_Merce
    long long speseIncasso = 0;    // ..._SpeseIncasso
    long long speseTrasporto = 0;  // ..._SpeseTrasporto
};

// The account of an imported line by its kind: collection and transport charges ("S", "T", either case) the
// options' accounts; any other line its article's credit-note account (`contoArticolo`: that of the article when it
// exists and is not cancelled), when 1 or more, else the goods account.
long long ContoRigaImportata(const std::string& tipoRiga, std::optional<long long> contoArticolo,
                             const ContiNotaCredito& conti);

// The Note of an imported line: " Fattura numero: <n> Serie: <s> Data: <date>" (the date alone without a time).
std::string NotaRigaImportata(const std::string& numero, const std::string& serie, std::optional<os::DateTime> data);

// Moves the article's stock by a whole quantity on the connection (inside the caller's transaction): only a line
// of kind "N" with a quantity and an existing article moves it. True when the stock changed.
bool MuoviGiacenzaArticolo(db::Connection& c, long long articolo, int direzione, const std::string& tipoRiga,
                           double quantita);

struct OpzioniImportazione {
    ContiNotaCredito conti;
    bool incrementaNumeroRiga = false;  // IncrementaNumeroRigaArticoli: new lines numbered after the existing ones
    OpzioniTotali totali;
    bool duplicaPrimaNota = false;
};

inline const char* const kImportazioneRiuscita = "Importazione avvenuta con successo !";
inline const char* const kFatturaSenzaRighe =
    "Attenzione: la fattura di riferimento non ha righe, nessuna riga è stata importata.";
inline const char* const kMancaFatturaRiferimento =
    "Attenzione E' necessario trovare e scegliere una fattura prima di poterne importare le righe";

struct EsitoImportazione {
    int rimosse = 0;        // lines of earlier imports removed
    int importate = 0;      // lines copied from the invoice
    std::string messaggio;  // kImportazioneRiuscita, or kFatturaSenzaRighe
    std::string avviso;     // from the instalments, to be shown too when not empty
};

// "Importa Righe", in one transaction: the note's lines imported earlier (from this or an earlier reference) go,
// their quantities taken off stock again; each line of the referenced invoice is copied with its quantity put back
// into stock; the note's totals and instalments are recomputed. Lines added by hand stay. Throws
// DocumentoNonCalcolabile (kMancaFatturaRiferimento), changing nothing, when the note refers to no invoice.
EsitoImportazione ImportaRigheFattura(db::Connection& c, long long idNota, const OpzioniImportazione& o);

}  // namespace sales
