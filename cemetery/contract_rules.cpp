/*
 * Holds the contract rules that work on the archive without a form: numbering, deletion, closed
 * state, list filter, quick searches and missing payments. Functions that write several tables or
 * rows do so in one transaction. Box texts are turned into conditions, and a wrong one comes back
 * as a message with the box it belongs to instead of a statement. The list filter's condition has
 * the form that the quick search takes in as its starting point. The missing payments are worked
 * out in memory from rows read in one query, then stored per computer.
 */
#include "cemetery/contract_rules.h"

#include <algorithm>
#include <map>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/os/format.h"
#include "shared/date_box.h"
#include "shared/line_helpers.h"
#include "shared/record_persistence.h"
#include "shared/text_helpers.h"

namespace cemetery {

namespace {

std::string n(long long v) { return std::to_string(v); }

// The first column of the statement's first row, its ":Nome" parameters bound; null when it returns none.
db::Value primoValore(db::Connection& c, const std::string& sql, const db::Parameters& valori = {}) {
    db::Query q(&c);
    q.sql.setText(sql);
    q.parameters = valori;
    q.open();
    // A max() over an empty table gives one row holding null, so callers must test for null even
    // when a row came back.
    return q.isEmpty() ? db::Value() : q.fields(0).value();
}

// Conditions joined with " and ".
void aggiungi(std::string& testo, const std::string& condizione) {
    // Nothing is bracketed here, so a condition that contains "or" must arrive already in
    // brackets.
    if (!testo.empty()) testo += " and ";
    testo += condizione;
}

// The date box as a day/month/year date; nullopt when it is not a whole date. `errore` is set for a date typed
// to its end that does not exist; a date still missing positions (a two-digit year) is simply not used.
std::optional<std::string> dataCompleta(const std::string& casella, std::string& errore) {
    // `errore` is written only for a date that cannot exist, so callers pass it in empty and test
    // it before they look at the result; nullopt alone means the box sets no limit.
    const LetturaData d = LeggiCasellaData(casella);
    if (d.stato == StatoData::NonValida) errore = MessaggioDataErrata(d);
    if (d.stato != StatoData::Completa) return std::nullopt;
    return d.testo;
}

// The last moment of a day, so that "up to" a date takes in the whole of it.
const char* const fineGiorno = " 23.59.59";
os::DateTime fineDelGiorno(os::DateTime giorno) {
    // A time already in the argument is dropped: 05/03/2024 10:30 becomes 05/03/2024 23:59:59.
    const os::DateParts p = os::decode(giorno);
    return os::encodeDateTime(p.year, p.month, p.day, 23, 59, 59);
}

bool soloCifre(const std::string& s) {
    // The empty test is needed because all_of is true on an empty string.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// --- Numbers

long long ProssimoNumeroContratto(db::Connection& c) {
    const db::Value contratti = primoValore(c, "SELECT max(Numero) as cont from ContrattiTestata");
    const db::Value dati = primoValore(c, "SELECT max(UltimoNumero) as cont from ContrattiNumerazione");
    // The higher of the two sources wins: contracts up to 120 and a stored 125 give 126, so a
    // registered number is not given again after its contract is deleted. With both empty the
    // first number is 1. This only reads; RegistraNumeroContratto does the recording.
    return std::max(contratti.isNull() ? 0 : contratti.asInteger(), dati.isNull() ? 0 : dati.asInteger()) + 1;
}

void RegistraNumeroContratto(db::Connection& c, long long numero) {
    if (primoValore(c, "SELECT count(*) FROM ContrattiNumerazione").asInteger() == 0) {
        c.execute("INSERT INTO ContrattiNumerazione (UltimoNumero) VALUES (:numero)", {{"numero", numero}});
        return;
    }
    // The stored number can only rise: registering 118 over 125 changes nothing. Null has its own
    // test because a comparison with null is never true.
    c.execute("UPDATE ContrattiNumerazione SET UltimoNumero = :numero WHERE UltimoNumero is null or "
              "UltimoNumero < :numero",
              {{"numero", numero}});
}

int AnnoRicevuta(const db::Value& dataRicevuta, int annoCorrente) {
    // A receipt already dated is numbered in its own year: one of 30/12/2023 belongs to 2023 even
    // when the current year is 2024.
    if (dataRicevuta.isNull()) return annoCorrente;
    return os::decode(dataRicevuta.asDateTime()).year;
}

long long ProssimoNumeroRicevuta(db::Connection& c, int anno) {
    // Numbers start again each year: if the highest among the receipts dated in 2024 is 14 the
    // next is 15, and a year without receipts starts at 1. The upper limit is the end of 31
    // December, so a receipt with a time on that day still counts.
    const db::Value massimo =
        primoValore(c, "SELECT max(NumeroRicevuta) as Nume from ContrattiTestata where DataRicevuta>=:dal and "
                       "DataRicevuta<=:al",
                    {{"dal", os::encodeDate(anno, 1, 1)}, {"al", fineDelGiorno(os::encodeDate(anno, 12, 31))}});
    return (massimo.isNull() ? 0 : massimo.asInteger()) + 1;
}

// --- Delete

EliminazioneContratto EliminaContratto(db::Connection& c, long long id) {
    EliminazioneContratto esito;
    const db::Parameters testata{{"testata", id}};
    db::Transaction t(c);
    // An invoice keeps links to the rows it billed: those rows, and so the contract, stay.
    const std::string righe = "SELECT IDX FROM ContrattiRighe WHERE Testata_ID = :testata";
    // A billed row can be known from its own Fattura_ID, from FatturaContrattiRighe or from
    // fattdett. The sum may count a row more than once, which does no harm because only zero or
    // more than zero matters.
    const long long fatturate =
        primoValore(c, "SELECT count(*) FROM ContrattiRighe WHERE Testata_ID = :testata AND Fattura_ID > 0", testata)
            .asInteger() +
        primoValore(c, "SELECT count(*) FROM FatturaContrattiRighe WHERE Contratto_Id = :testata OR Riga_ID IN (" +
                           righe + ")",
                    testata)
            .asInteger() +
        primoValore(c, "SELECT count(*) FROM fattdett WHERE ContrattoRiga_ID IN (" + righe + ")", testata).asInteger();
    if (fatturate > 0) {
        esito.motivo = "Impossibile eliminare il Contratto: alcune righe risultano fatturate.";
        // Leaves before the first write, with the reason for the caller to show.
        return esito;
    }
    // The rows have to be read before they are deleted, because their quantities are what goes
    // back to stock.
    db::Query q(&c);
    q.sql.setText("SELECT Articolo_ID, TipoRiga, Um FROM ContrattiRighe WHERE Testata_ID = :testata");
    q.parameters = testata;
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        ++esito.righe;
        const long long articolo = q.fields(0).isNull() ? 0 : q.fields(0).asLargeInt();
        const double quantita = q.fields(2).isNull() ? 0 : q.fields(2).asFloat();
        // Rows without an article, with no quantity or of a type that does not move stock change
        // nothing in prezziar, yet they are already counted in esito.righe.
        if (articolo <= 0 || quantita == 0 || !MuoveGiacenza(q.fields(1).asString())) continue;
        // Nz makes a null stock count as 0, since null plus a quantity would stay null. An article
        // that is not found updates no record: it is not counted and the deletion goes on.
        if (c.execute("UPDATE prezziar SET Giacenza = Nz(Giacenza, 0) + (:variazione) WHERE Id = :articolo",
                      {{"variazione", MovimentoGiacenza(GiacenzaInEntrata, quantita)}, {"articolo", articolo}}) > 0)
            ++esito.articoliMossi;
    }
    q.close();
    // Rows and deceased links go before the header they point to, so no step leaves them without
    // their contract.
    c.execute("DELETE FROM ContrattiRighe WHERE Testata_ID = :testata", testata);
    c.execute("DELETE FROM ContrattiDefunti WHERE Testata_ID = :testata", testata);
    c.execute("DELETE FROM ContrattiTestata WHERE Id = :testata", testata);
    t.commit();
    esito.eliminato = true;
    return esito;
}

// --- Closed state

bool ChiusoDaRighe(const std::vector<db::Value>& chiusiDelleRighe) {
    // A null mark counts as open, so one such row keeps the contract open. With no rows at all the
    // result is true.
    return std::all_of(chiusiDelleRighe.begin(), chiusiDelleRighe.end(),
                       [](const db::Value& v) { return !v.isNull() && v.asBoolean(); });
}

bool ChiusoInArchivio(db::Connection& c, long long id) {
    db::Query q(&c);
    // The marks come from the archive and not from an open row table, so an edit still unsaved has
    // no effect on the result.
    q.sql.setText("SELECT Chiuso FROM ContrattiRighe WHERE Testata_ID = :testata");
    q.bind("testata", id);
    q.open();
    std::vector<db::Value> chiusi;
    for (q.first(); !q.eof(); q.next()) chiusi.push_back(q.fields(0).value());
    return ChiusoDaRighe(chiusi);
}

bool AggiornaChiusuraContratto(db::Query& testata) {
    // False is returned both for an open contract and when there is no current contract to update.
    if (!testata.active() || testata.isEmpty()) return false;
    const db::Field& id = testata.fieldByName("Id");
    if (id.isNull()) return false;
    // The row changes must be saved before this call, because the state is read back through a
    // separate query on the header's own connection.
    const bool chiuso = ChiusoInArchivio(*testata.connection(), id.asLargeInt());
    testata.edit();
    testata.fieldByName("Chiuso").setAsBoolean(chiuso);
    SalvaRecord(testata, "Id");
    return chiuso;
}

// --- The contract list's filter

CondizioniContratti CondizioniDelFiltro(const FiltroContratti& f) {
    // Two texts grow side by side: `filtro` uses bare column names and `condizione` names the
    // table, so that it can stand in a statement with joins. Each criterion must be added to both
    // or they would select different contracts.
    CondizioniContratti r;
    const struct {
        const std::string& casella;
        const char *filtro, *condizione, *fine;
        CasellaContratti quale;
    } date[] = {{f.dallaData, "Data >= #", "ContrattiTestata.Data >= #", "", CasellaContratti::DallaData},
                {f.allaData, "Data <= #", "ContrattiTestata.Data <= #", fineGiorno, CasellaContratti::AllaData}};
    for (const auto& d : date) {
        std::string errore;
        const std::optional<std::string> data = dataCompleta(d.casella, errore);
        // The result returned is a new one, so conditions gathered from an earlier box are not
        // handed on with the error.
        if (!errore.empty()) return {.messaggio = errore, .casella = d.quale};
        if (!data) continue;
        // From 05/03/2024 the filter gets "Data >= #05/03/2024#", while the condition takes the
        // date as DataPerSql writes it.
        aggiungi(r.filtro, d.filtro + *data + d.fine + "#");
        aggiungi(r.condizione, d.condizione + DataPerSql(*data) + d.fine + "#");
    }
    // An empty box and "*" both mean any number.
    if (!f.numero.empty() && f.numero != "*") {
        const std::optional<long long> numero = os::strToInt64(f.numero);
        if (!numero)
            return {.messaggio = "Attenzione il numero " + f.numero + " non è valido",
                    .casella = CasellaContratti::Numero};
        // The parsed number is written, not the text typed.
        aggiungi(r.filtro, "Numero = " + n(*numero));
        aggiungi(r.condizione, "ContrattiTestata.Numero = " + n(*numero));
    }
    if (f.cliente) {
        aggiungi(r.filtro, "Cliente_ID = " + n(*f.cliente));
        aggiungi(r.condizione, "ContrattiTestata.Cliente_ID = " + n(*f.cliente));
    }
    if (f.defunto) {
        if (f.contrattiDelDefunto.empty()) {
            // A deceased without contracts must give an empty list. Adding no condition would show
            // every contract the other boxes allow, so both texts are replaced by one on Id -1.
            r.filtro = "id = -1";
            r.condizione = "ContrattiTestata.Id = -1";
            return r;
        }
        std::string filtro, condizione;
        for (long long id : f.contrattiDelDefunto) {
            filtro += (filtro.empty() ? "id = " : " or id = ") + n(id);
            condizione += (condizione.empty() ? "ContrattiTestata.Id = " : " or ContrattiTestata.Id = ") + n(id);
        }
        // "and" binds tighter than "or": without brackets "Numero = 5 and id = 3 or id = 8" would
        // let contract 8 in whatever its number. A single id needs none.
        if (f.contrattiDelDefunto.size() > 1) {
            filtro = "(" + filtro + ")";
            condizione = "(" + condizione + ")";
        }
        aggiungi(r.filtro, filtro);
        aggiungi(r.condizione, condizione);
    }
    return r;
}

std::vector<long long> ContrattiDelDefunto(db::Connection& c, long long defunto) {
    db::Query q(&c);
    // The inner join leaves out links whose contract no longer exists. An empty result is what
    // CondizioniDelFiltro turns into a condition on Id -1.
    q.sql.setText("SELECT ContrattiTestata.Id as Ide FROM ContrattiDefunti INNER JOIN ContrattiTestata ON "
                  "ContrattiDefunti.Testata_ID = ContrattiTestata.Id where ContrattiDefunti.Defunto_ID=:defunto");
    q.bind("defunto", defunto);
    q.open();
    std::vector<long long> ids;
    for (q.first(); !q.eof(); q.next()) ids.push_back(q.fields(0).asLargeInt());
    return ids;
}

// --- Quick searches

StatementRicerca SqlRicercheVeloci(const RicercaVeloce& r) {
    // Starting from a condition lets each later part begin with " and ". The list's condition goes
    // in without brackets of its own, so any "or" inside it must already be bracketed, as
    // CondizioniDelFiltro does.
    std::string where = "Where ContrattiTestata.Id>0";
    if (!r.condizioneContratti.empty()) where += " and " + r.condizioneContratti;
    db::Parameters parametri;
    // The words typed, anywhere in the column, "*" the user's wildcard; bound, never written into the statement.
    const auto contiene = [&](const std::string& testo, const char* colonna, const char* nome) {
        if (testo.empty() || testo == "*") return;
        // "tomba*nord" becomes "%tomba%nord%", which finds both words in that order with anything
        // around them.
        std::string modello = "%";
        for (char ch : testo) modello += ch == '*' ? '%' : ch;
        where += std::string(" and ") + colonna + " like :" + nome;
        parametri.set(nome, modello + "%");
    };
    contiene(r.note, "ContrattiRighe.Note", "note");
    contiene(r.indirizzo, "Clienti.Via", "indirizzo");
    // A year not yet four characters long is ignored, like an incomplete date; four characters
    // that are not a year from 1000 to 9999 are refused with a message.
    if (r.anno.size() == 4) {
        if (!soloCifre(r.anno) || r.anno[0] == '0')
            return {.messaggio = "Attenzione l'anno " + r.anno + " non è valido", .casella = CasellaRicerca::Anno};
        const int anno = std::stoi(r.anno);
        where += " and ContrattiRighe.DataFinePeriodo >:inizioAnno and ContrattiRighe.DataFinePeriodo <=:fineAnno";
        // For 2024 the end of the period must come after 01/01/2024 00:00:00 and no later than
        // 31/12/2024 23:59:59.
        parametri.set("inizioAnno", os::encodeDate(anno, 1, 1));
        parametri.set("fineAnno", fineDelGiorno(os::encodeDate(anno, 12, 31)));
    }
    const struct {
        const std::string& casella;
        const char *condizione, *nome;
        bool finoA;
        CasellaRicerca quale;
    } date[] = {{r.dallaData, " and ContrattiRighe.DataPagamento >= :dalPagamento", "dalPagamento", false,
                 CasellaRicerca::DallaData},
                {r.allaData, " and ContrattiRighe.DataPagamento <= :alPagamento", "alPagamento", true,
                 CasellaRicerca::AllaData}};
    for (const auto& d : date) {
        std::string errore;
        const std::optional<std::string> data = dataCompleta(d.casella, errore);
        if (!errore.empty()) return {.messaggio = errore, .casella = d.quale};
        if (!data) continue;
        // The limits are bound as date values, so the text has to be converted. dataCompleta has
        // already accepted it, which is why a failure here throws instead of returning a message
        // for the box.
        const std::optional<os::DateTime> giorno = os::strToDate(*data);
        if (!giorno) throw db::ConversionError("'" + *data + "' non è una data valida");
        where += d.condizione;
        // The same day in both boxes finds that whole day, from 00:00:00 to 23:59:59. Once either
        // limit is set, rows without a payment date drop out, because null meets neither
        // comparison.
        parametri.set(d.nome, d.finoA ? fineDelGiorno(*giorno) : *giorno);
    }
    // Both joins are inner, so a row is found only if its contract and that contract's customer
    // exist. The brackets around the first join are needed by Access SQL when more than one table
    // is joined.
    return {.sql = "SELECT ContrattiTestata.Id, ContrattiRighe.Descrizione, ContrattiRighe.ValoreTotale, "
                   "ContrattiRighe.Chiuso, ContrattiRighe.Note, ContrattiRighe.DataInizioPeriodo, "
                   "ContrattiRighe.DataFinePeriodo, ContrattiRighe.DataPagamento, ContrattiRighe.Pagato, "
                   "ContrattiRighe.IDX, ContrattiTestata.Cliente, ContrattiTestata.Data, ContrattiTestata.Numero, "
                   "ContrattiTestata.Cliente_id, Clienti.Via FROM (ContrattiRighe INNER JOIN ContrattiTestata ON "
                   "ContrattiRighe.Testata_ID = ContrattiTestata.Id) INNER JOIN Clienti ON "
                   "ContrattiTestata.Cliente_id = Clienti.Id " + where,
            .parametri = parametri};
}

// --- Missing payments

std::vector<PagamentoMancante> PagamentiMancanti(const std::vector<RigaPagamento>& righe, int annoCorrente) {
    // Besides the latest payment, the highest contract number is kept for customers who have never
    // paid.
    struct Cliente {
        PagamentoMancante ultimo;
        long long numeroPiuAlto = 0;
    };
    std::vector<Cliente> clienti;
    // Maps a customer to a position in `clienti`. The vector keeps the order in which customers
    // first appear, which the map alone would lose, and positions stay valid when the vector
    // grows.
    std::map<long long, size_t> posto;
    for (const RigaPagamento& r : righe) {
        // clienti.size() is the position the new entry is about to take, so the push_back must
        // follow at once whenever the key is new.
        auto [dove, nuovo] = posto.try_emplace(r.cliente, clienti.size());
        if (nuovo) clienti.push_back({.ultimo = {.cliente = r.cliente}, .numeroPiuAlto = r.numeroContratto});
        Cliente& c = clienti[dove->second];
        // Done before undated rows are skipped, so that contracts without payments count too.
        c.numeroPiuAlto = std::max(c.numeroPiuAlto, r.numeroContratto);
        if (!r.dataPagamento) continue;
        PagamentoMancante& u = c.ultimo;
        // On equal dates the higher contract number wins: contracts 12 and 15 both paid on
        // 10/02/2023 give 15, whatever the order of the rows.
        if (!u.ultimaDataPagamento || *r.dataPagamento > *u.ultimaDataPagamento ||
            (*r.dataPagamento == *u.ultimaDataPagamento && r.numeroContratto > u.contrattoNumero)) {
            u.ultimaDataPagamento = r.dataPagamento;
            u.contrattoNumero = r.numeroContratto;
        }
    }
    std::vector<PagamentoMancante> mancanti;
    for (Cliente& c : clienti) {
        if (!c.ultimo.ultimaDataPagamento) {
            // With no payment to point to, the customer is listed under the highest contract
            // number and without a date.
            c.ultimo.contrattoNumero = c.numeroPiuAlto;
            mancanti.push_back(c.ultimo);
        } else if (os::decode(*c.ultimo.ultimaDataPagamento).year < annoCorrente) {
            // Only the year of the latest payment counts: with 2024 current, 31/12/2023 is listed
            // and 01/01/2024 is not.
            mancanti.push_back(c.ultimo);
        }
    }
    return mancanti;
}

int RegistraPagamentiMancanti(db::Connection& c, const std::string& nomeComputer, int annoCorrente) {
    // Clearing and refilling share one transaction, so the old list is replaced as a whole. Only
    // this computer's rows are removed; those of others stay.
    db::Transaction t(c);
    db::Query comando(&c);
    comando.sql.setText("DELETE FROM TempPagamentiMancanti WHERE NomeComputer = :computer");
    comando.bind("computer", nomeComputer);
    comando.execSQL();
    db::Query q(&c);
    // The left join keeps contracts that have no rows, with a null payment date, so their
    // customers can be listed. Cancelled customers are left out, and the order by name carries
    // through to the rows inserted; the Id keeps customers of the same name apart.
    q.sql.setText("SELECT ContrattiTestata.Cliente_ID, ContrattiTestata.Numero, ContrattiRighe.DataPagamento FROM "
                  "(ContrattiTestata INNER JOIN Clienti ON ContrattiTestata.Cliente_ID = Clienti.Id) LEFT JOIN "
                  "ContrattiRighe ON ContrattiRighe.Testata_ID = ContrattiTestata.Id WHERE Clienti.Annullato = false "
                  "ORDER BY Clienti.NominativoVisualizzato, Clienti.Id");
    q.open();
    std::vector<RigaPagamento> righe;
    for (q.first(); !q.eof(); q.next())
        righe.push_back({.cliente = q.fields(0).asLargeInt(),
                         .numeroContratto = q.fields(1).asLargeInt(),
                         .dataPagamento = q.fields(2).isNull() ? std::nullopt
                                                               : std::optional(q.fields(2).asDateTime())});
    q.close();
    const std::vector<PagamentoMancante> mancanti = PagamentiMancanti(righe, annoCorrente);
    comando.sql.setText("INSERT INTO TempPagamentiMancanti (Cliente_ID, UltimaDataPagamento, ContrattoNumero, "
                        "NomeComputer) VALUES (:cliente, :data, :numero, :computer)");
    for (const PagamentoMancante& m : mancanti) {
        comando.bind("cliente", m.cliente).bind("numero", m.contrattoNumero);
        // The time of day is dropped from the stored date, and a customer who never paid gets
        // null.
        comando.bind("data", m.ultimaDataPagamento ? db::Value(os::dateOf(*m.ultimaDataPagamento)) : db::Value());
        comando.execSQL();
    }
    t.commit();
    return static_cast<int>(mancanti.size());
}

}  // namespace cemetery
