// The cemetery areas and the categories of deceased, with their cards, as a user drives them.
#include <gtest/gtest.h>

#include "cemetery/TfrmAreeCimiteroDettaglio.h"
#include "cemetery/TfrmCategorieDefuntiDettaglio.h"
#include "cemetery/TfrmGrigliaAreeCimitero.h"
#include "cemetery/TfrmGrigliaCategorieDefunti.h"
#include "cemetery_forms_fixture.h"

namespace {

using ui::test::click;
using ui::test::type;

// What the two pairs share, so that each case runs on both.
struct Pair {
    // Spliced unquoted into the SQL of storedRows, so it has to be a bare table name.
    const char* table;
    const char* key;
    // Column of Defunti holding the id of this table's row, expected to be emptied when that row
    // is deleted.
    const char* deceasedColumn;
    // The references point at the data module's query and the forms' own controls, so a Pair is
    // usable only while those exist.
    db::Query& query;
    ui::Form& list;
    listcard::ListToolBar& listTools;
    ui::Edit& search;
    ui::Form& card;
    listcard::CardToolBar& cardTools;
    ui::DBEdit& description;
    // Form name by which backEnd.onModal recognises the card.
    const char* cardName;
    const char* question;
};

class AreasAndCategories : public CemeteryFormsTest {
protected:
    // Both tables get the same three descriptions, so one expected list serves both pairs. The
    // doubled apostrophe is SQL escaping: the stored text is Campo d'onore, which exercises the
    // quoting in the search filter.
    AreasAndCategories() {
        fill("insert into AreeCimitero (Descrizione) values ('Campo A'), ('Campo d''onore'), ('Loculi')",
             form_DB->TableAreeCimitero);
        fill("insert into CategoriaDefunti (Descrizione, ColoreCategoria) values ('Campo A', 255), "
             "('Campo d''onore', 65280), ('Loculi', 16711680)",
             form_DB->TableCategoriaDefunti);
    }
    // Dereferences the global form pointers, so it may be called only after the base constructor
    // has created the forms.
    std::vector<Pair> pairs() {
        return {{"AreeCimitero", "Id", "Area_Id", form_DB->TableAreeCimitero, *frmGrigliaAreeCimitero,
                 frmGrigliaAreeCimitero->ToolBar1, frmGrigliaAreeCimitero->Edit1, *frmAreeCimiteroDettaglio,
                 frmAreeCimiteroDettaglio->ToolBar1, frmAreeCimiteroDettaglio->DBEdit1, "frmAreeCimiteroDettaglio",
                 "Sei sicuro di voler eliminare l'Area?"},
                {"CategoriaDefunti", "ID", "Categoria_ID", form_DB->TableCategoriaDefunti,
                 *frmGrigliaCategorieDefunti, frmGrigliaCategorieDefunti->ToolBar1,
                 frmGrigliaCategorieDefunti->Edit1, *frmCategorieDefuntiDettaglio,
                 frmCategorieDefuntiDettaglio->ToolBar1, frmCategorieDefuntiDettaglio->DBEdit1,
                 "frmCategorieDefuntiDettaglio", "Sei sicuro di voler eliminare la Categoria?"}};
    }
    // Reads through a query of its own, so the filter or position of the list's query cannot hide
    // rows from the check.
    std::vector<std::string> storedRows(const Pair& p) {
        return stored(std::string("select * from ") + p.table + " order by Descrizione", "Descrizione");
    }
};

TEST_F(AreasAndCategories, CaptionsHelpAndButtons) {
    EXPECT_EQ(frmGrigliaAreeCimitero->caption(), "Aree Cimitero");
    EXPECT_EQ(frmGrigliaAreeCimitero->helpContext, 200);
    EXPECT_EQ(frmAreeCimiteroDettaglio->caption(), "Aree Cimitero");
    EXPECT_EQ(frmAreeCimiteroDettaglio->helpContext, 200);
    EXPECT_TRUE(frmAreeCimiteroDettaglio->ToolBar1.spdHelp.visible());
    EXPECT_EQ(frmGrigliaCategorieDefunti->caption(), "Categorie defunti");
    EXPECT_EQ(frmCategorieDefuntiDettaglio->caption(), "Categorie defunti");
    EXPECT_FALSE(frmCategorieDefuntiDettaglio->ToolBar1.spdHelp.visible());
    for (Pair& p : pairs()) {
        SCOPED_TRACE(p.table);
        std::vector<std::string> buttons;
        // The captions are compared in child order, and the unchecked cast requires that the tool
        // bar holds nothing but speed buttons.
        for (ui::Control* c : p.listTools.children()) buttons.push_back(static_cast<ui::SpeedButton*>(c)->caption());
        EXPECT_EQ(buttons,
                  (std::vector<std::string>{"Aiuto", "Ricarica", "Indietro", "Elimina", "Aggiungi", "Avanti"}));
        EXPECT_EQ(p.listTools.spdInserisci.hint, "Inserisce un nuovo Record");
        EXPECT_FALSE(p.cardTools.spdSalva.visible());
        EXPECT_FALSE(p.cardTools.spdAnnulla.visible());
    }
}

TEST_F(AreasAndCategories, SearchKeepsTheRowsBeginningWithTheText) {
    struct Case {
        const char* text;
        // Exact filter text expected: apostrophes in the typed text are doubled and a star is
        // added, so Campo d' becomes 'Campo d''*'. An empty box or a lone star leaves no filter.
        const char* filter;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"campo", "Descrizione like 'campo*'", {"Campo A", "Campo d'onore"}},
        {"Campo d'", "Descrizione like 'Campo d''*'", {"Campo d'onore"}},
        {"x' or '1'='1", "Descrizione like 'x'' or ''1''=''1*'", {}},
        {"*", "", {"Campo A", "Campo d'onore", "Loculi"}},
        {"", "", {"Campo A", "Campo d'onore", "Loculi"}},
    };
    for (Pair& p : pairs()) {
        p.list.show();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.table) + " " + c.text);
            // The box is emptied so that a case does not start from the text of the previous one.
            p.search.clear();
            type(p.search, c.text);
            EXPECT_EQ(p.query.filter(), c.filter);
            EXPECT_EQ(column(p.query, "Descrizione"), c.rows);
        }
        // Nothing to open or to delete on an empty list.
        type(p.search, "Nessuno");
        // No row matches Nessuno, so both buttons have to end quietly; deleting would otherwise
        // put its question among the shown messages.
        click(p.listTools.spdAvanti);
        click(p.listTools.spdElimina);
        EXPECT_TRUE(backEnd.shownMessages().empty());
        p.list.close();
    }
}

