#pragma once
// Staff members as vCard contacts: the export of chosen members and the import of a file, matched on the UID's
// number or on the name, in one transaction.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "shared/vcard.h"

namespace agenda {

// "tumbrisoP" followed by the member's Id.
inline constexpr const char* PrefissoUidPersonale = "tumbrisoP";

// The cards of the members with these keys, in that order; a key without a row is left out.
std::string EsportaPersonale(db::Connection& connessione, const std::vector<long long>& ids);

// The member's key a UID names: the number after the staff prefix (any letter case), else the whole UID as a
// number; nothing when it is not a whole number.
std::optional<long long> ChiavePersonaleDaUid(const std::string& uid);
// The name an imported contact gives: the family name, and the given name after a blank.
std::string NomePersonaleDaContatto(const ContattoVCard& contatto);

struct RiepilogoPersonale {
    int aggiunti = 0;
    int aggiornati = 0;
    int saltati = 0;
};
std::string TestoRiepilogoPersonale(const RiepilogoPersonale& riepilogo);

// True when the user chose to skip the contact already in the archive.
using SaltaPersonale = std::function<bool(const std::string& domanda)>;

// Adds or updates one member per contact with a family name. `azione` is AzioneImportazioneVCard: 1 skips a
// member already there, 0 asks, any other value overwrites the columns whose fields are filled. New members get
// "IT" and are not cancelled. Every question comes before the first write; the writes are one transaction.
RiepilogoPersonale ImportaPersonale(db::Connection& connessione, const std::vector<ContattoVCard>& contatti,
                                    int azione, const SaltaPersonale& salta);

}  // namespace agenda
