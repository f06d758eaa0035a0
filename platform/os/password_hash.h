#pragma once
// One-way salted password hashes (Argon2id through libsodium).
#include <string>

namespace os {

// The encoded hash, salt and parameters included ("$argon2id$…").
std::string hashPassword(const std::string& password);
bool verifyPassword(const std::string& encodedHash, const std::string& password);

}  // namespace os
