/*
 * Turns the stored lines of a purchase invoice or supplier credit note into header totals, then
 * into instalments and cash-book rows. The header in `fattura` is the meeting point:
 * ScriviTotaliCarico stores TotFattura there, and GeneraScadenzeEPrimaNotaCarico reads it back as
 * the amount to split, so the totals have to be written first. RicalcolaTotaliCarico runs the two
 * in that order inside one transaction. The split itself is planned by PianificaScadenzeFattura,
 * and the code here applies the plan to the tables. What differs between the two documents comes
 * mostly from the `Regole` table, chosen by TipoAcquisto.
 */
#include "purchases/purchase_money.h"

#include <cctype>
#include <string>

#include "documents/query_open.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/os/format.h"
#include "shared/money.h"

namespace purchases {
namespace {

using sales::apriQuery;

// A text longer than 199 characters keeps its first 198 (characters, not bytes: the texts are UTF-8).
std::string taglia(std::string s) {
    // `taglio` is the byte offset where the 199th character starts, so cutting there keeps 198
    // whole characters. A text of exactly 199 stays whole; one of 200 drops to 198.
    size_t caratteri = 0, taglio = std::string::npos;
    for (size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and aren't counted: "n°" is three
        // bytes but two characters.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (caratteri == 198) taglio = i;
        ++caratteri;
    }
    if (caratteri > 199) s.resize(taglio);
    return s;
}

// The number's prefix goes in only with the number, so a missing number takes its " N° " with it.
// Number "12" with that prefix gives " N° 12 ", and the date piece follows with its own leading
// space.
std::string pezzi(const std::optional<std::string>& numero, const std::optional<os::DateTime>& data,
                  const char* primaDelNumero) {
    std::string s;
    if (numero) s += primaDelNumero + *numero + " ";
    if (data) s += " Data: " + os::dateToStr(*data) + " ";
    return s;
}

// The keys as a list of parameters ":nome1, :nome2, …", each bound in `p`.
std::string elenco(const std::vector<long long>& ids, const std::string& nome, db::Parameters& p) {
    // An empty `ids` gives an empty string, which would leave "IN ()" in the statement: callers
    // test for that first. Parameters already in `p` stay, so one set can serve the list and
    // :fattura together.
    std::string s;
    for (size_t i = 0; i < ids.size(); ++i) {
        const std::string n = nome + std::to_string(i + 1);
        s += (i == 0 ? ":" : ", :") + n;
        p.set(n, ids[i]);
    }
    return s;
}

// The header values that the texts and cash-book rows share, read once. The number and the dates
// stay empty when their column is null, which is how `pezzi` knows to leave a piece out.
struct Testata {
    long long id = 0, fornitoreId = 0, bancaId = 0, modPagamentoId = 0;
    std::optional<std::string> numero;
    std::optional<os::DateTime> data, dataRegistrazione;
    double totFattura = 0;
};

// The cash-book row chosen by `condizione` with its parameters `valori`: the first one edited, else a new one,
// dated `data`; returns its key.
long long scriviPrimaNota(db::Connection& c, const std::string& condizione, const db::Parameters& valori,
                          const Testata& t, const std::optional<os::DateTime>& data, const std::string& operazione,
                          const char* tipo, const char* lato, double importo, long long scadenzaId) {
    return sales::ScriviRigaPrimaNota(c, condizione, valori,
                                      {"Fornitore_id", t.fornitoreId, t.modPagamentoId, t.bancaId, t.id, data},
                                      operazione, tipo, lato, importo, scadenzaId);
}

// What tells the two purchase documents apart in their money.
struct Regole {
    const char* righe;          // the lines' table
    const char* documento;      // its column naming the document
    const char* tipoRata;       // FatturaScadenze.Tipo, and the Tipo of a payment's cash-book row
    const char* tipoDocumento;  // the document's own cash-book row
    const char* latoDocumento, *latoPagamento;
    // Has to begin with the three characters "la ": some messages use `nome + 3` to drop the
    // article after "della", and `maiuscola` capitalises it at the start of a sentence.
    const char* nome;           // in the messages
};

const Regole& regole(TipoAcquisto t) {
    static const Regole fattura{"Movimenti", "Fattura_ID", "C", "3", "Entrata", "Uscita", "la fattura di acquisto"};
    static const Regole nota{"NotaCreditoCaricoRighe", "NotaCredito_ID", "B", "4", "Uscita", "Entrata",
                             "la nota di credito del fornitore"};
    return t == TipoAcquisto::NotaCredito ? nota : fattura;
}

// Works on the first byte alone, so the text must start with an ASCII letter. The cast to unsigned
// char is needed because std::toupper is undefined for negative values.
std::string maiuscola(std::string s) {
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

}  // namespace

// Here "n° " belongs to the fixed text, hence the empty prefix: it stays even when the number is
// missing, unlike in the instalment and payment texts.
std::string TestoDocumentoCarico(const std::optional<std::string>& numero, const std::optional<os::DateTime>& data) {
    return taglia("Ricevuta fattura di acquisto n° " + pezzi(numero, data, ""));
}

std::string TestoRataCarico(int k, const std::optional<std::string>& numero, const std::optional<os::DateTime>& data) {
    return taglia(std::to_string(k) + "° Rata Fattura di acquisto" + pezzi(numero, data, " N° "));
}

std::string TestoPagamentoCarico(const std::optional<std::string>& numero, const std::optional<os::DateTime>& data) {
    return taglia("Pagamento Fattura di acquisto" + pezzi(numero, data, " N° "));
}

std::string TestoDocumentoNotaCreditoFornitore(const std::optional<std::string>& numero,
                                               const std::optional<os::DateTime>& data) {
    return taglia("Ricevuta Nota di credito n° " + pezzi(numero, data, ""));
}

std::string TestoRataNotaCreditoFornitore(int k, const std::optional<std::string>& numero,
                                          const std::optional<os::DateTime>& data) {
    return taglia(std::to_string(k) + "° Rata Nota di credito Fornitore " + pezzi(numero, data, " N° "));
}

std::string TestoPagamentoNotaCreditoFornitore(const std::optional<std::string>& numero,
                                               const std::optional<os::DateTime>& data) {
    return taglia("Nota di credito da Fornitore " + pezzi(numero, data, " N° "));
}

// Taxable amount and VAT are summed over the lines first and each sum is rounded once at the end.
// With 100.00 taxable, 22.00 VAT, 20.00 withholding and 2.00 stamp the document total is 104.00.
TotaliCarico CalcolaTotaliCarico(const std::vector<RigaCarico>& righe, double ritenutaAcconto,
                                 double importoMarcaBollo) {
    double imponibile = 0, imposta = 0;
    for (const RigaCarico& r : righe) {
        // Only a null quantity skips the line; a stored 0 still goes through the calculation.
        if (!r.quantita) continue;
        const double* s = r.sconti;
        imponibile += CalcolaImponibileRiga(0, *r.quantita, r.prezzo, s[0], s[1], s[2], s[3]);
        imposta += CalcolaImpostaRiga(0, *r.quantita, r.prezzo, r.aliquotaIva, s[0], s[1], s[2], s[3]);
    }
    TotaliCarico t;
    t.totImponibile = ArrotondaEuro(imponibile);
    t.totImposta = ArrotondaEuro(imposta);
    // Every term is in cents: the rounding only takes away the noise of the double sum.
    t.totFattura = ArrotondaEuro(t.totImponibile + t.totImposta - ritenutaAcconto + importoMarcaBollo);
    return t;
}

TotaliCarico ScriviTotaliCarico(db::Connection& c, long long idFattura, TipoAcquisto tipo) {
    const sales::ValoriSql id = {{"fattura", db::Value(idFattura)}};
    const Regole& g = regole(tipo);
    // Opened before the lines are read, so that the lines, the header and the written totals
    // belong to one transaction.
    db::Transaction t(c);
    auto righe = apriQuery(c, std::string("SELECT Um, ValoreUnitario, Sconto, Sconto2, Sconto3, Sconto4, AliquotaIva "
                                          "FROM ") + g.righe + " WHERE " + g.documento + " = :fattura",
                           id);
    std::vector<RigaCarico> valori;
    for (righe->first(); !righe->eof(); righe->next()) {
        RigaCarico r;
        if (!righe->fields(0).isNull()) r.quantita = righe->fields(0).asFloat();
        r.prezzo = righe->fields(1).asFloat();
        // Fields are read by position, so the SELECT's column order matters: k = 3 reads field 5,
        // Sconto4, and field 6 is the VAT rate.
        for (int k = 0; k < 4; ++k) r.sconti[k] = righe->fields(2 + k).asFloat();
        r.aliquotaIva = righe->fields(6).asFloat();
        valori.push_back(r);
    }
    auto f = apriQuery(c, "SELECT * FROM fattura WHERE Id = :fattura", id);
    if (f->isEmpty()) throw db::RowGoneError(maiuscola(g.nome) + " non esiste più");
    const TotaliCarico tot = CalcolaTotaliCarico(valori, f->fieldByName("RitenutaAcconto").asFloat(),
                                                 f->fieldByName("ImportoMarcaBollo").asFloat());
    f->edit();
    f->fieldByName("TotImponibile").setAsFloat(tot.totImponibile);
    f->fieldByName("TotImposta").setAsFloat(tot.totImposta);
    f->fieldByName("TotFattura").setAsFloat(tot.totFattura);
    f->post();
    t.commit();
    return tot;
}

// Only DocumentoNonCalcolabile is turned into a notice. Any other exception, such as a header that
// is gone, leaves before the commit and reaches the caller.
EsitoCarico RicalcolaTotaliCarico(db::Connection& c, long long idFattura, bool duplicaPrimaNota, TipoAcquisto tipo) {
    db::Transaction t(c);
    EsitoCarico esito;
    esito.totali = ScriviTotaliCarico(c, idFattura, tipo);
    try {
        esito.avviso =
            GeneraScadenzeEPrimaNotaCarico(c, idFattura, sales::ModoScadenze::Aggiorna, duplicaPrimaNota, tipo).avviso;
    } catch (const sales::DocumentoNonCalcolabile& e) {
        esito.avviso = e.what();
    }
    t.commit();
    return esito;
}

sales::EsitoScadenze GeneraScadenzeEPrimaNotaCarico(db::Connection& c, long long idFattura, sales::ModoScadenze modo,
                                                    bool duplicaPrimaNota, TipoAcquisto tipo) {
    const db::Parameters fattura{{"fattura", idFattura}};
    const Regole& g = regole(tipo);
    const bool nota = tipo == TipoAcquisto::NotaCredito;
    db::Transaction tr(c);  // the write lock first: what is read is what is rewritten
    auto f = apriQuery(c, "SELECT * FROM fattura WHERE Id = :fattura", {{"fattura", db::Value(idFattura)}});
    if (f->isEmpty())
        throw sales::DocumentoNonCalcolabile(maiuscola(g.nome) + " non esiste più: le scadenze non sono state generate.");
    Testata t;
    t.id = idFattura;
    if (!f->fieldByName("NumeroCarico").isNull()) t.numero = f->fieldByName("NumeroCarico").asString();
    if (!f->fieldByName("Data").isNull()) t.data = f->fieldByName("Data").asDateTime();
    if (!f->fieldByName("DataRegistrazione").isNull())
        t.dataRegistrazione = f->fieldByName("DataRegistrazione").asDateTime();
    t.fornitoreId = f->fieldByName("Fornitore_ID").asLargeInt();
    t.bancaId = f->fieldByName("Banca_ID").asLargeInt();
    t.modPagamentoId = f->fieldByName("ModPagamento_Id").asLargeInt();
    t.totFattura = f->fieldByName("TotFattura").asFloat();
    // A null key and a stored 0 both count as no payment method.
    if (f->fieldByName("ModPagamento_Id").isNull() || t.modPagamentoId == 0)
        throw sales::DocumentoNonCalcolabile("Attenzione: " + std::string(g.nome) +
                                             " non ha una modalità di pagamento, le scadenze non sono state generate.");

    auto mp = apriQuery(c, "SELECT * FROM ModPagamento WHERE Id = :modalita", {{"modalita", db::Value(t.modPagamentoId)}});
    if (mp->isEmpty())
        throw sales::DocumentoNonCalcolabile("Attenzione: la modalità di pagamento della " + std::string(g.nome + 3) +
                                             " non esiste più, le scadenze non sono state generate.");
    sales::ModalitaPagamento m;
    m.numeroScadenze = mp->fieldByName("NumeroScadenze").asInteger();
    // The day offsets come from the columns GG1Scadenza to GG12Scadenza, so a larger count would
    // have no days to read.
    if (m.numeroScadenze > 12)
        throw sales::DocumentoNonCalcolabile("Attenzione: la modalità di pagamento prevede " +
                                             std::to_string(m.numeroScadenze) +
                                             " scadenze, al massimo 12: le scadenze non sono state generate.");
    // All twelve offsets are loaded, whatever the number of instalments; columns count from 1 and
    // the array from 0, so GG1Scadenza goes into giorni[0].
    for (int k = 1; k <= 12; ++k)
        m.giorni[static_cast<size_t>(k - 1)] = mp->fieldByName("GG" + std::to_string(k) + "Scadenza").asInteger();
    m.fineMese = mp->fieldByName("FatturaFineMese").asBoolean();
    m.annoCommerciale = mp->fieldByName("AnnoCommerciale").asBoolean();
    m.fineMeseInizio = mp->fieldByName("CalcolaScadenzeFineMeseInizio").asBoolean();

    auto rate = apriQuery(c, "SELECT * FROM FatturaScadenze WHERE Fattura_ID = :fattura ORDER BY DataScadenza, Numero",
                          {{"fattura", db::Value(idFattura)}});
    std::vector<sales::RataEsistente> esistenti;
    for (rate->first(); !rate->eof(); rate->next())
        esistenti.push_back({rate->fieldByName("Id").asLargeInt(), rate->fieldByName("Numero").asInteger(),
                             rate->fieldByName("DataScadenza").asDateTime(), rate->fieldByName("Importo").asFloat(),
                             rate->fieldByName("Pagato").asBoolean()});

    sales::DocumentoScadenze d;
    d.id = idFattura;
    d.notaCredito = nota;
    d.data = t.data;
    d.daPagare = t.totFattura;
    // The planner gets no connection: it returns which instalments to delete, keep and write, and
    // the changes to the tables start only below. A refusal up to here therefore leaves the rows
    // as they were.
    const sales::PianoScadenze p = sales::PianificaScadenzeFattura(modo, d, m, esistenti, os::today());

    // Rows that refer to an instalment by its key go before the instalment itself. Its cash-book
    // rows are touched only when `duplicaPrimaNota` is set.
    if (!p.daEliminare.empty()) {
        db::Parameters v = fattura;
        const std::string eliminate = elenco(p.daEliminare, "scadenza", v);
        c.execute("DELETE FROM TempFatturaScadenzeCumulativo WHERE Scadenza_Id IN (" + eliminate + ")", v);
        if (duplicaPrimaNota)
            c.execute("DELETE FROM finanzia WHERE Fattura_ID = :fattura AND FatturaScadenze_Id IN (" + eliminate + ")",
                      v);
        c.execute("DELETE FROM FatturaScadenze WHERE Id IN (" + eliminate + ")", v);
    }
    if (modo == sales::ModoScadenze::Rigenera && duplicaPrimaNota) {
        // Every other cash-book row of the invoice but its own row and the payments of the kept instalments.
        db::Parameters v = fattura;
        v.set("tipo", db::Value(std::string(g.tipoDocumento)));
        // The explicit IS NULL tests matter: in SQL a null compared with <> or NOT IN is not true,
        // so rows without a Tipo or without an instalment would escape the delete.
        std::string resto = "DELETE FROM finanzia WHERE Fattura_ID = :fattura AND (Tipo IS NULL OR Tipo <> :tipo)";
        // With nothing kept the clause is left out, since the list would be empty. Kept keys 7 and
        // 9 are bound as :scadenza1 and :scadenza2 in this block's own copy of the parameters.
        if (!p.mantenute.empty())
            resto += " AND (FatturaScadenze_Id IS NULL OR FatturaScadenze_Id NOT IN (" +
                     elenco(p.mantenute, "scadenza", v) + "))";
        c.execute(resto, v);
    }
    // Read again after the deletes, so that `locate` searches the rows that are left.
    rate->requery();
    for (const sales::Rata& r : p.rate) {
        // A planned instalment with a key updates its row; one without becomes a new row. Number,
        // bank and payment method are set only on the new row, so an existing one keeps its own.
        if (r.id) {
            if (!rate->locate("Id", db::Value(*r.id)))
                throw db::RowGoneError("Una scadenza della " + std::string(g.nome + 3) + " non esiste più");
            rate->edit();
        } else {
            rate->append();
            rate->fieldByName("Numero").setAsInteger(r.numero);
            rate->fieldByName("Banca_ID").setValue(f->fieldByName("Banca_ID").value());
            if (!f->fieldByName("ModPagamento_Id").isNull())
                rate->fieldByName("ModPagamento_Id").setValue(f->fieldByName("ModPagamento_Id").value());
        }
        const std::string testo =
            nota ? (r.pagamentoImmediato ? TestoPagamentoNotaCreditoFornitore(t.numero, t.data)
                                         : TestoRataNotaCreditoFornitore(r.numero, t.numero, t.data))
                 : (r.pagamentoImmediato ? TestoPagamentoCarico(t.numero, t.data)
                                         : TestoRataCarico(r.numero, t.numero, t.data));
        rate->fieldByName("DataScadenza").setAsDateTime(r.dataScadenza);
        rate->fieldByName("Fattura_ID").setValue(db::Value(t.id));
        rate->fieldByName("Fornitore_ID").setValue(f->fieldByName("Fornitore_ID").value());
        rate->fieldByName("Tipo").setAsString(g.tipoRata);
        rate->fieldByName("Importo").setAsFloat(r.importo);
        rate->fieldByName("Pagato").setAsBoolean(r.pagato);
        // Written only when the plan carries a date; otherwise an existing row keeps the payment
        // date it has.
        if (r.dataPagamento) rate->fieldByName("DataPagamento").setAsDateTime(*r.dataPagamento);
        rate->fieldByName("Operazione").setAsString(testo);
        rate->post();
        // Taken from the row after the post, because a new instalment has no key in the plan and
        // the cash-book row below needs one.
        const long long rataId = rate->fieldByName("Id").asLargeInt();
        if (r.pagamentoImmediato && duplicaPrimaNota) {
            // a credit note's refund on the spot is dated the note's date
            const long long fin =
                scriviPrimaNota(c, "FatturaScadenze_Id = :scadenza", {{"scadenza", rataId}}, t,
                                nota ? t.data : t.dataRegistrazione, testo, g.tipoRata, g.latoPagamento, r.importo,
                                rataId);
            // Links the two rows both ways: the cash-book row is found by the instalment's key,
            // and the instalment stores the key of the cash-book row.
            c.execute("UPDATE FatturaScadenze SET Finanzia_id = :finanzia WHERE Id = :scadenza",
                      {{"finanzia", fin}, {"scadenza", rataId}});
        }
    }
    sales::EsitoScadenze esito;
    esito.avviso = p.avviso;
    if (duplicaPrimaNota) {
        // Looked up by Tipo and document, so a second run edits the same row instead of adding
        // another. It carries the whole total and 0 as instalment key, since it stands for the
        // document and not for one payment.
        esito.finanziaDocumento = scriviPrimaNota(
            c, "Tipo = :tipo AND Fattura_ID = :fattura", {{"tipo", g.tipoDocumento}, {"fattura", idFattura}}, t,
            t.dataRegistrazione,
            nota ? TestoDocumentoNotaCreditoFornitore(t.numero, t.data) : TestoDocumentoCarico(t.numero, t.data),
            g.tipoDocumento, g.latoDocumento, t.totFattura, 0);
        c.execute("UPDATE fattura SET Finanzia_id = :finanzia WHERE Id = :fattura",
                  {{"finanzia", *esito.finanziaDocumento}, {"fattura", idFattura}});
    }
    tr.commit();
    return esito;
}

}  // namespace purchases
