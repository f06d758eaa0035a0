/*
 * Builds and maintains supplier orders, one header row in OrdiniTestata with its lines in
 * OrdiniRighe, and composes the list filter and the order's e-mail text. An order starts with
 * CreaOrdineNumerato; OrdineCorrente then turns the header record into the small value that the
 * line functions take as their target. New lines pass through nuovaRiga and salva, and those made
 * from an article also through rigaArticolo, which values them. Adding lines leaves the header's
 * totals as they were: RicalcolaTotaliOrdine has to run afterwards to derive them again from the
 * stored lines. The functions that write open their own transaction and commit at the end, so an
 * early return or an exception leaves before the commit.
 */
#include "purchases/supplier_orders.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "documents/numbering.h"
#include "documents/query_open.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/format.h"
#include "shared/money.h"
#include "shared/text_helpers.h"

namespace purchases {
namespace {

using sales::apriQuery;

// The comparison is exact: "*" asks nothing, but "* " with a trailing blank counts as typed text.
bool chiede(const std::string& testo) { return !testo.empty() && testo != "*"; }

// Criteria are joined without parentheses, so each must be a single comparison; an "or" inside one
// would change the meaning of the whole filter.
void aggiungi(std::string& filtro, const std::string& criterio) {
    if (!filtro.empty()) filtro += " and ";
    filtro += criterio;
}

// Keeps null apart from 0, which matters for the default VAT rate: without one the new line's
// column is left unset instead of being stored as 0.
std::optional<double> reale(db::Query& q, const char* colonna) {
    db::Field& f = q.fieldByName(colonna);
    if (f.isNull()) return std::nullopt;
    return f.asFloat();
}

// Null reads as 0. Despite the name it serves quantities, prices, rates and transport costs as
// well as discounts.
double sconto(db::Query& q, const char* colonna) { return reale(q, colonna).value_or(0); }

std::string id(long long v) { return std::to_string(v); }

// A new line of the order, in insert state on q, with what every line carries.
std::unique_ptr<db::Query> nuovaRiga(db::Connection& c, const OrdineRighe& d, os::DateTime data, const char* tipo) {
    // The condition on Id 0 is there to open the table's columns for an insert without loading
    // existing lines.
    auto q = apriQuery(c, "SELECT * FROM OrdiniRighe WHERE Id = 0");
    q->append();
    q->fieldByName("Ordine_ID").setValue(db::Value(d.id));
    q->fieldByName("Storico").setAsBoolean(false);
    q->fieldByName("TipoRiga").setAsString(tipo);
    q->fieldByName("Data").setAsDateTime(data);
    return q;
}

// The key is read after the post, once the row has been stored.
long long salva(db::Query& q) {
    q.post();
    return q.fieldByName("Id").asLargeInt();
}

// Copies the raw value, so a null in the article stays null in the line, whereas sconto would turn
// it into 0.
void copia(db::Query& riga, const char* colonna, db::Query& articolo, const char* da) {
    riga.fieldByName(colonna).setValue(articolo.fieldByName(da).value());
}

// A line of the article current in `a`, valued at its supplier prices; the total with VAT of one unit is the
// article's supplier price, that of another quantity is computed at the line's rate.
long long rigaArticolo(db::Connection& c, const OrdineRighe& d, db::Query& a, os::DateTime data,
                       std::optional<double> quantita) {
    auto q = nuovaRiga(c, d, data, "N");
    db::Query& r = *q;
    copia(r, "Articolo_ID", a, "Id");
    copia(r, "Codice", a, "Codice");
    copia(r, "Descrizione", a, "Descrizione");
    copia(r, "Reparto", a, "Reparto");
    copia(r, "ValoreUnitario", a, "Fornitore_ValoreUnitario");
    copia(r, "Sconto", a, "Fornitore_Sconto1");
    copia(r, "Sconto2", a, "Fornitore_Sconto2");
    copia(r, "Sconto3", a, "Fornitore_Sconto3");
    copia(r, "Sconto4", a, "Fornitore_Sconto4");
    copia(r, "AliquotaIva", a, "Fornitore_AliquotaIva");
    copia(r, "Iva_ID", a, "Fornitore_Iva_id");
    const double um = quantita.value_or(1);
    r.fieldByName("Um").setAsFloat(um);
    // The computation needs numbers, so nulls count as 0 here while the columns copied above keep
    // them. A discount of 100 or more throws in the next step, before the line is posted.
    const RigaOrdine v{um, sconto(a, "Fornitore_ValoreUnitario"), sconto(a, "Fornitore_AliquotaIva"),
                       {sconto(a, "Fornitore_Sconto1"), sconto(a, "Fornitore_Sconto2"),
                        sconto(a, "Fornitore_Sconto3"), sconto(a, "Fornitore_Sconto4")}};
    const ImportiRigaOrdine importi = ImportiRigaOrdineSalvata(v);
    r.fieldByName("TotaleImponibile").setAsFloat(importi.totaleImponibile);
    // The test is whether a quantity was passed, not its value: a shortfall of exactly 1 gets the
    // computed total, while a line added without a quantity takes PrezzoFornitore as it stands.
    if (quantita) r.fieldByName("ValoreTotale").setAsFloat(importi.valoreTotale);
    else copia(r, "ValoreTotale", a, "PrezzoFornitore");
    return salva(r);
}

}  // namespace

// Joins the number, the two dates and the supplier in that order. Number 12 with supplier 7 gives
// "Numero = 12 and Fornitore_ID = 7"; with nothing asked the result is empty.
std::string FiltroOrdini(const CriteriOrdini& k) {
    std::string filtro;
    // Set when a typed value cannot be read. Dropping that criterion instead would widen the list
    // to orders the user did not ask for.
    bool nessuno = false;
    if (chiede(k.numero)) {
        if (const auto n = sales::LeggiNumeroDocumento(k.numero)) aggiungi(filtro, "Numero = " + id(*n));
        else nessuno = true;
    }
    // Outer blanks are trimmed first. A text that is not 10 characters long, or still holds a
    // blank or an underscore such as "01/02/____", is an unfinished mask and adds no criterion. A
    // finished text that cannot be read as a date sets nessuno.
    const auto data = [&](const char* confronto, const std::string& testo) {
        const auto b = testo.find_first_not_of(' '), f = testo.find_last_not_of(' ');
        const std::string t = b == std::string::npos ? "" : testo.substr(b, f - b + 1);
        if (t.size() != 10 || t.find_first_of(" _") != std::string::npos) return;
        if (const auto d = sales::LeggiDataDocumento(t))
            aggiungi(filtro, std::string("Data ") + confronto + " #" + os::dateToStr(*d) + "#");
        else nessuno = true;
    };
    data(">=", k.daData);
    data("<=", k.aData);
    if (k.fornitore) aggiungi(filtro, "Fornitore_ID = " + id(*k.fornitore));
    // An unreadable value overrides the criteria already gathered, since "ID = 0" is meant to
    // match no order.
    return nessuno ? "ID = 0" : filtro;
}

// Archived orders do not count and gaps are not filled: with 41 as the highest current number the
// next is 42. The result holds only while no one else can insert, so call it inside the write
// transaction that stores the order.
long long ProssimoNumeroOrdine(db::Connection& c) {
    auto m = apriQuery(c, "SELECT max(numero) as cont  from OrdiniTestata where Storico = false");
    // max() over no rows still returns one row holding null, hence the null test beside isEmpty;
    // both cases start the numbering at 1.
    return (m->isEmpty() || m->fields(0).isNull()) ? 1 : m->fields(0).asLargeInt() + 1;
}

NuovoOrdine CreaOrdineNumerato(db::Connection& c, os::DateTime data,
                               const std::function<void(db::Query&)>& completa) {
    db::Transaction t(c);  // the write lock is taken before the number is read
    NuovoOrdine r;
    r.numero = ProssimoNumeroOrdine(c);
    auto q = apriQuery(c, "SELECT * FROM OrdiniTestata WHERE ID = 0");
    q->append();
    q->fieldByName("Numero").setValue(db::Value(r.numero));
    q->fieldByName("Data").setAsDateTime(data);
    q->fieldByName("Storico").setAsBoolean(false);
    // Runs after the number, date and Storico are set and before the post, so the callback may
    // replace any of them.
    if (completa) completa(*q);
    q->post();
    r.id = q->fieldByName("ID").asLargeInt();
    // Read back because the callback may have changed the number; the caller gets what was stored.
    r.numero = q->fieldByName("Numero").asLargeInt();
    t.commit();
    return r;
}

// Works from quantity, price, discounts and rate, not from the amounts stored on the lines. Nulls
// count as 0, and an order without lines gives zero totals.
TotaliOrdine CalcolaTotaliOrdine(db::Connection& c, long long ordine) {
    auto q = apriQuery(c, "SELECT Um, ValoreUnitario, Sconto, Sconto2, Sconto3, Sconto4, AliquotaIva FROM OrdiniRighe "
                          "WHERE Ordine_ID = :ordine ORDER BY Id",
                       {{"ordine", db::Value(ordine)}});
    double imponibile = 0, imposta = 0;
    for (q->first(); !q->eof(); q->next()) {
        const double um = sconto(*q, "Um"), prezzo = sconto(*q, "ValoreUnitario");
        const double s1 = sconto(*q, "Sconto"), s2 = sconto(*q, "Sconto2"), s3 = sconto(*q, "Sconto3"),
                     s4 = sconto(*q, "Sconto4");
        imponibile += CalcolaImponibileRiga(0, um, prezzo, s1, s2, s3, s4);
        imposta += CalcolaImpostaRiga(0, um, prezzo, sconto(*q, "AliquotaIva"), s1, s2, s3, s4);
    }
    TotaliOrdine t;
    t.imponibile = ArrotondaEuro(imponibile);
    t.imposta = ArrotondaEuro(imposta);
    // Adds the two rounded figures so that the header always adds up: 10.004 and 2.204 give 10.00
    // + 2.20 = 12.20, where rounding their raw sum would give 12.21.
    t.totale = ArrotondaEuro(t.imponibile + t.imposta);
    return t;
}

// The lines are read inside the same transaction as the update, so the totals written belong to
// the lines that were read. With an unknown key the update matches no row.
TotaliOrdine RicalcolaTotaliOrdine(db::Connection& c, long long ordine) {
    db::Transaction tr(c);
    const TotaliOrdine t = CalcolaTotaliOrdine(c, ordine);
    c.execute("UPDATE OrdiniTestata SET TotImponibile = :imponibile, TotImposta = :imposta, TotaleOrdine = :totale "
              "WHERE ID = :ordine",
              {{"imponibile", t.imponibile}, {"imposta", t.imposta}, {"totale", t.totale}, {"ordine", ordine}});
    tr.commit();
    return t;
}

// Returns the number of lines deleted. An empty result means there is no such header and nothing
// was deleted, which differs from 0, an order that had no lines.
std::optional<int> EliminaOrdine(db::Connection& c, long long ordine) {
    db::Transaction t(c);
    const db::Parameters chiave{{"ordine", ordine}};
    if (apriQuery(c, "SELECT ID FROM OrdiniTestata WHERE ID = :ordine", {{"ordine", db::Value(ordine)}})->isEmpty())
        return std::nullopt;
    const int righe = c.execute("DELETE FROM OrdiniRighe WHERE Ordine_ID = :ordine", chiave);
    c.execute("DELETE FROM OrdiniTestata WHERE ID = :ordine", chiave);
    t.commit();
    return righe;
}

// Reads the record the query stands on, so the caller positions it first. A null supplier or date
// stays unset: without a supplier ImportaSottoscorta does nothing, and without a date several line
// functions fall back to today.
OrdineRighe OrdineCorrente(db::Query& testata) {
    OrdineRighe d;
    if (testata.isEmpty()) return d;
    d.id = testata.fieldByName("ID").asLargeInt();
    if (!testata.fieldByName("Fornitore_ID").isNull()) d.fornitore = testata.fieldByName("Fornitore_ID").asLargeInt();
    if (!testata.fieldByName("Data").isNull()) d.data = testata.fieldByName("Data").asDateTime();
    return d;
}

OpzioniOrdini LeggiOpzioniOrdini(db::Connection& c) {
    OpzioniOrdini o;
    auto q = apriQuery(c, "SELECT * FROM opzioni");
    // With no options row the defaults of OpzioniOrdini stand.
    if (q->isEmpty()) return o;
    o.speseTrasporto = sconto(*q, "Spese_di_Trasporto");
    o.aliquotaIva = reale(*q, "AliquotaIva");
    if (!q->fieldByName("Iva_Id").isNull()) o.ivaId = q->fieldByName("Iva_Id").asLargeInt();
    o.caricoFiltraFornitore = q->fieldByName("CaricoFiltraFornitore").asBoolean();
    o.prezzoOrdini = q->fieldByName("PrezzoOrdini").asBoolean();
    return o;
}

// Gives one condition, not a combination: the supplier when the option is on and the order has
// one, otherwise the articles not annulled.
std::string FiltroArticoliOrdine(const OpzioniOrdini& o, const OrdineRighe& d) {
    if (o.caricoFiltraFornitore && d.fornitore) return "Fornitore_ID = " + id(*d.fornitore);
    return "annullato = false";
}

// Keys that match no article are skipped, so the result can be shorter than the list given; a key
// listed twice gives two lines. The lines are committed together, so one article with a discount
// of 100 or more stops the whole batch.
std::vector<long long> AggiungiRigheOrdineDaArticoli(db::Connection& c, const OrdineRighe& d,
                                                     const std::vector<long long>& articoli, os::DateTime oggi) {
    db::Transaction t(c);
    std::vector<long long> righe;
    for (long long a : articoli) {
        auto q = apriQuery(c, "SELECT * FROM prezziar WHERE Id = :articolo", {{"articolo", db::Value(a)}});
        if (q->isEmpty()) continue;
        righe.push_back(rigaArticolo(c, d, *q, d.data.value_or(oggi), std::nullopt));
    }
    t.commit();
    return righe;
}

// Returns nothing for an empty or unknown code. When several articles share the code, the one with
// the lowest Id is taken. The line is dated oggi, whatever the order's own date.
std::optional<long long> AggiungiRigaOrdinePerCodice(db::Connection& c, const OrdineRighe& d,
                                                     const std::string& codice, os::DateTime oggi) {
    if (codice.empty()) return std::nullopt;
    db::Transaction t(c);
    auto q = apriQuery(c, "SELECT * FROM prezziar WHERE annullato = false and Codice = :codice ORDER BY Id",
                       {{"codice", codice}});
    if (q->isEmpty()) return std::nullopt;
    const long long riga = rigaArticolo(c, d, *q, oggi, std::nullopt);
    t.commit();
    return riga;
}

EsitoSottoscorta ImportaSottoscorta(db::Connection& c, const OrdineRighe& d, os::DateTime oggi) {
    EsitoSottoscorta e;
    if (!d.fornitore) return e;
    db::Transaction t(c);
    const db::Value fornitore(*d.fornitore);
    // The strict comparison guarantees a positive quantity below, and leaves out articles whose
    // stock or minimum is null.
    auto a = apriQuery(c,
                       "select * from prezziar where annullato = 0 and Giacenza < QuaMinima and Fornitore_ID = "
                       ":fornitore ORDER BY Id",
                       {{"fornitore", fornitore}});
    for (a->first(); !a->eof(); a->next()) {
        const std::string descrizione = a->fieldByName("Descrizione").asString();
        // Any order of this supplier that holds the article excludes it, with no condition on the
        // order's date or Storico. Lines already in the current order count too, so a repeated
        // import does not double them.
        const bool ordinato =
            !apriQuery(c, "SELECT OrdiniRighe.Id FROM OrdiniRighe INNER JOIN OrdiniTestata ON OrdiniRighe.Ordine_ID "
                          "= OrdiniTestata.ID WHERE OrdiniTestata.Fornitore_ID = :fornitore and Articolo_ID = :articolo",
                      {{"fornitore", fornitore}, {"articolo", db::Value(a->fieldByName("Id").asLargeInt())}})
                 ->isEmpty();
        if (ordinato) {
            e.esclusi.push_back(descrizione);
            continue;
        }
        // Orders just what brings stock back to the minimum: minimum 10 with 4 in stock gives 6,
        // and with -2 in stock gives 12.
        const double quantita = sconto(*a, "QuaMinima") - sconto(*a, "Giacenza");
        rigaArticolo(c, d, *a, oggi, quantita);
        ++e.righe;
        // An article without a description is counted in righe but not listed, so inseriti can be
        // shorter than righe.
        if (!a->fieldByName("Descrizione").isNull()) e.inseriti.push_back(descrizione);
    }
    t.commit();
    return e;
}

std::string MessaggioSottoscorta(const EsitoSottoscorta& e) {
    // The separator follows each name, the last included: two articles give "Vite; Dado; ". An
    // empty list reads "Nessuno".
    const auto elenco = [](const std::vector<std::string>& v, const char* sep) {
        if (v.empty()) return std::string("Nessuno");
        std::string s;
        for (const std::string& x : v) s += x + sep;
        return s;
    };
    return "Articoli Inseriti correttamente : \n" + elenco(e.inseriti, "; ") + "\n Articoli Esclusi: \n" +
           elenco(e.esclusi, ";  ");
}

long long AggiungiRigaTrasportoOrdine(db::Connection& c, const OrdineRighe& d, const OpzioniOrdini& o,
                                      os::DateTime oggi) {
    db::Transaction t(c);
    auto q = nuovaRiga(c, d, d.data.value_or(oggi), "T");
    const double aliquota = o.aliquotaIva.value_or(0);
    // The option holds the cost with VAT, so the net price is derived from it: 12.20 at 22 % gives
    // 10. The line's total keeps the option's amount instead of being computed back from the net.
    const double netto = CalcolaValoreUnitario(1, o.speseTrasporto, aliquota, 0, 0, 0, 0);
    q->fieldByName("Descrizione").setAsString("Spese di Trasporto");
    q->fieldByName("Um").setAsFloat(1);
    q->fieldByName("ValoreUnitario").setAsFloat(netto);
    q->fieldByName("TotaleImponibile").setAsFloat(netto);
    q->fieldByName("ValoreTotale").setAsFloat(o.speseTrasporto);
    q->fieldByName("Sconto").setAsFloat(0);
    if (o.aliquotaIva) q->fieldByName("AliquotaIva").setAsFloat(*o.aliquotaIva);
    if (o.ivaId) q->fieldByName("Iva_ID").setValue(db::Value(*o.ivaId));
    const long long riga = salva(*q);
    t.commit();
    return riga;
}

// Adds a placeholder line of 1 at 1 for the user to fill in. At a rate of 22 its total is 1.22;
// without a default rate the total is computed at 0 and the rate column stays unset.
long long AggiungiRigaLiberaOrdine(db::Connection& c, const OrdineRighe& d, const OpzioniOrdini& o,
                                   os::DateTime oggi) {
    db::Transaction t(c);
    auto q = nuovaRiga(c, d, d.data.value_or(oggi), "A");
    q->fieldByName("Codice").setAsString("00000");
    q->fieldByName("Descrizione").setAsString("Articolo da inserire");
    q->fieldByName("Um").setAsFloat(1);
    q->fieldByName("ValoreUnitario").setAsFloat(1);
    q->fieldByName("TotaleImponibile").setAsFloat(1);
    // the total follows the line's own rate
    q->fieldByName("ValoreTotale").setAsFloat(ImportiRigaOrdineSalvata({1, 1, o.aliquotaIva.value_or(0)}).valoreTotale);
    q->fieldByName("Sconto").setAsFloat(0);
    if (o.aliquotaIva) q->fieldByName("AliquotaIva").setAsFloat(*o.aliquotaIva);
    if (o.ivaId) q->fieldByName("Iva_ID").setValue(db::Value(*o.ivaId));
    const long long riga = salva(*q);
    t.commit();
    return riga;
}

// Each discount is checked on its own before anything is computed. A discount of 100 would bring
// the line to zero, and no unit price could then be worked back from its total. Callers that are
// storing a line leave by this exception before their post.
ImportiRigaOrdine ImportiRigaOrdineSalvata(const RigaOrdine& r) {
    for (double s : r.sconti)
        if (s >= 100) throw std::range_error("Attenzione lo sconto deve essere inferiore al 100%");
    const double* s = r.sconti;
    return {CalcolaImponibileRiga(0, r.quantita, r.valoreUnitario, s[0], s[1], s[2], s[3]),
            CalcolaTotaleRiga(1, r.quantita, r.valoreUnitario, r.aliquotaIva, s[0], s[1], s[2], s[3])};
}

// The way back from a line's total with VAT to its unit price: quantity 2, total 24.40 at 22 % and
// no discounts give 10. A zero or negative quantity returns 0, which also avoids dividing by zero.
double ValoreUnitarioRigaOrdine(const RigaOrdine& r, double totale) {
    if (r.quantita <= 0) return 0;
    const double* s = r.sconti;
    return CalcolaValoreUnitario(r.quantita, totale, r.aliquotaIva, s[0], s[1], s[2], s[3]);
}

// Only composes the message; sending it is left to the caller. A missing order and a supplier
// without an address raise the same error, so the user sees one message for both.
EmailOrdine ComponiEmailOrdine(db::Connection& c, long long ordine, const std::string& intestazioneDitta,
                               bool prezzoOrdini) {
    auto testata = apriQuery(c, "SELECT * FROM OrdiniTestata WHERE ID = :ordine", {{"ordine", db::Value(ordine)}});
    if (testata->isEmpty()) throw std::runtime_error(kMancaEmailFornitore);
    const long long fornitore = testata->fieldByName("Fornitore_ID").asLargeInt();
    auto f = apriQuery(c, "SELECT Fornitor.Fornitore as ForniX, Fornitor.Email as Posta FROM Fornitor WHERE "
                          "Fornitor.Email Is Not Null and Fornitor.ID = :fornitore",
                       {{"fornitore", db::Value(fornitore)}});
    // The query drops null addresses, but an empty string passes it and has to be caught here.
    if (f->isEmpty() || f->fieldByName("Posta").asString().empty()) throw std::runtime_error(kMancaEmailFornitore);
    auto r = apriQuery(c, "SELECT Descrizione, Um as Quan, Codice as Codi FROM OrdiniRighe WHERE Ordine_ID = :ordine "
                          "ORDER BY Descrizione",
                       {{"ordine", db::Value(ordine)}});
    EmailOrdine e;
    e.destinatario = f->fieldByName("Posta").asString();
    e.oggetto = "Ordine " + intestazioneDitta;
    std::string& t = e.testo;
    t = "Gentilissimo " + f->fieldByName("ForniX").asString() + " in riferimento a questo Ordine n°" +
        id(testata->fieldByName("Numero").asLargeInt()) + " Data: " + testata->fieldByName("Data").asString() + "\n";
    t += " ho necessità di richiederle i seguenti articoli : \n\n\n";
    for (r->first(); !r->eof(); r->next()) {
        // The label is written together with its value, so a line without a code or description
        // does not show an empty heading.
        if (!r->fieldByName("Codi").isNull()) t += "Codice : " + r->fieldByName("Codi").asString() + "  ";
        if (!r->fieldByName("Descrizione").isNull()) t += "Articolo : " + r->fieldByName("Descrizione").asString();
        t += "    Quantità : " + os::floatToStr(r->fieldByName("Quan").asFloat()) + "\n";
    }
    // Takes the total stored in the header, not one computed from the lines listed above, so the
    // totals must have been recomputed after the last line change. An order whose total was never
    // stored omits the row.
    if (prezzoOrdini && !testata->fieldByName("TotaleOrdine").isNull())
        t += "\n Totale Ordine : " + os::floatToStr(testata->fieldByName("TotaleOrdine").asFloat()) + "\n";
    t += "\n\nDistinti saluti :" + intestazioneDitta;
    return e;
}

}  // namespace purchases
