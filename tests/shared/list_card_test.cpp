// The pieces of the list and card protocol that the registry forms' tests do not reach: the sort rule on odd
// sort texts, the launcher's opening, a refused delete, Annulla after a refused save, a card's own store and drop,
// the layout reset, the rows' painting.
#include "shared/list_card.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "data_module_fixture.h"
#include "platform/ui/test_back_end.h"
#include "platform/ui/test_db.h"
#include "shared/grid_layouts.h"
#include "shared/record_persistence.h"

namespace {

// A text ending in exactly ASC turns to DESC and the others here to ASC; the column named before
// it plays no part, nor does an earlier DESC in a longer sort. Lower-case asc does not count, and
// a text shorter than three characters, such as AS, must not be read past its start.
TEST(ListCardSort, TheDirectionFollowsTheLastThreeCharacters) {
    struct Case {
        const char* current;
        const char* expected;
    } cases[] = {
        {"", "Iban ASC"},
        {"Banca ASC", "Iban DESC"},
        {"Banca DESC", "Iban ASC"},
        {"Comune DESC, Banca ASC", "Iban DESC"},
        {"Banca asc", "Iban ASC"},
        {"AS", "Iban ASC"},
    };
    for (const Case& c : cases) EXPECT_EQ(listcard::toggledSort(c.current, "Iban"), c.expected) << c.current;
}

}  // namespace

