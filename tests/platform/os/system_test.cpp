/*
 * Checks what the library reports about the machine: computer name, program folder, disk root,
 * printers and reachable ports. Each test builds the surroundings it needs, such as a private host
 * name, an empty home or a local socket, so the results do not hang on the machine's own settings.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "platform/os/files.h"
#include "platform/os/net.h"
#include "platform/os/printers.h"
#include "platform/os/system_info.h"
#include "platform/os/os_test_support.h"

namespace {

TEST(ComputerName, LongNamesReadAsEmpty) {
    struct Case {
        const char* hostname;
        const char* name;
    };
    // The name is cut at the first dot and then measured: up to 15 characters pass and longer ones
    // read as empty. "a-very-long-name" has 16 characters before its dot, so it is dropped.
    const Case cases[] = {
        {"ufficio", "ufficio"},
        {"exactly15chars1", "exactly15chars1"},
        {"sixteen-chars-01", ""},
        {"pc1.studio.lan", "pc1"},
        {"a-very-long-name.lan", ""},
    };
    for (const Case& c : cases) {
        // A host name of our own, in a namespace of the child alone.
        int rc = ostest::inChild([&] {
            // Runs after the fork, so the new name does not reach the test runner. It needs
            // privileges, and code 2 turns a refusal into a skipped test.
            if (::unshare(CLONE_NEWUTS) != 0) return 2;
            if (::sethostname(c.hostname, std::strlen(c.hostname)) != 0) return 2;
            return os::computerName() == c.name ? 0 : 1;
        });
        if (rc == 2) GTEST_SKIP() << "cannot set a host name here";
        EXPECT_EQ(rc, 0) << c.hostname;
    }
}

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
    const std::string folder = os::programFolder();
    // The closing slash is part of the result, so a file name can be appended directly, as the
    // next check does.
    ASSERT_TRUE(folder.ends_with('/'));
    EXPECT_TRUE(os::fileExists(folder + program_invocation_short_name));
    EXPECT_EQ(os::diskRoot(folder), "/");
}

TEST(DiskRoot, RootOfAbsolutePathsOnly) {
    EXPECT_EQ(os::diskRoot("/home/anna/Quiescia"), "/");
    EXPECT_EQ(os::diskRoot("/"), "/");
    EXPECT_EQ(os::diskRoot("dati/foto.jpg"), "");
    EXPECT_EQ(os::diskRoot(""), "");
}

TEST(Printers, WithoutACupsServerThePrintToFileDestinationRemains) {
    ostest::TempDir home;
    // An empty home keeps the user's own printer settings out of the answer.
    ostest::ScopedEnv env{"HOME", home.path()};
    ostest::ScopedEnv server{"CUPS_SERVER", "127.0.0.1:1"};
    EXPECT_EQ(os::printerNames(), std::vector<std::string>{os::kPrintToFile});
    EXPECT_EQ(os::defaultPrinter(), os::kPrintToFile);
}

class CanReach : public ::testing::Test {
protected:
    // A socket bound to a free loopback port; listening when asked.
    static int boundSocket(bool listening, int& port) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays zero, which asks the kernel for a free one; getsockname then reads back
        // the port it picked.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        if (listening) {
            EXPECT_EQ(::listen(fd, 4), 0);
        }
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        return fd;
    }
};

TEST_F(CanReach, AListeningPortIsReachable) {
    int port = 0;
    int fd = boundSocket(true, port);
    // Needs no accept, because the kernel completes connections to a listening socket by itself.
    EXPECT_TRUE(os::canReach("127.0.0.1", port, 2000));
    ::close(fd);
}

TEST_F(CanReach, ClosedAndInvalidPortsAreNot) {
    int port = 0;
    ::close(boundSocket(false, port));  // a port nobody listens on
    EXPECT_FALSE(os::canReach("127.0.0.1", port, 2000));
    // Ports outside 1 to 65535 give false and do not throw. Cut to 16 bits, 65536 would become
    // port 0.
    for (int bad : {0, -1, 65536}) EXPECT_FALSE(os::canReach("127.0.0.1", bad, 2000)) << bad;
}

}  // namespace
