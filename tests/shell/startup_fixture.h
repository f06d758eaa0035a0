#pragma once
// The whole program created on the test back end over a program folder that holds a fresh archive, the
// feature file and the help file; the main window is activated by the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "accounting/TfrmPromemoriaScadenze.h"
#include "platform/db/query.h"
#include "platform/os/files.h"
#include "platform/os/text_file.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "shared/Tform_DB.h"
#include "shell/TForm1.h"
#include "shell/TfrmPass.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"

class StartupTest : public ::testing::Test {
protected:
    StartupTest() {
        ::setenv("XDG_CONFIG_HOME", (archive.folder() / "config").c_str(), 1);
        app.printerSource = [] { return std::vector<std::string>{"Stampa su file (PDF)"}; };
        CreaProgramma(app);
        Form1->CartellaProgramma = folder();
        Form1->Oggi = [] { return os::encodeDate(2026, 12, 21); };
        write("permessi.kyv", "ALL\r\n");
        std::filesystem::create_directories(folder() + "help");
        write("help/index.html", "<html></html>");
    }
    ~StartupTest() override { EXPECT_TRUE(backEnd.unmet().empty()) << backEnd.unmet().front(); }

    std::string folder() const { return archive.folder().string() + "/"; }
    void write(const std::string& name, const std::string& text) { os::writeTextFile(folder() + name, text); }
    // A statement on the archive, before or after the start.
    void sql(const std::string& statement) {
        db::Connection c;
        c.connectionString = archive.connectionString();
        c.open();
        c.execute(statement);
    }
    std::string scalar(const std::string& select) {
        db::Connection c;
        c.connectionString = archive.connectionString();
        c.open();
        db::Query q(&c);
        q.sql.setText(select);
        q.open();
        return q.fields(0).asString();
    }
    // The first column of every row, joined by ",".
    std::string joined(const std::string& select) {
        db::Connection c;
        c.connectionString = archive.connectionString();
        c.open();
        db::Query q(&c);
        q.sql.setText(select);
        std::string out;
        for (q.open(); !q.eof(); q.next()) out += (out.empty() ? "" : ",") + q.fields(0).asString();
        return out;
    }
    // The user brings the main window up, as the program does at start.
    void start() { Form1->show(); }

    testing_support::ArchiveFixture archive;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
};
