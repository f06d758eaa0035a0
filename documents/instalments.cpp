/*
 * Turns a document's amount due and its payment method into instalments, and keeps the rows of
 * FatturaScadenze and the cash book (finanzia) in step with them. PianificaScadenzeFattura only
 * computes: from the stored rows it decides which are kept, which are deleted and which are
 * written, without touching the database. GeneraScadenzeEPrimaNotaFattura reads the document, the
 * method and the rows, asks for that plan and carries it out in one transaction, deletions first.
 * Payments already received are normally left alone, and only the rest of the amount is shared
 * out. The last functions delete a document's instalments, either the unpaid ones or all of them.
 */
#include "documents/instalments.h"

#include <algorithm>
#include <memory>
#include <string>

#include "documents/query_open.h"
#include "documents/totals.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/parameters.h"
#include "platform/db/query.h"
#include "platform/os/format.h"
#include "shared/due_dates.h"
#include "shared/money.h"

namespace sales {
namespace {

// A text longer than 199 characters keeps its first 198 (characters, not bytes: the texts are UTF-8).
std::string taglia(std::string s) {
    // The cut is remembered as the byte where the 199th character starts, so a multi-byte
    // character is never split. A text of 199 characters passes whole, while one of 200 comes out
    // with 198. Whenever the resize runs, `taglio` has been set, because more than 199 characters
    // were counted.
    size_t caratteri = 0, taglio = std::string::npos;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;  // a continuation byte
        if (caratteri == 198) taglio = i;
        ++caratteri;
    }
    if (caratteri > 199) s.resize(taglio);
    return s;
}

// The bracketed pieces of the texts: number, series, date, each only when present.
std::string pezzi(const DocumentoScadenze& d, const char* primaDelNumero) {
    // Every piece ends with its own space, so any of them can be missing without joining its
    // neighbours. `primaDelNumero` appears only together with a number.
    std::string s;
    if (d.num) s += primaDelNumero + std::to_string(*d.num) + " ";
    if (d.serie) s += *d.serie + " ";
    if (d.data) s += " Data: " + os::dateToStr(*d.data) + " ";
    return s;
}

// "fattura" or "nota di credito", for the messages.
std::string nome(const DocumentoScadenze& d) { return d.notaCredito ? "nota di credito" : "fattura"; }

// The keys as a list of parameters ":nome1, :nome2, …", each bound in `p`.
std::string elenco(const std::vector<long long>& ids, const std::string& nome, db::Parameters& p) {
    // Names count from 1: two keys with the name "scadenza" give ":scadenza1, :scadenza2". Two
    // lists in one statement would need different names. An empty vector gives an empty text,
    // which is no valid IN list, so the callers test for that first.
    std::string s;
    for (size_t i = 0; i < ids.size(); ++i) {
        const std::string n = nome + std::to_string(i + 1);
        s += (i == 0 ? ":" : ", :") + n;
        p.set(n, ids[i]);
    }
    return s;
}

// Always shows two decimals, relying on the decimal comma of floatToStr: "12" becomes "12,00" and
// "12,5" becomes "12,50". In "12,5" the comma is at 2 and the size is 4, and that difference of 2
// means a single decimal.
std::string testoImporto(double v) {
    std::string s = os::floatToStr(ArrotondaEuro(v));
    const auto virgola = s.find(',');
    if (virgola == std::string::npos) return s + ",00";
    if (s.size() - virgola == 2) s += "0";
    return s;
}

// New instalments k = primo .. of the payment method over `importo`, numbered from `numeroIniziale`.
void nuoveRate(PianoScadenze& p, const DocumentoScadenze& d, const ModalitaPagamento& m, double importo,
               int numeroIniziale, os::DateTime inizio) {
    // A negative count yields no instalment at all. Zero means payment on the spot: a single row,
    // already paid on the start date, flagged so that the writer also gives it a cash-book row.
    if (m.numeroScadenze < 0) return;
    if (m.numeroScadenze == 0) {
        Rata r;
        r.numero = numeroIniziale;
        r.dataScadenza = inizio;
        r.importo = importo;
        r.pagato = true;
        r.dataPagamento = inizio;
        r.pagamentoImmediato = true;
        r.operazione = TestoPagamentoFattura(d);
        p.rate.push_back(r);
        return;
    }
    const std::vector<double> parti = RipartisciImporto(importo, m.numeroScadenze);
    for (int k = 1; k <= m.numeroScadenze; ++k) {
        Rata r;
        // The number continues from `numeroIniziale`, but the due date follows `k`. Starting from
        // 3, the first new row is number 3 and yet falls due after the method's first interval.
        r.numero = numeroIniziale + k - 1;
        r.dataScadenza = DataScadenzaRata(inizio, m, k);
        r.importo = parti[static_cast<size_t>(k - 1)];
        r.operazione = TestoRataFattura(r.numero, d);
        p.rate.push_back(r);
    }
}

}  // namespace

