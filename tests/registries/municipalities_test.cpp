// The municipality list and card and the postal-code search as a user drives them.
#include <gtest/gtest.h>

#include "registry_forms_fixture.h"

namespace {

using ui::test::click;
using ui::test::type;

// Adds no rows of its own. The tests lean on municipalities the database already holds, such as
// Roma and Roiate, and take counts from the table instead of fixing a total.
class Municipalities : public RegistryFormsTest {
protected:
    Municipalities() { frmGrigliaComuni->show(); }
    // Reads the list's table with its current filter, whereas storedCount() queries Comuni
    // directly and so also sees rows the search hides.
    std::vector<std::string> listed(const std::string& field = "Comune") { return column(form_DB->Table8, field); }
    // The condition is pasted into the SQL as it stands, so the caller supplies the quotes; 1 = 1
    // counts the whole table.
    int storedCount(const std::string& where) {
        return static_cast<int>(stored("select * from Comuni where " + where, "Id").size());
    }
    void onCard(std::function<void(TfrmComuniDett&)> action) {
        // The action is captured by copy because the parameter is gone by the time the card opens.
        // The form name picks the card, which is what makes the unchecked downcast valid.
        backEnd.onModal("frmComuniDett", [action](ui::Form& f) { action(static_cast<TfrmComuniDett&>(f)); });
    }
};

TEST_F(Municipalities, ListLooksAsDesigned) {
    auto& f = *frmGrigliaComuni;
    EXPECT_EQ(f.caption(), "Comuni");
    EXPECT_EQ(f.helpContext, 1700);
    EXPECT_EQ(f.windowState, ui::WindowState::Maximized);
    std::vector<std::string> titles;
    // Field and title are joined into one string, so a single comparison covers the columns, their
    // titles and their order.
    for (const ui::GridColumn& c : f.DBGrid1.shownColumns()) titles.push_back(c.fieldName + ":" + c.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Comune:Comune", "Provincia:Prov.", "Cap:Cap", "COD_ISTAT:Cod. Istat",
                                                "CODICE_F:Cod. Belfiore", "PrefNaz:Prefisso Tel."}));
    std::vector<std::string> buttons;
    for (ui::Control* c : f.ToolBar1.children()) buttons.push_back(static_cast<ui::SpeedButton*>(c)->caption());
    EXPECT_EQ(buttons, (std::vector<std::string>{"Aiuto", "Ricarica", "Indietro", "Elimina", "Aggiungi", "Avanti"}));
    EXPECT_EQ(f.ToolBar1.spdAggiorna.hint, "Aggiorna l'elenco");
    EXPECT_EQ(f.ToolBar1.spdElimina.hint, "Elimina il record corrente ");
    EXPECT_EQ(f.ToolBar1.spdInserisci.hint, "Inserisce un nuovo Record");
    EXPECT_EQ(frmComuniDett->caption(), "Comuni");
    EXPECT_EQ(frmComuniDett->helpContext, 1750);
    EXPECT_FALSE(frmComuniDett->DBCheckBox2.tabStop);
    EXPECT_EQ(frmTrovaCap->caption(), "Trova Cap");
    // Passes when both icons are off; either one alone fails it.
    EXPECT_FALSE(frmTrovaCap->borderIcons.systemMenu || frmTrovaCap->borderIcons.help);
}

