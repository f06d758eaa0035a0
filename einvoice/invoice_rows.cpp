/*
 * Runs the select statements for one document and returns the results as plain values, so the
 * writer needs no connection. Two local helpers turn a statement into many rows or into one; the
 * reading function fetches the header first, stops if there is none, and then follows the keys
 * found in the header, the lines and the instalments. Those three must therefore be read before
 * the lookups that take their keys from them.
 */
#include "einvoice/invoice_rows.h"

#include <algorithm>
#include <cctype>

#include "platform/db/query.h"

namespace einvoice {

namespace {

std::vector<Riga> righeDi(db::Connection& c, const std::string& sql) {
    db::Query q(&c);
    q.sql.setText(sql);
    q.open();
    std::vector<Riga> out;
    for (q.first(); !q.eof(); q.next()) {
        Riga r;
        // Fields are stored under the column names the result reports, so renaming a column in a
        // select list changes the name the writer has to ask for.
        for (int i = 0; i < q.fieldCount(); ++i) r.imposta(q.fields(i).fieldName(), q.fields(i).value());
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<Riga> rigaDi(db::Connection& c, const std::string& sql) {
    std::vector<Riga> r = righeDi(c, sql);
    if (r.empty()) return std::nullopt;
    return std::move(r.front());
}

std::string chiave(long long id) { return std::to_string(id); }

}  // namespace

std::optional<DatiFattura> LeggiFattura(db::Connection& c, long long id) {
    std::optional<Riga> documento =
        rigaDi(c, "select * from fattura where ID = " + chiave(id) + " and Carico = false");
    if (!documento) return std::nullopt;
    DatiFattura d;
    // The flag is read before the header is moved into `d`; from then on only `doc` may be used.
    d.notaCredito = documento->si("FattNota");
    d.documento = std::move(*documento);
    const Riga& doc = d.documento;
    d.cliente = rigaDi(c, "select * from Clienti where Id = " + chiave(doc.intero("Cliente_ID")));
    d.ditta = rigaDi(c, "select * from ditta").value_or(Riga{});
    // Credit note lines have a table and a foreign key of their own, but both keys hold the ID of
    // the same fattura row.
    d.righe = d.notaCredito
                  ? righeDi(c, "select * from NotaCreditoRighe where NotaCredito_ID = " + chiave(id) +
                                   " order by NumeroRiga")
                  : righeDi(c, "select * from fattdett where NumFatt = " + chiave(id) + " order by NumeroRiga");
    d.scadenze = righeDi(c, "select * from FatturaScadenze where Fattura_ID = " + chiave(id) +
                                " order by DataScadenza, Numero");
    d.allegati = righeDi(c, "select * from Fattura_Allegati where Fattura_Id = " + chiave(id) +
                                " order by NomeAttachment");
    d.ordini = righeDi(c,
                       "select o.Data, o.Numero, o.CodiceCig, o.CodiceCup, o.CodiceCommessaConvenzione "
                       "from FatturaOrdiniClientiRighe l inner join OrdiniClientiTestata o on l.Ordine_ID = o.ID "
                       "where l.Fattura_ID = " +
                           chiave(id) + " order by o.Data, o.Numero");
    if (doc.intero("Personale_ID") > 0)
        d.vettore = rigaDi(c, "select * from Personale where Id = " + chiave(doc.intero("Personale_ID")));
    if (doc.intero("Aspetto_ID") > 0)
        d.aspetto = rigaDi(c, "select * from FatturaAspetto where Id = " + chiave(doc.intero("Aspetto_ID")));
    if (doc.intero("Porto_ID") > 0)
        d.porto = rigaDi(c, "select * from FatturaPorto where id = " + chiave(doc.intero("Porto_ID")));
    // Loads a lookup row once per key: ten lines with the same Iva_ID cost one query. A key of
    // zero or less means no link, and a key without a row leaves no entry, which the writer then
    // sees as a null pointer.
    auto leggi = [&c](std::map<long long, Riga>& dove, const char* tabella, long long k) {
        if (k <= 0 || dove.count(k)) return;
        if (auto r = rigaDi(c, std::string("select * from ") + tabella + " where Id = " + chiave(k)))
            dove.emplace(k, std::move(*r));
    };
    for (const Riga& r : d.righe) leggi(d.iva, "Iva", r.intero("Iva_ID"));
    leggi(d.modalita, "ModPagamento", doc.intero("ModPagamento_Id"));
    leggi(d.banche, "Bank", doc.intero("Banca_ID"));
    for (const Riga& s : d.scadenze) {
        leggi(d.modalita, "ModPagamento", s.intero("ModPagamento_Id"));
        leggi(d.banche, "Bank", s.intero("Banca_ID"));
    }
    return d;
}

}  // namespace einvoice