std::vector<double> RipartisciImporto(double totale, int n) {
    // Fewer than two parts return the total as it is, without rounding.
    if (n < 2) return {totale};
    const double parte = ArrotondaEuro(totale / n);
    std::vector<double> parti(static_cast<size_t>(n - 1), parte);
    // The last part takes what rounding left over, so the parts add up to the total: 100 in 3
    // gives 33.33, 33.33 and 100 - 66.66 = 33.34.
    parti.push_back(ArrotondaEuro(totale - parte * (n - 1)));
    return parti;
}

std::string TestoDocumentoFattura(const DocumentoScadenze& d) {
    // No " N° " is passed for the number here, because the opening words already end with "n° ".
    return taglia((d.notaCredito ? "Emessa Nota di Credito n° " : "Emessa fattura n° ") + pezzi(d, ""));
}

std::string TestoRataFattura(int k, const DocumentoScadenze& d) {
    return taglia(std::to_string(k) + (d.notaCredito ? "° Rata Nota di credito " : "° Rata Fattura ") +
                  pezzi(d, " N° "));
}

std::string TestoPagamentoFattura(const DocumentoScadenze& d) {
    return taglia((d.notaCredito ? "Pagamento Nota di credito " : "Pagamento Fattura ") + pezzi(d, " N° "));
}

os::DateTime DataScadenzaRata(os::DateTime inizio, const ModalitaPagamento& m, int k) {
    // The method holds twelve intervals, in days. From the thirteenth instalment on the interval
    // is 0, so only the method's month-end and calendar options can still move the date.
    const int giorni = k >= 1 && k <= 12 ? m.giorni[static_cast<size_t>(k - 1)] : 0;
    // CalcolaDataScadenza works on dates as text, hence the conversion on the way in and on the
    // way out.
    const std::string testo =
        CalcolaDataScadenza(os::dateToStr(inizio), giorni, m.fineMese, m.annoCommerciale, m.fineMeseInizio);
    return *os::strToDate(testo);
}

