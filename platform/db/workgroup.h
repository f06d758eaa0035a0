#pragma once
// The workgroup file (kyv.mdw) beside an archive: the accounts allowed to open it, each with a salted
// one-way password hash. Our own small text format.
#include <string>

namespace db {

// Creates or rewrites the file with one account (replacing an account of the same name).
void setWorkgroupAccount(const std::string& path, const std::string& user, const std::string& password);
// Throws DatabaseError with a clear Italian/English message when the file is missing or unreadable,
// the user is unknown, or the password is wrong.
void verifyWorkgroupLogin(const std::string& path, const std::string& user, const std::string& password);

}  // namespace db
