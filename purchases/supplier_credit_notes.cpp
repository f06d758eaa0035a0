/*
 * Manages credit notes received from suppliers: their list filter, options, numbering, lines,
 * deletion and the copying of lines from the invoice they refer to. Notes live in the fattura
 * table with both Carico and FattNota true, while their lines are in NotaCreditoCaricoRighe. Stock
 * runs opposite to purchase invoices: a stocked line takes goods out, and deleting it puts them
 * back. ScriviFatturaRiferimento must have stored an invoice on the note before
 * ImportaRigheDaFattura can copy from it. Line saves, line deletions and imports finish with
 * RicalcolaTotaliCarico for TipoAcquisto::NotaCredito, inside the same transaction.
 */
#include "purchases/supplier_credit_notes.h"

#include <memory>

#include "documents/numbering.h"
#include "documents/query_open.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/os/format.h"
#include "shared/money.h"
#include "shared/text_helpers.h"

namespace purchases {
namespace {

using sales::apriQuery;
using sales::spostaGiacenza;

// An empty box and a lone "*" both mean no restriction, so neither produces a clause.
bool chiede(const std::string& testo) { return !testo.empty() && testo != "*"; }

void aggiungi(std::string& filtro, const std::string& criterio) {
    if (!filtro.empty()) filtro += " and ";
    filtro += criterio;
}

// Both cases of the letter move stock. The sign is decided by the callers, not here.
bool muoveGiacenza(const std::string& tipoRiga) { return tipoRiga == "N" || tipoRiga == "n"; }

// Keeps a null column apart from a stored 0, a difference that a plain asLargeInt() result would
// not show.
std::optional<long long> intero(db::Query& q, const char* colonna) {
    const db::Field& f = q.fieldByName(colonna);
    if (f.isNull()) return std::nullopt;
    return f.asLargeInt();
}

// A key column of the options: empty or 0 is none.
std::optional<long long> chiave(db::Query& q, const std::string& colonna) {
    const std::optional<long long> v = intero(q, colonna.c_str());
    return v && *v != 0 ? v : std::nullopt;
}

// An absent value clears the column, so an edit can remove a key stored earlier.
void impostaOpzionale(db::Query& q, const char* campo, const std::optional<long long>& v) {
    if (v) q.fieldByName(campo).setValue(db::Value(*v));
    else q.fieldByName(campo).clear();
}

// What a stored line has taken out of stock: its quantity on its article, for a stocked kind.
struct Scarico {
    // Stays 0 for a kind that moves no stock, and callers test for an article above 0 before
    // moving anything.
    long long articolo = 0;
    double quantita = 0;
};

// Needs TipoRiga, Articolo_ID and Um in the query, and has to read them before the row is edited
// or deleted.
Scarico scaricoDi(db::Query& riga) {
    Scarico s;
    if (!muoveGiacenza(riga.fieldByName("TipoRiga").asString())) return s;
    s.articolo = riga.fieldByName("Articolo_ID").asLargeInt();
    s.quantita = riga.fieldByName("Um").asFloat();
    return s;
}

// A quantity of 0 moves nothing.
void restituisci(db::Connection& c, const Scarico& s) {
    // The quantity goes back with a positive sign: deleting a line that returned 4 pieces to the
    // supplier adds 4 to the stock.
    if (s.articolo > 0 && s.quantita != 0) spostaGiacenza(c, s.articolo, s.quantita);
}

// Counts the lines present at the moment of the call, so an import has to delete its earlier
// copies first. With two lines left the next number is 3.
long long numeroNuovaRiga(db::Connection& c, long long idNota) {
    auto q = apriQuery(c, "SELECT Count(*) FROM NotaCreditoCaricoRighe WHERE NotaCredito_ID = :nota",
                       {{"nota", db::Value(idNota)}});
    return (q->isEmpty() ? 0 : q->fields(0).asLargeInt()) + 1;
}

// A discount of exactly 100 is refused too, the same limit that purchase invoice lines have.
bool scontiValidi(const double sconti[4]) {
    for (int k = 0; k < 4; ++k)
        if (sconti[k] >= 100) return false;
    return true;
}

// The account of a line copied from an invoice line of that kind and article.
std::optional<long long> contoRigaCopiata(db::Connection& c, const OpzioniNotaCreditoFornitore& o,
                                          const std::string& tipoRiga, long long articolo) {
    // Expense kinds are decided before the article is looked at, and each takes its own option. If
    // that option is absent the line gets no account; there is no fallback to the goods account.
    if (tipoRiga == "S" || tipoRiga == "s") return o.contoSpeseIncasso;
    if (tipoRiga == "T") return o.contoSpeseTrasporto;
    if (articolo > 0) {
        // A null Annullato counts as not cancelled. A cancelled article, or one whose account is
        // empty or not positive, falls through to the default goods account.
        auto a = apriQuery(c, "SELECT ContabilitaContoNoteCreditoAcquisto_ID FROM prezziar WHERE "
                              "(Annullato = false OR Annullato IS NULL) AND Id = :articolo",
                           {{"articolo", db::Value(articolo)}});
        if (!a->isEmpty() && !a->fields(0).isNull() && a->fields(0).asLargeInt() > 0) return a->fields(0).asLargeInt();
    }
    return o.contoMerce;
}

}  // namespace

// Combines the typed criteria with " and ", and a progressive number or date that cannot be read
// makes the whole filter match nothing. Number "7" and supplier 12 give: NumeroCarico like '7*'
// and Fornitore_ID = 12.
std::string FiltroNoteCreditoFornitori(const CriteriNoteCreditoFornitori& k) {
    std::string filtro;
    bool nessuno = false;
    if (chiede(k.numero)) aggiungi(filtro, "NumeroCarico like '" + DuplicaApici(k.numero) + "*'");
    if (chiede(k.progressivo)) {
        // The progressive number is compared for equality, unlike the document number, which
        // matches by its beginning. Asking for 5 therefore does not bring up 50.
        if (const auto n = sales::LeggiNumeroDocumento(k.progressivo)) aggiungi(filtro, "ProgressivoCarico = " + std::to_string(*n));
        else nessuno = true;
    }
    const auto data = [&](const char* colonna, const char* confronto, const std::string& testo) {
        const auto b = testo.find_first_not_of(' '), f = testo.find_last_not_of(' ');
        const std::string t = b == std::string::npos ? "" : testo.substr(b, f - b + 1);
        // A date still being typed is ignored: it must have ten characters after trimming and no
        // space or underscore inside. Only a complete text that is not a date sets nessuno.
        if (t.size() != 10 || t.find_first_of(" _") != std::string::npos) return;
        if (const auto d = sales::LeggiDataDocumento(t))
            aggiungi(filtro, std::string(colonna) + " " + confronto + " #" + os::dateToStr(*d) + "#");
        else nessuno = true;
    };
    data("Data", ">=", k.daData);
    data("Data", "<=", k.aData);
    data("DataRegistrazione", ">=", k.daDataRegistrazione);
    data("DataRegistrazione", "<=", k.aDataRegistrazione);
    if (k.fornitore) aggiungi(filtro, "Fornitore_ID = " + std::to_string(*k.fornitore));
    // An unreadable criterion wins over all the valid ones, rather than being dropped and showing
    // too many notes.
    return nessuno ? "ID = 0" : filtro;
}

OpzioniNotaCreditoFornitore LeggiOpzioniNotaCreditoFornitore(db::Connection& c) {
    OpzioniNotaCreditoFornitore o;
    auto q = apriQuery(c, "SELECT * FROM opzioni");
    // Without an options row the defaults of the structure are returned.
    if (q->isEmpty()) return o;
    o.duplicaPrimaNota = q->fieldByName("DuplicaFatturazioneInPrimaNota").asBoolean();
    o.numerazioneUnica = q->fieldByName("NumerazioneUnicaNoteCredito").asBoolean();
    o.bancaId = chiave(*q, "Bank_ID");
    o.modPagamentoId = chiave(*q, "Carico_ModPagamento_Id");
    // A rate of 0 is a real value and is kept; only null means that there is no default. The key
    // columns differ, as 0 there counts as none.
    if (!q->fieldByName("AliquotaIva").isNull()) o.aliquotaIva = q->fieldByName("AliquotaIva").asFloat();
    o.ivaId = chiave(*q, "Iva_Id");
    // The common beginning of three column names; the endings added below must complete them
    // exactly.
    const std::string conto = "conto_ID_Predefinito_su_NoteCreditoAcquisto_";
    o.contoMerce = chiave(*q, conto + "Merce");
    o.contoSpeseIncasso = chiave(*q, conto + "SpeseIncasso");
    o.contoSpeseTrasporto = chiave(*q, conto + "SpeseTrasporto");
    return o;
}

EsitoNuovaFatturaCarico CreaNotaCreditoFornitore(db::Connection& c, bool storico, os::DateTime oggi,
                                                 const OpzioniNotaCreditoFornitore& o,
                                                 const std::function<void(db::Query&)>& completa) {
    // annoStorico is not filled in because ProssimoProgressivoCarico returns for credit notes
    // before it uses the year.
    NuovaFatturaCarico n;
    n.notaCredito = true;
    n.storico = storico;
    n.numerazioneUnicaNoteCredito = o.numerazioneUnica;
    db::Transaction t(c);  // the write lock is taken here, before the number is read
    EsitoNuovaFatturaCarico e;
    e.progressivo = ProssimoProgressivoCarico(c, n);
    auto q = apriQuery(c, "SELECT * FROM fattura WHERE Id = 0");
    q->append();
    q->fieldByName("ProgressivoCarico").setValue(db::Value(e.progressivo));
    q->fieldByName("Storico").setAsBoolean(storico);
    q->fieldByName("FattNota").setAsBoolean(true);
    q->fieldByName("Carico").setAsBoolean(true);
    // Both dates are today's, in history mode as well; there is no move to the end of a history
    // year as for invoices.
    q->fieldByName("DataRegistrazione").setAsDateTime(os::dateOf(oggi));
    q->fieldByName("Data").setAsDateTime(os::dateOf(oggi));
    impostaOpzionale(*q, "Banca_ID", o.bancaId);
    impostaOpzionale(*q, "ModPagamento_Id", o.modPagamentoId);
    // The callback sees the row with the defaults already in place and can replace them, including
    // the progressive number.
    if (completa) completa(*q);
    q->post();
    e.id = q->fieldByName("Id").asLargeInt();
    // Read again from the stored row, because the callback may have changed the number calculated
    // above and the caller must receive the one actually saved.
    e.progressivo = q->fieldByName("ProgressivoCarico").asLargeInt();
    // A note that cannot be calculated yet is stored all the same, with the reason returned as the
    // warning. Only this exception type is absorbed.
    try {
        e.avviso = GeneraScadenzeEPrimaNotaCarico(c, e.id, sales::ModoScadenze::Rigenera, o.duplicaPrimaNota,
                                                  TipoAcquisto::NotaCredito)
                       .avviso;
    } catch (const sales::DocumentoNonCalcolabile& x) {
        e.avviso = x.what();
    }
    t.commit();
    return e;
}

bool EliminaNotaCreditoFornitore(db::Connection& c, long long idNota) {
    db::Transaction t(c);
    // The contents go first, and that call also checks that the id really is a supplier credit
    // note. When it says no, the DELETE is not reached, so an ordinary invoice cannot be removed
    // through this function.
    if (!EliminaContenutoNotaCreditoFornitore(c, idNota)) return false;
    c.execute("DELETE FROM fattura WHERE Id = :nota", {{"nota", idNota}});
    t.commit();
    return true;
}

// Empties a note but leaves its row in fattura. It opens its own transaction and is also called
// from within that of EliminaNotaCreditoFornitore, which then removes the row itself.
bool EliminaContenutoNotaCreditoFornitore(db::Connection& c, long long idNota) {
    const db::Parameters id{{"nota", idNota}};
    const sales::ValoriSql valori = {{"nota", db::Value(idNota)}};
    db::Transaction t(c);
    auto nota = apriQuery(c, "SELECT Id FROM fattura WHERE Carico = true AND FattNota = true AND Id = :nota", valori);
    // Returns before the first DELETE when the id is not positive or belongs to another kind of
    // document.
    if (idNota <= 0 || nota->isEmpty()) return false;
    c.execute("DELETE FROM finanzia WHERE Fattura_ID = :nota", id);
    // These rows are found through the note's instalments, so they must go before the instalments
    // do; in the opposite order the subquery would find nothing and they would stay behind.
    c.execute("DELETE FROM TempFatturaScadenzeCumulativo WHERE Scadenza_Id IN (SELECT Id FROM FatturaScadenze "
              "WHERE Fattura_ID = :nota)",
              id);
    c.execute("DELETE FROM FatturaScadenze WHERE Fattura_ID = :nota", id);
    auto righe =
        apriQuery(c, "SELECT TipoRiga, Articolo_ID, Um FROM NotaCreditoCaricoRighe WHERE NotaCredito_ID = :nota", valori);
    // The stock is given back while the lines can still be read, before the DELETE that follows.
    for (righe->first(); !righe->eof(); righe->next()) restituisci(c, scaricoDi(*righe));
    c.execute("DELETE FROM NotaCreditoCaricoRighe WHERE NotaCredito_ID = :nota", id);
    t.commit();
    return true;
}

std::optional<std::string> AvvisoProgressivoNotaGiaUsato(db::Connection& c, long long idNota, long long progressivo,
                                                         os::DateTime dataRegistrazione, bool numerazioneUnica) {
    const int anno = os::decode(dataRegistrazione).year;
    std::string sql = "SELECT Count(*) FROM fattura WHERE Carico = true";
    // With separate numbering only other notes can clash; with the single sequence a purchase
    // invoice carrying the same number counts too.
    if (!numerazioneUnica) sql += " AND FattNota = true";
    // The upper bound is excluded and is the first day of the next year, so a time on 31 December
    // still falls inside. The note's own id is left out so that saving it again gives no warning.
    sql += " AND ProgressivoCarico = :progressivo AND DataRegistrazione >= :Da AND DataRegistrazione < :A AND "
           "Id <> :nota";
    auto q = apriQuery(c, sql,
                       {{"progressivo", db::Value(progressivo)},
                        {"Da", db::Value(os::encodeDate(anno, 1, 1))},
                        {"A", db::Value(os::encodeDate(anno + 1, 1, 1))},
                        {"nota", db::Value(idNota)}});
    const long long n = q->isEmpty() ? 0 : q->fields(0).asLargeInt();
    if (n == 0) return std::nullopt;
    return "Attenzione il Numero Progressivo (Numero:" + std::to_string(progressivo) + ") è già presente in altri " +
           std::to_string(n) + " Record.";
}

long long AggiungiRigaNotaCreditoFornitore(db::Connection& c, long long idNota, const OpzioniNotaCreditoFornitore& o,
                                           os::DateTime oggi) {
    db::Transaction t(c);
    auto nota = apriQuery(c, "SELECT Data FROM fattura WHERE Id = :nota", {{"nota", db::Value(idNota)}});
    // Stops before a line is added to a note that someone else has deleted meanwhile.
    if (nota->isEmpty()) throw db::RowGoneError("La nota di credito del fornitore non esiste più");
    auto q = apriQuery(c, "SELECT * FROM NotaCreditoCaricoRighe WHERE IDX = 0");
    q->append();
    q->fieldByName("NumeroRiga").setValue(db::Value(numeroNuovaRiga(c, idNota)));
    q->fieldByName("NotaCredito_ID").setValue(db::Value(idNota));
    // The line follows the note's date and uses today only when the note has none.
    q->fieldByName("Data").setAsDateTime(nota->fields(0).isNull() ? os::dateOf(oggi) : nota->fields(0).asDateTime());
    q->fieldByName("Descrizione").setAsString("Articolo da inserire");
    q->fieldByName("Storico").setAsBoolean(false);
    q->fieldByName("ValoreUnitario").setAsFloat(1);
    q->fieldByName("TotaleImponibile").setAsFloat(1);
    q->fieldByName("Um").setAsFloat(1);
    q->fieldByName("Sconto").setAsFloat(0);
    if (o.aliquotaIva) q->fieldByName("AliquotaIva").setAsFloat(*o.aliquotaIva);
    impostaOpzionale(*q, "Iva_Id", o.ivaId);
    // Kind "A" moves no stock, so the new line needs no stock update. The note's totals are not
    // recomputed here either.
    q->fieldByName("TipoRiga").setAsString("A");
    // one unit at the line's own rate
    q->fieldByName("ValoreTotale").setAsFloat(CalcolaTotaleRiga(1, 1, 1, o.aliquotaIva.value_or(0), 0, 0, 0, 0));
    impostaOpzionale(*q, "ContabilitaConti_ID", o.contoMerce);
    q->post();
    const long long riga = q->fieldByName("IDX").asLargeInt();
    t.commit();
    return riga;
}

// Changes an existing line only. The amounts come from CalcolaImportiRigaCarico, as for purchase
// invoices, and refusals are returned before the transaction begins.
EsitoRigaCarico SalvaRigaNotaCreditoFornitore(db::Connection& c, const RigaNotaCreditoFornitore& r,
                                              bool duplicaPrimaNota) {
    EsitoRigaCarico e;
    // Tests for a missing quantity, not for zero: a line saved with 0 is valid and gives back what
    // it had taken.
    if (!r.quantita) {
        e.rifiuto = kMancaQuantita;
        return e;
    }
    if (!scontiValidi(r.sconti)) {
        e.rifiuto = kScontoTroppoAlto;
        return e;
    }
    const ImportiRigaCarico importi = CalcolaImportiRigaCarico(*r.quantita, r.valoreUnitario, r.sconti, r.aliquotaIva);
    e.totaleImponibile = importi.totaleImponibile;
    e.prezzoCompleto = importi.prezzoCompleto;

    db::Transaction t(c);
    auto q = apriQuery(c, "SELECT * FROM NotaCreditoCaricoRighe WHERE IDX = :riga", {{"riga", db::Value(r.id)}});
    // A missing row is an error here, whereas SalvaRigaCarico would append a new one.
    if (q->isEmpty()) throw db::RowGoneError("La riga della nota di credito non esiste più");
    // The old quantity must be read before edit() and the assignments, as the stock movement is
    // the difference between the two.
    const Scarico prima = scaricoDi(*q);
    // The note is taken from the stored line, so the recalculation concerns the document the line
    // really belongs to.
    const long long nota = q->fieldByName("NotaCredito_ID").asLargeInt();
    q->edit();
    impostaOpzionale(*q, "NumeroRiga", r.numeroRiga);
    q->fieldByName("Codice").setAsString(r.codice);
    q->fieldByName("Descrizione").setAsString(r.descrizione);
    q->fieldByName("Note").setAsString(r.note);
    q->fieldByName("Um").setAsFloat(*r.quantita);
    q->fieldByName("ValoreUnitario").setAsFloat(r.valoreUnitario);
    const char* sconti[4] = {"Sconto", "Sconto2", "Sconto3", "Sconto4"};
    for (int k = 0; k < 4; ++k) q->fieldByName(sconti[k]).setAsFloat(r.sconti[k]);
    q->fieldByName("TotaleImponibile").setAsFloat(e.totaleImponibile);
    impostaOpzionale(*q, "Iva_Id", r.ivaId);
    q->fieldByName("AliquotaIva").setAsFloat(r.aliquotaIva);
    q->fieldByName("ValoreTotale").setAsFloat(e.prezzoCompleto);
    impostaOpzionale(*q, "ContabilitaConti_ID", r.contoId);
    q->post();
    e.id = r.id;
    // The line's article and kind stay: only the change of quantity leaves the stock.
    if (prima.articolo > 0 && *r.quantita != prima.quantita) spostaGiacenza(c, prima.articolo, prima.quantita - *r.quantita);
    e.avviso = RicalcolaTotaliCarico(c, nota, duplicaPrimaNota, TipoAcquisto::NotaCredito).avviso;
    t.commit();
    return e;
}

EsitoCarico EliminaRigaNotaCreditoFornitore(db::Connection& c, long long idRiga, bool duplicaPrimaNota) {
    db::Transaction t(c);
    auto q = apriQuery(c, "SELECT TipoRiga, Articolo_ID, Um, NotaCredito_ID FROM NotaCreditoCaricoRighe WHERE IDX = :riga",
                       {{"riga", db::Value(idRiga)}});
    if (q->isEmpty()) throw db::RowGoneError("La riga della nota di credito non esiste più");
    // Kept before the DELETE, since the note still has to be recomputed when the line no longer
    // exists.
    const long long nota = q->fieldByName("NotaCredito_ID").asLargeInt();
    restituisci(c, scaricoDi(*q));
    c.execute("DELETE FROM NotaCreditoCaricoRighe WHERE IDX = :riga", {{"riga", idRiga}});
    EsitoCarico e = RicalcolaTotaliCarico(c, nota, duplicaPrimaNota, TipoAcquisto::NotaCredito);
    t.commit();
    return e;
}

// The caller supplies :fornitore. Latest registrations come first, and within the same
// registration date the progressive numbers ascend.
std::string SqlFattureAcquistoFornitore() {
    return "SELECT fattura.ID, fattura.DataRegistrazione, fattura.ProgressivoCarico, fattura.Data, "
           "fattura.NumeroCarico, fattura.Fornitore FROM fattura WHERE FattNota=False AND Carico=True AND "
           "fattura.Fornitore_ID = :fornitore ORDER BY fattura.DataRegistrazione DESC,fattura.ProgressivoCarico";
}

bool ScriviFatturaRiferimento(db::Connection& c, long long idNota, long long idFattura) {
    db::Transaction t(c);
    // Only a purchase invoice qualifies as a reference; for a credit note or an unknown id the
    // function returns false and the note keeps the reference it had.
    auto f = apriQuery(c, "SELECT NumeroCarico, Data FROM fattura WHERE FattNota = false AND Carico = true AND Id = :Rif",
                       {{"Rif", db::Value(idFattura)}});
    if (f->isEmpty()) return false;
    // Number and date are copied next to the key, so the import can write its reference text
    // without reading the invoice again. Both go over as raw values, so an empty date stays empty.
    sales::eseguiSql(c, "UPDATE fattura SET NCFattIDRif = :Rif, NCFattNumRifCarico = :Numero, NCFattDataRif = :Data "
                        "WHERE Id = :nota",
                     {{"Rif", db::Value(idFattura)},
                      {"Numero", f->fields(0).value()},
                      {"Data", f->fields(1).value()},
                      {"nota", db::Value(idNota)}});
    t.commit();
    return true;
}

// Can be repeated: copies from the same invoice are replaced, not added to, while lines entered by
// hand and copies from other invoices stay. With unchanged quantities the stock given back and the
// stock taken out cancel each other.
EsitoImportazioneRighe ImportaRigheDaFattura(db::Connection& c, long long idNota, const OpzioniNotaCreditoFornitore& o) {
    EsitoImportazioneRighe e;
    db::Transaction t(c);
    auto nota = apriQuery(c, "SELECT NCFattIDRif, NCFattNumRifCarico, NCFattDataRif, DataRegistrazione FROM fattura "
                             "WHERE Id = :nota",
                          {{"nota", db::Value(idNota)}});
    if (nota->isEmpty()) throw db::RowGoneError("La nota di credito del fornitore non esiste più");
    const std::optional<long long> rif = intero(*nota, "NCFattIDRif");
    // No invoice chosen is an ordinary outcome, reported in messaggio before anything is changed.
    if (!rif || *rif == 0) {
        e.messaggio = kScegliFattura;
        return e;
    }
    const db::Parameters copia{{"nota", idNota}, {"fattura", *rif}};
    // This text goes into the notes of the copied lines; with no reference date it ends after
    // "Data: ".
    std::string riferimento = " Fattura numero: " + nota->fieldByName("NCFattNumRifCarico").asString() + " Data: ";
    if (!nota->fieldByName("NCFattDataRif").isNull())
        riferimento += os::dateToStr(nota->fieldByName("NCFattDataRif").asDateTime());

    // Earlier copies of the same invoice go, their stock back.
    auto vecchie = apriQuery(c,
                             "SELECT TipoRiga, Articolo_ID, Um FROM NotaCreditoCaricoRighe WHERE NotaCredito_ID = :nota "
                             "AND Fattura_ID = :fattura",
                             {{"nota", db::Value(idNota)}, {"fattura", db::Value(*rif)}});
    for (vecchie->first(); !vecchie->eof(); vecchie->next()) restituisci(c, scaricoDi(*vecchie));
    c.execute("DELETE FROM NotaCreditoCaricoRighe WHERE NotaCredito_ID = :nota AND Fattura_ID = :fattura", copia);

    // Taken after the deletion so that the replaced copies do not count. With two manual lines and
    // three old copies, numbering resumes at 3, not at 6.
    long long numero = numeroNuovaRiga(c, idNota);
    // A null Scarico is treated as false; without the second test such lines would be left out of
    // the copy. The ID settles the order of lines that share a number or have none.
    auto sorgente = apriQuery(c,
                              "SELECT * FROM Movimenti WHERE Fattura_ID = :fattura AND (Scarico = false OR Scarico "
                              "IS NULL) ORDER BY NumeroRiga, ID",
                              {{"fattura", db::Value(*rif)}});
    auto q = apriQuery(c, "SELECT * FROM NotaCreditoCaricoRighe WHERE IDX = 0");
    for (sorgente->first(); !sorgente->eof(); sorgente->next()) {
        db::Query& m = *sorgente;
        q->append();
        q->fieldByName("NumeroRiga").setValue(db::Value(numero++));
        q->fieldByName("NotaCredito_ID").setValue(db::Value(idNota));
        q->fieldByName("Fattura_ID").setValue(db::Value(*rif));
        // These columns have the same name in both tables. The amounts are copied as stored and
        // not recalculated, so a full return matches the invoice to the cent.
        for (const char* col : {"Um", "ValoreUnitario", "TotaleImponibile", "Sconto", "Sconto2", "Sconto3", "Sconto4",
                                "AliquotaIva", "Descrizione", "Articolo_ID", "Codice", "TipoRiga", "Iva_Id"})
            q->fieldByName(col).setValue(m.fieldByName(col).value());
        // The total with VAT has a different column name in each table, so it cannot be part of
        // the list above.
        q->fieldByName("ValoreTotale").setValue(m.fieldByName("PrezzoCompleto").value());
        // Copied lines carry the note's registration date, not the date of the invoice they come
        // from.
        q->fieldByName("Data").setValue(nota->fieldByName("DataRegistrazione").value());
        q->fieldByName("Storico").setAsBoolean(false);
        impostaOpzionale(*q, "ContabilitaConti_ID",
                         contoRigaCopiata(c, o, m.fieldByName("TipoRiga").asString(),
                                          m.fieldByName("Articolo_ID").asLargeInt()));
        q->fieldByName("Note").setAsString(riferimento);
        q->post();
        // the returned goods leave the stock
        const Scarico s = scaricoDi(*q);
        if (s.articolo > 0 && s.quantita != 0) spostaGiacenza(c, s.articolo, -s.quantita);
        ++e.righe;
    }
    // Done once after the loop, when all the copied lines are in place, and also when none were
    // found, since old copies may have been removed.
    e.avviso = RicalcolaTotaliCarico(c, idNota, o.duplicaPrimaNota, TipoAcquisto::NotaCredito).avviso;
    // An invoice without usable lines gets its own message, but the transaction is still
    // committed.
    e.messaggio = e.righe > 0 ? kImportazioneRiuscita : kFatturaSenzaRighe;
    t.commit();
    return e;
}

}  // namespace purchases
