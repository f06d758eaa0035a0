/*
 * Numbers, stores and deletes purchase invoices and their lines, keeping article stock, article
 * prices and invoice totals in step with what the lines say. A write opens its db::Transaction
 * before reading the state it depends on, and commits as its last database step. The stock effect
 * of a stored line is captured as a Carico before the row is changed or deleted, because the row
 * is the only record of what was loaded. Saving or deleting a line ends in RicalcolaTotaliCarico,
 * which therefore has to run after the line is written. The remaining functions build the list
 * filter, invert the amount formulas and count duplicates, and write nothing.
 */
#include "purchases/purchase_rows.h"

#include <stdexcept>

#include "documents/instalments.h"
#include "documents/numbering.h"
#include "documents/query_open.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/os/format.h"
#include "registries/article_rules.h"
#include "shared/money.h"
#include "shared/text_helpers.h"

namespace purchases {
namespace {

using sales::apriQuery;
using sales::spostaGiacenza;

// The two kind tests overlap only on "N": "n" moves stock without touching the article's record,
// while "D" updates the article without moving stock. Comparison is case sensitive, so the cases
// must not be folded together.
bool caricaMagazzino(const std::string& tipoRiga) { return tipoRiga == "N" || tipoRiga == "n"; }
bool aggiornaArticolo(const std::string& tipoRiga) { return tipoRiga == "N" || tipoRiga == "D"; }

// Returns the first column of the first row, or 0 when there is no row. The duplicate checks and
// the line numbering also pass Count(*) queries through it, so it is not limited to maxima.
long long massimo(db::Connection& c, const std::string& sql, sales::ValoriSql valori = {}) {
    auto q = apriQuery(c, sql, valori);
    return q->isEmpty() ? 0 : q->fields(0).asLargeInt();
}

// An absent value clears the field, so saving an edited row also removes a key it held before.
void impostaOpzionale(db::Query& q, const char* campo, const std::optional<long long>& v) {
    if (v) q.fieldByName(campo).setValue(db::Value(*v));
    else q.fieldByName(campo).clear();
}

// What a stored line has loaded into stock: its quantity on its article, for a stocked kind.
struct Carico {
    // An article of 0 stands for "nothing loaded". SalvaRigaCarico relies on this when it compares
    // the state before and after, so an unstocked line must leave it at 0.
    long long articolo = 0;
    double quantita = 0;
};

// Reads TipoRiga, Articolo_ID and Um from the current row, so a query passed here must select all
// three. It must be called before edit() overwrites them or a DELETE removes the row.
Carico caricoDi(db::Query& riga) {
    Carico k;
    if (!caricaMagazzino(riga.fieldByName("TipoRiga").asString())) return k;
    k.articolo = riga.fieldByName("Articolo_ID").asLargeInt();
    k.quantita = riga.fieldByName("Um").asFloat();
    return k;
}

// Reverses a load: a line that brought in 5 moves the article by -5. Lines without an article or
// with quantity 0 cause no statement.
void togliCarico(db::Connection& c, const Carico& k) {
    if (k.articolo != 0 && k.quantita != 0) spostaGiacenza(c, k.articolo, -k.quantita);
}

// Rejects 100 itself as well as anything above it: 99.9 passes, 100 does not. At 100 the price
// factor becomes zero, so a unit value could not be worked back from a total. Negative values
// pass.
bool scontoValido(const double sconti[4]) {
    for (int k = 0; k < 4; ++k)
        if (sconti[k] >= 100) return false;
    return true;
}

}  // namespace

// Must run inside the transaction that stores the document, otherwise another workstation could
// read the same maximum before the row is written. If the highest matching number is 41 the result
// is 42.
long long ProssimoProgressivoCarico(db::Connection& c, const NuovaFatturaCarico& n) {
    std::string sql = "SELECT max(ProgressivoCarico) AS ProgressivoCarico FROM fattura WHERE ProgressivoCarico Is Not "
                      "Null AND Carico = true";
    // Credit notes return from this branch before storico is looked at, so their number never
    // depends on annoStorico. With separate numbering only rows with FattNota = true count; with
    // the shared sequence that condition is dropped.
    if (n.notaCredito) {
        sql += " AND Storico = false";
        if (!n.numerazioneUnicaNoteCredito) sql += " AND FattNota = true";
        return massimo(c, sql) + 1;
    }
    // History mode restarts the sequence per registration year and, unlike the normal branch, does
    // not filter on Storico.
    if (n.storico) sql += " AND Year(DataRegistrazione) = :anno";
    else sql += " AND Storico = false";
    if (!n.numerazioneUnicaNoteCredito) sql += " AND FattNota = false";
    // The year is supplied in both modes, although only the history query names :anno.
    return massimo(c, sql, {{"anno", db::Value(n.annoStorico)}}) + 1;
}

EsitoNuovaFatturaCarico CreaFatturaCarico(db::Connection& c, const NuovaFatturaCarico& n, bool duplicaPrimaNota,
                                          const std::function<void(db::Query&)>& predefiniti) {
    db::Transaction t(c);  // the write lock is taken here, before the number is read
    EsitoNuovaFatturaCarico e;
    e.progressivo = ProssimoProgressivoCarico(c, n);
    os::DateTime data = os::dateOf(n.oggi);
    // A history invoice must be registered in its own year, or the yearly numbering would not find
    // it next time. With annoStorico 2020, a day in 2023 becomes 31 December 2020, while a day
    // already in 2020 is kept.
    if (n.storico && os::decode(data).year != n.annoStorico) data = os::encodeDate(n.annoStorico, 12, 31);
    // The condition on Id 0 is there to get the table's columns for append() without loading
    // existing invoices.
    auto q = apriQuery(c, "SELECT * FROM fattura WHERE Id = 0");
    q->append();
    q->fieldByName("Num").setAsInteger(1);
    q->fieldByName("ProgressivoCarico").setValue(db::Value(e.progressivo));
    q->fieldByName("Storico").setAsBoolean(n.storico);
    q->fieldByName("Carico").setAsBoolean(true);
    q->fieldByName("FattNota").setAsBoolean(false);
    q->fieldByName("Data").setAsDateTime(data);
    q->fieldByName("DataRegistrazione").setAsDateTime(data);
    impostaOpzionale(*q, "Banca_ID", n.bancaId);
    impostaOpzionale(*q, "ModPagamento_Id", n.modPagamentoId);
    // Runs after the fields above are filled and before post(), which is why its values replace
    // them.
    if (predefiniti) predefiniti(*q);
    q->post();
    // The key is read only after post(), and the instalments need it.
    e.id = q->fieldByName("Id").asLargeInt();
    // An invoice that cannot be calculated yet is still kept: the exception text becomes the
    // warning and the commit follows. Other exceptions leave the function before the commit.
    try {
        e.avviso = GeneraScadenzeEPrimaNotaCarico(c, e.id, sales::ModoScadenze::Rigenera, duplicaPrimaNota).avviso;
    } catch (const sales::DocumentoNonCalcolabile& x) {
        e.avviso = x.what();
    }
    t.commit();
    return e;
}

void EliminaFatturaCarico(db::Connection& c, long long idFattura) {
    const db::Parameters id{{"fattura", idFattura}};
    db::Transaction t(c);
    // The lines are read while they still exist, since their kind, article and quantity are what
    // tells how much stock to take back. Moving this below the DELETE on Movimenti would leave the
    // stock too high.
    auto righe = apriQuery(c, "SELECT TipoRiga, Articolo_ID, Um FROM Movimenti WHERE Fattura_ID = :fattura",
                           {{"fattura", db::Value(idFattura)}});
    for (righe->first(); !righe->eof(); righe->next()) togliCarico(c, caricoDi(*righe));
    sales::EliminaScadenzeEPrimaNota(c, idFattura);
    // Dependent rows go before the invoice row they refer to.
    c.execute("DELETE FROM Movimenti WHERE Fattura_ID = :fattura", id);
    c.execute("DELETE FROM fattura WHERE Id = :fattura", id);
    t.commit();
}

// Collects clauses in a fixed order, and a single impossible date overrides them all at the end.
// Number "12" with supplier "D'A" gives: NumeroCarico like '12*' and Fornitore like 'D''A*'. With
// no criteria the result is an empty string, meaning no filter.
std::string FiltroCarico(const CriteriCarico& k) {
    std::string filtro;
    bool nessuno = false;
    const auto aggiungi = [&](const std::string& clausola) { filtro += (filtro.empty() ? "" : " and ") + clausola; };
    const auto prefisso = [&](const char* colonna, const std::string& testo) {
        if (!testo.empty() && testo != "*") aggiungi(std::string(colonna) + " like '" + DuplicaApici(testo) + "*'");
    };
    const auto data = [&](const char* clausola, const std::string& testo) {
        // Only outer spaces are trimmed. Text that is then not exactly ten characters, or still
        // holds a space or underscore, counts as unfinished and adds no clause, so the list is not
        // emptied while a date is being typed.
        const auto b = testo.find_first_not_of(' '), f = testo.find_last_not_of(' ');
        const std::string t = b == std::string::npos ? "" : testo.substr(b, f - b + 1);
        if (t.size() != 10 || t.find_first_of(" _") != std::string::npos) return;
        if (const auto d = sales::LeggiDataDocumento(t)) aggiungi(std::string(clausola) + " #" + os::dateToStr(*d) + "#");
        else nessuno = true;
    };
    prefisso("NumeroCarico", k.numero);
    data("Data >=", k.daData);
    data("Data <=", k.aData);
    data("DataRegistrazione >=", k.daDataRegistrazione);
    data("DataRegistrazione <=", k.aDataRegistrazione);
    prefisso("Fornitore", k.fornitore);
    // Replaces the whole filter, including valid clauses, with a condition meant to match no
    // invoice.
    return nessuno ? "ID = 0" : filtro;
}

OpzioniRigaLibera LeggiOpzioniRigaLibera(db::Connection& c) {
    OpzioniRigaLibera o;
    auto q = apriQuery(c, "SELECT AliquotaIva, Iva_ID, conto_ID_Predefinito_su_FattureAcquisto_Merce FROM opzioni");
    if (q->isEmpty()) return o;
    // Fields are read by position, so the order of the SELECT list matters. A null column leaves
    // its option absent, whereas a stored 0 is kept as a value.
    if (!q->fields(0).isNull()) o.aliquotaIva = q->fields(0).asFloat();
    if (!q->fields(1).isNull()) o.ivaId = q->fields(1).asLargeInt();
    if (!q->fields(2).isNull()) o.contoId = q->fields(2).asLargeInt();
    return o;
}

long long AggiungiRigaCaricoLibera(db::Connection& c, long long idFattura, const std::optional<os::DateTime>& data,
                                   const OpzioniRigaLibera& o, os::DateTime oggi) {
    db::Transaction t(c);
    const long long righe = massimo(c, "SELECT Count(*) FROM Movimenti WHERE Fattura_ID = :fattura",
                                     {{"fattura", db::Value(idFattura)}});
    auto q = apriQuery(c, "SELECT * FROM Movimenti WHERE ID = 0");
    q->append();
    q->fieldByName("NumeroRiga").setValue(db::Value(righe + 1));
    q->fieldByName("Data").setAsDateTime(os::dateOf(data.value_or(oggi)));
    q->fieldByName("Fattura_ID").setValue(db::Value(idFattura));
    q->fieldByName("Descrizione").setAsString("Descrizione Articolo");
    q->fieldByName("Codice").setAsString("Codice Art");
    q->fieldByName("Sconto").setAsFloat(0);
    q->fieldByName("ValoreUnitario").setAsFloat(1);
    q->fieldByName("TotaleImponibile").setAsFloat(1);
    if (o.aliquotaIva) q->fieldByName("AliquotaIva").setAsFloat(*o.aliquotaIva);
    impostaOpzionale(*q, "Iva_ID", o.ivaId);
    // the total of 1 at the line's own rate (1,22 at 22 %)
    const double sconti[4] = {0, 0, 0, 0};
    // Without a default rate the total is computed at 0 %, so it stays at 1, and AliquotaIva is
    // left unset on the row.
    q->fieldByName("PrezzoCompleto").setAsFloat(CalcolaImportiRigaCarico(1, 1, sconti, o.aliquotaIva.value_or(0)).prezzoCompleto);
    q->fieldByName("Storico").setAsBoolean(false);
    q->fieldByName("Um").setAsFloat(1);
    q->fieldByName("Scarico").setAsBoolean(false);
    // Kind "A" is in neither kind test, so this line moves no stock and updates no article, and
    // none is needed here.
    q->fieldByName("TipoRiga").setAsString("A");
    impostaOpzionale(*q, "ContabilitaConti_ID", o.contoId);
    q->post();
    const long long id = q->fieldByName("ID").asLargeInt();
    t.commit();
    return id;
}

ImportiRigaCarico CalcolaImportiRigaCarico(double quantita, double valoreUnitario, const double sconti[4],
                                           double aliquotaIva) {
    const double* s = sconti;
    // The VAT rate comes before the discounts in the second call and is missing from the first, so
    // the argument lists are not interchangeable. Two units at 10 with no discount and a rate of
    // 22 give 20 and 24.40.
    return {CalcolaImponibileRiga(0, quantita, valoreUnitario, s[0], s[1], s[2], s[3]),
            CalcolaTotaleRiga(1, quantita, valoreUnitario, aliquotaIva, s[0], s[1], s[2], s[3])};
}

// Refusals are returned in rifiuto before the transaction starts, with nothing written. After that
// the order is fixed: remember the old load, store the line, move the stock, update the article,
// recompute the invoice, commit.
EsitoRigaCarico SalvaRigaCarico(db::Connection& c, const RigaCaricoDaSalvare& r, const OpzioniRigaCarico& o) {
    EsitoRigaCarico e;
    // Only a missing quantity is refused. An explicit 0 is accepted and loads nothing.
    if (!r.quantita) {
        e.rifiuto = kMancaQuantita;
        return e;
    }
    if (!scontoValido(r.sconti)) {
        e.rifiuto = kScontoTroppoAlto;
        return e;
    }
    const double* s = r.sconti;
    const double um = *r.quantita;
    const ImportiRigaCarico importi = CalcolaImportiRigaCarico(um, r.valoreUnitario, s, r.aliquotaIva);
    e.totaleImponibile = importi.totaleImponibile;
    e.prezzoCompleto = importi.prezzoCompleto;

    db::Transaction t(c);
    // A line without an id searches for key 0, and finding no row selects the append branch.
    // Scarico and Storico are set only there, so an edit leaves their stored values alone.
    auto q = apriQuery(c, "SELECT * FROM Movimenti WHERE ID = :riga", {{"riga", db::Value(r.id.value_or(0))}});
    Carico prima;
    if (q->isEmpty()) {
        q->append();
        q->fieldByName("Scarico").setAsBoolean(false);
        q->fieldByName("Storico").setAsBoolean(false);
    } else {
        // Has to precede the assignments below, which overwrite kind, article and quantity.
        prima = caricoDi(*q);
        q->edit();
    }
    q->fieldByName("Fattura_ID").setValue(db::Value(r.fatturaId));
    impostaOpzionale(*q, "NumeroRiga", r.numeroRiga);
    q->fieldByName("Codice").setAsString(r.codice);
    q->fieldByName("Descrizione").setAsString(r.descrizione);
    q->fieldByName("Um").setAsFloat(um);
    q->fieldByName("ValoreUnitario").setAsFloat(r.valoreUnitario);
    const char* sconti[4] = {"Sconto", "Sconto2", "Sconto3", "Sconto4"};
    for (int k = 0; k < 4; ++k) q->fieldByName(sconti[k]).setAsFloat(s[k]);
    q->fieldByName("TotaleImponibile").setAsFloat(e.totaleImponibile);
    impostaOpzionale(*q, "Iva_ID", r.ivaId);
    q->fieldByName("AliquotaIva").setAsFloat(r.aliquotaIva);
    q->fieldByName("PrezzoCompleto").setAsFloat(e.prezzoCompleto);
    q->fieldByName("Reparto").setAsString(r.reparto);
    q->fieldByName("Omaggio").setAsBoolean(r.omaggio);
    impostaOpzionale(*q, "ContabilitaConti_ID", r.contoId);
    impostaOpzionale(*q, "Articolo_ID", r.articoloId);
    q->fieldByName("TipoRiga").setAsString(r.tipoRiga);
    q->post();
    e.id = q->fieldByName("ID").asLargeInt();

    // Stock: what the stored line loaded goes, what the saved one loads comes, as one move on one article.
    const long long articolo = r.articoloId.value_or(0);
    // A kind that is not stocked yields article 0, so changing a line from "N" to "D" is handled
    // below as a change of article and gives the old load back.
    const Carico dopo{caricaMagazzino(r.tipoRiga) ? articolo : 0, caricaMagazzino(r.tipoRiga) ? um : 0};
    // Same article: going from 5 to 8 makes one move of +3, and an unchanged quantity makes none.
    // Different article: 5 on article 7 becoming 3 on article 9 moves -5 on 7 and +3 on 9. Two
    // unstocked states are both article 0 and move nothing.
    if (prima.articolo == dopo.articolo) {
        if (dopo.articolo != 0 && dopo.quantita != prima.quantita)
            spostaGiacenza(c, dopo.articolo, dopo.quantita - prima.quantita);
    } else {
        togliCarico(c, prima);
        if (dopo.articolo != 0 && dopo.quantita != 0) spostaGiacenza(c, dopo.articolo, dopo.quantita);
    }

    if (articolo != 0 && aggiornaArticolo(r.tipoRiga)) {
        auto a = apriQuery(c, "SELECT * FROM prezziar WHERE id = :articolo", {{"articolo", db::Value(articolo)}});
        // A gift line must not put its price on the article, but it may still refresh the entry
        // date.
        const bool prezzi = o.aggiornaPrezzi && !r.omaggio;
        if (!a->isEmpty() && (prezzi || o.aggiornaDataInserimento)) {
            a->edit();
            if (prezzi) {
                a->fieldByName("Fornitore_ValoreUnitario").setAsFloat(r.valoreUnitario);
                impostaOpzionale(*a, "Fornitore_Iva_id", r.ivaId);
                a->fieldByName("Fornitore_AliquotaIva").setAsFloat(r.aliquotaIva);
                const char* fs[4] = {"Fornitore_Sconto1", "Fornitore_Sconto2", "Fornitore_Sconto3", "Fornitore_Sconto4"};
                for (int k = 0; k < 4; ++k) a->fieldByName(fs[k]).setAsFloat(s[k]);
                // The price of a single unit with VAT and discounts, independent of the quantity
                // on the line.
                a->fieldByName("PrezzoFornitore")
                    .setAsFloat(CalcolaTotaleRiga(1, 1, r.valoreUnitario, r.aliquotaIva, s[0], s[1], s[2], s[3]));
                const double ricarico = a->fieldByName("PercentualeRicarico").asFloat();
                // The sale price follows the purchase cost only for an article with a positive
                // markup; otherwise the sale prices stay as they are.
                if (ricarico > 0) {
                    const double costo = CalcolaImponibileRiga(0, 1, r.valoreUnitario, s[0], s[1], s[2], s[3]);
                    // AggiungiIva is used here to add the markup percentage, not a tax: a cost of
                    // 10 with a markup of 30 gives 13. The cost is net of VAT and after the
                    // discounts.
                    const double prezzo = AggiungiIva(ricarico, costo);
                    a->fieldByName("Prezzo").setAsFloat(prezzo);
                    // The sale price with VAT uses the article's own rate and discount, not those
                    // of the purchase line. It is left alone when the article has no VAT key or
                    // the new price is 0.
                    if (!a->fieldByName("Iva_Id").isNull() && prezzo != 0)
                        a->fieldByName("PrezzoCompleto")
                            .setAsFloat(registries::articlePriceWithVat(prezzo, a->fieldByName("AliquotaIva").asFloat(),
                                                                        a->fieldByName("Sconto").asFloat()));
                }
            }
            if (o.aggiornaDataInserimento) {
                auto f = apriQuery(c, "SELECT DataRegistrazione FROM fattura WHERE Id = :fattura",
                                   {{"fattura", db::Value(r.fatturaId)}});
                // Copies the invoice's registration date as a raw value, so an empty date is
                // carried over as empty.
                if (!f->isEmpty()) a->fieldByName("DataInserimento").setValue(f->fields(0).value());
            }
            a->post();
        }
    }
    // Comes after post() so that the recalculation sees the new line, and before commit() so that
    // line and totals are stored together.
    e.avviso = RicalcolaTotaliCarico(c, r.fatturaId, o.duplicaPrimaNota).avviso;
    t.commit();
    return e;
}

EsitoCarico EliminaRigaCarico(db::Connection& c, long long idRiga, bool duplicaPrimaNota) {
    db::Transaction t(c);
    auto q = apriQuery(c, "SELECT TipoRiga, Articolo_ID, Um, Fattura_ID FROM Movimenti WHERE ID = :riga",
                       {{"riga", db::Value(idRiga)}});
    if (q->isEmpty()) throw db::RowGoneError("La riga della fattura di acquisto non esiste più");
    // The invoice key is kept before the DELETE because the recalculation needs it once the line
    // is gone.
    const long long fattura = q->fieldByName("Fattura_ID").asLargeInt();
    togliCarico(c, caricoDi(*q));
    c.execute("DELETE FROM Movimenti WHERE ID = :riga", {{"riga", idRiga}});
    EsitoCarico e = RicalcolaTotaliCarico(c, fattura, duplicaPrimaNota);
    t.commit();
    return e;
}

// The inverse of the total in CalcolaImportiRigaCarico. The discounts are checked first because
// one of 100 would leave nothing to divide by.
std::optional<double> ValoreUnitarioDaTotale(double quantita, double totale, double aliquotaIva,
                                             const double sconti[4]) {
    if (!scontoValido(sconti)) return std::nullopt;
    return CalcolaValoreUnitario(quantita, totale, aliquotaIva, sconti[0], sconti[1], sconti[2], sconti[3]);
}

// The same inversion starting from the amount without VAT, so no rate is needed.
std::optional<double> ValoreUnitarioDaImponibile(double quantita, double imponibile, const double sconti[4]) {
    if (!scontoValido(sconti)) return std::nullopt;
    return ScorporaSconti(quantita, imponibile, sconti[0], sconti[1], sconti[2], sconti[3]);
}

std::optional<std::string> AvvisoProgressivoGiaUsato(db::Connection& c, long long idFattura, long long progressivo,
                                                     const std::optional<os::DateTime>& dataRegistrazione) {
    std::string sql =
        "SELECT Count(*) FROM fattura WHERE Carico = true AND ProgressivoCarico = :progressivo AND Id <> :fattura";
    const int anno = dataRegistrazione ? os::decode(*dataRegistrazione).year : 0;
    // The year is a half-open range, so a time of day on 31 December is still included. For a
    // registration in 2024 it runs from 1 January 2024 up to, but not including, 1 January 2025.
    if (dataRegistrazione) sql += " AND DataRegistrazione >= :dal AND DataRegistrazione < :al";
    else sql += " AND DataRegistrazione IS NULL";
    // Without a date the two bounds are passed as empty values and the SQL does not name them.
    // FattNota is not tested, so invoices and credit notes are counted together.
    const long long n = massimo(c, sql,
                                {{"progressivo", db::Value(progressivo)},
                                 {"fattura", db::Value(idFattura)},
                                 {"dal", dataRegistrazione ? db::Value(os::encodeDate(anno, 1, 1)) : db::Value()},
                                 {"al", dataRegistrazione ? db::Value(os::encodeDate(anno + 1, 1, 1)) : db::Value()}});
    if (n == 0) return std::nullopt;
    return "Attenzione il Numero Progressivo (Numero:" + std::to_string(progressivo) + ") è già presente in altri " +
           std::to_string(n) + " Record.";
}

std::optional<std::string> AvvisoNumeroFatturaGiaPresente(db::Connection& c, long long idFattura,
                                                          const std::string& numero, os::DateTime data) {
    const os::DateTime giorno = os::dateOf(data);
    const long long n = massimo(
        c,
        "SELECT Count(*) FROM fattura WHERE Carico = true AND NumeroCarico = :numero AND Data >= :dal AND Data < :al "
        "AND Id <> :fattura",
        {{"numero", numero},
         {"dal", db::Value(giorno)},
         {"al", db::Value(os::DateTime(giorno.value + 1))},
         {"fattura", db::Value(idFattura)}});
    if (n == 0) return std::nullopt;
    return "Attenzione la data ed il Numero di Fattura:" + numero + " è già presente in altri " + std::to_string(n) +
           " Record.";
}

// Narrower than AvvisoNumeroFatturaGiaPresente: credit notes are excluded and the supplier must
// match, since different suppliers may use the same number on the same day. The document's own id
// is left out so that it does not report itself.
std::optional<std::string> AvvisoFatturaFornitoreGiaPresente(db::Connection& c, long long idFattura,
                                                             const std::string& numero, os::DateTime data,
                                                             long long fornitoreId) {
    const os::DateTime giorno = os::dateOf(data);
    const long long n = massimo(
        c,
        "SELECT Count(*) FROM fattura WHERE FattNota = false AND Carico = true AND NumeroCarico = :numero AND "
        "Data >= :dal AND Data < :al AND Fornitore_ID = :fornitore AND Id <> :fattura",
        {{"numero", numero},
         {"dal", db::Value(giorno)},
         {"al", db::Value(os::DateTime(giorno.value + 1))},
         {"fornitore", db::Value(fornitoreId)},
         {"fattura", db::Value(idFattura)}});
    if (n == 0) return std::nullopt;
    return "Attenzione la fattura " + numero + " è già presente in altri " + std::to_string(n) + " Record.";
}

}  // namespace purchases
