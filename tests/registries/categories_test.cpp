// The customer and supplier category lists and editors as a user drives them.
#include <gtest/gtest.h>

#include "registries/TfrmCategorieClienti.h"
#include "registries/TfrmCategorieClienti_Griglia.h"
#include "registries/TfrmCategorieFornitori.h"
#include "registries/TfrmCategorieFornitori_Griglia.h"
#include "small_registry_fixture.h"

namespace {

using ui::test::click;
using ui::test::type;

// Both category lists ask with this same text, so the two deletion tests pass it to expectMessage
// for the refused and for the confirmed press.
const char* const question = "Sei sicuro di voler eliminare la Categoria?";

// Seeds three categories of each kind and lets the tests compare what the forms show with what the
// tables hold. The editors open as modal forms from within a click on a list's button, so a test
// registers its editor action first, then clicks, and reads the stored rows once the click has
// returned.
class Categories : public SmallRegistryTest {
protected:
    // The three customer categories cover the three colour situations: a plain colour (255, red),
    // black stored as 0, and no colour at all (null). The names share beginnings, and some hold an
    // apostrophe, so that the search test can tell a prefix match from a whole one and check the
    // quoting.
    Categories() {
        fill("insert into ClientiCategoria (Descrizione, ColoreCategoria) values "
             "('Agenzie', 255), ('Agenzie d''Onoranze', 0), ('Privati', null)",
             form_DB->TableCategoriaClienti);
        fill("insert into FornitorCategoria (Descrizione) values ('Marmisti'), ('Marmi d''Italia'), ('Fioristi')",
             form_DB->TableCategorieFornitori);
    }
    // Reads through a statement of its own with no condition, so the result covers the whole table
    // whatever filter the list's query has at that moment. The ordering makes the expected lists
    // independent of the insertion order.
    std::vector<std::string> customerCategories() {
        return stored("select * from ClientiCategoria order by Descrizione", "Descrizione");
    }
    std::vector<std::string> supplierCategories() {
        return stored("select * from FornitorCategoria order by Descrizione", "Descrizione");
    }
    // The action is tied to the form's name and runs while the editor is modal. Each action in
    // these tests ends by pressing Indietro or Annulla, which lets the list's click return.
    void onCustomerEditor(std::function<void(TfrmCategorieClienti&)> a) { onModal("frmCategorieClienti", a); }
    void onSupplierEditor(std::function<void(TfrmCategorieFornitori&)> a) { onModal("frmCategorieFornitori", a); }
    // Hidden children are skipped before the cast. The cast is unchecked, so each visible child of
    // the bar passed in has to be a SpeedButton.
    static std::vector<std::string> buttons(ui::ToolBar& bar) {
        std::vector<std::string> out;
        for (ui::Control* c : bar.children())
            if (c->visible()) out.push_back(static_cast<ui::SpeedButton*>(c)->caption());
        return out;
    }
};

TEST_F(Categories, CaptionsButtonsAndGrids) {
    const std::vector<std::string> listButtons{"Aiuto", "Ricarica", "Indietro", "Elimina", "Aggiungi", "Avanti"};
    EXPECT_EQ(frmCategorieClienti_Griglia->caption(), "Categorie Clienti");
    EXPECT_EQ(frmCategorieFornitori_Griglia->caption(), "Categorie Fornitori");
    EXPECT_EQ(frmCategorieClienti->caption(), "Categorie Clienti");
    EXPECT_EQ(frmCategorieFornitori->caption(), "Categorie");
    for (ui::Form* f : std::initializer_list<ui::Form*>{frmCategorieClienti_Griglia, frmCategorieFornitori_Griglia,
                                                        frmCategorieClienti, frmCategorieFornitori})
        EXPECT_EQ(f->helpContext, 2600) << f->name();
    EXPECT_EQ(buttons(frmCategorieClienti_Griglia->ToolBar1), listButtons);
    EXPECT_EQ(buttons(frmCategorieFornitori_Griglia->ToolBar1), listButtons);
    // Outside an insertion a card offers Indietro alone. Annulla becomes visible when the card
    // opens on a new category, which the test of the new customer category checks.
    EXPECT_EQ(buttons(frmCategorieClienti->ToolBar1), (std::vector<std::string>{"Indietro"}));
    EXPECT_EQ(buttons(frmCategorieFornitori->ToolBar1), (std::vector<std::string>{"Indietro"}));
    EXPECT_EQ(frmCategorieClienti_Griglia->DBGrid1.shownColumns().at(0).width, 610);
    EXPECT_EQ(frmCategorieFornitori_Griglia->DBGrid1.shownColumns().at(0).width, 589);
    EXPECT_EQ(frmCategorieClienti->Label2.caption(), "Colore visualizzazione");
    // No category has been opened in the card yet, so this black is the box's starting colour and
    // not one read from a row.
    EXPECT_EQ(frmCategorieClienti->ColorBox1.selected(), ui::clBlack);
}

TEST_F(Categories, TheColourBoxOffersTheSixteenColoursByTheirNames) {
    std::vector<std::string> names;
    for (const ui::ColorEntry& e : frmCategorieClienti->ColorBox1.entries()) names.push_back(e.name);
    // "Verde acqua" stands both seventh and fifteenth, so a name does not identify one entry. The
    // order matters as well, since the vectors are compared position by position.
    EXPECT_EQ(names, (std::vector<std::string>{"Nero", "Marrone", "Verde", "Oliva", "Blu marino", "Viola",
                                               "Verde acqua", "Grigio", "Argento", "Rosso", "Verde lime", "Giallo",
                                               "Blu", "Fucsia", "Verde acqua", "Bianco"}));
    // The stored value of a colour chosen by its name, red in the low byte.
    struct Case {
        const char* name;
        const char* stored;
    };
    // A stored value is red + 256 * green + 65536 * blue. Blu is 255 * 65536 = 16711680, Oliva is
    // 128 + 128 * 256 = 32896, and the "Verde acqua" reached by its name is 128 * 256 + 128 *
    // 65536 = 8421376.
    const Case cases[] = {{"Rosso", "255"},        {"Blu", "16711680"},   {"Bianco", "16777215"}, {"Nero", "0"},
                          {"Marrone", "128"},      {"Oliva", "32896"},    {"Blu marino", "8388608"},
                          {"Verde acqua", "8421376"}, {"Argento", "12632256"}, {"Fucsia", "16711935"}};
    frmCategorieClienti_Griglia->show();
    // The row is located once, before the loop, so each Avanti relies on Privati still being
    // current after the previous save. Each case starts from the colour the one before it stored;
    // only the first starts from null.
    ASSERT_TRUE(form_DB->TableCategoriaClienti.locate("Descrizione", db::Value("Privati")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onCustomerEditor([&](TfrmCategorieClienti& card) {
            ui::test::choose(card.ColorBox1, c.name);
            click(card.ToolBar1.spdIndietro);
        });
        click(frmCategorieClienti_Griglia->ToolBar1.spdAvanti);
        EXPECT_EQ(stored("select * from ClientiCategoria where Descrizione = 'Privati'", "ColoreCategoria"),
                  (std::vector<std::string>{c.stored}));
    }
}

TEST_F(Categories, SearchKeepsTheRowsBeginningWithTheText) {
    struct Case {
        ui::Edit* box;
        db::Query* query;
        const char* text;
        const char* filter;
        std::vector<std::string> rows;
    };
    frmCategorieClienti_Griglia->show();
    frmCategorieFornitori_Griglia->show();
    auto* clienti = &form_DB->TableCategoriaClienti;
    auto* fornitori = &form_DB->TableCategorieFornitori;
    // The typed text becomes a prefix pattern: a star is added and each apostrophe is doubled, so
    // "Agenzie d'" gives 'Agenzie d''*' and stays inside the literal. A lone star gives an empty
    // filter and shows every row. The lower-case "agenzie" shows that case is ignored, and the
    // text with "or" is searched as plain text and finds nothing.
    const Case cases[] = {
        {&frmCategorieClienti_Griglia->Edit1, clienti, "agenzie", "Descrizione like 'agenzie*'",
         {"Agenzie", "Agenzie d'Onoranze"}},
        {&frmCategorieClienti_Griglia->Edit1, clienti, "Agenzie d'", "Descrizione like 'Agenzie d''*'",
         {"Agenzie d'Onoranze"}},
        {&frmCategorieClienti_Griglia->Edit1, clienti, "*", "", {"Agenzie", "Agenzie d'Onoranze", "Privati"}},
        {&frmCategorieFornitori_Griglia->Edit1, fornitori, "Marmi d'", "Descrizione like 'Marmi d''*'",
         {"Marmi d'Italia"}},
        {&frmCategorieFornitori_Griglia->Edit1, fornitori, "x' or '1'='1", "Descrizione like 'x'' or ''1''=''1*'", {}},
        {&frmCategorieFornitori_Griglia->Edit1, fornitori, "*", "", {"Fioristi", "Marmi d'Italia", "Marmisti"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Several cases share one box, so it is emptied first to keep the previous case's text out
        // of the next filter.
        c.box->clear();
        type(*c.box, c.text);
        EXPECT_EQ(c.query->filter(), c.filter);
        EXPECT_EQ(column(*c.query, "Descrizione"), c.rows);
    }
}

TEST_F(Categories, NewCustomerCategoryIsWhiteAndKeepsTheChosenColour) {
    frmCategorieClienti_Griglia->show();
    // Leaves a filter on the list that a new, still unnamed category would not match. The action
    // below checks that inserting has removed it.
    type(frmCategorieClienti_Griglia->Edit1, "Priv");
    onCustomerEditor([this](TfrmCategorieClienti& card) {
        // The new row is already in the table while the card is open: three seeded rows plus one.
        // Giving up the insertion therefore has to take that row away again.
        EXPECT_EQ(customerCategories().size(), 4u);
        EXPECT_EQ(form_DB->TableCategoriaClienti.filter(), "");
        EXPECT_EQ(card.ColorBox1.selected(), ui::clWhite);
        EXPECT_TRUE(card.ToolBar1.spdAnnulla.visible());
        type(card.DBEdit2, "Enti");
        // Pure blue, so the value expected in the table is 255 * 65536 = 16711680, in place of the
        // white that the card proposed.
        card.ColorBox1.userChoose(ui::rgb(0, 0, 255));
        click(card.ToolBar1.spdIndietro);
    });
    click(frmCategorieClienti_Griglia->ToolBar1.spdInserisci);
    EXPECT_FALSE(frmCategorieClienti->visible());
    EXPECT_EQ(stored("select * from ClientiCategoria where Descrizione = 'Enti'", "ColoreCategoria"),
              (std::vector<std::string>{"16711680"}));
}

TEST_F(Categories, TheEditorOpensOnTheCategorysColourAndSavesOnlyChanges) {
    frmCategorieClienti_Griglia->show();
    struct Case {
        const char* category;
        ui::Color shown;
        std::function<void(TfrmCategorieClienti&)> step;
        const char* stored;
    };
    // White is shown for Privati, which has no colour, yet closing the card untouched must leave
    // the column null, read back here as an empty string. Agenzie comes twice and the order
    // counts: the last case stores yellow, 255 + 255 * 256 = 65535, so the one expecting red has
    // to run before it.
    const Case cases[] = {
        {"Agenzie", ui::clRed, [](TfrmCategorieClienti&) {}, "255"},
        {"Privati", ui::clWhite, [](TfrmCategorieClienti&) {}, ""},
        // Black is a colour of its own, not "none": an edit of the name keeps it.
        {"Agenzie d'Onoranze", ui::clBlack, [](TfrmCategorieClienti& c) { type(c.DBEdit2, " srl"); }, "0"},
        {"Agenzie", ui::clRed, [](TfrmCategorieClienti& c) { c.ColorBox1.userChoose(ui::rgb(255, 255, 0)); },
         "65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        ASSERT_TRUE(form_DB->TableCategoriaClienti.locate("Descrizione", db::Value(c.category)));
        // The Id is taken before the card opens because one of the steps changes the description,
        // after which the row could no longer be found by its old name.
        const std::string id = form_DB->TableCategoriaClienti.fieldByName("Id").asString();
        frmCategorieClienti->modified = true;  // left over from an earlier opener
        onCustomerEditor([&](TfrmCategorieClienti& card) {
            EXPECT_EQ(card.ColorBox1.selected(), c.shown);
            EXPECT_FALSE(card.modified);
            c.step(card);
            click(card.ToolBar1.spdIndietro);
        });
        ui::test::click(frmCategorieClienti_Griglia->ToolBar1.spdAvanti);
        EXPECT_EQ(stored("select * from ClientiCategoria where Id = " + id, "ColoreCategoria"),
                  (std::vector<std::string>{c.stored}));
    }
}

TEST_F(Categories, NewCategoryWithoutADescriptionStaysOpenUntilAnnulla) {
    frmCategorieClienti_Griglia->show();
    frmCategorieFornitori_Griglia->show();
    // Runs the same sequence on either card: Indietro with an empty description gives the message,
    // keeps the card open and puts the focus on the description, then Annulla leaves. The flag
    // comes by reference because the press on Indietro sets it after this function has been
    // entered.
    const auto refuseThenCancel = [this](ui::Form& card, listcard::CardToolBar& tools, ui::DBEdit& descrizione,
                                         bool& failed) {
        EXPECT_EQ(descrizione.text(), "");
        backEnd.expectMessage("Attenzione manca la Descrizione", ui::IDOK, "Messaggio di Errore");
        click(tools.spdIndietro);
        EXPECT_TRUE(card.inModal());
        EXPECT_TRUE(failed);
        EXPECT_EQ(card.activeControl(), &descrizione);
        click(tools.spdAnnulla);
    };
    onCustomerEditor([&](TfrmCategorieClienti& c) {
        refuseThenCancel(c, c.ToolBar1, c.DBEdit2, c.salvataggio.failed);
    });
    click(frmCategorieClienti_Griglia->ToolBar1.spdInserisci);
    onSupplierEditor([&](TfrmCategorieFornitori& c) {
        EXPECT_EQ(supplierCategories().size(), 4u);
        refuseThenCancel(c, c.ToolBar1, c.DBEdit2, c.salvataggio.failed);
    });
    click(frmCategorieFornitori_Griglia->ToolBar1.spdInserisci);
    // Back to the seeded rows: Annulla has removed the unnamed row that each insertion had already
    // stored.
    EXPECT_EQ(customerCategories(), (std::vector<std::string>{"Agenzie", "Agenzie d'Onoranze", "Privati"}));
    EXPECT_EQ(supplierCategories(), (std::vector<std::string>{"Fioristi", "Marmi d'Italia", "Marmisti"}));
}

TEST_F(Categories, NewSupplierCategoryIsSavedByIndietro) {
    frmCategorieFornitori_Griglia->show();
    onSupplierEditor([](TfrmCategorieFornitori& card) {
        type(card.DBEdit2, "Vivai");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmCategorieFornitori_Griglia->ToolBar1.spdInserisci);
    EXPECT_EQ(supplierCategories(), (std::vector<std::string>{"Fioristi", "Marmi d'Italia", "Marmisti", "Vivai"}));
}

TEST_F(Categories, DeletingACustomerCategoryDropsItsColourFromItsCustomersOnly) {
    ASSERT_TRUE(form_DB->TableCategoriaClienti.locate("Descrizione", db::Value("Agenzie")));
    const std::string id = form_DB->TableCategoriaClienti.fieldByName("Id").asString();
    // Both customers have colour 255 but only Rossi has the category's key. Clearing by colour
    // value instead of by key would therefore show up as a change to Bianchi.
    form_DB->Connessione.execute("insert into Clienti (Cognome, Categoria_ID, ColoreCategoria) values ('Rossi', " +
                                 id + ", 255), ('Bianchi', 0, 255)");
    frmCategorieClienti_Griglia->show();
    // The refusal comes first and must change nothing. The second press does not locate the row
    // again, so it also depends on Agenzie having stayed current.
    backEnd.expectMessage(question, ui::IDNO, "Messaggio di avviso");
    click(frmCategorieClienti_Griglia->ToolBar1.spdElimina);
    EXPECT_EQ(customerCategories().size(), 3u);
    EXPECT_EQ(stored("select * from Clienti order by Cognome", "ColoreCategoria"),
              (std::vector<std::string>{"255", "255"}));

    backEnd.expectMessage(question, ui::IDYES, "Messaggio di avviso");
    click(frmCategorieClienti_Griglia->ToolBar1.spdElimina);
    EXPECT_EQ(customerCategories(), (std::vector<std::string>{"Agenzie d'Onoranze", "Privati"}));
    // Bianchi, of no category, keeps its colour; Rossi loses the category that is gone, key and colour.
    EXPECT_EQ(stored("select * from Clienti order by Cognome", "ColoreCategoria"),
              (std::vector<std::string>{"255", ""}));
    EXPECT_EQ(stored("select * from Clienti where Cognome = 'Rossi'", "Categoria_ID"), (std::vector<std::string>{""}));
}

TEST_F(Categories, DeletingASupplierCategoryAsksFirst) {
    frmCategorieFornitori_Griglia->show();
    ASSERT_TRUE(form_DB->TableCategorieFornitori.locate("Descrizione", db::Value("Fioristi")));
    // The key is read from the query's current row, so the locate above has to come first for
    // Flora to belong to Fioristi.
    form_DB->Connessione.execute("insert into Fornitor (Fornitore, Categoria_ID) values ('Flora', " +
                                 form_DB->TableCategorieFornitori.fieldByName("Id").asString() + ")");
    backEnd.expectMessage(question, ui::IDNO, "Messaggio di avviso");
    click(frmCategorieFornitori_Griglia->ToolBar1.spdElimina);
    EXPECT_EQ(supplierCategories().size(), 3u);
    backEnd.expectMessage(question, ui::IDYES, "Messaggio di avviso");
    click(frmCategorieFornitori_Griglia->ToolBar1.spdElimina);
    EXPECT_EQ(supplierCategories(), (std::vector<std::string>{"Marmi d'Italia", "Marmisti"}));
    EXPECT_EQ(stored("select * from Fornitor where Fornitore = 'Flora'", "Categoria_ID"), (std::vector<std::string>{""}));
    // Nothing to ask on an empty list.
    type(frmCategorieFornitori_Griglia->Edit1, "Nessuna");
    // No description begins with "Nessuna", so the list has no row. No message and no editor
    // action is registered for this press or for the Avanti after it: neither is expected to ask
    // or to open a card.
    click(frmCategorieFornitori_Griglia->ToolBar1.spdElimina);
    click(frmCategorieFornitori_Griglia->ToolBar1.spdAvanti);
}

}  // namespace
