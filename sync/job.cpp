/*
 * Moves stock, articles and service tickets between the local archive and the online database, in
 * one of seven modes. EseguiLavoro builds a Lavoro for a single run; avvia reads the path and the
 * mode, opens both connections, finds this point of sale and then branches on modo_. The modes
 * depend on that order, because they use the pv_ and key names stored on the way. Rows going out
 * are built with Valori, rows coming in are converted with Colonne and valoreLocale, in both cases
 * before existing rows are deleted or changed. A Fallimento ends the run with a message; other
 * exceptions reach the caller.
 */
#include "sync/job.h"

#include <strings.h>

#include <array>
#include <fstream>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/files.h"
#include "platform/os/secrets.h"
#include "platform/os/text_file.h"
#include "sync/online_db.h"
#include "sync/sql_values.h"

namespace tidewell {
namespace {

// A failure the job reports in its message box.
struct Fallimento {
    // Not derived from std::exception, so a handler for that type does not catch it;
    // Lavoro::esegui is where it is caught. A throw that gives only the text gets kErrore as its
    // caption.
    std::string testo;
    std::string didascalia = kErrore;
};

// Trims spaces and tabs at both ends, and carriage returns only at the back, where std::getline
// leaves them on lines ending in CR LF. Text made only of these characters comes back empty.
std::string pulito(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

// Ignores letter case, so "porta" and "PORTA" both match "Porta".
bool stessoNome(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// A row of values being written into a statement.
class Valori {
public:
    // dove is the phrase that tells the user which record a rejected text belongs to, such as "la
    // scheda di assistenza 12". The online connection is kept by reference and must outlive this
    // object.
    Valori(DatabaseOnline& online, std::string dove) : online_(online), dove_(std::move(dove)) {}
    // Puts the text into the statement untouched, so it must already be valid SQL. The callers
    // pass only fixed literals and the number of this point of sale.
    Valori& grezzo(const std::string& v) { return metti(v); }
    // apici chooses between '12' and 12 for the value 12. A null field becomes the bare word NULL
    // in both cases, without quotes.
    Valori& intero(const db::Field& f, bool apici) {
        if (f.isNull()) return metti("NULL");
        const std::string n = std::to_string(f.value().asInteger());
        return metti(apici ? "'" + n + "'" : n);
    }
    Valori& numero(const db::Field& f) { return f.isNull() ? metti("NULL") : metti("'" + NumeroSql(f.asFloat()) + "'"); }
    Valori& testo(const db::Field& f) {
        if (f.isNull()) return metti("NULL");
        // A character outside Latin-1 stops the run here, with the field and the character named.
        // The message says that nothing was sent, which holds because the modes build all their
        // rows before the first DELETE, INSERT or UPDATE on them. A caller that sent rows while
        // still building others would make it false.
        const std::string t = f.value().asString();
        if (const auto c = CarattereFuoriLatin1(t))
            throw Fallimento{"Attenzione il campo " + f.fieldName() + " di " + dove_ + " contiene il carattere " + *c +
                             ", che il database online non può conservare: \"" + t +
                             "\". Nulla è stato inviato; correggere il testo e ripetere l'operazione"};
        return metti(online_.testo(t));
    }
    // vuota is the SQL written for a null date and goes in as it stands, so it carries its own
    // quotes where needed: "NULL" for the tickets, "'0000-00-00'" for the articles.
    Valori& data(const db::Field& f, const char* vuota) {
        if (f.isNull()) return metti(vuota);
        return metti("'" + FormattaDataSql(f.asDateTime()) + "'");
    }
    Valori& siNo(const db::Field& f) { return f.isNull() ? metti("NULL") : metti(f.asBoolean() ? "1" : "0"); }
    const std::vector<std::string>& elenco() const { return valori_; }
    std::string riga() const {
        // Joins the values in the order they were added, as in ('3',2,'A1'). Nothing ties them to
        // column names, so the order of the calls must follow the column list of the INSERT.
        std::string s = "(";
        for (size_t i = 0; i < valori_.size(); ++i) s += (i ? "," : "") + valori_[i];
        return s + ")";
    }

private:
    Valori& metti(std::string v) {
        valori_.push_back(std::move(v));
        return *this;
    }
    DatabaseOnline& online_;
    std::string dove_;
    std::vector<std::string> valori_;
};

// The columns of an online result that a mode reads by name; a missing one stops the mode before it writes.
class Colonne {
public:
    // Keeps a reference to the result, which must stay alive as long as this object is used.
    Colonne(const Risultato& r, std::string tabella) : r_(r), tabella_(std::move(tabella)) {}
    size_t operator[](const std::string& nome) const {
        if (const auto p = r_.posizione(nome)) return *p;
        throw Fallimento{"Attenzione la tabella online " + tabella_ + " non ha la colonna " + nome +
                         "; nulla è stato modificato. Prego contattare l'assistenza"};
    }
    // Checks a position instead of a name: with four columns, position 3 is returned and position
    // 4 raises the failure.
    size_t posizione(size_t p, const std::string& cosa) const {
        if (p < r_.colonne.size()) return p;
        throw Fallimento{"Attenzione la tabella online " + tabella_ + " non ha la colonna di " + cosa +
                         "; nulla è stato modificato. Prego contattare l'assistenza"};
    }

private:
    const Risultato& r_;
    std::string tabella_;
};

Fallimento valoreNonValido(const std::string& tabella, const std::string& colonna, size_t riga,
                           const std::string& valore) {
    // Returned and not thrown, so that the throw stands at the caller. riga counts from 0 and the
    // message from 1: index 0 is reported as row 1.
    return Fallimento{"Attenzione la tabella online " + tabella + " contiene nella colonna " + colonna +
                      " della riga " + std::to_string(riga + 1) + " il valore \"" + valore +
                      "\", che non è valido; nulla è stato modificato"};
}

// One online value made ready for its local column: checked before anything is written.
db::Value valoreLocale(const std::optional<std::string>& testo, char genere, const std::string& tabella,
                       const std::string& colonna, size_t riga) {
    // An online NULL becomes an empty value whatever its kind. The callers decide what that means:
    // modes 2 and 3 skip it, while mode 1 refuses it for the id of a point of sale.
    if (!testo) return db::Value();
    // A value that fails its check leaves the switch by break and reaches the throw at the end; a
    // kind without a case of its own is taken as text and cannot fail. For 'b' only "0" and "1"
    // pass, so "2" or an empty text is refused. For 'd' a date may be valid and still have no day,
    // and then becomes an empty value.
    switch (genere) {
        case 'n':
            if (const auto n = LeggiNumeroOnline(*testo)) return db::Value(*n);
            break;
        case 'i':
            if (const auto n = LeggiInteroOnline(*testo)) return db::Value(*n);
            break;
        case 'b':
            if (*testo == "0" || *testo == "1") return db::Value(*testo == "1");
            break;
        case 'd': {
            const DataOnline d = LeggiDataOnline(*testo);
            if (d.valida) return d.giorno ? db::Value(*d.giorno) : db::Value();
            break;
        }
        default: return db::Value(*testo);
    }
    throw valoreNonValido(tabella, colonna, riga, *testo);
}

// The columns of Articoli that modes 2 and 3 read, with their kind (t text, n number, i integer, b yes/no).
// Giacenza is this point of sale's own figure and DataInserimento is local: neither is read.
const std::vector<std::pair<std::string, char>>& colonneArticoliLette() {
    // The order is free, but modoArticoli builds its column positions, converted values and local
    // fields by walking this one list, and then joins them by index. Each name must exist both
    // online and in the local Prezziar.
    static const std::vector<std::pair<std::string, char>> c = {
        {"Barre", 't'},        {"Codice", 't'},         {"Descrizione", 't'},    {"Prezzo", 'n'},
        {"Fornitore", 't'},    {"PrezzoCompleto", 'n'}, {"Sconto", 'n'},         {"AliquotaIva", 'n'},
        {"Reparto", 't'},      {"Scaffale", 't'},       {"Annullato", 'b'},      {"QuaMinima", 'n'},
        {"Fornitore_ID", 'i'}, {"PrezzoFornitore", 'n'}, {"TipoColli", 't'},     {"NumColli", 'n'},
        {"Modello", 't'},      {"Iva_ID", 'i'},         {"Immagine", 't'},       {"Note", 't'},
        {"Barre2", 't'},       {"Peso", 'n'}};
    return c;
}

// The table is created with its counter at 5 because the rows inserted next take ids 1 to 4
// explicitly.
const char* kCreaStatoServizio =
    "CREATE TABLE Assistenza_StatoServizio (id int(10) unsigned NOT NULL auto_increment,Descrizione varchar(50) NOT "
    "NULL, PRIMARY KEY  (id)) ENGINE=InnoDB AUTO_INCREMENT=5 DEFAULT CHARSET=latin1";
const char* kRigheStatoServizio =
    "INSERT INTO Assistenza_StatoServizio (id,Descrizione) VALUES (1,'Accettazione'),(2,'Attesa di "
    "Lavorazione'),(3,'In lavorazione'),(4,'Lavorato e pronto per la consegna')";
// The tickets of every point of sale: each keeps its own, keyed by the point of sale and its local ID.
const char* kCreaAssistenza =
    "CREATE TABLE assistenza (PuntoVendita_ID int(10) unsigned NOT NULL default 0,ID int(10) unsigned NOT NULL "
    "default 0,Articolo varchar(250) collate latin1_general_ci default NULL, Codice varchar(50) collate "
    "latin1_general_ci default NULL, Cliente_ID int(10) unsigned default NULL, Guasto varchar(250) collate "
    "latin1_general_ci default NULL,NoteTecniche varchar(250) collate latin1_general_ci default NULL,Note "
    "varchar(250) collate latin1_general_ci default NULL,DataConsegnaNegozio datetime default "
    "NULL,DataConsegnaCliente datetime default NULL,ValoreTotale double default NULL, Garanzia tinyint(1) default "
    "NULL,StatoUso varchar(50) collate latin1_general_ci default NULL,Assistenza_StatoServizio_id int(10) unsigned "
    "default NULL, PRIMARY KEY  (PuntoVendita_ID,ID)) ENGINE=MyISAM DEFAULT CHARSET=latin1 "
    "COLLATE=latin1_general_ci";
// A table made by older installations: the point of sale is added, its tickets under 0 until they are sent again.
const char* kAggiornaAssistenza =
    "ALTER TABLE assistenza ADD COLUMN PuntoVendita_ID int(10) unsigned NOT NULL default 0 FIRST, DROP PRIMARY "
    "KEY, ADD PRIMARY KEY (PuntoVendita_ID,ID)";

class Lavoro {
public:
    Lavoro(const std::string& cartella, Schermo& schermo, const StringaConnessione& stringa)
        : cartella_(cartella), schermo_(schermo), stringa_(stringa) {}

    Esito esegui(const std::vector<std::string>& argomenti) {
        // Only a Fallimento is turned into a message and Esito::Fallito. Errors of other types,
        // such as a local database error or a bad port in tidewell.ini, pass through to the
        // caller.
        try {
            avvia(argomenti);
            return Esito::Completato;
        } catch (const Fallimento& f) {
            schermo_.messaggio(f.testo, f.didascalia);
            return Esito::Fallito;
        }
    }

private:
    void avvia(const std::vector<std::string>& argomenti) {
        // 2. The archive path.
        const std::string percorsoTxt = cartella_ + "percorso.txt";
        // The file name is joined straight to the folder, so cartella_ must end with its
        // separator.
        if (!os::fileExists(percorsoTxt))
            throw Fallimento{"Attenzione E' assente il file di configurazione percorso.txt, prego lanciare Stovara "
                             "per ricrearlo",
                             kAvviso};
        std::string percorso = os::readTextFile(percorsoTxt);
        // Only the first line counts: "C:\dati\a.mdb" followed by CR LF and more text is cut at
        // the CR.
        if (const auto fine = percorso.find_first_of("\r\n"); fine != std::string::npos) percorso.resize(fine);
        // 3. The mode, checked before anything is opened.
        if (argomenti.empty()) throw Fallimento{"Attenzione il programma deve essere lanciato da Stovara", kAvviso};
        // The empty list is ruled out just before, so reading the first argument is valid. " 4 "
        // is trimmed and gives mode 4; 0, 8 and text that is not an integer are refused.
        const auto modo = LeggiInteroOnline(pulito(argomenti[0]));
        if (!modo || *modo < 1 || *modo > 7)
            throw Fallimento{"Parametri non validi per il programma Tidewell, prego lanciare Stovara per poter "
                             "lavorare correttamente"};
        modo_ = static_cast<int>(*modo);
        // 4. The local archive.
        locale_.connectionString = stringa_(percorso);
        locale_.open();
        // 5. The company's settings, 6. the online connection.
        connettiOnline();
        // 7. The ticket tables.
        if (modo_ == 6 || modo_ == 7) preparaAssistenza();
        // 9. This point of sale and the options.
        puntoVendita();
        // 10.
        switch (modo_) {
            case 1: modo1(); break;
            case 2: modoArticoli(false); break;
            case 3: modoArticoli(true); break;
            case 4: modo4(); break;
            case 5: modo5(); break;
            case 6: modo6(); break;
            case 7: modo7(); break;
        }
        // 11.
        timbra("UltimoUploadEffettuato");
        online_.chiudi();
    }

    void connettiOnline() {
        db::Query ditta(&locale_);
        ditta.sql.setText("select * from ditta");
        ditta.open();
        // Gives nothing both when ditta has no row and when the column is null, so the checks
        // below report either case with the same message. An empty text still counts as a value.
        const auto valore = [&](const char* c) -> std::optional<std::string> {
            if (ditta.isEmpty() || ditta.fieldByName(c).isNull()) return std::nullopt;
            return ditta.fieldByName(c).asString();
        };
        // The article key is looked up for modes 1 to 5 only; the tickets of modes 6 and 7 are
        // identified by point of sale and ID, so those modes run without this setting.
        if (modo_ != 6 && modo_ != 7) {
            const auto campo = valore("PrezziarCampoUnico");
            const std::string messaggio = "Contattare l'assistenza, errore nella definizione del Campo Unico";
            if (!campo) throw Fallimento{messaggio, kAvviso};
            // Only a column of prezziar names the key: the text never reaches a statement.
            db::Query articoli(&locale_);
            // The condition is never true: the query returns no row but still gives the column
            // names.
            articoli.sql.setText("select * from prezziar where 1 = 0");
            articoli.open();
            // The comparison ignores letter case, and the table's own spelling is the one kept.
            // With no match campoLocale_ stays empty, which the next check turns into a failure.
            for (const std::string& nome : articoli.fieldNames())
                if (stessoNome(nome, *campo)) campoLocale_ = nome;
            if (campoLocale_.empty()) throw Fallimento{messaggio, kAvviso};
            // The online key can only be one of two columns: Barre for these spellings of the
            // setting, Codice for others. modoArticoli compares this online column with the local
            // campoLocale_.
            colonnaOnline_ = *campo == "Barre" || *campo == "barre" ? "Barre" : "Codice";
        }
        const auto database = valore("NomeDbOnline");
        if (!database)
            throw Fallimento{"Attenzione E' necessario impostare la variabile NomeDbOnline per poter continuare. Prego "
                             "contattare l'assistenza"};
        std::string password;
        // A null password is not a failure: the connection is tried with an empty one. The user,
        // host and database name are each required.
        if (const auto salvata = valore("PasswordDbOnline")) {
            if (os::isProtectedSecret(*salvata)) {
                const auto chiara = os::unprotectSecret(*salvata);
                // The encrypted text exists but gives no password, so the run stops here and asks
                // for it to be typed again.
                if (!chiara)
                    throw Fallimento{"Attenzione la password del Database OnLine non è leggibile su questo computer: "
                                     "prego reinserirla nei dati della ditta"};
                password = *chiara;
            } else {
                password = *salvata;  // kept in clear by an older version
            }
        }
        const auto utente = valore("UtenteDbOnline");
        if (!utente)
            throw Fallimento{"Attenzione E' necessario impostare la variabile UtenteOnline per poter continuare. Prego "
                             "contattare l'assistenza"};
        const auto host = valore("NomeHostOnline");
        if (!host)
            throw Fallimento{"Attenzione E' necessario impostare la variabile NomeHostOnline per poter continuare. "
                             "Prego contattare l'assistenza"};
        const Impostazioni imp = LeggiImpostazioni(cartella_);
        // The values are matched by position, so their order must follow the members of
        // ParametriOnline.
        ParametriOnline p{*host, *utente, password, *database, imp.porta, imp.tlsObbligatorio, imp.certificatoCa};
        if (!online_.connetti(p))
            throw Fallimento{"Attenzione Non ci si può connettere al Database OnLine: Errore:" + online_.errore()};
    }

    void preparaAssistenza() {
        // A read that fails is taken as a sign that the table does not exist, and the table is
        // then created and filled with its four states.
        if (!online_.leggi("Select * FROM Assistenza_StatoServizio")) {
            online_.esegui(kCreaStatoServizio);
            online_.esegui(kRigheStatoServizio);
        }
        // LIMIT 0 fetches no ticket, only the column names. No result means that the table has to
        // be created; a result without PuntoVendita_ID means that it has the older layout and is
        // altered. A table that already has the column is left as it is.
        const auto assistenza = online_.leggi("Select * FROM assistenza LIMIT 0");
        if (!assistenza) {
            online_.esegui(kCreaAssistenza);
        } else if (!assistenza->posizione("PuntoVendita_ID")) {
            if (!online_.esegui(kAggiornaAssistenza))
                throw Fallimento{"Attenzione non è possibile aggiungere il punto vendita alla tabella online "
                                 "assistenza: Errore:" +
                                 online_.errore()};
        }
    }

    void puntoVendita() {
        db::Query q(&locale_);
        q.sql.setText("Select * from PuntiVendita where predefinito = true");
        q.open();
        if (q.isEmpty()) throw Fallimento{"Attenzione Punto Vendita non impostato"};
        // pv_ goes into the online statements that choose this shop's own rows or leave them out,
        // so it must be set before a mode starts.
        pv_ = q.fieldByName("Id").value().asInteger();
        q.close();
        q.sql.setText("Select * from Opzioni");
        q.open();
        // With no options row or no date ultimoDownload_ stays empty, and mode 3 then reads all
        // the articles.
        if (!q.isEmpty() && !q.fieldByName("UltimoDownloadEffettuato").isNull())
            ultimoDownload_ = q.fieldByName("UltimoDownloadEffettuato").asDateTime();
    }

    // Today's date into a column of the options row (a row is added when there is none).
    void timbra(const char* colonna) {
        db::Query q(&locale_);
        q.sql.setText("select * from opzioni");
        q.open();
        if (q.isEmpty())
            q.append();
        else
            q.edit();
        q.fieldByName(colonna).setValue(db::Value(os::today()));
        q.post();
    }

    // Takes the error text from the connection at the moment of the call, so it must come before
    // another online operation can replace it. query is the opening of the message.
    Fallimento rifiutata(const std::string& query) { return Fallimento{query + online_.errore()}; }

    // Throws when the read fails, so a caller can use the returned result without testing it.
    // Where a failed read has a meaning of its own, as in preparaAssistenza, online_.leggi is
    // called directly.
    std::optional<Risultato> leggi(const std::string& sql, const std::string& query) {
        auto r = online_.leggi(sql);
        if (!r) throw rifiutata(query);
        return r;
    }
    void invia(const std::string& sql, const std::string& query) {
        if (!online_.esegui(sql)) throw rifiutata(query);
    }

    std::string pv() const { return std::to_string(pv_); }

    // Mode 1: the stock and the list of the other points of sale, both read and checked before the local
    // stock is emptied; the local tables change in one transaction.
    void modo1() {
        schermo_.titolo(TitoloModo(1));
        const auto giacenze = leggi("SELECT * FROM Giacenza where PuntoVendita_ID <> " + pv(), "Query n° 3 fallita; Errore:");
        const auto punti = leggi("SELECT * FROM PuntiVendita where id <> " + pv() + " Order by ID",
                                 "Query n° 14 fallita; Errore:");

        static const std::array<std::pair<const char*, char>, 6> colonneGiacenza = {
            {{"Quantita", 'n'}, {"PuntoVendita_ID", 'i'}, {"Barre", 't'}, {"Codice", 't'}, {"Descrizione", 't'},
             {"Prezzo", 'n'}}};
        const Colonne cg(*giacenze, "Giacenza");
        std::vector<std::array<db::Value, 6>> righe;
        for (size_t r = 0; r < giacenze->righe.size(); ++r) {
            auto& riga = righe.emplace_back();
            // Converts into an array with the same order as colonneGiacenza; the writing loop
            // below finds each field again by that index.
            for (size_t c = 0; c < colonneGiacenza.size(); ++c)
                riga[c] = valoreLocale(giacenze->righe[r][cg[colonneGiacenza[c].first]], colonneGiacenza[c].second,
                                       "Giacenza", colonneGiacenza[c].first, r);
        }
        // Positions 1 (the description) and 4 (the company) have no name to read them by.
        const Colonne cp(*punti, "PuntiVendita");
        // The columns are found once, before the loop and before the local transaction, so a
        // missing one stops the mode even when the list has no rows.
        const size_t pId = cp["id"], pUp = cp["DataUltimoUpload"], pDown = cp["DataUltimoDownload"];
        const size_t pDescr = cp.posizione(1, "descrizione"), pAzienda = cp.posizione(4, "azienda");
        struct Punto {
            long long id;
            std::string descrizione;
            db::Value upload, download, azienda;
        };
        std::vector<Punto> elenco;
        for (size_t r = 0; r < punti->righe.size(); ++r) {
            const auto& riga = punti->righe[r];
            const db::Value id = valoreLocale(riga[pId], 'i', "PuntiVendita", "id", r);
            // The id is what finds or creates the local row, so it cannot be NULL. The other
            // columns may be: a NULL description becomes an empty text.
            if (id.isNull()) throw valoreNonValido("PuntiVendita", "id", r, "NULL");
            elenco.push_back({id.asInteger(), riga[pDescr].value_or(""),
                              valoreLocale(riga[pUp], 'd', "PuntiVendita", "DataUltimoUpload", r),
                              valoreLocale(riga[pDown], 'd', "PuntiVendita", "DataUltimoDownload", r),
                              valoreLocale(riga[pAzienda], 'i', "PuntiVendita", punti->colonne[pAzienda], r)});
        }

        db::Transaction transazione(locale_);
        locale_.execute("delete * from giacenza");
        db::Query q(&locale_);
        q.sql.setText("select * from Giacenza");
        q.open();
        // The bar runs from 1 to the number of rows plus one because it starts at 1 and moves once
        // per row: ten rows go from 1 to 11 and end exactly at the maximum.
        schermo_.barra(1, static_cast<int>(righe.size()) + 1);
        for (const auto& riga : righe) {
            schermo_.avanza();
            q.append();
            for (size_t c = 0; c < colonneGiacenza.size(); ++c)
                if (!riga[c].isNull()) q.fieldByName(colonneGiacenza[c].first).setValue(riga[c]);
            q.post();
        }
        q.close();
        // A point of sale new here keeps its online id, so that the next run finds it.
        q.sql.setText("select * from PuntiVendita");
        q.open();
        for (const Punto& p : elenco) {
            if (p.id == pv_) continue;
            // When the id is missing, the row is inserted by a separate statement, so q must be
            // requeried before it can see it. The second locate also places q on that row, which
            // q.edit then changes; without it another row would be overwritten.
            if (!q.locate("Id", db::Value(p.id))) {
                locale_.execute("INSERT INTO PuntiVendita (Id, predefinito) VALUES (" + std::to_string(p.id) + ", false)");
                q.requery();
                if (!q.locate("Id", db::Value(p.id)))
                    throw std::runtime_error("Il punto vendita " + std::to_string(p.id) + " non è stato aggiunto");
            }
            q.edit();
            q.fieldByName("Descrizione").setValue(db::Value(p.descrizione));
            // The two dates are written even when empty, which clears the local ones. The company
            // is written only when the online row has one, so the local value survives a NULL.
            q.fieldByName("DataUltimoUpload").setValue(p.upload);
            q.fieldByName("DataUltimoDownload").setValue(p.download);
            if (!p.azienda.isNull()) q.fieldByName("Azienda_ID").setValue(p.azienda);
            q.post();
        }
        transazione.commit();
    }

    // Mode 4: this point of sale's stock replaces its online rows in one transaction.
    void modo4() {
        schermo_.titolo(TitoloModo(4));
        db::Query q(&locale_);
        // Only articles not cancelled and with stock above zero go online. An article that has
        // dropped to zero disappears there, since the rows of this point of sale are deleted and
        // only these come back.
        q.sql.setText("select Barre,Codice,Descrizione,Prezzo,Giacenza from Prezziar where Annullato = false and "
                      "Giacenza > 0");
        q.open();
        schermo_.barra(1, q.recordCount() + 1);
        std::string insert;
        for (q.first(); !q.eof(); q.next()) {
            schermo_.avanza();
            Valori v(online_, "un articolo");
            // The calls follow the column list of the INSERT below: Quantita, which takes the
            // local Giacenza, then PuntoVendita_ID, Barre, Codice, Descrizione and Prezzo.
            v.numero(q.fieldByName("Giacenza")).grezzo(pv()).testo(q.fieldByName("Barre"));
            v.testo(q.fieldByName("Codice")).testo(q.fieldByName("Descrizione")).numero(q.fieldByName("Prezzo"));
            insert += (insert.empty() ? " " : ", ") + v.riga();
        }
        // Opened only after the rows are complete, so a text refused by Valori stops the mode
        // before the online stock is touched.
        TransazioneOnline transazione(online_);
        if (!transazione.aperta()) throw rifiutata("Query n° 8 fallita; Errore:");
        invia("DELETE from Giacenza Where PuntoVendita_ID =" + pv(), "Query n° 8 fallita; Errore:");
        // With no article in stock there are no rows to list, and an INSERT ending in VALUES would
        // be a syntax error. The deletion and the date still go ahead.
        if (!insert.empty())
            invia("INSERT INTO Giacenza(Quantita, PuntoVendita_ID, Barre, Codice, Descrizione, Prezzo) VALUES" + insert,
                  "Query n° 9 fallita; Errore:");
        invia("Update PuntiVendita SET DataUltimoUpload = '" + FormattaDataSql(os::today()) + "' where id = " + pv(),
              "Query n° 10 fallita; Errore:");
        // The commit can fail like a statement and is checked in the same way; it carries the
        // message of the last query.
        if (!transazione.commit()) throw rifiutata("Query n° 10 fallita; Errore:");
        timbra("UltimoUploadEffettuato");
    }

    // Mode 5: this company's online articles replaced by the local ones in one transaction.
    void modo5() {
        schermo_.titolo(TitoloModo(5));
        db::Query q(&locale_);
        q.sql.setText("select * from Prezziar where Annullato = false");
        q.open();
        schermo_.barra(1, q.recordCount() + 1);
        std::string insert;
        for (q.first(); !q.eof(); q.next()) {
            schermo_.avanza();
            const auto f = [&](const char* c) -> db::Field& { return q.fieldByName(c); };
            Valori v(online_, "un articolo");
            // Twenty-five values in the order of the INSERT column list below. The fixed '1' is
            // Azienda_ID and must agree with the DELETE and with the Aziende update; the fixed '0'
            // is Annullato, true of each row because the query leaves cancelled articles out.
            v.grezzo("'1'").testo(f("Barre")).testo(f("Codice")).testo(f("Descrizione")).numero(f("Prezzo"));
            v.numero(f("Giacenza")).testo(f("Fornitore")).numero(f("PrezzoCompleto")).numero(f("Sconto"));
            v.numero(f("AliquotaIva")).testo(f("Reparto")).testo(f("Scaffale")).grezzo("'0'").numero(f("QuaMinima"));
            v.intero(f("Fornitore_ID"), true).numero(f("PrezzoFornitore")).testo(f("TipoColli")).numero(f("NumColli"));
            v.testo(f("Modello")).intero(f("Iva_ID"), true).data(f("DataInserimento"), "'0000-00-00'");
            v.testo(f("Immagine")).testo(f("Note")).testo(f("Barre2")).numero(f("Peso"));
            if (insert.empty())
                insert.reserve(static_cast<size_t>(q.recordCount()) * 200);
            else
                insert += ",";
            insert += " " + v.riga();
        }
        TransazioneOnline transazione(online_);
        if (!transazione.aperta()) throw rifiutata("Query n° 11 fallita; Errore:");
        invia("DELETE from Articoli where Azienda_ID = 1", "Query n° 11 fallita; Errore:");
        if (!insert.empty())
            invia("INSERT INTO Articoli (Azienda_ID, Barre, Codice, Descrizione, Prezzo, Giacenza, Fornitore, "
                  "PrezzoCompleto, Sconto, AliquotaIva, Reparto, Scaffale, Annullato, QuaMinima, Fornitore_ID, "
                  "PrezzoFornitore, TipoColli, NumColli, Modello, Iva_ID, DataInserimento, Immagine, Note ,Barre2 ,Peso) "
                  "VALUES" +
                      insert,
                  "Query n° 12 fallita; Errore:");
        invia("Update Aziende SET UltimoAggiornamento = '" + FormattaDataSql(os::today()) + "' where id = 1",
              "Query n° 13 fallita; Errore:");
        if (!transazione.commit()) throw rifiutata("Query n° 13 fallita; Errore:");
    }

    // Modes 2 and 3: the online articles into prezziar, all checked first, written in one transaction that
    // holds until the online download date is stamped.
    void modoArticoli(bool soloNuovi) {
        schermo_.titolo(TitoloModo(soloNuovi ? 3 : 2));
        std::string sql = "SELECT * FROM Articoli";
        // Used by mode 3 when a last download is known. The comparison includes that day itself,
        // so articles entered later on the same day are not missed; those already taken are read
        // again and update their rows.
        if (soloNuovi && ultimoDownload_) sql += " where DataInserimento >= '" + FormattaDataSql(*ultimoDownload_) + "'";
        const auto articoli = leggi(sql, soloNuovi ? "Query n° 6 fallita; Errore:" : "Query n° 4 fallita; Errore:");
        const Colonne colonne(*articoli, "Articoli");
        const auto& lette = colonneArticoliLette();
        std::vector<size_t> posizioni;
        for (const auto& [nome, genere] : lette) posizioni.push_back(colonne[nome]);
        // The key column is read apart from the listed ones, because the installation chooses
        // which column it is.
        const size_t chiave = colonne[colonnaOnline_];
        std::vector<std::vector<db::Value>> righe;
        righe.reserve(articoli->righe.size());
        for (size_t r = 0; r < articoli->righe.size(); ++r) {
            auto& riga = righe.emplace_back();
            riga.reserve(lette.size());
            // Index c means the same column in lette, posizioni, the converted row and, further
            // down, campi.
            for (size_t c = 0; c < lette.size(); ++c)
                riga.push_back(valoreLocale(articoli->righe[r][posizioni[c]], lette[c].second, "Articoli", lette[c].first, r));
        }

        db::Transaction transazione(locale_);
        db::Query q(&locale_);
        q.sql.setText("select * from Prezziar");
        q.open();
        // Key → row: an article not cancelled comes first; a cancelled one is taken up again rather than doubled.
        std::unordered_map<std::string, int> trovati, annullati;
        {
            db::Field& campo = q.fieldByName(campoLocale_);
            db::Field& annullato = q.fieldByName("Annullato");
            // Counts the rows from 1 as the query walks them, to give the record number that
            // setRecNo takes later. It must rise for cancelled rows too, or the numbers after one
            // would point at the wrong article.
            int n = 0;
            for (q.first(); !q.eof(); q.next()) {
                ++n;
                auto& dove = annullato.asBoolean() ? annullati : trovati;
                // emplace keeps the first row when several share a key, so later duplicates are
                // never the ones updated. A null key is stored as an empty text, in the same way
                // as an online NULL key below.
                dove.emplace(campo.isNull() ? std::string() : campo.asString(), n);
            }
        }
        std::vector<db::Field*> campi;
        // The field objects are looked up once and follow the current row of q, which spares a
        // search by name for each value of each article.
        for (const auto& [nome, genere] : lette) campi.push_back(&q.fieldByName(nome));
        db::Field& dataInserimento = q.fieldByName("DataInserimento");
        const db::Value oggi(os::today());
        schermo_.barra(1, static_cast<int>(righe.size()) + 1);
        for (size_t r = 0; r < righe.size(); ++r) {
            schermo_.avanza();
            const std::string valoreChiave = articoli->righe[r][chiave].value_or("");
            auto it = trovati.find(valoreChiave);
            if (it == trovati.end()) {
                // Looked at only when no active row has the key. The row moves from annullati to
                // trovati, so a second online article with the same key finds it there; its number
                // is copied before the erase, which invalidates a.
                if (auto a = annullati.find(valoreChiave); a != annullati.end()) {
                    it = trovati.emplace(valoreChiave, a->second).first;
                    annullati.erase(a);
                }
            }
            if (it != trovati.end()) {
                // An existing row is edited in place and keeps its DataInserimento; only an
                // appended one gets today's date.
                q.setRecNo(it->second);
                q.edit();
            } else {
                q.append();
                dataInserimento.setValue(oggi);
            }
            for (size_t c = 0; c < campi.size(); ++c)
                if (!righe[r][c].isNull()) campi[c]->setValue(righe[r][c]);
            q.post();
            // Registers the row just added, so that a repeated key later in the same download
            // updates it instead of adding it twice.
            if (it == trovati.end()) trovati.emplace(valoreChiave, q.recNo());
        }
        invia("update PuntiVendita SET DataUltimoDownload ='" + FormattaDataSql(os::today()) + "' where id = " + pv(),
              soloNuovi ? "Query n°7 fallita; Errore:" : "Query n°5 fallita; Errore:");
        q.close();
        // Uses the same local connection, so the date belongs to the open transaction and is
        // confirmed together with the articles. It must stay before the commit.
        timbra("UltimoDownloadEffettuato");
        transazione.commit();
    }

    struct Scheda {
        // Both forms are prepared for each ticket: mode 6 uses the INSERT only, mode 7 picks one
        // after looking online.
        long long id;
        std::string insert, update;
    };

    // Every ticket of the statement made into its statements, checked before anything is sent.
    std::vector<Scheda> schede(const std::string& dove) {
        db::Query q(&locale_);
        // dove is joined straight after the ON condition, so it must begin with a space; mode 6
        // passes an empty text and gets all the tickets.
        q.sql.setText("SELECT Assistenza.*, StatoUso.Descrizione as StatoUso FROM Assistenza LEFT JOIN StatoUso ON "
                      "Assistenza.ID = StatoUso.Id" +
                      dove);
        q.open();
        // These names must stay in the order in which the values are added below, because the
        // UPDATE pairs them by index. PuntoVendita_ID and ID are not among them: they form the key
        // and are written apart.
        static const std::array<const char*, 12> colonne = {
            "Articolo",    "Codice",       "Cliente_ID",          "Guasto",
            "NoteTecniche", "Note",        "DataConsegnaNegozio", "DataConsegnaCliente",
            "ValoreTotale", "Garanzia",    "StatoUso",            "Assistenza_StatoServizio_id"};
        std::vector<Scheda> elenco;
        for (q.first(); !q.eof(); q.next()) {
            const auto f = [&](const char* c) -> db::Field& { return q.fieldByName(c); };
            const long long id = f("ID").value().asInteger();
            Valori v(online_, "la scheda di assistenza " + std::to_string(id));
            v.testo(f("Articolo")).testo(f("Codice")).intero(f("Cliente_ID"), false).testo(f("Guasto"));
            v.testo(f("NoteTecniche")).testo(f("Note")).data(f("DataConsegnaNegozio"), "NULL");
            v.data(f("DataConsegnaCliente"), "NULL").numero(f("ValoreTotale")).siNo(f("Garanzia"));
            v.testo(f("StatoUso")).intero(f("Assistenza_StatoServizio_id"), true);
            Scheda s{id, {}, {}};
            // The parenthesis opened here is closed after the loop. For ticket 7 of point of sale
            // 2 the values begin with (2,7, and the UPDATE ends with "where PuntoVendita_ID = 2
            // and ID = 7".
            s.insert = "INSERT INTO assistenza(PuntoVendita_ID, ID, Articolo, Codice,Cliente_ID,Guasto,NoteTecniche,Note,"
                       "DataConsegnaNegozio,DataConsegnaCliente,ValoreTotale,Garanzia,StatoUso,"
                       "Assistenza_StatoServizio_id) VALUES (" +
                       pv() + "," + std::to_string(id);
            s.update = "UPDATE assistenza SET ";
            for (size_t c = 0; c < colonne.size(); ++c) {
                s.insert += "," + v.elenco()[c];
                s.update += std::string(c ? ", " : "") + colonne[c] + " = " + v.elenco()[c];
            }
            s.insert += ")";
            s.update += " where PuntoVendita_ID = " + pv() + " and ID = " + std::to_string(id);
            elenco.push_back(std::move(s));
        }
        return elenco;
    }

    // Marks the tickets in one local transaction, so either all the given ones are marked or none.
    // An empty list returns before opening it.
    void segnaTrasferite(const std::vector<long long>& id) {
        if (id.empty()) return;
        db::Transaction transazione(locale_);
        for (long long n : id)
            locale_.execute("UPDATE Assistenza SET trasferito_Online = true WHERE ID = " + std::to_string(n));
        transazione.commit();
    }

    // Mode 6: this point of sale's online tickets replaced by every local one. The table has no transactions:
    // a failure after the deletion says what it left online, and the tickets found there are marked sent.
    void modo6() {
        schermo_.titolo(TitoloModo(6));
        const std::vector<Scheda> elenco = schede("");
        schermo_.barra(1, static_cast<int>(elenco.size()) + 1);
        schermo_.posizione(1);
        TransazioneOnline transazione(online_);
        invia("DELETE FROM assistenza WHERE PuntoVendita_ID = " + pv(), "Query n° 9 fallita; Errore:");
        std::vector<long long> inviate;
        // One INSERT per ticket, so that at a failure inviate holds exactly the tickets the server
        // accepted before it.
        for (const Scheda& s : elenco) {
            schermo_.avanza();
            if (!online_.esegui(s.insert)) {
                // The message is built before annulla, since another call on the connection could
                // replace the error text it reads. The count of what stayed online is added only
                // afterwards, when the rollback has been tried.
                Fallimento f = rifiutata("Query n° 11 fallita; Errore:");
                online_.annulla();
                f.testo += rimaste(inviate, elenco.size());
                throw f;
            }
            inviate.push_back(s.id);
        }
        if (!transazione.commit()) throw rifiutata("Query n° 11 fallita; Errore:");
        // The tickets are marked only after the commit has succeeded; a failed commit leaves their
        // local marks as they were.
        segnaTrasferite(inviate);
    }

    // What a failed mode 6 left online, the tickets found there marked sent.
    std::string rimaste(const std::vector<long long>& inviate, size_t totale) {
        // Reads directly and not through leggi, so that a second error becomes part of the message
        // instead of replacing the first failure.
        const auto online = online_.leggi("select ID from assistenza where PuntoVendita_ID = " + pv());
        if (!online)
            return ". Non è possibile sapere quante schede di questo punto vendita sono rimaste online: ripetere "
                   "l'invio";
        std::vector<long long> presenti;
        for (const auto& riga : online->righe)
            if (riga[0])
                if (const auto n = LeggiInteroOnline(*riga[0])) presenti.push_back(*n);
        std::vector<long long> segnate;
        // Marks only the tickets that were sent in this run and are really online: if 3, 5 and 8
        // were sent and 3 and 5 are found, those two are marked. With six tickets to send, the
        // message then says 2 out of 6.
        for (long long n : inviate)
            for (long long p : presenti)
                if (p == n) segnate.push_back(n);
        segnaTrasferite(segnate);
        return ". Online restano " + std::to_string(presenti.size()) + " schede di assistenza di questo punto "
               "vendita su " + std::to_string(totale) + ": ripetere l'invio";
    }

    // Mode 7: the tickets not yet sent, each inserted or updated among this point of sale's.
    void modo7() {
        schermo_.titolo(TitoloModo(7));
        const std::vector<Scheda> elenco = schede(" where Assistenza.trasferito_Online = false");
        schermo_.barra(1, static_cast<int>(elenco.size()) + 1);
        schermo_.posizione(1);
        // Each ticket is looked up, sent and marked before the next one begins. If the third
        // fails, the first two are already marked and a new run starts from the third.
        for (const Scheda& s : elenco) {
            schermo_.avanza();
            // An unmarked ticket may still be online, for example when it was changed after an
            // earlier send or when a run stopped between sending and marking. Looking first
            // chooses the UPDATE for it and avoids a clash on the primary key.
            const auto presente = leggi("select ID from assistenza where PuntoVendita_ID = " + pv() +
                                      " and ID = " + std::to_string(s.id),
                                  "Query n° 11 fallita; Errore:");
            invia(presente->righe.empty() ? s.insert : s.update, "Query n° 11 fallita; Errore:");
            segnaTrasferite({s.id});
        }
    }

    std::string cartella_;
    // The screen and the connection string function are held by reference and belong to the
    // caller, who must keep them alive for the whole run.
    Schermo& schermo_;
    const StringaConnessione& stringa_;
    db::Connection locale_;
    DatabaseOnline online_;
    int modo_ = 0;
    // The two key columns, set by connettiOnline for modes 1 to 5 and left empty for modes 6 and
    // 7, which do not read them.
    std::string campoLocale_;
    std::string colonnaOnline_;
    long long pv_ = 0;
    std::optional<os::DateTime> ultimoDownload_;
};

}  // namespace

Impostazioni LeggiImpostazioni(const std::string& cartellaProgramma) {
    Impostazioni imp;
    // A missing file is not an error: the loop finds no line and the default settings are
    // returned.
    std::ifstream file(cartellaProgramma + "tidewell.ini");
    std::string riga;
    while (std::getline(file, riga)) {
        // Lines without an equals sign are skipped, which covers blank lines and section headings.
        // The split is at the first one, so a value may contain others. Unknown keys are ignored,
        // and a repeated key takes its last value.
        const auto uguale = riga.find('=');
        if (uguale == std::string::npos) continue;
        const std::string chiave = pulito(riga.substr(0, uguale)), valore = pulito(riga.substr(uguale + 1));
        if (stessoNome(chiave, "Porta")) {
            const auto n = LeggiInteroOnline(valore);
            // 0 and 65535 are accepted, while -1, 65536 and text that is not an integer are
            // refused. The error is a std::runtime_error and so is not turned into a message by
            // Lavoro.
            if (!n || *n < 0 || *n > 65535)
                throw std::runtime_error("tidewell.ini: la porta \"" + valore + "\" non è valida");
            imp.porta = static_cast<unsigned>(*n);
        } else if (stessoNome(chiave, "TLS")) {
            // Only the word obbligatorio, in upper or lower case, sets the flag; another value
            // after TLS= makes it false.
            imp.tlsObbligatorio = stessoNome(valore, "obbligatorio");
        } else if (stessoNome(chiave, "CertificatoCA")) {
            imp.certificatoCa = valore;
        }
    }
    return imp;
}

const std::string& TitoloModo(int modo) {
    // Static, so the returned reference stays valid after the call. Position 0 holds the empty
    // title given for a number outside 1 to 7, and the other positions match the mode numbers
    // directly.
    static const std::array<std::string, 8> titoli = {"",
                                                      "Scaricamento delle Giacenze di tutti i punti Vendita",
                                                      "Scaricamento ed Aggiornamento di tutti gli Articoli",
                                                      "Aggiornamento di tutti gli Articoli",
                                                      "Invio delle Giacenze di questo punto Vendita",
                                                      "Invio degli Articoli per tutti i punti Vendita",
                                                      "Invio dei prodotti in asisstenza",
                                                      "Aggiornamento dei prodotti in assistenza"};
    return titoli.at(modo >= 1 && modo <= 7 ? modo : 0);
}

Esito EseguiLavoro(const std::string& cartellaProgramma, const std::vector<std::string>& argomenti, Schermo& schermo,
                   const StringaConnessione& stringaConnessione) {
    // Created for this call only, so each run starts with fresh connections and no state from an
    // earlier one.
    Lavoro lavoro(cartellaProgramma, schermo, stringaConnessione);
    return lavoro.esegui(argomenti);
}

}  // namespace tidewell
