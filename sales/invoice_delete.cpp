/*
 * Removes an invoice by undoing its effects on other tables first and deleting its own row last.
 * Inside one transaction it looks for credit notes that refer to the invoice, releases the billed
 * sources, drops the link rows, returns stock and deletes lines and header. The order matters:
 * several steps find their rows through link rows or lines that a later step deletes.
 */
#include "sales/invoice_delete.h"

#include <memory>

#include "documents/document_tables.h"
#include "documents/instalments.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "shared/line_helpers.h"

namespace sales {

// The only commit is at the end, so an exception from any step, the credit note refusal included,
// leaves the transaction uncommitted.
EsitoEliminazione EliminaFattura(db::Connection& c, long long idFattura) {
    const db::Parameters id{{"fattura", idFattura}};
    const TabelleDocumento& fattura = TabelleFattura();
    db::Transaction t(c);

    // A credit note can refer to the invoice in two ways: by NCFattIDRif on its own row, which is
    // also kept in the fattura table, or by a row of NotaCreditoRighe. Both are checked before
    // anything is written, and the first note found gives its number to the message.
    for (const char* sql : {"SELECT Num FROM fattura WHERE FattNota = true AND Carico = false AND NCFattIDRif = "
                            ":fattura",
                            "SELECT f.Num FROM NotaCreditoRighe INNER JOIN fattura AS f ON "
                            "NotaCreditoRighe.NotaCredito_ID = f.Id WHERE NotaCreditoRighe.Fattura_ID = :fattura"}) {
        db::Query nc(&c);
        nc.sql.setText(sql);
        nc.parameters = id;
        nc.open();
        if (!nc.isEmpty())
            throw DocumentoNonCalcolabile("Impossibile eliminare la fattura: la nota di credito n° " +
                                          nc.fields(0).asString() +
                                          " si riferisce ad essa. Eliminare prima la nota di credito.");
    }

    // The vouchers are reached by joining the link rows, so this must run before those rows are
    // deleted; the other way round, the join would match nothing and the vouchers would stay
    // invoiced. The quotes below follow the same order.
    c.execute("UPDATE FatturaContiRighe INNER JOIN TotaliCo ON FatturaContiRighe.Conto_ID = TotaliCo.ID "
              "SET TotaliCo.Fatturato = False WHERE FatturaContiRighe.Fattura_ID = :fattura",
              id);
    c.execute("DELETE FROM FatturaContiRighe WHERE Fattura_ID = :fattura", id);
    c.execute("UPDATE FatturaPreventiviRighe INNER JOIN PreventiTestata ON FatturaPreventiviRighe.Preventivo_Id = "
              "PreventiTestata.ID SET PreventiTestata.Fatturato = False WHERE FatturaPreventiviRighe.Fattura_ID = "
              ":fattura",
              id);
    c.execute("DELETE FROM FatturaPreventiviRighe WHERE Fattura_ID = :fattura", id);
    EliminaScadenzeEPrimaNota(c, idFattura);
    c.execute("DELETE FROM FatturaContrattiRighe WHERE Fattura_ID = :fattura", id);
    c.execute("DELETE FROM FatturaOrdiniClientiRighe WHERE Fattura_ID = :fattura", id);
    c.execute("DELETE FROM Fattura_Allegati WHERE Fattura_Id = :fattura", id);

    EsitoEliminazione esito;
    // The quantity of each article line that did not come from a contract goes back into stock; the write lock
    // of the transaction keeps other workstations from changing the stock between the read and the write.
    db::Query righe(&c);
    // The fields are read by position below: 0 article, 1 line type, 2 quantity (the column is
    // named Um), 3 contract row.
    righe.sql.setText("SELECT Articolo_ID, TipoRiga, Um, ContrattoRiga_ID FROM " + fattura.righe.tabella + " WHERE " +
                      fattura.righe.documento + " = :fattura");
    righe.parameters = id;
    righe.open();
    for (righe.first(); !righe.eof(); righe.next()) {
        const long long articolo = righe.fields(0).asLargeInt();
        const double quantita = righe.fields(2).asFloat();
        // Lines billed from a contract are skipped because ImportaRigaContratto takes nothing out
        // of stock; returning their quantity would add goods that never left.
        if (articolo <= 0 || !MuoveGiacenza(righe.fields(1).asString()) || quantita == 0 ||
            righe.fields(3).asLargeInt() != 0)
            continue;
        db::Query giacenza(&c);
        giacenza.sql.setText("SELECT Id, Giacenza FROM prezziar WHERE Id = :articolo");
        giacenza.bind("articolo", articolo);
        giacenza.open();
        // An article no longer in the price list has no stock to correct; its line is still
        // deleted but not counted.
        if (giacenza.isEmpty()) continue;
        giacenza.edit();
        // The stock is read again for each line, so two lines of one article add up: with 10 in
        // stock and 2 and 3 coming back, the first writes 12 and the second 15.
        giacenza.fields(1).setAsFloat(giacenza.fields(1).asFloat() +
                                     MovimentoGiacenza(GiacenzaRestituita(fattura.righe), quantita));
        giacenza.post();
        ++esito.articoliMossi;
    }
    // The lines go only now, because the loop above still had to read them.
    esito.righe =
        c.execute("DELETE FROM " + fattura.righe.tabella + " WHERE " + fattura.righe.documento + " = :fattura", id);

    // The key is set to 0 here, while AnnullaImportazioneRigaContratto writes Null, so a query
    // looking for free rows should rely on Fatturato.
    c.execute("UPDATE ContrattiRighe SET Fatturato = False, Fattura_ID = 0 WHERE Fattura_ID = :fattura", id);
    c.execute(std::string("DELETE FROM ") + fattura.testata + " WHERE " + fattura.chiave + " = :fattura", id);
    t.commit();
    return esito;
}

}  // namespace sales
