#pragma once
// The lines of quotes and customer orders: where each kind keeps them (neither moves stock) and the rules of their
// line editors where they differ from the invoice's.
#include <optional>

#include "documents/line_rules.h"
#include "documents/line_tables.h"

namespace sales {

const TabellaRighe& RighePreventivo();     // PreventiRighe by Prev_ID
const TabellaRighe& RigheOrdineCliente();  // OrdiniClientiRighe by Ordine_ID

// The VAT-inclusive total while a line is edited: nothing without a rate or a unit price; an empty quantity counts
// as 1 on a quote and as 0 on an order.
std::optional<double> TotaleRigaPreventivo(const RigaInModifica& r);
std::optional<double> TotaleRigaOrdine(const RigaInModifica& r);

// The unit price from the VAT-inclusive total (RigaNonValida without a total). On an order only a positive
// quantity and discount count, and without a positive quantity the price is 0.
double ValoreUnitarioPreventivoDaTotale(const RigaInModifica& r, double aliquotaIvaOpzioni);
double ValoreUnitarioOrdineDaTotale(const RigaInModifica& r, double aliquotaIvaOpzioni);

// The checks of a quote's or an order's line: quantity, unit price and VAT rate.
std::optional<RifiutoRiga> ControllaRigaDocumento(const RigaInModifica& r);

}  // namespace sales
