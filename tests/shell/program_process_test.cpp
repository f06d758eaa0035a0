// The program as processes meet it: a second copy while the first runs, and the real program drawing its
// main window offscreen from a fresh program folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/single_instance.h"
#include "platform/os/text_file.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "shell/quiescia_program.h"

namespace {

namespace fs = std::filesystem;

class ProgramProcess : public ::testing::Test {
protected:
    ProgramProcess() {
        char pattern[] = "/tmp/quiescia-XXXXXX";
        folder = mkdtemp(pattern);
        ::setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
        fs::create_directory(folder / "run");
        fs::permissions(folder / "run", fs::perms::owner_all);
    }
    ~ProgramProcess() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(ProgramProcess, ASecondCopyIsRefusedWhileTheFirstRunsAndAllowedAfterIt) {
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        // The first copy: it holds the lock until told to end.
        close(release[1]);
        os::SingleInstance istanza;
        const char ok = istanza.tryAcquire("Quiescia") ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        char c;
        (void)!read(release[0], &c, 1);
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    {
        ui::test::TestBackEnd backEnd;
        ui::Application app{backEnd};
        backEnd.expectMessage("Quiescia e' già in esecuzione", ui::IDOK, "Messaggio di Avviso !");
        os::SingleInstance second;
        EXPECT_FALSE(IstanzaUnica(app, second));
        EXPECT_TRUE(backEnd.unmet().empty());
        EXPECT_EQ(backEnd.shownMessages().at(0).flags, ui::MB_OK);
    }
    // The first copy ends, however it ends: a new start succeeds.
    close(release[1]);
    int status = 0;
    waitpid(first, &status, 0);
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
    os::SingleInstance third;
    EXPECT_TRUE(IstanzaUnica(app, third));
    EXPECT_TRUE(backEnd.shownMessages().empty());
}

TEST_F(ProgramProcess, TheProgramDrawsItsMainWindowFromAFreshFolder) {
    // A program folder as the build lays it out; the picture is drawn without the window being opened, so
    // the start-up sequence (and its message about the missing help file) does not run.
    const std::string bin = TEST_PROGRAM_DIR;
    for (const char* f : {"quiescia", "archivio.mdb", "archivioPa.mdb", "permessi.kyv"})
        fs::copy_file(bin + "/" + f, folder / f);
    const std::string png = (folder / "Form1.png").string();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ASSERT_EQ(os::runAndWait((folder / "quiescia").string(), {"--screenshot", "Form1", png}), 0);
    const std::string bytes = os::readBinaryFile(png);
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_FALSE(fs::exists(folder / "percorso.txt"));
}

}  // namespace
