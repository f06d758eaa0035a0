#include "sales/credit_note_delete.h"

#include <string>

#include "documents/instalments.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "sales/credit_note_import.h"
#include "shared/line_helpers.h"

namespace sales {

EsitoEliminazione EliminaNotaCredito(db::Connection& c, long long idNota) {
    const db::Parameters id{{"nota", idNota}};
    db::Transaction t(c);
    EliminaScadenzeEPrimaNota(c, idNota);
    c.execute("DELETE FROM Fattura_Allegati WHERE Fattura_Id = :nota", id);

    EsitoEliminazione esito;
    db::Query righe(&c);
    righe.sql.setText("SELECT Articolo_ID, TipoRiga, Um FROM NotaCreditoRighe WHERE NotaCredito_ID = :nota");
    righe.parameters = id;
    righe.open();
    for (righe.first(); !righe.eof(); righe.next()) {
        if (righe.fields(0).isNull() || righe.fields(2).isNull()) continue;
        if (MuoviGiacenzaArticolo(c, righe.fields(0).asLargeInt(), GiacenzaInUscita, righe.fields(1).asString(),
                                  righe.fields(2).asFloat()))
            ++esito.articoliMossi;
    }
    esito.righe = c.execute("DELETE FROM NotaCreditoRighe WHERE NotaCredito_ID = :nota", id);
    c.execute("DELETE FROM fattura WHERE Id = :nota", id);
    t.commit();
    return esito;
}

}  // namespace sales