PianoScadenze PianificaScadenzeFattura(ModoScadenze modo, const DocumentoScadenze& d, const ModalitaPagamento& m,
                                       const std::vector<RataEsistente>& esistenti, os::DateTime oggi) {
    PianoScadenze p;
    p.testoDocumento = TestoDocumentoFattura(d);
    p.importoDocumento = d.daPagare;
    // Due dates run from the document's date without its time of day, or from today when it has
    // none.
    const os::DateTime inizio = d.data ? os::dateOf(*d.data) : os::dateOf(oggi);

    // An update of a document that has no instalments yet also comes this way and creates them
    // all.
    if (modo == ModoScadenze::Rigenera || esistenti.empty()) {
        // A paid instalment is a payment received: it stays, with its cash-book rows. One of 0.00 paid nothing.
        double pagato = 0;
        int numeroMassimo = 0;
        for (const RataEsistente& r : esistenti) {
            if (r.pagato && r.importo != 0) {
                p.mantenute.push_back(r.id);
                pagato += r.importo;
                numeroMassimo = std::max(numeroMassimo, r.numero);
            } else {
                p.daEliminare.push_back(r.id);
            }
        }
        // With no payment to respect, the whole amount is shared, numbered from 1, and no warning
        // is given.
        if (p.mantenute.empty()) {
            nuoveRate(p, d, m, d.daPagare, 1, inizio);
            return p;
        }
        const double residuo = ArrotondaEuro(d.daPagare - pagato);
        p.avviso = "Attenzione: la " + nome(d) + " ha " + std::to_string(p.mantenute.size()) +
                   (p.mantenute.size() == 1 ? " rata già pagata, che è stata mantenuta"
                                            : " rate già pagate, che sono state mantenute") +
                   " con i pagamenti registrati (" + testoImporto(pagato) + ")";
        // Nothing is left to share when the rest is 0 or has the opposite sign to the amount due,
        // that is, when more was paid than is owed. With 300 due and 350 paid the rest is -50, so
        // it stops; with -300 due and -100 paid the rest is -200, so it goes on.
        if (residuo == 0 || (residuo < 0) != (d.daPagare < 0)) {
            p.avviso += ": non resta alcun importo da ripartire in nuove scadenze.";
            return p;
        }
        p.avviso += "; le nuove scadenze ripartiscono l'importo ancora da pagare (" + testoImporto(residuo) + ").";
        // The method's full count of instalments is created for the rest, not the count less the
        // paid ones. If 1 and 2 are kept and the method has three, the new ones are 3, 4 and 5.
        nuoveRate(p, d, m, residuo, numeroMassimo + 1, inizio);
        return p;
    }

    // Update: the method's N instalments, created when missing; every stored row still owed shares what is left,
    // those beyond N too (a regeneration that kept paid rows numbers its new ones after them).
    if (m.numeroScadenze < 0) return p;
    // Payment on the spot rewrites the first stored row with the whole amount, paid on its own due
    // date. The row exists, because an empty list was dealt with above.
    if (m.numeroScadenze == 0) {
        const RataEsistente& e = esistenti.front();
        Rata r;
        r.id = e.id;
        r.numero = e.numero;
        r.dataScadenza = e.dataScadenza;
        r.importo = d.daPagare;
        r.pagato = true;
        r.dataPagamento = e.dataScadenza;
        r.pagamentoImmediato = true;
        r.operazione = TestoPagamentoFattura(d);
        p.rate.push_back(r);
        return p;
    }
    // The count is positive by now, so the cast is sound. A method of 3 with 2 stored rows adds a
    // third; with 5 stored rows all 5 take part.
    const size_t n = std::max(static_cast<size_t>(m.numeroScadenze), esistenti.size());
    double pagato = 0;
    std::vector<size_t> daRipartire;  // positions 0 .. n-1 that are not paid, existing or new
    for (size_t i = 0; i < n; ++i) {
        // Here a paid row is kept whatever its amount, whereas a regeneration deletes a paid one
        // of 0.00.
        if (i < esistenti.size() && esistenti[i].pagato) {
            pagato += esistenti[i].importo;
            p.mantenute.push_back(esistenti[i].id);
        } else {
            daRipartire.push_back(i);
        }
    }
    const double residuo = ArrotondaEuro(d.daPagare - pagato);
    // With every row paid there is nowhere to put a difference, so it is only reported.
    if (daRipartire.empty()) {
        if (residuo != 0)
            p.avviso = "Attenzione: le rate della " + nome(d) + " sono già pagate e il nuovo totale differisce di " +
                       testoImporto(residuo) + ": controllare le scadenze.";
        return p;
    }
    // The rest is shared over the rows still owed alone: with 250 due, three rows and 100 paid on
    // one of them, the other two get 75 each. A rest of 0 still rewrites them, each with 0.
    const std::vector<double> parti = RipartisciImporto(residuo, static_cast<int>(daRipartire.size()));
    for (size_t j = 0; j < daRipartire.size(); ++j) {
        const size_t i = daRipartire[j];
        const int k = static_cast<int>(i) + 1;
        Rata r;
        // A stored row keeps its number and its due date, so an update does not move a date
        // already agreed; only a missing row gets a date computed from its position.
        if (i < esistenti.size()) {
            r.id = esistenti[i].id;
            r.numero = esistenti[i].numero;
            r.dataScadenza = esistenti[i].dataScadenza;
        } else {
            r.numero = k;
            r.dataScadenza = DataScadenzaRata(inizio, m, k);
        }
        r.importo = parti[j];
        r.operazione = TestoRataFattura(k, d);
        p.rate.push_back(r);
    }
    return p;
}

