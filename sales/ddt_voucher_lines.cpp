/*
 * Fits the shared line operations to delivery notes and vouchers. The tables come from each kind's
 * document record, while the totals and checks use the shared rules except where one kind departs
 * from them.
 */
#include "sales/ddt_voucher_lines.h"

#include "documents/document_tables.h"

namespace sales {

const TabellaRighe& RigheDdt() { return TabelleDdt().righe; }
const TabellaRighe& RigheBuono() { return TabelleBuono().righe; }

std::optional<double> TotaleRigaDdt(const RigaInModifica& r) { return TotaleRigaInModifica(r); }

std::optional<double> TotaleRigaBuono(const RigaInModifica& r) {
    RigaInModifica v = r;
    // The piece is filled in on a copy, so the caller's line still has an empty quantity.
    if (!v.quantita) v.quantita = 1;
    return TotaleRigaInModifica(v);
}

std::optional<RifiutoRiga> ControllaRigaDdt(const RigaInModifica& r) {
    if (!r.quantita) return RifiutoRiga{"Attenzione manca la quantità", CampoRiga::Quantita};
    if (r.descrizione.empty()) return RifiutoRiga{"Attenzione manca la Descrizione", CampoRiga::Descrizione};
    return std::nullopt;
}

std::optional<RifiutoRiga> ControllaRigaBuono(const RigaInModifica& r) {
    std::optional<RifiutoRiga> rifiuto = ControllaRiga(r);
    if (rifiuto && rifiuto->campo == CampoRiga::Descrizione) return std::nullopt;
    return rifiuto;
}

}  // namespace sales
