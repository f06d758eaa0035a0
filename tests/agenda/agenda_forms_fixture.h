#pragma once
// The data module and the staff, calendar and notice forms on a fresh archive, created through the program's
// form table, with the queries those forms show open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agenda/calendar_forms.h"
#include "agenda/forms.h"
#include "agenda/notice_forms.h"
#include "agenda/staff_forms.h"
#include "agenda/type_tables.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "shared/Tform_DB.h"
#include "shell/quiescia_program.h"
#include "platform/os/system_info.h"
#include "support/archive_fixture.h"

inline std::vector<std::string> agendaFormNames() {
    std::vector<std::string> names{"form_DB"};
    for (const ui::FormEntry& e : agenda::forms()) names.push_back(e.name);
    return names;
}

class AgendaFormsTest : public ::testing::Test {
protected:
    struct MainWindow : ui::Form {
        explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
    };

    // These forms, and further ones of the program's table.
    explicit AgendaFormsTest(const std::vector<std::string>& more = {}) {
        app.helpFile = "quiescia.chm";
        app.createForm(mainWindow);
        std::vector<std::string> names = agendaFormNames();
        names.insert(names.end(), more.begin(), more.end());
        programForms().create(app, names);
        NomeComputerLocale = "PC1";
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
        auto& d = *form_DB;
        // The workstation's own rows, as the start-up points these queries at them.
        d.TableTempStampa.sql.setText("select * from TempStampa where NomeComputer ='PC1'");
        d.TableTempAvvisi.sql.setText("select top 1 * from TempAvvisi where NomeComputer ='PC1'");
        d.TableTempAvvisiClienti.sql.setText("select * from TempAvvisiClienti where NomeComputer ='PC1'");
        for (db::Query* q : {&d.TablePersonale, &d.Table7, &d.Table8, &d.TableNazioni, &d.TableCategoriePersonale,
                             &d.TableTipoDocumenti, &d.TableTipologiaCostiPersonale,
                             &d.TableTipologiaScadenzePersonale, &d.TableTipologiaCalendario, &d.TableCalendario,
                             &d.TablePersonalizzazioni, &d.TableGriglie, &d.TableAvvisi, &d.TableModPaga,
                             &d.TableCategoriaClienti, &d.TableProvince, &d.TableOpzioni, &d.TableTempStampa,
                             &d.TableTempAvvisi, &d.TableTempAvvisiClienti})
            q->open();
        mainWindow->show();
    }
    ~AgendaFormsTest() override {
        EXPECT_TRUE(backEnd.unmet().empty()) << backEnd.unmet().front();
    }

    // The message of a print while the report program is not beside the tests.
    void expectPrint() {
        backEnd.expectMessage("Impossibile avviare il programma di stampa:\n" + os::programFolder() + "Stampa",
                              ui::IDOK, "Stampa");
    }
    void sql(const std::string& statement) { form_DB->Connessione.execute(statement); }
    // The rows of a statement, each row's columns joined by "|", the rows by ";".
    std::string rows(const std::string& statement) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(statement);
        q.open();
        std::string out;
        for (q.first(); !q.eof(); q.next()) {
            if (!out.empty()) out += ";";
            for (int i = 0; i < q.fieldCount(); ++i) out += (i ? "|" : "") + q.fields(i).asString();
        }
        return out;
    }
    // The form's script for the next time it is shown modally.
    template <class F>
    void onModal(const char* name, std::function<void(F&)> action) {
        backEnd.onModal(name, [action](ui::Form& f) { action(static_cast<F&>(f)); });
    }

    testing_support::ArchiveFixture archive;
    MainWindow* mainWindow = nullptr;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
};
