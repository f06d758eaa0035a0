// The department list and card as a user drives them.
#include <gtest/gtest.h>

#include "registries/TfrmReparti.h"
#include "registries/TfrmRepartiDett.h"
#include "small_registry_fixture.h"

namespace {

using ui::test::click;
using ui::test::type;

// GoogleTest builds a new fixture object for each test, so the constructor's insert and show() run
// before each test body. The tests count on the three rows being the whole table: they compare
// complete lists and row counts.
class Departments : public SmallRegistryTest {
protected:
    Departments() {
        // The doubled apostrophe is SQL quoting, so the stored name is Fiori d'arancio. Fiori
        // holds number 1, which the shared-number test relies on.
        fill("insert into Reparti (Descrizione, Numero) values ('Fiori', 1), ('Fiori d''arancio', 2), ('Lapidi', 3)",
             form_DB->TableReparti);
        frmReparti->show();
    }
    // Reads through the form's own table, so the result follows the filter that the search box
    // sets. storedRows() sends its own unfiltered select instead, and sorts it so that results can
    // be compared as lists.
    std::vector<std::string> listed() { return column(form_DB->TableReparti, "Descrizione"); }
    std::vector<std::string> storedRows() {
        return stored("select * from Reparti order by Descrizione", "Descrizione");
    }
    // Call this before the click that opens the card: the click runs the modal card to its end,
    // and the action plays the user while it is open.
    void onCard(std::function<void(TfrmRepartiDett&)> action) { onModal("frmRepartiDett", action); }
};

TEST_F(Departments, CaptionsButtonsAndGrid) {
    auto& f = *frmReparti;
    EXPECT_EQ(f.caption(), "Reparti");
    EXPECT_EQ(f.helpContext, 1900);
    EXPECT_EQ(f.position, ui::FormPosition::ScreenCenter);
    EXPECT_EQ(f.Label1.caption(), "Ricerca Per Descrizione");
    std::vector<std::string> buttons;
    // The cast is unchecked, so the toolbar may hold nothing but SpeedButtons. The expected
    // captions also fix the order of the children.
    for (ui::Control* c : f.ToolBar1.children()) buttons.push_back(static_cast<ui::SpeedButton*>(c)->caption());
    EXPECT_EQ(buttons, (std::vector<std::string>{"Aiuto", "Ricarica", "Indietro", "Elimina", "Aggiungi", "Avanti"}));
    // ASSERT rather than EXPECT, because the next line indexes the first column.
    ASSERT_EQ(f.DBGrid1.shownColumns().size(), 1u);
    EXPECT_EQ(f.DBGrid1.shownColumns()[0].width, 543);
    EXPECT_TRUE(f.PopupMenu1.SalvaGriglia1.visible);
    EXPECT_FALSE(f.PopupMenu1.ResetGriglia1.visible);
    EXPECT_EQ(frmRepartiDett->caption(), "Reparti");
    EXPECT_EQ(frmRepartiDett->helpContext, 1900);
    EXPECT_FALSE(frmRepartiDett->ToolBar1.spdSalva.visible());
    // Titles do not sort this list.
    ui::test::clickTitle(f.DBGrid1, 0);
    // An empty sort after the click on the title shows that the click left the order alone.
    EXPECT_EQ(form_DB->TableReparti.sort(), "");
}

TEST_F(Departments, SearchKeepsTheRowsBeginningWithTheText) {
    struct Case {
        const char* text;
        const char* filter;
        std::vector<std::string> rows;
    };
    // Typed text becomes a prefix pattern with its apostrophes doubled, so x' or '1'='1 stays
    // inside the literal and matches no row. The first case shows that letter case is ignored:
    // fiori finds Fiori. Both * and an empty box mean no filter at all, not a pattern that matches
    // everything.
    const Case cases[] = {
        {"fiori", "Descrizione like 'fiori*'", {"Fiori", "Fiori d'arancio"}},
        {"Fiori d'", "Descrizione like 'Fiori d''*'", {"Fiori d'arancio"}},
        {"x' or '1'='1", "Descrizione like 'x'' or ''1''=''1*'", {}},
        {"*", "", {"Fiori", "Fiori d'arancio", "Lapidi"}},
        {"", "", {"Fiori", "Fiori d'arancio", "Lapidi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from an empty box, so the filter comes from this text alone.
        frmReparti->Edit1.clear();
        type(frmReparti->Edit1, c.text);
        EXPECT_EQ(form_DB->TableReparti.filter(), c.filter);
        EXPECT_EQ(listed(), c.rows);
    }
    // The last case left the box empty, so the filter is now for Nessuno, which no row matches.
    // With no current row, Avanti has no card to open and Elimina asks nothing.
    type(frmReparti->Edit1, "Nessuno");
    click(frmReparti->ToolBar1.spdAvanti);
    click(frmReparti->ToolBar1.spdElimina);
    EXPECT_TRUE(backEnd.shownMessages().empty());
}

TEST_F(Departments, AggiungiPostsANumberOneRowAndIndietroSavesTheTyping) {
    // Sets a filter that the new row would not match; the card's checks then show that Aggiungi
    // has lifted it.
    type(frmReparti->Edit1, "Lap");
    onCard([this](TfrmRepartiDett& card) {
        // Four rows while the card is still open: Aggiungi stores the row first, and the card then
        // edits it.
        EXPECT_EQ(storedRows().size(), 4u);
        EXPECT_EQ(form_DB->TableReparti.filter(), "");
        EXPECT_TRUE(card.ToolBar1.spdAnnulla.visible());
        EXPECT_EQ(card.DBEdit3.text(), "1");
        type(card.DBEdit2, "Urne");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmReparti->ToolBar1.spdInserisci);
    EXPECT_FALSE(frmRepartiDett->visible());
    EXPECT_FALSE(frmRepartiDett->ToolBar1.spdAnnulla.visible());
    // Reading the number back by the typed name proves that both the description and the untouched
    // default of 1 reached the database.
    EXPECT_EQ(stored("select * from Reparti where Descrizione = 'Urne'", "Numero"), (std::vector<std::string>{"1"}));
}

TEST_F(Departments, EmptyDescriptionIsRefusedUntilAnnullaRemovesTheRow) {
    onCard([this](TfrmRepartiDett& card) {
        // The expected message and its answer must be set before the click, which brings the
        // message up.
        backEnd.expectMessage("Attenzione manca la Descrizione", ui::IDOK, "Messaggio di Errore");
        click(card.ToolBar1.spdIndietro);
        // The refusal leaves the card open, marks the save as failed and puts the focus on the
        // empty description, so the user can correct it or give up.
        EXPECT_TRUE(card.inModal());
        EXPECT_TRUE(card.salvataggio.failed);
        EXPECT_EQ(card.activeControl(), &card.DBEdit2);
        click(card.ToolBar1.spdAnnulla);
    });
    click(frmReparti->ToolBar1.spdInserisci);
    // The row was already stored when the card opened, so cancelling has to delete it; closing the
    // card alone would leave a fourth row.
    EXPECT_EQ(storedRows(), (std::vector<std::string>{"Fiori", "Fiori d'arancio", "Lapidi"}));
}

TEST_F(Departments, TwoDepartmentsMayShareANumber) {
    // Avanti opens the card on the table's current row, so the row has to be located first.
    ASSERT_TRUE(form_DB->TableReparti.locate("Descrizione", db::Value("Lapidi")));
    onCard([](TfrmRepartiDett& card) {
        // The box holds 3, the number of Lapidi; it is emptied so that the new number is exactly
        // 1.
        card.DBEdit3.clear();
        type(card.DBEdit3, "1");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmReparti->ToolBar1.spdAvanti);
    EXPECT_EQ(stored("select * from Reparti where Numero = 1 order by Descrizione", "Descrizione"),
              (std::vector<std::string>{"Fiori", "Lapidi"}));
}

// The No answer leaves Lapidi as the current row, so the second click asks about the same
// department without a new locate. Each click has its own expected answer: after No there are
// still three rows, after Yes the two others remain.
TEST_F(Departments, EliminaAsksAndOnlyYesDeletes) {
    ASSERT_TRUE(form_DB->TableReparti.locate("Descrizione", db::Value("Lapidi")));
    backEnd.expectMessage("Sei sicuro di voler eliminare il Reparto?", ui::IDNO, "Messaggio di avviso");
    click(frmReparti->ToolBar1.spdElimina);
    EXPECT_EQ(storedRows().size(), 3u);
    backEnd.expectMessage("Sei sicuro di voler eliminare il Reparto?", ui::IDYES, "Messaggio di avviso");
    click(frmReparti->ToolBar1.spdElimina);
    EXPECT_EQ(storedRows(), (std::vector<std::string>{"Fiori", "Fiori d'arancio"}));
}

}  // namespace