TEST_F(Municipalities, SearchByNameProvinceCodesAndPostalCode) {
    // Two rows made for the cases below: one with an apostrophe in its name, one whose postal code
    // starts with 2701.
    form_DB->Connessione.execute("insert into Comuni (Comune, Provincia, Cap) values ('Sant''Angelo Prova', 'LO', "
                                 "'26866'), ('Santa Prova', 'PV', '27010')");
    // The insert went through the connection and not through the table, so the table has to read
    // its rows again to show them.
    form_DB->Table8.requery();
    auto& f = *frmGrigliaComuni;
    struct Case {
        std::vector<std::pair<ui::Edit*, const char*>> typed;
        const char* filter;
        std::vector<std::string> names;  // empty: only the count is checked
        // Read when names is empty; the cases that list names put 0 here, and it is not looked at.
        int count;
    };
    // Each box with text adds one prefix condition, and the conditions are joined with and: ro
    // with RM finds nine names. A box holding * adds none, so 2701 with * leaves just the Cap
    // condition. The last case takes its count while the array is built, after the insert, so the
    // two added rows are included.
    const Case cases[] = {
        {{{&f.Edit2, "ro"}, {&f.Edit4, "RM"}}, "Comune like 'ro*' and Provincia like 'RM*'",
         {"Rocca Canterano", "Rocca di Cave", "Rocca di Papa", "Rocca Priora", "Rocca Santo Stefano",
          "Roccagiovine", "Roiate", "Roma", "Roviano"}, 0},
        {{{&f.Edit2, "Sant'Angelo P"}}, "Comune like 'Sant''Angelo P*'", {"Sant'Angelo Prova"}, 0},
        {{{&f.txtCap, "2701"}, {&f.Edit2, "*"}}, "Cap like '2701*'", {"Santa Prova"}, 0},
        {{{&f.Edit3, "058091"}}, "COD_ISTAT like '058091*'", {"Roma"}, 0},
        {{{&f.Edit1, "H501"}, {&f.Edit5, "*"}}, "CODICE_F like 'H501*'", {"Roma"}, 0},
        {{{&f.Edit4, "*"}}, "", {}, storedCount("1 = 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // Text left over from the case before would add its own condition, so all six boxes are
        // emptied first.
        for (ui::Edit* box : {&f.Edit1, &f.Edit2, &f.Edit3, &f.Edit4, &f.Edit5, &f.txtCap}) box->clear();
        for (auto [box, text] : c.typed) type(*box, text);
        EXPECT_EQ(form_DB->Table8.filter(), c.filter);
        if (c.names.empty())
            EXPECT_EQ(form_DB->Table8.recordCount(), c.count);
        else
            EXPECT_EQ(listed(), c.names);
    }
}

TEST_F(Municipalities, AggiungiCreatesARowWithThePlaceholderPostalCodeAndTheSearchStays) {
    // Leaves a search in place, to show that the table's filter is lifted for the new row while
    // the text in the box stays.
    type(frmGrigliaComuni->Edit2, "Bol");
    onCard([this](TfrmComuniDett& card) {
        // The row is in the database before anything is typed, and this count also requires that
        // no other municipality has that code.
        EXPECT_EQ(storedCount("Cap = '00000'"), 1);
        EXPECT_EQ(form_DB->Table8.filter(), "");
        EXPECT_EQ(card.DBEdit2.text(), "00000");
        EXPECT_TRUE(card.ToolBar1.spdAnnulla.visible());
        type(card.DBEdit1, "Nuovo Borgo");
        ui::test::choose(card.DBLookupComboBox1, "Roma");  // the province of Rome: its region follows
        EXPECT_EQ(card.DBLookupComboBox2.text(), "Lazio");
        click(card.DBCheckBox1);
        click(card.ToolBar1.spdIndietro);
    });
    click(frmGrigliaComuni->ToolBar1.spdInserisci);
    // The text is still there after the card closes, although the filter was empty while it was
    // open.
    EXPECT_EQ(frmGrigliaComuni->Edit2.text(), "Bol");
    EXPECT_FALSE(frmComuniDett->ToolBar1.spdAnnulla.visible());
    db::Query row(&form_DB->Connessione);
    row.sql.setText("select * from Comuni where Comune = 'Nuovo Borgo'");
    row.open();
    // The checks below read fields of the current row, so there must be exactly one.
    ASSERT_EQ(row.recordCount(), 1);
    // The card shows the province by its name, Roma, but the row stores its code, RM.
    EXPECT_EQ(row.fieldByName("Provincia").asString(), "RM");
    // The region is stored as an id. The expected value is looked up by name so the test does not
    // depend on the numbering, and at(0) throws if there is no such region.
    EXPECT_EQ(row.fieldByName("Regione_ID").asString(),
              stored("select * from regioni where Descrizione = 'Lazio'", "IDRegione").at(0));
    EXPECT_TRUE(row.fieldByName("Capoluogo").asBoolean());
    EXPECT_EQ(row.fieldByName("Cap").asString(), "00000");
}

TEST_F(Municipalities, NamelessMunicipalityIsRefusedAndAnnullaDeletesIt) {
    onCard([this](TfrmComuniDett& card) {
        backEnd.expectMessage("Attenzione manca la Descrizione del Comune", ui::IDOK, "Messaggio di errore");
        click(card.ToolBar1.spdIndietro);
        EXPECT_TRUE(card.inModal());
        EXPECT_TRUE(card.salvataggio.failed);
        EXPECT_EQ(card.activeControl(), &card.DBEdit1);
        click(card.ToolBar1.spdAnnulla);
    });
    // The handler above is merely registered at this point and runs inside the click below, so
    // this counts the rows before the new one exists.
    const int before = storedCount("1 = 1");
    click(frmGrigliaComuni->ToolBar1.spdInserisci);
    // The new row carried the code 00000 from the start, so none left with it, together with the
    // unchanged total, shows that Annulla removed that row and no other.
    EXPECT_EQ(storedCount("Cap = '00000'"), 0);
    EXPECT_EQ(storedCount("1 = 1"), before);
}

TEST_F(Municipalities, DeleteInALookupEmptiesOnlyItsOwnColumn) {
    ASSERT_TRUE(form_DB->Table8.locate("Comune", db::Value("Roma")));
    onCard([](TfrmComuniDett& card) {
        EXPECT_EQ(card.DBLookupComboBox2.text(), "Lazio");
        EXPECT_EQ(card.DBLookupComboBox3.text(), "Italia");
        // Reset so that the key press alone can account for the flag being set again.
        card.modified = false;
        ui::test::pressKey(card.DBLookupComboBox2, ui::Key::Delete);
        EXPECT_TRUE(card.modified);
        EXPECT_EQ(card.DBLookupComboBox2.text(), "");
        // The boxes are painted as the edits are, and keep Enter and the arrows for their lists.
        EXPECT_EQ(card.DBLookupComboBox2.color, ui::clAqua);
        ui::test::pressKey(card.DBLookupComboBox2, ui::Key::Down);
        EXPECT_EQ(card.activeControl(), &card.DBLookupComboBox2);
        // Down moves on from a plain edit, whereas in the lookup above it kept the focus. Leaving
        // the lookup also turns its colour from aqua back to white.
        ui::test::pressKey(card.DBEdit4, ui::Key::Down);
        EXPECT_EQ(card.activeControl(), &card.DBEdit6);
        EXPECT_EQ(card.DBLookupComboBox2.color, ui::clWhite);
        click(card.ToolBar1.spdIndietro);
    });
    click(frmGrigliaComuni->ToolBar1.spdAvanti);
    db::Query roma(&form_DB->Connessione);
    roma.sql.setText("select * from Comuni where Comune = 'Roma'");
    roma.open();
    // The emptied lookup is stored as null, not as zero or an empty text, while the province and
    // the nation keep their values.
    EXPECT_TRUE(roma.fieldByName("Regione_ID").isNull());
    EXPECT_EQ(roma.fieldByName("Provincia").asString(), "RM");
    EXPECT_FALSE(roma.fieldByName("Nazione_ID").isNull());
}

TEST_F(Municipalities, EliminaAsksWithTheMunicipalitysQuestion) {
    // Narrows the list to Roiate, which makes it the row Elimina acts on. The filter stays on, so
    // once that row is deleted the list is empty.
    type(frmGrigliaComuni->Edit2, "Roiate");
    backEnd.expectMessage("Sei sicuro di voler eliminare il Comune ?", ui::IDNO, "Messaggio di avviso");
    click(frmGrigliaComuni->ToolBar1.spdElimina);
    EXPECT_EQ(storedCount("Comune = 'Roiate'"), 1);
    backEnd.expectMessage("Sei sicuro di voler eliminare il Comune ?", ui::IDYES, "Messaggio di avviso");
    click(frmGrigliaComuni->ToolBar1.spdElimina);
    EXPECT_EQ(storedCount("Comune = 'Roiate'"), 0);
    EXPECT_TRUE(form_DB->Table8.isEmpty());
    click(frmGrigliaComuni->ToolBar1.spdAvanti);  // nothing to open
    click(frmGrigliaComuni->ToolBar1.spdElimina);  // nothing to ask
}

// Gives Roma two streets, in Centro and Ostia, and opens the table on that municipality before the
// search window is shown. The window filters this same table, so a test reads the chosen row from
// there.
class PostalCodeSearch : public RegistryFormsTest {
protected:
    PostalCodeSearch() {
        // The insert takes its Comune_ID from a select on Comuni, so the id of Roma need not be
        // known; without such a municipality it would add no street.
        form_DB->Connessione.execute(
            "insert into Indirizzi (Frazione, Indirizzo, NumeroCivico, Cap, Comune_ID) select 'Centro', 'Via Roma', "
            "'1-99', '00184', Id from Comuni where Comune = 'Roma'");
        form_DB->Connessione.execute(
            "insert into Indirizzi (Frazione, Indirizzo, NumeroCivico, Cap, Comune_ID) select 'Ostia', "
            "'Via dell''Idroscalo', '', '00121', Id from Comuni where Comune = 'Roma'");
        // As a customer card does: the streets of one municipality, the boxes emptied.
        form_DB->TableIndirizzi.sql.setText(
            "select Indirizzi.*, Comuni.Comune from Indirizzi inner join Comuni on Indirizzi.Comune_ID = Comuni.Id "
            "where Comuni.Comune = 'Roma' order by Indirizzi.Indirizzo");
        form_DB->TableIndirizzi.open();
        frmTrovaCap->Edit1.clear();
        frmTrovaCap->Edit2.clear();
    }
};

TEST_F(PostalCodeSearch, DoubleClickChoosesTheRowIndietroLeavesWithoutAChoice) {
    // showModal() returns when the window closes, so what the user does inside has to be
    // registered first.
    backEnd.onModal("frmTrovaCap", [](ui::Form&) {
        type(frmTrovaCap->Edit2, "Via dell'");
        EXPECT_EQ(form_DB->TableIndirizzi.filter(), "Indirizzo like 'Via dell''*'");
        EXPECT_EQ(form_DB->TableIndirizzi.recordCount(), 1);
        // The filter leaves one street, Via dell'Idroscalo, and the double click on it both
        // chooses it and closes the window.
        ui::test::dblClickRow(frmTrovaCap->DBGrid1, 1);
    });
    frmTrovaCap->showModal();
    // The caller learns the outcome in two parts: the flag says whether a choice was made, and the
    // table's current row is the choice, here the one with code 00121.
    EXPECT_FALSE(RicercaCapAnnullata);
    EXPECT_EQ(form_DB->TableIndirizzi.fieldByName("Cap").asString(), "00121");

    // The same window object is shown again, so the text of the first search has to go or it would
    // narrow the second.
    frmTrovaCap->Edit1.clear();
    frmTrovaCap->Edit2.clear();

    backEnd.onModal("frmTrovaCap", [](ui::Form&) {
        type(frmTrovaCap->Edit1, "Centro");
        type(frmTrovaCap->Edit2, "*");
        EXPECT_EQ(form_DB->TableIndirizzi.filter(), "Frazione like 'Centro*'");
        click(frmTrovaCap->spdIndietro);
    });
    frmTrovaCap->showModal();
    // A street matched the search this time too, so it is leaving by Indietro that sets the flag,
    // not an empty result.
    EXPECT_TRUE(RicercaCapAnnullata);
}

}  // namespace