namespace {

using ui::test::click;

// A list and card over the banks, declared as every registry declares its own.
class Protocol : public DataModuleTest {
protected:
    // Members are built in the order written, so salvataggio comes last: it takes references to
    // the tool bar and the panel, which must exist by then.
    struct Card : ui::Form {
        explicit Card(ui::Application& app) : ui::Form(app, "frmSchedaProva") {}
        listcard::CardToolBar ToolBar1{this};
        ui::Panel Panel1{this, "Panel1"};
        ui::DBEdit DBEdit1{&Panel1, "DBEdit1", &form_DB->Source5, "Banca"};
        listcard::CardSaving salvataggio{*this, ToolBar1, {.query = form_DB->Table5, .body = &Panel1}};
    };
    struct List : ui::Form {
        explicit List(ui::Application& app) : ui::Form(app, "frmListaProva") {}
        listcard::ListToolBar ToolBar1{this};
        ui::Edit Edit1{this, "Edit1"};
        ui::DBGrid DBGrid1{this, "DBGrid1", &form_DB->Source5};
        // The card is given as a function because the list is created before it, so the pointer
        // has to be read when it is needed. alongWithDelete writes to another table, so a test can
        // see whether that write outlived the delete.
        listcard::ListProtocol lista{*this,
                                     &ToolBar1,
                                     DBGrid1,
                                     {.query = form_DB->Table5,
                                      .card = [] { return card ? &card->salvataggio : nullptr; },
                                      .search = {{&Edit1, "Banca"}},
                                      .deleteQuestion = "Eliminare?",
                                      .alongWithDelete =
                                          [] { form_DB->Connessione.execute("update Clienti set Note = 'scritta'"); },
                                      .closedFilter = "Annullato = 0"}};
    };
    // createForm fills the static pointers, the list first and the card second. The rows go in
    // before Table5 is opened, so the opened query already holds the three banks.
    Protocol() {
        app.createForm(list);
        app.createForm(card);
        form_DB->Connessione.execute(
            "insert into Bank (Banca, Annullato) values ('Alba', false), ('Bra', false), ('Chiusa', true)");
        form_DB->Connessione.execute("insert into Clienti (Cliente, Note) values ('Rossi', 'prima')");
        form_DB->Table5.open();
    }
    // Static because the lambdas in List's options capture nothing and still have to reach the
    // card.
    static inline Card* card = nullptr;
    static inline List* list = nullptr;
};

TEST_F(Protocol, TheLauncherShowsTheListUnfilteredAndLeavesTheQueryOnItsClosedFilter) {
    // A leftover search text and filter, both of which the launcher has to clear before the list
    // appears.
    list->Edit1.setText("Al");
    form_DB->Table5.setFilter("Annullato = 0");
    // The handler must be registered before open(), since it runs while the list is modal and is
    // what closes it.
    backEnd.onModal("frmListaProva", [this](ui::Form& f) {
        EXPECT_EQ(list->Edit1.text(), "");
        EXPECT_EQ(form_DB->Table5.filter(), "");
        ui::test::type(list->Edit1, "B");
        EXPECT_EQ(form_DB->Table5.filter(), "Banca like 'B*'");
        f.close();
    });
    // Once the list has closed, the box is empty again and the query is on closedFilter, not on
    // the search typed inside.
    list->lista.open();
    EXPECT_EQ(list->Edit1.text(), "");
    EXPECT_EQ(form_DB->Table5.filter(), "Annullato = 0");
}

TEST_F(Protocol, ADeleteTheArchiveRefusesUndoesTheWritesThatGoWithIt) {
    // The trigger makes SQLite abort a delete on Bank with this text, while writes to other tables
    // still succeed.
    sqlite3_exec(form_DB->Connessione.handle(),
                 "create trigger nessuna before delete on Bank begin select raise(abort, 'banca in uso'); end",
                 nullptr, nullptr, nullptr);
    // Two messages are expected: the question, answered yes, and then the archive's own refusal.
    backEnd.expectMessage("Eliminare?", ui::IDYES, "Messaggio di avviso");
    backEnd.expectMessage("banca in uso");
    list->show();
    click(list->ToolBar1.spdElimina);
    db::Query clienti(&form_DB->Connessione);
    clienti.sql.setText("select Note from Clienti");
    clienti.open();
    // Finding prima means that the update that goes with the delete did not survive its refusal,
    // and depth 0 that no transaction stays open.
    EXPECT_EQ(clienti.fieldByName("Note").asString(), "prima");
    EXPECT_EQ(form_DB->Connessione.transactionDepth(), 0);
}

TEST_F(Protocol, AnnullaDropsAFreshRowEvenAfterTheArchiveRefusedItsSave) {
    // With three different names the index can be created; typing Alba on the fresh row then makes
    // its save fail.
    form_DB->Connessione.execute("create unique index BancaUnica on Bank (Banca)");
    backEnd.onModal("frmSchedaProva", [this](ui::Form&) {
        ui::test::type(card->DBEdit1, "Alba");
        backEnd.expectMessage("Il record non è stato salvato:\nUNIQUE constraint failed: Bank.Banca", ui::IDOK,
                              "Messaggio di errore");
        // Going back tries to save. The refusal keeps the card modal with the typed text, so
        // Annulla acts on a row whose save has already failed.
        click(card->ToolBar1.spdIndietro);
        EXPECT_TRUE(card->inModal());
        EXPECT_EQ(card->DBEdit1.text(), "Alba");
        click(card->ToolBar1.spdAnnulla);
    });
    list->show();
    click(list->ToolBar1.spdInserisci);
    EXPECT_FALSE(card->visible());
    db::Query banks(&form_DB->Connessione);
    banks.sql.setText("select count(*) as n from Bank");
    banks.open();
    // The three banks of the fixture: the fresh row is gone, and Browse shows that no edit is
    // pending.
    EXPECT_EQ(banks.fieldByName("n").asInteger(), 3);
    EXPECT_EQ(form_DB->Table5.state(), db::DataSetState::Browse);
}

// Annulla takes the fresh row and what goes with it in one write: a refused delete undoes the other writes.
class CancelWithRows : public DataModuleTest {
protected:
    struct Card : ui::Form {
        explicit Card(ui::Application& app) : ui::Form(app, "frmSchedaProva") {}
        listcard::CardToolBar ToolBar1{this};
        ui::Panel Panel1{this, "Panel1"};
        ui::DBEdit DBEdit1{&Panel1, "DBEdit1", &form_DB->Source5, "Banca"};
        // onCancel writes to Clienti, so the note tells afterwards whether that write was kept or
        // undone.
        listcard::CardSaving salvataggio{
            *this, ToolBar1,
            {.query = form_DB->Table5,
             .body = &Panel1,
             .onCancel = [] { form_DB->Connessione.execute("update Clienti set Note = 'tolta'"); }}};
    };
    CancelWithRows() {
        app.createForm(card);
        form_DB->Connessione.execute("insert into Clienti (Cliente, Note) values ('Rossi', 'prima')");
        form_DB->Table5.open();
    }
    static inline Card* card = nullptr;
};

TEST_F(CancelWithRows, ARefusedDeleteOfTheFreshRowKeepsWhatWentWithIt) {
    // The row is in the archive before the card opens, so Annulla has to delete it there, and that
    // is what the trigger refuses.
    ASSERT_TRUE(listcard::insertRow(form_DB->Table5, "Id", {}));
    sqlite3_exec(form_DB->Connessione.handle(),
                 "create trigger nessuna before delete on Bank begin select raise(abort, 'banca in uso'); end",
                 nullptr, nullptr, nullptr);
    backEnd.expectMessage("banca in uso");
    backEnd.onModal("frmSchedaProva", [this](ui::Form& f) {
        click(card->ToolBar1.spdAnnulla);
        f.close();
    });
    card->salvataggio.showOnNewRow();
    db::Query clienti(&form_DB->Connessione);
    clienti.sql.setText("select Note from Clienti");
    clienti.open();
    EXPECT_EQ(clienti.fieldByName("Note").asString(), "prima");
    EXPECT_EQ(form_DB->Connessione.transactionDepth(), 0);
}

// A document editor's frame: leaving the first page saves; while that save is refused the other pages show nothing,
// and what the editor itself keeps hidden stays hidden when they come back.
class DocumentFrame : public DataModuleTest {
protected:
    struct Editor : ui::Form {
        explicit Editor(ui::Application& app) : ui::Form(app, "frmDocumentoProva") {}
        listcard::CardToolBar ToolBar1{this};
        ui::PageControl PageControl1{this, "PageControl1"};
        ui::TabSheet TabSheet1{&PageControl1, "TabSheet1", "Testata"};
        ui::TabSheet TabSheet2{&PageControl1, "TabSheet2", "Righe"};
        ui::DBEdit DBEdit1{&TabSheet1, "DBEdit1", &form_DB->Source5, "Banca"};
        ui::GroupBox GroupBox2{&TabSheet2, "GroupBox2"};
        ui::Button Button1{&TabSheet2, "Button1", "Nascosto"};
        // The check decides whether a save goes ahead: on an empty bank it reports, returns to the
        // first page and answers false. pages and firstPage tell the saver which pages to hide
        // while the save is refused.
        listcard::CardSaving salvataggio{*this,
                                         ToolBar1,
                                         {.query = form_DB->Table5,
                                          .body = &PageControl1,
                                          .check =
                                              [this] {
                                                  if (!DBEdit1.text().empty()) return true;
                                                  application().messageBox("Manca la banca", "Messaggio di errore",
                                                                           ui::MB_OK);
                                                  PageControl1.setActivePage(&TabSheet1);
                                                  return false;
                                              },
                                          .pages = &PageControl1,
                                          .firstPage = &TabSheet1}};
    };
    DocumentFrame() {
        app.createForm(editor);
        // The bank starts null, so check would refuse a save at once; the first page change passes
        // because nothing was edited.
        form_DB->Connessione.execute("insert into Bank (Banca, Annullato) values (null, false)");
        form_DB->Table5.open();
        // Hidden by the editor and not by a refused save; it must stay so when the second page's
        // controls come back.
        editor->Button1.setVisible(false);
    }
    static inline Editor* editor = nullptr;
};

TEST_F(DocumentFrame, ARefusedSaveOnLeavingTheFirstPageHidesTheOtherPages) {
    backEnd.onModal("frmDocumentoProva", [this](ui::Form&) {
        Editor& e = *editor;
        e.PageControl1.userSelect(e.TabSheet2);  // nothing changed: nothing saved, nothing hidden
        EXPECT_TRUE(e.GroupBox2.visible());
        e.PageControl1.userSelect(e.TabSheet1);
        // Typing a space and deleting it marks the card as changed while the text stays empty,
        // which makes the page change attempt a save that check refuses.
        ui::test::type(e.DBEdit1, " ");
        ui::test::pressKey(e.DBEdit1, ui::Key::Backspace);
        backEnd.expectMessage("Manca la banca", ui::IDOK, "Messaggio di errore");
        e.PageControl1.userSelect(e.TabSheet2);
        EXPECT_TRUE(e.salvataggio.failed);
        EXPECT_FALSE(e.GroupBox2.visible());
        ui::test::type(e.DBEdit1, "Alba");
        e.PageControl1.userSelect(e.TabSheet2);
        EXPECT_FALSE(e.salvataggio.failed);
        EXPECT_FALSE(e.modified);
        // The saver restores what it hid: the group box shows again and the button, hidden
        // beforehand, does not.
        EXPECT_TRUE(e.GroupBox2.visible());
        EXPECT_FALSE(e.Button1.visible());
        e.close();
    });
    editor->salvataggio.show();
    db::Query banks(&form_DB->Connessione);
    banks.sql.setText("select Banca from Bank");
    banks.open();
    EXPECT_EQ(banks.fieldByName("Banca").asString(), "Alba");
}

// A card that stores and drops its row its own way, as a document's line editor does: the store's writes are one
// transaction, undone before the refusal's follow-up runs; a drop that cannot be done keeps the card open.
class OwnStoreAndDrop : public DataModuleTest {
protected:
    struct Card : ui::Form {
        explicit Card(ui::Application& app) : ui::Form(app, "frmSchedaProva") {}
        listcard::CardToolBar ToolBar1{this};
        ui::Panel Panel1{this, "Panel1"};
        ui::DBEdit DBEdit1{&Panel1, "DBEdit1", &form_DB->Source5, "Banca"};
        // These two flags decide how post and drop answer, so one card can play the refused and
        // the accepted case in turn.
        bool stores = false;
        bool drops = false;
        std::vector<std::string> steps;
        listcard::CardSaving salvataggio{
            *this, ToolBar1,
            {.query = form_DB->Table5,
             .body = &Panel1,
             .post =
                 [this] {
                     // The other table is written before the outcome is known; with stores false
                     // the short circuit skips SalvaRecord and the answer is false, so this write
                     // is the one to be undone.
                     form_DB->Connessione.execute("update Clienti set Note = 'scritta'");
                     return stores && SalvaRecord(form_DB->Table5, "Id");
                 },
             .afterSave = [this] { steps.push_back("salvata"); },
             .afterRefusal =
                 [this] {
                     // Records the note and the transaction depth as the follow-up finds them:
                     // prima and 0 mean the rollback was over before it ran.
                     steps.push_back("rifiutata " + note() + " " +
                                     std::to_string(form_DB->Connessione.transactionDepth()));
                 },
             .drop =
                 [this] {
                     steps.push_back("scartata");
                     return drops;
                 }}};
    };
    OwnStoreAndDrop() {
        app.createForm(card);
        form_DB->Connessione.execute("insert into Clienti (Cliente, Note) values ('Rossi', 'prima')");
        form_DB->Table5.open();
    }
    // Gives the first field of the first row through a fresh query, so it sees what the archive
    // holds and not the card's pending edit.
    static std::string stored(const std::string& sql) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(sql);
        q.open();
        return q.fields(0).asString();
    }
    static std::string note() { return stored("select Note from Clienti"); }
    static inline Card* card = nullptr;
};

