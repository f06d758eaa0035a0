/*
 * Works out a document's totals by passing its lines to the invoice calculation, then stores them
 * in the header columns its kind names. RicalcolaTotali reads the lines and the header, calls
 * CalcolaTotaliDocumento and writes the result, all within one transaction; the functions for
 * single kinds only pick the record. The options are read separately by LeggiOpzioniTotali and
 * passed in, so one reading can serve several documents.
 */
#include "documents/document_totals.h"

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/os/format.h"

namespace sales {

TotaliDocumento CalcolaTotaliDocumento(const TabelleDocumento& tipo, const std::vector<RigaTotali>& righe,
                                       bool ritAccontoAziende, double importoMarcaBollo,
                                       const OpzioniTotali& opzioni) {
    TestataTotali testata;
    // A kind with no ritenuta column never bears the tax, whatever the caller passes: a customer
    // order given true is still calculated with false.
    testata.ritAccontoAziende = tipo.totali.ritenuta && ritAccontoAziende;
    testata.importoMarcaBollo = importoMarcaBollo;
    const TotaliFattura f = CalcolaTotaliFattura(righe, testata, opzioni);
    TotaliDocumento t;
    t.totImponibile = f.totImponibile;
    t.totImposta = f.totImposta;
    t.ritenutaAcconto = f.ritenutaAcconto;
    t.importoMarcaBollo = f.importoMarcaBollo;
    t.totale = f.totFattura;
    // Lines without a quantity are skipped: 2, none and 1.5 add up to 3.5.
    for (const RigaTotali& r : righe)
        if (r.quantita) t.quantita += *r.quantita;
    return t;
}

std::string TestoQuantitaDdt(double quantita) { return os::floatToStr(quantita) + " PZ"; }

OpzioniTotali LeggiOpzioniTotali(db::Connection& c) {
    db::Query q(&c);
    q.sql.setText("SELECT RitenutaAcconto, MarcaDaBolloDocumenti, LimiteMaxMarcaBollo, MarcaBolloVirtuale, "
                  "ImportoMarcaBollo FROM opzioni");
    q.open();
    OpzioniTotali o;
    // Without an options row the defaults of OpzioniTotali apply.
    if (q.isEmpty()) return o;
    // The fields are read by position, so these indexes must follow the order of the SELECT's
    // columns.
    o.ritenutaAcconto = q.fields(0).asBoolean();
    o.marcaDaBolloDocumenti = q.fields(1).asBoolean();
    o.limiteMaxMarcaBollo = q.fields(2).asFloat();
    o.marcaBolloVirtuale = q.fields(3).asBoolean();
    o.importoMarcaBollo = q.fields(4).asFloat();
    return o;
}

TotaliDocumento RicalcolaTotali(db::Connection& c, const TabelleDocumento& t, long long id,
                                const OpzioniTotali& opzioni) {
    // Opened before the first read, so that the lines, the header and the write belong to the same
    // transaction.
    db::Transaction transazione(c);

    db::Query righe(&c);
    // The table and column names come from the kind's record and only the key is bound. The order
    // of the columns matters to the loop below, where Um supplies the quantity.
    righe.sql.setText("SELECT Um, ValoreUnitario, Sconto, AliquotaIva FROM " + t.righe.tabella + " WHERE " +
                      t.righe.documento + " = :documento");
    righe.bind("documento", db::Value(id));
    righe.open();
    std::vector<RigaTotali> valori;
    for (righe.first(); !righe.eof(); righe.next()) {
        RigaTotali r;
        // A null quantity stays unset rather than becoming 0, so the calculation can tell the two
        // apart.
        if (!righe.fields(0).isNull()) r.quantita = righe.fields(0).asFloat();
        r.prezzo = righe.fields(1).asFloat();
        r.sconto = righe.fields(2).asFloat();
        r.aliquotaIva = righe.fields(3).asFloat();
        valori.push_back(r);
    }

    db::Query testata(&c);
    // The whole row is selected because the columns written below vary with the kind.
    testata.sql.setText(std::string("SELECT * FROM ") + t.testata + " WHERE " + t.chiave + " = :documento");
    testata.bind("documento", db::Value(id));
    testata.open();
    // Thrown before any edit and before the commit, so nothing has been written.
    if (testata.isEmpty()) throw db::RowGoneError("Il documento non esiste più");
    const TotaliDelTipo& colonne = t.totali;
    // The flag is looked up only for kinds with a ritenuta column; the others' headers are never
    // asked for that field.
    const bool ritenuta = colonne.ritenuta && testata.fieldByName("RitAccontoAziende").asBoolean();
    const TotaliDocumento tot =
        CalcolaTotaliDocumento(t, valori, ritenuta, testata.fieldByName("ImportoMarcaBollo").asFloat(), opzioni);
    testata.edit();
    testata.fieldByName("TotImponibile").setAsFloat(tot.totImponibile);
    testata.fieldByName("TotImposta").setAsFloat(tot.totImposta);
    if (colonne.ritenuta) testata.fieldByName(colonne.ritenuta).setAsFloat(tot.ritenutaAcconto);
    // The stamp read from this column went into the calculation, so what is stored here is the
    // starting value of the next recalculation.
    testata.fieldByName("ImportoMarcaBollo").setAsFloat(tot.importoMarcaBollo);
    testata.fieldByName(colonne.totale).setAsFloat(tot.totale);
    if (colonne.quantita) testata.fieldByName(colonne.quantita).setAsString(TestoQuantitaDdt(tot.quantita));
    testata.post();
    // The totals are returned only after the commit, so a caller that receives them knows they are
    // stored.
    transazione.commit();
    return tot;
}

TotaliDocumento RicalcolaTotaliPreventivo(db::Connection& c, long long id, const OpzioniTotali& opzioni) {
    return RicalcolaTotali(c, TabellePreventivo(), id, opzioni);
}
TotaliDocumento RicalcolaTotaliOrdineCliente(db::Connection& c, long long id, const OpzioniTotali& opzioni) {
    return RicalcolaTotali(c, TabelleOrdineCliente(), id, opzioni);
}
TotaliDocumento RicalcolaTotaliDDT(db::Connection& c, long long id, const OpzioniTotali& opzioni) {
    return RicalcolaTotali(c, TabelleDdt(), id, opzioni);
}
TotaliDocumento RicalcolaTotaliBuono(db::Connection& c, long long id, const OpzioniTotali& opzioni) {
    return RicalcolaTotali(c, TabelleBuono(), id, opzioni);
}

}  // namespace sales
