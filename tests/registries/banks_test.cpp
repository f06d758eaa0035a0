// The bank list and card as a user drives them: searching, sorting, adding, saving, cancelling and deleting.
#include <gtest/gtest.h>

#include "registry_forms_fixture.h"
#include "shared/grid_layouts.h"

namespace {

using ui::test::click;
using ui::test::type;

// Fixture for the bank forms. The list is shown without a modal loop, so tests click on it
// directly; the card is modal and is driven by a script registered beforehand with onCard. Table5
// holds the rows of the list and storedBanks() tells what the archive holds.
class Banks : public RegistryFormsTest {
protected:
    // Three banks in use and a cancelled one, so the list starts with 3 rows and the archive with
    // 4. Both tables are read again because the rows are written past them, and Alba gets a postal
    // code that the card can copy.
    Banks() {
        form_DB->Connessione.execute(
            "insert into Bank (Banca, Comune, Cap, Provincia, Iban, Annullato) values "
            "('Credito Emiliano', 'Bologna', '40100', 'BO', 'IT60X0542811101000000123456', false), "
            "('Banca d''Alba', 'Alba', '12051', 'CN', 'IT02A0306909606100000063223', false), "
            "('Banca Popolare', 'Modena', '41121', 'MO', 'IT40S0542811101000000123457', false), "
            "('Vecchia Cassa', 'Alba', '12051', 'CN', 'IT11B0000000000000000000001', true)");
        form_DB->Connessione.execute("update Comuni set Cap = '12051' where Comune = 'Alba'");
        form_DB->Table5.requery();
        form_DB->Table8.requery();
        frmGrigliaBanche->show();
    }
    std::vector<std::string> listed() { return column(form_DB->Table5, "Banca"); }
    // Asks the archive without the filter of the list, so the cancelled bank is included.
    std::vector<std::string> storedBanks() { return stored("select * from Bank order by Banca", "Banca"); }
    // The card's script for the next time it is shown.
    void onCard(std::function<void(TAnaBanca&)> action) {
        backEnd.onModal("AnaBanca", [action](ui::Form& f) { action(static_cast<TAnaBanca&>(f)); });
    }
};

TEST_F(Banks, CaptionsAndTheHiddenCancelledBank) {
    EXPECT_EQ(frmGrigliaBanche->caption(), "Banche");
    EXPECT_EQ(frmGrigliaBanche->helpContext, 1550);
    EXPECT_EQ(frmGrigliaBanche->GroupBox1.caption, "Cerca Per:");
    std::vector<std::string> buttons;
    for (ui::Control* c : frmGrigliaBanche->ToolBar1.children())
        buttons.push_back(static_cast<ui::SpeedButton*>(c)->caption());
    EXPECT_EQ(buttons, (std::vector<std::string>{"Avanti", "Aggiungi", "Elimina", "Ricarica", "Aiuto", "Indietro"}));
    EXPECT_EQ(frmGrigliaBanche->ToolBar1.spdInserisci.hint, "Inserisce un nuovo Record");
    std::vector<std::string> titles;
    // The width is compared along with the field because these are the defaults the layout test
    // goes back to: 350, 200 and 194.
    for (const ui::GridColumn& c : frmGrigliaBanche->DBGrid1.shownColumns())
        titles.push_back(c.fieldName + " " + std::to_string(c.width));
    EXPECT_EQ(titles, (std::vector<std::string>{"Banca 350", "Comune 200", "Iban 194"}));
    EXPECT_EQ(AnaBanca->caption(), "Anagrafica Banche");
    EXPECT_EQ(AnaBanca->helpContext, 1500);
    EXPECT_FALSE(AnaBanca->ToolBar1.spdSalva.visible());
    EXPECT_FALSE(AnaBanca->ToolBar1.spdAnnulla.visible());
    EXPECT_EQ(AnaBanca->ToolBar1.spdAnnulla.hint, "Torna indietro senza salvare");
    // A cancelled bank is not listed, nor offered anywhere the list is.
    EXPECT_EQ(listed(), (std::vector<std::string>{"Banca d'Alba", "Banca Popolare", "Credito Emiliano"}));
}

// The text of the boxes becomes a filter expression while it is typed; no search button is
// clicked. Both the expression and the rows it leaves are checked.
TEST_F(Banks, SearchBoxesKeepTheRowsBeginningWithTheirText) {
    struct Case {
        const char* descrizione;
        const char* iban;
        const char* comune;
        const char* filter;
        std::vector<std::string> rows;
    };
    // An apostrophe in the text is doubled, so "Banca d'" becomes 'Banca d''*' and "x' or '1'='1"
    // stays a plain text that no name begins with. A box with nothing but an asterisk adds no
    // condition, and filled boxes are joined with "and" in the order Banca, Iban, Comune.
    const Case cases[] = {
        {"banca", "", "", "Banca like 'banca*'", {"Banca d'Alba", "Banca Popolare"}},
        {"Banca d'", "", "", "Banca like 'Banca d''*'", {"Banca d'Alba"}},
        {"*", "", "", "", {"Banca d'Alba", "Banca Popolare", "Credito Emiliano"}},
        {"Banca", "IT40", "Mod", "Banca like 'Banca*' and Iban like 'IT40*' and Comune like 'Mod*'",
         {"Banca Popolare"}},
        {"", "*", "Bologna", "Comune like 'Bologna*'", {"Credito Emiliano"}},
        {"x' or '1'='1", "", "", "Banca like 'x'' or ''1''=''1*'", {}},
        {"#1/1/2000# [a] \\ \"", "", "", "Banca like '#1/1/2000# [a] \\ \"*'", {}},
        {"", "", "", "", {"Banca d'Alba", "Banca Popolare", "Credito Emiliano"}},
    };
    auto& f = *frmGrigliaBanche;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // The form is the same for each case, so what the previous one typed has to go first.
        for (ui::Edit* box : {&f.Edit2, &f.Edit3, &f.Edit4}) box->clear();
        type(f.Edit2, c.descrizione);
        type(f.Edit3, c.iban);
        type(f.Edit4, c.comune);
        EXPECT_EQ(form_DB->Table5.filter(), c.filter);
        // Filtering stays switched on even when the expression is empty and lets the three rows
        // through.
        EXPECT_TRUE(form_DB->Table5.filtered());
        EXPECT_EQ(listed(), c.rows);
    }
    // Nothing to open or delete on an empty result.
    type(f.Edit2, "Nessuna");
    // Neither an answer nor a card is prepared, so both buttons have to do nothing here.
    click(f.ToolBar1.spdAvanti);
    click(f.ToolBar1.spdElimina);
    EXPECT_TRUE(backEnd.shownMessages().empty());
    EXPECT_EQ(storedBanks().size(), 4u);
}

