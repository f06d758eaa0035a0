#pragma once
// The totals of the documents kept as quotes are (quotes, customer orders, delivery notes, vouchers), on the
// invoice's convention (documents/totals.h): each line's VAT at its exact rate, the sums rounded to cents once, the
// stamp duty of the options. Each kind's record (documents/document_tables.h) says where they go (its totals'
// columns): a kind may also carry the withholding tax (quotes) or the text of its quantity of goods (delivery
// notes).
#include <string>
#include <vector>

#include "documents/document_tables.h"
#include "documents/totals.h"

namespace db {
class Connection;
}

namespace sales {

struct TotaliDocumento {
    double totImponibile = 0;
    double totImposta = 0;
    double ritenutaAcconto = 0;  // quotes only
    double importoMarcaBollo = 0;
    double totale = 0;           // TotalePreventivo, TotaleOrdine, TotDDT, TotFattura
    double quantita = 0;         // the quantities of the lines added up (a delivery note's goods)
};

// The totals of one document of the kind from its lines. `ritAccontoAziende` counts only for a kind that bears
// the withholding tax; `importoMarcaBollo` is the stamp as it stands, kept when the options do not add stamps to
// documents.
TotaliDocumento CalcolaTotaliDocumento(const TabelleDocumento& tipo, const std::vector<RigaTotali>& righe,
                                       bool ritAccontoAziende, double importoMarcaBollo,
                                       const OpzioniTotali& opzioni);
inline TotaliDocumento CalcolaTotaliDocumento(DocumentoVendita tipo, const std::vector<RigaTotali>& righe,
                                              bool ritAccontoAziende, double importoMarcaBollo,
                                              const OpzioniTotali& opzioni) {
    return CalcolaTotaliDocumento(TabelleDi(tipo), righe, ritAccontoAziende, importoMarcaBollo, opzioni);
}

// A delivery note's quantity of goods: "3,5 PZ".
std::string TestoQuantitaDdt(double quantita);

// The options the totals read, from the options row of the archive.
OpzioniTotali LeggiOpzioniTotali(db::Connection& c);

// Reads the document's stored lines and header and writes its totals into the header in one transaction, for a
// kind whose record names its total column; db::RowGoneError when the document is not there.
TotaliDocumento RicalcolaTotali(db::Connection& c, const TabelleDocumento& tipo, long long id,
                                const OpzioniTotali& opzioni);
// The same for the sales kinds.
TotaliDocumento RicalcolaTotaliPreventivo(db::Connection& c, long long id, const OpzioniTotali& opzioni);
TotaliDocumento RicalcolaTotaliOrdineCliente(db::Connection& c, long long id, const OpzioniTotali& opzioni);
// Also writes Quantita.
TotaliDocumento RicalcolaTotaliDDT(db::Connection& c, long long id, const OpzioniTotali& opzioni);
TotaliDocumento RicalcolaTotaliBuono(db::Connection& c, long long id, const OpzioniTotali& opzioni);

}  // namespace sales
