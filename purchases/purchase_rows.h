#pragma once
// The writes of purchase invoices: a new numbered invoice, a saved or deleted line with its stock and its
// article's prices, a deleted invoice with everything that hangs on it, and the duplicate checks. Each write is
// one transaction.
#include <functional>
#include <optional>
#include <string>

#include "platform/os/datetime.h"
#include "purchases/purchase_money.h"

namespace db {
class Connection;
class Query;
}

namespace purchases {

// What decides the registration number and the defaults of a new purchase invoice.
struct NuovaFatturaCarico {
    bool storico = false;  // history mode: archived, numbered and dated within annoStorico
    int annoStorico = 0;
    bool numerazioneUnicaNoteCredito = false;  // supplier credit notes share the sequence
    std::optional<long long> bancaId, modPagamentoId;  // the options Bank_ID and Carico_ModPagamento_Id
    os::DateTime oggi;
    // A supplier credit note: numbered after the non-archived notes (after every purchase document with the
    // shared numbering), also in history mode.
    bool notaCredito = false;
};

struct EsitoNuovaFatturaCarico {
    long long id = 0;
    long long progressivo = 0;
    std::string avviso;  // from its instalments, to be shown when not empty
};

// The next ProgressivoCarico within the caller's transaction: after the highest of the non-archived purchase
// documents (of the history year, in history mode).
long long ProssimoProgressivoCarico(db::Connection& c, const NuovaFatturaCarico& n);

// Numbers and stores a new purchase invoice and generates its instalments, in one write transaction, so that two
// workstations never take the same number. `predefiniti` puts the record defaults into the new row before it is
// stored; they win over the number's defaults.
EsitoNuovaFatturaCarico CreaFatturaCarico(db::Connection& c, const NuovaFatturaCarico& n, bool duplicaPrimaNota,
                                          const std::function<void(db::Query&)>& predefiniti = {});

// Deletes the invoice with its cash-book rows, instalments and lines, taking out of stock what its stocked lines
// loaded; all or nothing.
void EliminaFatturaCarico(db::Connection& c, long long idFattura);

// The list's filter boxes, as typed.
struct CriteriCarico {
    std::string numero, daData, aData, daDataRegistrazione, aDataRegistrazione, fornitore;
};
// The list's filter: the invoice number's and the supplier's beginnings (apostrophes doubled; empty or "*" asks
// nothing) and the four dates, each only once typed to its end, joined with " and " in the order number, from
// date, to date, from and to registration date, supplier. A date that is not a day lets no invoice through.
std::string FiltroCarico(const CriteriCarico& k);

// A line as the editor holds it.
struct RigaCaricoDaSalvare {
    std::optional<long long> id;  // absent for a line not stored yet
    long long fatturaId = 0;
    std::optional<long long> numeroRiga;
    std::string codice, descrizione;
    std::optional<double> quantita;
    double valoreUnitario = 0;
    double sconti[4] = {0, 0, 0, 0};
    std::optional<long long> ivaId;
    double aliquotaIva = 0;
    std::string reparto;
    bool omaggio = false;
    std::optional<long long> contoId;
    std::optional<long long> articoloId;
    std::string tipoRiga;
};

struct OpzioniRigaCarico {
    bool aggiornaPrezzi = false;         // AggiornaPrezzi_FatturaAcquisto
    bool aggiornaDataInserimento = false;  // AggiornaDataInserimento_DocumentiAcquisto
    bool duplicaPrimaNota = false;        // DuplicaFatturazioneInPrimaNota
};

struct EsitoRigaCarico {
    std::string rifiuto;  // why nothing was saved; empty when saved
    long long id = 0;
    double totaleImponibile = 0, prezzoCompleto = 0;
    std::string avviso;  // from the invoice's instalments
};

inline constexpr const char* kMancaQuantita = "Attenzione manca la quantità";
inline constexpr const char* kScontoTroppoAlto = "Attenzione uno sconto del 100% o più non è ammesso";

// What a new free line of a purchase invoice takes from the options.
struct OpzioniRigaLibera {
    std::optional<double> aliquotaIva;  // AliquotaIva
    std::optional<long long> ivaId;      // Iva_ID
    std::optional<long long> contoId;    // conto_ID_Predefinito_su_FattureAcquisto_Merce
};
OpzioniRigaLibera LeggiOpzioniRigaLibera(db::Connection& c);

// A new free line ("Descrizione Articolo", code "Codice Art", kind "A"): numbered after the invoice's lines, dated
// as the invoice (today without a date), quantity 1 at 1, the default VAT with its total; its key. The invoice's
// totals are not touched: the line editor's save recomputes them.
long long AggiungiRigaCaricoLibera(db::Connection& c, long long idFattura, const std::optional<os::DateTime>& data,
                                   const OpzioniRigaLibera& o, os::DateTime oggi);

// A line's taxable amount (not rounded) and VAT-inclusive total (to cents), at its exact VAT rate: what the line
// editor shows while typing and what the save stores.
struct ImportiRigaCarico {
    double totaleImponibile = 0, prezzoCompleto = 0;
};
ImportiRigaCarico CalcolaImportiRigaCarico(double quantita, double valoreUnitario, const double sconti[4],
                                           double aliquotaIva);

// Saves the line with its amounts, moves its article's stock by the change of quantity (kinds "N" and "n") in one
// statement, updates the article's purchase and sale prices and entry date under the options (kinds "N" and
// "D"), and recomputes the invoice: one transaction.
EsitoRigaCarico SalvaRigaCarico(db::Connection& c, const RigaCaricoDaSalvare& r, const OpzioniRigaCarico& o);

// Deletes the line, takes out of stock what it loaded and recomputes the invoice: one transaction.
EsitoCarico EliminaRigaCarico(db::Connection& c, long long idRiga, bool duplicaPrimaNota);

// The unit value from the VAT-inclusive total, or from the taxable amount; nullopt for a discount of 100 or more.
std::optional<double> ValoreUnitarioDaTotale(double quantita, double totale, double aliquotaIva, const double sconti[4]);
std::optional<double> ValoreUnitarioDaImponibile(double quantita, double imponibile, const double sconti[4]);

// "Attenzione il Numero Progressivo (Numero:n) è già presente in altri k Record." when other purchase documents
// registered in the same year (or, without a registration date, without one) carry the number.
std::optional<std::string> AvvisoProgressivoGiaUsato(db::Connection& c, long long idFattura, long long progressivo,
                                                     const std::optional<os::DateTime>& dataRegistrazione);
// "Attenzione la data ed il Numero di Fattura:n è già presente in altri k Record." for another purchase document
// (invoice or credit note, of any supplier) with the same number and date.
std::optional<std::string> AvvisoNumeroFatturaGiaPresente(db::Connection& c, long long idFattura,
                                                          const std::string& numero, os::DateTime data);
// "Attenzione la fattura n è già presente in altri k Record." for the same supplier, number and date.
std::optional<std::string> AvvisoFatturaFornitoreGiaPresente(db::Connection& c, long long idFattura,
                                                             const std::string& numero, os::DateTime data,
                                                             long long fornitoreId);

}  // namespace purchases
