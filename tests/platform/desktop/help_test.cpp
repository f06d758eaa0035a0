// Help in a real window: the page of the asked context opens in the desktop's browser.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/desktop/qt_back_end.h"
#include "platform/os/files.h"
#include "platform/os/os_test_support.h"
#include "platform/ui/application.h"

namespace {

TEST(DesktopHelp, OpensTheContextsPageWithTheDesktopsBrowser) {
    ostest::TempDir dir;
    // A stand-in for xdg-open that records what it was asked to open.
    os::writeBinaryFile(dir / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
    ::chmod((dir / "xdg-open").c_str(), 0755);
    ostest::ScopedEnv path{"PATH", dir.path() + ":/usr/bin:/bin"};
    const std::string help = dir / "help";
    ::mkdir(help.c_str(), 0755);
    os::writeBinaryFile(help + "/index.html", "<html/>");
    os::writeBinaryFile(help + "/1500.html", "<html/>");

    desktop::QtBackEnd backEnd;
    ui::Application app(backEnd);
    app.helpFile = help;
    struct Case {
        int context;
        std::string page;
    } cases[] = {{1500, help + "/1500.html"}, {4242, help + "/index.html"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.context);
        ::unlink((dir / "xdg-open.args").c_str());
        app.showHelp(c.context);
        // xdg-open runs on its own; wait for its whole record.
        std::string opened;
        for (int i = 0; i < 300 && !opened.ends_with("\n"); ++i) {
            os::sleepMs(10);
            if (os::fileExists(dir / "xdg-open.args")) opened = os::readBinaryFile(dir / "xdg-open.args");
        }
        EXPECT_EQ(opened, c.page + "\n");
    }
}

}  // namespace
