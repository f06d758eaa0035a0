/*
 * Handles the files read at start-up: the path of the archive, the profile of permitted functions,
 * and an SQL update script kept beside the database. File names are appended directly to the
 * folder, so a folder must end with its separator, as CartellaDi returns it.
 * EseguiScriptAggiornamento records its progress in a second file, so an update that stopped
 * halfway resumes where it failed.
 */
#include "shell/startup_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/db/errors.h"
#include "platform/os/files.h"
#include "platform/os/secrets.h"
#include "platform/os/text_file.h"
#include "shared/text_helpers.h"

namespace {

std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r\n";
    const auto b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// A stable fingerprint of the script, so a record of statements done never applies to another script.
std::string fingerprint(const std::string& text) {
    // Each byte is mixed in by xor and multiplication, with the wrap-around that unsigned
    // arithmetic defines. Changing either constant would make the records already on disk stop
    // matching their scripts.
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return std::to_string(h);
}

}  // namespace

std::string CartellaDi(const std::string& percorso) {
    // The separator is kept, and a bare file name gives an empty folder.
    const auto slash = percorso.find_last_of("/\\");
    return slash == std::string::npos ? std::string{} : percorso.substr(0, slash + 1);
}

void ScriviPercorsoArchivio(const std::string& cartellaProgramma, const std::string& percorso) {
    os::writeTextFile(cartellaProgramma + "percorso.txt", percorso + "\r\n", os::TextEncoding::Windows1252OrUtf8Mark);
}

std::string LeggiPercorsoArchivio(const std::string& cartellaProgramma) {
    const std::string file = cartellaProgramma + "percorso.txt";
    if (os::fileExists(file)) {
        const std::string testo = os::readTextFile(file);
        if (!trimmed(testo).empty()) {
            // Only the first line counts. Without a newline, find returns npos and substr takes
            // the whole text.
            std::string riga = testo.substr(0, testo.find('\n'));
            if (!riga.empty() && riga.back() == '\r') riga.pop_back();
            return riga;
        }
    }
    const std::string predefinito = cartellaProgramma + "archivio.mdb";
    // The default is also written out, so the next start finds a path in the file.
    ScriviPercorsoArchivio(cartellaProgramma, predefinito);
    return predefinito;
}

bool ProfiloFunzioni::concede(const std::string& parolaChiave) const {
    // A plain substring search in text already put in upper case, so the keyword must be in upper
    // case too. A full profile holds just "ALL", so callers have to look at completo separately.
    return testo.find(parolaChiave) != std::string::npos;
}

std::optional<ProfiloFunzioni> LeggiProfiloFunzioni(const std::string& cartellaProgramma) {
    const std::string file = cartellaProgramma + "permessi.kyv";
    // A missing file gives no profile at all, unlike a blank one, which gives a profile with empty
    // text.
    if (!os::fileExists(file)) return std::nullopt;
    ProfiloFunzioni profilo;
    profilo.testo = upper(trimmed(os::readTextFile(file)));
    profilo.completo = profilo.testo == "ALL";
    profilo.saltaPassword = !profilo.completo && profilo.concede("PASSWORDACCESSO");
    return profilo;
}

void EseguiComandoSql(const std::string& testo, db::Connection& connessione) { connessione.execute(testo); }

EsitoAggiornamento EseguiScriptAggiornamento(const std::string& percorsoDatabase, db::Connection& connessione) {
    const std::string script = CartellaDi(percorsoDatabase) + "SQLAggio.sql";
    if (!os::fileExists(script)) return EsitoAggiornamento::NessunoScript;
    const std::string testo = os::readTextFile(script);
    const std::string registro = script + ".fatti";
    const std::string impronta = fingerprint(testo);

    // Statements of this same script that took effect at an earlier start that stopped on a failure.
    int fatti = 0;
    if (os::fileExists(registro)) {
        const std::string r = os::readTextFile(registro);
        const auto a = r.find('\n');
        // The record holds the number of the last finished piece and, on the second line, the
        // script's fingerprint. A 3 with a matching fingerprint resumes at piece 4; with any other
        // fingerprint the count stays 0 and the script runs from the start.
        if (a != std::string::npos && trimmed(r.substr(a + 1)) == impronta) fatti = std::atoi(r.c_str());
    }
    const int pezzi = ContaCampi(testo, ';');
    for (int n = 1; n <= pezzi; ++n) {
        if (n <= fatti) continue;
        const std::string istruzione = EstraiCampo(testo, n, ';');
        // A blank piece, such as one after the last semicolon, is not executed but still counts in
        // the numbering.
        if (!trimmed(istruzione).empty()) {
            try {
                EseguiComandoSql(istruzione, connessione);
            } catch (const db::DatabaseError& e) {
                throw db::DatabaseError("Aggiornamento " + script + ", istruzione " + std::to_string(n) + ": " +
                                            e.what(),
                                        istruzione);
            }
        }
        // Written after the statement and not before it, so one that failed is not counted as done
        // and is tried again at the next start.
        os::writeTextFile(registro, std::to_string(n) + "\n" + impronta + "\n");
    }
    // The script goes before its record: if it cannot be deleted, the record remains and the next
    // start skips the finished statements and only tries the deletion again.
    if (!os::deleteFile(script)) throw std::runtime_error("Impossibile eliminare " + script);
    os::deleteFile(registro);
    // The string is saved and put back, so reopening does not rely on close leaving it in place.
    const std::string stringa = connessione.connectionString;
    connessione.close();
    connessione.connectionString = stringa;
    connessione.open();
    return EsitoAggiornamento::Eseguito;
}
