// The grid layouts the start-up restores: every list's saved layout comes back at the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/ui/test_db.h"
#include "registries/TfrmClienti.h"
#include "shared/list_card.h"
#include "startup_fixture.h"

namespace {

using ui::test::click;

// Every grid on the control or inside it.
void grids(ui::Control& c, std::vector<ui::DBGrid*>& out) {
    for (ui::Control* child : c.children()) {
        if (auto* g = dynamic_cast<ui::DBGrid*>(child)) out.push_back(g);
        grids(*child, out);
    }
}

std::vector<std::string> columns(const ui::DBGrid& grid) {
    std::vector<std::string> out;
    for (int i = 0; i < grid.columnCount(); ++i) {
        const ui::GridColumn& c = const_cast<ui::DBGrid&>(grid).column(i);
        out.push_back(c.fieldName + ":" + std::to_string(c.width) + ":" + c.title);
    }
    return out;
}

TEST_F(StartupTest, TheCustomerListsSavedLayoutComesBackAtTheNextStart) {
    start();
    ui::DBGrid& grid = frmClienti->DBGrid1;
    grid.column(1).width = 200;
    grid.column(1).title = "Nominativo";
    ui::test::clickTitle(grid, 3);
    click(frmClienti->PopupMenu1.EliminaColonna1);
    click(frmClienti->PopupMenu1.SalvaGriglia1);
    const std::vector<std::string> saved = columns(grid);
    ASSERT_EQ(saved.size(), 8u);

    // The next start of the program.
    ui::test::TestBackEnd nextBackEnd;
    ui::Application next{nextBackEnd};
    next.printerSource = app.printerSource;
    CreaProgramma(next);
    Form1->CartellaProgramma = folder();
    Form1->show();
    ASSERT_TRUE(Form1->AvvioCompletato);
    EXPECT_EQ(columns(frmClienti->DBGrid1), saved);
    EXPECT_EQ(frmClienti->DBGrid1.column(1).title, "Nominativo");
}

// The deceased list saves its layout, but the start-up's list of layouts leaves it out, so it is not restored.
TEST_F(StartupTest, EveryListsLayoutMenuStoresALayoutThatTheStartUpRestores) {
    std::vector<std::string> restored;
    for (const GrigliaRipristinata& g : GriglieRipristinateAllAvvio()) restored.push_back(g.nome);
    const std::vector<std::string> leftOut{"frmGrigliaDefunti"};
    for (const std::string& name : leftOut)
        EXPECT_EQ(std::find(restored.begin(), restored.end(), name), restored.end()) << name;
    // A menu that several grids share (the settlement cards' pages) counts once.
    std::set<const listcard::LayoutMenu*> seen;
    int menus = 0;
    for (const ui::FormEntry& e : programForms().entries()) {
        std::vector<ui::DBGrid*> found;
        grids(*e.instance(), found);
        for (ui::DBGrid* g : found) {
            auto* menu = dynamic_cast<listcard::LayoutMenu*>(g->popupMenu);
            if (!menu || !seen.insert(menu).second) continue;
            if (std::find(leftOut.begin(), leftOut.end(), menu->layoutName()) != leftOut.end()) continue;
            ++menus;
            EXPECT_NE(std::find(restored.begin(), restored.end(), menu->layoutName()), restored.end())
                << e.name << " " << menu->layoutName();
        }
    }
    EXPECT_EQ(menus, static_cast<int>(restored.size()));
}

}  // namespace
