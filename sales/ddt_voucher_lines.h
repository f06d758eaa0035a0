#pragma once
// The lines of delivery notes and vouchers: where they are kept and the checks their line editors make before a
// line is saved. Article lines, free lines, charge lines and deletes are the shared line operations
// (documents/line_tables.h, documents/charge_lines.h) on these tables.
#include <optional>
#include <string>

#include "documents/charge_lines.h"
#include "documents/line_rules.h"
#include "documents/line_tables.h"

namespace sales {

// The delivery note's lines (DDTRighe by DDT_ID) and the voucher's (Conti by Testata_ID): both take stock out.
const TabellaRighe& RigheDdt();
const TabellaRighe& RigheBuono();

// The total while a line is edited: an empty quantity counts as none on a delivery note, as one piece on a
// voucher.
std::optional<double> TotaleRigaDdt(const RigaInModifica& r);
std::optional<double> TotaleRigaBuono(const RigaInModifica& r);

// The first check that a line fails before it is saved: a delivery-note line needs its quantity and
// description, a voucher line its quantity, unit price and VAT rate.
std::optional<RifiutoRiga> ControllaRigaDdt(const RigaInModifica& r);
std::optional<RifiutoRiga> ControllaRigaBuono(const RigaInModifica& r);

}  // namespace sales
