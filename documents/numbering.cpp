/*
 * Works out the next invoice and transmission numbers, stores new header rows that carry them, and
 * warns when a lower number of the same year has a later date. CreaFatturaNumerata passes
 * CreaDocumento a callback that reads both maxima and fills the row, so reading and storing share
 * one transaction. The date check stands apart: it parses the typed texts, queries the nearest
 * lower number and leaves the wording to AvvisoDataPrecedente.
 */
#include "documents/numbering.h"

#include <cctype>
#include <memory>

#include "documents/query_open.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/format.h"
#include "shared/text_helpers.h"

namespace sales {
namespace {

// The maximum must be the statement's first column, since it is read by position. No row gives 0,
// so the callers, which add 1, then start at 1.
long long massimo(db::Connection& c, const std::string& sql, ValoriSql valori = {}) {
    auto q = apriQuery(c, sql, valori);
    return q->isEmpty() ? 0 : q->fields(0).asLargeInt();
}

// The query, its parameter and the stored column all ask this one test, so a row is numbered and
// saved under the same series. Dereference n.serie only after it.
bool conSerie(const Numerazione& n) { return n.fatturazioneMultipla && n.serie && !n.serie->empty(); }

}  // namespace

std::optional<long long> LeggiNumeroDocumento(const std::string& testo) {
    size_t i = 0, j = testo.size();
    while (i < j && testo[i] == ' ') ++i;
    while (j > i && testo[j - 1] == ' ') --j;
    // Nine digits at most, leading zeros included, keep v far from overflow: "0000000012" is
    // refused for its ten characters.
    if (i == j || j - i > 9) return std::nullopt;
    long long v = 0;
    for (size_t k = i; k < j; ++k) {
        // The cast is needed because isdigit is undefined for a negative char, such as an accented
        // letter.
        if (!std::isdigit(static_cast<unsigned char>(testo[k]))) return std::nullopt;
        // For " 042 " the trimmed range is "042" and v goes 0, 4, 42.
        v = v * 10 + (testo[k] - '0');
    }
    return v;
}

std::optional<os::DateTime> LeggiDataDocumento(const std::string& testo) {
    const auto d = os::strToDate(testo);
    if (!d) return std::nullopt;
    // Only the day is kept, so later comparisons do not depend on a time.
    return os::dateOf(*d);
}

long long ProssimoNumeroFattura(db::Connection& c, const Numerazione& n) {
    std::string sql = "SELECT max(Num) AS Ultimo FROM fattura WHERE Carico = false AND NonNumerare = false";
    // History mode puts no condition on Storico: every row of that year that passes the other
    // filters counts, archived or not.
    if (n.storico) sql += " AND Year(Data) = :anno";
    else sql += " AND Storico = false";
    if (conSerie(n)) sql += " AND SerieFatturazione = :serie";
    // With separate sequences a highest invoice 41 and a highest credit note 7 give 42 and 8; with
    // a shared one both would get 42.
    if (!n.numerazioneUnicaNoteCredito) sql += n.notaCredito ? " AND FattNota = true" : " AND FattNota = false";
    return massimo(c, sql,
                   {{"anno", db::Value(n.annoStorico)},
                    {"serie", conSerie(n) ? db::Value(*n.serie) : db::Value()}}) +
           1;
}

long long ProssimoNumeroTrasmissione(db::Connection& c, const Numerazione& n) {
    // History mode runs no query here and gives a fixed 1.
    if (n.storico) return 1;
    return massimo(c, "SELECT max(DatiTrasmissione_NumeroInterno) AS Nume FROM fattura") + 1;
}

void CompilaNuovaFattura(db::Query& q, const Numerazione& n, const NuovaFattura& v, const NumeriFattura& r) {
    q.fieldByName("Storico").setAsBoolean(n.storico);
    q.fieldByName("RitAccontoAziende").setAsBoolean(v.ritAccontoAziende);
    if (conSerie(n)) q.fieldByName("SerieFatturazione").setAsString(*n.serie);
    q.fieldByName("Num").setValue(db::Value(r.num));
    q.fieldByName("DatiTrasmissione_NumeroInterno").setValue(db::Value(r.numeroInterno));
    q.fieldByName("DatiTrasmissione_ProgressivoInvio").setAsString(std::to_string(r.numeroInterno));
    q.fieldByName("DatiGenerali_Divisa").setAsString("EUR");
    // Carico and NonNumerare are stored false because ProssimoNumeroFattura counts only such rows;
    // otherwise the next call would miss this one and give its number again.
    q.fieldByName("Carico").setAsBoolean(false);
    q.fieldByName("FattNota").setAsBoolean(n.notaCredito);
    q.fieldByName("NonNumerare").setAsBoolean(false);
    q.fieldByName("EsportatoXml").setAsBoolean(false);
    q.fieldByName("Data").setAsDateTime(v.data);
    q.fieldByName("Banca_ID").setValue(db::Value(v.bancaId));
    q.fieldByName("ModPagamento_Id").setValue(db::Value(v.modPagamentoId));
}

long long CreaDocumento(db::Connection& c, const std::string& tabella, const std::string& chiave,
                        const std::function<void(db::Query&)>& valori) {
    db::Transaction t(c);  // the write lock is taken here, before the numbers are read
    // The condition on key 0 opens the table's columns for the append without loading the existing
    // documents.
    auto q = apriQuery(c, "SELECT * FROM " + tabella + " WHERE " + chiave + " = 0");
    q->append();
    valori(*q);
    q->post();
    const long long id = q->fieldByName(chiave).asLargeInt();
    // Reached only when `valori` and the post have both returned without an exception.
    t.commit();
    return id;
}

NumeriFattura CreaFatturaNumerata(db::Connection& c, const Numerazione& n, const NuovaFattura& v,
                                  const std::function<void(db::Query&)>& completa) {
    NumeriFattura r;
    r.id = CreaDocumento(c, "fattura", "Id", [&](db::Query& q) {
        r.num = ProssimoNumeroFattura(c, n);
        r.numeroInterno = ProssimoNumeroTrasmissione(c, n);
        // Both numbers must be in r before this call, which copies them into the row. `completa`
        // follows, so it can overwrite any column set here; r.id is still 0 at that point.
        CompilaNuovaFattura(q, n, v, r);
        if (completa) completa(q);
    });
    return r;
}

std::optional<std::string> AvvisoDataPrecedente(DocumentoOrdinato tipo, const std::optional<DocumentoPrecedente>& p,
                                                os::DateTime dataDigitata) {
    // Days are compared and equal days pass: if number 12 is dated 5 March, typing 4 March for
    // number 13 warns, typing 5 March does not.
    if (!p || !(os::dateOf(p->data) > os::dateOf(dataDigitata))) return std::nullopt;
    const std::string numero = std::to_string(p->numero);
    switch (tipo) {
    case DocumentoOrdinato::Fattura:
        return "Attenzione la fattura precedente: la numero " + numero +
               " presenta una data maggiore di quella che si sta registrando ";
    case DocumentoOrdinato::NotaCredito:
        return "Attenzione la fattura precedente: la numero " + numero +
               " presenta una data maggiore di quella che si sta registrando";
    case DocumentoOrdinato::Ddt:
        return "Attenzione il ddt precedente: il numero " + numero +
               " presenta una data maggiore di quella che si sta registrando ";
    }
    return std::nullopt;
}

std::optional<std::string> ControllaDataPrecedente(db::Connection& c, const ControlloData& k) {
    const auto numero = LeggiNumeroDocumento(k.numero);
    const auto data = LeggiDataDocumento(k.data);
    if (!numero || !data) return std::nullopt;
    const bool ddt = k.tipo == DocumentoOrdinato::Ddt;
    const std::string colonna = ddt ? "Numero" : "Num";
    // TOP 1 with the descending order below picks the nearest lower number, gaps allowed: for a
    // typed 15 with 10, 12 and 17 stored it is 12. The year is that of the typed date.
    std::string sql = "SELECT TOP 1 " + colonna + ", Data FROM " + (ddt ? "Ddt" : "fattura") +
                      " WHERE Data > #01/01/2000#" + (ddt ? "" : " AND Carico = false") + " AND " + colonna +
                      " < :numero AND Year(Data) = :anno";
    if (k.fatturazioneMultipla && !k.serie.empty())
        sql += " AND SerieFatturazione = :serie";
    // Delivery notes skip this condition; invoices and credit notes are compared only among
    // themselves unless they share a sequence.
    if (!ddt && !k.numerazioneUnicaNoteCredito)
        sql += k.tipo == DocumentoOrdinato::NotaCredito ? " AND FattNota = true" : " AND FattNota = false";
    sql += " ORDER BY " + colonna + " DESC";
    auto q = apriQuery(c, sql,
                       {{"numero", db::Value(*numero)},
                        {"anno", db::Value(os::decode(*data).year)},
                        {"serie", k.serie}});
    std::optional<DocumentoPrecedente> p;
    if (!q->isEmpty()) p = DocumentoPrecedente{q->fields(0).asLargeInt(), q->fields(1).asDateTime()};
    return AvvisoDataPrecedente(k.tipo, p, *data);
}

}  // namespace sales