TEST_F(OwnStoreAndDrop, ARefusedStoreIsUndoneBeforeItsFollowUpAndADropDecidesWhetherTheCardCloses) {
    ASSERT_TRUE(listcard::insertRow(form_DB->Table5, "Id", {}));
    backEnd.onModal("frmSchedaProva", [this](ui::Form&) {
        ui::test::type(card->DBEdit1, "Alba");
        click(card->ToolBar1.spdIndietro);
        EXPECT_TRUE(card->inModal());
        EXPECT_TRUE(card->salvataggio.failed);
        click(card->ToolBar1.spdAnnulla);  // the drop cannot be done: the card stays on what was typed
        EXPECT_TRUE(card->inModal());
        EXPECT_EQ(card->DBEdit1.text(), "Alba");
        card->stores = true;
        // The text is added to what is there: Alba becomes Albana, the name stored in the end.
        ui::test::type(card->DBEdit1, "na");
        click(card->ToolBar1.spdIndietro);
    });
    card->salvataggio.showOnNewRow();
    EXPECT_FALSE(card->visible());
    // One refusal, one drop that was declined and one save, in that order; afterSave did not run
    // for the refused attempt.
    EXPECT_EQ(card->steps, (std::vector<std::string>{"rifiutata prima 0", "scartata", "salvata"}));
    EXPECT_EQ(note(), "scritta");
    EXPECT_EQ(stored("select Banca from Bank"), "Albana");

    // A drop that is done closes the card, the row left to the drop (nothing deleted by the frame).
    card->drops = true;
    backEnd.onModal("frmSchedaProva", [this](ui::Form&) { click(card->ToolBar1.spdAnnulla); });
    card->salvataggio.showOnNewRow();
    EXPECT_FALSE(card->visible());
    // The saved bank is still there although the card closed through Annulla: drop only recorded
    // its step and answered true.
    EXPECT_EQ(stored("select count(*) from Bank"), "1");
}

