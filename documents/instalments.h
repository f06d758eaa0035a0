#pragma once
// The instalments (due dates) of a sales invoice and its cash-book rows, from the invoice and its payment method.
// Regeneration (mode 0, a payment method or customer chosen) and update (mode 1, after the totals changed) never
// lose a paid instalment: regeneration keeps the paid ones with their payments and cash-book rows and splits
// what is left; update never turns a paid instalment unpaid and leaves its amount; the instalments of one split
// add up to the amount they split, the last taking the rounding remainder.
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/os/datetime.h"

namespace db {
class Connection;
class Parameters;
}

namespace sales {

// A document a rule cannot compute; what() is the text the user is to see.
class DocumentoNonCalcolabile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ModoScadenze { Rigenera = 0, Aggiorna = 1 };

// The row of ModPagamento.
struct ModalitaPagamento {
    int numeroScadenze = 0;  // 0: immediate payment
    std::array<int, 12> giorni{};  // GG1Scadenza ... GG12Scadenza
    bool fineMese = false, annoCommerciale = false, fineMeseInizio = false;
};

// The invoice's values the instalments read.
struct DocumentoScadenze {
    long long id = 0;
    // A customer credit note: instalments "N", its own cash-book row "2" in Entrata and its payments in Uscita,
    // the texts of a credit note.
    bool notaCredito = false;
    std::optional<long long> num;
    std::optional<std::string> serie;
    std::optional<os::DateTime> data;  // start of the due dates; today when missing
    long long clienteId = 0, bancaId = 0, modPagamentoId = 0;
    double daPagare = 0;  // ImportoDaPagare of the header
};

// A cash-book row of a document or of one of its instalments: the party's column ("Cliente_id",
// "Fornitore_id") and key, the document's payment method, bank and key, the row's date.
struct RigaPrimaNotaDocumento {
    std::string colonnaSoggetto;
    long long soggettoId = 0, modPagamentoId = 0, bancaId = 0, documentoId = 0;
    std::optional<os::DateTime> data;
};
// Writes the cash-book row `condizione` finds (the first one, else a new one), its ":Nome" parameters bound to
// `valori`; returns its key.
long long ScriviRigaPrimaNota(db::Connection& c, const std::string& condizione, const db::Parameters& valori,
                              const RigaPrimaNotaDocumento& r, const std::string& operazione, const char* tipo,
                              const char* lato, double importo, long long scadenzaId);

// An instalment row already stored, in the order DataScadenza, Numero.
struct RataEsistente {
    long long id = 0;
    int numero = 0;
    os::DateTime dataScadenza;
    double importo = 0;
    bool pagato = false;
};

// An instalment to write: an existing row rewritten (id) or a new one.
struct Rata {
    std::optional<long long> id;
    int numero = 0;
    os::DateTime dataScadenza;
    double importo = 0;
    bool pagato = false;
    std::optional<os::DateTime> dataPagamento;  // written only for an immediate payment
    bool pagamentoImmediato = false;            // N = 0: paid on the document date, with its cash-book row
    std::string operazione;
};

struct PianoScadenze {
    std::vector<long long> daEliminare;  // instalment rows to delete (regeneration)
    std::vector<long long> mantenute;    // paid rows kept as they are
    std::vector<Rata> rate;              // rows to write
    std::string testoDocumento;          // Operazione of the document's own cash-book row
    double importoDocumento = 0;         // its amount (Uscita)
    std::string avviso;                  // what the user is told (paid instalments kept), empty when nothing
};

// The amount in n parts of ArrotondaEuro(totale / n) cents, the last part taking what remains; one part for n < 2.
std::vector<double> RipartisciImporto(double totale, int n);

// The texts of the document's cash-book row, of instalment k, and of an immediate payment, cut to 198 characters
// when longer than 199.
std::string TestoDocumentoFattura(const DocumentoScadenze& d);
std::string TestoRataFattura(int k, const DocumentoScadenze& d);
std::string TestoPagamentoFattura(const DocumentoScadenze& d);

// Due date of instalment k (1-based) from the start date.
os::DateTime DataScadenzaRata(os::DateTime inizio, const ModalitaPagamento& m, int k);

// What a generation writes, from the document, its payment method and its stored instalments.
PianoScadenze PianificaScadenzeFattura(ModoScadenze modo, const DocumentoScadenze& d, const ModalitaPagamento& m,
                                       const std::vector<RataEsistente>& esistenti, os::DateTime oggi);

struct EsitoScadenze {
    std::string avviso;  // to be shown when not empty
    std::optional<long long> finanziaDocumento;  // the document's own cash-book row
};

// Reads the invoice, its payment method and its instalments, and writes the plan in one transaction: the
// instalments and, with duplicaPrimaNota, the document's cash-book row and that of an immediate payment.
// Throws DocumentoNonCalcolabile, before writing anything, for an invoice without payment method or whose payment
// method no longer exists.
EsitoScadenze GeneraScadenzeEPrimaNotaFattura(db::Connection& c, long long idFattura, ModoScadenze modo,
                                              bool duplicaPrimaNota, bool notaCredito = false);

// The same for a customer credit note.
inline EsitoScadenze GeneraScadenzeEPrimaNotaNotaCredito(db::Connection& c, long long idNota, ModoScadenze modo,
                                                         bool duplicaPrimaNota) {
    return GeneraScadenzeEPrimaNotaFattura(c, idNota, modo, duplicaPrimaNota, true);
}

// The payment method emptied, in one transaction: the document's instalments still owed go, with any cash-book row
// and cumulative-payment choice of theirs; the paid ones stay with their payments. Returns how many stay.
int EliminaScadenzeNonPagate(db::Connection& c, long long idDocumento);
// What the user is told of the paid instalments that stayed (n > 0).
std::string AvvisoRatePagateMantenute(int n, bool notaCredito);
// A document deleted: all its cash-book rows, its instalments and any workstation's choice of them for a cumulative
// payment go, in the caller's transaction.
void EliminaScadenzeEPrimaNota(db::Connection& c, long long idDocumento);

}  // namespace sales
