#pragma once
// One running copy of a program per user session: a lock file held with flock in the user's runtime folder.
// The kernel drops the lock when the process ends, however it ends.
#include <string>

namespace os {

class SingleInstance {
public:
    SingleInstance() = default;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

    // True when this object now holds the lock of `name` (a plain file name, no '/'), false when another live
    // process holds it. Throws std::system_error when the runtime folder or the lock file cannot be used, and
    // std::invalid_argument for a name that is not a plain file name.
    bool tryAcquire(const std::string& name);
    bool held() const { return fd_ >= 0; }
    void release();

    // $XDG_RUNTIME_DIR, else /tmp/<uid>-runtime (created 0700; refused when it belongs to someone else or is
    // open to others).
    static std::string runtimeFolder();

private:
    int fd_ = -1;
};

}  // namespace os
