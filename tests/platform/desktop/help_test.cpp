// Help in a window of the program: the page of the asked context, shown without any browser on the machine.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTextBrowser>

#include "platform/desktop/qt_back_end.h"
#include "platform/os/files.h"
#include "platform/os/os_test_support.h"
#include "platform/ui/application.h"

namespace {

TEST(DesktopHelp, ShowsTheContextsPageInTheProgramsOwnWindowWithoutABrowser) {
    ostest::TempDir dir;
    // No browser and no xdg-open anywhere on the path.
    ostest::ScopedEnv path{"PATH", dir.path()};
    const std::string help = dir / "help";
    ::mkdir(help.c_str(), 0755);
    os::writeBinaryFile(help + "/index.html", "<html><body><h1>Indice della guida</h1></body></html>");
    os::writeBinaryFile(help + "/1500.html", "<html><body><h1>Clienti</h1><p>Il campo Cliente</p></body></html>");

    desktop::QtBackEnd backEnd;
    ui::Application app(backEnd);
    app.helpFile = help;
    EXPECT_EQ(backEnd.helpWindow(), nullptr);
    struct Case {
        int context;
        std::string page;
        QString shown;
    } cases[] = {{1500, help + "/1500.html", "Il campo Cliente"}, {4242, help + "/index.html", "Indice della guida"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.context);
        app.showHelp(c.context);
        QTextBrowser* window = backEnd.helpWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->source().toLocalFile().toStdString(), c.page);
        EXPECT_TRUE(window->toPlainText().contains(c.shown)) << window->toPlainText().toStdString();
    }

    // Pages gone: the window says so instead of showing nothing.
    os::deleteFile(help + "/index.html");
    os::deleteFile(help + "/1500.html");
    app.showHelp(1500);
    EXPECT_TRUE(backEnd.helpWindow()->isVisible());
    EXPECT_TRUE(backEnd.helpWindow()->toPlainText().contains("Guida non disponibile"));
    EXPECT_TRUE(backEnd.helpWindow()->toPlainText().contains(QString::fromStdString(help + "/index.html")));
}

}  // namespace
