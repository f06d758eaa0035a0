/*
 * Writes a received file, already read into plain values, to the archive inside one transaction.
 * The supplier is found or added first, because its key goes into what follows: each body then
 * becomes a header, its lines, its instalments and its totals, in that order, since the rows below
 * need the header's key. The same values are also staged in work tables marked with the
 * workstation's name. A body already stored is staged again and listed as a duplicate. Warnings
 * gather in the result while the work goes on; an exception ends the import before the commit and
 * leaves just its message.
 */
#include "einvoice/import_store.h"

#include <sqlite3.h>

#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <variant>

#include "documents/totals.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/datetime.h"
#include "purchases/purchase_money.h"

namespace einvoice {

namespace {

// Thrown when the import cannot go on. ImportaFileRicevuto catches it with the other exceptions
// and its text becomes the error shown to the user, so it is written in the user's language.
struct Rifiuto : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Parametro = std::variant<long long, std::string>;

// The first column of the first row of a statement whose file values are bound, never written into its text.
std::optional<long long> primo(db::Connection& c, const char* sql, const std::vector<Parametro>& parametri) {
    // Gives nullopt both when no row matches and when the first column is NULL, so callers can add
    // value_or(0) for either case. A statement that fails to prepare or to run throws instead.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c.handle(), sql, -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(c.handle()));
    for (std::size_t i = 0; i < parametri.size(); ++i) {
        // SQLite numbers parameters from 1, so the first element of the list answers ?1.
        const int n = static_cast<int>(i + 1);
        if (const auto* v = std::get_if<long long>(&parametri[i]))
            sqlite3_bind_int64(st, n, *v);
        else {
            const std::string& t = std::get<std::string>(parametri[i]);
            // SQLITE_TRANSIENT makes SQLite take its own copy of the text. The length is passed
            // because it is counted in bytes, not up to a terminator.
            sqlite3_bind_text(st, n, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
    }
    std::optional<long long> out;
    const int rc = sqlite3_step(st);
    // An aggregate such as max() over no rows still returns a row, holding NULL; without the type
    // check it would read as a real 0.
    if (rc == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL) out = sqlite3_column_int64(st, 0);
    // The message is copied before the finalize, which may replace the connection's error text.
    // Throwing comes after it, so the statement is released on failure too.
    std::string errore = rc == SQLITE_ROW || rc == SQLITE_DONE ? "" : sqlite3_errmsg(c.handle());
    sqlite3_finalize(st);
    if (!errore.empty()) throw std::runtime_error(errore);
    return out;
}

// The counterpart of primo() for updates and deletes, with the same numbering of the parameters. A
// change that touches no row is not an error.
void esegui(db::Connection& c, const char* sql, const std::vector<Parametro>& parametri) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c.handle(), sql, -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(c.handle()));
    for (std::size_t i = 0; i < parametri.size(); ++i) {
        const int n = static_cast<int>(i + 1);
        if (const auto* v = std::get_if<long long>(&parametri[i]))
            sqlite3_bind_int64(st, n, *v);
        else {
            const std::string& t = std::get<std::string>(parametri[i]);
            sqlite3_bind_text(st, n, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
    }
    const int rc = sqlite3_step(st);
    std::string errore = rc == SQLITE_DONE || rc == SQLITE_ROW ? "" : sqlite3_errmsg(c.handle());
    sqlite3_finalize(st);
    if (!errore.empty()) throw std::runtime_error(errore);
}

std::string maiuscolo(std::string s) {
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which the bytes of an accented UTF-8 letter can be where char is signed.
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// The first n characters (code points) of a UTF-8 text.
std::string primi(const std::string& s, std::size_t n) {
    // Steps over whole characters by the lead byte, so a cut never splits one: the first 5
    // characters of "città" take 6 bytes, as "à" fills two. With n at npos the whole text comes
    // back.
    std::size_t i = 0, contati = 0;
    while (i < s.size() && contati < n) {
        const unsigned char ch = static_cast<unsigned char>(s[i]);
        i += ch < 0x80 ? 1 : (ch >> 5) == 6 ? 2 : (ch >> 4) == 14 ? 3 : 4;
        ++contati;
    }
    // A last character whose lead byte promises more bytes than remain would push i past the end;
    // the minimum brings it back to the size.
    return s.substr(0, std::min(i, s.size()));
}

// Rows appended through one query on a table, each posted with its values and its new key read back.
class Scrittura {
public:
    // The condition on key 0 is there to open the query with the table's columns and no rows to
    // load, as long as keys start from 1. Table and key names go into the SQL text, so they must
    // come from the code and not from the file.
    Scrittura(db::Connection& c, const std::string& tabella, const std::string& chiave) : c_(c), q_(&c) {
        q_.sql.setText("select * from " + tabella + " where " + chiave + " = 0");
        q_.open();
    }
    // The first value after construction or after posta() starts a new row; later ones fill the
    // same row. It returns the object itself so that values can be chained. Until it is called
    // nothing is appended, so an unused Scrittura writes no row.
    Scrittura& operator()(const char* colonna, const db::Value& v) {
        if (!aperta_) {
            q_.append();
            aperta_ = true;
        }
        q_.fieldByName(colonna).setValue(v);
        return *this;
    }
    // Closes the row, so one object can write many in turn. The key is the connection's last
    // inserted one and must be taken right after the post, before another insert on the same
    // connection replaces it. Called with no values set, it posts a row without any.
    long long posta() {
        if (!aperta_) q_.append();
        aperta_ = false;
        q_.post();
        return c_.lastInsertId();
    }

private:
    db::Connection& c_;
    db::Query q_;
    // True from the first value of a row until posta().
    bool aperta_ = false;
};

// The defaults stand when the options table has no row. A key of 0 means that none is chosen.
struct Opzioni {
    // Allows the import to add or change suppliers, and to add places and VAT rows. When false,
    // those are looked up at most and a missing one gives key 0.
    bool aggiorna = false;
    // When true, invoices and credit notes share one progressive number; otherwise each kind
    // counts on its own.
    bool numerazioneUnica = false;
    long long pagamentoCarico = 0;
    long long contoFatture = 0, contoNote = 0;
};

Opzioni leggiOpzioni(db::Connection& c) {
    db::Query q(&c);
    q.sql.setText("select * from opzioni");
    q.open();
    Opzioni o;
    if (q.isEmpty()) return o;
    // Both readers accept a column that the table does not have: findField then gives null, and
    // the option stays false or 0.
    auto si = [&](const char* n) { db::Field* f = q.findField(n); return f && f->asBoolean(); };
    auto id = [&](const char* n) -> long long {
        db::Field* f = q.findField(n);
        return f && !f->value().isNull() ? f->value().asInteger() : 0;
    };
    o.aggiorna = si("AggiornaAutomaticamenteInformazioniDaXml");
    o.numerazioneUnica = si("NumerazioneUnicaNoteCredito");
    o.pagamentoCarico = id("Carico_ModPagamento_Id");
    o.contoFatture = id("conto_ID_Predefinito_su_FattureAcquisto_Merce");
    o.contoNote = id("conto_ID_Predefinito_su_NoteCreditoAcquisto_Merce");
    return o;
}

// The file is addressed to this company when its channel or its identity matches the company's.
bool indirizzatoAllaDitta(db::Connection& c, const FileRicevuto& f) {
    // One match is enough. An empty company value is skipped, otherwise it would match a file that
    // leaves the same item empty. The certified address and the channel code are tried first
    // because they do not need the recipient's identity block, which may be absent.
    db::Query q(&c);
    q.sql.setText("select * from ditta");
    q.open();
    if (q.isEmpty()) return false;
    auto campo = [&](const char* n) { db::Field* x = q.findField(n); return x ? maiuscolo(x->asString()) : ""; };
    const std::string pec = campo("Pec"), sdi = campo("CodiceSdi"), cf = campo("CodFisc"), iva = campo("PIva");
    if (!pec.empty() && pec == maiuscolo(f.pecDestinatario)) return true;
    if (!sdi.empty() && sdi == f.codiceDestinatario) return true;
    if (!f.haCessionario) return false;
    if (!cf.empty() && cf == f.codiceFiscaleCessionario) return true;
    return !iva.empty() && iva == f.idCodiceCessionario;
}

// Searches from the most precise to the loosest: province and name, then postal code, then the
// place already used by a stored address with that postal code. An Italian place not found gives 0
// and adds nothing; otherwise a new row is added and its key returned.
long long comune(db::Connection& c, const MittenteRicevuto& m) {
    std::optional<long long> id;
    if (!m.provincia.empty() && !m.comune.empty())
        id = primo(c, "select Id from Comuni where Provincia = ?1 and Comune = ?2 order by Id", {m.provincia, m.comune});
    if (!id && !m.cap.empty()) id = primo(c, "select Id from Comuni where Cap = ?1 order by Id", {m.cap});
    if (!id && !m.cap.empty())
        id = primo(c, "select Comune_ID from Indirizzi where Cap = ?1 and Comune_ID > 0 limit 1", {m.cap});
    if (id) return *id;
    if (maiuscolo(m.nazione) == "IT") return 0;
    Scrittura nuovo(c, "Comuni", "Id");
    nuovo("Comune", db::Value(m.comune))("Provincia", db::Value(m.provincia))("Cap", db::Value(m.cap))(
        "ImportatoXml", db::Value(true));
    // The country is linked only when its code is known; the row is posted either way.
    if (auto nazione = primo(c, "select IDNazione from Nazioni where SIGLA = ?1", {m.nazione}))
        nuovo("Nazione_ID", db::Value(*nazione));
    return nuovo.posta();
}

// An id of 0 means a supplier that is not in the archive and was not added.
struct Fornitore {
    long long id = 0;
    // Stays 0 for a supplier just added or one without a method; corpo() then falls back to the
    // default of the options.
    long long pagamento = 0;  // of a supplier that was already there
};

// Either identifier is enough to match. With updates allowed, the row found is overwritten from
// the file or a new one is appended; without them the search alone decides, and the id may remain
// 0.
Fornitore fornitore(db::Connection& c, const MittenteRicevuto& m, const Opzioni& o) {
    Fornitore f;
    // Never by an empty value; a cancelled supplier only when no other matches.
    std::optional<long long> id =
        primo(c,
              "select Id from Fornitor where (?1 <> '' and Iva = ?1) or (?2 <> '' and CodFiscale = ?2) "
              "order by Annullato, Id",
              {m.idCodice, m.codiceFiscale});
    if (id) {
        f.id = *id;
        f.pagamento = primo(c, "select Pagamento_ID from Fornitor where Id = ?1", {*id}).value_or(0);
    }
    if (!o.aggiorna) return f;
    const std::string nome = m.ragioneSociale();
    db::Query q(&c);
    // For an unknown supplier the id is 0, so the query opens empty and serves for the append
    // below.
    q.sql.setText("select * from Fornitor where Id = " + std::to_string(f.id));
    q.open();
    if (f.id) {
        q.edit();
        // Stored documents carry their own copy of the supplier's name, so a changed name is
        // written to them as well, cut to the 80 characters that corpo() also uses. An empty name
        // in the file leaves the stored one alone.
        if (!nome.empty() && q.fieldByName("Fornitore").asString() != nome) {
            esegui(c, "update fattura set Fornitore = ?1 where Fornitore_ID = ?2", {primi(nome, 80), f.id});
            q.fieldByName("Fornitore").setValue(db::Value(nome));
        }
    } else {
        q.append();
        q.fieldByName("Fornitore").setValue(db::Value(nome));
        q.fieldByName("ImportaArticoliFatture").setValue(db::Value(true));
    }
    // Writes the value as it is, even when empty, so an item the file does not give replaces what
    // the row held. The cuts with primi() count characters, not bytes.
    auto metti = [&](const char* colonna, const std::string& v) { q.fieldByName(colonna).setValue(db::Value(v)); };
    metti("Iva", m.idCodice);
    metti("CodFiscale", m.codiceFiscale);
    metti("VIA", primi(m.indirizzo, 50));
    metti("Numero", primi(m.numeroCivico, 5));
    metti("Cap", m.cap);
    metti("Comune", m.comune);
    metti("Provincia", m.provincia);
    metti("Telefono", m.telefono);
    metti("Fax", m.fax);
    metti("Email", primi(m.email, 50));
    q.fieldByName("ImportatoXml").setValue(db::Value(true));
    metti("Cognome", m.cognome);
    metti("Nome", m.nome);
    metti("CodEORI", m.codEori);
    metti("IdPaese", m.idPaese);
    metti("Titolo", m.titolo);
    // A place of 0 means not found, and the link already in the row is left as it was.
    if (const long long comuneId = comune(c, m)) q.fieldByName("Comune_id").setValue(db::Value(comuneId));
    q.post();
    // Read after the post: comune() may have inserted a place just before, and an earlier reading
    // would give that row's key.
    if (!f.id) f.id = c.lastInsertId();
    if (f.id <= 0) throw Rifiuto("il fornitore non è stato registrato");
    return f;
}

std::string testoAliquota(double aliquota) {
    char buf[32];
    // %g drops useless zeros: 22.0 gives "22 %" and 5.5 gives "5.5 %".
    std::snprintf(buf, sizeof buf, "%g %%", aliquota);
    return buf;
}

// The VAT row of a line: found by rate, or for a zero rate by nature; added when the options allow.
long long ivaDi(db::Connection& c, const RigaRicevuta& r, const Opzioni& o) {
    // A line without a rate counts as zero rate and is searched by its nature. The result is 0
    // when nothing matches and the options forbid adding. A row added here is found by the next
    // line with the same rate, so one file does not add it twice.
    const double aliquota = r.aliquotaIva.value_or(0);
    std::optional<long long> id;
    if (aliquota > 0) {
        // Prepared by hand because Parametro holds integers and texts, not doubles. The rate is
        // compared within 0.0001, since two doubles for the same percentage need not be equal bit
        // by bit.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(c.handle(), "select Id from Iva where abs(Iva - ?1) < 0.0001 order by Annullato, Id", -1,
                           &st, nullptr);
        sqlite3_bind_double(st, 1, aliquota);
        if (sqlite3_step(st) == SQLITE_ROW) id = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    } else {
        id = primo(c, "select Id from Iva where coalesce(Iva, 0) = 0 and Pa_Natura_Codice = ?1 order by Annullato, Id",
                   {r.natura});
    }
    if (id) return *id;
    if (!o.aggiorna) return 0;
    Scrittura nuova(c, "Iva", "Id");
    nuova("Iva", db::Value(aliquota))("NumeroRepartoFiscale", db::Value(1LL))("ImportatoXml", db::Value(true));
    if (aliquota > 0)
        nuova("Descrizione", db::Value(testoAliquota(aliquota)));
    else
        nuova("Pa_Natura_Codice", db::Value(r.natura))("Descrizione", db::Value(primi(DescrizioneNatura(r.natura), 250)));
    return nuova.posta();
}

// Rounds to two decimals, halves away from zero: 10.126 gives 10.13 and -10.126 gives -10.13.
double cent(double v) { return std::round(v * 100) / 100; }

// An amount as the messages show it: "1234,50".
std::string euro(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    for (char& ch : s)
        if (ch == '.') ch = ',';
    return s;
}

// An absent date becomes an empty value rather than a default date.
db::Value data(const std::optional<os::DateTime>& d) { return d ? db::Value(*d) : db::Value(); }

// One body: header (or the one imported before), lines, work rows, instalments and totals.
void corpo(db::Connection& c, const CorpoRicevuto& b, std::size_t indice, const Fornitore& fornitore,
           const std::string& nomeMittente, const Opzioni& o, const std::string& postazione,
           EsitoImportazione& esito) {
    // Names the body in every message, counting from 1: the first body numbered 15/A reads
    // "documento 1 n. 15/A".
    const std::string chi = "documento " + std::to_string(indice + 1) + (b.numero.empty() ? "" : " n. " + b.numero);
    // A body that lacks its general data or is of a kind not imported is skipped with a warning,
    // before the work tables are touched, and the other bodies go on.
    if (!b.haDatiGenerali) {
        esito.avvisi.push_back(chi + ": senza DatiGenerali, non importato");
        return;
    }
    if (b.tipo == TipoCorpo::NonImportato) {
        esito.avvisi.push_back(chi + ": tipo documento " + (b.tipoDocumento.empty() ? "mancante" : b.tipoDocumento) +
                               " non importato");
        return;
    }
    // Unlike the skips above, this ends the whole file: the date is part of what identifies a
    // duplicate and is written to the header.
    if (!b.data) throw Rifiuto(chi + ": manca la data del documento");
    const bool nota = b.tipo == TipoCorpo::NotaCreditoFornitore;

    // Work rows of this workstation only.
    esegui(c, "delete from TempXml_FatturaRighe where NomeComputer = ?1", {postazione});
    // Cleared for each body that gets this far, so after a file with several bodies the work
    // tables hold the rows of the last of them.
    esegui(c, "delete from TempXml_Pagamenti where NomeComputer = ?1", {postazione});
    esegui(c, "delete from TempXml_NotaCredito where NomeComputer = ?1", {postazione});

    // Linked invoices: the purchase invoice of the same supplier, number and date.
    struct Riferimento {
        // 0 when the linked invoice is not in the archive.
        long long id = 0;
        std::string numero;
        std::optional<os::DateTime> data;
    };
    // The header has room for one reference, so the first linked invoice is kept for it, even when
    // its id is 0; all of them are staged.
    std::optional<Riferimento> primoRiferimento;
    {
        Scrittura lavoro(c, "TempXml_NotaCredito", "Id");
        for (const FatturaCollegata& fc : b.collegate) {
            long long id = 0;
            // Without a date there is no search, since number and supplier alone do not identify
            // an invoice here.
            if (fc.data) {
                db::Query q(&c);
                q.sql.setText("select ID, NumeroCarico, Data from fattura where Carico = true and FattNota = false and "
                              "Fornitore_ID = " + std::to_string(fornitore.id));
                q.open();
                // Stops at the first match. The dates are compared by their whole part, so
                // 45000.75 and 45000.0 count as the same day; a stored row without a date cannot
                // match.
                for (q.first(); !q.eof() && !id; q.next())
                    if (q.fieldByName("NumeroCarico").asString() == fc.numero && !q.fieldByName("Data").isNull() &&
                        std::floor(q.fieldByName("Data").asDateTime().value) == std::floor(fc.data->value))
                        id = q.fieldByName("ID").asLargeInt();
            }
            lavoro("Fornitore_ID", db::Value(fornitore.id))("Valido", db::Value(true))("NomeComputer", db::Value(postazione))(
                "Numero", db::Value(fc.numero))("Data", data(fc.data))("FattRif_Id", db::Value(id));
            if (fc.numeroRiga) lavoro("NumeroRiga", db::Value(*fc.numeroRiga));
            lavoro.posta();
            if (!primoRiferimento) primoRiferimento = Riferimento{id, fc.numero, fc.data};
        }
    }

    // Placed after the linked invoices, so those remain staged even when the body has no lines and
    // no document is written.
    if (!b.haBeniServizi) {
        esito.avvisi.push_back(chi + ": senza DatiBeniServizi, nessun documento scritto");
        return;
    }

    // Already imported: the same supplier, kind, number and date. Its work rows are staged again, nothing else
    // of it changes.
    long long esistente = 0;
    {
        // The kind is part of the search, so a credit note with the number and date of an invoice
        // from the same supplier is not taken for its duplicate.
        db::Query q(&c);
        q.sql.setText("select ID, NumeroCarico, Data from fattura where Carico = true and FattNota = " +
                      std::string(nota ? "true" : "false") + " and Fornitore_ID = " + std::to_string(fornitore.id));
        q.open();
        for (q.first(); !q.eof() && !esistente; q.next())
            if (q.fieldByName("NumeroCarico").asString() == b.numero && !q.fieldByName("Data").isNull() &&
                std::floor(q.fieldByName("Data").asDateTime().value) == std::floor(b.data->value))
                esistente = q.fieldByName("ID").asLargeInt();
    }
    // No return here: the code below still stages lines and payments. What it writes to the
    // document itself is guarded by esistente, and a new write must keep that guard.
    if (esistente) {
        esito.duplicati.push_back(esistente);
        esito.avvisi.push_back(chi + ": già importato, lasciato com'era");
    }

    const os::DateTime oggi = os::today();
    // One more than the highest number among the purchase documents not marked Storico: 41 gives
    // 42, none gives 1. The bodies of one file get successive numbers because each header is
    // posted before the next body is read here. The condition ?1 = ?1 is always true and lets both
    // statements take the same single parameter.
    const long long progressivo =
        1 + primo(c,
                  !o.numerazioneUnica
                      ? "select max(ProgressivoCarico) from fattura where Carico <> 0 and Storico = 0 and FattNota = ?1"
                      : "select max(ProgressivoCarico) from fattura where Carico <> 0 and Storico = 0 and ?1 = ?1",
                  {static_cast<long long>(nota ? 1 : 0)})
                .value_or(0);
    // Read from the table again for the header's first payment method; the update after the search
    // of the methods replaces it.
    const long long pagamentoFornitore =
        fornitore.id ? primo(c, "select Pagamento_ID from Fornitor where Id = ?1", {fornitore.id}).value_or(0) : 0;
    Scrittura testata(c, "fattura", "ID");
    // The check on esistente matters: setting a value would open a new row in the table. The date
    // of the reference is kept even when the invoice was not found, its number only when it was.
    if (nota && primoRiferimento && !esistente) {
        testata("NCFattIDRif", db::Value(primoRiferimento->id))("NCFattDataRif", data(primoRiferimento->data));
        if (primoRiferimento->id)
            testata("NCFattNumRifCarico", db::Value(primoRiferimento->numero));
    }
    if (!esistente) {
        testata("Fornitore_ID", db::Value(fornitore.id))("Fornitore", db::Value(primi(nomeMittente, 80)))(
            "Num", db::Value(1LL));
        if (b.ritenuta > 0) testata("RitAccontoAziende", db::Value(true))("RitenutaAcconto", db::Value(cent(b.ritenuta)));
        testata("ProgressivoCarico", db::Value(progressivo))("Storico", db::Value(false))("FattNota", db::Value(nota))(
            "Carico", db::Value(true))("ImportatoXml", db::Value(true))("NumeroCarico", db::Value(b.numero))(
            "Data", db::Value(*b.data))("DataRegistrazione", db::Value(oggi))(
            "ModPagamento_Id", db::Value(fornitore.id && pagamentoFornitore ? pagamentoFornitore : o.pagamentoCarico));
    }
    // The key that lines, instalments and totals refer to, whether the header is new or was
    // already there.
    long long documento = esistente;
    if (!esistente) {
        // Must come before the lines and the instalments, which store this key.
        documento = testata.posta();
        esito.documenti.push_back(documento);
    }

    // Lines, staged then written; the VAT row of each found or added.
    {
        Scrittura lavoro(c, "TempXml_FatturaRighe", "Id");
        // Lines of credit notes live in a table of their own, where some columns have other names;
        // the choices on nota below follow from this.
        Scrittura righe(c, nota ? "NotaCreditoCaricoRighe" : "Movimenti", nota ? "IDX" : "ID");
        // npos makes primi() return the whole text, so a credit note keeps the full description
        // while an invoice line stops at 255 characters. The work row is cut at 255 in both cases.
        const std::size_t lunghezza = nota ? std::string::npos : 255;
        for (std::size_t i = 0; i < b.righe.size(); ++i) {
            const RigaRicevuta& r = b.righe[i];
            // Runs for a duplicate as well, since the work row needs the key; a missing VAT row
            // may therefore be added even then.
            const long long iva = ivaDi(c, r, o);
            const std::string descrizione = primi(r.descrizione, lunghezza);
            // primi() returns a prefix, so fewer bytes mean that something was cut. A line without
            // its own number is named by its position, from 1.
            if (!esistente && descrizione.size() < r.descrizione.size())
                esito.avvisi.push_back(chi + ", riga " + std::to_string(r.numeroRiga.value_or(i + 1)) +
                                       ": descrizione accorciata a 255 caratteri");
            long long articolo = 0;
            // A line without a code is not searched, otherwise it could match an article whose
            // code is empty. 0 means no article.
            if (!r.codiceArticolo.empty())
                articolo = primo(c, "select Id from prezziar where Codice = ?1 order by Annullato, Id", {r.codiceArticolo})
                               .value_or(0);
            lavoro("Fornitore_ID", db::Value(fornitore.id))("Valido", db::Value(true))(
                "NomeComputer", db::Value(postazione))("Descrizione", db::Value(primi(r.descrizione, 255)))(
                "Quantita", db::Value(r.quantita))("UnitaMisura", db::Value(r.unitaMisura))(
                "PrezzoUnitario", db::Value(r.prezzoUnitario))("Sconto_1", db::Value(r.sconti[0]))(
                "Sconto_2", db::Value(r.sconti[1]))("Sconto_3", db::Value(r.sconti[2]))("Sconto_4", db::Value(r.sconti[3]))(
                "AggiornaQuantita", db::Value(true))("RitenutaAcconto", db::Value(r.ritenuta))(
                "NaturaEsclusioneIva", db::Value(r.natura))("RiferimentoAmministrazione", db::Value(r.riferimentoAmministrazione))(
                "AltriDatiGestionali", db::Value(r.altriDatiGestionali))("AliquotaIVA_ID", db::Value(iva))(
                "Prezziar_Id", db::Value(articolo))("CodiceValore", db::Value(r.codiceArticolo));
            // Values the file does not give are left unset in the work row, which keeps them apart
            // from a true 0; the document line below takes 0 instead.
            if (r.numeroRiga) lavoro("NumeroRiga", db::Value(*r.numeroRiga));
            if (r.totaleImponibile) lavoro("TotaleImponibile", db::Value(*r.totaleImponibile));
            if (r.aliquotaIva) lavoro("AliquotaIVA", db::Value(*r.aliquotaIva));
            lavoro.posta();
            if (esistente) continue;

            // The line's total with tax comes from these two: 10.50 at 22 gives 10.50 * 1.22 =
            // 12.81, rounded to the cent.
            const double imponibile = r.totaleImponibile.value_or(0);
            const double aliquota = r.aliquotaIva.value_or(0);
            righe("Articolo_ID", db::Value(articolo))("Um", db::Value(r.quantita))("Data", db::Value(oggi))(
                "Storico", db::Value(false))("Descrizione", db::Value(descrizione))(
                "ValoreUnitario", db::Value(r.prezzoUnitario))("Codice", db::Value(r.codiceArticolo))(
                "Sconto", db::Value(r.sconti[0]))("Sconto2", db::Value(r.sconti[1]))("Sconto3", db::Value(r.sconti[2]))(
                "Sconto4", db::Value(r.sconti[3]))("AliquotaIva", db::Value(aliquota))(
                "TotaleImponibile", db::Value(imponibile))(
                nota ? "ValoreTotale" : "PrezzoCompleto", db::Value(cent(imponibile * (1 + aliquota / 100))))(
                nota ? "NotaCredito_ID" : "Fattura_ID", db::Value(documento))(nota ? "Iva_Id" : "Iva_ID", db::Value(iva))(
                "TipoRiga", db::Value(std::string("A")))(
                "ContabilitaConti_ID", db::Value(nota ? o.contoNote : o.contoFatture))("Fatturato", db::Value(false))(
                "ImportatoXml", db::Value(true));
            if (r.numeroRiga) righe("NumeroRiga", db::Value(*r.numeroRiga));
            righe.posta();
        }
    }

    // Payments: each method matched by its code and number of instalments, else the supplier's, else the default.
    std::map<std::string, long long> metodi;
    // Instalments counted by method code: two with MP05 and one with MP12 give MP05 2 and MP12 1.
    std::map<std::string, int> perModalita;
    for (const PagamentoRicevuto& p : b.pagamenti) ++perModalita[p.modalita];
    // With several methods matched the last one in code order stays, as the map is walked sorted.
    long long metodoDocumento = 0;
    for (const auto& [modalita, quante] : perModalita) {
        // TP01 is payment by instalments: the method must then have exactly that number of them.
        // With other conditions a method that states no number fits too, so a single payment
        // matches a count of 1, 0 or NULL.
        const bool rate = !b.pagamenti.empty() && b.pagamenti.front().condizioni == "TP01";
        std::optional<long long> id = primo(
            c,
            "select Id from ModPagamento where PA_ModalitaPagamento_Codice = ?1 and (NumeroScadenze = ?2 or "
            "(?3 = 0 and coalesce(NumeroScadenze, 0) = 0)) order by Annullato, Id",
            {modalita, static_cast<long long>(quante), static_cast<long long>(rate ? 1 : 0)});
        if (id) {
            metodi[modalita] = *id;
            metodoDocumento = *id;
        }
    }
    // Taken from the supplier as it was found, else from the options; used for the codes without a
    // match and, when none matched, for the document.
    const long long ripiego = fornitore.pagamento > 0 ? fornitore.pagamento : o.pagamentoCarico;
    if (!metodoDocumento) metodoDocumento = ripiego;
    // Runs also when the file has no payments, and then sets the fallback.
    if (!esistente) esegui(c, "update fattura set ModPagamento_Id = ?1 where ID = ?2", {metodoDocumento, documento});
    {
        Scrittura lavoro(c, "TempXml_Pagamenti", "Id");
        Scrittura rate(c, "FatturaScadenze", "Id");
        int numero = 0;
        for (const PagamentoRicevuto& p : b.pagamenti) {
            const auto trovato = metodi.find(p.modalita);
            const long long metodo = trovato == metodi.end() ? ripiego : trovato->second;
            lavoro("CondizioniPagamento", db::Value(p.condizioni))("Beneficiario", db::Value(p.beneficiario))(
                "ModalitaPagamento", db::Value(p.modalita))("ModPagamento_ID", db::Value(metodo))(
                "DataRiferimentoTerminiPagamento", data(p.dataRiferimento))("DataScadenzaPagamento", data(p.scadenza))(
                "IstitutoFinanziario", db::Value(p.istituto))("IBAN", db::Value(p.iban))(
                "CodicePagamento", db::Value(p.codice))("Fattura_Id", db::Value(documento))("Valido", db::Value(true))(
                "Fornitore_ID", db::Value(fornitore.id))("NomeComputer", db::Value(postazione));
            if (p.giorni) lavoro("GiorniTerminiPagamento", db::Value(*p.giorni));
            if (p.importo) lavoro("ImportoPagamento", db::Value(*p.importo));
            lavoro.posta();
            // A duplicate stops here: its payment is staged, its stored instalments are not
            // touched.
            if (esistente) continue;
            ++numero;
            // The instalment is written all the same, with a default DateTime as its due date, so
            // the user is told which one it is.
            if (!p.scadenza)
                esito.avvisi.push_back(chi + ": la rata " + std::to_string(numero) + " non ha la data di scadenza");
            std::string operazione;
            // The method's description is copied into the instalment, up to 200 characters;
            // without a method it stays empty.
            if (metodo) {
                db::Query q(&c);
                q.sql.setText("select Descrizione from ModPagamento where Id = " + std::to_string(metodo));
                q.open();
                if (!q.isEmpty()) operazione = primi(q.fields(0).asString(), 200);
            }
            // Tipo tells the instalments of credit notes, "B", from those of invoices, "C". A
            // missing amount is stored as 0.
            rate("Numero", db::Value(static_cast<long long>(numero)))("Fattura_ID", db::Value(documento))(
                "Tipo", db::Value(std::string(nota ? "B" : "C")))("Pagato", db::Value(false))(
                "Operazione", db::Value(operazione))("DataScadenza", p.scadenza ? db::Value(*p.scadenza)
                                                                                : db::Value(os::DateTime()))(
                "ModPagamento_Id", db::Value(metodo))("Importo", db::Value(p.importo.value_or(0)))(
                "Dettagli", db::Value(p.codice))("Fornitore_id", db::Value(fornitore.id));
            rate.posta();
        }
    }

    // A duplicate keeps its stored totals. For a new document the call below must follow the
    // posting of all its lines, because it works from the stored ones.
    if (esistente) return;
    // The totals from the stored lines, the purchase documents' own; the instalments stay as the file gave them.
    const purchases::TotaliCarico t = purchases::ScriviTotaliCarico(
        c, documento, nota ? purchases::TipoAcquisto::NotaCredito : purchases::TipoAcquisto::Fattura);
    // Compared below with a margin of half a cent, which absorbs the noise of doubles: 122.00
    // declared against 122.00 is silent, 124.00 brings the warning. A file that declares no total
    // is not compared.
    const double imponibile = t.totImponibile, imposta = t.totImposta;
    // What the lines do not carry (a pension fund, a stamp, a rounding) is said, not added.
    if (b.importoTotale && std::fabs(*b.importoTotale - (imponibile + imposta)) >= 0.005)
        esito.avvisi.push_back(chi + ": il totale del file (" + euro(*b.importoTotale) +
                               ") differisce da quello delle righe (" + euro(imponibile + imposta) + ")");
}

}  // namespace

std::string DescrizioneNatura(const std::string& natura) {
    static const std::map<std::string, std::string> testi = {
        {"N1", "escluse ex art. 15"},
        {"N2", "non soggette"},
        {"N2.1", "non soggette ad IVA ai sensi degli artt. da 7 a 7-septies del DPR 633/72"},
        {"N2.2", "non soggette - altri casi"},
        {"N3", "non imponibili"},
        {"N3.1", "non imponibili - esportazioni"},
        {"N3.2", "non imponibili - cessioni intracomunitarie"},
        {"N3.3", "non imponibili - cessioni verso San Marino"},
        {"N3.4", "non imponibili - operazioni assimilate alle cessioni all'esportazione"},
        {"N3.5", "non imponibili - a seguito di dichiarazioni d'intento"},
        {"N3.6", "non imponibili - altre operazioni che non concorrono alla formazione del plafond"},
        {"N4", "esenti"},
        {"N5", "regime del margine / IVA non esposta in fattura"},
        {"N6", "inversione contabile"},
        {"N6.1", "inversione contabile - cessione di rottami e altri materiali di recupero"},
        {"N6.2", "inversione contabile - cessione di oro e argento puro"},
        {"N6.3", "inversione contabile - subappalto nel settore edile"},
        {"N6.4", "inversione contabile - cessione di fabbricati"},
        {"N6.5", "inversione contabile - cessione di telefoni cellulari"},
        {"N6.6", "inversione contabile - cessione di prodotti elettronici"},
        {"N6.7", "inversione contabile - prestazioni comparto edile e settori connessi"},
        {"N6.8", "inversione contabile - operazioni settore energetico"},
        {"N6.9", "inversione contabile - altri casi"},
        {"N7", "IVA assolta in altro stato UE (vendite a distanza ex art. 40 c. 3 e 4 e art. 41 c. 1 lett. b,  DL "
               "331/93; prestazione di servizi di telecomunicazioni, tele-radiodiffusione ed elettronici ex art. "
               "7-sexies lett. f, g, art. 74-sexies DPR 633/72)"}};
    // The search ignores case, so "n3.1" finds N3.1. An unknown or empty code gives an empty text,
    // which ivaDi() then stores as the description.
    const auto it = testi.find(maiuscolo(natura));
    return it == testi.end() ? "" : it->second;
}

EsitoImportazione ImportaFileRicevuto(db::Connection& c, const FileRicevuto& file, const std::string& postazione,
                                      const std::function<bool(const std::string&)>& chiedi) {
    EsitoImportazione esito;
    try {
        // One transaction for the whole file: if a later body throws, the commit is not reached
        // for the earlier ones either.
        db::Transaction t(c);
        const Opzioni o = leggiOpzioni(c);
        Fornitore f;
        std::string nomeMittente;
        // Without the transmission data or the sender there is no supplier search and no question;
        // the bodies then go in with supplier 0 and an empty name.
        if (file.haTrasmissione && file.haCedente) {
            nomeMittente = file.mittente.ragioneSociale();
            f = fornitore(c, file.mittente, o);
            // The user is asked only when the file does not match the company, and while the
            // transaction is still open. The supplier comes first because its changes are kept
            // whatever the answer.
            if (!indirizzatoAllaDitta(c, file) && !chiedi(DomandaNonIndirizzato)) {
                // The supplier's changes are kept, as a user would expect after reading the question.
                t.commit();
                // A refusal counts as success: the supplier is committed, no body is written, and
                // fermatoDallUtente tells the two outcomes apart.
                esito.riuscito = true;
                esito.fermatoDallUtente = true;
                esito.fornitoreId = f.id;
                return esito;
            }
        }
        esito.fornitoreId = f.id;
        for (std::size_t i = 0; i < file.corpi.size(); ++i)
            corpo(c, file.corpi[i], i, f, nomeMittente, o, postazione, esito);
        t.commit();
        esito.riuscito = true;
    } catch (const std::exception& e) {
        // Reset first, so that keys and warnings of documents that were not committed do not reach
        // the caller; the error text is all that remains.
        esito = EsitoImportazione{};
        esito.errore = e.what();
    }
    return esito;
}

// A failure shows just its reason. Otherwise the warnings follow in the order they arose, one to a
// row; with none the closing phrase stands alone.
std::string MessaggioFinale(const EsitoImportazione& esito) {
    std::string s = TermineImportazione;
    if (!esito.riuscito) return s + "\nNessun documento importato: " + esito.errore;
    for (const std::string& a : esito.avvisi) s += "\n" + a;
    return s;
}

}  // namespace einvoice
