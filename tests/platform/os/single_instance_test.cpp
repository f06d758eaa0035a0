/*
 * Checks the lock that keeps a program to one running copy per user. The lock is a file in the
 * runtime folder, and the tests ask for it from child processes because it works between
 * processes. They cover release, a killed holder and programs started while the lock is held. The
 * last tests look at the runtime folder itself, which must belong to the user and be closed to
 * others.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/single_instance.h"
#include "platform/os/os_test_support.h"

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    // Tries the lock from a new process and returns 0 if it got it, 1 if it was refused. The
    // child's lock ends with the child, so the call leaves nothing held.
    static int acquireInChild(const std::string& name) {
        return ostest::inChild([&] {
            os::SingleInstance other;
            return other.tryAcquire(name) ? 0 : 1;
        });
    }
    ostest::TempDir runtime;
    ostest::ScopedEnv env{"XDG_RUNTIME_DIR", runtime.path()};
};

TEST_F(SingleInstanceTest, ASecondProcessIsRefusedWhileTheFirstRuns) {
    os::SingleInstance first;
    ASSERT_TRUE(first.tryAcquire("Quiescia"));
    EXPECT_TRUE(first.held());
    EXPECT_TRUE(os::fileExists(runtime / "Quiescia.lock"));
    EXPECT_EQ(acquireInChild("Quiescia"), 1);
    EXPECT_EQ(acquireInChild("Billora"), 0);  // another program has its own lock
    first.release();
    EXPECT_FALSE(first.held());
    EXPECT_EQ(acquireInChild("Quiescia"), 0);
}

TEST_F(SingleInstanceTest, TheLockVanishesWithACrashedHolder) {
    // The holder reports through this pipe once it has tried the lock. Without that, the parent
    // could ask before the lock is taken and win it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = ::fork();
    if (holder == 0) {
        os::SingleInstance lock;
        char ok = lock.tryAcquire("Quiescia") ? 'y' : 'n';
        (void)::write(ready[1], &ok, 1);
        // Stays alive holding the lock until SIGKILL, which lets no destructor run, so the lock
        // has to go with the process itself.
        for (;;) ::pause();
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    EXPECT_EQ(acquireInChild("Quiescia"), 1);

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    os::SingleInstance next;
    EXPECT_TRUE(next.tryAcquire("Quiescia"));
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(SingleInstanceTest, StartedProgramsDoNotInheritTheLock) {
    os::SingleInstance first;
    ASSERT_TRUE(first.tryAcquire("Quiescia"));
    // Still running when the lock is released. Had it inherited the lock's descriptor, the lock
    // would stay held and the child below would get 1.
    pid_t child = os::startProcess("/bin/sleep", {"30"});
    first.release();
    EXPECT_EQ(acquireInChild("Quiescia"), 0);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST_F(SingleInstanceTest, NamesMustBePlainFileNames) {
    os::SingleInstance lock;
    // The name becomes a file name in the runtime folder, as in Quiescia.lock, so a separator or a
    // dot folder could lead outside it.
    for (const char* bad : {"", "a/b", "..", ".", "../../etc/passwd"})
        EXPECT_THROW(lock.tryAcquire(bad), std::invalid_argument) << bad;
}

TEST(SingleInstanceFolder, WithoutXdgRuntimeDirAPrivateFolderInTmp) {
    ostest::ScopedEnv env{"XDG_RUNTIME_DIR", std::nullopt};
    const std::string folder = os::SingleInstance::runtimeFolder();
    EXPECT_EQ(folder, "/tmp/" + std::to_string(::getuid()) + "-runtime");
    struct stat st {};
    // lstat does not follow links, so a symbolic link to a folder would fail the check below.
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(SingleInstanceFolder, RefusesAFolderOpenToOthersOrOwnedByAnother) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const uid_t user = 54321;
    const std::string folder = "/tmp/" + std::to_string(user) + "-runtime";
    // Runs in a child because a process that gives up root through setuid cannot take it back.
    // Returns 1 when the folder is refused, 0 when it is accepted and 2 when the user could not be
    // changed.
    const auto refused = [&] {
        return ostest::inChild([&] {
            ::unsetenv("XDG_RUNTIME_DIR");
            if (::setuid(user) != 0) return 2;
            try {
                os::SingleInstance::runtimeFolder();
                return 0;
            } catch (const std::system_error&) {
                return 1;
            }
        });
    };
    // A folder left by an interrupted run would make the mkdir fail.
    std::filesystem::remove_all(folder);
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chown(folder.c_str(), user, user), 0);
    EXPECT_EQ(refused(), 1);  // open to others
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    EXPECT_EQ(refused(), 0);
    // The mode stays 0700, so the owner is now the one reason to refuse.
    ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
    EXPECT_EQ(refused(), 1);  // someone else's
    std::filesystem::remove_all(folder);
}

}  // namespace
