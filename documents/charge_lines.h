#pragma once
// The charge lines a document may carry (transport and collection), read from the options and appended as any
// new line is.
#include <string>

#include "documents/line_tables.h"
#include "platform/os/datetime.h"

namespace db {
class Connection;
}

namespace sales {

enum class Spesa { Trasporto, Incasso };

// The options a charge line reads.
struct OpzioniSpese {
    bool trasportoPercentuale = false;  // SpeseTrasporto_Percentuale
    int percentualeTrasporto = 0;       // SpeseTrasporto_Percentuale_Valore
    double speseTrasporto = 0;          // Spese_di_Trasporto, VAT included
    double speseIncasso = 0;            // Spese_di_Incasso, VAT included
};
OpzioniSpese LeggiOpzioniSpese(db::Connection& c);

// What a charge line holds, quantity 1 and no discount at the default VAT rate.
struct ValoriRigaSpesa {
    std::string descrizione;  // "Spese di Trasporto", "Spese di Incasso"
    std::string tipoRiga;     // "T", "S"
    double valoreUnitario = 0;
    double valoreTotale = 0;
};
// A transport charge as a percentage is that share of the document's taxable total, with its VAT; otherwise
// the charge is the options' amount with VAT included, its price worked back from it.
ValoriRigaSpesa RigaSpesa(Spesa s, const OpzioniSpese& o, double aliquotaIva, double totImponibile);

// The charge line appended to the document, dated and numbered as every new line; its key.
long long AggiungiRigaSpesa(db::Connection& c, const TabellaRighe& t, const DocumentoRighe& d, Spesa s,
                            const OpzioniRighe& o, const OpzioniSpese& spese, double totImponibile,
                            os::DateTime oggi);

}  // namespace sales