TEST_F(AreasAndCategories, AggiungiWithoutTypingIsRefusedAndAnnullaRemovesTheRow) {
    for (Pair& p : pairs()) {
        SCOPED_TRACE(p.table);
        p.list.show();
        backEnd.onModal(p.cardName, [&](ui::Form& card) {
            // The new row is already stored while its card is open: the three rows of the fixture
            // plus a blank one. That is why leaving needs either a description or Annulla, which
            // deletes the row.
            EXPECT_EQ(storedRows(p).size(), 4u);
            EXPECT_TRUE(p.cardTools.spdAnnulla.visible());
            EXPECT_EQ(p.description.text(), "");
            backEnd.expectMessage("Attenzione manca la Descrizione", ui::IDOK, "Messaggio di Errore");
            click(p.cardTools.spdIndietro);
            EXPECT_TRUE(card.inModal());
            EXPECT_EQ(card.activeControl(), &p.description);
            click(p.cardTools.spdAnnulla);
        });
        // The modal card runs inside this click, so its script has to be registered first.
        click(p.listTools.spdInserisci);
        EXPECT_FALSE(p.cardTools.spdAnnulla.visible());
        EXPECT_EQ(storedRows(p), (std::vector<std::string>{"Campo A", "Campo d'onore", "Loculi"}));
        p.list.close();
    }
}

TEST_F(AreasAndCategories, AggiungiThenTypingSavesTheNewRow) {
    for (Pair& p : pairs()) {
        SCOPED_TRACE(p.table);
        p.list.show();
        // Leaves a filter on the list that would hide Ossario; the script checks that adding has
        // lifted it before the new description is typed.
        type(p.search, "Lo");
        backEnd.onModal(p.cardName, [&](ui::Form&) {
            EXPECT_EQ(p.query.filter(), "");
            type(p.description, "Ossario");
            click(p.cardTools.spdIndietro);
        });
        click(p.listTools.spdInserisci);
        EXPECT_EQ(storedRows(p), (std::vector<std::string>{"Campo A", "Campo d'onore", "Loculi", "Ossario"}));
        p.list.close();
    }
}

TEST_F(AreasAndCategories, EliminaAsksAndClearsTheRowFromTheDeceasedThatNamedIt) {
    // The ids are assigned by the database, so they are read back to link the deceased to both
    // Loculi rows.
    const int area = std::stoi(stored("select Id from AreeCimitero where Descrizione = 'Loculi'", "Id")[0]);
    const int categoria = std::stoi(stored("select ID from CategoriaDefunti where Descrizione = 'Loculi'", "ID")[0]);
    form_DB->Connessione.execute("insert into Defunti (Cognome, Nome, Area_Id, Categoria_ID, ColoreCategoria) values "
                                 "('Rossi', 'Mario', " + std::to_string(area) + ", " + std::to_string(categoria) +
                                 ", 16711680)");
    for (Pair& p : pairs()) {
        SCOPED_TRACE(p.table);
        p.list.show();
        // Elimina works on the query's current row, so the query is moved to Loculi before either
        // answer is given.
        ASSERT_TRUE(p.query.locate("Descrizione", db::Value("Loculi")));
        backEnd.expectMessage(p.question, ui::IDNO, "Messaggio di avviso");
        click(p.listTools.spdElimina);
        EXPECT_EQ(storedRows(p).size(), 3u);
        backEnd.expectMessage(p.question, ui::IDYES, "Messaggio di avviso");
        click(p.listTools.spdElimina);
        EXPECT_EQ(storedRows(p), (std::vector<std::string>{"Campo A", "Campo d'onore"}));
        // A null field reads as an empty string, so one empty entry means that the deceased is
        // still there but no longer points at the deleted row.
        EXPECT_EQ(stored("select * from Defunti", p.deceasedColumn), (std::vector<std::string>{""}));
        p.list.close();
    }
    // The category's colour goes with it.
    EXPECT_EQ(stored("select * from Defunti", "ColoreCategoria"), (std::vector<std::string>{""}));
}

}  // namespace