// Finds the cash-book row by `condizione` and rewrites it, or adds one when there is none, so
// repeating the call does not pile up rows. `condizione` goes into the SQL as text, with its
// values bound through `valori`. If several rows match, only the first is rewritten.
long long ScriviRigaPrimaNota(db::Connection& c, const std::string& condizione, const db::Parameters& valori,
                              const RigaPrimaNotaDocumento& r, const std::string& operazione, const char* tipo,
                              const char* lato, double importo, long long scadenzaId) {
    db::Query q(&c);
    q.sql.setText("SELECT * FROM finanzia WHERE " + condizione);
    q.parameters = valori;
    q.open();
    if (q.isEmpty()) q.append();
    else q.edit();
    q.fieldByName("Storico").setAsBoolean(false);
    if (r.data) q.fieldByName("Data").setAsDateTime(*r.data);
    else q.fieldByName("Data").clear();
    q.fieldByName("Operazione").setAsString(operazione);
    // Only the side named by `lato` is written; on an existing row the other side keeps its value.
    q.fieldByName(lato).setAsFloat(importo);
    q.fieldByName("Tipo").setAsString(tipo);
    // The column for the other party comes from the caller, which lets documents that are not a
    // customer's use the same writer.
    q.fieldByName(r.colonnaSoggetto).setValue(db::Value(r.soggettoId));
    q.fieldByName("ModPagamento_Id").setValue(db::Value(r.modPagamentoId));
    q.fieldByName("Banca_ID").setValue(db::Value(r.bancaId));
    q.fieldByName("Corrispettivi").setAsBoolean(false);
    q.fieldByName("FatturaScadenze_Id").setValue(db::Value(scadenzaId));
    q.fieldByName("Fattura_ID").setValue(db::Value(r.documentoId));
    q.post();
    // The key is read after the post, so that it is there for a row just added too.
    return q.fieldByName("ID").asLargeInt();
}

namespace {

// The same writer for a customer's document, with the party in Cliente_id and the keys and date
// taken from `d`.
long long scriviPrimaNota(db::Connection& c, const std::string& condizione, const db::Parameters& valori,
                          const DocumentoScadenze& d, const std::string& operazione, const char* tipo, const char* lato,
                          double importo, long long scadenzaId) {
    return ScriviRigaPrimaNota(c, condizione, valori,
                               {"Cliente_id", d.clienteId, d.modPagamentoId, d.bancaId, d.id, d.data}, operazione,
                               tipo, lato, importo, scadenzaId);
}

}  // namespace