TEST(LayoutMenuReset, OnlyTheArticleListColoursItsStockColumnAsAtStart) {
    // The layout name decides: Form2_Griglia colours Giacenza on a reset, frmClienti_Griglia does
    // not, though the grids have the same columns.
    for (auto [layout, coloured] : {std::pair{"Form2_Griglia", true}, {"frmClienti_Griglia", false}}) {
        SCOPED_TRACE(layout);
        // Back end, application and archive are made anew for each layout, so the second finds no
        // layout or row left by the first.
        ui::test::TestBackEnd backEnd;
        ui::Application app{backEnd};
        testing_support::ArchiveFixture archive;
        app.createForm(form_DB);
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
        form_DB->TableGriglie.open();
        ui::Form list(app, "frmListaProva");
        ui::DBGrid grid(&list, "DBGrid1");
        grid.addColumn("Descrizione");
        grid.addColumn("Giacenza");
        listcard::LayoutMenu menu(&list, grid, layout);
        // Loaded without colouring, so a colour found later can come from the reset alone.
        CaricaGriglia(layout, grid, form_DB->TableGriglie, false, false, NomeComputerLocale);  // a stored layout
        click(menu.ResetGriglia1);
        EXPECT_EQ(grid.column(1).color == ui::clWindow, !coloured);
        EXPECT_EQ(grid.column(0).color, ui::clWindow);
    }
}

}  // namespace

