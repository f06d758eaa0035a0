#pragma once
// The recomputation that follows every change of an invoice's lines: the totals from the stored lines written
// into the header, and the instalments and cash-book rows brought up to date, in one transaction.
#include <string>

#include "documents/totals.h"

namespace db {
class Connection;
}

namespace sales {

struct EsitoRicalcolo {
    TotaliFattura totali;
    std::string avviso;  // from the instalments (paid ones kept, no payment method ...), to be shown when not empty
};

// Reads the invoice's lines (with the nature of their VAT rate) and header, writes TotImponibile, TotImposta,
// RitenutaAcconto, MarcaBolloVirtuale, ImportoMarcaBollo and TotFattura, and updates the instalments (mode 1).
// An invoice whose instalments cannot be computed keeps its new totals; the reason is in `avviso`.
EsitoRicalcolo RicalcolaTotaliFattura(db::Connection& c, long long idFattura, const OpzioniTotali& opzioni,
                                      bool duplicaPrimaNota);

// The same for a customer credit note from its lines (NotaCreditoRighe): one rule for every recomputation of a
// note (after a line is saved or deleted, and after lines are imported from an invoice), so the totals of one note
// never depend on which of them ran last; its instalments are those of a credit note.
EsitoRicalcolo RicalcolaTotaliNotaCredito(db::Connection& c, long long idNota, const OpzioniTotali& opzioni,
                                          bool duplicaPrimaNota);

}  // namespace sales
