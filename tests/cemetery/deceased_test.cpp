// The deceased list and card as a user drives them: names, duplicate warnings, the photo, the record sheet, the
// searches and the picker.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cemetery/TfrmDefuntiDettaglio.h"
#include "cemetery/TfrmCategorieDefuntiDettaglio.h"
#include "cemetery/TfrmGrigliaDefunti.h"
#include "registries/TfrmComuniDett.h"
#include "cemetery_forms_fixture.h"
#include "platform/os/system_info.h"

namespace {

using ui::test::click;
using ui::test::type;

// Each test starts from the same two deceased, Rossi and D'Amico, with the list already shown. The
// helpers register a script for the modal card first and click second, and the tests then compare
// the database with what the script did.
class Deceased : public CemeteryFormsTest {
protected:
    Deceased() {
        form_DB->Connessione.execute("insert into Comuni (Comune) values ('Alba'), ('Bra')");
        form_DB->Table8.requery();
        // The id is read back, not assumed, because the Rossi row below stores it as its
        // birthplace and the duplicate check on the person depends on that link.
        alba = idOf("select Id as v from Comuni where Comune = 'Alba'");
        fill("insert into CategoriaDefunti (Descrizione, ColoreCategoria) values ('Caduti', 255), ('Civili', 16777215)",
             form_DB->TableCategoriaDefunti);
        fill("insert into AreeCimitero (Descrizione) values ('Campo A'), ('Loculi')", form_DB->TableAreeCimitero);
        // Date literals in this SQL are month first: #3/12/1931# is 12 March and #5/1/1940# is 1
        // May, which the display name writes as 01/05/1940. Rossi has white (16777215) as its own
        // colour, so a category colour can show through; D'Amico has red (255), which hides one.
        fill("insert into Defunti (Cognome, Nome, CodFiscale, DataNascita, LuogoNascita_Id, LuogoNascita, Note, "
             "NominativoDocumenti, NominativoVisualizzato, NumeroColore) values "
             "('Rossi', 'Mario', 'RSSMRA31C12A124X', #3/12/1931#, " + std::to_string(alba) +
                 ", 'Alba', 'Reduce', 'Rossi Mario', 'Rossi Mario - RSSMRA31C12A124X', 16777215), "
             "('D''Amico', 'Anna', '', #5/1/1940#, null, null, 'Nota d''archivio', 'D''Amico Anna', "
             "'D''Amico Anna - 01/05/1940', 255)",
             form_DB->TableDefunti);
        frmGrigliaDefunti->show();
    }
    // at(0) throws when the query returns no row, and stoi throws on an empty value, so a wrong
    // query ends the test at once instead of passing a false id on.
    int idOf(const std::string& sql) { return std::stoi(stored(sql, "v").at(0)); }
    std::string storedValue(const std::string& sql) { return stored(sql, "v").at(0); }
    void onCard(std::function<void(TfrmDefuntiDettaglio&)> action) { onModal("frmDefuntiDettaglio", action); }
    // Aggiungi, then the script on the new deceased's card.
    void addDeceased(std::function<void(TfrmDefuntiDettaglio&)> action) {
        // The script has to be in place before the click, because the click opens the card modally
        // and comes back only once the script has closed it.
        onCard(action);
        click(frmGrigliaDefunti->ToolBar1.spdInserisci);
    }
    // Finds the row by its full display name, then opens its card with Avanti. A failed locate
    // leaves only this helper, not the calling test, and the script is then neither registered nor
    // run.
    void openOn(const std::string& visualizzato, std::function<void(TfrmDefuntiDettaglio&)> action) {
        ASSERT_TRUE(form_DB->TableDefunti.locate("NominativoVisualizzato", db::Value(visualizzato)));
        onCard(action);
        click(frmGrigliaDefunti->ToolBar1.spdAvanti);
    }
    int alba = 0;
    // Title shared by both duplicate warnings, the one on the tax code and the one on the person;
    // the message text tells them apart.
    const std::string duplicate = "Attenzione si è caricato un defunto già presente in archivio";
};

TEST_F(Deceased, CaptionsButtonsAndGrid) {
    auto& list = *frmGrigliaDefunti;
    EXPECT_EQ(list.caption(), "Defunti");
    EXPECT_EQ(list.helpContext, 300);
    std::vector<std::string> titles;
    for (const ui::GridColumn& c : list.DBGrid1.shownColumns()) titles.push_back(c.title);
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Defunto", "Data nascita", "Luogo nascita", "Data morte", "Luogo morte"}));
    auto& card = *frmDefuntiDettaglio;
    EXPECT_EQ(card.caption(), "Defunti");
    EXPECT_EQ(card.helpContext, 400);
    EXPECT_EQ(card.TabSheet1.caption, "  Defunto  ");
    EXPECT_EQ(card.TabSheet2.caption, "  Foto  ");
    std::vector<std::string> buttons;
    // The cast is unchecked: it relies on each child of this toolbar being a SpeedButton. Another
    // kind of control placed there would need its own handling here.
    for (ui::Control* c : card.ToolBar1.children()) buttons.push_back(static_cast<ui::SpeedButton*>(c)->caption());
    EXPECT_EQ(buttons, (std::vector<std::string>{"Annulla", "salva", "Aiuto", "Stampa scheda", "Indietro"}));
    EXPECT_EQ(card.DBComboBox1.items(), (std::vector<std::string>{"M", "F"}));
}

// Leaving with Indietro is refused while the surname or the name is missing: the card stays modal
// and the focus goes to the empty field. The display names are built when the card is left, from
// what was typed.
TEST_F(Deceased, ANewDeceasedNeedsSurnameAndNameAndGetsItsDisplayNames) {
    addDeceased([&](TfrmDefuntiDettaglio& card) {
        EXPECT_TRUE(card.ToolBar1.spdAnnulla.visible());
        // These values are there before anything is typed, so they are the defaults given to a new
        // row.
        EXPECT_EQ(form_DB->TableDefunti.fieldByName("IdPaese_Nascita").asString(), "IT");
        EXPECT_EQ(card.ColorBox1.selected(), ui::clWhite);
        // The answer is queued before the click, since the message box opens and must be answered
        // while the click is still running.
        backEnd.expectMessage("Attenzione manca il cognome", ui::IDOK, "Messaggio di errore");
        click(card.ToolBar1.spdIndietro);
        EXPECT_TRUE(card.inModal());
        EXPECT_EQ(card.activeControl(), &card.DBEdit1);
        type(card.DBEdit1, "Bianchi");
        backEnd.expectMessage("Attenzione manca il nome", ui::IDOK, "Messaggio di errore");
        click(card.ToolBar1.spdIndietro);
        EXPECT_TRUE(card.inModal());
        EXPECT_EQ(card.activeControl(), &card.DBEdit2);
        type(card.DBEdit2, "Luca");
        type(card.DBEdit7, "02/11/1950");
        click(card.ToolBar1.spdIndietro);
    });
    // Annulla belongs to the adding of a row: it was visible inside the script and is hidden again
    // once the card has closed.
    EXPECT_FALSE(frmDefuntiDettaglio->ToolBar1.spdAnnulla.visible());
    // No tax code was typed, so the birth date follows the name here, while NominativoDocumenti
    // below holds the bare name.
    EXPECT_EQ(storedValue("select NominativoVisualizzato as v from Defunti where Cognome = 'Bianchi'"),
              "Bianchi Luca - 02/11/1950");
    EXPECT_EQ(storedValue("select NominativoDocumenti as v from Defunti where Cognome = 'Bianchi'"), "Bianchi Luca");
    EXPECT_EQ(storedValue("select NumeroColore as v from Defunti where Cognome = 'Bianchi'"), "16777215");
}

TEST_F(Deceased, AnnullaLeavesNoRowBehindAndNoContractLink) {
    // This global tells the card that it was opened from a contract. It outlives the card, so
    // cancelling must reset it too, or the next deceased added from the plain list would be linked
    // to a contract.
    DefuntoDaContratto = true;
    addDeceased([](TfrmDefuntiDettaglio& card) {
        type(card.DBEdit1, "Verdi");
        click(card.ToolBar1.spdAnnulla);
    });
    EXPECT_FALSE(DefuntoDaContratto);
    // Two rows are the ones from the fixture: the half-typed Verdi is gone.
    EXPECT_EQ(stored("select * from Defunti", "Id").size(), 2u);
    EXPECT_TRUE(stored("select * from ContrattiDefunti", "IdX").empty());
}

// The script never touches the contract tables. With the flag set, leaving the card by Indietro
// writes the link row, with the id and the name of the new deceased, and clears the flag.
TEST_F(Deceased, ADeceasedAddedFromAContractIsLinkedToIt) {
    form_DB->Connessione.execute("insert into ContrattiTestata (Numero) values (7)");
    form_DB->TableContrattiTestata.open();
    form_DB->TableContrattiDefunti.open();
    DefuntoDaContratto = true;
    addDeceased([](TfrmDefuntiDettaglio& card) {
        type(card.DBEdit1, "Verdi");
        type(card.DBEdit2, "Ugo");
        click(card.ToolBar1.spdIndietro);
    });
    EXPECT_FALSE(DefuntoDaContratto);
    // With neither tax code nor birth date both display names are "Verdi Ugo", so this value does
    // not tell which of the two is copied into the link.
    EXPECT_EQ(stored("select * from ContrattiDefunti", "Defunto"), (std::vector<std::string>{"Verdi Ugo"}));
    EXPECT_EQ(storedValue("select Defunto_ID as v from ContrattiDefunti"),
              storedValue("select Id as v from Defunti where Cognome = 'Verdi'"));
    // The open dataset already stands on the new link, without a requery by the test.
    EXPECT_EQ(form_DB->TableContrattiDefunti.fieldByName("Defunto").asString(), "Verdi Ugo");
}

// Changes the colour and the area but neither name nor date, and expects the stored display name
// to come through the save unchanged. The name chosen also carries an apostrophe through the round
// trip.
TEST_F(Deceased, NamesNotTypedKeepTheStoredDisplayNames) {
    openOn("D'Amico Anna - 01/05/1940", [](TfrmDefuntiDettaglio& card) {
        ui::test::choose(card.ColorBox1, "Verde");
        card.DBLookupComboBox2.userChoose("Loculi");
        click(card.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(storedValue("select NominativoVisualizzato as v from Defunti where Cognome = 'D''Amico'"),
              "D'Amico Anna - 01/05/1940");
    EXPECT_EQ(storedValue("select NumeroColore as v from Defunti where Cognome = 'D''Amico'"),
              std::to_string(static_cast<int>(ui::clGreen)));
}

// Choosing a category copies its colour into the deceased's own row, in ColoreCategoria. The
// stored colour is therefore a copy: 255 is what the fixture gave Caduti.
TEST_F(Deceased, ACategoryBringsItsColourAndTheListShowsIt) {
    openOn("Rossi Mario - RSSMRA31C12A124X", [](TfrmDefuntiDettaglio& card) {
        card.DBLookupComboBox1.userChoose("Caduti");
        // The choice alone must mark the card as changed, before any field is typed into.
        EXPECT_TRUE(card.modified);
        click(card.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(storedValue("select ColoreCategoria as v from Defunti where Cognome = 'Rossi'"), "255");
    // Backspace clears the category, not the colour it brought.
    openOn("Rossi Mario - RSSMRA31C12A124X", [](TfrmDefuntiDettaglio& card) {
        ui::test::pressKey(card.DBLookupComboBox1, ui::Key::Backspace);
        click(card.ToolBar1.spdIndietro);
    });
    // The cleared link is read back as an empty string, while the copied colour below stays.
    EXPECT_EQ(storedValue("select Categoria_ID as v from Defunti where Cognome = 'Rossi'"), "");
    EXPECT_EQ(storedValue("select ColoreCategoria as v from Defunti where Cognome = 'Rossi'"), "255");
}

// Beside the category and the municipalities: the card of the chosen row (nothing without one), and a new row
// through its list, whose card opens on it.
TEST_F(Deceased, TheButtonsBesideALookupOpenItsCardOrAddOne) {
    const std::string caduti = storedValue("select ID as v from CategoriaDefunti where Descrizione = 'Caduti'");
    form_DB->Connessione.execute("update Defunti set Categoria_ID = " + caduti + " where Cognome = 'Rossi'");
    form_DB->TableDefunti.requery();
    // Counted beforehand and compared at the end, so the test does not depend on how many
    // municipalities the archive starts with.
    const size_t comuni = stored("select * from Comuni", "Id").size();
    std::vector<std::string> shown;
    // Registers a script that notes which row a card opened on and then leaves it by the given
    // button. column is captured by value because the script runs after this lambda has returned,
    // when its parameter is gone; rows and leave are references to objects that live on.
    const auto showing = [&](const char* form, db::Query& rows, const char* column, ui::SpeedButton& leave) {
        backEnd.onModal(form, [&, column](ui::Form&) {
            shown.push_back(rows.fieldByName(column).asString());
            click(leave);
        });
    };
    showing("frmCategorieDefuntiDettaglio", form_DB->TableCategoriaDefunti, "Descrizione",
            frmCategorieDefuntiDettaglio->ToolBar1.spdIndietro);
    showing("frmComuniDett", form_DB->Table8, "Comune", frmComuniDett->ToolBar1.spdIndietro);
    openOn("Rossi Mario - RSSMRA31C12A124X", [&](TfrmDefuntiDettaglio& card) {
        click(card.SpeedButton1);
        click(card.SpeedButton3);
        click(card.SpeedButton5);  // no place of death
        // Three clicks gave two cards: the button beside the empty place of death opened nothing.
        EXPECT_EQ(shown, (std::vector<std::string>{"Caduti", "Alba"}));
        // From here the same two cards are left by Annulla, since the next buttons add rows that
        // must not remain.
        showing("frmCategorieDefuntiDettaglio", form_DB->TableCategoriaDefunti, "Descrizione",
                frmCategorieDefuntiDettaglio->ToolBar1.spdAnnulla);
        showing("frmComuniDett", form_DB->Table8, "Comune", frmComuniDett->ToolBar1.spdAnnulla);
        click(card.SpeedButton2);
        click(card.SpeedButton6);
        // The two empty strings are the blank names of the new rows, which proves that the cards
        // opened on those and not on Caduti and Alba.
        EXPECT_EQ(shown, (std::vector<std::string>{"Caduti", "Alba", "", ""}));
        click(card.ToolBar1.spdIndietro);
    });
    // Annulla dropped the new rows again.
    EXPECT_EQ(stored("select * from CategoriaDefunti", "ID").size(), 2u);
    EXPECT_EQ(stored("select * from Comuni", "Id").size(), comuni);
}

// The check runs when the focus leaves the tax code field and compares with the other deceased,
// leaving out the card's own row. It warns, yet the save goes through.
TEST_F(Deceased, TaxCodeOfAnotherDeceasedIsWarnedAboutNotRefused) {
    addDeceased([&](TfrmDefuntiDettaglio& card) {
        type(card.DBEdit1, "Rossi");
        type(card.DBEdit2, "Mario");
        type(card.DBEdit5, "RSSMRA31C12A124X");
        // The text has no space between "fiscale" and the code, and the number counts the other
        // records with that code: 1, the Rossi of the fixture.
        backEnd.expectMessage("Attenzione il codice fiscaleRSSMRA31C12A124X è già presente in altri 1 Record.",
                              ui::IDOK, duplicate);
        ui::test::focus(card.DBEdit3);
        // A hostile code finds nothing and breaks nothing.
        card.DBEdit5.clear();
        // Pasted into the SQL as it is, this text would close the quote and make the condition
        // true for other rows. No message is queued, so none may appear.
        type(card.DBEdit5, "x' or '1'='1");
        ui::test::focus(card.DBEdit3);
        click(card.ToolBar1.spdIndietro);
    });
    // Two rows named Rossi: the warned one was stored beside the first.
    EXPECT_EQ(stored("select * from Defunti where Cognome = 'Rossi'", "Id").size(), 2u);
    // Its own tax code warns of nothing.
    openOn("Rossi Mario - RSSMRA31C12A124X", [](TfrmDefuntiDettaglio& card) {
        ui::test::focus(card.DBEdit5);
        ui::test::focus(card.DBEdit3);
        click(card.ToolBar1.spdIndietro);
    });
}

// Surname, name, birth date and birthplace must all agree for a warning. The check needs the last
// two to be filled in, and it runs when the focus leaves one of the fields involved.
TEST_F(Deceased, ThePersonCheckRunsWithAWholeBirthDateAndABirthplace) {
    addDeceased([&](TfrmDefuntiDettaglio& card) {
        type(card.DBEdit1, "Rossi");
        type(card.DBEdit2, "Mario");
        type(card.DBEdit7, "12/03/1931");
        ui::test::focus(card.DBEdit3);  // no birthplace yet: no check
        ui::test::focus(card.DBLookupComboBox4);
        card.DBLookupComboBox4.userChoose("Alba");
        // Choosing the town also writes its name into LuogoNascita, the text that the warning
        // quotes after "nato a:".
        EXPECT_EQ(form_DB->TableDefunti.fieldByName("LuogoNascita").asString(), "Alba");
        // The typed 12/03/1931 is day first and meets the fixture's #3/12/1931#; a mix-up of day
        // and month would find no match and leave this message unused.
        backEnd.expectMessage("Attenzione il defunto Rossi Mario nato a:Alba il 12/03/1931 è già presente in altri 1 "
                              "Record.",
                              ui::IDOK, duplicate);
        ui::test::focus(card.DBEdit3);
        // Another birthplace is another person.
        ui::test::focus(card.DBLookupComboBox4);
        // With Bra chosen the other three values still agree with the fixture's Rossi, yet no
        // message is queued: the birthplace alone makes the difference.
        card.DBLookupComboBox4.userChoose("Bra");
        ui::test::focus(card.DBEdit3);
        click(card.ToolBar1.spdIndietro);
    });
}

// The path is kept exactly as the dialog returned it, and a double click on the picture hands that
// same path to the viewer and to the global PercorsoImmagine.
TEST_F(Deceased, APhotoIsStoredAsChosenShownAndOpenedInTheViewer) {
    const std::string picture = (std::filesystem::temp_directory_path() / "defunto-rossi.jpg").string();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the card looks for it.
    std::ofstream(picture) << "jpeg";
    openOn("Rossi Mario - RSSMRA31C12A124X", [&](TfrmDefuntiDettaglio& card) {
        card.PageControl1.userSelect(card.TabSheet2);
        // An empty optional plays a dialog closed without a choice.
        backEnd.expectOpenPictureDialog(std::nullopt);
        click(card.btnPrendiFoto);  // cancelled: nothing stored, nothing to show
        EXPECT_TRUE(card.Image1.picture.empty());
        backEnd.expectOpenPictureDialog(picture);
        click(card.btnPrendiFoto);
        EXPECT_EQ(card.DBEdit9.text(), picture);
        EXPECT_FALSE(card.Image1.picture.empty());
        ui::test::dblClick(card.Image1);
        click(card.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(storedValue("select Immagine as v from Defunti where Cognome = 'Rossi'"), picture);
    // One entry, although the dialog was opened twice: the cancelled choice showed nothing.
    EXPECT_EQ(viewer->shown, std::vector<std::string>{picture});
    EXPECT_EQ(PercorsoImmagine, picture);
    std::filesystem::remove(picture);
}

TEST_F(Deceased, AMissingPhotoIsToldOnlyOnTheOpenCard) {
    const std::string missing = (std::filesystem::temp_directory_path() / "defunto-manca.jpg").string();
    // A file left by an earlier run would make the photo exist and the warning fail to come.
    std::filesystem::remove(missing);
    form_DB->Connessione.execute("update Defunti set Immagine = '" + missing + "' where Cognome = 'Rossi'");
    form_DB->TableDefunti.requery();
    // Browsing the list with the card closed tells nothing.
    for (form_DB->TableDefunti.first(); !form_DB->TableDefunti.eof(); form_DB->TableDefunti.next()) {
    }
    // Checked before the card opens: moving through the rows ran past the missing photo without a
    // message.
    EXPECT_TRUE(backEnd.shownMessages().empty());
    openOn("Rossi Mario - RSSMRA31C12A124X", [&](TfrmDefuntiDettaglio& card) {
        // In this message the explanation is the title and "Attenzione" is the text, the reverse
        // of the warnings about missing names.
        backEnd.expectMessage("Attenzione", ui::IDOK, "L'immagine non esiste");
        card.PageControl1.userSelect(card.TabSheet2);
        EXPECT_TRUE(card.Image1.picture.empty());
        ui::test::dblClick(card.Image1);  // nothing to view
        click(card.ToolBar1.spdIndietro);
    });
    EXPECT_TRUE(viewer->shown.empty());
    // The path of a photo that cannot be found stays in the row, so the photo shows again once the
    // file is back in place.
    EXPECT_EQ(storedValue("select Immagine as v from Defunti where Cognome = 'Rossi'"), missing);
}

// The sheet is not printed by the card: it leaves a request in TempStampa, with the query and the
// report file, and then starts a separate program.
TEST_F(Deceased, StampaSchedaAsksForTheRecordSheetOfTheCurrentDeceased) {
    form_DB->TableOpzioni.open();
    form_DB->TableTempStampa.open();
    const std::string program = os::programFolder() + "Stampa";
    // With the program removed the start is certain to fail, so the test gets a known message and
    // launches nothing.
    std::filesystem::remove(program);
    const std::string id = storedValue("select Id as v from Defunti where Cognome = 'Rossi'");
    openOn("Rossi Mario - RSSMRA31C12A124X", [&](TfrmDefuntiDettaglio& card) {
        backEnd.expectMessage("Impossibile avviare il programma di stampa:\n" + program, ui::IDOK, "Stampa");
        click(card.spdStampa);
        // The request is stored even though the program could not start, and its query contains
        // the id of the deceased on the card.
        EXPECT_NE(storedValue("select Query as v from TempStampa").find(id), std::string::npos);
        EXPECT_EQ(storedValue("select NomeReport as v from TempStampa"), os::programFolder() + "DefuntiScheda.rpt");
        click(card.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(CodiceStampa, 102);
}

TEST_F(Deceased, SearchesMatchPrefixesAndKeepUserTextOutOfTheFilter) {
    auto& list = *frmGrigliaDefunti;
    const std::string caduti = storedValue("select ID as v from CategoriaDefunti where Descrizione = 'Caduti'");
    form_DB->Connessione.execute("update Defunti set Categoria_ID = " + caduti + " where Cognome = 'Rossi'");
    form_DB->TableDefunti.requery();
    struct Case {
        const char *defunto, *codice, *note, *categoria;
        std::string filter;
        std::vector<std::string> rows;
    };
    // Filled fields become prefix conditions joined by "and"; empty ones add none. A quote is
    // doubled, so "D'Am" gives 'D''Am*' and the injected "or" stays plain text that matches no
    // row. Asterisks typed by the user are dropped: three fields with "*" give an empty filter and
    // both rows.
    const Case cases[] = {
        {"ross", "", "", "", "NominativoVisualizzato like 'ross*'", {"Rossi Mario - RSSMRA31C12A124X"}},
        {"D'Am", "", "", "", "NominativoVisualizzato like 'D''Am*'", {"D'Amico Anna - 01/05/1940"}},
        {"", "RSS", "Red", "", "CodFiscale like 'RSS*' and Note like 'Red*'", {"Rossi Mario - RSSMRA31C12A124X"}},
        {"", "", "Nota d'", "", "Note like 'Nota d''*'", {"D'Amico Anna - 01/05/1940"}},
        {"x' or '1'='1", "", "", "", "NominativoVisualizzato like 'x'' or ''1''=''1*'", {}},
        {"*", "*", "*", "", "", {"D'Amico Anna - 01/05/1940", "Rossi Mario - RSSMRA31C12A124X"}},
        {"", "", "", "Caduti", "Categoria_ID = " + caduti, {"Rossi Mario - RSSMRA31C12A124X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defunto + std::string("|") + c.codice + "|" + c.note + "|" + c.categoria);
        // Empties the search between cases, so that the expected filter holds the conditions of
        // one case only.
        click(list.BitBtn3);
        type(list.Edit1, c.defunto);
        type(list.Edit4, c.codice);
        type(list.Edit5, c.note);
        if (*c.categoria) list.DBLookupComboBox1.userChoose(c.categoria);
        click(list.Filtra);
        EXPECT_EQ(form_DB->TableDefunti.filter(), c.filter);
        EXPECT_EQ(column(form_DB->TableDefunti, "NominativoVisualizzato"), c.rows);
    }
    // Backspace in a lookup clears it and searches again.
    ui::test::pressKey(list.DBLookupComboBox1, ui::Key::Backspace);
    // The last case left Caduti selected, so there is a category to clear here, and the filter
    // follows without a click on Filtra.
    EXPECT_EQ(form_DB->TableDefunti.filter(), "");
}

TEST_F(Deceased, RowsShowTheirOwnColourElseTheirCategorysElseWhite) {
    auto& grid = frmGrigliaDefunti->DBGrid1;
    // Both rows get the same category colour, 65280, which is lime. D'Amico's own red must win
    // over it, while Rossi's own white must give way.
    form_DB->Connessione.execute("update Defunti set ColoreCategoria = 65280");
    form_DB->TableDefunti.requery();
    struct Case {
        const char* who;
        ui::Color shown;
    };
    for (const Case& c :
         {Case{"D'Amico Anna - 01/05/1940", ui::clRed}, Case{"Rossi Mario - RSSMRA31C12A124X", ui::clLime}}) {
        SCOPED_TRACE(c.who);
        ASSERT_TRUE(form_DB->TableDefunti.locate("NominativoVisualizzato", db::Value(c.who)));
        ui::CellStyle style;
        // The draw handler is called directly with a style to fill in, so the colours can be
        // checked without painting the grid.
        grid.onDrawColumnCell(0, grid.shownColumns()[0], style);
        EXPECT_EQ(style.background, c.shown);
        EXPECT_EQ(style.font.color, ui::clBlack);
    }
}

TEST_F(Deceased, PickerModeChoosesAndDisablesAddingAndDeleting) {
    auto& list = *frmGrigliaDefunti;
    // The fixture has already shown the list; it is closed first because pick opens the same form
    // again, this time modally.
    list.close();
    onModal("frmGrigliaDefunti", std::function<void(TfrmGrigliaDefunti&)>([](TfrmGrigliaDefunti& l) {
                EXPECT_FALSE(l.ToolBar1.spdInserisci.enabled());
                EXPECT_FALSE(l.ToolBar1.spdElimina.enabled());
                ASSERT_TRUE(form_DB->TableDefunti.locate("Cognome", db::Value("Rossi")));
                // In picker mode Avanti chooses the current row and closes the list, where it
                // otherwise opens the card.
                click(l.ToolBar1.spdAvanti);
            }));
    EXPECT_TRUE(list.lista.pick());
    EXPECT_EQ(form_DB->TableDefunti.fieldByName("Cognome").asString(), "Rossi");
    // Picker mode must be undone on the way out, since the same form object serves as the ordinary
    // list afterwards.
    EXPECT_FALSE(list.SelezioneDefunto);
    EXPECT_TRUE(list.ToolBar1.spdInserisci.enabled());
    EXPECT_TRUE(list.ToolBar1.spdElimina.enabled());
}

TEST_F(Deceased, EliminaIsRefusedWhileAContractNamesTheDeceased) {
    const std::string rossi = storedValue("select Id as v from Defunti where Cognome = 'Rossi'");
    form_DB->Connessione.execute("insert into ContrattiTestata (Numero) values (7)");
    const std::string contratto = storedValue("select ID as v from ContrattiTestata");
    form_DB->Connessione.execute("insert into ContrattiDefunti (Testata_ID, Defunto_ID, Defunto) values (" + contratto +
                                 ", " + rossi + ", 'Rossi Mario')");
    const std::string question = "Sei sicuro di voler eliminare il defunto?";
    ASSERT_TRUE(form_DB->TableDefunti.locate("Cognome", db::Value("Rossi")));
    // Two messages are queued in the order they come: the question, answered with Yes, and then
    // the refusal caused by the link row.
    backEnd.expectMessage(question, ui::IDYES, "Messaggio di avviso");
    backEnd.expectMessage("Impossibile eliminare: ci sono ancora contratti che vi fanno riferimento "
                          "(ContrattiDefunti.Defunto_ID).");
    click(frmGrigliaDefunti->ToolBar1.spdElimina);
    EXPECT_EQ(stored("select * from Defunti where Cognome = 'Rossi'", "Id").size(), 1u);
    // Neither side of the link changed: no cascade removed the contract's row.
    EXPECT_EQ(stored("select * from ContrattiDefunti", "Defunto_ID"), (std::vector<std::string>{rossi}));
    // Without links the deceased goes.
    ASSERT_TRUE(form_DB->TableDefunti.locate("Cognome", db::Value("D'Amico")));
    // The No must leave D'Amico both stored and current, because the next click deletes without
    // locating the row again.
    backEnd.expectMessage(question, ui::IDNO, "Messaggio di avviso");
    click(frmGrigliaDefunti->ToolBar1.spdElimina);
    backEnd.expectMessage(question, ui::IDYES, "Messaggio di avviso");
    click(frmGrigliaDefunti->ToolBar1.spdElimina);
    EXPECT_TRUE(stored("select * from Defunti where Cognome = 'D''Amico'", "Id").empty());
}

}  // namespace