namespace {

// Counts what the rows' viewers hear.
class Changes : public db::DataLink {
public:
    int changed = 0;
    void dataSetChanged() override { ++changed; }
};

class Search : public DataModuleTest {
protected:
    Search() {
        form_DB->Connessione.execute("insert into Bank (Banca, Iban, Annullato) values ('Banca Rossi', 'IT01', false)");
        form_DB->Connessione.execute("insert into Bank (Banca, Iban, Annullato) values ('Banca Verdi', 'IT02', false)");
        form_DB->Table5.open();
        link.setDataSource(&form_DB->Source5);
    }
    ui::Form form{app, "frmRicerca"};
    ui::Edit banca{&form, "Edit1"}, iban{&form, "Edit2"};
    Changes link;
};

// Each keystroke puts its filter in the place of the last one: the rows are made again once, whatever was there.
TEST_F(Search, EachKeystrokeChangesTheFilterOnce) {
    // Each step after the first starts from the filter the previous one left. Matching ignores
    // case, an asterisk alone gives no condition, and empty boxes remove the filter altogether.
    const struct {
        const char* banca;
        const char* iban;
        const char* filter;
        int rows;
    } steps[] = {
        {"banca", "", "Banca like 'banca*'", 2},
        {"banca r", "", "Banca like 'banca r*'", 1},
        {"banca r", "IT0", "Banca like 'banca r*' and Iban like 'IT0*'", 1},
        {"*", "it02", "Iban like 'it02*'", 1},
        {"", "", "", 2},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.filter);
        banca.setText(s.banca);
        iban.setText(s.iban);
        // Reset after the texts are set, so the count covers applyPrefixFilter alone. Clearing the
        // old filter and then setting the new one as two changes would count 2.
        link.changed = 0;
        listcard::applyPrefixFilter(form_DB->Table5, {{&banca, "Banca"}, {&iban, "Iban"}});
        EXPECT_EQ(link.changed, 1);
        EXPECT_EQ(form_DB->Table5.filter(), s.filter);
        EXPECT_EQ(form_DB->Table5.recordCount(), s.rows);
    }
}

