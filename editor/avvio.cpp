/*
 * Finds where the two archives live and brings the invoice archive up to date from a script left
 * in its folder. The paths come from a text file beside the program or fall back to that folder;
 * the invoice archive's path then leads to the script, which is split into statements and run in
 * one transaction. The script is deleted after the commit, so a refused run can be tried again.
 */
#include "editor/avvio.h"

#include <stdexcept>

#include "platform/db/errors.h"
#include "platform/os/files.h"
#include "platform/os/text_file.h"

namespace billora {
namespace {

bool vuoto(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// The folder of a path, up to and including its last "\", "/" or ":"; empty when it has none.
std::string cartellaDi(const std::string& percorso) {
    const auto fine = percorso.find_last_of("\\/:");
    return fine == std::string::npos ? std::string{} : percorso.substr(0, fine + 1);
}

// A statement as the user reads it in a message: without the line breaks around it.
std::string ripulita(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    return b == std::string::npos ? std::string{} : s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

}  // namespace

PercorsiArchivi LeggiPercorsiArchivi(const std::string& cartellaProgramma) {
    // The name is joined as it stands, so the folder must end with its separator.
    const std::string file = cartellaProgramma + "percorso.txt";
    if (os::fileExists(file)) {
        const std::string testo = os::readTextFile(file);
        if (!vuoto(testo)) {
            // Without a line break find gives npos and substr takes the whole text; Windows line
            // ends leave a carriage return that would otherwise stay in the path.
            std::string riga = testo.substr(0, testo.find('\n'));
            if (!riga.empty() && riga.back() == '\r') riga.pop_back();
            return {riga, cartellaDi(riga) + "archivioPa.mdb"};
        }
    }
    return {cartellaProgramma + "archivio.mdb", cartellaProgramma + "archivioPa.mdb"};
}

std::vector<std::string> IstruzioniScript(const std::string& testo) {
    std::vector<std::string> istruzioni;
    std::string pezzo;
    char virgolette = 0;  // the quote that opened the text being read, 0 outside quoted text
    auto chiudi = [&] {
        if (!vuoto(pezzo)) istruzioni.push_back(pezzo);
        pezzo.clear();
    };
    for (char c : testo) {
        if (virgolette) {
            if (c == virgolette) virgolette = 0;  // a doubled quote closes and opens again
        } else if (c == '\'' || c == '"') {
            virgolette = c;
        } else if (c == ';') {
            chiudi();
            continue;
        }
        pezzo += c;
    }
    // The last statement may lack its closing semicolon.
    chiudi();
    return istruzioni;
}

bool EseguiScriptAggiornamento(const std::string& percorsoArchivioPa, db::Connection& connessione, ui::Memo& memo) {
    const std::string script = cartellaDi(percorsoArchivioPa) + "SQLAggio_sem.sql";
    if (!os::fileExists(script)) return false;
    memo.setText(os::readTextFile(script));
    const std::vector<std::string> istruzioni = IstruzioniScript(memo.text());
    {
        db::Transaction transazione(connessione);
        for (std::size_t n = 0; n < istruzioni.size(); ++n) {
            try {
                connessione.execute(istruzioni[n]);
            } catch (const db::DatabaseError& e) {
                // Leaving by the exception skips the commit below. The message counts statements
                // from 1, hence n + 1.
                memo.clear();
                throw std::runtime_error("L'aggiornamento dell'archivio " + script + " non e' stato eseguito: "
                                         "l'istruzione " + std::to_string(n + 1) + " e' stata rifiutata.\n" +
                                         ripulita(istruzioni[n]) + "\n" + e.what());
            }
        }
        transazione.commit();
    }
    memo.clear();
    // By now the changes are committed: a failed deletion is reported, but it does not undo them.
    if (!os::deleteFile(script)) throw std::runtime_error("Impossibile eliminare " + script);
    // Copied before the close and put back before the open, so the connection returns to the same
    // archive.
    const std::string stringa = connessione.connectionString;
    connessione.close();
    connessione.connectionString = stringa;
    connessione.open();
    return true;
}

}  // namespace billora
