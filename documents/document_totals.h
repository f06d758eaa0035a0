#pragma once
// The totals of quotes, customer orders, delivery notes and vouchers, on the invoice's convention
// (documents/totals.h): each line's VAT at its exact rate, the sums rounded to cents once, the stamp duty of the
// options. A quote also carries the withholding tax; a delivery note also the text of its quantity of goods.
#include <string>
#include <vector>

#include "documents/totals.h"

namespace db {
class Connection;
}

namespace sales {

enum class DocumentoVendita { Preventivo, OrdineCliente, Ddt, Buono };

struct TotaliDocumento {
    double totImponibile = 0;
    double totImposta = 0;
    double ritenutaAcconto = 0;  // quotes only
    double importoMarcaBollo = 0;
    double totale = 0;           // TotalePreventivo, TotaleOrdine, TotDDT, TotFattura
    double quantita = 0;         // the quantities of the lines added up (a delivery note's goods)
};

// The totals of one document from its lines. `ritAccontoAziende` counts for quotes only; `importoMarcaBollo` is
// the stamp as it stands, kept when the options do not add stamps to documents.
TotaliDocumento CalcolaTotaliDocumento(DocumentoVendita tipo, const std::vector<RigaTotali>& righe,
                                       bool ritAccontoAziende, double importoMarcaBollo,
                                       const OpzioniTotali& opzioni);

// A delivery note's quantity of goods: "3,5 PZ".
std::string TestoQuantitaDdt(double quantita);

// The options the totals read, from the options row of the archive.
OpzioniTotali LeggiOpzioniTotali(db::Connection& c);

// Each reads the document's stored lines and header and writes its totals into the header in one transaction;
// db::RowGoneError when the document is not there.
TotaliDocumento RicalcolaTotaliPreventivo(db::Connection& c, long long id, const OpzioniTotali& opzioni);
TotaliDocumento RicalcolaTotaliOrdineCliente(db::Connection& c, long long id, const OpzioniTotali& opzioni);
// Also writes Quantita.
TotaliDocumento RicalcolaTotaliDDT(db::Connection& c, long long id, const OpzioniTotali& opzioni);
TotaliDocumento RicalcolaTotaliBuono(db::Connection& c, long long id, const OpzioniTotali& opzioni);

}  // namespace sales
