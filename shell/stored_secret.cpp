/*
 * Display and the rewrite decision both branch on os::isProtectedSecret, so clear text passes
 * through on reading and is encrypted at the next save.
 */
#include "shell/stored_secret.h"

#include <optional>
#include <stdexcept>

#include "platform/os/secrets.h"

std::string SegretoDaMostrare(const std::string& salvato) {
    if (!os::isProtectedSecret(salvato)) return salvato;
    try {
        return os::unprotectSecret(salvato).value_or("");
    } catch (const std::runtime_error&) {
        // A decryption error gives the same empty field as an unreadable secret.
        return {};
    }
}

bool SegretoDaRiscrivere(const std::string& salvato, bool campoModificato) {
    return campoModificato || (!salvato.empty() && !os::isProtectedSecret(salvato));
}

std::string SegretoDaSalvare(const std::string& testo) { return testo.empty() ? std::string() : os::protectSecret(testo); }
