/*
 * Runs a private MariaDB server as a child process. The constructor makes a temporary folder, has
 * the install program fill its data folder and calls start(), which forks the server and polls
 * until it takes TCP connections and root can log in. sql() and rows() share the one root
 * connection that root() opens on first use and stop() closes. pid_ says whether there is a child
 * to stop, and folder_ holds the data, socket and logs until the destructor removes it.
 */
#include "support/mariadb_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <mysql.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testing_support {
namespace {

// Reads the whole file and keeps its last bytes: of a 2000-byte log, bytes 500 to 1999. A file
// that cannot be opened gives "", so an error message can still be built without it.
std::string tail(const std::string& file, size_t bytes = 1500) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    return text.size() > bytes ? text.substr(text.size() - bytes) : text;
}

// The first executable candidate wins, so the order of the list is the order of preference. The
// list must not be empty, because the message takes its front().
std::string findProgram(const std::vector<std::string>& candidates) {
    for (const auto& c : candidates)
        if (::access(c.c_str(), X_OK) == 0) return c;
    throw std::runtime_error("MariaDB server not installed (" + candidates.front() +
                             "): install the Debian package mariadb-server");
}

// Binds to port 0, which lets the kernel choose, and reads the choice back with getsockname. The
// socket is closed before the number is used, so another process can take the port in between;
// start() retries for that case.
unsigned freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        if (s >= 0) ::close(s);
        throw std::runtime_error("no free port on 127.0.0.1");
    }
    ::close(s);
    return ntohs(a.sin_port);
}

// True shows only that something listens on the port. start() therefore also asks for a root login
// over the server's own socket.
bool accepts(unsigned port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// Runs a program with its output into a file; its exit status.
int run(const std::vector<std::string>& args, const std::string& log) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        // The pointers borrow the strings of args, which outlive the execv call. execv needs the
        // closing null pointer to find the end of the list.
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program that could not be executed gives 127 from the child's _exit; one ended by a signal
    // has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Uses the effective user, the one the child processes run as, and falls back to "root" when that
// id has no passwd entry.
std::string userName() {
    const passwd* pw = ::getpwuid(::geteuid());
    return pw ? pw->pw_name : "root";
}

}  // namespace

MariaDbServer::MariaDbServer() {
    // mkdtemp writes the real name over the XXXXXX in place, so pattern is the folder's path
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "mariadb-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    try {
        const std::string install =
            findProgram({"/usr/bin/mariadb-install-db", "/usr/bin/mysql_install_db", "/usr/scripts/mariadb-install-db"});
        const std::string data = folder_ + "/data";
        const int rc = run({install, "--no-defaults", "--datadir=" + data, "--user=" + userName(),
                            "--auth-root-authentication-method=normal", "--skip-test-db", "--skip-name-resolve",
                            "--innodb-log-file-size=8M", "--innodb-buffer-pool-size=32M"},
                           folder_ + "/install.log");
        // The log's tail goes into the message now, because the catch block below deletes the
        // folder with the log in it.
        if (rc != 0)
            throw std::runtime_error("mariadb-install-db failed (" + std::to_string(rc) + "): " +
                                     tail(folder_ + "/install.log"));
        start();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the child and the
        // folder are cleared here before the error goes on.
        stop();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        throw;
    }
}

MariaDbServer::~MariaDbServer() {
    stop();
    // With an error_code, remove_all reports a failed deletion there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void MariaDbServer::start() {
    const std::string server = findProgram({"/usr/sbin/mariadbd", "/usr/sbin/mysqld", "/usr/bin/mariadbd"});
    const std::string log = folder_ + "/error.log";
    // Only a server that exited with "already in use" in its log gets another attempt, with a new
    // port. Any other failure throws at once.
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = freePort();
        std::vector<std::string> args = {server,
                                         "--no-defaults",
                                         "--datadir=" + folder_ + "/data",
                                         "--socket=" + folder_ + "/mysql.sock",
                                         "--pid-file=" + folder_ + "/mysql.pid",
                                         "--log-error=" + log,
                                         "--bind-address=127.0.0.1",
                                         "--port=" + std::to_string(port_),
                                         "--skip-name-resolve",
                                         "--innodb-log-file-size=8M",
                                         "--innodb-buffer-pool-size=64M",
                                         "--innodb-flush-log-at-trx-commit=0",
                                         "--max-allowed-packet=256M",
                                         "--character-set-server=latin1",
                                         "--collation-server=latin1_swedish_ci",
                                         "--user=" + userName()};
        // Each attempt needs a fresh log: an old "already in use" line would make a different
        // failure look like a taken port.
        std::filesystem::remove(log);
        // Taken before the fork so that the child can compare. If the parent died before prctl
        // took effect, no death signal would come; getppid() then differs and the child exits by
        // itself.
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            // The server goes with the test program, whatever way that ends.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) ::_exit(1);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            std::vector<char*> argv;
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool exited = false;
        while (std::chrono::steady_clock::now() < limit) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited = true;
                // waitpid has reaped the child, so its number may be given to another process.
                // Clearing pid_ keeps stop() from signalling it.
                pid_ = -1;
                break;
            }
            if (accepts(port_) && root()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const std::string reason = tail(log);
        if (exited && reason.find("already in use") != std::string::npos) continue;  // the port was taken meanwhile
        stop();
        throw std::runtime_error(exited ? "the MariaDB test server ended at its start: " + reason
                                        : "the MariaDB test server did not answer on 127.0.0.1:" +
                                              std::to_string(port_) + " within 60 seconds: " + reason);
    }
    throw std::runtime_error("no free port for the MariaDB test server after three attempts");
}