// Works from the document as stored, not as shown in an editor, so the header and its totals must
// be saved before the call. The three DocumentoNonCalcolabile cases are all raised before the
// first write.
EsitoScadenze GeneraScadenzeEPrimaNotaFattura(db::Connection& c, long long idFattura, ModoScadenze modo,
                                              bool duplicaPrimaNota, bool notaCredito) {
    const db::Parameters fattura{{"fattura", idFattura}};
    db::Transaction t(c);  // the write lock first: what is read is what is rewritten
    DocumentoScadenze d;
    d.id = idFattura;
    d.notaCredito = notaCredito;
    auto f = apriQuery(c, "SELECT * FROM fattura WHERE Id = :fattura", {{"fattura", db::Value(idFattura)}});
    if (f->isEmpty())
        throw DocumentoNonCalcolabile((notaCredito ? "La nota di credito" : "La fattura") +
                                      std::string(" non esiste più: le scadenze non sono state generate."));
    // Nulls stay absent rather than becoming 0 or an empty text, so the descriptions leave those
    // pieces out.
    if (!f->fieldByName("Num").isNull()) d.num = f->fieldByName("Num").asLargeInt();
    if (!f->fieldByName("SerieFatturazione").isNull()) d.serie = f->fieldByName("SerieFatturazione").asString();
    if (!f->fieldByName("Data").isNull()) d.data = f->fieldByName("Data").asDateTime();
    d.clienteId = f->fieldByName("Cliente_ID").asLargeInt();
    d.bancaId = f->fieldByName("Banca_ID").asLargeInt();
    d.modPagamentoId = f->fieldByName("ModPagamento_Id").asLargeInt();
    d.daPagare = ImportoDaPagare(f->fieldByName("ScissionePagamenti").asBoolean(),
                                        f->fieldByName("TotImponibile").asFloat(),
                                        f->fieldByName("ImportoMarcaBollo").asFloat(),
                                        f->fieldByName("TotFattura").asFloat());
    // A null method and a method of 0 both count as none.
    if (f->fieldByName("ModPagamento_Id").isNull() || d.modPagamentoId == 0)
        throw DocumentoNonCalcolabile("Attenzione: la " + nome(d) +
                                      " non ha una modalità di pagamento, le scadenze non sono state generate.");

    auto mp = apriQuery(c, "SELECT * FROM ModPagamento WHERE Id = :modalita",
                        {{"modalita", db::Value(d.modPagamentoId)}});
    if (mp->isEmpty())
        throw DocumentoNonCalcolabile("Attenzione: la modalità di pagamento della " + nome(d) +
                                      " non esiste più, le scadenze non sono state generate.");
    ModalitaPagamento m;
    m.numeroScadenze = mp->fieldByName("NumeroScadenze").asInteger();
    // Columns GG1Scadenza to GG12Scadenza fill positions 0 to 11, the layout DataScadenzaRata
    // reads with k - 1.
    for (int k = 1; k <= 12; ++k)
        m.giorni[static_cast<size_t>(k - 1)] = mp->fieldByName("GG" + std::to_string(k) + "Scadenza").asInteger();
    m.fineMese = mp->fieldByName("FatturaFineMese").asBoolean();
    m.annoCommerciale = mp->fieldByName("AnnoCommerciale").asBoolean();
    m.fineMeseInizio = mp->fieldByName("CalcolaScadenzeFineMeseInizio").asBoolean();

    // The order matters to an update: the position of a row decides which instalment of the method
    // it stands for, and payment on the spot rewrites the first.
    auto rate = apriQuery(c, "SELECT * FROM FatturaScadenze WHERE Fattura_ID = :fattura ORDER BY DataScadenza, Numero",
                          {{"fattura", db::Value(idFattura)}});
    std::vector<RataEsistente> esistenti;
    for (rate->first(); !rate->eof(); rate->next())
        esistenti.push_back({rate->fieldByName("Id").asLargeInt(), rate->fieldByName("Numero").asInteger(),
                             rate->fieldByName("DataScadenza").asDateTime(), rate->fieldByName("Importo").asFloat(),
                             rate->fieldByName("Pagato").asBoolean()});

    const PianoScadenze p = PianificaScadenzeFattura(modo, d, m, esistenti, os::today());

    // Rows that refer to an instalment go before the instalment itself. The cash book is touched
    // only when `duplicaPrimaNota` asks for it.
    if (!p.daEliminare.empty()) {
        db::Parameters v = fattura;
        const std::string eliminate = elenco(p.daEliminare, "scadenza", v);
        c.execute("DELETE FROM TempFatturaScadenzeCumulativo WHERE Scadenza_Id IN (" + eliminate + ")", v);
        if (duplicaPrimaNota)
            c.execute("DELETE FROM finanzia WHERE Fattura_ID = :fattura AND FatturaScadenze_Id IN (" + eliminate + ")",
                      v);
        c.execute("DELETE FROM FatturaScadenze WHERE Id IN (" + eliminate + ")", v);
    }
    if (modo == ModoScadenze::Rigenera && duplicaPrimaNota) {
        // Every other cash-book row of the invoice but its own row and the payments of the kept instalments.
        db::Parameters v = fattura;
        v.set("tipo", notaCredito ? "2" : "1");
        // NULL is tested apart here and in the NOT IN below, because in SQL a comparison with NULL
        // is not true and such rows would escape the deletion. The document's own row is spared
        // since it is found again and rewritten further down.
        std::string resto = "DELETE FROM finanzia WHERE Fattura_ID = :fattura AND (Tipo IS NULL OR Tipo <> :tipo)";
        if (!p.mantenute.empty())
            resto += " AND (FatturaScadenze_Id IS NULL OR FatturaScadenze_Id NOT IN (" +
                     elenco(p.mantenute, "scadenza", v) + "))";
        c.execute(resto, v);
    }
    // The document's own cash-book row and its payments stand on opposite sides.
    const char* tipoRata = notaCredito ? "N" : "F";
    // This type is also the key by which the document's own row is found, so it must match the one
    // spared by the deletion above.
    const char* tipoDocumento = notaCredito ? "2" : "1";
    const char* latoDocumento = notaCredito ? "Entrata" : "Uscita";
    const char* latoPagamento = notaCredito ? "Uscita" : "Entrata";
    // The rows were read before the deletions, so they are read again before any is located or
    // added.
    rate->requery();
    for (const Rata& r : p.rate) {
        if (r.id) {
            // A row in the plan that can no longer be found stops the whole operation before the
            // commit, rather than being added again.
            if (!rate->locate("Id", db::Value(*r.id))) throw db::RowGoneError("Una scadenza della fattura non esiste più");
            rate->edit();
        } else {
            // Number, bank and payment method are set on new rows only; an existing row keeps its
            // own.
            rate->append();
            rate->fieldByName("Numero").setAsInteger(r.numero);
            rate->fieldByName("Banca_ID").setValue(db::Value(d.bancaId));
            rate->fieldByName("ModPagamento_Id").setValue(db::Value(d.modPagamentoId));
        }
        rate->fieldByName("DataScadenza").setAsDateTime(r.dataScadenza);
        rate->fieldByName("Fattura_ID").setValue(db::Value(d.id));
        rate->fieldByName("Cliente_id").setValue(db::Value(d.clienteId));
        rate->fieldByName("Tipo").setAsString(tipoRata);
        rate->fieldByName("Importo").setAsFloat(r.importo);
        rate->fieldByName("Pagato").setAsBoolean(r.pagato);
        // Without a payment date in the plan, the one stored in the row is left as it is.
        if (r.dataPagamento) rate->fieldByName("DataPagamento").setAsDateTime(*r.dataPagamento);
        rate->fieldByName("Operazione").setAsString(r.operazione);
        rate->post();
        const long long rataId = rate->fieldByName("Id").asLargeInt();
        // A payment on the spot gets its cash-book row at once, linked both ways: finanzia holds
        // the instalment's key and the instalment holds that of finanzia. Other instalments get
        // none here.
        if (r.pagamentoImmediato && duplicaPrimaNota) {
            const long long fin = scriviPrimaNota(c, "FatturaScadenze_Id = :scadenza", {{"scadenza", rataId}}, d,
                                                  r.operazione, tipoRata, latoPagamento, r.importo, rataId);
            c.execute("UPDATE FatturaScadenze SET Finanzia_id = :finanzia WHERE Id = :scadenza",
                      {{"finanzia", fin}, {"scadenza", rataId}});
        }
    }
    EsitoScadenze esito;
    esito.avviso = p.avviso;
    if (duplicaPrimaNota) {
        // The document's own row carries the whole amount due and 0 as its instalment, since it
        // belongs to none. Its key is then stored in the document and handed back in the result.
        esito.finanziaDocumento = scriviPrimaNota(c, "Tipo = :tipo AND Fattura_ID = :fattura",
                                                  {{"tipo", tipoDocumento}, {"fattura", idFattura}}, d,
                                                  p.testoDocumento, tipoDocumento, latoDocumento,
                                                  p.importoDocumento, 0);
        c.execute("UPDATE fattura SET Finanzia_id = :finanzia WHERE Id = :fattura",
                  {{"finanzia", *esito.finanziaDocumento}, {"fattura", idFattura}});
    }
    t.commit();
    return esito;
}

