#pragma once
// Secrets that must reach a server (mail, online database, workgroup account) kept in the archive encrypted,
// with a key that never enters the archive: a file readable by the user alone,
// $XDG_CONFIG_HOME/quiescia/secret.key (else ~/.config/quiescia/secret.key), made at first use.
#include <optional>
#include <string>

namespace os {

// "enc1:" + Base64 of nonce and ciphertext (XSalsa20-Poly1305), safe for a text column. Each call uses a fresh
// nonce, so the same secret gives a different text every time. Throws std::runtime_error when the key file
// cannot be made or read, or is open to other users.
std::string protectSecret(const std::string& plain);

// The secret back; nothing when the text is not a protected secret, was altered, or was made with another key.
// Throws std::runtime_error when the key file is open to other users or damaged.
std::optional<std::string> unprotectSecret(const std::string& stored);

// True when the text has the form protectSecret writes; older rows may still hold a secret in clear text.
bool isProtectedSecret(const std::string& stored);

// The key file's full path.
std::string secretKeyPath();

}  // namespace os