// A list whose own search reads its box and lookups: a refused text is told with the list's icon, its box takes
// the focus and the filter stays; a lookup declared with its list and width searches on a choice, on Backspace
// (emptied) and on Enter, unless it is declared not to search on Enter.
class OwnSearch : public DataModuleTest {
protected:
    struct List : ui::Form {
        explicit List(ui::Application& app) : ui::Form(app, "frmRicercaPropria") {}
        ui::Edit Edit1{this, "Edit1"};
        ui::DBLookupComboBox DBLookupComboBox1{this, "DBLookupComboBox1"};
        ui::DBLookupComboBox DBLookupComboBox2{this, "DBLookupComboBox2"};
        ui::DBGrid DBGrid1{this, "DBGrid1", &form_DB->Source5};
        // The list has no tool bar, hence nullptr. The two lookups differ in that the second does
        // not search on Enter; checkedSearch builds the filter or, for a text with anything but
        // digits, gives the message and the box to focus.
        listcard::ListProtocol lista{
            *this,
            nullptr,
            DBGrid1,
            {.query = form_DB->Table5,
             .searchLookups = {{.box = &DBLookupComboBox1, .source = &form_DB->SourceModPaga,
                                .listField = "Descrizione", .width = 222},
                               {.box = &DBLookupComboBox2, .source = &form_DB->SourceModPaga,
                                .listField = "Descrizione", .enterSearches = false}},
             .checkedSearch =
                 [this] {
                     const std::string& da = Edit1.text();
                     if (da.find_first_not_of("0123456789") != std::string::npos)
                         return listcard::SearchCheck{.refusal = "Numero non valido", .refused = &Edit1};
                     // An empty box adds no condition, and a lookup is joined with "and" where
                     // something comes before it: 2 with key 1 gives Id >= 2 and Id = 1.
                     std::string filter = da.empty() ? "" : "Id >= " + da;
                     for (ui::DBLookupComboBox* box : {&DBLookupComboBox1, &DBLookupComboBox2})
                         if (!box->text().empty())
                             filter += (filter.empty() ? "Id = " : " and Id = ") +
                                       std::to_string(box->keyValue().asInteger());
                     return listcard::SearchCheck{.filter = filter};
                 },
             .refusalIcon = ui::MB_ICONERROR}};
    };
    OwnSearch() {
        app.createForm(list);
        form_DB->Connessione.execute(
            "insert into Bank (Banca, Annullato) values ('Alba', false), ('Bra', false), ('Cuneo', false)");
        // Ids 1 and 2 are given outright because a lookup's key also selects a bank by Id here: 1
        // is Alba, 2 is Bra.
        form_DB->Connessione.execute(
            "insert into ModPagamento (Id, Descrizione) values (1, 'Contanti'), (2, 'Bonifico')");
        form_DB->Table5.open();
        form_DB->TableModPaga.open();
        list->show();
    }
    std::vector<std::string> shown() {
        std::vector<std::string> banks;
        db::Query& q = form_DB->Table5;
        for (q.first(); !q.eof(); q.next()) banks.push_back(q.fieldByName("Banca").asString());
        return banks;
    }
    static inline List* list = nullptr;
};

