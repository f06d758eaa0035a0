#pragma once
// The notices to customers: which customers the wizard's filters choose, and the chosen ones stored for this
// workstation's print.
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace agenda {

// The wizard's second step as the user left it; a key of 0 or less is no choice.
struct FiltriAvvisi {
    long long pagamento = 0;
    long long categoria = 0;
    long long comune = 0;
    // The province shown in its list (its code), empty for none.
    std::string provincia;
    // A pattern the note begins with; "*" matches any text.
    std::string note;
    bool pubblicaAmministrazione = false;
    bool pagamentoEffettuato = false;
    // The instalment due-date boxes as typed (day/month/year, masked).
    std::string daData, aData;
};

struct ClienteAvviso {
    long long id = 0;
    std::string nominativo;
};

struct EsitoAvvisi {
    std::vector<ClienteAvviso> clienti;
    // Why the filters cannot be used (a date typed in part or no such day); the customers are then empty.
    std::string errore;
};

// The customers not cancelled, with a name shown in lists, that pass every filter, each once, by name. The keys
// and dates are written by the program; the province and the note are compared with the rows read, so that no
// typed or stored text becomes part of a statement.
EsitoAvvisi ClientiPerAvvisi(db::Connection& connessione, const FiltriAvvisi& filtri);

// A LIKE match as the archive makes it: letters of either case alike, "*" and "%" any text (empty included).
bool CorrispondeModello(const std::string& testo, const std::string& modello);

// This workstation's chosen customers replaced with these, in one transaction.
void RegistraClientiAvvisi(db::Connection& connessione, const std::string& computer,
                           const std::vector<long long>& clienti);

}  // namespace agenda
