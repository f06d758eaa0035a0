/*
 * Deletes a credit note from its dependent rows up to its header, undoing each line's stock
 * movement on the way. Table and column names come from TabelleNotaCredito, while the note's key
 * is bound as a parameter.
 */
#include "sales/credit_note_delete.h"

#include <string>

#include "documents/document_tables.h"
#include "documents/instalments.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "sales/credit_note_import.h"
#include "shared/line_helpers.h"

namespace sales {

EsitoEliminazione EliminaNotaCredito(db::Connection& c, long long idNota) {
    const db::Parameters id{{"nota", idNota}};
    const TabelleDocumento& nota = TabelleNotaCredito();
    db::Transaction t(c);
    EliminaScadenzeEPrimaNota(c, idNota);
    c.execute("DELETE FROM Fattura_Allegati WHERE Fattura_Id = :nota", id);

    EsitoEliminazione esito;
    db::Query righe(&c);
    // The loop reads these columns by position: 0 article, 1 kind, 2 quantity.
    righe.sql.setText("SELECT Articolo_ID, TipoRiga, Um FROM " + nota.righe.tabella + " WHERE " + nota.righe.documento +
                      " = :nota");
    righe.parameters = id;
    righe.open();
    for (righe.first(); !righe.eof(); righe.next()) {
        if (righe.fields(0).isNull() || righe.fields(2).isNull()) continue;
        // Counts lines that changed stock, not distinct articles: two lines of the same article
        // give 2.
        if (MuoviGiacenzaArticolo(c, righe.fields(0).asLargeInt(), GiacenzaRestituita(nota.righe),
                                  righe.fields(1).asString(),
                                  righe.fields(2).asFloat()))
            ++esito.articoliMossi;
    }
    // Must follow the loop, which reads these rows; the count includes lines that moved no stock.
    esito.righe = c.execute("DELETE FROM " + nota.righe.tabella + " WHERE " + nota.righe.documento + " = :nota", id);
    c.execute(std::string("DELETE FROM ") + nota.testata + " WHERE " + nota.chiave + " = :nota", id);
    t.commit();
    return esito;
}

}  // namespace sales
