#pragma once
// The rules of contracts as plain functions: the number of a new contract and of a receipt, the delete of a
// contract with everything that hangs on it, the closed state that follows the rows, the filter of the contract
// list with its condition for the quick searches, the quick searches' statement and the customers whose payments
// are missing. Texts typed by the user are read as numbers and day/month/year dates, never pasted into SQL; each
// function that writes does so in one transaction.
#include <optional>
#include <string>
#include <vector>

#include "platform/db/parameters.h"
#include "platform/db/value.h"
#include "platform/os/datetime.h"

namespace db {
class Connection;
class Query;
}  // namespace db

namespace cemetery {

// --- Numbers -----------------------------------------------------------------------------------------------------

// The number of a new contract, read inside the caller's write transaction: one after the highest number ever
// given, archived and deleted contracts included; 1 for the first contract.
long long ProssimoNumeroContratto(db::Connection& c);
// Notes the number as given (inside the caller's transaction), so that deleting its contract does not free it.
void RegistraNumeroContratto(db::Connection& c, long long numero);

// The year a receipt number is counted in: the receipt's own date, the current year when it has none.
int AnnoRicevuta(const db::Value& dataRicevuta, int annoCorrente);
// The next receipt number of that year: one after the highest of the receipts dated in it, over all contracts.
long long ProssimoNumeroRicevuta(db::Connection& c, int anno);

// --- Delete ------------------------------------------------------------------------------------------------------

struct EliminazioneContratto {
    bool eliminato = false;
    // Why the contract was kept (caption "Messaggio di avviso"); empty when it went.
    std::string motivo;
    int righe = 0;          // rows deleted
    int articoliMossi = 0;  // articles whose stock took a row's quantity back
};
// Deletes the contract, its rows (each article row's quantity back to stock) and its deceased links in one
// transaction. Refused, with nothing changed, while an invoice holds one of its rows; a database error leaves
// everything as it was and reaches the caller.
EliminazioneContratto EliminaContratto(db::Connection& c, long long id);

// --- Closed state ------------------------------------------------------------------------------------------------

// A contract is closed exactly when none of its rows is open; one without rows is closed. Each value is a row's
// Chiuso (null counts as open).
bool ChiusoDaRighe(const std::vector<db::Value>& chiusiDelleRighe);
// The closed state of the contract from its stored rows.
bool ChiusoInArchivio(db::Connection& c, long long id);
// The current header of the query gets the closed state of its stored rows (rows being edited on screen are
// neither read nor stored), posted with SalvaRecord. Returns the state; false and nothing done without a header.
bool AggiornaChiusuraContratto(db::Query& testata);

// --- The contract list's filter ------------------------------------------------------------------------------------

struct FiltroContratti {
    std::string dallaData, allaData;  // the date boxes as they read
    std::string numero;               // the number box as typed
    std::optional<long long> cliente;
    std::optional<long long> defunto;
    // With `defunto`: the contracts that name him (ContrattiDelDefunto).
    std::vector<long long> contrattiDelDefunto;
};

enum class CasellaContratti { Nessuna, DallaData, AllaData, Numero };

struct CondizioniContratti {
    std::string filtro;      // over the columns of ContrattiTestata, dates day/month/year
    std::string condizione;  // SQL over ContrattiTestata's columns named with their table, dates month/day/year
    // Why the boxes cannot be used, and which one: then neither text is made.
    std::string messaggio;
    CasellaContratti casella = CasellaContratti::Nessuna;
};
// A date box counts when it holds a whole day/month/year date (a two-digit year is ignored); the to-date takes in
// the whole day. The number must be a whole number; "*" or nothing leaves it out. A deceased in no contract gives
// an empty list whatever the rest says.
CondizioniContratti CondizioniDelFiltro(const FiltroContratti& f);
// The contracts that name the deceased.
std::vector<long long> ContrattiDelDefunto(db::Connection& c, long long defunto);

// --- Quick searches ----------------------------------------------------------------------------------------------

struct RicercaVeloce {
    std::string condizioneContratti;  // the contract list's condition
    std::string note, indirizzo;      // words of the row's notes and of the customer's address
    std::string anno;                 // the year in which the row's period ends
    std::string dallaData, allaData;  // the payment-date boxes
};

enum class CasellaRicerca { Nessuna, Anno, DallaData, AllaData };

struct StatementRicerca {
    std::string sql;
    db::Parameters parametri;  // the values of the statement's parameters
    std::string messaggio;
    CasellaRicerca casella = CasellaRicerca::Nessuna;
};
// The statement of the rows found, or why the boxes cannot be used.
StatementRicerca SqlRicercheVeloci(const RicercaVeloce& r);

// --- Missing payments --------------------------------------------------------------------------------------------

// A row of a contract of a customer not cancelled; a contract without rows gives one with no payment date.
struct RigaPagamento {
    long long cliente = 0;
    long long numeroContratto = 0;
    std::optional<os::DateTime> dataPagamento;
};
struct PagamentoMancante {
    long long cliente = 0;
    std::optional<os::DateTime> ultimaDataPagamento;
    long long contrattoNumero = 0;
    friend bool operator==(const PagamentoMancante&, const PagamentoMancante&) = default;
};
// The customers, in the order they first appear, whose last payment over all rows of all their contracts is
// older than the current year, or who never paid a row: with that date and the contract that holds it (the
// highest-numbered of their contracts when nothing was paid). A row's payment date counts whatever the row's or
// the contract's closed or archived state.
std::vector<PagamentoMancante> PagamentiMancanti(const std::vector<RigaPagamento>& righe, int annoCorrente);
// Replaces the workstation's rows of TempPagamentiMancanti with the customers above, in one transaction; the
// number of rows written.
int RegistraPagamentiMancanti(db::Connection& c, const std::string& nomeComputer, int annoCorrente);

}  // namespace cemetery
