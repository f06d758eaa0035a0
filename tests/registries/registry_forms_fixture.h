#pragma once
// The data module and every form of the registries on a fresh archive, created through the program's form table,
// with the queries the bank and municipality forms show open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "platform/ui/test_db.h"
#include "registries/TAnaBanca.h"
#include "registries/TfrmComuniDett.h"
#include "registries/TfrmGrigliaBanche.h"
#include "registries/TfrmGrigliaComuni.h"
#include "registries/TfrmTrovaCap.h"
#include "registries/forms.h"
#include "shared/Tform_DB.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"

// The data module and every form of the registries, by their names in the program's form table.
inline std::vector<std::string> registryFormNames() {
    std::vector<std::string> names{"form_DB"};
    for (const ui::FormEntry& e : registries::forms()) names.push_back(e.name);
    return names;
}

class RegistryFormsTest : public ::testing::Test {
protected:
    struct MainWindow : ui::Form {
        explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
    };

    RegistryFormsTest() {
        app.helpFile = "quiescia.chm";
        app.createForm(mainWindow);
        programForms().create(app, registryFormNames());
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
        for (db::Query* q : {&form_DB->Table5, &form_DB->Table8, &form_DB->TableProvince, &form_DB->TableRegioni,
                             &form_DB->TableNazioni, &form_DB->TablePersonalizzazioni, &form_DB->TableGriglie,
                             &form_DB->TableIndirizzi})
            q->open();
        mainWindow->show();
    }
    ~RegistryFormsTest() override { EXPECT_TRUE(backEnd.unmet().empty()) << backEnd.unmet().front(); }

    // One column of every row the query lets through, in its order; the current row stays.
    static std::vector<std::string> column(db::Query& q, const std::string& field) {
        std::vector<std::string> out;
        db::Bookmark here = q.bookmark();
        for (q.first(); !q.eof(); q.next()) out.push_back(q.fieldByName(field).asString());
        if (q.bookmarkValid(here)) q.gotoBookmark(here);
        return out;
    }
    // One column of the archive's rows, read afresh.
    std::vector<std::string> stored(const std::string& sql, const std::string& field) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(sql);
        q.open();
        return column(q, field);
    }

    testing_support::ArchiveFixture archive;
    MainWindow* mainWindow = nullptr;  // outlives the application, which lets it go
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
};
