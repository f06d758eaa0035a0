#pragma once
// Billora created on the test back end over a folder that holds a fresh main archive and a fresh invoice
// archive (every table and the reference rows), percorso.txt and the help pages; the test brings the list up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "apps/common/archive_schema.h"
#include "editor/TForm1.h"
#include "editor/TfrmModifica_PA_Body.h"
#include "editor/Tform_DB.h"
#include "editor/billora_program.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/reference_data.h"
#include "platform/db/schema.h"
#include "platform/os/files.h"
#include "platform/os/text_file.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "support/archive_fixture.h"

inline const db::SchemaRegistry& invoiceSchema() {
    static const db::SchemaRegistry schema = [] {
        db::SchemaRegistry s;
        apps::declarePaArchive(s);
        db::loadReferenceRows(s, TEST_SOURCE_DIR "/data/reference/archivioPa");
        db::showAmountsOf(s);  // as the program shows them
        return s;
    }();
    return schema;
}

class BilloraTest : public ::testing::Test {
protected:
    BilloraTest() {
        ::setenv("XDG_CONFIG_HOME", (archive.folder() / "config").c_str(), 1);
        db::createArchive(folder() + "archivioPa.mdb", invoiceSchema());
        billora::CreaProgramma(app, {"7"});
        billora::Form1->CartellaProgramma = folder();
        write("percorso.txt", archive.archivePath() + "\r\n");
        std::filesystem::create_directories(folder() + "help-billora");
        write("help-billora/index.html", "<html></html>");
    }
    ~BilloraTest() override {
        if (!backEnd.unmet().empty()) ADD_FAILURE() << backEnd.unmet().front();
    }

    std::string folder() const { return archive.folder().string() + "/"; }
    void write(const std::string& name, const std::string& text) { os::writeTextFile(folder() + name, text); }
    // A statement on one of the archives, outside the program.
    void sql(const std::string& statement, const std::string& file = "archivioPa.mdb") {
        db::Connection c;
        c.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + folder() + file;
        c.open();
        c.execute(statement);
    }
    // The first column of every row, joined by ",".
    std::string joined(const std::string& select, const std::string& file = "archivioPa.mdb") {
        db::Connection c;
        c.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + folder() + file;
        c.open();
        db::Query q(&c);
        q.sql.setText(select);
        std::string out;
        for (q.open(); !q.eof(); q.next()) out += (out.empty() ? "" : ",") + q.fields(0).asString();
        return out;
    }
    // The list comes up, as the program shows it at start.
    void start() { billora::Form1->show(); }
    // The list up, with its archives open.
    void started() {
        start();
        ASSERT_TRUE(billora::form_DB->Connessione.connected());
    }

    testing_support::ArchiveFixture archive;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
};
