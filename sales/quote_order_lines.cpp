/*
 * Adapts the shared line rules to quotes and customer orders: each function adjusts a copy of the
 * line or filters the verdict, and leaves the arithmetic to the shared rule.
 */
#include "sales/quote_order_lines.h"

#include "documents/document_tables.h"

namespace sales {

const TabellaRighe& RighePreventivo() { return TabellePreventivo().righe; }
const TabellaRighe& RigheOrdineCliente() { return TabelleOrdineCliente().righe; }

std::optional<double> TotaleRigaPreventivo(const RigaInModifica& r) {
    RigaInModifica q = r;
    if (!q.quantita) q.quantita = 1;
    return TotaleRigaInModifica(q);
}

std::optional<double> TotaleRigaOrdine(const RigaInModifica& r) { return TotaleRigaInModifica(r); }

double ValoreUnitarioPreventivoDaTotale(const RigaInModifica& r, double aliquotaIvaOpzioni) {
    return ValoreUnitarioDaTotale(r, aliquotaIvaOpzioni);
}

double ValoreUnitarioOrdineDaTotale(const RigaInModifica& r, double aliquotaIvaOpzioni) {
    // Checked before the quantity, so a line lacking both throws instead of returning 0.
    if (!r.valoreTotale) throw RigaNonValida(kMancaValoreIvato);
    if (!r.quantita || *r.quantita <= 0) return 0;
    RigaInModifica q = r;
    // A discount of -10 is passed on as no discount, not as a surcharge.
    if (q.sconto && *q.sconto <= 0) q.sconto.reset();
    return ValoreUnitarioDaTotale(q, aliquotaIvaOpzioni);
}

std::optional<RifiutoRiga> ControllaRigaDocumento(const RigaInModifica& r) {
    std::optional<RifiutoRiga> rifiuto = ControllaRiga(r);
    // Relies on ControllaRiga reporting the description only after its other checks have passed.
    if (rifiuto && rifiuto->campo == CampoRiga::Descrizione) return std::nullopt;
    return rifiuto;
}

}  // namespace sales
