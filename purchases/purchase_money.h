#pragma once
// The money of a purchase invoice: its totals from its lines, and its instalments (Tipo "C") with their cash-book
// rows (the document row "3" in Entrata, a payment on receipt "C" in Uscita). The instalments follow the rules of
// the sales invoices: a paid instalment is never lost nor turned unpaid, one split adds up to its amount.
#include <optional>
#include <string>
#include <vector>

#include "documents/instalments.h"

namespace db {
class Connection;
}

namespace purchases {

// The two purchase documents of table fattura (Carico true): the invoice (FattNota false: lines in Movimenti by
// Fattura_ID, instalments "C", its own cash-book row "3" in Entrata, payments on receipt in Uscita) and the
// supplier credit note (FattNota true: lines in NotaCreditoCaricoRighe by NotaCredito_ID, instalments "B", its own
// row "4" in Uscita, refunds on the spot in Entrata).
enum class TipoAcquisto { Fattura, NotaCredito };

// One line of a purchase invoice as the totals read it. A line without quantity adds nothing.
struct RigaCarico {
    std::optional<double> quantita;  // Um
    double prezzo = 0;               // ValoreUnitario
    double sconti[4] = {0, 0, 0, 0};  // Sconto .. Sconto4, one after the other
    double aliquotaIva = 0;          // as stored: 10.5 stays 10.5
};

struct TotaliCarico {
    double totImponibile = 0;
    double totImposta = 0;
    double totFattura = 0;  // taxable + VAT - withholding + stamp, the last two as the user typed them
};

TotaliCarico CalcolaTotaliCarico(const std::vector<RigaCarico>& righe, double ritenutaAcconto,
                                 double importoMarcaBollo);

// The totals from the stored lines written into the header; the instalments stay as they are (the import of a
// received invoice stores the file's own). Throws db::RowGoneError when the invoice is gone.
TotaliCarico ScriviTotaliCarico(db::Connection& c, long long idFattura, TipoAcquisto tipo = TipoAcquisto::Fattura);

struct EsitoCarico {
    TotaliCarico totali;
    std::string avviso;  // from the instalments, to be shown when not empty
};

// The totals written and the instalments and cash-book rows brought up to date (update mode), in one
// transaction. An invoice whose instalments cannot be computed keeps its new totals; the reason is in `avviso`.
EsitoCarico RicalcolaTotaliCarico(db::Connection& c, long long idFattura, bool duplicaPrimaNota,
                                  TipoAcquisto tipo = TipoAcquisto::Fattura);

// Regenerates (a supplier or payment method chosen) or updates the instalments in one transaction.
// Throws sales::DocumentoNonCalcolabile, before writing anything, for an invoice without a payment method, with
// one that no longer exists, or with more than 12 instalments.
sales::EsitoScadenze GeneraScadenzeEPrimaNotaCarico(db::Connection& c, long long idFattura, sales::ModoScadenze modo,
                                                    bool duplicaPrimaNota, TipoAcquisto tipo = TipoAcquisto::Fattura);

// The texts of the document's cash-book row, of instalment k and of a payment on receipt; `numero` is
// NumeroCarico, absent pieces left out; cut to 198 characters when longer than 199.
std::string TestoDocumentoCarico(const std::optional<std::string>& numero, const std::optional<os::DateTime>& data);
std::string TestoRataCarico(int k, const std::optional<std::string>& numero, const std::optional<os::DateTime>& data);
std::string TestoPagamentoCarico(const std::optional<std::string>& numero, const std::optional<os::DateTime>& data);
// The same three texts of a supplier credit note.
std::string TestoDocumentoNotaCreditoFornitore(const std::optional<std::string>& numero,
                                               const std::optional<os::DateTime>& data);
std::string TestoRataNotaCreditoFornitore(int k, const std::optional<std::string>& numero,
                                          const std::optional<os::DateTime>& data);
std::string TestoPagamentoNotaCreditoFornitore(const std::optional<std::string>& numero,
                                               const std::optional<os::DateTime>& data);

}  // namespace purchases
