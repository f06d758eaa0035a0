/*
 * Copies configured default values into the row another query is editing, choosing the field
 * setter from a one-letter kind stored beside each value. Nothing is posted here, so the caller
 * still has to save the row.
 */
#include "shared/record_defaults.h"

#include "platform/db/errors.h"
#include "platform/os/format.h"
#include "shared/text_helpers.h"

void ApplicaPersonalizzazioni(const std::string& tabella, db::Query& destinazione, db::Query& personalizzazioni) {
    personalizzazioni.setFilter("NomeTabella = '" + DuplicaApici(tabella) + "'");
    destinazione.edit();
    for (personalizzazioni.first(); !personalizzazioni.eof(); personalizzazioni.next()) {
        const std::string tipo = personalizzazioni.fieldByName("Tipo").asString();
        const std::string valore = personalizzazioni.fieldByName("Valore").asString();
        const std::string campo = personalizzazioni.fieldByName("NomeCampo").asString();
        if (tipo == "t") {
            destinazione.fieldByName(campo).setAsString(valore);
        } else if (tipo == "n") {
            // A bad value stops the loop partway: fields set by earlier rows keep their new values
            // in the pending row.
            auto numero = os::strToInt(valore);
            if (!numero) throw db::ConversionError("'" + valore + "' non è un valore intero valido");
            destinazione.fieldByName(campo).setAsInteger(*numero);
        } else if (tipo == "f") {
            auto numero = os::strToFloat(valore);
            if (!numero) throw db::ConversionError("'" + valore + "' non è un valore numerico valido");
            destinazione.fieldByName(campo).setAsFloat(*numero);
        }
    }
    // Lifts the filter again, so that the shared defaults query shows the rows of all tables.
    personalizzazioni.setFilter("");
}
