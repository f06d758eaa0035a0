#pragma once
// What every line editor does to the line being edited (the current row of its line query): the values it
// holds, its total recomputed, its unit price worked back from the total, a VAT rate chosen, and the save that
// moves the article's stock by the change of quantity.
#include <string>

#include "documents/line_rules.h"

namespace db {
class Query;
}

namespace sales {

// The line's values, with what is being typed.
RigaInModifica ValoriInModifica(db::Query& riga);
// ValoreTotale from the other values; false (nothing written) while the line lacks a rate or a unit price.
bool RicalcolaTotaleInModifica(db::Query& riga);
// ValoreUnitario from the total (ValoreUnitarioDaTotale); RigaNonValida, nothing written, without a total.
void ValoreUnitarioInModifica(db::Query& riga, double aliquotaIvaOpzioni);
// The current rate of the VAT list (its Iva and Id) into AliquotaIva and Iva_Id, then the total; nothing on an
// empty list.
void AliquotaIvaScelta(db::Query& riga, db::Query& iva);
// In one transaction: the quantity stored before read from `tabella`, an article line's ("N") stock moved by the
// difference (in `direzioneGiacenza`, articles from `articoli`), and the line posted. False, with the stock as it
// was, when the archive refused the line (the user was told why). `chiave` is the line table's key; without
// `soloTipoN` every line reaches the stock rule, which decides by its kind.
bool RegistraRigaConGiacenza(db::Query& riga, const std::string& tabella, db::Query& articoli, int direzioneGiacenza,
                             const std::string& chiave = "IDX", bool soloTipoN = true);

}  // namespace sales
