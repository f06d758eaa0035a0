#pragma once
// The checks of the export run that need no dialog: the texts are the run's own messages.
#include <optional>
#include <string>

#include "einvoice/invoice_rows.h"

namespace einvoice {

inline constexpr const char* MancaProgressivo = "Attenzione manca il numero progressivo di trasmissione";
std::string MancanoRighe(bool notaCredito);

// The customer's message that stops the run, when one does: a public administration without its office code,
// or an Italian customer with a VAT number and neither a recipient code (a Codice that is not one counts as
// empty) nor a certified address.
std::optional<std::string> ControlloCliente(const Riga& cliente);

// The stored amounts against those worked out from the lines: the report of the differences, empty when none.
// The expected total takes the withholding off.
std::string VerificaCoerenza(const DatiFattura& d);

}  // namespace einvoice
