/*
 * Builds the forms through the program's own form table, points the data module at a throwaway
 * archive and opens its queries, so that a test can work the forms and then compare them with the
 * stored rows. The constructor keeps a fixed order: forms, connection, queries, filters, main
 * window. A modal form runs inside the call that shows it, so its script is registered with
 * onModal before the click that opens it. The destructor turns expectations still unmet at the end
 * of a test into failures.
 */
#pragma once
// The data module, the registries and every accounting form on a fresh archive, created through the program's
// form table, with the data module's queries open as the program opens them at start.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accounting/forms.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "platform/ui/test_db.h"
#include "registries/forms.h"
#include "shared/Tform_DB.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"

class AccountingFormsTest : public ::testing::Test {
protected:
    struct MainWindow : ui::Form {
        explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
    };

    AccountingFormsTest() {
        app.helpFile = "quiescia.chm";
        app.createForm(mainWindow);
        std::vector<std::string> names{"form_DB"};
        // The names come from the two form tables themselves, so a form added to either is created
        // here too.
        for (const auto& part : {registries::forms(), accounting::forms()})
            for (const ui::FormEntry& e : part) names.push_back(e.name);
        programForms().create(app, names);
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
        // These need the open connection. TableCercaPrimaNota is not among them: a test that uses
        // it sets its SQL and opens it.
        for (db::Query* q : {&form_DB->Table2,
                             &form_DB->Table5,
                             &form_DB->Table7,
                             &form_DB->Table8,
                             &form_DB->Table9,
                             &form_DB->TableModPaga,
                             &form_DB->TableIva,
                             &form_DB->TableReparti,
                             &form_DB->TableTipoPrimaNota,
                             &form_DB->TableOpzioni,
                             &form_DB->TableMesi,
                             &form_DB->TablePersonalizzazioni,
                             &form_DB->TableGriglie,
                             &form_DB->TableFatturaScadenze,
                             &form_DB->TableContabilitaClassi,
                             &form_DB->TableContabilitaConti,
                             &form_DB->TableContabilitaRaggruppamenti,
                             &form_DB->TableContabilitaCercaConti,
                             &form_DB->TableContabilitaCercaRaggruppamenti,
                             &form_DB->TableProvince,
                             &form_DB->TableRegioni,
                             &form_DB->TableNazioni,
                             &form_DB->TableCategoriaClienti})
            q->open();
        form_DB->cmdFiltriClick();
        mainWindow->show();
    }
    ~AccountingFormsTest() override {
        EXPECT_TRUE(backEnd.unmet().empty()) << (backEnd.unmet().empty() ? "" : backEnd.unmet().front());
    }

    void exec(const std::string& jet) { form_DB->Connessione.execute(jet); }
    void setOption(const std::string& assignment) {
        // The assignment goes into the statement as it is, without a where clause. The requery is
        // needed because TableOpzioni is already open on the old values.
        exec("update opzioni set " + assignment);
        form_DB->TableOpzioni.requery();
    }
    // One column of every row the query lets through, in its order; the current row stays.
    static std::vector<std::string> column(db::Query& q, const std::string& field) {
        std::vector<std::string> out;
        db::Bookmark here = q.bookmark();
        for (q.first(); !q.eof(); q.next()) out.push_back(q.fieldByName(field).asString());
        // The walk ends past the last row, so the caller's row is restored if its bookmark still
        // holds.
        if (q.bookmarkValid(here)) q.gotoBookmark(here);
        return out;
    }
    // One column of the archive's rows, read afresh.
    std::vector<std::string> stored(const std::string& sql, const std::string& field) {
        // A query of its own leaves the filter and current row of the forms' queries alone.
        db::Query q(&form_DB->Connessione);
        q.sql.setText(sql);
        q.open();
        return column(q, field);
    }
    // The script of a modal form for the next time it is shown.
    template <class F>
    void onModal(const std::string& name, std::function<void(F&)> action) {
        // The cast is unchecked: the name must be that of a form of type F.
        backEnd.onModal(name, [action](ui::Form& f) { action(static_cast<F&>(f)); });
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& m : backEnd.shownMessages()) out.push_back(m.text);
        return out;
    }

    // Destruction runs in reverse: app goes before the backEnd it was built on, and archive goes
    // last.
    testing_support::ArchiveFixture archive;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
    MainWindow* mainWindow = nullptr;
};
