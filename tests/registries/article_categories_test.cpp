// The article-category list and card as a user drives them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "payment_and_category_fixture.h"
#include "shared/form_services.h"

namespace {

using ui::test::click;
using ui::test::type;

// Opens the category list over five rows chosen for their edge cases: an apostrophe, a parent of 0
// beside null ones, and two categories with the same description.
class ArticleCategories : public PaymentAndCategoryFormsTest {
protected:
    ArticleCategories() {
        form_DB->Connessione.execute(
            "insert into PrezziarCategorie (Descrizione, parent_id, DaAggiornareWeb) values ('Fiori', null, false), "
            "('L''arte', null, false), ('Lapidi', 0, false), ('Marmi', null, false), ('Marmi', null, false)");
        // The rows went in through the connection, behind the dataset's back, so it must be read
        // again before the list is shown.
        form_DB->TableCategoriePrezziar.requery();
        frmCategoriePrezziar->show();
    }
    std::vector<std::string> listed() { return column(form_DB->TableCategoriePrezziar, "Descrizione"); }
    // Returns the first match by Id, which matters for the two Marmi rows. No match throws from
    // at(0), failing the test there.
    int idOf(const std::string& where) {
        return std::stoi(stored("select * from PrezziarCategorie where " + where + " order by Id", "Id").at(0));
    }
    // Tells a null parent from a stored 0, which both mean no higher category but are different
    // values in the table. The description goes into the SQL unchanged, so one with an apostrophe
    // would have to be passed already doubled.
    std::string parentOf(const std::string& descrizione) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText("select * from PrezziarCategorie where Descrizione = '" + descrizione + "'");
        q.open();
        const db::Field& parent = q.fieldByName("parent_id");
        return parent.isNull() ? "null" : parent.asString();
    }
    // Registers what to do once the card opens as a modal form, so it must come before the click
    // that opens it. The action has to close the card itself, which the tests do with Indietro or
    // Annulla.
    void onCard(std::function<void(TfrmCategoriePrezziarDett&)> action) {
        backEnd.onModal("frmCategoriePrezziarDett",
                        [action](ui::Form& f) { action(static_cast<TfrmCategoriePrezziarDett&>(f)); });
    }
};

TEST_F(ArticleCategories, ListAndCardLookAsDesigned) {
    auto& f = *frmCategoriePrezziar;
    EXPECT_EQ(f.caption(), "Categorie Articoli");
    EXPECT_EQ(f.helpContext, 2600);
    EXPECT_EQ(f.windowState, ui::WindowState::Normal);
    EXPECT_EQ(f.position, ui::FormPosition::ScreenCenter);
    std::vector<std::string> buttons;
    // The cast assumes that the toolbar holds nothing but speed buttons; a separator of another
    // type would need a check here.
    for (ui::Control* c : f.ToolBar1.children()) buttons.push_back(static_cast<ui::SpeedButton*>(c)->caption());
    EXPECT_EQ(buttons, (std::vector<std::string>{"Aiuto", "Ricarica", "Indietro", "Elimina", "Aggiungi", "Avanti"}));
    ASSERT_EQ(f.DBGrid1.shownColumns().size(), 1u);
    EXPECT_EQ(f.DBGrid1.shownColumns()[0].width, 651);
    std::vector<std::string> menu;
    for (ui::MenuItem* item : f.PopupMenu1.items())
        if (item->visible) menu.push_back(item->caption);
    EXPECT_EQ(menu, (std::vector<std::string>{"Salva Griglia"}));
    // Titles do not sort.
    ui::test::clickTitle(f.DBGrid1, 0);
    EXPECT_EQ(form_DB->TableCategoriePrezziar.sort(), "");
    auto& card = *frmCategoriePrezziarDett;
    EXPECT_EQ(card.caption(), "Categorie Articoli");
    EXPECT_FALSE(card.ToolBar1.spdHelp.visible());
    EXPECT_FALSE(card.ToolBar1.spdSalva.visible());
}

