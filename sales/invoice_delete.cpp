#include "sales/invoice_delete.h"

#include <memory>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "sales/invoice_instalments.h"

namespace sales {

EsitoEliminazione EliminaFattura(db::Connection& c, long long idFattura) {
    const std::string id = std::to_string(idFattura);
    db::Transaction t(c);

    for (const char* sql : {"SELECT Num FROM fattura WHERE FattNota = true AND Carico = false AND NCFattIDRif = ",
                            "SELECT f.Num FROM NotaCreditoRighe INNER JOIN fattura AS f ON NotaCreditoRighe.NotaCredito_ID = "
                            "f.Id WHERE NotaCreditoRighe.Fattura_ID = "}) {
        db::Query nc(&c);
        nc.sql.setText(sql + id);
        nc.open();
        if (!nc.isEmpty())
            throw DocumentoNonCalcolabile("Impossibile eliminare la fattura: la nota di credito n° " +
                                          nc.fields(0).asString() +
                                          " si riferisce ad essa. Eliminare prima la nota di credito.");
    }

    c.execute("UPDATE FatturaContiRighe INNER JOIN TotaliCo ON FatturaContiRighe.Conto_ID = TotaliCo.ID "
              "SET TotaliCo.Fatturato = False WHERE FatturaContiRighe.Fattura_ID = " + id);
    c.execute("DELETE FROM FatturaContiRighe WHERE Fattura_ID = " + id);
    c.execute("DELETE FROM finanzia WHERE Fattura_ID = " + id);
    c.execute("UPDATE FatturaPreventiviRighe INNER JOIN PreventiTestata ON FatturaPreventiviRighe.Preventivo_Id = "
              "PreventiTestata.ID SET PreventiTestata.Fatturato = False WHERE FatturaPreventiviRighe.Fattura_ID = " + id);
    c.execute("DELETE FROM FatturaPreventiviRighe WHERE Fattura_ID = " + id);
    c.execute("DELETE FROM TempFatturaScadenzeCumulativo WHERE Scadenza_Id IN "
              "(SELECT Id FROM FatturaScadenze WHERE Fattura_ID = " + id + ")");
    c.execute("DELETE FROM FatturaScadenze WHERE Fattura_ID = " + id);
    c.execute("DELETE FROM FatturaContrattiRighe WHERE Fattura_ID = " + id);
    c.execute("DELETE FROM FatturaOrdiniClientiRighe WHERE Fattura_ID = " + id);
    c.execute("DELETE FROM Fattura_Allegati WHERE Fattura_Id = " + id);

    EsitoEliminazione esito;
    // The quantities of the article lines that did not come from a contract go back into stock, added in one
    // statement so that a change made meanwhile by another workstation is kept.
    const std::string righeDiMagazzino = " FROM fattdett WHERE fattdett.NumFatt = " + id +
                                         " AND fattdett.TipoRiga IN ('N', 'n') AND fattdett.Um <> 0"
                                         " AND Nz(fattdett.ContrattoRiga_ID, 0) = 0";
    esito.articoliMossi = c.execute(
        "UPDATE prezziar SET Giacenza = Nz(Giacenza, 0) + (SELECT sum(fattdett.Um)" + righeDiMagazzino +
        " AND fattdett.Articolo_ID = prezziar.Id) WHERE Id IN (SELECT fattdett.Articolo_ID" + righeDiMagazzino + ")");
    esito.righe = c.execute("DELETE FROM fattdett WHERE NumFatt = " + id);

    c.execute("UPDATE ContrattiRighe SET Fatturato = False, Fattura_ID = 0 WHERE Fattura_ID = " + id);
    c.execute("DELETE FROM fattura WHERE Id = " + id);
    t.commit();
    return esito;
}

}  // namespace sales
