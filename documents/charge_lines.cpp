/*
 * Works out a transport or collection charge and appends it to a document as a line. The options
 * from LeggiOpzioniSpese go to RigaSpesa, which computes price and total without touching the
 * database. AggiungiRigaSpesa then stores the result with the document's key, date and next line
 * number, in one transaction.
 */
#include "documents/charge_lines.h"

#include "documents/query_open.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "shared/line_helpers.h"
#include "shared/money.h"

namespace sales {

OpzioniSpese LeggiOpzioniSpese(db::Connection& c) {
    auto q = apriQuery(c, "SELECT * FROM opzioni");
    OpzioniSpese o;
    // Without an options row the defaults stand: fixed amounts, both zero.
    if (q->isEmpty()) return o;
    o.trasportoPercentuale = q->fieldByName("SpeseTrasporto_Percentuale").asBoolean();
    o.percentualeTrasporto = q->fieldByName("SpeseTrasporto_Percentuale_Valore").asInteger();
    o.speseTrasporto = q->fieldByName("Spese_di_Trasporto").asFloat();
    o.speseIncasso = q->fieldByName("Spese_di_Incasso").asFloat();
    return o;
}

ValoriRigaSpesa RigaSpesa(Spesa s, const OpzioniSpese& o, double aliquotaIva, double totImponibile) {
    ValoriRigaSpesa v;
    if (s == Spesa::Trasporto && o.trasportoPercentuale) {
        v.descrizione = "Spese di Trasporto";
        v.tipoRiga = "T";
        // The share is net and VAT comes on top: 10 percent of a taxable 250 gives a price of 25,
        // and at 22 percent VAT a total of 30.50.
        v.valoreUnitario = totImponibile * 0.01 * o.percentualeTrasporto;
        v.valoreTotale = CalcolaTotaleRiga(0, 1, v.valoreUnitario, aliquotaIva, 0, 0, 0, 0);
        return v;
    }
    // A collection charge lands here even when transport is a percentage, as that option concerns
    // transport only.
    const bool trasporto = s == Spesa::Trasporto;
    v.descrizione = trasporto ? "Spese di Trasporto" : "Spese di Incasso";
    v.tipoRiga = trasporto ? "T" : "S";
    v.valoreTotale = trasporto ? o.speseTrasporto : o.speseIncasso;
    // Here the total is given and the price derived: 12.20 at 22 percent VAT gives 10.
    v.valoreUnitario = CalcolaValoreUnitario(1, v.valoreTotale, aliquotaIva, 0, 0, 0, 0);
    return v;
}

long long AggiungiRigaSpesa(db::Connection& c, const TabellaRighe& t, const DocumentoRighe& d, Spesa s,
                            const OpzioniRighe& o, const OpzioniSpese& spese, double totImponibile,
                            os::DateTime oggi) {
    // A missing VAT rate counts as 0 in the sums, while the line's own rate column is left null
    // below.
    const ValoriRigaSpesa v = RigaSpesa(s, spese, o.aliquotaIva.value_or(0), totImponibile);
    // Opened before the count, so that counting the lines and adding the new one belong to the
    // same transaction.
    db::Transaction tr(c);
    auto presenti = apriQuery(c, "SELECT Count(*) FROM " + t.tabella + " WHERE " + t.documento + " = :documento",
                              {{"documento", db::Value(d.id)}});
    const int righe = presenti->isEmpty() ? 0 : presenti->fields(0).asInteger();
    // Asking for key 0 gives the table's columns to append to without loading existing lines.
    auto q = apriQuery(c, "SELECT * FROM " + t.tabella + " WHERE " + t.chiave + " = 0");
    q->append();
    q->fieldByName(t.documento).setValue(db::Value(d.id));
    q->fieldByName("Data").setAsDateTime(d.data ? *d.data : oggi);
    q->fieldByName("Storico").setAsBoolean(false);
    q->fieldByName("NumeroRiga").setAsInteger(NumeroNuovaRiga(righe, o.incrementaNumeroRiga));
    q->fieldByName("Descrizione").setAsString(v.descrizione);
    q->fieldByName("TipoRiga").setAsString(v.tipoRiga);
    q->fieldByName("Um").setAsFloat(1);
    q->fieldByName("Sconto").setAsFloat(0);
    q->fieldByName("AliquotaIva").setValue(o.aliquotaIva ? db::Value(*o.aliquotaIva) : db::Value());
    q->fieldByName("Iva_Id").setValue(o.ivaId ? db::Value(*o.ivaId) : db::Value());
    q->fieldByName("ValoreUnitario").setAsFloat(v.valoreUnitario);
    // With quantity 1 and no discount the taxable total equals the unit price.
    q->fieldByName("TotaleImponibile").setAsFloat(v.valoreUnitario);
    q->fieldByName("ValoreTotale").setAsFloat(v.valoreTotale);
    q->post();
    // Read after the post, once the new row has been stored.
    const long long id = q->fieldByName(t.chiave).asLargeInt();
    tr.commit();
    return id;
}

}  // namespace sales
