/*
 * Recomputes the stored totals of an invoice or a credit note and brings its instalments into line
 * with them. Both public functions go through ricalcola, which reads the lines and the header,
 * hands them to CalcolaTotaliFattura, posts the result into the header and then has
 * GeneraScadenzeEPrimaNotaFattura update the instalments. All of it shares one transaction, so an
 * exception that leaves ricalcola before the commit leaves the archive as it was.
 */
#include "sales/invoice_recalc.h"

#include <vector>

#include "documents/document_tables.h"
#include "documents/instalments.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"

namespace sales {

namespace {

EsitoRicalcolo ricalcola(db::Connection& c, long long idFattura, const OpzioniTotali& opzioni, bool duplicaPrimaNota,
                         bool notaCredito) {
    const db::Parameters id{{"documento", idFattura}};
    const TabelleDocumento& tipo = notaCredito ? TabelleNotaCredito() : TabelleFattura();
    db::Transaction t(c);

    const std::string& tabella = tipo.righe.tabella;
    db::Query righe(&c);
    // The LEFT JOIN keeps lines without a VAT rate; an inner join would drop their amounts from
    // the totals.
    righe.sql.setText("SELECT " + tabella + ".Um, " + tabella + ".ValoreUnitario, " + tabella + ".Sconto, " +
                      tabella + ".AliquotaIva, Iva.Pa_Natura_Codice FROM " + tabella + " LEFT JOIN Iva ON " +
                      tabella + ".Iva_Id = Iva.Id WHERE " + tabella + "." + tipo.righe.documento + " = :documento");
    righe.parameters = id;
    righe.open();
    std::vector<RigaTotali> valori;
    valori.reserve(static_cast<size_t>(righe.recordCount()));
    for (righe.first(); !righe.eof(); righe.next()) {
        RigaTotali r;
        // A null quantity is not read, so the row keeps the default of RigaTotali; the other
        // columns are read even when null.
        if (!righe.fields(0).isNull()) r.quantita = righe.fields(0).asFloat();
        r.prezzo = righe.fields(1).asFloat();
        r.sconto = righe.fields(2).asFloat();
        r.aliquotaIva = righe.fields(3).asFloat();
        r.natura = righe.fields(4).asString();
        valori.push_back(std::move(r));
    }

    db::Query f(&c);
    f.sql.setText(std::string("SELECT * FROM ") + tipo.testata + " WHERE " + tipo.chiave + " = :documento");
    f.parameters = id;
    f.open();
    // Thrown before the first write, so a document deleted in the meantime gets neither totals nor
    // instalments.
    if (f.isEmpty()) throw db::RowGoneError(notaCredito ? "La nota di credito non esiste più" : "La fattura non esiste più");
    TestataTotali testata;
    testata.ritAccontoAziende = f.fieldByName("RitAccontoAziende").asBoolean();
    testata.importoMarcaBollo = f.fieldByName("ImportoMarcaBollo").asFloat();
    testata.marcaBolloVirtuale = f.fieldByName("MarcaBolloVirtuale").asBoolean();
    testata.scissionePagamenti = f.fieldByName("ScissionePagamenti").asBoolean();

    EsitoRicalcolo esito;
    esito.totali = CalcolaTotaliFattura(valori, testata, opzioni);
    const TotaliFattura& tot = esito.totali;
    f.edit();
    f.fieldByName("TotImponibile").setAsFloat(tot.totImponibile);
    f.fieldByName("TotImposta").setAsFloat(tot.totImposta);
    f.fieldByName(tipo.totali.ritenuta).setAsFloat(tot.ritenutaAcconto);
    // The two stamp-duty fields are input as well as output: the next recomputation starts from
    // what is written here.
    f.fieldByName("MarcaBolloVirtuale").setAsBoolean(tot.marcaBolloVirtuale);
    f.fieldByName("ImportoMarcaBollo").setAsFloat(tot.importoMarcaBollo);
    f.fieldByName(tipo.totali.totale).setAsFloat(tot.totFattura);
    f.post();

    // This step receives the document's key and not the totals, so the header has to be posted
    // before it. Catching DocumentoNonCalcolabile lets the commit below keep the new totals; any
    // other exception undoes them.
    try {
        esito.avviso =
            GeneraScadenzeEPrimaNotaFattura(c, idFattura, ModoScadenze::Aggiorna, duplicaPrimaNota, notaCredito).avviso;
    } catch (const DocumentoNonCalcolabile& e) {
        esito.avviso = e.what();
    }
    t.commit();
    return esito;
}

}  // namespace

EsitoRicalcolo RicalcolaTotaliFattura(db::Connection& c, long long idFattura, const OpzioniTotali& opzioni,
                                      bool duplicaPrimaNota) {
    return ricalcola(c, idFattura, opzioni, duplicaPrimaNota, false);
}

EsitoRicalcolo RicalcolaTotaliNotaCredito(db::Connection& c, long long idNota, const OpzioniTotali& opzioni,
                                          bool duplicaPrimaNota) {
    return ricalcola(c, idNota, opzioni, duplicaPrimaNota, true);
}

}  // namespace sales
