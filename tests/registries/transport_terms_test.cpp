// The goods-appearance and carriage-term editors as a user drives them.
#include <gtest/gtest.h>

#include "registries/TfrmAspetto.h"
#include "registries/TfrmPorto.h"
#include "small_registry_fixture.h"

namespace {

using ui::test::click;
using ui::test::type;

// Both editors work on the shared tables of form_DB, so a test chooses the row to edit by moving
// the table's cursor before it shows the form. Results are then read back with SQL through the two
// helpers below, which shows what was stored and not just what the form displays.
class TransportTerms : public SmallRegistryTest {
protected:
    TransportTerms() {
        for (db::Query* q : {&form_DB->TableAspetto, &form_DB->TablePorto}) q->open();
        // Each table starts with two rows, and the expected lists in the tests include them.
        fill("insert into FatturaAspetto (Descrizione) values ('Cartoni'), ('Pallet')", form_DB->TableAspetto);
        fill("insert into FatturaPorto (Codice, Descrizione) values ('EXW', 'Franco fabbrica'), "
             "('DAP', 'Reso luogo di destinazione')",
             form_DB->TablePorto);
    }
    // Sorting by the text makes the expected lists independent of insertion order. The same holds
    // for carriages(), where DAP comes before EXW although it is inserted second.
    std::vector<std::string> appearances() {
        return stored("select * from FatturaAspetto order by Descrizione", "Descrizione");
    }
    std::vector<std::string> carriages() { return stored("select * from FatturaPorto order by Codice", "Codice"); }
};

TEST_F(TransportTerms, CaptionsAndButtons) {
    // The list type is spelled out because the two pointers are of different form classes, and a
    // plain braced list cannot deduce a common type from them.
    for (ui::Form* f : std::initializer_list<ui::Form*>{frmAspetto, frmPorto}) {
        SCOPED_TRACE(f->name());
        EXPECT_EQ(f->helpContext, 0);
    }
    EXPECT_EQ(frmAspetto->caption(), "Aspetto");
    EXPECT_EQ(frmPorto->caption(), "Porto");
    EXPECT_EQ(frmPorto->Label1.caption(), "Codice (incoterms)");
    EXPECT_EQ(frmPorto->Button4.hint, "Inserisci un Record nella tabella");
    EXPECT_EQ(frmPorto->Button3.hint, "Elimina un Record dalla tabella");
    EXPECT_EQ(frmAspetto->DBNavigator2.visibleButtons.size(), 4u);
    EXPECT_FALSE(frmAspetto->spdSalva.visible());
}

TEST_F(TransportTerms, PlusThenIndietroStoresTheNewRowOnlyWhenComplete) {
    // The user's actions are registered before showModal() is called, and they run while the form
    // is modal. In the same way, each expected message is set up before the click that raises it.
    backEnd.onModal("frmAspetto", [this](ui::Form&) {
        click(frmAspetto->Button4);
        EXPECT_EQ(appearances().size(), 2u);  // not stored yet
        backEnd.expectMessage("Attenzione manca la Descrizione dei tipo di Aspetto merce", ui::IDOK,
                              "Messaggio di Errore");
        click(frmAspetto->spdIndietro);
        // A refused save must keep the form open, set salvataggioFallito and put the focus on the
        // field to fill in. The next click, with the text typed, both stores the row and ends the
        // modal loop.
        EXPECT_TRUE(frmAspetto->inModal());
        EXPECT_TRUE(frmAspetto->salvataggioFallito);
        EXPECT_EQ(frmAspetto->activeControl(), &frmAspetto->DBEdit1);
        type(frmAspetto->DBEdit1, "Sfuso");
        click(frmAspetto->spdIndietro);
    });
    frmAspetto->showModal();
    EXPECT_EQ(appearances(), (std::vector<std::string>{"Cartoni", "Pallet", "Sfuso"}));
    // After closing, the table must stand on the new row with its Id already assigned, so that a
    // caller can read the choice from there.
    EXPECT_EQ(form_DB->TableAspetto.fieldByName("Descrizione").asString(), "Sfuso");
    EXPECT_FALSE(form_DB->TableAspetto.fieldByName("Id").isNull());
}

TEST_F(TransportTerms, CarriageChecksCodeThenDescription) {
    // Each click raises one message: with both fields empty only the code is reported, and the
    // description is reported once the code is present. The third click finds both filled and
    // saves.
    backEnd.onModal("frmPorto", [this](ui::Form&) {
        click(frmPorto->Button4);
        backEnd.expectMessage("Attenzione manca il Codice del tipo di porto", ui::IDOK, "Messaggio di Errore");
        click(frmPorto->spdIndietro);
        EXPECT_EQ(frmPorto->activeControl(), &frmPorto->DBEdit1);
        type(frmPorto->DBEdit1, "FCA");
        backEnd.expectMessage("Attenzione manca la Descrizione dei tipo di porto", ui::IDOK, "Messaggio di Errore");
        click(frmPorto->spdIndietro);
        EXPECT_EQ(frmPorto->activeControl(), &frmPorto->DBEdit2);
        type(frmPorto->DBEdit2, "Franco vettore");
        click(frmPorto->spdIndietro);
    });
    frmPorto->showModal();
    EXPECT_EQ(carriages(), (std::vector<std::string>{"DAP", "EXW", "FCA"}));
}

TEST_F(TransportTerms, CarriagePlusPostsTheTypingOnTheCurrentRowFirst) {
    ASSERT_TRUE(form_DB->TablePorto.locate("Codice", db::Value("EXW")));
    backEnd.onModal("frmPorto", [this](ui::Form&) {
        frmPorto->DBEdit2.clear();
        type(frmPorto->DBEdit2, "Ex works");
        // Plus must post the pending edit of EXW before it starts a new row, otherwise that typing
        // would be lost. The query runs while the new row is still empty, so the stored text can
        // only come from this click.
        click(frmPorto->Button4);
        EXPECT_EQ(stored("select * from FatturaPorto where Codice = 'EXW'", "Descrizione"),
                  (std::vector<std::string>{"Ex works"}));
        type(frmPorto->DBEdit1, "CPT");
        type(frmPorto->DBEdit2, "Trasporto pagato fino a");
        click(frmPorto->spdIndietro);
    });
    frmPorto->showModal();
    EXPECT_EQ(carriages(), (std::vector<std::string>{"CPT", "DAP", "EXW"}));
}

TEST_F(TransportTerms, AppearanceNavigatorSavesBeforeMoving) {
    form_DB->TableAspetto.first();
    backEnd.onModal("frmAspetto", [this](ui::Form&) {
        // The navigator's moves wait while the row is being edited; its handler is what runs before each move.
        frmAspetto->DBEdit1.clear();
        backEnd.expectMessage("Attenzione manca la Descrizione dei tipo di Aspetto merce", ui::IDOK,
                              "Messaggio di Errore");
        frmAspetto->DBNavigator2BeforeAction(ui::NavButton::Next);
        EXPECT_TRUE(frmAspetto->salvataggioFallito);
        type(frmAspetto->DBEdit1, "Casse");
        frmAspetto->DBNavigator2BeforeAction(ui::NavButton::Next);
        EXPECT_FALSE(frmAspetto->salvataggioFallito);
        EXPECT_FALSE(frmAspetto->modified);
        EXPECT_EQ(appearances(), (std::vector<std::string>{"Casse", "Pallet"}));
        // The counter is attached after the direct handler calls, so their posts are not counted.
        // The real click must then post exactly once, even though modified is already false, and
        // move on from Casse to Pallet.
        int saves = 0;
        form_DB->TableAspetto.afterPost = [&](db::Query&) { ++saves; };
        frmAspetto->DBNavigator2.userClickButton(ui::NavButton::Next);
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(form_DB->TableAspetto.fieldByName("Descrizione").asString(), "Pallet");
        click(frmAspetto->spdIndietro);
    });
    frmAspetto->showModal();
}

TEST_F(TransportTerms, MinusAsksAndOnlyYesDeletes) {
    struct Case {
        ui::Form* form;
        ui::Button* minus;
        const char* question;
        // A function, not a stored list, so that the rows are read again after each answer.
        std::function<std::vector<std::string>()> rows;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {frmAspetto, &frmAspetto->Button3, "Sei sicuro di voler eliminare la tipologia di Aspetto merce?",
         [this] { return appearances(); }, {"Pallet"}},
        {frmPorto, &frmPorto->Button3, "Sei sicuro di voler eliminare la tipologia di Porto?",
         [this] { return carriages(); }, {"DAP"}},
    };
    form_DB->TableAspetto.first();
    form_DB->TablePorto.locate("Codice", db::Value("EXW"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form->name());
        backEnd.onModal(c.form->name(), [&](ui::Form& f) {
            const size_t before = c.rows().size();
            // The flag is set by hand so that the check after Yes proves the deletion clears it.
            // For each form the count goes from 2 to 2 on No, then to 1 on Yes, leaving the row
            // that was not current.
            f.modified = true;
            backEnd.expectMessage(c.question, ui::IDNO, "Messaggio di avviso");
            click(*c.minus);
            EXPECT_EQ(c.rows().size(), before);
            backEnd.expectMessage(c.question, ui::IDYES, "Messaggio di avviso");
            click(*c.minus);
            EXPECT_FALSE(f.modified);
            f.close();
        });
        c.form->showModal();
        EXPECT_EQ(c.rows(), c.left);
    }
}

}  // namespace