// Deletes what is still owed and returns how many instalments remain: of four with one paid, it
// returns 1. A row not marked as paid but holding a payment date counts as paid and stays.
int EliminaScadenzeNonPagate(db::Connection& c, long long idDocumento) {
    const db::Parameters documento{{"documento", idDocumento}};
    const std::string nonPagate = "SELECT Id FROM FatturaScadenze WHERE Fattura_ID = :documento"
                                  " AND (Pagato = False OR Pagato IS NULL) AND DataPagamento IS NULL";
    db::Transaction t(c);
    c.execute("DELETE FROM TempFatturaScadenzeCumulativo WHERE Scadenza_Id IN (" + nonPagate + ")", documento);
    c.execute("DELETE FROM finanzia WHERE FatturaScadenze_Id IN (" + nonPagate + ")", documento);
    // The instalments go last, because the two deletions before this one find their rows through
    // the same subquery, which would by then be empty.
    c.execute("DELETE FROM FatturaScadenze WHERE Id IN (" + nonPagate + ")", documento);
    auto rimaste = apriQuery(c, "SELECT Count(*) FROM FatturaScadenze WHERE Fattura_ID = :documento",
                             {{"documento", db::Value(idDocumento)}});
    const int n = rimaste->isEmpty() ? 0 : rimaste->fields(0).asInteger();
    t.commit();
    return n;
}

