/*
 * Finds out whether a host accepts TCP connections by resolving its name and trying the resulting
 * addresses one after another until one connects. All the attempts draw on one deadline, so a slow
 * address leaves less time for those after it. No data is sent.
 */
#include "platform/os/net.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace os {
namespace {

bool connectWithin(const addrinfo& a, int timeoutMs) {
    int fd = ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (fd < 0) return false;
    bool ok = ::connect(fd, a.ai_addr, a.ai_addrlen) == 0;
    // A non-blocking connect finishes in the background. The socket turns writable on failure as
    // well as on success, so SO_ERROR has to tell the two apart; rc is 0 when the time ran out.
    if (!ok && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int rc;
        do rc = ::poll(&p, 1, timeoutMs);
        while (rc < 0 && errno == EINTR);
        int err = 0;
        socklen_t len = sizeof err;
        ok = rc == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
    }
    ::close(fd);
    return ok;
}

}  // namespace

bool canReach(const std::string& host, int port, int timeoutMs) {
    if (port <= 0 || port > 65535) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0) return false;
    using Clock = std::chrono::steady_clock;
    // The steady clock keeps the deadline right when the system time is changed.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool ok = false;
    for (addrinfo* a = list; a && !ok; a = a->ai_next) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        ok = connectWithin(*a, static_cast<int>(left));
    }
    ::freeaddrinfo(list);
    return ok;
}

}  // namespace os
