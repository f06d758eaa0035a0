#pragma once
// The rows of a contract as a line table of the document line operations: rows added from chosen articles, from
// a typed code or as a free row, each open, unpaid and not billed, for the current calendar year; a row deleted
// with its quantity back to stock. The closed state that follows the rows is the caller's next step
// (AggiornaChiusuraContratto).
#include <optional>
#include <string>
#include <vector>

#include "documents/line_rules.h"
#include "documents/line_tables.h"
#include "platform/os/datetime.h"

namespace db {
class Connection;
}

namespace cemetery {

// ContrattiRighe, key IDX, contract Testata_ID, document kind 6; an article row takes its quantity out of stock.
const sales::TabellaRighe& RigheContratto();

// Each in one transaction; the new rows' keys. RigaNonAggiunta for a code no article has.
std::vector<long long> AggiungiRigheContratto(db::Connection& c, const sales::DocumentoRighe& d,
                                              const std::vector<long long>& articoli, os::DateTime oggi);
long long AggiungiRigaContrattoDaCodice(db::Connection& c, const sales::DocumentoRighe& d, const std::string& codice,
                                        os::DateTime oggi);
// "Articolo da inserire": quantity 1 at 1 with the options' VAT rate and a total that follows it.
long long AggiungiRigaContrattoLibera(db::Connection& c, const sales::DocumentoRighe& d, os::DateTime oggi);

// A row is paid exactly when its payment date box holds text.
bool PagatoDaDataPagamento(const std::string& testoData);
// The checks of a row's save: those of every line but the description's.
std::optional<sales::RifiutoRiga> ControllaRigaContratto(const sales::RigaInModifica& r);

}  // namespace cemetery
