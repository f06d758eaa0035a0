/*
 * Hashes passwords and checks them with libsodium's password functions, initialising the library
 * before either is used. Salt and cost parameters travel inside the encoded text, so a check needs
 * nothing else stored.
 */
#include "platform/os/password_hash.h"

#include <sodium.h>

#include <stdexcept>

namespace os {
namespace {
void initSodium() {
    // Runs once per process. sodium_init returns 1 when the library was already set up elsewhere,
    // which counts as success.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw std::runtime_error("libsodium could not be initialised");
}
}  // namespace

std::string hashPassword(const std::string& password) {
    initSodium();
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits: a password check at start-up must not keep the user waiting.
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return out;
}

bool verifyPassword(const std::string& encodedHash, const std::string& password) {
    initSodium();
    if (encodedHash.empty() || encodedHash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(encodedHash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace os
