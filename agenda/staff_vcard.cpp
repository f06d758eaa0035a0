/*
 * Turns staff rows into vCard text and contacts back into staff rows. The import works in two
 * passes: the first matches each contact, asks the questions and records the steps; the second
 * carries them out inside one transaction. The counts come from the first pass, so they describe
 * the result only once the commit has succeeded. Export and import agree on the UID, which carries
 * the member's Id, and on the fields used for each column.
 */
#include "agenda/staff_vcard.h"

#include <cctype>

#include "platform/db/query.h"

namespace agenda {

namespace {

using C = ContattoVCard;

std::string minuscolo(std::string testo) {
    // std::tolower is undefined for negative values, which a plain char can hold for accented
    // letters, hence the cast.
    for (char& c : testo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return testo;
}

// The key of the member whose column holds exactly this text, compared in memory so that no text of the file
// reaches a statement.
std::optional<long long> cercaPerTesto(db::Connection& connessione, const std::string& sql, const char* colonna,
                                       const std::string& testo) {
    db::Query q(&connessione);
    q.sql.setText(sql);
    q.open();
    // The first match in the statement's order wins, so the caller's "order by" decides between
    // duplicates. The key must be the first selected column.
    for (q.first(); !q.eof(); q.next())
        if (q.fieldByName(colonna).asString() == testo) return q.fields(0).asLargeInt();
    return std::nullopt;
}

std::optional<long long> esiste(db::Connection& connessione, long long id) {
    db::Query q(&connessione);
    q.sql.setText("select Id from Personale where Id = " + std::to_string(id));
    q.open();
    if (q.isEmpty()) return std::nullopt;
    return id;
}

void copia(db::Query& riga, const char* colonna, const std::string& valore) {
    // An empty field leaves the column alone, so a card without a phone number does not erase the
    // one on file.
    if (!valore.empty()) riga.fieldByName(colonna).setAsString(valore);
}

}  // namespace

std::string EsportaPersonale(db::Connection& connessione, const std::vector<long long>& ids) {
    std::string testo;
    for (long long id : ids) {
        db::Query riga(&connessione);
        // The left join keeps members who have no town; an inner join would drop them from the
        // export.
        riga.sql.setText(
            "SELECT Personale.Personale, Personale.Tel, Personale.Cell, Personale.Email, Personale.Indirizzo, "
            "Personale.Numero, Personale.Fax, Personale.Note, Personale.Id AS Ide, Comuni.Comune, Comuni.CAP FROM "
            "Personale LEFT JOIN Comuni ON Personale.Comune_Id = Comuni.ID where Personale.Id = " +
            std::to_string(id));
        riga.open();
        if (riga.isEmpty()) continue;
        C c;
        auto da = [&](const char* colonna, int campo) {
            const std::string valore = riga.fieldByName(colonna).asString();
            if (!valore.empty()) c[campo] = valore;
        };
        // The full name goes into the family name field and the given name stays empty, so
        // NomePersonaleDaContatto gives back the same text.
        da("Personale", C::Cognome);
        da("Tel", C::TelefonoCasa1);
        da("Cell", C::CellulareCasa1);
        da("Email", C::EmailCasa1);
        da("Indirizzo", C::ViaCasa);
        da("Numero", C::NumeroCasa);
        da("Comune", C::LocalitaCasa);
        da("CAP", C::Indirizzo5Casa);
        da("Fax", C::FaxCasa);
        da("Note", C::Note);
        const long long ide = riga.fieldByName("Ide").asLargeInt();
        if (ide > 0) c[C::Uid] = PrefissoUidPersonale + std::to_string(ide);
        testo += EsportaVCard(c);
    }
    return testo;
}

std::optional<long long> ChiavePersonaleDaUid(const std::string& uid) {
    std::string testo = minuscolo(uid);
    const std::string prefisso = minuscolo(PrefissoUidPersonale);
    if (testo.rfind(prefisso, 0) == 0) testo = testo.substr(prefisso.size());
    // Eighteen digits always fit a long long, whose maximum has nineteen, so std::stoll cannot
    // overflow. "TUMBRISOP42" and "42" both give 42.
    if (testo.empty() || testo.size() > 18) return std::nullopt;
    for (char c : testo)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoll(testo);
}

std::string NomePersonaleDaContatto(const ContattoVCard& c) {
    return c[C::Cognome] + (c[C::Nome].empty() ? "" : " " + c[C::Nome]);
}

std::string TestoRiepilogoPersonale(const RiepilogoPersonale& r) {
    return "Importazione terminata.\nPersonale aggiunto: " + std::to_string(r.aggiunti) +
           "\nPersonale aggiornato: " + std::to_string(r.aggiornati) + "\nPersonale saltato: " +
           std::to_string(r.saltati);
}

RiepilogoPersonale ImportaPersonale(db::Connection& connessione, const std::vector<ContattoVCard>& contatti,
                                    int azione, const SaltaPersonale& salta) {
    // One planned write. `contatto` points into the caller's vector, which must stay unchanged
    // until the import ends.
    struct Passo {
        const ContattoVCard* contatto;
        std::optional<long long> riga;  // the member to update; none: a new member
        int nuova = -1;                 // or the new member of an earlier card of the same file
    };
    std::vector<Passo> passi;
    std::vector<std::pair<std::string, int>> nuovi;  // the name of each new member, and its step
    RiepilogoPersonale r;
    for (const ContattoVCard& c : contatti) {
        // Contacts without a family name enter none of the three counts.
        if (c[C::Cognome].empty()) continue;
        const std::string nome = NomePersonaleDaContatto(c);
        Passo passo{&c, std::nullopt};
        // A UID that names no number finds nobody by it; the contact is then matched by its name.
        const std::optional<long long> chiave = c[C::Uid].empty() ? std::nullopt : ChiavePersonaleDaUid(c[C::Uid]);
        // A numeric UID settles the match alone: if its member does not exist, the contact becomes
        // a new one, even when the name is already present.
        if (chiave)
            passo.riga = esiste(connessione, *chiave);
        else
            passo.riga = cercaPerTesto(connessione, "select Id, Personale from Personale order by Personale, Id",
                                       "Personale", nome);
        // Two cards for "Rossi Mario" without a usable UID and not yet in the archive give one
        // member: the first adds him, the second points to that step and is treated as an existing
        // member.
        if (!passo.riga && !chiave)
            for (const auto& [gia, indice] : nuovi)
                if (gia == nome) passo.nuova = indice;
        if (!passo.riga && passo.nuova < 0) {
            if (!chiave) nuovi.emplace_back(nome, static_cast<int>(passi.size()));
            passi.push_back(passo);
            ++r.aggiunti;
            continue;
        }
        // With `azione` 0 and no callback supplied, nothing is asked and the member is updated.
        if (azione == 1 || (azione == 0 && salta &&
                            salta("Il Personale :" + c[C::Cognome] + " " + c[C::Nome] +
                                  " e' già presente in archivio: Come si vuole procedere ? Salto il Personale ?"))) {
            ++r.saltati;
            continue;
        }
        passi.push_back(passo);
        ++r.aggiornati;
    }

    db::Transaction transazione(connessione);
    std::vector<long long> chiavi(passi.size(), 0);
    for (size_t i = 0; i < passi.size(); ++i) {
        const Passo& p = passi[i];
        const ContattoVCard& c = *p.contatto;
        // A step refers only to an earlier one, so its key is already filled in here. For a new
        // member, -1 is meant to find no row, which leads to the append.
        const long long chiave = p.riga ? *p.riga : p.nuova >= 0 ? chiavi[static_cast<size_t>(p.nuova)] : -1;
        db::Query riga(&connessione);
        riga.sql.setText("select * from Personale where Id = " + std::to_string(chiave));
        riga.open();
        const bool nuova = riga.isEmpty();
        if (nuova) {
            riga.append();
            riga.fieldByName("Annullato").setAsBoolean(false);
            riga.fieldByName("IdPaese").setAsString("IT");
        } else {
            riga.edit();
        }
        riga.fieldByName("Personale").setAsString(NomePersonaleDaContatto(c));
        copia(riga, "Tel", c[C::TelefonoCasa1]);
        copia(riga, "Cell", c[C::CellulareCasa1]);
        copia(riga, "Email", c[C::EmailCasa1]);
        copia(riga, "Indirizzo", c[C::ViaCasa]);
        copia(riga, "Numero", c[C::NumeroCasa]);
        copia(riga, "Fax", c[C::FaxCasa]);
        copia(riga, "Note", c[C::Note]);
        if (!c[C::LocalitaCasa].empty())
            if (const auto comune = cercaPerTesto(connessione, "select ID, Comune from Comuni order by ID", "Comune",
                                                  c[C::LocalitaCasa]))
                riga.fieldByName("Comune_Id").setAsInteger(static_cast<int>(*comune));
        riga.post();
        // The new key is read straight after the post, before another insert can replace it, so
        // that a later card of the same name opens this row.
        chiavi[i] = nuova ? connessione.lastInsertId() : chiave;
    }
    transazione.commit();
    return r;
}

}  // namespace agenda
