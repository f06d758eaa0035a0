// The pieces of the list and card protocol that the registry forms' tests do not reach: the sort rule on odd
// sort texts and picker mode.
#include "shared/list_card.h"

#include <gtest/gtest.h>

#include "data_module_fixture.h"

namespace {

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

class Picker : public DataModuleTest {
protected:
    struct List : ui::Form {
        explicit List(ui::Application& app) : ui::Form(app, "frmGrigliaProva") {
            ToolBar1.spdAvanti.onClick = [this] { listcard::pick(*this, form_DB->Table5, scelta); };
        }
        void reset(bool picking) {
            listcard::resetForPicking(form_DB->Table5, {{&Edit1, "Banca"}}, picking,
                                      {&ToolBar1.spdInserisci, &ToolBar1.spdElimina});
        }
        listcard::ListToolBar ToolBar1{this};
        ui::Edit Edit1{this, "Edit1"};
        bool scelta = false;
    };
    Picker() {
        app.createForm(list);
        form_DB->Table5.open();
    }
    List* list = nullptr;
};

TEST_F(Picker, AvantiChoosesTheCurrentRowOnlyWhenThereIsOne) {
    for (bool withRows : {false, true}) {
        if (withRows) {
            form_DB->Connessione.execute("insert into Bank (Banca, Annullato) values ('Scelta', false)");
            form_DB->Table5.requery();
        }
        list->scelta = !withRows;
        backEnd.onModal("frmGrigliaProva", [this](ui::Form&) { ui::test::click(list->ToolBar1.spdAvanti); });
        list->showModal();
        EXPECT_EQ(list->scelta, withRows);
        EXPECT_FALSE(list->visible());
    }
    EXPECT_EQ(form_DB->Table5.fieldByName("Banca").asString(), "Scelta");
}

TEST_F(Picker, ResetEmptiesTheSearchAndKeepsOnlyThePickingButtons) {
    list->Edit1.setText("Sce");
    form_DB->Table5.setFilter("Banca like 'Sce*'");
    list->reset(true);
    EXPECT_EQ(list->Edit1.text(), "");
    EXPECT_EQ(form_DB->Table5.filter(), "");
    EXPECT_FALSE(list->ToolBar1.spdInserisci.enabled());
    EXPECT_FALSE(list->ToolBar1.spdElimina.enabled());
    EXPECT_TRUE(list->ToolBar1.spdAvanti.enabled());
    list->reset(false);
    EXPECT_TRUE(list->ToolBar1.spdInserisci.enabled());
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
        link.changed = 0;
        listcard::applyPrefixFilter(form_DB->Table5, {{&banca, "Banca"}, {&iban, "Iban"}});
        EXPECT_EQ(link.changed, 1);
        EXPECT_EQ(form_DB->Table5.filter(), s.filter);
        EXPECT_EQ(form_DB->Table5.recordCount(), s.rows);
    }
}

}  // namespace
