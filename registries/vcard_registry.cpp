/*
 * Moves customers and suppliers between their database tables and vCard contacts, in both
 * directions. Export runs one query per key, turns the row into a contact and appends its card to
 * a single text. Import has two passes: the first derives a condition from each contact, looks for
 * the matching row and puts the questions; the second writes the steps that were kept, inside a
 * transaction. The UID written on export holds the row's key, so a card that comes back is matched
 * by key before its names are tried. The Anagrafica value selects the table, columns and messages.
 */
#include "registries/vcard_registry.h"

#include <cctype>

#include "shared/text_helpers.h"

namespace registries {

namespace {

using C = ContattoVCard;

bool clienti(Anagrafica a) { return a == Anagrafica::Clienti; }


// The supplier's name as the import builds it: family name, and the given name after a blank.
std::string nomeFornitore(const ContattoVCard& c) {
    // With no given name there is no trailing blank: "Rossi" stays "Rossi", while "Rossi" and
    // "Mario" give "Rossi Mario". Customers without a company use the same join for their document
    // name.
    return c[C::Cognome] + (c[C::Nome].empty() ? "" : " " + c[C::Nome]);
}

// An empty value leaves the column untouched, so updating a row from a sparse card does not blank
// data that is already stored.
void copia(db::Query& riga, const char* colonna, const std::string& valore) {
    if (!valore.empty()) riga.fieldByName(colonna).setAsString(valore);
}

// The key of the first row the statement gives, if any; the values are those of its ":t1", ":t2"… parameters.
std::optional<long long> primaChiave(db::Connection& connessione, const std::string& sql,
                                     const std::vector<std::string>& valori) {
    db::Query q(&connessione);
    q.sql.setText(sql);
    // Parameters count from 1 and the vector from 0, so valori[0] is bound to "t1". Only values
    // are bound; table and column names are part of the statement's text.
    for (size_t i = 0; i < valori.size(); ++i) q.bind("t" + std::to_string(i + 1), valori[i]);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    // Only the first column is read, so a statement passed here has to select the key first, and
    // its "order by" decides which of several matches wins.
    return q.fields(0).asInteger();
}

// The category of this description, created (without colour) when there is none.
long long categoria(db::Connection& connessione, const char* tabella, const std::string& descrizione) {
    // If a description occurs twice, the lowest Id is taken, so repeated imports settle on the
    // same category.
    if (const auto id = primaChiave(connessione,
                                    std::string("select Id from ") + tabella + " where Descrizione = :t1 order by Id",
                                    {descrizione}))
        return *id;
    db::Query nuova(&connessione);
    // The condition is there to get the table's columns for the append without loading existing
    // rows; it relies on no row having the key -1.
    nuova.sql.setText(std::string("select * from ") + tabella + " where Id = -1");
    nuova.open();
    nuova.append();
    nuova.fieldByName("Descrizione").setAsString(descrizione);
    nuova.post();
    // Has to be read straight after the post, on the same connection, before another insert
    // replaces the value.
    return connessione.lastInsertId();
}

const char* tabella(Anagrafica a) { return clienti(a) ? "Clienti" : "Fornitor"; }
// The column that ranks several rows matching one contact: the import takes the first in this
// order, and the lowest Id among equals.
const char* ordine(Anagrafica a) { return clienti(a) ? "NominativoVisualizzato" : "Fornitore"; }

}  // namespace

// The last letter tells the two lists apart. A supplier's "tumbrisof12" read as a customer keeps
// its prefix in ChiaveDaUid, fails the digit test there and so gives no key.
std::string PrefissoUid(Anagrafica a) { return clienti(a) ? "tumbrisoC" : "tumbrisof"; }

std::string QueryEsportazione(Anagrafica a, long long id) {
    // The left join keeps a row that has no category. The key is renamed Ide, the name
    // ContattoDaRiga reads, and being a number it goes straight into the text.
    if (clienti(a))
        return "SELECT Clienti.Cliente, Clienti.Cognome,Clienti.Nome, ClientiCategoria.descrizione AS Categoria, "
               "Clienti.Telefono, Clienti.Cellulare, Clienti.EMail, Clienti.Citta, Clienti.Via, Clienti.Numero, "
               "Clienti.Cap, Clienti.Internet,  Clienti.Fax, Clienti.Note, Clienti.ID as Ide, "
               "Clienti.DestinazioneMerce FROM (Clienti LEFT JOIN ClientiCategoria ON Clienti.Categoria_ID = "
               "ClientiCategoria.Id) where Clienti.Id = " +
               std::to_string(id);
    return "SELECT Fornitor.Fornitore, FornitorCategoria.descrizione AS Categoria, Fornitor.Telefono, "
           "Fornitor.Cellulare, Fornitor.EMail, Fornitor.Comune, Fornitor.Via, Fornitor.Numero, Fornitor.Cap, "
           "Fornitor.Internet,  Fornitor.Fax, Fornitor.Note, Fornitor.ID as Ide FROM (Fornitor LEFT JOIN "
           "FornitorCategoria ON Fornitor.Categoria_ID = FornitorCategoria.Id) where Fornitor.Id = " +
           std::to_string(id);
}

ContattoVCard ContattoDaRiga(Anagrafica a, db::Query& riga) {
    ContattoVCard c;
    auto da = [&](const char* colonna, int campo) {
        const std::string testo = riga.fieldByName(colonna).asString();
        if (!testo.empty()) c[campo] = testo;
    };
    if (clienti(a)) {
        da("Cliente", C::Organizzazione);
        da("Cognome", C::Cognome);
        da("Nome", C::Nome);
        da("Citta", C::LocalitaCasa);
        da("DestinazioneMerce", C::Etichetta);
    } else {
        // A supplier has a single name column, which goes whole into the family name. "Rossi
        // Mario" therefore comes back with no given name, and nomeFornitore rebuilds the same text
        // for the match.
        da("Fornitore", C::Cognome);
        da("Comune", C::LocalitaCasa);
    }
    da("Categoria", C::Categorie);
    da("Telefono", C::TelefonoCasa1);
    da("Cellulare", C::CellulareCasa1);
    da("EMail", C::EmailCasa1);
    da("Via", C::ViaCasa);
    da("Numero", C::NumeroCasa);
    da("Cap", C::Indirizzo5Casa);
    da("Internet", C::UrlCasa);
    da("Fax", C::FaxCasa);
    da("Note", C::Note);
    const long long ide = riga.fieldByName("Ide").asInteger();
    // Customer 42 gets "tumbrisoC42", from which ChiaveDaUid reads 42 again. Without a positive
    // key the contact has no UID.
    if (ide > 0) c[C::Uid] = PrefissoUid(a) + std::to_string(ide);
    return c;
}

std::string EsportaAnagrafica(db::Connection& connessione, Anagrafica a, const std::vector<long long>& ids) {
    std::string testo;
    for (long long id : ids) {
        db::Query riga(&connessione);
        riga.sql.setText(QueryEsportazione(a, id));
        riga.open();
        if (!riga.isEmpty()) testo += EsportaVCard(ContattoDaRiga(a, riga));
    }
    return testo;
}

std::optional<long long> ChiaveDaUid(const std::string& uid, Anagrafica a) {
    std::string testo;
    // The cast matters because std::tolower is undefined for negative values, which the bytes of
    // accented letters can be where char is signed. Text and prefix are both lowered, so
    // "TUMBRISOC42" also gives 42.
    for (char c : uid) testo += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string prefisso = PrefissoUid(a);
    for (char& c : prefisso) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (testo.rfind(prefisso, 0) == 0) testo = testo.substr(prefisso.size());
    // A long long holds any number of 18 digits, so std::stoll below cannot overflow. A UID made
    // of the prefix alone leaves an empty text and names no key.
    if (testo.empty() || testo.size() > 18) return std::nullopt;
    for (char c : testo)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoll(testo);
}

std::optional<CondizioneSql> CondizioneCorrispondenza(Anagrafica a, const ContattoVCard& c) {
    const std::string& cognome = c[C::Cognome];
    const std::string& nome = c[C::Nome];
    const std::string& organizzazione = c[C::Organizzazione];
    // A customer needs a family name or a company, a supplier needs a family name; a given name
    // alone is not enough for either.
    if (clienti(a) ? (cognome.empty() && organizzazione.empty()) : cognome.empty()) return std::nullopt;
    // The key comes before the names, so a contact renamed since the export still finds its row. A
    // UID that yields no key falls through to the names.
    if (!c[C::Uid].empty())
        if (const auto chiave = ChiaveDaUid(c[C::Uid], a)) return CondizioneSql{"Id = " + std::to_string(*chiave), {}};
    // This is the same text that CopiaContattoInRiga stores in Fornitore, so a supplier added by
    // one import is found by the next.
    if (!clienti(a)) return CondizioneSql{"Fornitore = :t1", {nomeFornitore(c)}};
    // The company outranks the person: with a company present, the family and given names play no
    // part in the match.
    if (!organizzazione.empty()) return CondizioneSql{"Cliente = :t1", {organizzazione}};
    if (!nome.empty()) return CondizioneSql{"Cognome = :t1 and Nome = :t2", {cognome, nome}};
    // A family name alone matches only a customer who has no given name and no company name either.
    return CondizioneSql{"Cognome = :t1 and (Nome is null or Nome = '') and (Cliente is null or Cliente = '')",
                         {cognome}};
}

std::string DomandaGiaPresente(Anagrafica a, const ContattoVCard& c) {
    if (!clienti(a))
        return "Il Fornitore :" + c[C::Cognome] + " " + c[C::Nome] +
               " e' già presente in archivio: Come si vuole procedere ? Salto il Fornitore ?";
    const std::string chi =
        !c[C::Organizzazione].empty() ? c[C::Organizzazione] : c[C::Cognome] + " " + c[C::Nome];
    return "Il Cliente :" + chi + " e' già presente in archivio: Come si vuole procedere ? Salto il Cliente ?";
}

void CopiaContattoInRiga(db::Connection& connessione, Anagrafica a, const ContattoVCard& c, db::Query& riga) {
    if (clienti(a)) {
        copia(riga, "Cognome", c[C::Cognome]);
        copia(riga, "Nome", c[C::Nome]);
        if (!c[C::Organizzazione].empty()) {
            for (const char* colonna : {"Cliente", "NominativoDocumenti", "NominativoVisualizzato"})
                riga.fieldByName(colonna).setAsString(c[C::Organizzazione]);
        } else if (!c[C::Cognome].empty()) {
            // Without a company, Cliente is left alone and the names fill the other two columns.
            // Only the displayed name gets the birthday's text: "Rossi Mario" on documents, "Rossi
            // Mario - 1980-05-01" in the list.
            const std::string documenti = nomeFornitore(c);
            riga.fieldByName("NominativoDocumenti").setAsString(documenti);
            riga.fieldByName("NominativoVisualizzato")
                .setAsString(documenti + (c[C::Compleanno].empty() ? "" : " - " + c[C::Compleanno]));
        }
    } else if (!c[C::Cognome].empty()) {
        riga.fieldByName("Fornitore").setAsString(nomeFornitore(c));
    }
    copia(riga, "Telefono", c[C::TelefonoCasa1]);
    copia(riga, "Cellulare", c[C::CellulareCasa1]);
    copia(riga, "EMail", c[C::EmailCasa1]);
    copia(riga, "Via", c[C::ViaCasa]);
    copia(riga, "Cap", c[C::Indirizzo5Casa]);
    copia(riga, "Numero", c[C::NumeroCasa]);
    copia(riga, "Internet", c[C::UrlCasa]);
    copia(riga, "Fax", c[C::FaxCasa]);
    copia(riga, "Note", c[C::Note]);
    if (clienti(a)) copia(riga, "DestinazioneMerce", c[C::Etichetta]);
    const std::string& localita = c[C::LocalitaCasa];
    if (!localita.empty()) {
        riga.fieldByName(clienti(a) ? "Citta" : "Comune").setAsString(localita);
        if (const auto comune =
                primaChiave(connessione, "select Id from Comuni where Comune = :t1 order by Id", {localita}))
            riga.fieldByName("Comune_Id").setAsInteger(*comune);
    }
    // The category may be inserted here, on the same connection. That happens before the caller
    // posts its row, so the lastInsertId read after that post still names the contact's row.
    if (!c[C::Categorie].empty())
        riga.fieldByName("Categoria_ID")
            .setAsInteger(categoria(connessione, clienti(a) ? "ClientiCategoria" : "FornitorCategoria", c[C::Categorie]));
}

std::string TestoRiepilogo(const RiepilogoImportazione& r) {
    return "Importazione terminata.\nContatti aggiunti: " + std::to_string(r.aggiunti) +
           "\nContatti aggiornati: " + std::to_string(r.aggiornati) + "\nContatti saltati: " + std::to_string(r.saltati);
}

RiepilogoImportazione ImportaContatti(db::Connection& connessione, Anagrafica a,
                                      const std::vector<ContattoVCard>& contatti, int azione,
                                      const SaltaContatto& salta) {
    // First what to do with each contact, questions included; nothing is written yet.
    struct Passo {
        // Points into the caller's vector, which stays alive and unchanged for the whole call.
        const ContattoVCard* contatto;
        std::optional<long long> riga;  // the row to update; none: a new row
        int nuova = -1;                 // or the new row of an earlier contact of the same file
    };
    std::vector<Passo> passi;
    std::vector<std::pair<CondizioneSql, int>> nuove;  // the condition of each new row, and its step
    RiepilogoImportazione r;
    for (const ContattoVCard& c : contatti) {
        const std::optional<CondizioneSql> condizione = CondizioneCorrispondenza(a, c);
        if (!condizione) {
            ++r.saltati;
            continue;
        }
        Passo passo{&c, primaChiave(connessione,
                                    std::string("select Id from ") + tabella(a) + " where (" + condizione->testo +
                                        ") order by " + ordine(a) + ", Id",
                                    condizione->valori)};
        // The row may not exist yet because an earlier contact of this import is going to create
        // it. Two new cards of the same company thus become one addition and, unless skipped, one
        // update of that same row. Equal conditions enter the list once, so at most one entry
        // matches.
        if (!passo.riga)
            for (const auto& [gia, indice] : nuove)
                if (gia == *condizione) passo.nuova = indice;
        if (!passo.riga && passo.nuova < 0) {
            // The size is taken before the push, so it is the index of the step added on the next
            // line.
            nuove.emplace_back(*condizione, static_cast<int>(passi.size()));
            passi.push_back(passo);
            ++r.aggiunti;
            continue;
        }
        // With azione 0 and no callback supplied, the contact is updated rather than skipped.
        if (azione == 1 || (azione == 0 && salta && salta(DomandaGiaPresente(a, c)))) {
            ++r.saltati;
            continue;
        }
        passi.push_back(passo);
        ++r.aggiornati;
    }

    // Opened after the last question, so it is not held while the user is deciding.
    db::Transaction transazione(connessione);
    std::vector<long long> chiavi(passi.size(), 0);
    for (size_t i = 0; i < passi.size(); ++i) {
        Passo& p = passi[i];
        // p.nuova refers to an earlier step, whose key is already in chiavi. For new contacts A
        // and B and then A again, the third step has nuova 0 and reads chiavi[0]. The -1 of a new
        // row finds nothing, which leads to the append below.
        const long long chiave = p.riga ? *p.riga : p.nuova >= 0 ? chiavi[static_cast<size_t>(p.nuova)] : -1;
        db::Query riga(&connessione);
        riga.sql.setText(std::string("select * from ") + tabella(a) + " where Id = " + std::to_string(chiave));
        riga.open();
        // A row deleted since it was found is added again rather than lost.
        const bool nuova = riga.isEmpty();
        if (nuova) riga.append();
        else riga.edit();
        CopiaContattoInRiga(connessione, a, *p.contatto, riga);
        riga.post();
        // Kept for later steps that update the row this one has just added.
        chiavi[i] = nuova ? connessione.lastInsertId() : chiave;
    }
    transazione.commit();
    return r;
}

}  // namespace registries
