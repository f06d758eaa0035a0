#include "documents/document_totals.h"

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/os/format.h"

namespace sales {

TotaliDocumento CalcolaTotaliDocumento(DocumentoVendita tipo, const std::vector<RigaTotali>& righe,
                                       bool ritAccontoAziende, double importoMarcaBollo,
                                       const OpzioniTotali& opzioni) {
    TestataTotali testata;
    testata.ritAccontoAziende = tipo == DocumentoVendita::Preventivo && ritAccontoAziende;
    testata.importoMarcaBollo = importoMarcaBollo;
    const TotaliFattura f = CalcolaTotaliFattura(righe, testata, opzioni);
    TotaliDocumento t;
    t.totImponibile = f.totImponibile;
    t.totImposta = f.totImposta;
    t.ritenutaAcconto = f.ritenutaAcconto;
    t.importoMarcaBollo = f.importoMarcaBollo;
    t.totale = f.totFattura;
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
    if (q.isEmpty()) return o;
    o.ritenutaAcconto = q.fields(0).asBoolean();
    o.marcaDaBolloDocumenti = q.fields(1).asBoolean();
    o.limiteMaxMarcaBollo = q.fields(2).asFloat();
    o.marcaBolloVirtuale = q.fields(3).asBoolean();
    o.importoMarcaBollo = q.fields(4).asFloat();
    return o;
}

namespace {

struct Tabelle {
    const char* testata;
    const char* chiave;
    const char* righe;
    const char* collegamento;
    const char* totale;
    const char* ritenuta;  // null when the document has none
    const char* quantita;  // null when the document has none
};

Tabelle tabelle(DocumentoVendita tipo) {
    switch (tipo) {
    case DocumentoVendita::Preventivo:
        return {"PreventiTestata", "Id", "PreventiRighe", "Prev_ID", "TotalePreventivo", "RitenutaAcconto", nullptr};
    case DocumentoVendita::OrdineCliente:
        return {"OrdiniClientiTestata", "Id", "OrdiniClientiRighe", "Ordine_ID", "TotaleOrdine", nullptr, nullptr};
    case DocumentoVendita::Ddt:
        return {"Ddt", "ID", "DDTRighe", "DDT_ID", "TotDDT", nullptr, "Quantita"};
    case DocumentoVendita::Buono:
        break;
    }
    return {"TotaliCo", "Id", "Conti", "Testata_ID", "TotFattura", nullptr, nullptr};
}

TotaliDocumento ricalcola(db::Connection& c, DocumentoVendita tipo, long long id, const OpzioniTotali& opzioni) {
    const Tabelle t = tabelle(tipo);
    const std::string chiave = std::to_string(id);
    db::Transaction transazione(c);

    db::Query righe(&c);
    righe.sql.setText(std::string("SELECT Um, ValoreUnitario, Sconto, AliquotaIva FROM ") + t.righe + " WHERE " +
                      t.collegamento + " = " + chiave);
    righe.open();
    std::vector<RigaTotali> valori;
    for (righe.first(); !righe.eof(); righe.next()) {
        RigaTotali r;
        if (!righe.fields(0).isNull()) r.quantita = righe.fields(0).asFloat();
        r.prezzo = righe.fields(1).asFloat();
        r.sconto = righe.fields(2).asFloat();
        r.aliquotaIva = righe.fields(3).asFloat();
        valori.push_back(r);
    }

    db::Query testata(&c);
    testata.sql.setText(std::string("SELECT * FROM ") + t.testata + " WHERE " + t.chiave + " = " + chiave);
    testata.open();
    if (testata.isEmpty()) throw db::RowGoneError("Il documento non esiste più");
    const bool ritenuta = t.ritenuta && testata.fieldByName("RitAccontoAziende").asBoolean();
    const TotaliDocumento tot = CalcolaTotaliDocumento(tipo, valori, ritenuta,
                                                       testata.fieldByName("ImportoMarcaBollo").asFloat(), opzioni);
    testata.edit();
    testata.fieldByName("TotImponibile").setAsFloat(tot.totImponibile);
    testata.fieldByName("TotImposta").setAsFloat(tot.totImposta);
    if (t.ritenuta) testata.fieldByName(t.ritenuta).setAsFloat(tot.ritenutaAcconto);
    testata.fieldByName("ImportoMarcaBollo").setAsFloat(tot.importoMarcaBollo);
    testata.fieldByName(t.totale).setAsFloat(tot.totale);
    if (t.quantita) testata.fieldByName(t.quantita).setAsString(TestoQuantitaDdt(tot.quantita));
    testata.post();
    transazione.commit();
    return tot;
}

}  // namespace

TotaliDocumento RicalcolaTotaliPreventivo(db::Connection& c, long long id, const OpzioniTotali& opzioni) {
    return ricalcola(c, DocumentoVendita::Preventivo, id, opzioni);
}
TotaliDocumento RicalcolaTotaliOrdineCliente(db::Connection& c, long long id, const OpzioniTotali& opzioni) {
    return ricalcola(c, DocumentoVendita::OrdineCliente, id, opzioni);
}
TotaliDocumento RicalcolaTotaliDDT(db::Connection& c, long long id, const OpzioniTotali& opzioni) {
    return ricalcola(c, DocumentoVendita::Ddt, id, opzioni);
}
TotaliDocumento RicalcolaTotaliBuono(db::Connection& c, long long id, const OpzioniTotali& opzioni) {
    return ricalcola(c, DocumentoVendita::Buono, id, opzioni);
}

}  // namespace sales
