#include "documents/document_totals.h"

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/os/format.h"

namespace sales {

const TotaliDelTipo& TotaliPreventivo() {
    static const TotaliDelTipo t{"PreventiTestata", "Id", "PreventiRighe", "Prev_ID", "TotalePreventivo",
                                 "RitenutaAcconto", nullptr};
    return t;
}
const TotaliDelTipo& TotaliOrdineCliente() {
    static const TotaliDelTipo t{"OrdiniClientiTestata", "Id", "OrdiniClientiRighe", "Ordine_ID", "TotaleOrdine",
                                 nullptr, nullptr};
    return t;
}
const TotaliDelTipo& TotaliDdt() {
    static const TotaliDelTipo t{"Ddt", "ID", "DDTRighe", "DDT_ID", "TotDDT", nullptr, "Quantita"};
    return t;
}
const TotaliDelTipo& TotaliBuono() {
    static const TotaliDelTipo t{"TotaliCo", "Id", "Conti", "Testata_ID", "TotFattura", nullptr, nullptr};
    return t;
}

const TotaliDelTipo& TotaliDi(DocumentoVendita tipo) {
    // In the order of DocumentoVendita.
    static const TotaliDelTipo* const tipi[] = {&TotaliPreventivo(), &TotaliOrdineCliente(), &TotaliDdt(),
                                                &TotaliBuono()};
    return *tipi[static_cast<int>(tipo)];
}

TotaliDocumento CalcolaTotaliDocumento(const TotaliDelTipo& tipo, const std::vector<RigaTotali>& righe,
                                       bool ritAccontoAziende, double importoMarcaBollo,
                                       const OpzioniTotali& opzioni) {
    TestataTotali testata;
    testata.ritAccontoAziende = tipo.ritenuta && ritAccontoAziende;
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

TotaliDocumento RicalcolaTotali(db::Connection& c, const TotaliDelTipo& t, long long id,
                                const OpzioniTotali& opzioni) {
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
    const TotaliDocumento tot =
        CalcolaTotaliDocumento(t, valori, ritenuta, testata.fieldByName("ImportoMarcaBollo").asFloat(), opzioni);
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

TotaliDocumento RicalcolaTotaliPreventivo(db::Connection& c, long long id, const OpzioniTotali& opzioni) {
    return RicalcolaTotali(c, TotaliPreventivo(), id, opzioni);
}
TotaliDocumento RicalcolaTotaliOrdineCliente(db::Connection& c, long long id, const OpzioniTotali& opzioni) {
    return RicalcolaTotali(c, TotaliOrdineCliente(), id, opzioni);
}
TotaliDocumento RicalcolaTotaliDDT(db::Connection& c, long long id, const OpzioniTotali& opzioni) {
    return RicalcolaTotali(c, TotaliDdt(), id, opzioni);
}
TotaliDocumento RicalcolaTotaliBuono(db::Connection& c, long long id, const OpzioniTotali& opzioni) {
    return RicalcolaTotali(c, TotaliBuono(), id, opzioni);
}

}  // namespace sales
