/*
 * Checks that secrets are stored encrypted under a key file kept in the user's configuration
 * folder. protectSecret makes the key on first use and returns text starting with "enc1:";
 * unprotectSecret reads the key but does not create one. Text that does not open gives an empty
 * result, while a key file with the wrong mode or length throws. Each test points the
 * configuration folder at a temporary one, so it begins without a key.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdexcept>

#include "platform/os/files.h"
#include "platform/os/secrets.h"
#include "platform/os/os_test_support.h"

namespace {

class Secrets : public ::testing::Test {
protected:
    mode_t modeOf(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return st.st_mode & 0777;
    }
    // Has to stay above config, whose value is built from it.
    ostest::TempDir home;
    ostest::ScopedEnv config{"XDG_CONFIG_HOME", home / "config"};
};

TEST_F(Secrets, RoundTrip) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded nul; a plain literal would end at "with".
    for (const std::string& plain : {""s, "smtp-Pässwörd!"s, "with\0nul"s, std::string(1000, 'x')}) {
        const std::string stored = os::protectSecret(plain);
        EXPECT_TRUE(stored.starts_with("enc1:"));
        // An empty string is found in every text, so for the empty secret a control character is
        // searched for instead.
        EXPECT_EQ(stored.find(plain.empty() ? "\x01" : plain), std::string::npos);
        EXPECT_EQ(os::unprotectSecret(stored), plain);
    }
}

TEST_F(Secrets, KeyIsMadeOnceReadableByTheUserAlone) {
    EXPECT_FALSE(os::fileExists(os::secretKeyPath()));
    const std::string a = os::protectSecret("segreto");
    EXPECT_EQ(os::secretKeyPath(), home / "config/quiescia/secret.key");
    EXPECT_EQ(modeOf(os::secretKeyPath()), 0600u);
    EXPECT_EQ(modeOf(home / "config/quiescia"), 0700u);
    const std::string key = os::readBinaryFile(os::secretKeyPath());
    EXPECT_EQ(key.size(), 32u);

    const std::string b = os::protectSecret("segreto");
    EXPECT_EQ(os::readBinaryFile(os::secretKeyPath()), key);
    EXPECT_NE(a, b);  // a fresh nonce each time
    EXPECT_EQ(os::unprotectSecret(a), "segreto");
    EXPECT_EQ(os::unprotectSecret(b), "segreto");
}

TEST_F(Secrets, AlteredOrForeignTextGivesNothing) {
    const std::string stored = os::protectSecret("segreto");
    std::string flipped = stored;
    // Index 10 lies past the five characters of "enc1:", inside the encoded part. Choosing between
    // 'A' and 'B' makes sure that the character really changes.
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    for (const std::string& bad :
         {flipped, stored.substr(0, stored.size() - 4), stored + "AAAA", std::string("enc1:"), std::string("enc1:!!"),
          std::string("segreto"), stored.substr(5)})
        EXPECT_FALSE(os::unprotectSecret(bad)) << bad;
    EXPECT_TRUE(os::isProtectedSecret(stored));
    EXPECT_FALSE(os::isProtectedSecret("segreto"));

    // Another installation's key cannot open it.
    ASSERT_TRUE(os::deleteFile(os::secretKeyPath()));
    EXPECT_FALSE(os::unprotectSecret(stored));
    EXPECT_FALSE(os::fileExists(os::secretKeyPath()));  // reading makes no key
    // Makes a new key, so the old text now meets a key that exists but does not match, and still
    // gives an empty result instead of an exception.
    os::protectSecret("x");
    EXPECT_FALSE(os::unprotectSecret(stored));
}

TEST_F(Secrets, AKeyOpenToOthersIsRefused) {
    const std::string stored = os::protectSecret("segreto");
    ASSERT_EQ(::chmod(os::secretKeyPath().c_str(), 0644), 0);
    EXPECT_THROW(os::protectSecret("x"), std::runtime_error);
    EXPECT_THROW(os::unprotectSecret(stored), std::runtime_error);
    // Rewriting a file keeps its mode, here 0644, so the chmod below is needed to leave the length
    // as the one thing wrong with the key.
    os::writeBinaryFile(os::secretKeyPath(), "short");
    ASSERT_EQ(::chmod(os::secretKeyPath().c_str(), 0600), 0);
    EXPECT_THROW(os::protectSecret("x"), std::runtime_error);
}

// Each child may find no key and try to make one. If two of them ended up with different keys, the
// text sealed under the lost one could not be opened by the parent afterwards.
TEST_F(Secrets, ProgramsStartingTogetherAgreeOnOneKey) {
    constexpr int kPrograms = 6;
    pid_t pids[kPrograms];
    for (int i = 0; i < kPrograms; ++i) {
        pids[i] = ::fork();
        if (pids[i] == 0) {
            // The child leaves through _exit on both paths, so it does not run the destructors of
            // the fixture, which would delete the folder the other processes are using.
            try {
                os::writeBinaryFile(home / std::to_string(i), os::protectSecret("p" + std::to_string(i)));
                ::_exit(0);
            } catch (...) {
                ::_exit(1);
            }
        }
    }
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int i = 0; i < kPrograms; ++i)
        EXPECT_EQ(os::unprotectSecret(os::readBinaryFile(home / std::to_string(i))), "p" + std::to_string(i));
}

TEST(SecretsHome, WithoutXdgConfigHomeTheKeyLivesUnderHome) {
    ostest::TempDir home;
    ostest::ScopedEnv config{"XDG_CONFIG_HOME", std::nullopt};
    ostest::ScopedEnv env{"HOME", home.path()};
    EXPECT_EQ(os::secretKeyPath(), home / ".config/quiescia/secret.key");
    const std::string stored = os::protectSecret("segreto");
    EXPECT_TRUE(os::fileExists(home / ".config/quiescia/secret.key"));
    EXPECT_EQ(os::unprotectSecret(stored), "segreto");
}

}  // namespace
