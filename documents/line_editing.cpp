/*
 * Reads and changes the current row of a line query, leaving the arithmetic to the line rules. The
 * functions that compute an amount first take the row's values through ValoriInModifica, then put
 * the row in edit and write the result. RegistraRigaConGiacenza is the step that stores: it joins
 * the stock movement and the post in one transaction.
 */
#include "documents/line_editing.h"

#include <optional>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "shared/line_helpers.h"
#include "shared/record_persistence.h"

namespace sales {

namespace {

// Keeps an empty column apart from a zero, because the rules treat a missing value differently
// from 0.
std::optional<double> numero(db::Query& q, const char* colonna) {
    const db::Field& f = q.fieldByName(colonna);
    if (f.isNull()) return std::nullopt;
    return f.asFloat();
}

}  // namespace

RigaInModifica ValoriInModifica(db::Query& riga) {
    // Brings what is still being typed into the row; without it the values read below would be
    // those from before the typing.
    riga.updateRecord();
    return {numero(riga, "Um"),          numero(riga, "ValoreUnitario"), numero(riga, "Sconto"),
            numero(riga, "AliquotaIva"), numero(riga, "ValoreTotale"),   riga.fieldByName("Descrizione").asString()};
}

bool RicalcolaTotaleInModifica(db::Query& riga) {
    const std::optional<double> totale = TotaleRigaInModifica(ValoriInModifica(riga));
    if (!totale) return false;
    riga.edit();
    riga.fieldByName("ValoreTotale").setAsFloat(*totale);
    return true;
}

void ValoreUnitarioInModifica(db::Query& riga, double aliquotaIvaOpzioni) {
    const double prezzo = ValoreUnitarioDaTotale(ValoriInModifica(riga), aliquotaIvaOpzioni);
    riga.edit();
    riga.fieldByName("ValoreUnitario").setAsFloat(prezzo);
}

void AliquotaIvaScelta(db::Query& riga, db::Query& iva) {
    if (!iva.active() || iva.isEmpty()) return;
    riga.edit();
    riga.fieldByName("AliquotaIva").setValue(iva.fieldByName("Iva").value());
    riga.fieldByName("Iva_Id").setValue(iva.fieldByName("Id").value());
    // Must follow the two assignments: the total is computed from the AliquotaIva just written to
    // the row.
    RicalcolaTotaleInModifica(riga);
}

bool RegistraRigaConGiacenza(db::Query& riga, const std::string& tabella, db::Query& articoli, int direzioneGiacenza,
                             const std::string& chiave, bool soloTipoN) {
    db::Connection& c = *riga.connection();
    // The stored quantity, the line and its stock movement together: no other workstation writes in between.
    db::Transaction insieme(c);
    db::Query salvata(&c);
    salvata.sql.setText("SELECT Um FROM " + tabella + " WHERE " + chiave + " = :riga");
    salvata.bind("riga", riga.fieldByName(chiave).asLargeInt());
    salvata.open();
    const std::optional<double> quantitaSalvata =
        salvata.isEmpty() || salvata.fields(0).isNull() ? std::nullopt : std::optional(salvata.fields(0).asFloat());
    if (!soloTipoN || riga.fieldByName("TipoRiga").asString() == "N")
        AggiornaGiacenzaRiga(riga, articoli, direzioneGiacenza,
                             QuantitaPrecedente(quantitaSalvata, riga.fieldByName("Um").asFloat()));
    // Leaving before the commit gives up the stock movement made above together with the refused
    // line.
    if (!SalvaRecord(riga, chiave)) return false;
    insieme.commit();
    return true;
}

}  // namespace sales
