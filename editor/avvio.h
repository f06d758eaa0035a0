#pragma once
// What Billora reads at start beside itself and beside the archives: the archive paths (percorso.txt, which only
// the main program writes) and the invoice archive's update script (SQLAggio_sem.sql).
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/ui/controls.h"

namespace billora {

struct PercorsiArchivi {
    std::string database;    // the main archive
    std::string archivioPa;  // the invoice archive, in the same folder
};
// The first line of percorso.txt in the program folder names the main archive; when the file is missing or
// blank, both archives are the program folder's. The file is never written.
PercorsiArchivi LeggiPercorsiArchivi(const std::string& cartellaProgramma);

// The statements of an update script: the text cut at each ";" that is not inside quoted text ('…' or "…"),
// the pieces holding only blanks and line breaks left out.
std::vector<std::string> IstruzioniScript(const std::string& testo);

// Runs SQLAggio_sem.sql of the invoice archive's folder, when there is one, in one transaction: either every
// statement takes effect and the file is deleted, or, when the archive refuses one, nothing of it stays, the
// file is kept and the error (std::runtime_error) names the statement that failed. The text is held in `memo`
// while it runs. After a run the connection is opened again. Returns whether a script ran.
bool EseguiScriptAggiornamento(const std::string& percorsoArchivioPa, db::Connection& connessione, ui::Memo& memo);

}  // namespace billora
