// The start-up and "Lavora in Rete" on archives whose path a careless string would misread, and on a file
// that is no archive at all.
#include "startup_fixture.h"

#include <filesystem>

#include "platform/db/errors.h"

namespace {

using ui::test::click;

// A copy of the fixture's archive at `relative` under its folder.
std::string copyArchive(const testing_support::ArchiveFixture& archive, const std::string& relative) {
    const std::filesystem::path to = archive.folder() / relative;
    // The folder has to exist first, because copy_file makes the file but no directories above it.
    // For "x;Provider=Evil/archivio.mdb" the folder made is "x;Provider=Evil".
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(archive.archivePath(), to);
    return to.string();
}

// Joined into a connection string without quoting, this path would end at ".../x" and leave a
// second Provider key behind. The settings are checked as the connection parsed them, so data
// source, provider and workgroup file each have to come back whole.
TEST_F(StartupTest, TheStartOpensAnArchiveWhosePathHoldsASemicolon) {
    const std::string path = copyArchive(archive, "x;Provider=Evil/archivio.mdb");
    write("percorso.txt", path + "\r\n");
    start();
    EXPECT_TRUE(Form1->AvvioCompletato);
    const db::ConnectionSettings& s = form_DB->Connessione.settings();
    EXPECT_EQ(s.dataSource, path);
    EXPECT_EQ(s.provider, "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(s.systemDatabase, folder() + "x;Provider=Evil/kyv.mdw");
    EXPECT_EQ(PercorsoDatabase, path);
    EXPECT_TRUE(form_DB->Table5.active());
}

TEST_F(StartupTest, LavoraInReteOpensAChosenArchiveWhosePathHoldsSeparatorsAndQuotes) {
    start();
    // One running program takes all three names in turn, so each pass also leaves the archive
    // opened by the pass before. Each name gives a folder of its own, since copy_file fails on an
    // existing target.
    for (const char* folderName : {"rete;Data Source=altro.mdb", "l'ufficio \"nuovo\"", " spazi = ai lati "}) {
        SCOPED_TRACE(folderName);
        const std::string chosen = copyArchive(archive, std::string(folderName) + "/archivio.mdb");
        backEnd.expectOpenDialog(chosen);
        click(Form1->btnLavoraRete);
        EXPECT_EQ(form_DB->Connessione.settings().dataSource, chosen);
        EXPECT_TRUE(form_DB->Table5.active());
        EXPECT_EQ(LeggiPercorsoArchivio(folder()), chosen);
    }
}

TEST_F(StartupTest, AnEmptyArchiveFileStopsTheStartWithItsNameAndStaysEmpty) {
    const std::string path = folder() + "vuoto/archivio.mdb";
    std::filesystem::create_directories(folder() + "vuoto");
    write("vuoto/archivio.mdb", "");
    write("percorso.txt", path + "\r\n");
    try {
        Form1->FormActivate();
        ADD_FAILURE() << "the start went on";
    } catch (const db::DatabaseError& e) {
        EXPECT_EQ(std::string(e.what()), "Il file '" + path +
                                             "' è vuoto: non è un archivio. Scegliere l'archivio giusto o "
                                             "ripristinarne una copia.");
    }
    EXPECT_FALSE(Form1->AvvioCompletato);
    // SQLite takes a zero-byte file for a new, empty database, so opening it would reveal nothing.
    // The size shows that the refused start wrote nothing into it.
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

}  // namespace
