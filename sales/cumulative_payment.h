#pragma once
// Several unpaid instalments of one customer or supplier paid together. The choice is kept per workstation in
// TempFatturaScadenzeCumulativo (NomeComputer); the instalments' flag TemporaneaSelezionata follows it. What one
// workstation chooses, clears or pays never touches the choice of another.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/os/datetime.h"

namespace sales {

enum class LatoPagamento { Cliente, Fornitore };

// The instalment list: the unpaid instalments of the party's sales invoices (customer) or purchase invoices (supplier),
// credit notes left out, without the ones this workstation (the ":computer" parameter) has chosen; by due date.
// The party is its ":parte" parameter.
std::string sqlScadenzeDaPagare(LatoPagamento lato);
// … with the party's key written in the statement.
std::string sqlScadenzeDaPagare(LatoPagamento lato, long long idParte);

// The payment list: the instalments chosen by this workstation, the ":computer" parameter.
std::string sqlScadenzeInPagamento();

// Forgets this workstation's choice (its rows, and the flag of instalments no other workstation has chosen).
void azzeraSelezione(db::Connection& c, const std::string& computer);
// Chooses the instalments (by FatturaScadenze.Id) for this workstation; one already chosen here is skipped.
void scegliScadenze(db::Connection& c, const std::string& computer, const std::vector<long long>& scadenze);
// Gives back the instalments (by FatturaScadenze.Id) this workstation had chosen.
void togliScadenze(db::Connection& c, const std::string& computer, const std::vector<long long>& scadenze);

// The three running totals, each brought to cents.
struct TotaliPagamento {
    double daPagare = 0;     // the instalment list when it was opened, or after the last payment
    double inPagamento = 0;  // the chosen instalments
    double residuo = 0;      // daPagare - inPagamento
};
TotaliPagamento totaliIniziali(const std::vector<double>& importi);
TotaliPagamento conAggiunta(TotaliPagamento t, double importo);
TotaliPagamento conTolta(TotaliPagamento t, double importo);

struct DatiPagamento {
    os::DateTime data;
    std::optional<long long> modPagamento;  // none: each instalment keeps its own
    std::optional<long long> banca;         // none: each instalment keeps its own
    std::string dettagli;
};

// An instalment of the choice that is paid already (by another workstation) or no longer exists.
struct ScadenzaNonPagabile : std::runtime_error {
    using std::runtime_error::runtime_error;
};
inline constexpr const char* scadenzaGiaPagata =
    "Attenzione una delle scadenze in pagamento risulta già pagata o eliminata: nessun pagamento è stato registrato.";

// Pays every instalment this workstation has chosen, in one transaction: each marked paid with the date, the method and
// bank when given, and the details; with `duplicaInPrimaNota` each gets its own cash-book row (new, or its existing one
// rewritten), linked both ways. Then this workstation's choice is emptied. On any failure (ScadenzaNonPagabile, or the
// archive's error) nothing is written. Returns how many instalments were paid.
int pagaScadenze(db::Connection& c, const std::string& computer, const DatiPagamento& dati, bool duplicaInPrimaNota);

}  // namespace sales
