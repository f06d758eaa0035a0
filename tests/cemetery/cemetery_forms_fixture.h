#pragma once
// The data module, the registries' forms and the cemetery forms on a fresh archive, created through the program's
// form table, with the queries the deceased forms show open and a stand-in for the shell's picture viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cemetery/TfrmDefuntiDettaglio.h"
#include "cemetery/forms.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "registries/forms.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"

class CemeteryFormsTest : public ::testing::Test {
protected:
    struct MainWindow : ui::Form {
        explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
    };
    // The shell's picture viewer, as the cemetery knows it.
    struct Viewer : ui::Form, PictureViewer {
        explicit Viewer(ui::Application& app) : ui::Form(app, "frmImmagine") {}
        void showPicture(const std::string& file) override { shown.push_back(file); }
        std::vector<std::string> shown;
    };

    // The forms in `leftOut` are not created: a test's stand-in takes their place.
    explicit CemeteryFormsTest(const std::vector<std::string>& leftOut = {}) {
        app.helpFile = "quiescia.chm";
        app.createForm(mainWindow);
        std::vector<std::string> names{"form_DB"};
        for (const ui::FormEntry& e : registries::forms()) names.push_back(e.name);
        for (const ui::FormEntry& e : cemetery::forms())
            if (std::find(leftOut.begin(), leftOut.end(), e.name) == leftOut.end()) names.push_back(e.name);
        programForms().create(app, names);
        app.createForm(viewer);
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
        for (db::Query* q : {&form_DB->Table8, &form_DB->TableNazioni, &form_DB->TablePersonalizzazioni,
                             &form_DB->TableGriglie, &form_DB->TableAreeCimitero, &form_DB->TableCategoriaDefunti,
                             &form_DB->TableDefunti})
            q->open();
        mainWindow->show();
    }
    ~CemeteryFormsTest() override {
        DefuntoDaContratto = false;
        EXPECT_TRUE(backEnd.unmet().empty()) << backEnd.unmet().front();
    }

    static std::vector<std::string> column(db::Query& q, const std::string& field) {
        std::vector<std::string> out;
        db::Bookmark here = q.bookmark();
        for (q.first(); !q.eof(); q.next()) out.push_back(q.fieldByName(field).asString());
        if (q.bookmarkValid(here)) q.gotoBookmark(here);
        return out;
    }
    std::vector<std::string> stored(const std::string& sql, const std::string& field) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(sql);
        q.open();
        return column(q, field);
    }
    // Fills the table and reads the query again.
    void fill(const std::string& sql, db::Query& query) {
        form_DB->Connessione.execute(sql);
        query.requery();
    }
    template <class F>
    void onModal(const char* name, std::function<void(F&)> action) {
        backEnd.onModal(name, [action](ui::Form& f) { action(static_cast<F&>(f)); });
    }

    testing_support::ArchiveFixture archive;
    MainWindow* mainWindow = nullptr;
    Viewer* viewer = nullptr;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
};
