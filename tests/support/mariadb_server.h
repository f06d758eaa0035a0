#pragma once
// A throwaway MariaDB server for the tests and benchmarks: a data folder of its own in the temporary folder,
// bound to 127.0.0.1 on a free port, started by this object and stopped by its pid when it goes (also when the
// test program dies: the server is told to end with it). Nothing system-wide is touched.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

struct st_mysql;

namespace testing_support {

class MariaDbServer {
public:
    // Throws std::runtime_error with what went wrong (the server missing, not answering in time, its log).
    MariaDbServer();
    ~MariaDbServer();
    MariaDbServer(const MariaDbServer&) = delete;
    MariaDbServer& operator=(const MariaDbServer&) = delete;

    unsigned port() const { return port_; }
    const std::string& folder() const { return folder_; }
    bool running() const { return pid_ > 0; }
    // Stops the server now (SIGTERM, then SIGKILL after 20 seconds).
    void stop();
    // Starts it again on its data folder after stop().
    void start();

    // Statements as the server's root, over its socket; throws with the server's message when one is refused.
    void sql(const std::string& statements);
    // The rows of one statement, every value as text ("NULL" for NULL), columns separated by '|'.
    std::vector<std::string> rows(const std::string& statement);
    std::string scalar(const std::string& statement);

private:
    st_mysql* root();

    std::string folder_;
    unsigned port_ = 0;
    pid_t pid_ = -1;
    st_mysql* root_ = nullptr;
};

}  // namespace testing_support