// Meant for an `n` of 1 or more, such as the count returned above: 0 has no wording of its own and
// would read as "0 rate già pagate".
std::string AvvisoRatePagateMantenute(int n, bool notaCredito) {
    return std::string(notaCredito ? "Attenzione: la nota di credito ha " : "Attenzione: la fattura ha ") +
           std::to_string(n) +
           (n == 1 ? " rata già pagata, che è stata mantenuta." : " rate già pagate, che sono state mantenute.");
}

// Deletes everything, paid instalments and the document's own cash-book row included. It opens no
// transaction, unlike EliminaScadenzeNonPagate, so the three deletions stand or fall together only
// inside one held by the caller.
void EliminaScadenzeEPrimaNota(db::Connection& c, long long idDocumento) {
    const db::Parameters documento{{"documento", idDocumento}};
    c.execute("DELETE FROM finanzia WHERE Fattura_ID = :documento", documento);
    // This must run while the instalments still exist, since their keys are read from
    // FatturaScadenze.
    c.execute("DELETE FROM TempFatturaScadenzeCumulativo WHERE Scadenza_Id IN "
              "(SELECT Id FROM FatturaScadenze WHERE Fattura_ID = :documento)",
              documento);
    c.execute("DELETE FROM FatturaScadenze WHERE Fattura_ID = :documento", documento);
}

}  // namespace sales
