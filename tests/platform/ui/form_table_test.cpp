// The form table: parts joined in creation order, forms created by name in that order, globals let go at the end.
#include "platform/ui/form_table.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ui/controls.h"
#include "platform/ui/test_back_end.h"

namespace {

using namespace ui;

struct Main : Form {
    explicit Main(Application& app) : Form(app, "Form1") {}
};
struct List : Form {
    explicit List(Application& app) : Form(app, "frmLista") {}
    Panel Panel1{this, "Panel1"};
    Edit Edit1{&Panel1, "Edit1"};
};
struct Card : Form {
    explicit Card(Application& app) : Form(app, "frmScheda") {}
};
// Creating a form fills its variable and the end of its application empties it. The tests share
// these three pointers, so each test lets its applications end before the next one starts.
Main* Form1 = nullptr;
List* frmLista = nullptr;
Card* frmScheda = nullptr;

// Places 1 and 7 leave room for the 3 of second(), so a joined table has to interleave the two
// parts. The variables are still null here; create() fills them later through the entries.
std::vector<FormEntry> first() { return {formEntry(1, "Form1", Form1), formEntry(7, "frmScheda", frmScheda)}; }
std::vector<FormEntry> second() { return {formEntry(3, "frmLista", frmLista)}; }

std::vector<std::string> created(const Application& app) {
    std::vector<std::string> out;
    for (Form* f : app.forms()) out.push_back(f->name());
    return out;
}

TEST(FormTable, PartsJoinInCreationOrder) {
    // The parts go in reversed: plain concatenation would give frmLista, Form1, frmScheda, while
    // the places 1, 3, 7 give the order expected below.
    const FormTable table{second(), first()};
    std::vector<std::string> names;
    for (const FormEntry& e : table.entries()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Form1", "frmLista", "frmScheda"}));
    EXPECT_EQ(table.find("frmLista")->position, 3);
    EXPECT_EQ(table.find("frmNessuna"), nullptr);
}

TEST(FormTable, APlaceOrANameTakenTwiceIsRefused) {
    // The first table repeats place 7 under a new name, the second repeats a name at the free
    // place 9. The extra parentheses keep the macro from splitting its argument at the commas
    // inside the braces.
    EXPECT_THROW((FormTable{first(), {formEntry(7, "frmLista", frmLista)}}), std::logic_error);
    EXPECT_THROW((FormTable{first(), {formEntry(9, "frmScheda", frmScheda)}}), std::logic_error);
}

TEST(FormTable, NamedFormsAreCreatedInTheTablesOrderAndTheGlobalsLetGoAtTheEnd) {
    const FormTable table{first(), second()};
    {
        test::TestBackEnd backEnd;
        Application app{backEnd};
        // Named against the table's order: Form1 at place 1 is still created before frmScheda at
        // 7, and being first it becomes the main form.
        table.create(app, {"frmScheda", "Form1"});
        EXPECT_EQ(created(app), (std::vector<std::string>{"Form1", "frmScheda"}));
        EXPECT_EQ(app.mainForm(), Form1);
        EXPECT_EQ(table.instance("frmScheda"), frmScheda);
        EXPECT_EQ(table.instance("frmLista"), nullptr);
        EXPECT_THROW(table.create(app, {"frmNessuna"}), std::logic_error);
    }
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(frmScheda, nullptr);
}

TEST(FormTable, AGlobalThatAnotherApplicationTookOverIsLeftToIt) {
    const FormTable table{first(), second()};
    test::TestBackEnd backEnd;
    Application outer{backEnd};
    table.createAll(outer);
    EXPECT_EQ(created(outer), (std::vector<std::string>{"Form1", "frmLista", "frmScheda"}));
    {
        Application inner{backEnd};
        // Until here frmLista pointed to the outer list; now it points to the inner one.
        table.create(inner, {"frmLista"});
    }
    // The inner program's list is gone and so is the global; the outer one's forms keep theirs.
    EXPECT_EQ(frmLista, nullptr);
    EXPECT_NE(Form1, nullptr);
}

TEST(FormTable, AnEntryWhoseFormBearsAnotherNameIsAFault) {
    // The entry says frmListe, but List names itself frmLista.
    const FormTable table{{formEntry(1, "frmListe", frmLista)}};
    test::TestBackEnd backEnd;
    Application app{backEnd};
    EXPECT_THROW(table.createAll(app), std::logic_error);
}

TEST(FormTable, ControlsAreFoundByNameAtAnyDepth) {
    test::TestBackEnd backEnd;
    Application app{backEnd};
    List& list = app.createForm(frmLista);
    EXPECT_EQ(findControl(list, "Edit1"), &list.Edit1);
    EXPECT_EQ(findControl(list, "Panel1"), &list.Panel1);
    EXPECT_EQ(findControl(list, "Edit2"), nullptr);
}

}  // namespace