// Returns null while the server is not ready, freeing the handle, so start() can call it on every
// poll. CLIENT_MULTI_STATEMENTS is what lets sql() send several statements in one string.
st_mysql* MariaDbServer::root() {
    if (root_) return root_;
    MYSQL* m = mysql_init(nullptr);
    const std::string socket = folder_ + "/mysql.sock";
    if (!mysql_real_connect(m, "localhost", "root", "", nullptr, 0, socket.c_str(), CLIENT_MULTI_STATEMENTS)) {
        mysql_close(m);
        return nullptr;
    }
    mysql_set_character_set(m, "utf8mb4");
    root_ = m;
    return root_;
}

// A second call finds root_ null and pid_ at -1 and does nothing. folder_ is kept, which is why
// start() can bring the same data back.
void MariaDbServer::stop() {
    if (root_) mysql_close(root_);
    root_ = nullptr;
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    // waitpid gives 0 while the child still runs; any other result ends the wait. After SIGKILL
    // the wait blocks, so that no zombie is left.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > limit) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
}

void MariaDbServer::sql(const std::string& statements) {
    MYSQL* m = root();
    if (!m) throw std::runtime_error("the MariaDB test server is not running");
    if (mysql_real_query(m, statements.data(), statements.size()) != 0)
        throw std::runtime_error(std::string("MariaDB: ") + mysql_error(m) + " in: " + statements.substr(0, 300));
    // Each result has to be taken before the connection accepts another query. mysql_next_result
    // gives 0 for another result, -1 at the end and a positive number on error, so an error in a
    // later statement is seen only by the mysql_errno check after the loop.
    do {
        if (MYSQL_RES* r = mysql_store_result(m)) mysql_free_result(r);
    } while (mysql_next_result(m) == 0);
    if (mysql_errno(m) != 0) throw std::runtime_error(std::string("MariaDB: ") + mysql_error(m));
}

std::vector<std::string> MariaDbServer::rows(const std::string& statement) {
    MYSQL* m = root();
    if (!m) throw std::runtime_error("the MariaDB test server is not running");
    if (mysql_real_query(m, statement.data(), statement.size()) != 0)
        throw std::runtime_error(std::string("MariaDB: ") + mysql_error(m) + " in: " + statement);
    MYSQL_RES* r = mysql_store_result(m);
    std::vector<std::string> out;
    // A statement without a result set, such as an insert, gives no rows.
    if (!r) return out;
    const unsigned n = mysql_num_fields(r);
    while (MYSQL_ROW row = mysql_fetch_row(r)) {
        // The lengths keep values with zero bytes whole. A row of 1, NULL and 'a' becomes
        // "1|NULL|a"; the text 'NULL' looks the same as a real NULL.
        unsigned long* len = mysql_fetch_lengths(r);
        std::string line;
        for (unsigned i = 0; i < n; ++i) {
            if (i) line += "|";
            line += row[i] ? std::string(row[i], len[i]) : "NULL";
        }
        out.push_back(line);
    }
    mysql_free_result(r);
    return out;
}

// Gives the whole first row, so "select 1, 2" returns "1|2"; without rows it returns "".
std::string MariaDbServer::scalar(const std::string& statement) {
    const auto r = rows(statement);
    return r.empty() ? std::string() : r.front();
}

}  // namespace testing_support