// The direction is shared by the columns and turns at each click. The third click therefore sorts
// Comune ascending although it is the first on that column, and the fourth sorts Iban descending.
TEST_F(Banks, TitleClicksAlternateTheDirectionWhicheverColumn) {
    auto& grid = frmGrigliaBanche->DBGrid1;
    struct Step {
        int column;
        const char* sort;
        const char* first;
    };
    const Step steps[] = {
        {0, "Banca ASC", "Banca d'Alba"},
        {0, "Banca DESC", "Credito Emiliano"},
        {1, "Comune ASC", "Banca d'Alba"},
        {2, "Iban DESC", "Credito Emiliano"},
    };
    for (const Step& s : steps) {
        // Titles are counted from 0, while the rows in clickRow and dblClickRow start at 1.
        ui::test::clickTitle(grid, s.column);
        EXPECT_EQ(form_DB->Table5.sort(), s.sort);
        EXPECT_EQ(listed().front(), s.first) << s.sort;
    }
}

TEST_F(Banks, AggiungiPostsTheRowBeforeTheCardAndIndietroSavesIt) {
    // Leaves a search in force that would hide the new bank, so that its removal by Aggiungi can
    // be seen.
    type(frmGrigliaBanche->Edit2, "Cred");
    onCard([this](TAnaBanca& card) {
        // The row is in the archive already, the search emptied, Annulla offered.
        EXPECT_EQ(storedBanks().size(), 5u);
        EXPECT_EQ(frmGrigliaBanche->Edit2.text(), "");
        EXPECT_EQ(form_DB->Table5.filter(), "");
        EXPECT_TRUE(card.ToolBar1.spdAnnulla.visible());
        EXPECT_FALSE(form_DB->Table5.fieldByName("Id").isNull());
        type(card.DBEdit1, "Banca Nuova");
        // The municipality brings its postal code and province with it: nothing else in this test
        // writes the 12051 and CN found below.
        ui::test::choose(card.DBLookupComboBox1, "Alba");
        // The spaces are dropped on the way, and IT60X054 is what gets stored.
        type(card.DBEdit14, "IT 60 X 054");
        type(card.DBEdit28, "1250.5");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmGrigliaBanche->ToolBar1.spdInserisci);
    EXPECT_FALSE(AnaBanca->visible());
    // The card is one object used again and again, so Annulla and modified have to be back at rest
    // before it is shown for another bank.
    EXPECT_FALSE(AnaBanca->ToolBar1.spdAnnulla.visible());
    EXPECT_FALSE(AnaBanca->modified);

    db::Query bank(&form_DB->Connessione);
    bank.sql.setText("select * from Bank where Banca = 'Banca Nuova'");
    bank.open();
    ASSERT_EQ(bank.recordCount(), 1);
    EXPECT_EQ(bank.fieldByName("Comune").asString(), "Alba");
    EXPECT_EQ(bank.fieldByName("Cap").asString(), "12051");
    EXPECT_EQ(bank.fieldByName("Provincia").asString(), "CN");
    EXPECT_EQ(bank.fieldByName("Iban").asString(), "IT60X054");
    EXPECT_DOUBLE_EQ(bank.fieldByName("SaldoInizioAnno").asFloat(), 1250.5);
    EXPECT_FALSE(bank.fieldByName("Annullato").asBoolean());
    // After the card closes the cursor of the list is on the bank just added.
    EXPECT_EQ(form_DB->Table5.fieldByName("Banca").asString(), "Banca Nuova");
}

// The name is required, and a new bank without one can leave the card only through Annulla, which
// also deletes the row posted when the card was opened.
TEST_F(Banks, NewBankWithoutANameStaysOpenUntilAnnullaRemovesIt) {
    onCard([this](TAnaBanca& card) {
        backEnd.expectMessage("Attenzione manca la denominazione della Banca", ui::IDOK, "Messaggio di errore");
        type(card.DBEdit5, "Via Roma");
        click(card.ToolBar1.spdIndietro);
        EXPECT_TRUE(card.inModal());
        EXPECT_EQ(card.activeControl(), &card.DBEdit1);
        EXPECT_EQ(card.DBEdit5.text(), "Via Roma");  // what was typed stays
        click(card.ToolBar1.spdAnnulla);
    });
    click(frmGrigliaBanche->ToolBar1.spdInserisci);
    EXPECT_EQ(storedBanks().size(), 4u);
    // Were failed still set, the next bank could be kept open by a refusal that concerned this
    // one.
    EXPECT_FALSE(AnaBanca->salvataggio.failed);

    // The refusal does not outlive the card: an existing bank left unchanged closes at once.
    onCard([](TAnaBanca& card) { click(card.ToolBar1.spdIndietro); });
    click(frmGrigliaBanche->ToolBar1.spdAvanti);
    EXPECT_FALSE(AnaBanca->visible());
}

// Closing the card writes the record only if modified is set, so the cases go through what does
// and does not set it. The space belongs to the second group because the Iban box drops it and
// nothing changes.
TEST_F(Banks, CardSavesOnlyWhenSomethingMarkedItModified) {
    struct Case {
        const char* what;
        std::function<void(TAnaBanca&)> step;
        bool saved;
    };
    const Case cases[] = {
        {"nothing", [](TAnaBanca&) {}, false},
        {"a right click", [](TAnaBanca& c) { ui::test::rightClick(c.DBEdit9); }, true},
        {"typing", [](TAnaBanca& c) { type(c.DBEdit9, "0"); }, true},
        {"a space in the Iban", [](TAnaBanca& c) { type(c.DBEdit14, " "); }, false},
        {"a municipality", [](TAnaBanca& c) { ui::test::choose(c.DBLookupComboBox1, "Bologna"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form_DB->Table5.first();
        int saves = 0;
        // Replaced in each round, because the handler refers to the counter of that round.
        form_DB->Table5.afterPost = [&](db::Query&) { ++saves; };
        onCard([&](TAnaBanca& card) {
            c.step(card);
            click(card.ToolBar1.spdIndietro);
        });
        ui::test::dblClickRow(frmGrigliaBanche->DBGrid1, 1);
        // Tells whether a save took place, not how many posts it took.
        EXPECT_EQ(saves > 0, c.saved);
        EXPECT_FALSE(AnaBanca->modified);
    }
}

TEST_F(Banks, MunicipalityBoxCopiesPostalCodeAndProvinceAndBackspaceClearsThem) {
    // A municipality without a postal code, to separate the two copies: the province is taken over
    // while the postal code has nothing to replace it.
    form_DB->Connessione.execute("insert into Comuni (Comune, Provincia) values ('Borgo Senza Cap', 'PC')");
    form_DB->Table8.requery();
    ASSERT_TRUE(form_DB->Table5.locate("Banca", db::Value("Credito Emiliano")));
    onCard([](TAnaBanca& card) {
        ui::test::choose(card.DBLookupComboBox1, "Borgo Senza Cap");
        EXPECT_EQ(card.DBEdit7.text(), "40100");  // no postal code: the bank keeps its own
        EXPECT_EQ(card.DBEdit8.text(), "PC");
        // Choosing the municipality has already set the flag. It is put back so that the check
        // after the key shows that emptying the box sets it too.
        card.modified = false;
        ui::test::pressKey(card.DBLookupComboBox1, ui::Key::Delete);
        EXPECT_TRUE(card.modified);
        click(card.ToolBar1.spdIndietro);
    });
    click(frmGrigliaBanche->ToolBar1.spdAvanti);
    db::Query bank(&form_DB->Connessione);
    bank.sql.setText("select * from Bank where Banca = 'Credito Emiliano'");
    bank.open();
    // Emptying the municipality empties the two fields copied from it, and they are stored as null
    // and not as empty text.
    for (const char* column : {"Comune", "Cap", "Provincia"}) EXPECT_TRUE(bank.fieldByName(column).isNull()) << column;
}

TEST_F(Banks, EliminaAsksAndDeletesOnlyOnYes) {
    const std::string question = "Sei sicuro di voler eliminare la Banca?";
    ASSERT_TRUE(form_DB->Table5.locate("Banca", db::Value("Banca Popolare")));
    backEnd.expectMessage(question, ui::IDNO, "Messaggio di avviso");
    click(frmGrigliaBanche->ToolBar1.spdElimina);
    EXPECT_EQ(storedBanks().size(), 4u);
    // The mask leaves the bits that choose the buttons, so the comparison does not depend on the
    // icon or other flags of the message.
    EXPECT_EQ(backEnd.shownMessages().back().flags & ui::MB_BUTTONS_MASK, ui::MB_YESNO);

    // The last row, then the rest down to an empty list.
    form_DB->Table5.last();
    backEnd.expectMessage(question, ui::IDYES, "Messaggio di avviso");
    click(frmGrigliaBanche->ToolBar1.spdElimina);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Banca d'Alba", "Banca Popolare"}));
    EXPECT_EQ(form_DB->Table5.fieldByName("Banca").asString(), "Banca Popolare");
    for (int i = 0; i < 2; ++i) {
        backEnd.expectMessage(question, ui::IDYES);
        click(frmGrigliaBanche->ToolBar1.spdElimina);
    }
    EXPECT_TRUE(form_DB->Table5.isEmpty());
    click(frmGrigliaBanche->ToolBar1.spdElimina);  // nothing to ask
    // The cancelled bank was not in the list, so emptying the list does not touch it.
    EXPECT_EQ(storedBanks(), std::vector<std::string>{"Vecchia Cassa"});

    // An empty list still takes a new bank.
    onCard([](TAnaBanca& card) {
        type(card.DBEdit1, "Prima Banca");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmGrigliaBanche->ToolBar1.spdInserisci);
    EXPECT_EQ(listed(), std::vector<std::string>{"Prima Banca"});
}

// A value the record cannot take stops the save at that point. The other boxes have to keep what
// was typed, and correcting the one field has to be enough for the next Indietro to store
// everything.
TEST_F(Banks, RefusedSaveKeepsTheCardOpenWithEverythingTypedUntilItIsCorrected) {
    ASSERT_TRUE(form_DB->Table5.locate("Banca", db::Value("Banca Popolare")));
    onCard([this](TAnaBanca& card) {
        type(card.DBEdit9, "059 222333");
        type(card.DBEdit2, "Mario Rossi");
        type(card.DBEdit28, "cento");
        backEnd.expectMessage("Il record non è stato salvato:\n'cento' non è un valore numerico valido", ui::IDOK,
                              "Messaggio di errore");
        click(card.ToolBar1.spdIndietro);
        EXPECT_TRUE(card.inModal());
        EXPECT_TRUE(card.salvataggio.failed);
        // Nothing typed is lost: only the refused field needs the user again.
        EXPECT_EQ(card.DBEdit9.text(), "059 222333");
        EXPECT_EQ(card.DBEdit2.text(), "Mario Rossi");
        EXPECT_EQ(card.DBEdit28.text(), "cento");
        // The record is still being edited and the changes were not cancelled, which is what makes
        // the second attempt possible.
        EXPECT_EQ(form_DB->Table5.state(), db::DataSetState::Edit);
        card.DBEdit28.clear();
        type(card.DBEdit28, "100");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmGrigliaBanche->ToolBar1.spdAvanti);
    EXPECT_FALSE(AnaBanca->visible());
    const std::string bank = "select * from Bank where Banca = 'Banca Popolare'";
    EXPECT_EQ(stored(bank, "SaldoInizioAnno"), std::vector<std::string>{"100"});
    EXPECT_EQ(stored(bank, "Telefono"), std::vector<std::string>{"059 222333"});
    EXPECT_EQ(stored(bank, "Beneficiario"), std::vector<std::string>{"Mario Rossi"});
}

TEST_F(Banks, RicaricaShowsWhatOtherWorkstationsWroteAndAiutoOpensTheHelp) {
    form_DB->Connessione.execute("insert into Bank (Banca, Annullato) values ('Altra Banca', false)");
    // The row was written past Table5, so the list does not know of it until Ricarica.
    EXPECT_EQ(listed().size(), 3u);
    click(frmGrigliaBanche->ToolBar1.spdAggiorna);
    EXPECT_EQ(listed().size(), 4u);
    click(frmGrigliaBanche->ToolBar1.spdHelp);
    // 1550 is the help context of the list; the card has 1500.
    EXPECT_EQ(backEnd.helpRequests(), (std::vector<ui::test::HelpRequest>{{"quiescia.chm", 1550}}));
    click(frmGrigliaBanche->ToolBar1.spdIndietro);
    EXPECT_FALSE(frmGrigliaBanche->visible());
}

// Defaults are rows with a table, a field, a type and a value, and are applied when the row is
// added. Two of the four here must have no effect: Annullato, which would hide the new bank at
// once, and the one for Clienti.
TEST_F(Banks, AggiungiAppliesTheBanksDefaultsButNeverCreatesACancelledBank) {
    form_DB->Connessione.execute(
        "insert into Personalizzazioni (NomeTabella, NomeCampo, Tipo, Valore) values ('Bank', 'Via', 't', 'Via Roma'), "
        "('Bank', 'SaldoInizioAnno', 'f', '10,5'), ('Bank', 'Annullato', 'n', '1'), ('Clienti', 'Fax', 't', 'no')");
    form_DB->TablePersonalizzazioni.requery();
    onCard([](TAnaBanca& card) {
        EXPECT_EQ(card.DBEdit5.text(), "Via Roma");
        type(card.DBEdit1, "Banca con Predefiniti");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmGrigliaBanche->ToolBar1.spdInserisci);
    db::Query bank(&form_DB->Connessione);
    bank.sql.setText("select * from Bank where Banca = 'Banca con Predefiniti'");
    bank.open();
    ASSERT_EQ(bank.recordCount(), 1);
    // The default was written with a decimal comma, '10,5'.
    EXPECT_DOUBLE_EQ(bank.fieldByName("SaldoInizioAnno").asFloat(), 10.5);
    EXPECT_FALSE(bank.fieldByName("Annullato").asBoolean());
    // Fax is a column of the banks as well, so a default picked by field name alone would show up
    // here.
    EXPECT_TRUE(bank.fieldByName("Fax").isNull());
}

TEST_F(Banks, LayoutMenuStoresTheWorkstationsColumnsAndResetBringsTheDefaultBack) {
    auto& grid = frmGrigliaBanche->DBGrid1;
    auto& menu = frmGrigliaBanche->PopupMenu1;
    const std::string layout = "frmGrigliaBanche_Griglia";
    // As the start-up loads every list grid.
    CaricaGriglia(layout, grid, form_DB->TableGriglie, false, false, NomeComputerLocale);
    // Read from the archive at each call, so the same helper serves before and after a menu
    // command.
    auto userFields = [&] {
        return stored("select * from griglie where NomeGriglia = '" + layout + "'", "CampiUtente");
    };
    auto userWidths = [&] {
        return stored("select * from griglie where NomeGriglia = '" + layout + "'", "WidthUtente");
    };
    EXPECT_EQ(userFields(), std::vector<std::string>{"Banca|Comune|Iban|"});

    grid.column(0).width = 420;  // the user widens a column
    ui::test::rightClick(grid);
    click(menu.SalvaGriglia1);
    EXPECT_EQ(userWidths(), std::vector<std::string>{"420|200|194|"});

    // Reset changes the grid and the stored widths together, unlike the removal of a column
    // further down.
    click(menu.ResetGriglia1);
    EXPECT_EQ(grid.column(0).width, 350);
    EXPECT_EQ(userWidths(), std::vector<std::string>{"350|200|194|"});

    // A column taken off the screen stays stored until Salva Griglia.
    ui::test::clickTitle(grid, 1);
    click(menu.EliminaColonna1);
    EXPECT_EQ(grid.columnCount(), 2);
    EXPECT_EQ(userFields(), std::vector<std::string>{"Banca|Comune|Iban|"});
    click(menu.SalvaGriglia1);
    EXPECT_EQ(userFields(), std::vector<std::string>{"Banca|Iban|"});
    // One row for this workstation after two saves and a reset: the layout is updated in place and
    // not added again.
    EXPECT_EQ(stored("select * from griglie", "NomeComputer"), std::vector<std::string>{NomeComputerLocale});
}

// Here the post that comes before the card fails. The message gives the reason from the archive,
// and neither a card nor a half-added row may be left behind.
TEST_F(Banks, ANewBankTheArchiveRefusesOpensNoCard) {
    // A default that takes the key of an existing bank.
    form_DB->Connessione.execute(
        "insert into Personalizzazioni (NomeTabella, NomeCampo, Tipo, Valore) values ('Bank', 'Id', 'n', '1')");
    form_DB->TablePersonalizzazioni.requery();
    backEnd.expectMessage("Il record non è stato salvato:\nUNIQUE constraint failed: Bank.Id", ui::IDOK,
                          "Messaggio di errore");
    click(frmGrigliaBanche->ToolBar1.spdInserisci);  // no card is scripted: showing one would fail the test
    EXPECT_EQ(storedBanks().size(), 4u);
    // The list shows the same three banks as before, without an empty row from the failed insert.
    EXPECT_EQ(listed(), (std::vector<std::string>{"Banca d'Alba", "Banca Popolare", "Credito Emiliano"}));
}

}  // namespace
