/*
 * Runs real programs through the process functions and checks how they are started, waited for and
 * collected. Most cases use /bin/sh with a small script whose exit code carries the answer back.
 * runAndWait waits for the end by itself, whereas startProcess returns a pid that the test waits
 * for before it looks at any output. The desktop tests put a fake xdg-open first in PATH and read
 * back the arguments it recorded.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/os_test_support.h"

namespace {

// The name becomes the suffix of the generated test, so it has to be unique and made of letters,
// digits or underscores.
struct ExitCase {
    const char* name;
    std::string program;
    std::vector<std::string> args;
    int code;
};

class RunAndWait : public ::testing::TestWithParam<ExitCase> {};

TEST_P(RunAndWait, ReturnsTheExitCode) {
    EXPECT_EQ(os::runAndWait(GetParam().program, GetParam().args), GetParam().code);
}

// A program ended by a signal reports 128 plus the signal number, as a shell does, so SIGKILL
// gives 137. A name without a slash is looked up in PATH.
INSTANTIATE_TEST_SUITE_P(
    Programs, RunAndWait,
    ::testing::Values(ExitCase{"True", "/bin/true", {}, 0}, ExitCase{"False", "/bin/false", {}, 1},
                      ExitCase{"ShellWithArguments", "/bin/sh", {"-c", "exit 3"}, 3},
                      ExitCase{"FoundInPath", "sh", {"-c", "exit 4"}, 4},
                      ExitCase{"KilledBySignal", "/bin/sh", {"-c", "kill -9 $$"}, 128 + 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Process, ArgumentsArriveVerbatimWithoutAShell) {
    // Blanks, quotes, ';' and '$(...)' stay inside their argument.
    const std::string tricky = "a b; rm -rf x $(id) 'q' \"d\" *";
    // With -c, the first word after the script becomes $0, hence the extra "sh"; the two copies of
    // the tricky text are then $1 and $2. A split or expanded argument would change the count or
    // the comparison.
    EXPECT_EQ(os::runAndWait("/bin/sh", {"-c", "test \"$#\" = 2 && test \"$1\" = \"$2\"", "sh", tricky, tricky}), 0);
}

TEST(Process, ChildrenStartWithDefaultSignalHandling) {
    // An ignored SIGPIPE would otherwise pass on to every program started from here.
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &old);
    // A blocked signal mask survives exec just as an ignored signal does, so both are set up here
    // and put back at the end.
    sigset_t block, oldMask;
    sigemptyset(&block);
    sigaddset(&block, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &block, &oldMask);
    // The shell signals itself. Had it inherited the ignored SIGPIPE or the blocked SIGTERM, it
    // would live on to "exit 0" and the result would be 0.
    EXPECT_EQ(os::runAndWait("/bin/sh", {"-c", "kill -PIPE $$; exit 0"}), 128 + SIGPIPE);
    EXPECT_EQ(os::runAndWait("/bin/sh", {"-c", "kill -TERM $$; exit 0"}), 128 + SIGTERM);
    ::sigprocmask(SIG_SETMASK, &oldMask, nullptr);
    ::sigaction(SIGPIPE, &old, nullptr);
}

TEST(Process, ProgramsThatCannotStartRaise) {
    ostest::TempDir dir;
    // The file exists but has no execute permission, so it fails at exec and not at the lookup.
    os::writeBinaryFile(dir / "not-executable", "#!/bin/sh\n");
    EXPECT_THROW(os::runAndWait("/no/such/program"), os::ProcessError);
    EXPECT_THROW(os::runAndWait("no-such-program-of-the-suite"), os::ProcessError);
    EXPECT_THROW(os::runAndWait(dir / "not-executable"), os::ProcessError);
    EXPECT_THROW(os::startProcess(""), os::ProcessError);
    EXPECT_THROW(os::startProcess("/bin/true", {}, dir / "no-such-folder"), os::ProcessError);
    try {
        os::startProcess("/no/such/program");
    } catch (const os::ProcessError& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/program"), std::string::npos);
    }
}

TEST(Process, CapturesTheStandardErrorOfAProgramThatRanToItsEnd) {
    struct Case {
        const char* script;
        int code;
        std::string errors;
    } cases[] = {
        {"echo fatto", 0, ""},                                          // standard output is not taken
        {"echo 'Istruzione non valida' >&2; exit 1", 1, "Istruzione non valida\n"},
        {"printf 'a' >&2; kill -9 $$", 128 + 9, "a"},
        // More than the pipe holds and than is kept: the program is not blocked, the text is cut.
        {"head -c 200000 /dev/zero | tr '\\0' x >&2", 0, std::string(64 * 1024, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const os::ProcessResult r = os::runAndWaitCapturingErrors("/bin/sh", {"-c", c.script});
        // Code 0 in the last case shows that reading goes on after the limit. If the pipe were
        // closed once 65536 of the 200000 bytes had come, tr would die of SIGPIPE and the code
        // would be 141.
        EXPECT_EQ(r.exitCode, c.code);
        EXPECT_EQ(r.errorOutput, c.errors);
    }
    EXPECT_THROW(os::runAndWaitCapturingErrors("/no/such/program"), os::ProcessError);
}

TEST(Process, StartsInTheWorkingFolderAndReturnsAtOnce) {
    ostest::TempDir dir;
    pid_t pid = os::startProcess("/bin/sh", {"-c", "pwd > out.txt"}, dir.path());
    ASSERT_GT(pid, 0);
    int status = -1;
    // The output is complete only once the shell has ended, so the wait comes before the read.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_EQ(os::readBinaryFile(dir / "out.txt"), dir.path() + "\n");
}

TEST(Process, EndedChildrenAreReapedByTheNextStart) {
    pid_t first = os::startProcess("/bin/true");
    siginfo_t info{};
    // Wait for the end without collecting it: the child stays a zombie until the library reaps it.
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(first), &info, WEXITED | WNOWAIT), 0);
    pid_t second = os::startProcess("/bin/true");
    // Cleared so that an ECHILD left by an earlier call cannot satisfy the check below.
    errno = 0;
    // Waiting for a child that was already collected fails with ECHILD. Were the zombie still
    // there, this call would return its pid instead.
    EXPECT_EQ(::waitpid(first, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    ::waitpid(second, nullptr, 0);
}

// A stand-in for xdg-open that records its arguments, one per line.
class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        // In the script $0 is the path it was started by, so the arguments land in xdg-open.args
        // beside it.
        os::writeBinaryFile(dir / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
        ::chmod((dir / "xdg-open").c_str(), 0755);
    }
    // Waits for the fake xdg-open first, since the record is written by that process and may not
    // exist before it ends.
    std::string openedWith(pid_t pid) {
        ::waitpid(pid, nullptr, 0);
        return os::readBinaryFile(dir / "xdg-open.args");
    }
    ostest::TempDir dir;
    // Declared after dir because its value uses dir.path(), and members are built in order of
    // declaration.
    ostest::ScopedEnv path{"PATH", dir.path() + ":/usr/bin:/bin"};
};

TEST_F(Desktop, OpensFilesAndAddressesAsOneArgument) {
    EXPECT_EQ(openedWith(os::openWithDesktop("/opt/q/Griglie.mp4")), "/opt/q/Griglie.mp4\n");
    const std::string url = "https://video.example/FilmatoLocale.php?Video=/Video/a b.mp4&x=$(id)";
    EXPECT_EQ(openedWith(os::openWithDesktop(url)), url + "\n");
    // Not an option of xdg-open.
    EXPECT_EQ(openedWith(os::openWithDesktop("--version")), "./--version\n");
}

TEST_F(Desktop, HelpFolderOpensTheContextPage) {
    const std::string help = dir / "Quiescia.help";
    ::mkdir(help.c_str(), 0755);
    os::writeBinaryFile(help + "/16000.html", "<html/>");
    // A help folder opens the page named after the context number. Number 100 has no page here, so
    // index.html is taken, even though that file is not there either. A path that is no folder,
    // such as the .chm, is passed on unchanged.
    EXPECT_EQ(openedWith(os::openHelp(help, 16000)), help + "/16000.html\n");
    EXPECT_EQ(openedWith(os::openHelp(help + "/", 100)), help + "/index.html\n");
    EXPECT_EQ(openedWith(os::openHelp(dir / "Quiescia.chm", 100)), dir / "Quiescia.chm\n");
}

TEST(DesktopMissing, RaisesWhenXdgOpenIsAbsent) {
    ostest::TempDir empty;
    // PATH names just an empty folder, so an xdg-open installed on the machine cannot be found.
    ostest::ScopedEnv path{"PATH", empty.path()};
    EXPECT_THROW(os::openWithDesktop("/tmp"), os::ProcessError);
}

}  // namespace
