#pragma once
// Starting other programs directly, with an argument vector: no shell ever reads a command line, so no text
// handed in as an argument can become a command.
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

namespace os {

// A program that could not be started (missing, not executable, bad working folder).
class ProcessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Starts `program` (a path, or a name looked up in PATH) with `args` and returns its process id at once.
// An empty `workingDir` keeps the current one. The children that ended are reaped at later calls.
// Throws ProcessError when the program cannot be started.
pid_t startProcess(const std::string& program, const std::vector<std::string>& args = {},
                   const std::string& workingDir = {});

// Starts the program and waits for it: its exit code, or 128 + the signal number when a signal ended it.
// Throws ProcessError when the program cannot be started.
int runAndWait(const std::string& program, const std::vector<std::string>& args = {});

// What a program that ran to its end left: its exit code (as runAndWait gives it) and what it wrote on its
// standard error, up to 64 KiB.
struct ProcessResult {
    int exitCode = 0;
    std::string errorOutput;
};
// Starts the program and waits for it, collecting its standard error. Throws ProcessError when it cannot start.
ProcessResult runAndWaitCapturingErrors(const std::string& program, const std::vector<std::string>& args = {});

// Opens a file, folder or URL with the desktop's default program (xdg-open) and returns at once with the process id
// of xdg-open. Throws ProcessError when xdg-open cannot be started.
pid_t openWithDesktop(const std::string& fileOrUrl);

// Opens the help at a topic. A help folder shows "<context>.html" when it has that page, else its "index.html";
// any other help file is opened as it is, for the format has no way to name a topic.
// Returns as openWithDesktop.
pid_t openHelp(const std::string& helpFile, int context);

}  // namespace os
