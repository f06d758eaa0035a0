// The files read at start on their own: the archive path file, the connection string and the workgroup
// account kept for the user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/os/files.h"
#include "platform/os/text_file.h"
#include "shell/startup_files.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a temporary folder that serves as program folder and, through XDG_CONFIG_HOME, as
// the user's settings folder. The account test therefore never touches the real settings of
// whoever runs it.
class StartupFiles : public ::testing::Test {
protected:
    StartupFiles() {
        // mkdtemp replaces the six X in place, so the pattern has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/quiescia-files-XXXXXX";
        root = mkdtemp(pattern);
        folder = root.string() + "/";
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    }
    ~StartupFiles() override { fs::remove_all(root); }
    fs::path root;
    std::string folder;
};

// Reading has a side effect that the third column pins down: a missing or blank file is replaced
// by one naming the default, while a file with a path stays byte for byte as it was, including a
// lone "\n" and further lines.
TEST_F(StartupFiles, TheArchivePathFileAndItsDefault) {
    struct Case {
        const char* content;  // nullptr: no file
        std::string path;
        std::string fileAfter;
    };
    const Case cases[] = {
        {nullptr, folder + "archivio.mdb", folder + "archivio.mdb\r\n"},
        {" \t\r\n\r\n", folder + "archivio.mdb", folder + "archivio.mdb\r\n"},
        {"\\\\server\\dati\\archivio.mdb\r\n", "\\\\server\\dati\\archivio.mdb", "\\\\server\\dati\\archivio.mdb\r\n"},
        {"/srv/dati/Ditta.mdb\nseconda riga\n", "/srv/dati/Ditta.mdb", "/srv/dati/Ditta.mdb\nseconda riga\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "(none)");
        // The cases share one folder, so the file of the case before is removed first; only then
        // does nullptr stand for a file that is absent.
        os::deleteFile(folder + "percorso.txt");
        if (c.content) os::writeBinaryFile(folder + "percorso.txt", c.content);
        EXPECT_EQ(LeggiPercorsoArchivio(folder), c.path);
        EXPECT_EQ(os::readBinaryFile(folder + "percorso.txt"), c.fileAfter);
    }
    // Written in the ANSI code page, as the other programs of the workstation read it.
    ScriviPercorsoArchivio(folder, "/dati/Società/archivio.mdb");
    // The letter à is the single byte E0 in the code page but C3 A0 in UTF-8, so this comparison
    // tells the two encodings apart.
    EXPECT_EQ(os::readBinaryFile(folder + "percorso.txt"), "/dati/Societ\xE0/archivio.mdb\r\n");
    EXPECT_EQ(LeggiPercorsoArchivio(folder), "/dati/Società/archivio.mdb");
}

// The writer uses the code page when the path survives the round trip through it, and otherwise
// UTF-8 behind the mark EF BB BF, by which the reader knows the encoding.
TEST_F(StartupFiles, APathTheCodePageCannotHoldIsWrittenSoThatItReadsBack) {
    struct Case {
        std::string path;
        std::string file;
    };
    // In the third case the code page would hold "Ã¨" as C3 A8, which is also the UTF-8 form of
    // "è". In the first, the literal is split before "d" because d is a hex digit and would be
    // drawn into the escape "\xB3".
    const Case cases[] = {
        {"/srv/Łódź/archivio.mdb", "\xEF\xBB\xBF/srv/\xC5\x81\xC3\xB3" "d\xC5\xBA/archivio.mdb\r\n"},
        {"/home/elena/Документы/archivio.mdb",
         "\xEF\xBB\xBF/home/elena/\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B"
         "/archivio.mdb\r\n"},
        // Its code-page bytes would read back as another name.
        {"/dati/Ã¨/archivio.mdb", "\xEF\xBB\xBF/dati/\xC3\x83\xC2\xA8/archivio.mdb\r\n"},
        // What the code page holds stays in it.
        {"/dati/Città €/archivio.mdb", "/dati/Citt\xE0 \x80/archivio.mdb\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The file of the previous case is still there, so the write also has to replace longer
        // content without leaving a tail.
        ScriviPercorsoArchivio(folder, c.path);
        EXPECT_EQ(os::readBinaryFile(folder + "percorso.txt"), c.file);
        EXPECT_EQ(LeggiPercorsoArchivio(folder), c.path);
    }
}

TEST_F(StartupFiles, TheConnectionStringNamesTheWorkgroupFileOfTheArchivesFolder) {
    // The workgroup file takes the archive's folder: "D:\Dati\archivio.mdb" is cut after the last
    // backslash and "kyv.mdw" is added. The whole text is compared, so key order and the unquoted
    // form of plain values are fixed here too.
    EXPECT_EQ(CostruisciStringaConnessione("D:\\Dati\\archivio.mdb", {"Admin", ""}),
              "Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=D:\\Dati\\archivio.mdb;Password=;"
              "Mode=Share Deny None;Extended Properties='';Jet OLEDB:System database=D:\\Dati\\kyv.mdw;"
              "Jet OLEDB:Registry Path='';Jet OLEDB:Database Password='';Jet OLEDB:Engine Type=5;"
              "Jet OLEDB:Database Locking Mode=1;Jet OLEDB:Global Partial Bulk Ops=2;"
              "Jet OLEDB:Global Bulk Transactions=1;Jet OLEDB:New Database Password='';"
              "Jet OLEDB:Create System Database=False;Jet OLEDB:Encrypt Database=False;"
              "Jet OLEDB:Don't Copy Locale on Compact=False;Jet OLEDB:Compact Without Replica Repair=False;"
              "Jet OLEDB:SFP=False");
    const std::string s = CostruisciStringaConnessione("/srv/dati/archivio.mdb", {"ufficio", "x"});
    EXPECT_NE(s.find(";Jet OLEDB:System database=/srv/dati/kyv.mdw;"), std::string::npos);
}

TEST_F(StartupFiles, PathsAndAccountsAreReadBackWholeFromTheConnectionString) {
    struct Case {
        std::string folder;
        AccountGruppoLavoro account;
    };
    const Case cases[] = {
        {"/srv/x;Provider=Evil/", {"Admin", ""}},
        {"/srv/a=b;Data Source=/tmp/altro.mdb;/", {"ufficio", "x"}},
        {"/srv/l'ufficio \"nuovo\"/", {"Admin", ""}},
        {"/srv/ Dati Comuni /", {"Admin", ""}},
        {"\\\\server\\dati;2\\", {"Admin", ""}},
        {"/srv/dati/", {"uff;icio", "se;gr'e=to\" "}},
        {"/srv/dati/", {"Admin", ";Provider=Evil"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder + " " + c.account.utente + " " + c.account.password);
        // The string goes through the parser instead of being compared as text, so any quoting
        // will do as long as the values come back unchanged, outer spaces and both kinds of quote
        // included.
        const db::ConnectionSettings s =
            db::parseConnectionString(CostruisciStringaConnessione(c.folder + "archivio.mdb", c.account));
        EXPECT_EQ(s.provider, "Microsoft.Jet.OLEDB.4.0");
        EXPECT_EQ(s.dataSource, c.folder + "archivio.mdb");
        EXPECT_EQ(s.systemDatabase, c.folder + "kyv.mdw");
        EXPECT_EQ(s.userId, c.account.utente);
        EXPECT_EQ(s.password, c.account.password);
        // The full string has 19 keys, from Provider to Jet OLEDB:SFP. A piece of a value that
        // escaped under a new name would make 20.
        EXPECT_EQ(s.options.size(), 19u);
    }
}

TEST_F(StartupFiles, TheWorkgroupAccountIsKeptProtectedForTheUserAlone) {
    // No settings file: Jet's default account.
    AccountGruppoLavoro predefinito = LeggiAccountGruppoLavoro();
    EXPECT_EQ(predefinito.utente, "Admin");
    EXPECT_EQ(predefinito.password, "");

    ScriviAccountGruppoLavoro({"ufficio", "Parola segreta"});
    const std::string file = PercorsoAccountGruppoLavoro();
    EXPECT_EQ(file, (root / "config/quiescia/workgroup").string());
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // st_mode also carries the file type, so the mask keeps the permission bits alone; 0600 is
    // read and write for the owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(os::readBinaryFile(file).find("Parola segreta"), std::string::npos);
    const AccountGruppoLavoro letto = LeggiAccountGruppoLavoro();
    EXPECT_EQ(letto.utente, "ufficio");
    EXPECT_EQ(letto.password, "Parola segreta");

    // A file others can read is refused; so is a password that does not read back.
    ::chmod(file.c_str(), 0644);
    // The content is still the valid one written above, so the wider mode alone must cause the
    // refusal.
    EXPECT_THROW(LeggiAccountGruppoLavoro(), std::runtime_error);
    ::chmod(file.c_str(), 0600);
    // The first line is the user, the second the protected password behind "enc1:". The mode is
    // put back to 0600 before and after the write, so that this time only the altered content can
    // cause the exception.
    os::writeBinaryFile(file, "ufficio\nenc1:alterata\n");
    ::chmod(file.c_str(), 0600);
    EXPECT_THROW(LeggiAccountGruppoLavoro(), std::runtime_error);
}

}  // namespace
