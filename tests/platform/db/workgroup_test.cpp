/*
 * Checks the workgroup file, which holds user names and password hashes, through the two calls
 * that use it: setWorkgroupAccount writes an account and verifyWorkgroupLogin checks one. Each
 * test works in a temporary directory of its own, where the file does not exist until the test
 * creates it. Login results are compared as messages, because a wrong password, a missing file and
 * a malformed one must be told apart.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/db/errors.h"
#include "platform/db/workgroup.h"

namespace {

namespace fs = std::filesystem;

class Workgroup : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X characters, so it needs a writable string
        // of our own; the result is then read back from the same string.
        std::string templ = (fs::temp_directory_path() / "workgroup-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
        path = (dir / "kyv.mdw").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // A file that cannot be opened reads as empty text.
    std::string readFile() const {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Binary mode keeps line ends exactly as given, and the temporary stream is closed at the end
    // of the statement, so the file is complete before the next read.
    void writeFile(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }

    // The message verifyWorkgroupLogin throws, or "" when the login is accepted.
    std::string loginError(const std::string& user, const std::string& password) const {
        try {
            db::verifyWorkgroupLogin(path, user, password);
            return "";
        } catch (const db::DatabaseError& e) {
            return e.what();
        }
    }

    fs::path dir;
    std::string path;
};

const std::string kRefused = "Nome utente o password non validi.";

TEST_F(Workgroup, CreatedFileAcceptsOnlyTheRightPassword) {
    db::setWorkgroupAccount(path, "Admin", "segreta");
    EXPECT_EQ(loginError("Admin", "segreta"), "");
    EXPECT_EQ(loginError("ADMIN", "segreta"), "");  // user names ignore case
    EXPECT_EQ(loginError("Admin", "Segreta"), kRefused);  // passwords do not
    EXPECT_EQ(loginError("Admin", ""), kRefused);
    EXPECT_EQ(loginError("Ospite", "segreta"), kRefused);  // unknown user: same message as a wrong password

    const std::string text = readFile();
    // The file begins with a header line carrying the format version; each account line is then
    // the name, a tab and an Argon2id hash.
    EXPECT_EQ(text.rfind("kyv-workgroup 1\nAdmin\t$argon2id$", 0), 0u) << text;
    EXPECT_EQ(text.find("segreta"), std::string::npos);  // never in clear text
    // Only the owner may read or write the file; group and others get no permission at all.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);  // no temporary left
}

TEST_F(Workgroup, AccountsAreAddedAndReplacedByName) {
    db::setWorkgroupAccount(path, "Admin", "uno");
    db::setWorkgroupAccount(path, "Mario", "due");
    EXPECT_EQ(loginError("Admin", "uno"), "");
    EXPECT_EQ(loginError("Mario", "due"), "");
    EXPECT_EQ(loginError("Mario", "uno"), kRefused);  // each account has its own password

    db::setWorkgroupAccount(path, "mario", "tre");
    EXPECT_EQ(loginError("Mario", "tre"), "");
    EXPECT_EQ(loginError("Mario", "due"), kRefused);
    EXPECT_EQ(loginError("Admin", "uno"), "");  // the other account is kept
    const std::string text = readFile();
    // Had "mario" been added beside "Mario" instead of replacing it, there would be four lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;  // header and two accounts
}

// An account with an empty password still checks what is typed: a single space is refused.
TEST_F(Workgroup, EmptyPasswordIsAPassword) {
    db::setWorkgroupAccount(path, "Admin", "");
    EXPECT_EQ(loginError("Admin", ""), "");
    EXPECT_EQ(loginError("Admin", " "), kRefused);
}

TEST_F(Workgroup, MissingFileIsReported) {
    EXPECT_EQ(loginError("Admin", ""),
              "Impossibile aprire il file di informazioni del gruppo di lavoro '" + path + "'.");
}

// Adding an account has to read the existing file first. If that fails it throws and leaves the
// text as it was, so a damaged file is not replaced by one holding just the new account. An empty
// file counts as malformed, unlike a missing one, which is created.
TEST_F(Workgroup, MalformedFilesAreReportedAndNotOverwritten) {
    const std::string malformed = "Il file di informazioni del gruppo di lavoro '" + path + "' non è valido.";
    const char* cases[] = {
        "",                                                 // empty
        "Admin\t$argon2id$v=19$m=65536,t=2,p=1$x$y\n",      // no header
        "kyv-workgroup 2\n",                                // unknown version
        "kyv-workgroup 1\nAdmin $argon2id$v=19\n",          // no tab
        "kyv-workgroup 1\n\t$argon2id$v=19\n",              // no user
        "kyv-workgroup 1\nAdmin\tsegreta\n",                // not a hash
        "kyv-workgroup 1\nAdmin\t$argon2id$v=19\n\n",       // blank line
    };
    for (const char* text : cases) {
        writeFile(text);
        EXPECT_EQ(loginError("Admin", "segreta"), malformed) << text;
        EXPECT_THROW(db::setWorkgroupAccount(path, "Mario", "x"), db::DatabaseError) << text;
        EXPECT_EQ(readFile(), text);
    }
}

TEST_F(Workgroup, FileWithWindowsLineEndsIsRead) {
    db::setWorkgroupAccount(path, "Admin", "segreta");
    std::string text = readFile();
    // Inserting "\r" at i pushes the "\n" to i + 1, so the search resumes at i + 2; from i + 1 it
    // would find the same line end again and never finish.
    for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 2)) text.insert(i, "\r");
    writeFile(text);
    EXPECT_EQ(loginError("Admin", "segreta"), "");
}

// A tab ends the name and a line break ends the account, so a name containing either would be read
// back as something else.
TEST_F(Workgroup, UserNamesThatWouldBreakTheFileAreRefused) {
    for (const char* user : {"", "Ad\tmin", "Ad\nmin", "Admin\r"})
        EXPECT_THROW(db::setWorkgroupAccount(path, user, "x"), db::DatabaseError) << user;
    // The name is checked before anything is written, so not even an empty file is left behind.
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