TEST_F(OwnSearch, ARefusedBoxIsToldAndFocusedAndTheLookupsSearchAsDeclared) {
    using ui::test::pressKey;
    List& l = *list;
    // Sorted by description, not by Id: Bonifico has Id 2 and comes first.
    EXPECT_EQ(l.DBLookupComboBox1.listItems(), (std::vector<std::string>{"Bonifico", "Contanti"}));
    EXPECT_EQ(l.DBLookupComboBox1.bounds.width, 222);

    l.Edit1.setText("2");
    l.lista.search();
    EXPECT_EQ(shown(), (std::vector<std::string>{"Bra", "Cuneo"}));
    l.Edit1.setText("2 or 1=1");
    // Moves the focus away first, so that finding it on Edit1 later is the work of the refused
    // search.
    l.DBLookupComboBox2.setFocus();
    backEnd.expectMessage("Numero non valido", ui::IDOK, "Messaggio di errore");
    l.lista.search();
    EXPECT_EQ(backEnd.shownMessages().back().flags, ui::MB_OK | ui::MB_ICONERROR);
    EXPECT_EQ(l.activeControl(), &l.Edit1);
    EXPECT_EQ(form_DB->Table5.filter(), "Id >= 2");

    l.Edit1.setText("");
    ui::test::choose(l.DBLookupComboBox1, "Contanti");
    EXPECT_EQ(shown(), (std::vector<std::string>{"Alba"}));
    l.Edit1.setText("2");
    // Enter searches with both conditions, Id >= 2 and Id = 1, which no row meets.
    pressKey(l.DBLookupComboBox1, ui::Key::Enter);
    EXPECT_EQ(shown(), (std::vector<std::string>{}));
    pressKey(l.DBLookupComboBox1, ui::Key::Backspace);
    EXPECT_EQ(l.DBLookupComboBox1.text(), "");
    EXPECT_EQ(shown(), (std::vector<std::string>{"Bra", "Cuneo"}));
    // The second lookup searches on a choice and on Delete, not on Enter.
    ui::test::choose(l.DBLookupComboBox2, "Bonifico");
    EXPECT_EQ(shown(), (std::vector<std::string>{"Bra"}));
    l.Edit1.setText("3");
    // A search here would ask for Id >= 3 and Id = 2 and show nothing; Bra still in the list
    // proves that Enter did not search.
    pressKey(l.DBLookupComboBox2, ui::Key::Enter);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Bra"}));
    // Delete empties the lookup and searches, which leaves Id >= 3 alone: Cuneo.
    pressKey(l.DBLookupComboBox2, ui::Key::Delete);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Cuneo"}));
}

}  // namespace

namespace {

// A grid's rows painted from their own row: marked rows on the colour, the others white (or, for a row the
// function leaves alone, the column's own colour); the text always black.
class RowPainting : public DataModuleTest {};

TEST_F(RowPainting, EachRowTakesItsColourFromItsOwnValues) {
    form_DB->Connessione.execute("insert into Bank (Banca, Annullato) values ('Banca Aperta', false)");
    form_DB->Connessione.execute("insert into Bank (Banca, Annullato) values ('Banca Chiusa', true)");
    db::Query banche(&form_DB->Connessione);
    banche.sql.setText("select Banca, Annullato from Bank order by Banca");
    banche.open();
    ASSERT_EQ(banche.recordCount(), 2);
    db::DataSource righe(&banche);
    ui::Form form(app, "frmColori");
    ui::DBGrid grid(&form, "DBGrid1", &righe);
    // The column's own yellow background and red text differ from the white and black that the
    // painting sets, so the checks can tell the two apart.
    grid.addColumn("Banca").color = ui::clYellow;
    grid.column(0).font.color = ui::clRed;

    // Marks rows whose Annullato equals the value passed, here false: the open bank turns red and
    // the cancelled one white, not the column's yellow.
    listcard::paintRowsWhen(grid, banche, "Annullato", false, ui::clRed);
    banche.first();
    EXPECT_EQ(grid.cellStyle(0).background, ui::clRed);
    EXPECT_EQ(grid.cellStyle(0).font.color, ui::clBlack);
    banche.next();
    EXPECT_EQ(grid.cellStyle(0).background, ui::clWhite);

    // The second painter takes the place of the first. It returns no colour for the open bank,
    // which falls back to yellow; the query is still on the cancelled one, so aqua is checked
    // first.
    listcard::paintRows(grid, [&banche]() -> std::optional<ui::Color> {
        if (banche.fieldByName("Annullato").asBoolean()) return ui::clAqua;
        return std::nullopt;
    });
    EXPECT_EQ(grid.cellStyle(0).background, ui::clAqua);
    banche.first();
    EXPECT_EQ(grid.cellStyle(0).background, ui::clYellow);
    EXPECT_EQ(grid.cellStyle(0).font.color, ui::clBlack);
}

}  // namespace
