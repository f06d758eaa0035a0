/*
 * Computes the amounts of a document line, decides whether it may be saved, and finds the last
 * price invoiced to a customer for an article. The line rules work on plain values, with no
 * dataset or window, and each one chooses what a missing value stands for. Only
 * UltimoPrezzoCliente reads the archive; its result goes to MessaggioUltimoPrezzo for the text.
 */
#include "documents/line_rules.h"

#include "documents/query_open.h"
#include "platform/db/query.h"
#include "platform/os/format.h"
#include "shared/money.h"

namespace sales {

// A missing quantity or discount counts as 0, but without a rate or a unit price there is no total
// at all, so callers leave the old one in place.
std::optional<double> TotaleRigaInModifica(const RigaInModifica& r) {
    if (!r.aliquotaIva || !r.valoreUnitario) return std::nullopt;
    return CalcolaTotaleRiga(1, r.quantita.value_or(0), *r.valoreUnitario, *r.aliquotaIva, r.sconto.value_or(0), 0,
                             0, 0);
}

double ValoreUnitarioDaTotale(const RigaInModifica& r, double aliquotaIvaOpzioni) {
    if (!r.valoreTotale) throw RigaNonValida(kMancaValoreIvato);
    // A missing quantity counts as 1 here, not 0 as in the total: the price is then worked back as
    // for a single piece. The line's own rate wins over the one from the options.
    return CalcolaValoreUnitario(r.quantita.value_or(1), *r.valoreTotale, r.aliquotaIva.value_or(aliquotaIvaOpzioni),
                                 r.sconto.value_or(0), 0, 0, 0);
}

// Reports the first missing value in this order. Only empty values are refused: a quantity of 0
// passes, and the check goes on to the unit price.
std::optional<RifiutoRiga> ControllaRiga(const RigaInModifica& r) {
    if (!r.quantita) return RifiutoRiga{"Attenzione manca la quantità", CampoRiga::Quantita};
    if (!r.valoreUnitario) return RifiutoRiga{"Attenzione manca il Valore Unitario", CampoRiga::ValoreUnitario};
    if (!r.aliquotaIva) return RifiutoRiga{"Attenzione manca l'Aliquota Iva", CampoRiga::AliquotaIva};
    if (r.descrizione.empty()) return RifiutoRiga{"Attenzione manca la descrizione", CampoRiga::Descrizione};
    return std::nullopt;
}

// Unlike TotaleRigaInModifica it gives a result in every case, taking each missing value as 0,
// since a kind may save without any check.
ImportiRiga ImportiRigaSalvata(const RigaInModifica& r) {
    const double q = r.quantita.value_or(0), p = r.valoreUnitario.value_or(0), s = r.sconto.value_or(0);
    return {CalcolaImponibileRiga(0, q, p, s, 0, 0, 0),
            CalcolaTotaleRiga(1, q, p, r.aliquotaIva.value_or(0), s, 0, 0, 0)};
}

// With 3 stored and 5 typed it gives 3, a change of 2; with nothing stored it gives 5, so no
// change results.
double QuantitaPrecedente(std::optional<double> salvata, double nuova) { return salvata.value_or(nuova); }

std::optional<UltimoPrezzo> UltimoPrezzoCliente(db::Connection& c, long long cliente, long long fattura,
                                                long long articolo) {
    // The invoice passed in is excluded, so a line does not find its own document as the last
    // price. Between invoices of the same date the query sets no order.
    auto q = apriQuery(
        c, "SELECT TOP 1 fattdett.Sconto,fattdett.ValoreUnitario, fattura.Data, fattura.Num FROM fattdett INNER JOIN "
           "fattura ON fattdett.NumFatt = fattura.ID WHERE (((fattura.FattNota)=false) AND ((fattura.Carico)=False)) "
           "and fattura.Cliente_ID=:cliente and fattura.ID<>:fattura and fattdett.Articolo_ID=:articolo ORDER BY "
           "fattura.Data DESC",
        {{"cliente", db::Value(cliente)}, {"fattura", db::Value(fattura)}, {"articolo", db::Value(articolo)}});
    if (q->isEmpty()) return std::nullopt;
    return UltimoPrezzo{q->fieldByName("Data").asDateTime(), q->fieldByName("ValoreUnitario").asFloat(),
                        q->fieldByName("Sconto").asFloat()};
}

std::string MessaggioUltimoPrezzo(const std::optional<UltimoPrezzo>& p) {
    if (!p) return "Non sono presenti fatture per questo articolo e per questo Cliente!";
    return "Ultima fattura: " + os::dateToStr(p->data) + "\n Valore Unitario: " + os::floatToStr(p->valoreUnitario) +
           "\n Sconto: " + os::floatToStr(p->sconto);
}

}  // namespace sales
