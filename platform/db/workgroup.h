#pragma once
// The workgroup file (kyv.mdw) beside an archive: the accounts allowed to open it, each with a salted
// one-way password hash. Our own small text format.
#include <string>

namespace db {

// Adds an account to the file, or replaces the one of the same name, creating the file when missing; the file
// is rewritten atomically with mode 0600. User names compare case-insensitively, passwords exactly.
void setWorkgroupAccount(const std::string& path, const std::string& user, const std::string& password);
// Throws DatabaseError with a clear message when the file is missing, unreadable or malformed, and one
// message for an unknown user and a wrong password alike.
void verifyWorkgroupLogin(const std::string& path, const std::string& user, const std::string& password);

}  // namespace db
