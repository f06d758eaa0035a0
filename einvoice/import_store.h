#pragma once
// The storing of a received FatturaPA file read by import_read.h: the supplier found, created or updated, and one
// purchase invoice or supplier credit note per body with its lines, VAT rows, payment method and instalments.
// Each file is one transaction: it is stored whole, or nothing of it is and the reason is given.
#include <functional>
#include <string>
#include <vector>

#include "einvoice/import_read.h"

namespace db {
class Connection;
}

namespace einvoice {

inline constexpr const char* DomandaNonIndirizzato =
    "Attenzione ! Il documento non è indirizzato a questa azienda ! Il codice sdi, la Pec del destinatario, la "
    "partita iva, il codice fiscele non corrispondono a quelli dell'azienda! Vuoi importare ugualmente il "
    "documento ?";
inline constexpr const char* TermineImportazione = "Termine importazione documento";

struct EsitoImportazione {
    bool riuscito = false;           // false: nothing of the file was stored, `errore` says why
    std::string errore;
    bool fermatoDallUtente = false;  // the "not addressed to this company" question answered No
    long long fornitoreId = 0;
    std::vector<long long> documenti;  // fattura keys written, in body order
    std::vector<long long> duplicati;  // fattura keys found already imported
    std::vector<std::string> avvisi;   // what was cut, left out or not imported
};

// Stores one file read. `chiedi` answers the question of a file not addressed to this company (true: import it
// all the same). `postazione` names this workstation in the work tables.
EsitoImportazione ImportaFileRicevuto(db::Connection& c, const FileRicevuto& file, const std::string& postazione,
                                      const std::function<bool(const std::string&)>& chiedi);

// The closing message of a run: the fixed text, then what the run did not store and why.
std::string MessaggioFinale(const EsitoImportazione& esito);

// The text of a VAT row the import adds for a zero rate of the given nature.
std::string DescrizioneNatura(const std::string& natura);

}  // namespace einvoice
