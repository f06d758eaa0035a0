/*
 * Keeps the workgroup user and password in a settings file beside the secret key, and builds the
 * Jet connection string that carries them. Reading gives an account that
 * CostruisciStringaConnessione joins to an archive path; writing goes through a temporary file. In
 * the file the password is held in the form protectSecret returns, and becomes plain text in the
 * returned account and in the connection string.
 */
#include "shared/workgroup_account.h"

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

#include "platform/db/connection.h"
#include "platform/os/files.h"
#include "platform/os/secrets.h"
#include "platform/os/text_file.h"

namespace {

// Also takes off the CR a line keeps when the file has CR LF ends; a text of blanks alone gives an
// empty one.
std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r\n";
    const auto b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

// The folder of a path, with its final separator; empty when it has none.
std::string CartellaDi(const std::string& percorso) {
    // Either separator counts, and the last one wins: "/dati/archivio.mdb" gives "/dati/".
    const auto slash = percorso.find_last_of("/\\");
    return slash == std::string::npos ? std::string{} : percorso.substr(0, slash + 1);
}

}  // namespace

std::string PercorsoAccountGruppoLavoro() {
    // Beside the key that protects its password.
    return CartellaDi(os::secretKeyPath()) + "workgroup";
}

AccountGruppoLavoro LeggiAccountGruppoLavoro() {
    const std::string file = PercorsoAccountGruppoLavoro();
    if (!os::fileExists(file)) return {};
    struct stat st {};
    // The mask 077 covers all group and other bits: mode 0640 leaves 040 and is refused, 0600
    // leaves 0 and passes.
    if (::stat(file.c_str(), &st) == 0 && (st.st_mode & 077))
        throw std::runtime_error("Il file dell'account del gruppo di lavoro " + file +
                                 " e' accessibile ad altri utenti");
    const std::string testo = os::readTextFile(file);
    const auto fine = testo.find('\n');
    AccountGruppoLavoro account;
    account.utente = trimmed(testo.substr(0, fine));
    // A file of one line has no password, which is valid: the account then keeps the empty one.
    const std::string protetta = fine == std::string::npos ? std::string{} : trimmed(testo.substr(fine + 1));
    if (!protetta.empty()) {
        const auto password = os::unprotectSecret(protetta);
        if (!password) throw std::runtime_error("La password del gruppo di lavoro in " + file + " non e' leggibile");
        account.password = *password;
    }
    return account;
}

void ScriviAccountGruppoLavoro(const AccountGruppoLavoro& account) {
    const std::string file = PercorsoAccountGruppoLavoro();
    std::filesystem::create_directories(CartellaDi(file));
    const std::string protetta = account.password.empty() ? std::string{} : os::protectSecret(account.password);
    // The new text goes to a second file first, so the settings in use stay as they are until
    // replaceFile.
    const std::string temporaneo = file + ".nuovo";
    os::writeBinaryFile(temporaneo, account.utente + "\n" + protetta + "\n");
    ::chmod(temporaneo.c_str(), 0600);
    if (!os::replaceFile(temporaneo, file)) throw std::runtime_error("Impossibile scrivere " + file);
}

std::string CostruisciStringaConnessione(const std::string& percorsoDatabase, const AccountGruppoLavoro& account) {
    // Every value from outside is quoted as the parser reads it back: a ";" in a path or a password must not
    // end its item, nor start another one.
    using db::quoteConnectionValue;
    // The system database is taken from the archive's own folder: "/dati/archivio.mdb" gives
    // "/dati/kyv.mdw".
    return "Provider=Microsoft.Jet.OLEDB.4.0;User ID=" + quoteConnectionValue(account.utente) +
           ";Data Source=" + quoteConnectionValue(percorsoDatabase) +
           ";Password=" + quoteConnectionValue(account.password) +
           ";Mode=Share Deny None;Extended Properties='';Jet OLEDB:System database=" +
           quoteConnectionValue(CartellaDi(percorsoDatabase) + "kyv.mdw") +
           ";Jet OLEDB:Registry Path='';Jet OLEDB:Database Password='';Jet OLEDB:Engine Type=5;"
           "Jet OLEDB:Database Locking Mode=1;Jet OLEDB:Global Partial Bulk Ops=2;"
           "Jet OLEDB:Global Bulk Transactions=1;Jet OLEDB:New Database Password='';"
           "Jet OLEDB:Create System Database=False;Jet OLEDB:Encrypt Database=False;"
           "Jet OLEDB:Don't Copy Locale on Compact=False;Jet OLEDB:Compact Without Replica Repair=False;"
           "Jet OLEDB:SFP=False";
}
