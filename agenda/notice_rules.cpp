/*
 * Finds the customers a notice goes to and stores the chosen ones for a workstation.
 * ClientiPerAvvisi first reads the two date boxes and stops with a message if one is unusable. It
 * then builds one statement from keys, flags and dates, and sifts the rows read by province and
 * note in C++. RegistraClientiAvvisi is a separate step, run later with the ids the user kept.
 */
#include "agenda/notice_rules.h"

#include <cctype>
#include <cstdio>
#include <optional>

#include "platform/db/query.h"
#include "platform/os/datetime.h"
#include "shared/date_box.h"
#include "shared/text_helpers.h"

namespace agenda {

namespace {

std::string minuscolo(const std::string& testo) {
    std::string s = testo;
    // The cast is required: tolower has undefined behaviour for a negative char, which bytes above
    // 127 are where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A Jet date literal (#month/day/year#) of a day.
std::string dataJet(os::DateTime giorno) {
    const os::DateParts p = os::decode(giorno);
    // Month first: 5 March 2024 gives #3/5/2024#.
    return "#" + std::to_string(p.month) + "/" + std::to_string(p.day) + "/" + std::to_string(p.year) + "#";
}

// Three outcomes: no day and not errata is an empty box, a day is a good date, errata is a text
// that cannot be used.
struct Casella {
    std::optional<os::DateTime> giorno;
    bool errata = false;
};

Casella leggi(const std::string& testo, const char* nome, std::string& errore) {
    const LetturaData lettura = LeggiCasellaData(testo);
    Casella c;
    if (lettura.stato == StatoData::Vuota) return c;
    int g = 0, m = 0, a = 0;
    // A complete text must also name a real day: 31/02/2024 gives three numbers but fails
    // isValidDate and ends as errata.
    if (lettura.stato == StatoData::Completa && std::sscanf(lettura.testo.c_str(), "%d/%d/%d", &g, &m, &a) == 3 &&
        os::isValidDate(a, m, g)) {
        c.giorno = os::encodeDate(a, m, g);
        return c;
    }
    c.errata = true;
    // The first message is kept, so with two wrong boxes the user reads about the earlier one.
    if (errore.empty()) errore = std::string("Attenzione: ") + nome + " non è una data valida (" + lettura.testo + ")";
    return c;
}

// Compares t from i with m from j. After a wildcard it tries the rest of the pattern at each later
// position: for "abc" and "a*c", the "c" fails at 1 and matches at 2. A pattern that ends in a
// wildcard matches at once; otherwise the text must be used up too.
bool corrisponde(const std::string& t, size_t i, const std::string& m, size_t j) {
    while (j < m.size()) {
        if (m[j] == '*' || m[j] == '%') {
            while (j < m.size() && (m[j] == '*' || m[j] == '%')) ++j;
            if (j == m.size()) return true;
            for (size_t k = i; k <= t.size(); ++k)
                if (corrisponde(t, k, m, j)) return true;
            return false;
        }
        if (i >= t.size() || t[i] != m[j]) return false;
        ++i;
        ++j;
    }
    return i == t.size();
}

}  // namespace

bool CorrispondeModello(const std::string& testo, const std::string& modello) {
    return corrisponde(minuscolo(testo), 0, minuscolo(modello), 0);
}

EsitoAvvisi ClientiPerAvvisi(db::Connection& connessione, const FiltriAvvisi& f) {
    EsitoAvvisi esito;
    const Casella da = leggi(f.daData, "Da data scadenza", esito.errore);
    const Casella a = leggi(f.aData, "Alla data scadenza", esito.errore);
    if (da.errata || a.errata) return esito;

    // Instalments are joined in only when a filter needs them, so that customers without any are
    // still found otherwise. A date alone is enough, and then selects unpaid instalments.
    // "distinct" brings a customer with several matching instalments back to one row.
    const bool rate = f.pagamentoEffettuato || da.giorno || a.giorno;
    std::string sql =
        "SELECT distinct Clienti.NominativoVisualizzato, Clienti.CodFiscale, Clienti.Iva, Clienti.Id, "
        "Clienti.Provincia, Clienti.Note FROM Clienti";
    if (rate) sql += " INNER JOIN FatturaScadenze ON FatturaScadenze.Cliente_id = Clienti.Id";
    sql += " WHERE Clienti.Annullato=False";
    if (f.pagamento > 0) sql += " and Clienti.Pagamento_ID=" + std::to_string(f.pagamento);
    if (f.categoria > 0) sql += " and Clienti.Categoria_ID=" + std::to_string(f.categoria);
    if (f.comune > 0) sql += " and Clienti.Comune_id=" + std::to_string(f.comune);
    if (f.pubblicaAmministrazione) sql += " and Clienti.PubblicaAmministrazione=true";
    if (rate) {
        sql += f.pagamentoEffettuato
                   ? " and (FatturaScadenze.DataPagamento is not null or FatturaScadenze.DataPagamento>#01/01/2000#)"
                   : " and (FatturaScadenze.DataPagamento is null or FatturaScadenze.DataPagamento<#01/01/1900#)";
        // The last day is turned into "before the next day": with 31/12/2024 the condition is <
        // #1/1/2025#, so an instalment at 15:00 on the 31st is included.
        if (da.giorno) sql += " and FatturaScadenze.DataScadenza >=" + dataJet(*da.giorno);
        // The whole last day, whatever time its instalments carry.
        if (a.giorno) sql += " and FatturaScadenze.DataScadenza <" + dataJet(os::DateTime(a.giorno->value + 1));
    }
    sql += " ORDER BY Clienti.NominativoVisualizzato, Clienti.Id";

    db::Query q(&connessione);
    q.sql.setText(sql);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const std::string nominativo = q.fieldByName("NominativoVisualizzato").asString();
        if (nominativo.empty()) continue;
        if (!f.provincia.empty() && minuscolo(q.fieldByName("Provincia").asString()) != minuscolo(f.provincia))
            continue;
        // The added "*" makes the filter a beginning: "cli" becomes "cli*" and matches "Cliente
        // nuovo".
        if (!f.note.empty() && !CorrispondeModello(q.fieldByName("Note").asString(), f.note + "*")) continue;
        esito.clienti.push_back({q.fieldByName("Id").asLargeInt(), nominativo});
    }
    return esito;
}

void RegistraClientiAvvisi(db::Connection& connessione, const std::string& computer,
                           const std::vector<long long>& clienti) {
    db::Transaction transazione(connessione);
    // Only rows under this computer's name go, so other workstations keep their choice. The commit
    // comes last, after all inserts.
    connessione.execute("delete * from TempAvvisiClienti where NomeComputer = :computer", {{"computer", computer}});
    for (long long id : clienti)
        connessione.execute("insert into TempAvvisiClienti (NomeComputer, Cliente_ID) VALUES(:computer, :cliente)",
                            {{"computer", computer}, {"cliente", id}});
    transazione.commit();
}

}  // namespace agenda
