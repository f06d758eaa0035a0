/*
 * Answers questions about the host and the running program straight from the operating system,
 * keeping nothing between calls.
 */
#include "platform/os/system_info.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace os {

std::string computerName() {
    char buf[HOST_NAME_MAX + 1] = {};
    // One byte is held back so that the zero fill still ends the string if the name is cut.
    if (::gethostname(buf, sizeof buf - 1) != 0) return {};
    std::string name = buf;
    name = name.substr(0, name.find('.'));
    return name.size() <= 15 ? name : std::string();
}

std::string programFolder() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
    // A full buffer may hold a cut path, so it counts as an error.
    if (n < 0 || n == static_cast<ssize_t>(sizeof buf))
        throw std::system_error(n < 0 ? errno : ENAMETOOLONG, std::generic_category(), "/proc/self/exe");
    std::string path(buf, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/') + 1);
}

std::string diskRoot(const std::string& path) { return path.starts_with('/') ? "/" : ""; }

}  // namespace os
