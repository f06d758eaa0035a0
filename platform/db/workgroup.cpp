// The workgroup file: a first line naming the format, then one line per account, "user<TAB>hash".
#include "platform/db/workgroup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/db/errors.h"
#include "platform/db/text_fold.h"
#include "platform/os/password_hash.h"

namespace db {
namespace {

constexpr const char* kHeader = "kyv-workgroup 1";

struct Account {
    std::string user;
    std::string hash;
};

[[noreturn]] void cannotOpen(const std::string& path) {
    throw DatabaseError("Impossibile aprire il file di informazioni del gruppo di lavoro '" + path + "'.");
}

[[noreturn]] void malformed(const std::string& path) {
    throw DatabaseError("Il file di informazioni del gruppo di lavoro '" + path + "' non è valido.");
}

// The accounts of the file; nullopt when it does not exist.
std::optional<std::vector<Account>> readAccounts(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec) && !ec) return std::nullopt;
        cannotOpen(path);
    }
    std::vector<Account> accounts;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // tolerate a copy edited elsewhere
        if (header) {
            if (line != kHeader) malformed(path);
            header = false;
            continue;
        }
        const size_t tab = line.find('\t');
        if (tab == 0 || tab == std::string::npos) malformed(path);
        Account a{line.substr(0, tab), line.substr(tab + 1)};
        if (a.hash.rfind("$argon2id$", 0) != 0) malformed(path);
        accounts.push_back(std::move(a));
    }
    if (in.bad()) cannotOpen(path);
    if (header) malformed(path);
    return accounts;
}

// Writes the whole file beside its final place and renames it over, so a reader never sees half a file.
void writeAccounts(const std::string& path, const std::vector<Account>& accounts) {
    std::string text = std::string(kHeader) + "\n";
    for (const auto& a : accounts) text += a.user + "\t" + a.hash + "\n";

    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) throw DatabaseError("Impossibile scrivere il file di informazioni del gruppo di lavoro '" + path +
                                    "': " + std::strerror(errno));
    bool ok = fchmod(fd, 0600) == 0;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        const int err = errno;
        ::unlink(temp.c_str());
        throw DatabaseError("Impossibile scrivere il file di informazioni del gruppo di lavoro '" + path +
                            "': " + std::strerror(err));
    }
}

}  // namespace

void setWorkgroupAccount(const std::string& path, const std::string& user, const std::string& password) {
    // A tab or a line break would split the line and corrupt the file.
    if (user.empty() || user.find_first_of("\t\r\n") != std::string::npos)
        throw DatabaseError("Nome utente non valido per il gruppo di lavoro.");
    std::vector<Account> accounts = readAccounts(path).value_or(std::vector<Account>{});
    std::erase_if(accounts, [&](const Account& a) { return equalText(a.user, user); });
    accounts.push_back({user, os::hashPassword(password)});
    writeAccounts(path, accounts);
}

void verifyWorkgroupLogin(const std::string& path, const std::string& user, const std::string& password) {
    const auto accounts = readAccounts(path);
    if (!accounts) cannotOpen(path);
    for (const auto& a : *accounts)
        if (equalText(a.user, user) && os::verifyPassword(a.hash, password)) return;
    // One message for an unknown user and a wrong password: a login must not tell which.
    throw DatabaseError("Nome utente o password non validi.");
}

}  // namespace db
