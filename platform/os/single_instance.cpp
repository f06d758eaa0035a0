#include "platform/os/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace os {
namespace {

[[noreturn]] void fail(int err, const std::string& what) {
    throw std::system_error(err, std::generic_category(), what);
}

}  // namespace

std::string SingleInstance::runtimeFolder() {
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg == '/') return xdg;
    const std::string folder = "/tmp/" + std::to_string(::getuid()) + "-runtime";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) fail(errno, "cannot create " + folder);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) fail(errno, "cannot inspect " + folder);
    // Anyone may create names in /tmp: use the folder only when it is ours and closed to others.
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
        fail(EPERM, folder + " is not a private folder of this user");
    return folder;
}

SingleInstance::~SingleInstance() { release(); }

void SingleInstance::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool SingleInstance::tryAcquire(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        throw std::invalid_argument("not a plain file name: " + name);
    if (held()) return true;
    const std::string path = runtimeFolder() + "/" + name + ".lock";
    // Close-on-exec: a program started from here must not carry the lock on after this one ends.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) fail(errno, "cannot open " + path);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return false;
        fail(err, "cannot lock " + path);
    }
    fd_ = fd;
    return true;
}

}  // namespace os
