// Number series as a user keeps them: the registry, a series chosen for a new invoice, a code given twice refused.
#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "platform/ui/test_db.h"
#include "sales/TfrmSerieFatturazione.h"
#include "sales/number_series.h"
#include "sales/series_choosers.h"
#include "shared/Tform_DB.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"

namespace {

using ui::test::click;
using ui::test::type;

// A bare form with no controls: the tests need a main window to exist and be shown, not to do
// anything.
struct MainWindow : ui::Form {
    explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
};
MainWindow* mainWindow = nullptr;  // outlives the application, which lets it go

class NumberSeries : public ::testing::Test {
protected:
    // The order matters: the forms must exist before form_DB is used, the connection must be open
    // before the insert, and the two series go in before the queries are opened, so both start out
    // with A and B.
    NumberSeries() {
        app.createForm(mainWindow);
        programForms().create(app, {"form_DB", "frmSceltaSerieFatturazione", "frmSerieFatturazione",
                                    "frmSceltaFatturazioneNotaCr", "frmSceltaSerieDdt"});
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
        form_DB->Connessione.execute(
            "insert into SerieFatturazione (Serie, Descrizione) values ('A', 'Servizi'), ('B', 'Lapidi')");
        for (db::Query* q : {&form_DB->TableSerieFatturazione, &form_DB->Table3}) q->open();
        mainWindow->show();
    }
    // A step the test announced but the program never reached fails here. The text after << is
    // evaluated only when the check fails, so front() is not called on an empty list.
    ~NumberSeries() override { EXPECT_TRUE(backEnd.unmet().empty()) << backEnd.unmet().front(); }

    std::string stored() {
        db::Query q(&form_DB->Connessione);
        q.sql.setText("select Serie from SerieFatturazione order by Id");
        std::string out;
        // The comma goes before every code but the first, giving "A,B" for two rows and an empty
        // text for none. Ordering by Id keeps the codes in the order they were created.
        for (q.open(); !q.eof(); q.next()) out += (out.empty() ? "" : ",") + q.fields(0).asString();
        return out;
    }
    // The registry, shown modally, with the user's steps.
    void inRegistry(std::function<void(TfrmSerieFatturazione&)> steps) {
        // The steps are copied into the callback because it runs later, when the form is shown.
        // The cast relies on the form name and the class belonging together.
        backEnd.onModal("frmSerieFatturazione",
                        [steps](ui::Form& f) { steps(static_cast<TfrmSerieFatturazione&>(f)); });
    }

