#pragma once
// Customers and suppliers as vCard contacts: which columns go into which slots, how a contact finds the row it
// belongs to, and the import of a whole file in one transaction with a count of what it did.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "shared/vcard.h"

namespace registries {

enum class Anagrafica { Clienti, Fornitori };

// The prefix of the UID before the row's key: "tumbrisoC" for customers, "tumbrisof" for suppliers.
std::string PrefissoUid(Anagrafica anagrafica);

// The statement that reads one row for the export (columns named as the contact mapping reads them).
std::string QueryEsportazione(Anagrafica anagrafica, long long id);
// The contact of a row of that statement: each column copied only when its text is not empty.
ContattoVCard ContattoDaRiga(Anagrafica anagrafica, db::Query& riga);
// The cards of the rows with these keys, in that order; a key without a row is left out.
std::string EsportaAnagrafica(db::Connection& connessione, Anagrafica anagrafica, const std::vector<long long>& ids);

// The key a contact's UID names: what follows the list's own prefix, else the whole UID, read as a whole number;
// nothing when it is not one.
std::optional<long long> ChiaveDaUid(const std::string& uid, Anagrafica anagrafica);
// A condition over a list's rows whose texts are the parameters ":t1", ":t2"… with these values, in order.
struct CondizioneSql {
    std::string testo;
    std::vector<std::string> valori;
    friend bool operator==(const CondizioneSql&, const CondizioneSql&) = default;
};
// The condition that finds the contact's row: its key, else its names; nothing for a contact without a name the
// list matches on (it is then skipped).
std::optional<CondizioneSql> CondizioneCorrispondenza(Anagrafica anagrafica, const ContattoVCard& contatto);
// The question asked when the contact is already in the archive.
std::string DomandaGiaPresente(Anagrafica anagrafica, const ContattoVCard& contatto);
// Copies the contact's non-empty fields into the row being edited or inserted (the names the list shows
// included); the municipality and the category are found by name, the category created when missing.
void CopiaContattoInRiga(db::Connection& connessione, Anagrafica anagrafica, const ContattoVCard& contatto,
                         db::Query& riga);

struct RiepilogoImportazione {
    int aggiunti = 0;
    int aggiornati = 0;
    int saltati = 0;
};
// The text shown at the end of an import.
std::string TestoRiepilogo(const RiepilogoImportazione& riepilogo);

// True when the user chose to skip the contact.
using SaltaContatto = std::function<bool(const std::string& domanda)>;

// Adds or updates one row per contact. `azione` is the option AzioneImportazioneVCard: 0 asks (through
// `salta`), 1 skips a contact already in the archive, any other value updates it. Every question is asked
// before anything is written; the writes are one transaction, so an error leaves the archive as it was (the
// error goes to the caller).
RiepilogoImportazione ImportaContatti(db::Connection& connessione, Anagrafica anagrafica,
                                      const std::vector<ContattoVCard>& contatti, int azione,
                                      const SaltaContatto& salta);

}  // namespace registries