// The typed text becomes a "begins with" filter. An apostrophe is doubled inside it, so l' finds
// L'arte, and a lone asterisk removes the filter instead of searching for that character.
TEST_F(ArticleCategories, SearchKeepsTheDescriptionsBeginningWithTheText) {
    struct Case {
        const char* text;
        const char* filter;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"la", "Descrizione like 'la*'", {"Lapidi"}},
        {"l'", "Descrizione like 'l''*'", {"L'arte"}},
        {"*", "", {"Fiori", "L'arte", "Lapidi", "Marmi", "Marmi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The box is emptied so that each case is searched by its own text alone.
        frmCategoriePrezziar->Edit1.clear();
        type(frmCategoriePrezziar->Edit1, c.text);
        EXPECT_EQ(form_DB->TableCategoriePrezziar.filter(), c.filter);
        EXPECT_EQ(listed(), c.rows);
    }
}

// The new row is already in the table while the card is open, with parent 0, and closing the card
// turns that into null. The search filter is lifted meanwhile, since a nameless row would not
// match "Fio", yet the search box keeps its text.
TEST_F(ArticleCategories, ANewCategoryStartsUnderNoneAndIsSavedWithANullParent) {
    type(frmCategoriePrezziar->Edit1, "Fio");
    onCard([this](TfrmCategoriePrezziarDett& card) {
        EXPECT_EQ(form_DB->TableCategoriePrezziar.filter(), "");
        // Lapidi has parent 0 too, but it is not marked for the web, so the second condition
        // leaves just the new row.
        EXPECT_EQ(storedCount("PrezziarCategorie", "parent_id = 0 and DaAggiornareWeb = true"), 1);
        EXPECT_TRUE(card.ToolBar1.spdAnnulla.visible());
        EXPECT_TRUE(card.DBCheckBox3.checked());
        // Every other category, sorted, after the empty choice.
        EXPECT_EQ(card.ComboBox1.items(), (std::vector<std::string>{"", "Fiori", "L'arte", "Lapidi", "Marmi", "Marmi"}));
        EXPECT_EQ(card.ComboBox1.itemIndex(), 0);
        type(card.DBEdit2, "Vasi");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmCategoriePrezziar->ToolBar1.spdInserisci);
    EXPECT_EQ(frmCategoriePrezziar->Edit1.text(), "Fio");
    EXPECT_EQ(parentOf("Vasi"), "null");
    EXPECT_FALSE(frmCategoriePrezziarDett->ToolBar1.spdAnnulla.visible());
}

TEST_F(ArticleCategories, TheHigherCategoryIsChosenByDescription) {
    const int fiori = idOf("Descrizione = 'Fiori'");
    form_DB->Connessione.execute("update PrezziarCategorie set parent_id = " + std::to_string(fiori) +
                                 " where Descrizione = 'Lapidi'");
    form_DB->TableCategoriePrezziar.requery();
    // The card opens on the dataset's current row, so the row is located after the requery.
    ASSERT_TRUE(form_DB->TableCategoriePrezziar.locate("Descrizione", db::Value("Lapidi")));
    onCard([](TfrmCategoriePrezziarDett& card) {
        EXPECT_EQ(card.ComboBox1.text(), "Fiori");
        EXPECT_EQ(card.ComboBox1.indexOf("Lapidi"), -1);  // not its own parent
        ui::test::choose(card.ComboBox1, "L'arte");
        EXPECT_TRUE(card.modified);
        click(card.ToolBar1.spdIndietro);
    });
    click(frmCategoriePrezziar->ToolBar1.spdAvanti);
    EXPECT_EQ(parentOf("Lapidi"), std::to_string(idOf("Descrizione = 'L''arte'")));

    // Two categories of one description: the first of them.
    onCard([](TfrmCategoriePrezziarDett& card) {
        // The description alone cannot tell the two Marmi apart; idOf sorts by Id, so the check
        // below expects the lower one.
        ui::test::choose(card.ComboBox1, "Marmi");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmCategoriePrezziar->ToolBar1.spdAvanti);
    EXPECT_EQ(parentOf("Lapidi"), std::to_string(idOf("Descrizione = 'Marmi'")));

    // Delete goes back to no higher category.
    onCard([](TfrmCategoriePrezziarDett& card) {
        EXPECT_EQ(card.ComboBox1.text(), "Marmi");
        // The flag is cleared first, to prove that the Delete key sets it by itself.
        card.modified = false;
        ui::test::pressKey(card.ComboBox1, ui::Key::Delete);
        EXPECT_TRUE(card.modified);
        EXPECT_EQ(card.ComboBox1.text(), "");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmCategoriePrezziar->ToolBar1.spdAvanti);
    EXPECT_EQ(parentOf("Lapidi"), "null");
}

// A parent id of 9999 matches no category, so the combo box falls back to its empty first item,
// and leaving the card replaces the dangling id with null.
TEST_F(ArticleCategories, AMissingParentIsSavedAsNone) {
    form_DB->Connessione.execute("update PrezziarCategorie set parent_id = 9999 where Descrizione = 'Fiori'");
    form_DB->TableCategoriePrezziar.requery();
    ASSERT_TRUE(form_DB->TableCategoriePrezziar.locate("Descrizione", db::Value("Fiori")));
    onCard([](TfrmCategoriePrezziarDett& card) {
        EXPECT_EQ(card.ComboBox1.itemIndex(), 0);
        ui::test::rightClick(card.DBEdit2);
        click(card.ToolBar1.spdIndietro);
    });
    click(frmCategoriePrezziar->ToolBar1.spdAvanti);
    EXPECT_EQ(parentOf("Fiori"), "null");
}

// Leaving without a description shows the error, keeps the card open and puts the cursor on the
// description. Annulla then deletes the row that Aggiungi had created, which brings the table back
// to the five rows of the fixture.
TEST_F(ArticleCategories, ANamelessCategoryIsRefusedAndAnnullaRemovesIt) {
    onCard([this](TfrmCategoriePrezziarDett& card) {
        // The expected message is set before the click, because the click itself brings it up.
        backEnd.expectMessage("Attenzione manca la Descrizione", ui::IDOK, "Messaggio di Errore");
        click(card.ToolBar1.spdIndietro);
        EXPECT_TRUE(card.inModal());
        EXPECT_TRUE(card.salvataggio.failed);
        EXPECT_EQ(card.activeControl(), &card.DBEdit2);
        click(card.ToolBar1.spdAnnulla);
    });
    click(frmCategoriePrezziar->ToolBar1.spdInserisci);
    EXPECT_EQ(storedCount("PrezziarCategorie", "1 = 1"), 5);
}

TEST_F(ArticleCategories, TrovaTakesThePictureFile) {
    ASSERT_TRUE(form_DB->TableCategoriePrezziar.locate("Descrizione", db::Value("Fiori")));
    onCard([this](TfrmCategoriePrezziarDett& card) {
        // No value stands for a dialog closed without a choice, which must leave the card
        // unmodified.
        backEnd.expectOpenPictureDialog(std::nullopt);
        click(card.Button4);
        EXPECT_FALSE(card.modified);
        backEnd.expectOpenPictureDialog("/immagini/fiori.jpg");
        click(card.Button4);
        EXPECT_TRUE(card.modified);
        EXPECT_EQ(card.DBEdit16.text(), "/immagini/fiori.jpg");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmCategoriePrezziar->ToolBar1.spdAvanti);
    EXPECT_EQ(stored("select * from PrezziarCategorie where Descrizione = 'Fiori'", "Immagine"),
              (std::vector<std::string>{"/immagini/fiori.jpg"}));
}

// Answering No keeps the category. Answering Yes also clears the parent of its child Lapidi, and
// both the id and the copied name on the article Rose.
TEST_F(ArticleCategories, EliminaAsksAndClearsTheCategoryFromChildrenAndArticles) {
    const int fiori = idOf("Descrizione = 'Fiori'");
    form_DB->Connessione.execute("update PrezziarCategorie set parent_id = " + std::to_string(fiori) +
                                 " where Descrizione = 'Lapidi'");
    form_DB->Connessione.execute("insert into prezziar (Descrizione, categoria, categoria_id) values ('Rose', "
                                 "'Fiori', " + std::to_string(fiori) + ")");
    const std::string question = "Sei sicuro di voler eliminare la Categoria?";
    // Typing the name narrows the list to this one row, which makes it the row that Elimina works
    // on.
    type(frmCategoriePrezziar->Edit1, "Fiori");
    backEnd.expectMessage(question, ui::IDNO, "Messaggio di avviso");
    click(frmCategoriePrezziar->ToolBar1.spdElimina);
    EXPECT_EQ(storedCount("PrezziarCategorie", "Descrizione = 'Fiori'"), 1);
    backEnd.expectMessage(question, ui::IDYES, "Messaggio di avviso");
    click(frmCategoriePrezziar->ToolBar1.spdElimina);
    EXPECT_EQ(storedCount("PrezziarCategorie", "Descrizione = 'Fiori'"), 0);
    // No key is left pointing at the category that is gone.
    EXPECT_EQ(parentOf("Lapidi"), "null");
    EXPECT_EQ(stored("select * from prezziar where Descrizione = 'Rose'", "categoria_id"),
              (std::vector<std::string>{""}));
    EXPECT_EQ(stored("select * from prezziar where Descrizione = 'Rose'", "categoria"), (std::vector<std::string>{""}));
    // The search for Fiori now matches nothing. Neither a card action nor a message has been
    // prepared, so both buttons are expected to do nothing on an empty list.
    click(frmCategoriePrezziar->ToolBar1.spdAvanti);   // nothing to open
    click(frmCategoriePrezziar->ToolBar1.spdElimina);  // nothing to ask
}

}  // namespace

namespace {

// The shell's picture viewer, as the registries know it: a form named frmImmagine that shows pictures.
struct Viewer : ui::Form, PictureViewer {
    // The form's name is what identifies the viewer, so it must stay frmImmagine. Instead of
    // drawing anything, the viewer records the files it is asked to show.
    explicit Viewer(ui::Application& app) : ui::Form(app, "frmImmagine") {}
    void showPicture(const std::string& file) override { shown.push_back(file); }
    std::vector<std::string> shown;
};
// Filled in by createForm during the test, and null until then.
Viewer* viewer = nullptr;

TEST_F(ArticleCategories, VediShowsThePictureOnlyWhenItsFileExists) {
    app.createForm(viewer);
    const std::string picture = (std::filesystem::temp_directory_path() / "categoria-fiori.jpg").string();
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // card looks for it. Its content is no real image, which is enough here because the viewer
    // just keeps the path.
    std::ofstream(picture) << "jpeg";
    ASSERT_TRUE(form_DB->TableCategoriePrezziar.locate("Descrizione", db::Value("Fiori")));
    onCard([&](TfrmCategoriePrezziarDett& card) {
        EXPECT_EQ(card.Button2.caption(), "Vedi");
        click(card.Button2);  // no picture yet
        // The missing file comes first, so a viewer opened without checking would leave an extra
        // entry in the list compared at the end.
        for (const std::string& file : {picture + ".manca", picture}) {
            // The row must be in edit state before its field can be set; the new value is used by
            // the button without being saved.
            form_DB->TableCategoriePrezziar.edit();
            form_DB->TableCategoriePrezziar.fieldByName("Immagine").setAsString(file);
            click(card.Button2);
        }
        // Drops the pending edit, so closing the card does not store the temporary path in the
        // category.
        form_DB->TableCategoriePrezziar.cancel();
        click(card.ToolBar1.spdIndietro);
    });
    click(frmCategoriePrezziar->ToolBar1.spdAvanti);
    std::filesystem::remove(picture);
    // Three clicks leave one entry: the empty field and the missing file showed nothing.
    EXPECT_EQ(viewer->shown, std::vector<std::string>{picture});
}

}  // namespace
