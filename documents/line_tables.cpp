/*
 * Builds, finds and deletes the rows of a document's line table, whose table and column names come
 * from a TabellaRighe record. Article lines and free lines both start in nuovaRiga, are filled by
 * their own function and are posted through registra, which yields the new key. Article lines may
 * also move stock, so the public functions wrap row and stock in one transaction and commit last.
 * Deletion runs the other way: it reads what the row points to, gives back the stock, removes the
 * row and then frees the sources no other line of the document uses. Document totals are not
 * touched here.
 */
#include "documents/line_tables.h"

#include "documents/document_tables.h"
#include "documents/query_open.h"
#include "documents/totals.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "shared/text_helpers.h"

namespace sales {

namespace {

// Runs a counting query and takes its first column; an empty result counts as 0.
long long conta(db::Connection& c, const std::string& sql, ValoriSql valori) {
    auto q = apriQuery(c, sql, valori);
    return q->isEmpty() ? 0 : q->fields(0).asLargeInt();
}

// A new row of the line table with what every new line has: its document, date, number and history flag.
std::unique_ptr<db::Query> nuovaRiga(db::Connection& c, const TabellaRighe& t, const DocumentoRighe& d,
                                     const OpzioniRighe& o, os::DateTime oggi) {
    // The lines are counted before the new row exists, so NumeroNuovaRiga gets the number of
    // earlier lines. Within one transaction the rows just posted count too: with 2 lines present,
    // three added articles become 3, 4 and 5 when numbering increments.
    const int presenti = static_cast<int>(
        conta(c, "SELECT Count(*) FROM " + t.tabella + " WHERE " + t.documento + " = :documento",
              {{"documento", db::Value(d.id)}}));
    // The key 0 is there to select no existing row: the query is opened for its columns, and
    // append() makes the new row in it. The row is returned unposted, so the caller must fill it
    // and pass it to registra.
    auto q = apriQuery(c, "SELECT * FROM " + t.tabella + " WHERE " + t.chiave + " = 0");
    q->append();
    q->fieldByName(t.documento).setValue(db::Value(d.id));
    // The document's own date wins; oggi is used when the document has none.
    q->fieldByName("Data").setAsDateTime(d.data ? *d.data : oggi);
    q->fieldByName("NumeroRiga").setAsInteger(NumeroNuovaRiga(presenti, o.incrementaNumeroRiga));
    // Not every line table has to have this column, hence findField and the null test instead of
    // fieldByName.
    if (db::Field* storico = q->findField("Storico")) storico->setAsBoolean(false);
    return q;
}

// Posts the filled row and then reads its key from the same query. The order matters: the key is
// an autonumber, so it is read once the row is stored.
long long registra(db::Query& q, const TabellaRighe& t) {
    q.post();
    return q.fieldByName(t.chiave).asLargeInt();
}

// The account of a line for the document kind when its article names none; nullopt for kinds that write none.
std::optional<int> contoPredefinito(const ContiPredefiniti& conti, int tipoDocumento) {
    if (tipoDocumento == tipo_documento::FatturaVendita) return conti.fattureVendita;
    if (tipoDocumento == tipo_documento::NotaCreditoCliente) return conti.noteCreditoVendita;
    return std::nullopt;
}

// Writes one article line and its stock movement without opening a transaction of its own; the
// callers hold one, so that a failure in either step leaves neither committed.
long long rigaDaArticolo(db::Connection& c, const TabellaRighe& t, const DocumentoRighe& d, long long articolo,
                         const OpzioniRighe& o, os::DateTime oggi) {
    const ValoriRiga v = ValoriRigaDaArticolo(LeggiArticoloPerRiga(c, articolo), LeggiScontoCliente(c, d.cliente),
                                              o.conti, t.tipoDocumento);
    db::Query descrizione(&c);
    descrizione.sql.setText("SELECT Descrizione, Codice FROM prezziar WHERE Id = :articolo");
    descrizione.bind("articolo", db::Value(articolo));
    descrizione.open();

    auto q = nuovaRiga(c, t, d, o, oggi);
    if (!descrizione.isEmpty()) {
        // An empty description or code is skipped, which leaves the new row's column as append()
        // set it.
        for (const char* colonna : {"Descrizione", "Codice"})
            if (!descrizione.fieldByName(colonna).isNull())
                q->fieldByName(colonna).setValue(descrizione.fieldByName(colonna).value());
    }
    q->fieldByName("Articolo_ID").setValue(db::Value(articolo));
    // The period covers the whole calendar year of oggi, not of the document's date: added on 10
    // May 2024, the line runs from 1 January to 31 December 2024 even if the document is dated
    // 2023.
    const int anno = os::decode(oggi).year;
    if (db::Field* f = q->findField("DataInizioPeriodo")) f->setAsDateTime(os::encodeDate(anno, 1, 1));
    if (db::Field* f = q->findField("DataFinePeriodo")) f->setAsDateTime(os::encodeDate(anno, 12, 31));
    if (v.conto) q->fieldByName("ContabilitaConti_ID").setAsInteger(*v.conto);
    if (v.reparto) q->fieldByName("Reparto").setAsString(*v.reparto);
    q->fieldByName("Sconto").setAsFloat(v.sconto);
    // The quantity 1 is repeated as a literal in the stock movement after the post; the two must
    // change together, or stock and line disagree.
    q->fieldByName("Um").setAsFloat(1);
    q->fieldByName("TipoRiga").setAsString("N");
    q->fieldByName("AliquotaIva").setAsFloat(v.aliquotaIva);
    q->fieldByName("Iva_Id").setAsInteger(v.ivaId);
    q->fieldByName("ValoreUnitario").setAsFloat(v.prezzo);
    q->fieldByName("TotaleImponibile").setAsFloat(v.prezzo);
    q->fieldByName("ValoreTotale").setAsFloat(v.totale);
    const long long riga = registra(*q, t);
    // The line's quantity leaves (or, for a credit note, enters) the stock with it, as its deletion gives it back.
    if (t.muoveGiacenza) SpostaGiacenza(c, articolo, MovimentoGiacenza(t.direzioneGiacenza, 1));
    return riga;
}

}  // namespace

const TabellaRighe& RigheFattura() { return TabelleFattura().righe; }

// A closed or empty header query gives the default record, with id 0, customer 0 and no date.
DocumentoRighe DocumentoCorrente(db::Query& testata) {
    DocumentoRighe d;
    if (!testata.active() || testata.isEmpty()) return d;
    d.id = testata.fieldByName("Id").asLargeInt();
    d.cliente = testata.fieldByName("Cliente_ID").asLargeInt();
    if (!testata.fieldByName("Data").isNull()) d.data = testata.fieldByName("Data").asDateTime();
    return d;
}

// Without an options row the defaults stand: numbering does not increment and there is no default
// rate. A null AliquotaIva or Iva_Id stays nullopt, which keeps "no default" apart from a rate of
// 0.
OpzioniRighe LeggiOpzioniRighe(db::Connection& c) {
    auto q = apriQuery(c, "SELECT * FROM opzioni");
    OpzioniRighe o;
    if (q->isEmpty()) return o;
    o.incrementaNumeroRiga = q->fieldByName("IncrementaNumeroRigaArticoli").asBoolean();
    o.conti.fattureVendita = q->fieldByName("conto_ID_Predefinito_su_FattureVendita_Merce").asInteger();
    o.conti.noteCreditoVendita = q->fieldByName("conto_ID_Predefinito_su_NoteCreditoVendita_Merce").asInteger();
    if (!q->fieldByName("AliquotaIva").isNull()) o.aliquotaIva = q->fieldByName("AliquotaIva").asFloat();
    if (!q->fieldByName("Iva_Id").isNull()) o.ivaId = q->fieldByName("Iva_Id").asInteger();
    return o;
}

// With 3 lines present the result is 4 when incrementa is set, otherwise 1.
int NumeroNuovaRiga(int righePresenti, bool incrementa) { return incrementa ? righePresenti + 1 : 1; }

std::vector<long long> ArticoliScelti(db::Connection& c, const std::string& whereScelti,
                                      const std::string& ordinamento) {
    std::vector<long long> ids;
    // This exit is needed: with an empty clause the query below would select the whole archive.
    if (whereScelti.empty()) return ids;
    std::string sql = "SELECT Id FROM prezziar " + whereScelti;
    if (!ordinamento.empty()) sql += " ORDER BY " + ordinamento;
    auto q = apriQuery(c, sql);
    for (q->first(); !q->eof(); q->next())
        if (!q->fields(0).isNull()) ids.push_back(q->fields(0).asLargeInt());
    return ids;
}

std::vector<long long> AggiungiRigheDaArticoli(db::Connection& c, const TabellaRighe& t, const DocumentoRighe& d,
                                               const std::vector<long long>& articoli, const OpzioniRighe& o,
                                               os::DateTime oggi) {
    db::Transaction tr(c);
    std::vector<long long> righe;
    // Lines are written in the order of the list, and an article listed twice gets two lines. An
    // exception from one article skips the commit for the whole list.
    for (long long articolo : articoli) righe.push_back(rigaDaArticolo(c, t, d, articolo, o, oggi));
    tr.commit();
    return righe;
}

// When several articles that are not cancelled share the code, the one with the lowest Id is
// taken.
std::optional<long long> ArticoloPerCodice(db::Connection& c, const std::string& codice) {
    auto q = apriQuery(c, "SELECT Id FROM prezziar WHERE Annullato = false AND Codice = :codice ORDER BY Id",
                       {{"codice", codice}});
    if (q->isEmpty()) return std::nullopt;
    return q->fields(0).asLargeInt();
}

long long AggiungiRigaDaCodice(db::Connection& c, const TabellaRighe& t, const DocumentoRighe& d,
                               const std::string& codice, const OpzioniRighe& o, os::DateTime oggi) {
    db::Transaction tr(c);
    const std::optional<long long> articolo = ArticoloPerCodice(c, codice);
    // Thrown before anything is written; the caller turns it into a message for the user.
    if (!articolo) throw RigaNonAggiunta(kCodiceNonInArchivio);
    const long long riga = rigaDaArticolo(c, t, d, *articolo, o, oggi);
    tr.commit();
    return riga;
}

long long AggiungiRigaLibera(db::Connection& c, const TabellaRighe& t, const DocumentoRighe& d, const OpzioniRighe& o,
                             os::DateTime oggi) {
    db::Transaction tr(c);
    // A missing default rate counts as 0 in the amounts, while the AliquotaIva column below is
    // left null, so the line still shows that no rate was chosen.
    const ValoriRigaLibera v = NuovaRigaLibera(o.aliquotaIva.value_or(0));
    auto q = nuovaRiga(c, t, d, o, oggi);
    q->fieldByName("Descrizione").setAsString(kDescrizioneRigaLibera);
    q->fieldByName("ValoreUnitario").setAsFloat(v.valoreUnitario);
    // A contract's free row gets its net amount from the row editor's save.
    if (t.tipoDocumento != tipo_documento::Contratto)
        q->fieldByName("TotaleImponibile").setAsFloat(v.totaleImponibile);
    q->fieldByName("Sconto").setAsFloat(0);
    q->fieldByName("AliquotaIva").setValue(o.aliquotaIva ? db::Value(*o.aliquotaIva) : db::Value());
    q->fieldByName("Iva_Id").setValue(o.ivaId ? db::Value(*o.ivaId) : db::Value());
    q->fieldByName("Um").setAsFloat(v.quantita);
    q->fieldByName("TipoRiga").setAsString("A");
    q->fieldByName("ValoreTotale").setAsFloat(v.valoreTotale);
    // Kinds other than sales invoices and customer credit notes get nullopt here and leave the
    // account column unset.
    if (const std::optional<int> conto = contoPredefinito(o.conti, t.tipoDocumento))
        q->fieldByName("ContabilitaConti_ID").setAsInteger(*conto);
    const long long riga = registra(*q, t);
    tr.commit();
    return riga;
}

// Scans the query row by row with the controls disabled, so bound controls do not follow the
// search. On a match the cursor stays on the found row; otherwise the bookmark puts it back. Both
// ways out must enable the controls again.
bool TrovaRigaPerCodice(db::Query& righe, const std::string& codice) {
    if (!righe.active() || righe.isEmpty()) return false;
    const db::Bookmark qui = righe.bookmark();
    righe.disableControls();
    for (righe.first(); !righe.eof(); righe.next()) {
        const db::Field& f = righe.fieldByName("Codice");
        if (!f.isNull() && f.asString() == codice) {
            righe.enableControls();
            return true;
        }
    }
    righe.gotoBookmark(qui);
    righe.enableControls();
    return false;
}

EsitoEliminazioneRiga EliminaRiga(db::Connection& c, const TabellaRighe& t, long long idRiga) {
    db::Transaction tr(c);
    EsitoEliminazioneRiga esito;
    const db::Parameters chiave{{"riga", db::Value(idRiga)}};
    auto riga =
        apriQuery(c, "SELECT * FROM " + t.tabella + " WHERE " + t.chiave + " = :riga", {{"riga", db::Value(idRiga)}});
    // With no such line nothing has been changed, and the result goes back with eliminata still
    // false.
    if (riga->isEmpty()) return esito;
    // A missing column and a null value both read as 0, so the "> 0" tests below mean "the line
    // has such a source".
    const auto intero = [&](const char* colonna) {
        const db::Field* f = riga->findField(colonna);
        return f && !f->isNull() ? f->asLargeInt() : 0;
    };
    // These values are read before the DELETE because the steps after it still need them. Kinds
    // without importazioniFattura get 0 for the three sources, which switches off the releases
    // below.
    const long long documento = intero(t.documento.c_str());
    const long long articolo = intero("Articolo_ID");
    const long long contratto = t.importazioniFattura ? intero("ContrattoRiga_ID") : 0;
    const long long preventivo = t.importazioniFattura ? intero("Prev_ID") : 0;
    const long long movimento = t.importazioniFattura ? intero("Scarico_ID") : 0;
    const db::Field& um = riga->fieldByName("Um");
    const std::string tipoRiga = riga->fieldByName("TipoRiga").asString();

    // A contract row's line took nothing from stock when it was imported, so it gives nothing back.
    if (t.muoveGiacenza && !um.isNull() && um.asFloat() != 0 && MuoveGiacenza(tipoRiga) && articolo > 0 && contratto <= 0) {
        // The direction is the reverse of the kind's own, for the stored quantity: if the kind's
        // lines take goods out, deleting a line with Um 3 brings 3 back in.
        esito.giacenzaRestituita =
            SpostaGiacenza(c, articolo, MovimentoGiacenza(GiacenzaRestituita(t), um.asFloat()));
    }
    c.execute("DELETE FROM " + t.tabella + " WHERE " + t.chiave + " = :riga", chiave);
    esito.eliminata = true;

    // What the line came from is given back once no other line of the document still comes from it.
    const auto ultima = [&](const char* colonna, long long valore) {
        // Counts after the line is gone, so 0 means it was the last one. With two lines from quote
        // 7, deleting the first counts 1 and the quote stays invoiced; deleting the second counts
        // 0 and frees it. Before the DELETE the line would count itself.
        return conta(c, "SELECT Count(*) FROM " + t.tabella + " WHERE " + t.documento + " = :documento AND " + colonna +
                            " = :origine",
                     {{"documento", db::Value(documento)}, {"origine", db::Value(valore)}}) == 0;
    };
    if (contratto > 0 && ultima("ContrattoRiga_ID", contratto)) {
        const db::Parameters p{{"contratto", db::Value(contratto)}, {"documento", db::Value(documento)}};
        // The condition on Fattura_ID leaves alone a contract row that is by now tied to a
        // different document.
        c.execute("UPDATE ContrattiRighe SET Fatturato = False, Fattura_ID = Null WHERE IDX = :contratto AND "
                  "(Fattura_ID Is Null OR Fattura_ID = 0 OR Fattura_ID = :documento)",
                  p);
        c.execute("DELETE FROM FatturaContrattiRighe WHERE Fattura_ID = :documento AND Riga_ID = :contratto", p);
        esito.contrattoLiberato = true;
    }
    if (preventivo > 0 && ultima("Prev_ID", preventivo)) {
        const db::Parameters p{{"preventivo", db::Value(preventivo)}, {"documento", db::Value(documento)}};
        c.execute("UPDATE PreventiTestata SET Fatturato = False WHERE Id = :preventivo", p);
        c.execute("DELETE FROM FatturaPreventiviRighe WHERE Fattura_ID = :documento AND Preventivo_Id = :preventivo",
                  p);
        esito.preventivoLiberato = true;
    }
    if (movimento > 0 && ultima("Scarico_ID", movimento)) {
        c.execute("UPDATE Movimenti SET Fatturato = False WHERE ID = :movimento",
                  {{"movimento", db::Value(movimento)}});
        esito.movimentoLiberato = true;
    }
    tr.commit();
    return esito;
}

bool EliminaRigaCorrente(db::Query& righe, const TabellaRighe& t) {
    if (!righe.active() || righe.isEmpty() || !righe.connection()) return false;
    // A pending edit is dropped first, so that the moves below start from a stored row.
    if (righe.state() != db::DataSetState::Browse) righe.cancel();
    const long long id = righe.fieldByName(t.chiave).asLargeInt();
    // The neighbour to come back to: the line before, the next one for the first.
    std::optional<long long> vicina;
    righe.disableControls();
    righe.prior();
    if (righe.bof()) righe.next();
    if (!righe.eof() && righe.fieldByName(t.chiave).asLargeInt() != id)
        vicina = righe.fieldByName(t.chiave).asLargeInt();
    // Back on the line itself before the controls are enabled, so the search does not show and the
    // cursor is still there if the delete throws.
    righe.locate(t.chiave, db::Value(id));
    righe.enableControls();

    EliminaRiga(*righe.connection(), t, id);
    // The row was deleted through the connection, not through this query, which has to be read
    // again before it can be put on the neighbour.
    righe.requery();
    if (vicina) righe.locate(t.chiave, db::Value(*vicina));
    return true;
}

}  // namespace sales
