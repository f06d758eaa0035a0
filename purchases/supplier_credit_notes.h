#pragma once
// The rules of supplier credit notes (fattura with Carico and FattNota true, lines in NotaCreditoCaricoRighe):
// the list's filter, a new numbered note, its delete, a line added, saved and deleted with its stock, the link to
// a purchase invoice and the copy of that invoice's lines. Every write is one transaction; the totals and the
// instalments are the purchase documents' own (purchase_money.h, TipoAcquisto::NotaCredito).
#include <functional>
#include <optional>
#include <string>

#include "platform/os/datetime.h"
#include "purchases/purchase_rows.h"

namespace db {
class Connection;
class Query;
}  // namespace db

namespace purchases {

// The list's filter controls as typed: the supplier's number (a prefix), the registration number, the four date
// masks (dd/mm/yyyy), the chosen supplier.
struct CriteriNoteCreditoFornitori {
    std::string numero, progressivo, daData, aData, daDataRegistrazione, aDataRegistrazione;
    std::optional<long long> fornitore;
};
// The filter joined with " and " in that order; empty when nothing is asked. An empty box or "*" asks nothing,
// nor does a date mask not typed to its end; a registration number that is not a whole number, or a date that
// is not a day, lets no note through.
std::string FiltroNoteCreditoFornitori(const CriteriNoteCreditoFornitori& k);

// The options the notes read.
struct OpzioniNotaCreditoFornitore {
    bool duplicaPrimaNota = false;             // DuplicaFatturazioneInPrimaNota
    bool numerazioneUnica = false;             // NumerazioneUnicaNoteCredito
    std::optional<long long> bancaId, modPagamentoId;  // Bank_ID, Carico_ModPagamento_Id
    std::optional<double> aliquotaIva;         // AliquotaIva, of a new line
    std::optional<long long> ivaId;            // Iva_Id
    // conto_ID_Predefinito_su_NoteCreditoAcquisto_Merce, _SpeseIncasso, _SpeseTrasporto
    std::optional<long long> contoMerce, contoSpeseIncasso, contoSpeseTrasporto;
};
OpzioniNotaCreditoFornitore LeggiOpzioniNotaCreditoFornitore(db::Connection& c);

// A new note numbered after the highest ProgressivoCarico of the non-archived notes (of every purchase document
// with the shared numbering), dated today, with the options' bank and payment method; `completa` sets the table's
// defaults before it is stored; then its instalments generated. One write transaction, so that two workstations
// never take the same number.
EsitoNuovaFatturaCarico CreaNotaCreditoFornitore(db::Connection& c, bool storico, os::DateTime oggi,
                                                 const OpzioniNotaCreditoFornitore& o,
                                                 const std::function<void(db::Query&)>& completa = {});

// The note with its cash-book rows, instalments and lines, the stock its stocked lines took out given back; all
// or nothing. False when there is no such note (nothing is deleted).
bool EliminaNotaCreditoFornitore(db::Connection& c, long long idNota);
// The same but the header itself, which the caller deletes in the same transaction.
bool EliminaContenutoNotaCreditoFornitore(db::Connection& c, long long idNota);

// "Attenzione il Numero Progressivo (Numero:n) è già presente in altri k Record." when other supplier credit notes
// (every purchase document, with the shared numbering) registered in the same year carry the number.
std::optional<std::string> AvvisoProgressivoNotaGiaUsato(db::Connection& c, long long idNota, long long progressivo,
                                                         os::DateTime dataRegistrazione, bool numerazioneUnica);
inline constexpr const char* kTitoloProgressivoGiaUsato =
    "Attenzione si è inserito un numero progressivo già presente in archivio";

// A free line "Articolo da inserire" (kind "A"): quantity 1 at 1, the default VAT rate with the total that rate
// gives, the default goods account; numbered after the note's lines; its key.
long long AggiungiRigaNotaCreditoFornitore(db::Connection& c, long long idNota, const OpzioniNotaCreditoFornitore& o,
                                           os::DateTime oggi);

// A line as the line editor holds it; the article and the kind are the stored line's own.
struct RigaNotaCreditoFornitore {
    long long id = 0;
    std::optional<long long> numeroRiga;
    std::string codice, descrizione, note;
    std::optional<double> quantita;
    double valoreUnitario = 0;
    double sconti[4] = {0, 0, 0, 0};
    std::optional<long long> ivaId;
    double aliquotaIva = 0;
    std::optional<long long> contoId;
};

// Saves the line with its amounts (the taxable amount unrounded, the total to cents, at the exact VAT rate), takes
// out of stock the change of quantity of a stocked article line (kinds "N" and "n"), and recomputes the note's
// totals and instalments: one transaction. Refused, with nothing written, without a quantity
// (kMancaQuantita) or with a discount of 100 % or more (kScontoTroppoAlto).
EsitoRigaCarico SalvaRigaNotaCreditoFornitore(db::Connection& c, const RigaNotaCreditoFornitore& r,
                                              bool duplicaPrimaNota);

// Deletes the line, gives back to stock what it took out and recomputes the note: one transaction.
EsitoCarico EliminaRigaNotaCreditoFornitore(db::Connection& c, long long idRiga, bool duplicaPrimaNota);

// "Trova Fattura": the invoices of the supplier, most recently registered first.
inline constexpr const char* kScegliFornitore =
    "Attenzione E' necessario scegliere il Fornitore prima di poter proseguire";
// The supplier's key is its ":fornitore" parameter.
std::string SqlFattureAcquistoFornitore();
// The note's reference to that purchase invoice (its key, number and date), written alone: the rest of the header
// stays as stored. False when the invoice is not there.
bool ScriviFatturaRiferimento(db::Connection& c, long long idNota, long long idFattura);

inline constexpr const char* kScegliFattura =
    "Attenzione E' necessario trovare e scegliere una fattura prima di poterne importare le righe";
inline constexpr const char* kImportazioneRiuscita = "Importazione avvenuta con successo !";
inline constexpr const char* kFatturaSenzaRighe =
    "Attenzione la fattura di riferimento non ha righe da importare: nessuna riga è stata copiata";

struct EsitoImportazioneRighe {
    int righe = 0;          // lines copied
    std::string messaggio;  // what the user is told
    std::string avviso;     // from the instalments, when not empty
};
// "Importa Righe": the lines of the referenced invoice (not its stock-unload rows) copied into the note in place of
// earlier copies of the same invoice, the stock moved as the copied lines ask, and the totals and instalments
// recomputed; one transaction. Without a reference nothing is written (kScegliFattura).
EsitoImportazioneRighe ImportaRigheDaFattura(db::Connection& c, long long idNota, const OpzioniNotaCreditoFornitore& o);

}  // namespace purchases
