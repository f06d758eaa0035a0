// The payment-method list and card as a user drives them.
#include <gtest/gtest.h>

#include "payment_and_category_fixture.h"

namespace {

using ui::test::click;
using ui::test::type;

// Starts from three stored payment methods with the list form on show. A test queues with onCard
// what will happen on the card, clicks the button that opens it, and then checks the database
// through a separate query.
class PaymentMethods : public PaymentAndCategoryFormsTest {
protected:
    PaymentMethods() {
        // The doubled quote in 'All''ordine' is SQL for a single apostrophe, which the search test
        // relies on. Only the bonifico has instalments: a count of 2 with days 30 and 60.
        form_DB->Connessione.execute(
            "insert into ModPagamento (Descrizione, NumeroScadenze, GG1Scadenza, GG2Scadenza, "
            "PA_ModalitaPagamento_Codice) values ('Rimessa diretta', 0, null, null, 'MP01'), "
            "('Bonifico 30 60', 2, 30, 60, 'MP05'), ('All''ordine', 0, null, null, 'MP01')");
        // The base constructor has already opened this query, so rows inserted directly through
        // the connection appear in the list only after it is read again.
        form_DB->TableModPaga.requery();
        frmModPagam->show();
    }
    std::vector<std::string> listed() { return column(form_DB->TableModPaga, "Descrizione"); }
    // Must be called before the click that opens the card, because the action runs inside that
    // click. The action is copied into the handler, but anything it captures by reference has to
    // live until the card closes. The cast is unchecked and relies on the form name alone.
    void onCard(std::function<void(TfrmModPagamDett&)> action) {
        backEnd.onModal("frmModPagamDett", [action](ui::Form& f) { action(static_cast<TfrmModPagamDett&>(f)); });
    }
    // The stored row of the method with this description.
    std::unique_ptr<db::Query> storedMethod(const std::string& descrizione) {
        // A query of its own reads what is really stored, whatever filter, sort or unposted edit
        // the form's query holds at that moment.
        auto q = std::make_unique<db::Query>(&form_DB->Connessione);
        // The description is placed between quotes unescaped, so pass only descriptions without an
        // apostrophe.
        q->sql.setText("select * from ModPagamento where Descrizione = '" + descrizione + "'");
        q->open();
        return q;
    }
};

TEST_F(PaymentMethods, ListAndCardLookAsDesigned) {
    auto& f = *frmModPagam;
    EXPECT_EQ(f.caption(), "Modalità di Pagamento");
    EXPECT_EQ(f.helpContext, 1950);
    EXPECT_EQ(f.windowState, ui::WindowState::Maximized);
    EXPECT_EQ(f.Label1.caption(), "Ricerca Per Descrizione");
    // Flattening each column to field:title:width lets one comparison check the order, titles and
    // widths together.
    std::vector<std::string> columns;
    for (const ui::GridColumn& c : f.DBGrid1.shownColumns())
        columns.push_back(c.fieldName + ":" + c.title + ":" + std::to_string(c.width));
    EXPECT_EQ(columns, (std::vector<std::string>{
                           "Descrizione:Descrizione:439", "NumeroScadenze:n°scadenze:70", "GG1Scadenza:1°scadenza:70",
                           "GG2Scadenza:2°:34", "GG3Scadenza:3°:34", "GG4Scadenza:4°:36", "GG5Scadenza:5°:37",
                           "GG6Scadenza:6°:34", "GG7Scadenza:7°:39", "GG8Scadenza:8°:31", "GG9Scadenza:9°:31",
                           "GG10Scadenza:10°:32", "GG11Scadenza:11°:31", "GG12Scadenza:12°:35"}));
    auto& card = *frmModPagamDett;
    EXPECT_EQ(card.caption(), "Modalità di Pagamento");
    EXPECT_EQ(card.helpContext, 2830);
    EXPECT_FALSE(card.borderIcons.systemMenu);
    EXPECT_FALSE(card.ToolBar1.spdSalva.visible());
    EXPECT_EQ(card.DBLookupComboBox10.hint,
              "Tipologie di modalità di pagamento utilizzate dalla Pubblica Amministrazione");
    // giorni counts from 1 and follows the field names, not the control names: day 5 is bound to
    // GG5Scadenza but sits in DBEdit2. Reach the days through giorni for that reason.
    EXPECT_EQ(card.giorni(5).dataField(), "GG5Scadenza");
    EXPECT_EQ(&card.giorni(5), &card.DBEdit2);
}

TEST_F(PaymentMethods, SearchKeepsTheDescriptionsBeginningWithTheText) {
    struct Case {
        const char* text;
        const char* filter;
        std::vector<std::string> rows;
    };
    // The filter doubles any apostrophe and adds a star at the end, so a text with quotes in it
    // stays one literal. Matching ignores case: "bon" finds "Bonifico 30 60". A lone star means no
    // filter at all, and the three rows come back in alphabetical order.
    const Case cases[] = {
        {"bon", "Descrizione like 'bon*'", {"Bonifico 30 60"}},
        {"All'", "Descrizione like 'All''*'", {"All'ordine"}},
        {"*", "", {"All'ordine", "Bonifico 30 60", "Rimessa diretta"}},
        {"x' or '1'='1", "Descrizione like 'x'' or ''1''=''1*'", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Emptied first so that the text typed is the whole search and nothing is left from the
        // case before.
        frmModPagam->Edit1.clear();
        type(frmModPagam->Edit1, c.text);
        EXPECT_EQ(form_DB->TableModPaga.filter(), c.filter);
        EXPECT_EQ(listed(), c.rows);
    }
}

TEST_F(PaymentMethods, TitleClicksAlternateTheDirection) {
    ui::test::clickTitle(frmModPagam->DBGrid1, 0);
    EXPECT_EQ(form_DB->TableModPaga.sort(), "Descrizione ASC");
    ui::test::clickTitle(frmModPagam->DBGrid1, 0);
    EXPECT_EQ(form_DB->TableModPaga.sort(), "Descrizione DESC");
    // Checks the rows themselves besides the sort text: the last description alphabetically now
    // leads the list.
    EXPECT_EQ(listed().front(), "Rimessa diretta");
    // Another column starts ascending again; the DESC reached on the first one is not carried
    // over.
    ui::test::clickTitle(frmModPagam->DBGrid1, 1);
    EXPECT_EQ(form_DB->TableModPaga.sort(), "NumeroScadenze ASC");
}

TEST_F(PaymentMethods, AggiungiPostsTheRowAndIndietroSavesItWithTheDaysCapped) {
    type(frmModPagam->Edit1, "Bon");
    onCard([this](TfrmModPagamDett& card) {
        // Three rows from the fixture plus one: the new row is stored before anything is typed on
        // the card, which is why Annulla has to remove it again.
        EXPECT_EQ(storedCount("ModPagamento", "1 = 1"), 4);
        EXPECT_EQ(frmModPagam->Edit1.text(), "Bon");
        // The search text stays in its box but no longer filters. With "Bon" still in force, the
        // new row, which has no description yet, would fall outside the list.
        EXPECT_EQ(form_DB->TableModPaga.filter(), "");
        EXPECT_TRUE(card.ToolBar1.spdAnnulla.visible());
        EXPECT_FALSE(card.DBCheckBox1.checked());
        type(card.DBEdit1, "Ri.Ba. 30 60 90");
        ui::test::choose(card.DBLookupComboBox10, "RIBA");
        type(card.DBEdit7, "3");
        type(card.giorni(1), "30");
        type(card.giorni(2), "60");
        type(card.giorni(3), "400");
        type(card.giorni(7), "999");  // beyond the count, capped as well
        click(card.DBCheckBox2);
        click(card.ToolBar1.spdIndietro);
    });
    click(frmModPagam->ToolBar1.spdInserisci);
    // The cancel button was visible during the insertion; once the row is saved and the card
    // closed, it is hidden again.
    EXPECT_FALSE(frmModPagamDett->ToolBar1.spdAnnulla.visible());
    auto row = storedMethod("Ri.Ba. 30 60 90");
    ASSERT_EQ(row->recordCount(), 1);
    // The lookup shows the text RIBA but stores the code that goes with it.
    EXPECT_EQ(row->fieldByName("PA_ModalitaPagamento_Codice").asString(), "MP12");
    EXPECT_EQ(row->fieldByName("NumeroScadenze").asInteger(), 3);
    EXPECT_EQ(row->fieldByName("GG2Scadenza").asInteger(), 60);
    // Days 3 and 7 were typed as 400 and 999 and both come back as 360, while the 60 in day 2 is
    // left alone.
    EXPECT_EQ(row->fieldByName("GG3Scadenza").asInteger(), 360);
    EXPECT_EQ(row->fieldByName("GG7Scadenza").asInteger(), 360);
    EXPECT_TRUE(row->fieldByName("AnnoCommerciale").asBoolean());
    EXPECT_FALSE(row->fieldByName("FatturaFineMese").asBoolean());
    // The list's query stands on the row just added, so the user returns to it.
    EXPECT_EQ(form_DB->TableModPaga.fieldByName("Descrizione").asString(), "Ri.Ba. 30 60 90");
}

TEST_F(PaymentMethods, AnEmptyCountIsSavedAsNoInstalments) {
    onCard([](TfrmModPagamDett& card) {
        type(card.DBEdit1, "Contanti");
        ui::test::choose(card.DBLookupComboBox10, "contanti");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmModPagam->ToolBar1.spdInserisci);
    auto row = storedMethod("Contanti");
    ASSERT_EQ(row->recordCount(), 1);
    // The null check is made besides the value, so that a null read as 0 would not pass for a
    // stored zero.
    EXPECT_FALSE(row->fieldByName("NumeroScadenze").isNull());
    EXPECT_EQ(row->fieldByName("NumeroScadenze").asInteger(), 0);
}

TEST_F(PaymentMethods, ChecksRefuseInOrderAndAnnullaLeavesNoRow) {
    onCard([this](TfrmModPagamDett& card) {
        struct Step {
            std::function<void()> fill;
            const char* message;
            // Compared step by step because the titles differ: the missing type says "errore" in
            // lower case, the later checks "Errore".
            const char* caption;
            ui::Control* focused;
        };
        // The steps build on each other, so their order matters. Each one fills just enough to get
        // past the check that stopped the one before: type, description, first day, and finally a
        // gap among the days.
        const Step steps[] = {
            {[] {}, "Attenzione manca la Tipologia", "Messaggio di errore", &card.DBLookupComboBox10},
            {[&] { ui::test::choose(card.DBLookupComboBox10, "contanti"); }, "Attenzione manca la Descrizione",
             "Messaggio di Errore", &card.DBEdit1},
            {[&] {
                 type(card.DBEdit1, "Tre rate");
                 type(card.DBEdit7, "1");
             },
             "Attenzione manca il numero dei Giorni di scadenza Pagamento", "Messaggio di Errore", &card.giorni(1)},
            // The second day missing of three: the focus goes to the third.
            {[&] {
                 card.DBEdit7.clear();
                 type(card.DBEdit7, "3");
                 type(card.giorni(1), "30");
                 type(card.giorni(3), "90");
             },
             "Attenzione manca un numero dei Giorni di scadenza Pagamento", "Messaggio di Errore", &card.giorni(3)},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.message);
            s.fill();
            backEnd.expectMessage(s.message, ui::IDOK, s.caption);
            // Every click here is refused: the card stays modal, salvataggio is marked as failed
            // and the focus moves to the control the step names.
            click(card.ToolBar1.spdIndietro);
            EXPECT_TRUE(card.inModal());
            EXPECT_TRUE(card.salvataggio.failed);
            EXPECT_EQ(card.activeControl(), s.focused);
        }
        // Day 2 is still missing at this point, yet Annulla leaves without running the checks.
        click(card.ToolBar1.spdAnnulla);
    });
    click(frmModPagam->ToolBar1.spdInserisci);
    // Back to the fixture's three rows: the one posted when the card opened has been deleted.
    EXPECT_EQ(storedCount("ModPagamento", "1 = 1"), 3);
    EXPECT_EQ(storedMethod("Tre rate")->recordCount(), 0);
}

TEST_F(PaymentMethods, ACountAboveTwelveBecomesTwelve) {
    // Avanti opens the card on the query's current row, so locating the row decides which method
    // is edited.
    ASSERT_TRUE(form_DB->TableModPaga.locate("Descrizione", db::Value("Rimessa diretta")));
    onCard([](TfrmModPagamDett& card) {
        type(card.DBEdit7, "15");
        // Leaving the count field applies the limit at once: 15 turns into 12 before any save.
        ui::test::focus(card.DBEdit1);
        EXPECT_EQ(card.DBEdit7.text(), "12");
        // Saved without leaving the field, the count is capped as well.
        ui::test::focus(card.DBEdit7);
        card.DBEdit7.clear();
        type(card.DBEdit7, "20");
        // A count of twelve needs all twelve days, as a missing one would refuse the save. They
        // get 10, 20 and so on up to 120.
        for (int n = 1; n <= 12; ++n) type(card.giorni(n), std::to_string(n * 10));
        click(card.ToolBar1.spdIndietro);
    });
    click(frmModPagam->ToolBar1.spdAvanti);
    auto row = storedMethod("Rimessa diretta");
    EXPECT_EQ(row->fieldByName("NumeroScadenze").asInteger(), 12);
    EXPECT_EQ(row->fieldByName("GG12Scadenza").asInteger(), 120);
}

TEST_F(PaymentMethods, ANegativeCountIsRefusedAndTheCardStaysOpen) {
    ASSERT_TRUE(form_DB->TableModPaga.locate("Descrizione", db::Value("Rimessa diretta")));
    onCard([this](TfrmModPagamDett& card) {
        card.DBEdit7.clear();
        type(card.DBEdit7, "-2");
        ui::test::focus(card.DBEdit1);
        EXPECT_EQ(card.DBEdit7.text(), "-2");  // leaving the field changes only a count above twelve
        // The lower limit is checked only on saving, and the refusal brings the focus back to the
        // count.
        backEnd.expectMessage("Attenzione il numero delle scadenze deve essere un numero intero da 0 a 12",
                              ui::IDOK, "Messaggio di Errore");
        click(card.ToolBar1.spdIndietro);
        EXPECT_TRUE(card.inModal());
        EXPECT_EQ(card.activeControl(), &card.DBEdit7);
        // A count of 1 needs a single day, so 1 and 30 satisfy the checks and the same card now
        // saves and closes.
        card.DBEdit7.clear();
        type(card.DBEdit7, "1");
        type(card.giorni(1), "30");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmModPagam->ToolBar1.spdAvanti);
    auto row = storedMethod("Rimessa diretta");
    EXPECT_EQ(row->fieldByName("NumeroScadenze").asInteger(), 1);
    EXPECT_EQ(row->fieldByName("GG1Scadenza").asInteger(), 30);
}

TEST_F(PaymentMethods, CardSavesOnlyWhenSomethingMarkedItModified) {
    struct Case {
        const char* what;
        std::function<void(TfrmModPagamDett&)> step;
        bool saved;
    };
    // A right click changes no value and still leads to a save, so the mark comes from what the
    // user does on a control and not from comparing the row with its old contents.
    const Case cases[] = {
        {"nothing", [](TfrmModPagamDett&) {}, false},
        {"a right click", [](TfrmModPagamDett& c) { ui::test::rightClick(c.DBEdit1); }, true},
        {"a check box", [](TfrmModPagamDett& c) { click(c.DBCheckBox4); }, true},
        {"a key on the imported box", [](TfrmModPagamDett& c) { type(c.DBCheckBox6, " "); }, true},
        {"a type", [](TfrmModPagamDett& c) { ui::test::choose(c.DBLookupComboBox10, "assegno"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(form_DB->TableModPaga.locate("Descrizione", db::Value("Bonifico 30 60")));
        int saves = 0;
        // Set again in each round because the counter it refers to is local to that round.
        form_DB->TableModPaga.afterPost = [&](db::Query&) { ++saves; };
        onCard([&](TfrmModPagamDett& card) {
            c.step(card);
            click(card.ToolBar1.spdIndietro);
        });
        click(frmModPagam->ToolBar1.spdAvanti);
        // Only whether a post happened matters, not how many there were.
        EXPECT_EQ(saves > 0, c.saved);
        // The mark is down after either outcome, so one visit to the card cannot cause a save in
        // the next.
        EXPECT_FALSE(frmModPagamDett->modified);
    }
}

TEST_F(PaymentMethods, DeleteInTheTypeEmptiesItAndTheSaveIsRefused) {
    ASSERT_TRUE(form_DB->TableModPaga.locate("Descrizione", db::Value("Bonifico 30 60")));
    onCard([this](TfrmModPagamDett& card) {
        EXPECT_EQ(card.DBLookupComboBox10.text(), "bonifico");
        // The key sets the field to null straight away, before any save, and marks the card as
        // modified; the next click therefore reaches the checks and is refused.
        ui::test::pressKey(card.DBLookupComboBox10, ui::Key::Delete);
        EXPECT_TRUE(card.modified);
        EXPECT_TRUE(form_DB->TableModPaga.fieldByName("PA_ModalitaPagamento_Codice").isNull());
        backEnd.expectMessage("Attenzione manca la Tipologia", ui::IDOK, "Messaggio di errore");
        click(card.ToolBar1.spdIndietro);
        // Choosing the type again restores its code, which lets the second attempt through and
        // leaves MP05 stored as at the start.
        ui::test::choose(card.DBLookupComboBox10, "bonifico");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmModPagam->ToolBar1.spdAvanti);
    EXPECT_EQ(storedMethod("Bonifico 30 60")->fieldByName("PA_ModalitaPagamento_Codice").asString(), "MP05");
}

TEST_F(PaymentMethods, EliminaAsksWithTheMethodsQuestion) {
    const std::string question = "Sei sicuro di voler eliminare la modalità di pagamento?";
    // The search narrows the list to one row: that is the row Elimina acts on, and the list is
    // empty once it has gone.
    type(frmModPagam->Edit1, "Rimessa");
    backEnd.expectMessage(question, ui::IDNO, "Messaggio di avviso");
    click(frmModPagam->ToolBar1.spdElimina);
    EXPECT_EQ(storedCount("ModPagamento", "Descrizione = 'Rimessa diretta'"), 1);
    backEnd.expectMessage(question, ui::IDYES, "Messaggio di avviso");
    click(frmModPagam->ToolBar1.spdElimina);
    EXPECT_EQ(storedCount("ModPagamento", "Descrizione = 'Rimessa diretta'"), 0);
    EXPECT_TRUE(form_DB->TableModPaga.isEmpty());
    // No card action or message is queued for these last two clicks, since on an empty list
    // neither button should call for one.
    click(frmModPagam->ToolBar1.spdAvanti);   // nothing to open
    click(frmModPagam->ToolBar1.spdElimina);  // nothing to ask
}

}  // namespace
