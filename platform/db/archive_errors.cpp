/*
 * Turns the error state SQLite keeps on a connection into the text shown to the user. That state
 * belongs to the latest call on the handle, so the message must be taken before the statement is
 * finalized or the connection closed, as Connection does.
 */
#include "platform/db/archive_errors.h"

#include <sqlite3.h>

namespace db {

std::string archiveErrorMessage(sqlite3* h, std::string_view path) {
    // sqlite3_open_v2 leaves a null handle when it cannot allocate one, so there is no error state
    // to read.
    if (!h) return "Memoria insufficiente per aprire l'archivio.";
    std::string file(path);
    if (file.empty()) {
        // Transaction statements pass no path, so the name comes from the connection; SQLite may
        // return null here.
        const char* name = sqlite3_db_filename(h, "main");
        file = name ? name : "";
    }
    const std::string quoted = "'" + file + "'";
    const int code = sqlite3_extended_errcode(h);
    // The low byte of an extended code is its primary code: 778, a failed write, gives 10,
    // SQLITE_IOERR.
    switch (code & 0xFF) {
        case SQLITE_READONLY:
            return "L'archivio " + quoted +
                   " è di sola lettura: la modifica non è stata salvata. Rendere scrivibili il file e la sua "
                   "cartella (o chiedere a chi ne gestisce i permessi), poi riprovare.";
        case SQLITE_FULL:
            return "Il disco dell'archivio " + quoted +
                   " è pieno: la modifica non è stata salvata. Liberare spazio sul disco, poi riprovare.";
        // open() sets a busy timeout of 10000 ms, so SQLite may already have waited that long.
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "L'archivio " + quoted +
                   " è bloccato da un'altra postazione o da un altro programma: l'operazione non è stata eseguita. "
                   "Riprovare tra poco; se il blocco resta, chiudere gli altri programmi che lo usano.";
        case SQLITE_NOTADB:
            return "Il file " + quoted +
                   " non è un archivio o è danneggiato. Scegliere l'archivio giusto o ripristinarne una copia.";
        case SQLITE_CORRUPT:
            return "L'archivio " + quoted + " è danneggiato: l'operazione non è stata eseguita. Ripristinarne una copia.";
        case SQLITE_CANTOPEN:
            return "Impossibile aprire l'archivio " + quoted +
                   " o scrivere nella sua cartella: l'operazione non è stata eseguita. Controllare che la cartella "
                   "esista e sia scrivibile, poi riprovare.";
        case SQLITE_IOERR:
            return "Errore di lettura o di scrittura sull'archivio " + quoted +
                   ": l'operazione non è stata eseguita. Controllare il disco o la rete, poi riprovare.";
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "Accesso all'archivio " + quoted + " negato: l'operazione non è stata eseguita.";
        case SQLITE_NOMEM: return "Memoria insufficiente: l'operazione sull'archivio " + quoted + " non è stata eseguita.";
        // Keep this text unaltered: open() compares it with sqlite3_errmsg() to decide whether to
        // put the archive's name in front.
        default: return sqlite3_errmsg(h);
    }
}

}  // namespace db
