/*
 * Turns invoice lines, credit-note lines and cash-book takings into amounts per VAT rate and
 * account, and stores them as registers, settlements, balances and account histories. LeggiRighe
 * brings the four document sources to one row shape, and RigheRegistro groups those rows into the
 * rounded amounts that both the settlement and the balance build on. The calculations work on
 * vectors in memory; the writing functions then replace the stored rows inside a transaction.
 * Register, balance and history rows belong to a workstation through NomeComputer, settlement rows
 * to their header's Id. Settlements depend on each other through the carried credit, read from
 * stored totals, so an earlier period must be recalculated before a later one.
 */
#include "accounting/vat_books.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <tuple>

#include "accounting/cash_book.h"
#include "platform/db/query.h"
#include "platform/os/datetime.h"
#include "shared/money.h"
#include "shared/text_helpers.h"
#include "shared/vat_summary.h"

namespace accounting {

namespace {

// Jet SQL reads a date literal as month/day/year whatever the regional settings, so 5 March 2024
// must come out as #3/5/2024#; with the day first it would be taken for 3 May.
std::string dataJet(int anno, int mese, int giorno) {
    return "#" + std::to_string(mese) + "/" + std::to_string(giorno) + "/" + std::to_string(anno) + "#";
}

// A null amount counts as 0, so the sums and differences built on it need no null checks.
double numero(db::Query& q, const char* campo) {
    const db::Field& f = q.fieldByName(campo);
    return f.isNull() ? 0 : f.asFloat();
}

std::string testo(db::Query& q, const char* campo) {
    const db::Field& f = q.fieldByName(campo);
    return f.isNull() ? std::string() : f.asString();
}

// What differs between the line tables of the four sources: table name, key to fattura, whether
// the line has Sconto2 to Sconto4, and the filter that picks the document type.
struct Tabelle {
    const char* righe;
    const char* chiave;
    bool quattroSconti;
    const char* condizione;
    const char* data;
};

// The conditions on Carico and FattNota exclude one another, so a fattura row belongs to one
// source at most. RigheRegistro relies on this when it groups by document Id without the source.
Tabelle tabelle(Fonte f) {
    switch (f) {
        case Fonte::Acquisti:
            // Purchase lines marked Scarico are left out; a null flag has to be accepted
            // explicitly, because in SQL a comparison of null with false does not hold.
            return {"Movimenti", "Fattura_ID", true,
                    "fattura.Carico = true and fattura.FattNota = false and (Movimenti.Scarico = false or "
                    "Movimenti.Scarico is null)",
                    "DataRegistrazione"};
        case Fonte::NoteFornitori:
            return {"NotaCreditoCaricoRighe", "NotaCredito_ID", true,
                    "fattura.Carico = true and fattura.FattNota = true", "DataRegistrazione"};
        case Fonte::Vendite:
            return {"fattdett", "NumFatt", false, "fattura.Carico = false and fattura.FattNota = false", "Data"};
        case Fonte::NoteClienti:
            return {"NotaCreditoRighe", "NotaCredito_ID", false, "fattura.Carico = false and fattura.FattNota = true",
                    "Data"};
    }
    return {};
}

// Apportions a document's rate figure among its accounts: each its own rounded share, the last the rest.
void ripartisci(std::vector<RigaRegistro*>& quote, const std::vector<double>& nettiConto, double imponibile,
                double imposta, double aliquota) {
    // The rest starts at the document's figure and loses each rounded share, so the shares add up
    // to the document exactly. With 100.00 over three equal accounts the first two get 33.33 and
    // the last 33.34.
    double restoImponibile = imponibile, restoImposta = imposta;
    for (size_t i = 0; i < quote.size(); ++i) {
        if (i + 1 == quote.size()) {
            quote[i]->imponibile = ArrotondaEuro(restoImponibile);
            quote[i]->imposta = ArrotondaEuro(restoImposta);
        } else {
            // The tax share is computed from the account's own net and not as a proportion of the
            // document's tax; the cents this leaves over fall on the last account.
            const ImportiAliquota parte = IvaDocumentoPerAliquota(nettiConto[i], aliquota);
            quote[i]->imponibile = parte.imponibile;
            quote[i]->imposta = parte.imposta;
            restoImponibile -= parte.imponibile;
            restoImposta -= parte.imposta;
        }
        // The total is taken from the two rounded parts, so a row always satisfies taxable plus
        // tax equals total.
        quote[i]->totale = ArrotondaEuro(quote[i]->imponibile + quote[i]->imposta);
    }
}

std::string dataBreve(const db::Value& v) { return v.isNull() ? std::string() : v.asString(); }

}  // namespace

// Quarter 2 gives months 4 to 6, quarter 4 gives 10 to 12; both ends are included.
Periodo PeriodoTrimestre(int anno, int trimestre) { return {anno, 3 * trimestre - 2, 3 * trimestre}; }
Periodo PeriodoMese(int anno, int mese) { return {anno, mese, mese}; }

// The upper bound is the first day of the month after the period and is excluded, so no month
// length is needed and a time of day on the last day still counts. Quarter 4 of 2024 gives >=
// #10/1/2024# and < #1/1/2025#; month 12 is what moves the year on.
std::string CondizionePeriodo(const std::string& colonna, const Periodo& p) {
    const int annoFine = p.meseA == 12 ? p.anno + 1 : p.anno;
    const int meseFine = p.meseA == 12 ? 1 : p.meseA + 1;
    return colonna + " >= " + dataJet(p.anno, p.meseDa, 1) + " and " + colonna + " < " +
           dataJet(annoFine, meseFine, 1);
}

// Both days are included: the end runs to 23.59.59, otherwise a row of the last day that carries a
// time would be lost.
std::string CondizioneDate(const std::string& colonna, const std::string& da, const std::string& a) {
    return colonna + " >= #" + DataPerSql(da) + "# and " + colonna + " <= #" + DataPerSql(a) + " 23.59.59#";
}

// The net is worked out from quantity, price and discounts instead of being read from the stored
// line total; LeggiRighe hands the stored figures on separately.
double NettoRiga(double quantita, double prezzo, double sconto1, double sconto2, double sconto3, double sconto4) {
    return CalcolaImponibileRiga(0, quantita, prezzo, sconto1, sconto2, sconto3, sconto4);
}

// Loads the lines of one source. The condition is pasted into the SQL as it stands, so it must be
// complete SQL with columns qualified by fattura, as CondizionePeriodo and CondizioneDate build
// it. The inner join drops lines without a header, while the left join on Iva keeps lines without
// a rate, which SenzaIva needs in order to report them. There is no ORDER BY, so callers get the
// database's order.
std::vector<RigaDocumento> LeggiRighe(db::Connection& c, Fonte fonte, const std::string& condizioneFattura) {
    const Tabelle t = tabelle(fonte);
    const std::string r = t.righe;
    // The line total has another column name in the purchase table; the alias TotaleRiga lets the
    // loop below read one name for all sources.
    const std::string prezzoTotale = fonte == Fonte::Acquisti ? "PrezzoCompleto" : "ValoreTotale";
    db::Query q(&c);
    q.sql.setText("SELECT fattura.ID AS Documento, fattura.ScissionePagamenti, fattura.Data, "
                  "fattura.DataRegistrazione, fattura.Num, fattura.ProgressivoCarico, fattura.NumeroCarico, "
                  "fattura.SerieFatturazione, fattura.Fornitore, fattura.Cliente, " +
                  r + ".ContabilitaConti_ID, " + r + ".Iva_ID, " + r + ".AliquotaIva, " + r + ".Um, " + r +
                  ".ValoreUnitario, " + r + ".Sconto, " +
                  (t.quattroSconti ? r + ".Sconto2, " + r + ".Sconto3, " + r + ".Sconto4, " : std::string()) + r +
                  ".Descrizione, " + r + ".TotaleImponibile, " + r + "." + prezzoTotale +
                  " AS TotaleRiga, Iva.Pa_Natura_Codice, Iva.Descrizione AS DescrizioneIva FROM (" + r +
                  " INNER JOIN fattura ON " + r + "." + t.chiave + " = fattura.ID) LEFT JOIN Iva ON " + r +
                  ".Iva_ID = Iva.Id WHERE " + t.condizione + " and " + condizioneFattura);
    q.open();
    std::vector<RigaDocumento> out;
    out.reserve(q.recordCount());
    const bool acquisto = Carico(fonte);
    // The columns once, not by name on every row.
    auto campo = [&q](const char* nome) { return &q.fieldByName(nome); };
    // These pointers follow the cursor: after q.next() they give the new row's values, so they are
    // valid only while q stays open.
    db::Field *fDoc = campo("Documento"), *fScissione = campo("ScissionePagamenti"), *fConto = campo("ContabilitaConti_ID"),
              *fIva = campo("Iva_ID"), *fAliquota = campo("AliquotaIva"), *fNatura = campo("Pa_Natura_Codice"),
              *fDescrizioneIva = campo("DescrizioneIva"), *fUm = campo("Um"), *fPrezzo = campo("ValoreUnitario"),
              *fSconto = campo("Sconto"), *fDescrizione = campo("Descrizione"), *fTotaleRiga = campo("TotaleRiga"),
              *fImponibile = campo("TotaleImponibile"), *fData = campo("Data"),
              *fDataRegistrazione = campo("DataRegistrazione"), *fNum = campo("Num"),
              *fProgressivo = campo("ProgressivoCarico"), *fNumeroCarico = campo("NumeroCarico"),
              *fSerie = campo("SerieFatturazione"), *fSoggetto = campo(acquisto ? "Fornitore" : "Cliente");
    // The sales tables have a single discount, so the other three stay null pointers, which num
    // turns into 0. Asking for them by name would fail, since the query did not select them.
    db::Field *fSconto2 = t.quattroSconti ? campo("Sconto2") : nullptr, *fSconto3 = t.quattroSconti ? campo("Sconto3") : nullptr,
              *fSconto4 = t.quattroSconti ? campo("Sconto4") : nullptr;
    auto num = [](const db::Field* f) { return !f || f->isNull() ? 0.0 : f->asFloat(); };
    // Unlike num, this one does not accept a null pointer; use it only for columns that are
    // selected for all sources.
    auto txt = [](const db::Field* f) { return f->isNull() ? std::string() : f->asString(); };
    for (q.first(); !q.eof(); q.next()) {
        RigaDocumento d;
        d.fonte = fonte;
        d.documento = fDoc->asLargeInt();
        // Split payment concerns sales, so a purchase never gets the flag and CalcolaChiusura does
        // not drop it.
        d.scissione = !acquisto && !fScissione->isNull() && fScissione->asBoolean();
        // Account 0 stands for no account; SenzaConto looks for it and the writers leave the
        // column unset.
        d.conto = fConto->isNull() ? 0 : fConto->asLargeInt();
        // A null, zero or negative rate id leaves iva empty. From here on an empty iva means no
        // rate, which is not the same as a rate of 0 percent.
        if (!fIva->isNull() && fIva->asLargeInt() > 0) d.iva = fIva->asLargeInt();
        d.aliquota = num(fAliquota);
        d.natura = txt(fNatura);
        d.descrizioneIva = txt(fDescrizioneIva);
        d.netto = NettoRiga(num(fUm), num(fPrezzo), num(fSconto), num(fSconto2), num(fSconto3), num(fSconto4));
        d.descrizione = txt(fDescrizione);
        d.totaleRigaSalvato = num(fTotaleRiga);
        d.imponibileSalvato = num(fImponibile);
        // Dates and numbers stay as db::Value, so a null remains null when the row is written to
        // another table.
        d.data = fData->value();
        d.dataRegistrazione = fDataRegistrazione->value();
        d.num = fNum->value();
        d.progressivo = fProgressivo->value();
        d.numeroCarico = txt(fNumeroCarico);
        d.serie = txt(fSerie);
        d.soggetto = txt(fSoggetto);
        out.push_back(std::move(d));
    }
    return out;
}

// Codes of the Italian e-invoice for operations not subject to VAT. The match is exact: an empty
// nature, or any other code, leaves the operation among the subject ones.
bool NonSoggetta(const std::string& natura) { return natura == "N2.1" || natura == "N2.2"; }

// Builds the register rows: lines are summed by document and rate, VAT is computed once on the
// sum, and the result is shared among the accounts. One computation per group avoids the drift of
// rounding line by line: three lines of 10.02 at 22 percent give 6.61 on 30.06, but 3 x 2.20 =
// 6.60 separately. Credit notes come out negative, and lines without a rate are left to SenzaIva.
std::vector<RigaRegistro> RigheRegistro(const std::vector<RigaDocumento>& righe) {
    // Per document and rate (and its exact percentage), the accounts in the order they first appear.
    struct Gruppo {
        Fonte fonte;
        double netto = 0;
        std::vector<long long> conti;
        std::vector<double> nettiConto;
    };
    std::map<std::tuple<long long, long long, double>, Gruppo> gruppi;
    // The map sorts by key, so the order of first appearance is kept apart; it decides the order
    // of the rows returned.
    std::vector<std::tuple<long long, long long, double>> ordine;
    for (const RigaDocumento& r : righe) {
        if (!r.iva) continue;
        // The percentage is part of the key because lines with one rate id may carry different
        // percentages, and each must be taxed at its own.
        const auto chiave = std::make_tuple(r.documento, *r.iva, r.aliquota);
        auto [it, nuovo] = gruppi.try_emplace(chiave, Gruppo{r.fonte});
        if (nuovo) ordine.push_back(chiave);
        Gruppo& g = it->second;
        g.netto += r.netto;
        // conti and nettiConto run in parallel: the position found in the first is the index in
        // the second, so they must grow together.
        auto c = std::find(g.conti.begin(), g.conti.end(), r.conto);
        if (c == g.conti.end()) {
            g.conti.push_back(r.conto);
            g.nettiConto.push_back(r.netto);
        } else {
            g.nettiConto[c - g.conti.begin()] += r.netto;
        }
    }
    std::vector<RigaRegistro> out;
    for (const auto& chiave : ordine) {
        const Gruppo& g = gruppi.at(chiave);
        // Tax is computed on the unsigned net of the whole group; the sign for notes is applied
        // only after the shares are settled.
        const ImportiAliquota tot = IvaDocumentoPerAliquota(g.netto, std::get<2>(chiave));
        const size_t primo = out.size();
        for (long long conto : g.conti) out.push_back({std::get<0>(chiave), conto, std::get<1>(chiave), g.fonte});
        std::vector<RigaRegistro*> quote;
        // Pointers are taken once all rows of the group are in place, because a push_back may move
        // the vector's contents. They must not be kept for the next group.
        for (size_t i = primo; i < out.size(); ++i) quote.push_back(&out[i]);
        ripartisci(quote, g.nettiConto, tot.imponibile, tot.imposta, std::get<2>(chiave));
        // From here on a note simply subtracts: whoever sums register rows must not change its
        // sign again.
        if (Nota(g.fonte))
            for (RigaRegistro* q : quote) {
                q->imponibile = -q->imponibile;
                q->imposta = -q->imposta;
                q->totale = -q->totale;
            }
    }
    // Rows of one rate of a document on one account that the exact percentages split are merged again.
    std::vector<RigaRegistro> uniti;
    // Holds indexes into uniti and not pointers, since uniti grows during the loop. A document
    // with the same rate id at 22 and at 10 percent on one account gives two rows in out and one
    // in uniti.
    std::map<std::tuple<long long, long long, long long>, size_t> posizione;
    for (const RigaRegistro& r : out) {
        // uniti.size() is read before the push_back, so it is exactly the index the new row will
        // take.
        auto [it, nuovo] = posizione.try_emplace(std::make_tuple(r.documento, r.conto, r.iva), uniti.size());
        if (nuovo) {
            uniti.push_back(r);
        } else {
            RigaRegistro& u = uniti[it->second];
            // Rounded again after each addition, so that binary remainders do not pile up in the
            // merged row.
            u.imponibile = ArrotondaEuro(u.imponibile + r.imponibile);
            u.imposta = ArrotondaEuro(u.imposta + r.imposta);
            u.totale = ArrotondaEuro(u.totale + r.totale);
        }
    }
    return uniti;
}

// Lines that RigheRegistro skips for want of a rate. A line with neither net nor percentage, such
// as a pure description, is not reported. The pointers lead into righe, which must outlive the
// result and must not be resized.
std::vector<const RigaDocumento*> SenzaIva(const std::vector<RigaDocumento>& righe) {
    std::vector<const RigaDocumento*> out;
    for (const RigaDocumento& r : righe)
        if (!r.iva && (r.netto != 0 || r.aliquota != 0)) out.push_back(&r);
    return out;
}

// No filter on the amount here, so a description line without an account is listed too. The same
// lifetime rule as in SenzaIva applies to the pointers.
std::vector<const RigaDocumento*> SenzaConto(const std::vector<RigaDocumento>& righe) {
    std::vector<const RigaDocumento*> out;
    for (const RigaDocumento& r : righe)
        if (r.conto == 0) out.push_back(&r);
    return out;
}

namespace {

// A purchase is identified by registration date and the supplier's number, a sale by its own date
// and number; notaCliente changes only the spacing of the label.
std::string rigaElenco(const RigaDocumento& r, bool notaCliente) {
    if (Carico(r.fonte))
        return "Data Registrazione:" + dataBreve(r.dataRegistrazione) + "  Numero:" + r.numeroCarico +
               "  Fornitore:" + r.soggetto + "\n";
    return std::string(notaCliente ? "Data :" : "Data:") + dataBreve(r.data) +
           "  Numero:" + (r.num.isNull() ? std::string() : std::to_string(r.num.asInteger())) +
           "  Cliente:" + r.soggetto + "\n";
}

}  // namespace

// The heading comes from the first row alone, so pass rows of invoices or of notes, not a mix. An
// empty list gives an empty string, which callers can take as nothing to report.
std::string ElencoRigheSenzaConto(const std::vector<const RigaDocumento*>& righe) {
    if (righe.empty()) return {};
    const bool note = Nota(righe.front()->fonte);
    std::string out = std::string(note ? "Le seguenti Note di Credito" : "Le seguenti fatture") +
                      " hanno alcune righe senza collegato il conto di riferimento ! Prego verificare e correggere "
                      "prima di andare avanti:\n";
    for (const RigaDocumento* r : righe) out += rigaElenco(*r, r->fonte == Fonte::NoteClienti);
    return out;
}

std::string ElencoRigheSenzaIva(const std::vector<const RigaDocumento*>& righe) {
    if (righe.empty()) return {};
    std::string out = "Le seguenti righe non hanno l'aliquota Iva e non sono state conteggiate:\n";
    // This list may mix invoices and notes, so each row names its own kind.
    for (const RigaDocumento* r : righe)
        out += std::string(Nota(r->fonte) ? "Nota di credito " : "Fattura ") + rigaElenco(*r, false);
    return out;
}

// Same layout as the list of lines without a rate, but for lines the balance could not place on an
// account.
std::string ElencoRigheFuoriBilancio(const std::vector<const RigaDocumento*>& righe) {
    if (righe.empty()) return {};
    std::string out = "Le seguenti righe non hanno un conto del piano dei conti e non sono state conteggiate nel "
                      "bilancio:\n";
    for (const RigaDocumento* r : righe)
        out += std::string(Nota(r->fonte) ? "Nota di credito " : "Fattura ") + rigaElenco(*r, false);
    return out;
}

// The heading is put in front at the end, once it is known that there is something to list.
// Takings with a gross of zero are passed over, as they would change no total.
std::string ElencoCorrispettiviSenzaIva(const std::vector<Corrispettivo>& corrispettivi) {
    std::string out;
    for (const Corrispettivo& k : corrispettivi)
        if (!k.iva && k.lordo != 0) {
            db::Value importo(k.lordo);
            out += "Corrispettivo del " + dataBreve(k.data) + ": " + importo.asString() + "\n";
        }
    return out.empty() ? out : "I seguenti corrispettivi non hanno l'aliquota Iva e non sono stati conteggiati:\n" + out;
}

// Returns 0 for a null date or one of another year, otherwise 1 to 4: May gives (5 - 1) / 3 + 1 =
// 2. ScriviRegistro uses the result as an array index, so the range 0 to 4 must hold.
int TrimestreDi(const db::Value& data, int anno) {
    if (data.isNull()) return 0;
    const os::DateParts d = os::decode(data.asDateTime());
    return d.year == anno ? (d.month - 1) / 3 + 1 : 0;
}

// condizioneData is pasted into the query after an "and", so it must not be empty. Takings without
// a rate are kept by the left join and reported by ElencoCorrispettiviSenzaIva.
std::vector<Corrispettivo> LeggiCorrispettivi(db::Connection& c, const std::string& condizioneData) {
    db::Query q(&c);
    q.sql.setText("SELECT finanzia.Data, finanzia.Iva_Id, finanzia.AliquotaIva, finanzia.Entrata, finanzia.Uscita, "
                  "Iva.Pa_Natura_Codice, Iva.Descrizione AS DescrizioneIva FROM finanzia LEFT JOIN Iva ON "
                  "finanzia.Iva_Id = Iva.Id WHERE finanzia.Corrispettivi = true and " + condizioneData);
    q.open();
    std::vector<Corrispettivo> out;
    for (q.first(); !q.eof(); q.next()) {
        Corrispettivo k;
        k.data = q.fieldByName("Data").value();
        const db::Field& iva = q.fieldByName("Iva_Id");
        if (!iva.isNull() && iva.asLargeInt() > 0) k.iva = iva.asLargeInt();
        k.aliquota = numero(q, "AliquotaIva");
        k.natura = testo(q, "Pa_Natura_Codice");
        k.descrizioneIva = testo(q, "DescrizioneIva");
        // Money paid out reduces the takings, so the gross can be negative.
        k.lordo = numero(q, "Entrata") - numero(q, "Uscita");
        out.push_back(std::move(k));
    }
    return out;
}

// Takings are recorded with VAT included, so the tax has to be taken out of the gross.
ImportiCorrispettivo ImportiDelCorrispettivo(const Corrispettivo& c) {
    // This test must come first: a rate not subject to VAT may have percentage 0, and the next
    // check would then discard the amount. Here the whole gross is taxable base and the tax is 0.
    if (NonSoggetta(c.natura)) return {ArrotondaEuro(c.lordo), 0};
    if (c.aliquota <= 0 || c.lordo == 0) return {};
    // The VAT is first removed from the gross, then the amounts are computed as for a document:
    // 122.00 at 22 percent gives a net of 100.00 and a tax of 22.00.
    const double netto = CalcolaValoreUnitario(1, c.lordo, c.aliquota, 0, 0, 0, 0);
    const ImportiAliquota i = IvaDocumentoPerAliquota(netto, c.aliquota);
    return {i.imponibile, i.imposta};
}

// Works in memory only: one row per rate and kind, split between subject and not subject, then the
// totals of each kind. Lines and takings without a rate are ignored here; RicalcolaChiusura lists
// them for the user.
Chiusura CalcolaChiusura(const std::vector<RigaDocumento>& righe, const std::vector<Corrispettivo>& corrispettivi) {
    // (rate, carico, corrispettivi) -> row
    std::map<std::tuple<long long, bool, bool>, RigaChiusura> soggette, nonSoggette;
    // Filled before any row is made, because riga needs the nature to choose the table and the
    // description to fill the row. The first nature and description met for a rate are kept.
    std::map<long long, std::pair<std::string, std::string>> aliquote;  // rate -> nature, description
    for (const RigaDocumento& r : righe)
        if (r.iva) aliquote.try_emplace(*r.iva, r.natura, r.descrizioneIva);
    for (const Corrispettivo& k : corrispettivi)
        if (k.iva) aliquote.try_emplace(*k.iva, k.natura, k.descrizioneIva);

    // Finds or creates the row of a rate and kind. The reference stays valid while other rows are
    // added, since a std::map does not move its elements.
    auto riga = [&](long long iva, bool carico, bool corr) -> RigaChiusura& {
        auto& tabella = NonSoggetta(aliquote[iva].first) ? nonSoggette : soggette;
        auto [it, nuovo] = tabella.try_emplace(std::make_tuple(iva, carico, corr));
        if (nuovo) it->second = {iva, aliquote[iva].second, carico, corr};
        return it->second;
    };

    // Split-payment sales are dropped before the grouping, because there the customer pays the VAT
    // to the State; neither their taxable amount nor their tax reaches the rows or the totals.
    std::vector<RigaDocumento> considerate;
    considerate.reserve(righe.size());
    for (const RigaDocumento& r : righe)
        if (!r.scissione) considerate.push_back(r);
    for (const RigaRegistro& q : RigheRegistro(considerate)) {
        // Notes share the row of the invoices on their side and, being negative already, lower it.
        // A row can therefore end up below zero.
        RigaChiusura& c = riga(q.iva, Carico(q.fonte), false);
        c.imponibile += q.imponibile;
        c.imposta += q.imposta;
    }
    for (const Corrispettivo& k : corrispettivi) {
        if (!k.iva) continue;
        const ImportiCorrispettivo i = ImportiDelCorrispettivo(k);
        // Amounts of zero would otherwise create an empty row for the rate.
        if (i.imponibile == 0 && i.imposta == 0) continue;
        RigaChiusura& c = riga(*k.iva, false, true);
        c.imponibile += i.imponibile;
        c.imposta += i.imposta;
    }

    Chiusura ch;
    for (auto& [chiave, r] : soggette) {
        // Rows are rounded before they enter the totals, so the total of a page equals the sum of
        // the rows shown on it.
        r.imponibile = ArrotondaEuro(r.imponibile);
        r.imposta = ArrotondaEuro(r.imposta);
        ch.righe.push_back(r);
        if (r.carico) {
            ch.acquistiImponibile += r.imponibile;
            ch.acquistiImposta += r.imposta;
        } else if (r.corrispettivi) {
            ch.corrispettiviImponibile += r.imponibile;
            ch.corrispettiviImposta += r.imposta;
        } else {
            ch.venditaImponibile += r.imponibile;
            ch.venditaImposta += r.imposta;
        }
    }
    // For these rates only the taxable amount is totalled; their tax column never enters debit or
    // credit.
    for (auto& [chiave, r] : nonSoggette) {
        r.imponibile = ArrotondaEuro(r.imponibile);
        r.imposta = ArrotondaEuro(r.imposta);
        ch.righeNonSoggette.push_back(r);
        (r.carico ? ch.acquistiNonSoggetta : r.corrispettivi ? ch.corrispettiviNonSoggetta : ch.venditaNonSoggetta) +=
            r.imponibile;
    }
    // Sums of values rounded to cents still pick up binary remainders, so the totals are rounded
    // once more before they are stored.
    for (double* v : {&ch.acquistiImponibile, &ch.acquistiImposta, &ch.venditaImponibile, &ch.venditaImposta,
                      &ch.corrispettiviImponibile, &ch.corrispettiviImposta, &ch.acquistiNonSoggetta,
                      &ch.venditaNonSoggetta, &ch.corrispettiviNonSoggetta})
        *v = ArrotondaEuro(*v);
    // Sales tax of 500 and takings tax of 120 give a debit of 620. Credit is the purchase tax
    // alone; the credit carried from before is not in it and is added only by CreditoRiportato.
    ch.debito = ArrotondaEuro(ch.venditaImposta + ch.corrispettiviImposta);
    ch.credito = ch.acquistiImposta;
    return ch;
}

// What a period passes on. With credit 400, carried 300 and debit 620 the result is 80; with
// carried 100 it would be -120 and becomes 0, since a debt is not carried over.
double CreditoRiportato(double credito, double riportato, double debito) {
    const double c = ArrotondaEuro(credito + riportato - debito);
    return c > 0 ? c : 0;
}

namespace {

struct Tabella {
    std::string testata, righe, righeNonSoggette, chiave, periodo, riportato;
};

// The quarterly and monthly settlements differ here only by these names, so one set of functions
// serves both. The names are joined into SQL text and must match the tables declared for the
// schema.
Tabella tabella(bool mensile) {
    if (mensile)
        return {"ContabilitaChiusuraIvaMensile", "ContabilitaChiusuraIvaMensileRighe",
                "ContabilitaChiusuraIvaMensileRigheNonSoggetta", "ContabilitaChiusuraIvaMensile_ID", "Mese",
                "CreditoResiduoMesePassato"};
    return {"ContabilitaChiusuraIvaTrimestre", "ContabilitaChiusuraIvaTrimestreRighe",
            "ContabilitaChiusuraIvaTrimestreRigheNonSoggetta", "ContabilitaChiusuraIvaTrimestre_ID", "Trimestre",
            "CreditoResiduoTrimestrePassato"};
}

// Only appends: the caller must already have deleted the rows of this id, and must hold the
// transaction that keeps the delete and the new rows together.
void scriviRighe(db::Connection& c, const std::string& tabellaRighe, const std::string& chiave, long long id,
                 const std::vector<RigaChiusura>& righe) {
    db::Query q(&c);
    q.sql.setText("select * from " + tabellaRighe + " where " + chiave + " = " + std::to_string(id));
    q.open();
    for (const RigaChiusura& r : righe) {
        q.append();
        q.fieldByName(chiave).setValue(db::Value(id));
        q.fieldByName("Iva_ID").setValue(db::Value(r.iva));
        q.fieldByName("IvaDescrizione").setAsString(r.descrizioneIva);
        q.fieldByName("Carico").setAsBoolean(r.carico);
        q.fieldByName("Corrispettivi").setAsBoolean(r.corrispettivi);
        q.fieldByName("TotaleImponibile").setAsFloat(r.imponibile);
        q.fieldByName("TotaleIva").setAsFloat(r.imposta);
        q.post();
    }
}

}  // namespace

// Takes the latest earlier settlement, which need not be the adjacent one: if quarter 2 is
// missing, quarter 3 carries from quarter 1. The stored totals are used as they are, without
// recalculating that period.
double CreditoDalPeriodoPrecedente(db::Connection& c, const PeriodoChiusura& p) {
    const Tabella t = tabella(p.mensile);
    db::Query q(&c);
    const std::string a = std::to_string(p.anno), n = std::to_string(p.periodo);
    // The year is compared before the period, so the last quarter of 2023 precedes the first of
    // 2024. The period's own Id is excluded, because its stored year or number may differ from
    // those in p.
    q.sql.setText("SELECT TOP 1 " + t.riportato + ", TotaleIvaDebito, TotaleIvaCredito FROM " + t.testata +
                  " WHERE (Anno < " + a + " or (Anno = " + a + " and " + t.periodo + " < " + n + ")) and Id <> " +
                  std::to_string(p.id) + " ORDER BY Anno DESC, " + t.periodo + " DESC");
    q.open();
    // The very first settlement has nothing to carry.
    if (q.isEmpty()) return 0;
    return CreditoRiportato(numero(q, "TotaleIvaCredito"), numero(q, t.riportato.c_str()),
                            numero(q, "TotaleIvaDebito"));
}

// The settlement's own Id is left out, so saving an existing period again does not clash with
// itself.
bool PeriodoGiaPresente(db::Connection& c, const PeriodoChiusura& p) {
    const Tabella t = tabella(p.mensile);
    db::Query q(&c);
    q.sql.setText("SELECT Id FROM " + t.testata + " WHERE Anno = " + std::to_string(p.anno) + " and " + t.periodo +
                  " = " + std::to_string(p.periodo) + " and Id <> " + std::to_string(p.id));
    q.open();
    return !q.isEmpty();
}

bool AnnoValido(const std::string& anno) {
    // isdigit is undefined for negative values, hence the unsigned char: a plain char may be
    // negative for accented letters. "24" and "20a4" are refused.
    return anno.size() == 4 && std::all_of(anno.begin(), anno.end(), [](unsigned char ch) { return std::isdigit(ch); });
}

bool PeriodoValido(bool mensile, int periodo) { return periodo >= 1 && periodo <= (mensile ? 12 : 4); }

Chiusura RicalcolaChiusura(db::Connection& c, const PeriodoChiusura& p, std::string& senzaIva) {
    const Tabella t = tabella(p.mensile);
    const Periodo periodo = p.mensile ? PeriodoMese(p.anno, p.periodo) : PeriodoTrimestre(p.anno, p.periodo);
    std::vector<RigaDocumento> righe;
    for (Fonte f : {Fonte::Acquisti, Fonte::NoteFornitori, Fonte::Vendite, Fonte::NoteClienti}) {
        // Purchases and supplier notes fall in the period by registration date, sales and customer
        // notes by document date. ScriviRegistro chooses its dates the same way, so registers and
        // settlements agree on the period.
        std::vector<RigaDocumento> r =
            LeggiRighe(c, f, CondizionePeriodo(Carico(f) ? "fattura.DataRegistrazione" : "fattura.Data", periodo));
        righe.insert(righe.end(), std::make_move_iterator(r.begin()), std::make_move_iterator(r.end()));
    }
    const std::vector<Corrispettivo> corrispettivi = LeggiCorrispettivi(c, CondizionePeriodo("finanzia.Data", periodo));
    // This is a report and not a stop: the settlement is still calculated without these lines, and
    // the caller has to show the text. It is empty if nothing was left out.
    senzaIva = ElencoRigheSenzaIva(SenzaIva(righe)) + ElencoCorrispettiviSenzaIva(corrispettivi);
    const Chiusura ch = CalcolaChiusura(righe, corrispettivi);

    db::Transaction tr(c);
    const double riportato = CreditoDalPeriodoPrecedente(c, p);
    const std::string id = std::to_string(p.id);
    // Old rows go first, so repeating the calculation gives the same rows and not a second set.
    c.execute("delete from " + t.righe + " where " + t.chiave + " = " + id);
    c.execute("delete from " + t.righeNonSoggette + " where " + t.chiave + " = " + id);
    scriviRighe(c, t.righe, t.chiave, p.id, ch.righe);
    scriviRighe(c, t.righeNonSoggette, t.chiave, p.id, ch.righeNonSoggette);
    db::Query h(&c);
    h.sql.setText("select * from " + t.testata + " where Id = " + id);
    h.open();
    if (!h.isEmpty()) {
        h.edit();
        // The first entry borrows its name from t, which must live until the loop below is done.
        // Only calculated columns are listed; year and period of the header are left as they are.
        const std::pair<const char*, double> valori[] = {
            {t.riportato.c_str(), riportato},
            {"AcquistiImponibile", ch.acquistiImponibile},
            {"AcquistiImposta", ch.acquistiImposta},
            {"VenditaImponibile", ch.venditaImponibile},
            {"VenditaImposta", ch.venditaImposta},
            {"CorrispettiviImponibile", ch.corrispettiviImponibile},
            {"CorrispettiviImposta", ch.corrispettiviImposta},
            {"TotaleIvaDebito", ch.debito},
            {"TotaleIvaCredito", ch.credito},
            {"AcquistiImponibileNonSoggetta", ch.acquistiNonSoggetta},
            {"VenditaImponibileNonSoggetta", ch.venditaNonSoggetta},
            {"CorrispettiviImponibileNonSoggetta", ch.corrispettiviNonSoggetta}};
        for (const auto& [campo, valore] : valori) h.fieldByName(campo).setAsFloat(valore);
        h.post();
    }
    tr.commit();
    return ch;
}

// The counterpart of LeggiCorrispettivi: a row marked as takings is read there, a row with the
// flag false or null here, so none is counted twice.
std::vector<MovimentoCassa> LeggiMovimentiCassa(db::Connection& c, const std::string& condizioneData) {
    db::Query q(&c);
    q.sql.setText("SELECT ContabilitaConti_ID, Tipo, Entrata, Uscita FROM finanzia WHERE (Corrispettivi = false or "
                  "Corrispettivi is null) and " + condizioneData);
    q.open();
    std::vector<MovimentoCassa> out;
    for (q.first(); !q.eof(); q.next()) {
        const db::Field& conto = q.fieldByName("ContabilitaConti_ID");
        out.push_back({conto.isNull() ? 0 : conto.asLargeInt(), testo(q, "Tipo"), numero(q, "Entrata"),
                       numero(q, "Uscita")});
    }
    return out;
}

// One amount per account, revenue positive and costs negative, in the order of pianoDeiConti.
// Accounts outside that list are dropped, and ones without movements do not appear. Split-payment
// sales do count here, unlike in the settlement.
std::vector<RigaBilancio> CalcolaBilancio(const std::vector<long long>& pianoDeiConti,
                                          const std::vector<RigaDocumento>& righe,
                                          const std::vector<Corrispettivo>& corrispettivi,
                                          const std::vector<MovimentoCassa>& movimenti,
                                          std::optional<long long> contoCorrispettivi) {
    std::map<long long, double> saldi;
    // Tells an account whose movements cancel out from one without movements: the first gives a
    // row of 0, the second none.
    std::map<long long, bool> presenti;
    auto nelPiano = [&](long long conto) {
        return std::find(pianoDeiConti.begin(), pianoDeiConti.end(), conto) != pianoDeiConti.end();
    };
    // A document's figures by account: the register rows, costs negative. Lines without a rate count their net.
    for (const RigaRegistro& r : RigheRegistro(righe)) {
        if (!nelPiano(r.conto)) continue;
        // Notes are negative already, so only the purchase side is turned round: a supplier note
        // of -50 becomes +50 and lowers the costs.
        const double segno = Carico(r.fonte) ? -1 : 1;
        saldi[r.conto] += segno * r.imponibile;
        presenti[r.conto] = true;
    }
    for (const RigaDocumento* r : SenzaIva(righe)) {
        if (!nelPiano(r->conto)) continue;
        // These lines bypass RigheRegistro and are still unsigned, so the sign covers notes as
        // well: purchase -1, supplier note +1, sale +1, customer note -1.
        const double segno = (Carico(r->fonte) != Nota(r->fonte)) ? -1 : 1;
        saldi[r->conto] += segno * ArrotondaEuro(r->netto);
        presenti[r->conto] = true;
    }
    // The cash book's own movements; a document's rows and its payments are the document's, already counted.
    for (const MovimentoCassa& m : movimenti) {
        const CashRowKind k = cashRowKind(m.tipo);
        if (isDocumentRow(k) || isPaymentRow(k) || !nelPiano(m.conto)) continue;
        // Money in and money out are checked separately, so a row with both changes the balance
        // twice. The comma keeps the mark in presenti under the same condition as the amount.
        if (m.entrata > 0) saldi[m.conto] += m.entrata, presenti[m.conto] = true;
        if (m.uscita > 0) saldi[m.conto] -= m.uscita, presenti[m.conto] = true;
    }
    std::vector<RigaBilancio> out;
    // Following the chart, not the map, gives the caller's order of accounts.
    for (long long conto : pianoDeiConti)
        if (presenti.count(conto)) out.push_back({conto, ArrotondaEuro(saldi[conto])});
    // Takings form one row of their own, net of VAT, even if the account already has a row above.
    // Without a chosen account the row is still added, with its account empty.
    if (!corrispettivi.empty()) {
        double somma = 0;
        for (const Corrispettivo& k : corrispettivi) somma += ImportiDelCorrispettivo(k).imponibile;
        out.push_back({contoCorrispettivi, ArrotondaEuro(somma)});
    }
    return out;
}

// Replaces this workstation's register and its four quarter totals. documenti must be the lines
// righe was built from, because the date that decides the quarter is found there by document Id.
void ScriviRegistro(db::Connection& c, bool acquisti, const std::vector<RigaRegistro>& righe,
                    const std::vector<RigaDocumento>& documenti, int anno, const std::string& dataInizio,
                    const std::string& nomeComputer) {
    const std::string tabellaRighe = acquisti ? "TempContabilitaRegistroAcquisti" : "TempContabilitaRegistroVendite";
    const std::string tabellaTrimestri = tabellaRighe + "Trimestre";
    std::map<long long, db::Value> date;
    for (const RigaDocumento& d : documenti) date.try_emplace(d.documento, acquisti ? d.dataRegistrazione : d.data);

    db::Transaction tr(c);
    // Only rows of this computer are deleted, so another workstation's register stays in place.
    for (const std::string& t : {tabellaRighe, tabellaTrimestri})
        c.execute("delete from " + t + " where NomeComputer = :computer", {{"computer", nomeComputer}});
    db::Query q(&c);
    // The condition is never true: the query supplies the columns for appending without loading
    // other rows.
    q.sql.setText("select * from " + tabellaRighe + " where 1 = 0");
    q.open();
    // Indexed by quarter, with slot 0 for rows whose date is missing or in another year. Those
    // rows are written to the register, but slot 0 is never written to the totals. The second
    // index is taxable, tax, total.
    double somme[5][3] = {};
    bool conRighe[5] = {};
    db::Field &fTrimestre = q.fieldByName("TempTrimestreNumero"), &fConto = q.fieldByName("ContabilitaConti_ID"),
              &fDocumento = q.fieldByName("Fattura_ID"), &fNome = q.fieldByName("NomeComputer"),
              &fIva = q.fieldByName("Iva_ID"), &fImponibile = q.fieldByName("TotaleImponibile"),
              &fImposta = q.fieldByName("TotaleImposta"), &fTotale = q.fieldByName("Totale");
    for (const RigaRegistro& r : righe) {
        const int trimestre = TrimestreDi(date[r.documento], anno);
        q.append();
        // Outside the year the quarter column is left unset instead of holding 0.
        if (trimestre > 0) fTrimestre.setAsInteger(trimestre);
        if (r.conto) fConto.setValue(db::Value(r.conto));
        fDocumento.setValue(db::Value(r.documento));
        fNome.setAsString(nomeComputer);
        fIva.setValue(db::Value(r.iva));
        fImponibile.setAsFloat(r.imponibile);
        fImposta.setAsFloat(r.imposta);
        fTotale.setAsFloat(r.totale);
        q.post();
        somme[trimestre][0] += r.imponibile;
        somme[trimestre][1] += r.imposta;
        somme[trimestre][2] += r.totale;
        conRighe[trimestre] = true;
    }
    db::Query t(&c);
    t.sql.setText("select * from " + tabellaTrimestri + " where 1 = 0");
    t.open();
    const char* etichette[] = {" Primo Trimestre ", " Secondo Trimestre ",
                               acquisti ? " Terzo Trimestre " : " terzo Trimestre ", " Quarto Trimestre "};
    // Only year, month and day are used below, so a time of day in dataInizio is dropped.
    const os::DateParts inizio = os::decode(db::Value(dataInizio).asDateTime());
    // Four rows are written even for a year without documents. A quarter without rows keeps its
    // amounts unset, while one whose rows cancel out shows 0.
    for (int k = 1; k <= 4; ++k) {
        t.append();
        t.fieldByName("NomeComputer").setAsString(nomeComputer);
        t.fieldByName("NumeroTrimestre").setAsInteger(k);
        t.fieldByName("Data").setAsDateTime(os::encodeDate(inizio.year, inizio.month, inizio.day));
        // The label ends with a space, so quarter 1 of 2024 reads " Primo Trimestre 2024".
        t.fieldByName("Descrizione").setAsString(etichette[k - 1] + std::to_string(anno));
        if (conRighe[k]) {
            t.fieldByName("TotaleImponibile").setAsFloat(ArrotondaEuro(somme[k][0]));
            t.fieldByName("TotaleImposta").setAsFloat(ArrotondaEuro(somme[k][1]));
            t.fieldByName("TotaleTrimestre").setAsFloat(ArrotondaEuro(somme[k][2]));
        }
        t.post();
    }
    tr.commit();
}

// The delete and the new rows share one transaction, and only this workstation's balance is
// replaced.
void ScriviBilancio(db::Connection& c, const std::vector<RigaBilancio>& righe, const std::string& descrizioneData,
                    const std::string& nomeComputer) {
    db::Transaction tr(c);
    c.execute("delete from TempBilancio where NomeComputer = :computer", {{"computer", nomeComputer}});
    db::Query q(&c);
    q.sql.setText("select * from TempBilancio where 1 = 0");
    q.open();
    for (const RigaBilancio& r : righe) {
        q.append();
        // The takings row may have no account; its column then stays unset.
        if (r.conto) q.fieldByName("ContabilitaConti_ID").setValue(db::Value(*r.conto));
        q.fieldByName("TotaleImponibile").setAsFloat(r.importo);
        q.fieldByName("NomeComputer").setAsString(nomeComputer);
        q.fieldByName("DescrizioneData").setAsString(descrizioneData);
        q.post();
    }
    tr.commit();
}

namespace {

// Same choice of date column as in RicalcolaChiusura, but for a free range with both days
// included.
std::vector<RigaDocumento> righeDelPeriodo(db::Connection& c, Fonte f, const std::string& da, const std::string& a) {
    return LeggiRighe(c, f, CondizioneDate(Carico(f) ? "fattura.DataRegistrazione" : "fattura.Data", da, a));
}

}  // namespace

// Lists the movements of one account: its document lines first, then its cash-book rows. Amounts
// are written without a sign, notes included, so the type of a row is what tells how it counts.
// They are line nets, not the rounded shares of the VAT register.
void ScriviSituazioneConto(db::Connection& c, long long conto, const std::string& da, const std::string& a,
                           const std::string& nomeComputer) {
    struct Tipo {
        Fonte fonte;
        int tipologia;
        const char* descrizione;
    };
    // The order of this table is the order in which the rows are written, and fonti is filled in
    // step with it, so tipi[i] describes fonti[i].
    const Tipo tipi[] = {{Fonte::Acquisti, 3, "Fatture di Acquisto"},
                         {Fonte::NoteFornitori, 4, "Note di Credito da Fornitore"},
                         {Fonte::Vendite, 1, "Fatture di Vendita"},
                         {Fonte::NoteClienti, 2, "Note di credito di Vendita"}};
    const std::string periodo = "Dal " + da + " al " + a;
    std::vector<std::vector<RigaDocumento>> fonti;
    for (const Tipo& t : tipi) fonti.push_back(righeDelPeriodo(c, t.fonte, da, a));
    db::Query cassa(&c);
    // Filtered by account and dates alone: takings and document payments booked on the account
    // appear too, although CalcolaBilancio treats them separately.
    cassa.sql.setText("SELECT Entrata, Uscita, Data, Operazione FROM finanzia WHERE ContabilitaConti_ID = " +
                      std::to_string(conto) + " and " + CondizioneDate("Data", da, a) + " ORDER BY Data");
    cassa.open();

    db::Transaction tr(c);
    c.execute("delete from TempContabilitaConto where NomeComputer = :computer", {{"computer", nomeComputer}});
    db::Query q(&c);
    q.sql.setText("select * from TempContabilitaConto where 1 = 0");
    q.open();
    // Opens a new row and fills the columns common to all types. The row stays open: the caller
    // must add its own values and then call q.post().
    auto nuova = [&](int tipologia, const char* descrizione) {
        q.append();
        q.fieldByName("ContabilitaConti_ID").setValue(db::Value(conto));
        q.fieldByName("NomeComputer").setAsString(nomeComputer);
        q.fieldByName("DescrizioneData").setAsString(periodo);
        q.fieldByName("Tipologia").setAsInteger(tipologia);
        q.fieldByName("DescrizioneTipologia").setAsString(descrizione);
    };
    for (size_t i = 0; i < fonti.size(); ++i)
        for (const RigaDocumento& r : fonti[i]) {
            if (r.conto != conto) continue;
            nuova(tipi[i].tipologia, tipi[i].descrizione);
            const bool acquisto = Carico(r.fonte);
            q.fieldByName("TotaleImponibile").setAsFloat(r.netto);
            q.fieldByName("Descrizione")
                .setAsString(r.fonte == Fonte::Acquisti ? r.descrizione : PrimiCaratteri(r.descrizione, 250));
            // A purchase shows the supplier's number, which is text; a sale shows its own number,
            // or nothing if that is null.
            q.fieldByName("NumeroDocumento")
                .setAsString(acquisto ? r.numeroCarico
                                      : (r.num.isNull() ? std::string() : std::to_string(r.num.asInteger())));
            q.fieldByName("DataDocumento").setValue(r.data);
            if (acquisto) {
                q.fieldByName("DataRegistrazione").setValue(r.dataRegistrazione);
                q.fieldByName("ProgressivoCarico").setValue(r.progressivo);
            } else {
                q.fieldByName("SerieFatturazione").setAsString(r.serie);
            }
            q.post();
        }
    // Two passes over the same result: money in first as type 5, then money out as type 6, each by
    // date. A row with both amounts is listed once in each pass.
    for (int lato = 0; lato < 2; ++lato)
        for (cassa.first(); !cassa.eof(); cassa.next()) {
            const double importo = numero(cassa, lato == 0 ? "Entrata" : "Uscita");
            // Zero, null and negative amounts give no row.
            if (importo <= 0) continue;
            nuova(lato == 0 ? 5 : 6, lato == 0 ? "Prima Nota in Dare" : "Prima Nota in Avere");
            q.fieldByName("TotaleImponibile").setAsFloat(importo);
            q.fieldByName("Descrizione").setAsString(testo(cassa, "Operazione"));
            q.fieldByName("DataDocumento").setValue(cassa.fieldByName("Data").value());
            q.post();
        }
    tr.commit();
}

// Writes the document lines of all accounts chosen on this workstation, grouped by account and
// then by document type. Cash-book rows are not part of it.
void ScriviStoriaContabilita(db::Connection& c, const std::string& da, const std::string& a,
                             const std::string& nomeComputer) {
    db::Query scelti(&c);
    // Each chosen account once, and only those with a grouping of a class, as the list shows them.
    scelti.sql.setText("SELECT DISTINCT tempStoriaContabilitaTestata.ContabilitaConti_ID FROM "
                       "((tempStoriaContabilitaTestata INNER JOIN ContabilitaConti ON "
                       "tempStoriaContabilitaTestata.ContabilitaConti_ID = ContabilitaConti.ID) INNER JOIN "
                       "ContabilitaRaggruppamenti ON ContabilitaConti.Raggruppamento_ID = ContabilitaRaggruppamenti.Id) "
                       "INNER JOIN ContabilitaClassi ON ContabilitaRaggruppamenti.Classe_ID = ContabilitaClassi.Id "
                       "WHERE tempStoriaContabilitaTestata.NomeComputer = :computer");
    scelti.bind("computer", nomeComputer);
    scelti.open();
    std::vector<long long> conti;
    for (scelti.first(); !scelti.eof(); scelti.next())
        if (!scelti.fields(0).isNull()) conti.push_back(scelti.fields(0).asLargeInt());
    struct Tipo {
        Fonte fonte;
        int tipoRiga;
        const char* descrizione;
    };
    // These type numbers differ from the ones ScriviSituazioneConto uses, so the two tables cannot
    // share a lookup.
    const Tipo tipi[] = {{Fonte::Acquisti, 7, "Fatture di acquisto"},
                         {Fonte::Vendite, 2, "Fatture di Vendita"},
                         {Fonte::NoteClienti, 4, "Note di Credito"},
                         {Fonte::NoteFornitori, 9, "Note di Credito da Fornitori"}};
    std::vector<std::vector<RigaDocumento>> fonti;
    // The documents of the range are read once for all accounts and filtered in memory below, so
    // the number of queries does not grow with the accounts chosen.
    for (const Tipo& t : tipi) fonti.push_back(righeDelPeriodo(c, t.fonte, da, a));

    db::Transaction tr(c);
    c.execute("delete from tempStoriaContabilitaRighe where NomeComputer = :computer", {{"computer", nomeComputer}});
    db::Query q(&c);
    q.sql.setText("select * from tempStoriaContabilitaRighe where 1 = 0");
    q.open();
    for (long long conto : conti)
        for (size_t i = 0; i < fonti.size(); ++i)
            for (const RigaDocumento& r : fonti[i]) {
                if (r.conto != conto) continue;
                const bool acquisto = Carico(r.fonte);
                q.append();
                q.fieldByName("ContabilitaConti_ID").setValue(db::Value(conto));
                q.fieldByName("NomeComputer").setAsString(nomeComputer);
                q.fieldByName("TipoRiga").setAsInteger(tipi[i].tipoRiga);
                q.fieldByName("TipologiaOperazione").setAsString(tipi[i].descrizione);
                // Two origins side by side: the net is recalculated from the line, the total is
                // the figure stored with it.
                q.fieldByName("Imponibile").setAsFloat(r.netto);
                q.fieldByName("ValoreTotale").setAsFloat(r.totaleRigaSalvato);
                q.fieldByName("DocumentoSerie").setAsString(r.serie);
                // A purchase has two identities, the supplier's number and date and the
                // registration's own. For a sale the document's number and date go into the
                // registration columns, which are thus filled for both kinds, and the other two
                // stay unset.
                if (acquisto) {
                    q.fieldByName("DocumentoNumero").setValue(r.num);
                    q.fieldByName("DocumentoData").setValue(r.data);
                    q.fieldByName("DocumentoNumeroRegistrazione").setValue(r.progressivo);
                    q.fieldByName("DocumentoDataRegistrazione").setValue(r.dataRegistrazione);
                } else {
                    q.fieldByName("DocumentoNumeroRegistrazione").setValue(r.num);
                    q.fieldByName("DocumentoDataRegistrazione").setValue(r.data);
                }
                q.post();
            }
    tr.commit();
}

}  // namespace accounting