    // Members are destroyed in reverse order, so the application goes before the back end it
    // refers to, and the archive goes last. Keep this order when adding members.
    testing_support::ArchiveFixture archive;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
};

TEST_F(NumberSeries, ACodeIsRefusedWhenEmptyOrAlreadyGivenToAnotherSeries) {
    struct Case {
        const char* serie;
        bool nuova;
        const char* motivo;
    };
    // "b" clashes with the stored B, so case does not tell two codes apart. In the last row the
    // apostrophes must count as part of the code: read as SQL, the condition would hold for every
    // row and the code would be refused as already given.
    const Case cases[] = {
        {"", true, "Attenzione manca la Serie"},
        {"A", true, "Attenzione la Serie A esiste già"},
        {"b", true, "Attenzione la Serie b esiste già"},
        {"C", true, ""},
        {"A", false, ""},  // the series A itself, saved again
        {"x' or '1'='1", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serie);
        // A null id means a series not stored yet. 1 is the Id of A, the first row inserted, so A
        // is not held to clash with itself.
        const db::Value id = c.nuova ? db::Value() : db::Value(1);
        EXPECT_EQ(sales::MotivoSerieRifiutata(form_DB->Connessione, c.serie, id), c.motivo);
    }
}

TEST_F(NumberSeries, ASeriesIsCreatedInTheRegistryAndATwiceGivenCodeIsRefusedWithTheTypingKept) {
    frmSerieFatturazione->show();
    auto& f = *frmSerieFatturazione;
    EXPECT_EQ(f.caption(), "Serie di Fatturazione");
    EXPECT_FALSE(f.spdSalva.visible());
    // "+" then Indietro without typing: refused, the registry stays.
    click(f.Button4);
    // The answer is registered before the click, because the message comes up while the click is
    // being handled.
    backEnd.expectMessage("Attenzione manca la Serie", ui::IDOK, "Messaggio di Errore");
    click(f.spdIndietro);
    EXPECT_TRUE(f.visible());
    type(f.DBEdit1, "a");
    type(f.DBEdit2, "Doppia");
    backEnd.expectMessage("Attenzione la Serie a esiste già", ui::IDOK, "Messaggio di Errore");
    click(f.spdIndietro);
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.DBEdit2.text(), "Doppia");
    // stored() runs a query of its own, so it shows what reached the table and not what is still
    // being typed.
    EXPECT_EQ(stored(), "A,B");
    // Nor can the navigator store it by moving on: the move stops with the reason.
    EXPECT_THROW(f.DBNavigator2.userClickButton(ui::NavButton::First), std::runtime_error);
    EXPECT_EQ(stored(), "A,B");
    // The refused "a" is still in the box and has to go before the new code is typed.
    f.DBEdit1.clear();
    type(f.DBEdit1, "N");
    click(f.spdIndietro);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(stored(), "A,B,N");
    // Deleting asks first.
    f.show();
    // The deletion acts on the record the table stands on, so the table is first moved to B.
    form_DB->TableSerieFatturazione.locate("Serie", db::Value("B"));
    backEnd.expectMessage("Sei sicuro di voler eliminare la Serie di Fatturazione?", ui::IDYES, "Messaggio di avviso");
    click(f.Button3);
    EXPECT_EQ(stored(), "A,N");
    // "-" on a series not stored yet drops it and deletes no other.
    click(f.Button4);
    type(f.DBEdit1, "Z");
    backEnd.expectMessage("Sei sicuro di voler eliminare la Serie di Fatturazione?", ui::IDYES);
    click(f.Button3);
    // Z was never stored, so the list must be the same as before. A deletion carried out on the
    // table would have cost A or N.
    EXPECT_EQ(stored(), "A,N");
    EXPECT_FALSE(f.modified);
}

TEST_F(NumberSeries, TheChooserWritesTheSeriesIntoTheNewDocumentAndOpensTheRegistryOnIt) {
    db::Query& fatture = form_DB->Table3;
    // The invoice is left in insertion, so the chooser has an open record to write the series
    // into.
    fatture.insert();
    fatture.fieldByName("Num").setAsInteger(1);
    auto& scelta = *frmSceltaSerieFatturazione;
    EXPECT_EQ(scelta.caption(), "Seleziona la Serie di Fatturazione");
    EXPECT_EQ(frmSceltaFatturazioneNotaCr->caption(), "Scegli la Serie Fatturazione");
    EXPECT_EQ(frmSceltaSerieDdt->caption(), "Scelta serie Ddt");
    backEnd.onModal("frmSceltaSerieFatturazione", [this](ui::Form& f) {
        auto& s = static_cast<TfrmSceltaSerieFatturazione&>(f);
        EXPECT_EQ(s.DBLookupComboBox1.listItems(), (std::vector<std::string>{"A", "B"}));
        s.DBLookupComboBox1.userChoose("B");
        // Registered from inside the chooser's own steps, just before the click that opens the
        // registry on top of it.
        inRegistry([](TfrmSerieFatturazione& r) {
            EXPECT_EQ(r.DBEdit1.text(), "B");
            EXPECT_EQ(r.DBEdit2.text(), "Lapidi");
            // A series added here is offered by the chooser at once.
            click(r.Button4);
            type(r.DBEdit1, "C");
            click(r.spdIndietro);
        });
        click(s.Button1);
        EXPECT_EQ(s.DBLookupComboBox1.listItems(), (std::vector<std::string>{"A", "B", "C"}));
        click(s.spdIndietro);
    });
    scelta.showModal();
    // Read from the invoice record itself; the chosen B must still be there after the registry was
    // opened and C was added.
    EXPECT_EQ(fatture.fieldByName("SerieFatturazione").asString(), "B");
}

}  // namespace
