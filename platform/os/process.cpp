/*
 * Starts programs through posix_spawn, either leaving them to run or waiting for their exit code.
 * The callers share spawn, which reports failure by throwing ProcessError. Processes from
 * startProcess go into a list that is swept at the next start, while the runAndWait functions wait
 * for their own child and keep it out of that list. The desktop and help openers build on
 * startProcess, so they do not wait either.
 */
#include "platform/os/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/os/files.h"

extern char** environ;

namespace os {
namespace {

std::vector<pid_t>& startedChildren() {
    static std::vector<pid_t> pids;
    return pids;
}

// waitpid gives 0 while a child still runs. A process id means it has ended and is now reaped, and
// -1 that it can't be waited for; both leave the list, so an id the system may reuse is not asked
// about again.
void reapEnded() {
    auto& pids = startedChildren();
    std::erase_if(pids, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

// errorFd, when not negative, becomes the child's standard error.
pid_t spawn(const std::string& program, const std::vector<std::string>& args, const std::string& workingDir,
            int errorFd = -1) {
    if (program.empty()) throw ProcessError("cannot start a program without a name");
    // The pointers borrow the text of program and args, which must stay unchanged until
    // posix_spawnp returns.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The posix_spawn family returns its error number instead of setting errno. rc carries the
    // first failure past the remaining steps, so that both objects are destroyed before the throw.
    int rc = workingDir.empty() ? 0 : posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    // The copy made by dup2 does not inherit close-on-exec, so it stays open in the new program
    // while the original descriptor closes.
    if (rc == 0 && errorFd >= 0) rc = posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
    // The child starts with default signal handling and nothing blocked, whatever this program changed.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    // The two signal sets take effect only through these flags.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    if (rc == 0) rc = ::posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw ProcessError("cannot start " + program + ": " + std::strerror(rc));
    return pid;
}

}  // namespace

pid_t startProcess(const std::string& program, const std::vector<std::string>& args, const std::string& workingDir) {
    reapEnded();
    pid_t pid = spawn(program, args, workingDir);
    startedChildren().push_back(pid);
    return pid;
}

namespace {

// The pid must not be in startedChildren: a sweep could reap it first and its exit status would be
// lost.
int waitFor(pid_t pid, const std::string& program) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw ProcessError("lost track of " + program + ": " + std::strerror(errno));
    // A child ended by SIGKILL, signal 9, gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace

int runAndWait(const std::string& program, const std::vector<std::string>& args) {
    return waitFor(spawn(program, args, {}), program);
}

ProcessResult runAndWaitCapturingErrors(const std::string& program, const std::vector<std::string>& args) {
    int fds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child; a stray write end held
    // there would delay the end of the reading.
    if (::pipe2(fds, O_CLOEXEC) != 0) throw ProcessError("cannot start " + program + ": " + std::strerror(errno));
    pid_t pid = 0;
    try {
        pid = spawn(program, args, {}, fds[1]);
    } catch (...) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw;
    }
    ::close(fds[1]);
    ProcessResult result;
    constexpr size_t limit = 64 * 1024;
    char buffer[4096];
    // read returns 0 once no write end is open, which is why this process closed its own copy
    // first.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Read to the end whatever the limit, so that the child never blocks on a full pipe.
        if (result.errorOutput.size() < limit)
            result.errorOutput.append(buffer, std::min(static_cast<size_t>(n), limit - result.errorOutput.size()));
    }
    ::close(fds[0]);
    // The wait comes after the reading, because a child blocked on a full pipe would never end.
    result.exitCode = waitFor(pid, program);
    return result;
}

pid_t openWithDesktop(const std::string& fileOrUrl) {
    // A name starting with '-' would read as an option of xdg-open.
    return startProcess("xdg-open", {fileOrUrl.starts_with('-') ? "./" + fileOrUrl : fileOrUrl});
}

// For a folder "/x/help" and context 12 the page tried first is "/x/help/12.html".
pid_t openHelp(const std::string& helpFile, int context) {
    if (!folderExists(helpFile)) return openWithDesktop(helpFile);
    const std::string folder = helpFile.ends_with('/') ? helpFile : helpFile + "/";
    const std::string topic = folder + std::to_string(context) + ".html";
    return openWithDesktop(fileExists(topic) ? topic : folder + "index.html");
}

}  // namespace os
