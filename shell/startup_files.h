#pragma once
// The files the program reads at start beside itself and beside the archive: the archive path (percorso.txt),
// the feature profile (permessi.kyv), the update script (SQLAggio.sql); the connection string of the archive
// and the workgroup account it carries.
#include <optional>
#include <string>

#include "platform/db/connection.h"
#include "shared/workgroup_account.h"

// The archive named by percorso.txt in the program folder; when the file is missing or blank, the program
// folder's archivio.mdb, written into the file.
std::string LeggiPercorsoArchivio(const std::string& cartellaProgramma);
// Writes the path as the one line of percorso.txt (CR LF, ANSI code page, as the other programs read it); a path
// the code page cannot hold is written in UTF-8 with its byte-order mark, so that it reads back whole.
void ScriviPercorsoArchivio(const std::string& cartellaProgramma, const std::string& percorso);
// The folder of a path, with its final separator ("/" or "\\"); empty when it has none.
std::string CartellaDi(const std::string& percorso);

// The feature profile of permessi.kyv: nothing when the file is missing.
struct ProfiloFunzioni {
    std::string testo;  // upper-cased
    bool completo = false;
    bool saltaPassword = false;
    // A keyword counts when it occurs anywhere in the text, also inside a longer one.
    bool concede(const std::string& parolaChiave) const;
};
std::optional<ProfiloFunzioni> LeggiProfiloFunzioni(const std::string& cartellaProgramma);

// Gives the command its text and executes it once; errors are not caught.
void EseguiComandoSql(const std::string& testo, db::Connection& connessione);

// The outcome of the update script beside the archive.
enum class EsitoAggiornamento { NessunoScript, Eseguito };
// Runs SQLAggio.sql in the archive's folder statement by statement (blank pieces are skipped) and deletes it.
// Statements already run are counted in SQLAggio.sql.fatti, so that after a failure a later start goes on
// from the failed statement instead of repeating the ones that took effect. A failure is raised as the
// database's error, with the statement's number, and leaves the script in place.
EsitoAggiornamento EseguiScriptAggiornamento(const std::string& percorsoDatabase, db::Connection& connessione);
