/*
 * Runs CaricaGriglia and SalvaGriglia against the griglie table and checks both the grid they
 * leave and the text they store. A layout belongs to a grid name and a workstation, and holds a
 * user set and a default set, with fields, widths and captions in parallel lists whose items end
 * in a bar. The fixture opens the layouts query and designs a three-column grid; the tests load,
 * alter, save or reset it, then compare the grid through fields() and the table through stored().
 */
#include "shared/grid_layouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_module_fixture.h"
#include "shared/text_helpers.h"

namespace {

class GridLayouts : public DataModuleTest {
protected:
    GridLayouts() {
        form_DB->cmdFiltriClick();
        layouts.open();
        design(grid);
    }
    static void design(ui::DBGrid& g) {
        g.clearColumns();
        g.addColumn("Banca", "Banca", 120);
        g.addColumn("Comune", "Comune", 90);
        g.addColumn("Iban", "IBAN", 200);
    }
    static std::string fields(const ui::DBGrid& g) {
        std::string out;
        for (int i = 0; i < const_cast<ui::DBGrid&>(g).columnCount(); ++i) {
            const auto& c = const_cast<ui::DBGrid&>(g).column(i);
            out += c.fieldName + ":" + std::to_string(c.width) + ":" + c.title + " ";
        }
        return out;
    }
    // Reads through a query of its own, so the answer comes from the table and not from the rows
    // held by layouts. It expects one row per workstation, which holds while a test stores a
    // single grid name for it.
    std::string stored(const std::string& computer, const std::string& column) {
        db::Query q(&form_DB->Connessione);
        // The name goes through DuplicaApici because pc contains an apostrophe, which would
        // otherwise end the SQL literal early.
        q.sql.setText("select * from griglie where NomeComputer = '" + DuplicaApici(computer) + "'");
        q.open();
        EXPECT_EQ(q.recordCount(), 1);
        return q.fieldByName(column).asString();
    }

    ui::Form form{app, "frmGrigliaBanche"};
    ui::DBGrid grid{&form, "Griglia", &form_DB->Source5};
    db::Query& layouts = form_DB->TableGriglie;
    const std::string name = "frmGrigliaBanche_Griglia";
    const std::string pc = "PC dell'ufficio";
};

TEST_F(GridLayouts, FirstLoadStoresTheDesignedColumnsAsBothLayouts) {
    CaricaGriglia(name, grid, layouts, false, false, pc);
    EXPECT_EQ(stored(pc, "CampiUtente"), "Banca|Comune|Iban|");
    EXPECT_EQ(stored(pc, "WidthUtente"), "120|90|200|");
    EXPECT_EQ(stored(pc, "CaptionUtente"), "Banca|Comune|IBAN|");
    EXPECT_EQ(stored(pc, "CampiPredefiniti"), "Banca|Comune|Iban|");
    EXPECT_EQ(stored(pc, "WidthPredefiniti"), "120|90|200|");
    EXPECT_EQ(stored(pc, "CaptionPredefiniti"), "Banca|Comune|IBAN|");
    EXPECT_EQ(stored(pc, "TotaleCampiPredefiniti"), "3");
    EXPECT_EQ(fields(grid), "Banca:120:Banca Comune:90:Comune Iban:200:IBAN ");
}

TEST_F(GridLayouts, SavedLayoutComesBackOnThisWorkstationOnly) {
    CaricaGriglia(name, grid, layouts, false, false, pc);
    grid.removeColumn(1);
    grid.column(0).width = 300;
    SalvaGriglia(name, grid, layouts, false, pc);
    EXPECT_EQ(stored(pc, "CampiPredefiniti"), "Banca|Comune|Iban|");

    // The new grid has another component name but loads under the same layout name, so the string
    // passed in decides which layout is found.
    ui::DBGrid next{&form, "Griglia2", &form_DB->Source5};
    design(next);
    CaricaGriglia(name, next, layouts, false, false, pc);
    EXPECT_EQ(fields(next), "Banca:300:Banca Iban:200:IBAN ");

    ui::DBGrid other{&form, "Griglia3", &form_DB->Source5};
    design(other);
    CaricaGriglia(name, other, layouts, false, false, "ALTRO");
    EXPECT_EQ(fields(other), "Banca:120:Banca Comune:90:Comune Iban:200:IBAN ");
    EXPECT_EQ(stored("ALTRO", "CampiUtente"), "Banca|Comune|Iban|");
    EXPECT_EQ(stored(pc, "CampiUtente"), "Banca|Iban|");
}

TEST_F(GridLayouts, ResetBringsBackTheDefaultLayout) {
    CaricaGriglia(name, grid, layouts, false, false, pc);
    grid.column(2).width = 10;
    SalvaGriglia(name, grid, layouts, false, pc);
    // The fourth argument asks for the reset, which brings width 200 back in place of 10; the save
    // after it then stores that as the user set.
    CaricaGriglia(name, grid, layouts, true, false, pc);
    SalvaGriglia(name, grid, layouts, false, pc);
    EXPECT_EQ(fields(grid), "Banca:120:Banca Comune:90:Comune Iban:200:IBAN ");
    EXPECT_EQ(stored(pc, "WidthUtente"), "120|90|200|");
}

TEST_F(GridLayouts, ResetAfterDeletingAColumnStoresTheReducedSetAsTheDefault) {
    CaricaGriglia(name, grid, layouts, false, false, pc);
    grid.removeColumn(0);
    CaricaGriglia(name, grid, layouts, true, false, pc);
    EXPECT_EQ(stored(pc, "CampiPredefiniti"), "Comune|Iban|");
    EXPECT_EQ(stored(pc, "TotaleCampiPredefiniti"), "2");
}

TEST_F(GridLayouts, StaleOrMalformedLayoutsAreReplaced) {
    struct Case {
        const char* what;
        const char* update;
        std::string fieldsAfter;
    } cases[] = {
        {"designed with another column count", "TotaleCampiPredefiniti = 4",
         "Banca:120:Banca Comune:90:Comune Iban:200:IBAN "},
        {"no user widths", "WidthUtente = null", "Banca:120:Banca Comune:90:Comune Iban:200:IBAN "},
        {"a width that is no number", "WidthUtente = '50|largo|70|'", "Banca:50: Comune:64:Comune "},
        {"fewer widths than fields", "WidthUtente = '50|'", "Banca:50: Comune:64:Comune "},
    };
    // With '50|largo|70|' the first width is used and the second cannot be read: Banca gets 50 and
    // the blanked caption, Comune stays at 64 with its field name as title, and Iban does not come
    // back. A list that ends early gives the same result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form_DB->Connessione.execute("delete from griglie");
        layouts.requery();
        design(grid);
        CaricaGriglia(name, grid, layouts, false, false, pc);
        form_DB->Connessione.execute(std::string("update griglie set CaptionUtente = '', ") + c.update);
        layouts.requery();
        design(grid);
        CaricaGriglia(name, grid, layouts, false, false, pc);
        EXPECT_EQ(fields(grid), c.fieldsAfter);
        EXPECT_EQ(stored(pc, "CampiPredefiniti"), stored(pc, "CampiUtente"));
    }
}

TEST_F(GridLayouts, OnlyTheGiacenzaColumnIsColouredWhenAsked) {
    ui::DBGrid articles{&form, "GrigliaArticoli", &form_DB->Source1};
    articles.addColumn("Descrizione", "Descrizione", 200);
    articles.addColumn("Giacenza", "Giacenza", 60);
    // Differs from the coloured field in case alone, and its column keeps the window colour.
    articles.addColumn("giacenza", "Altro", 60);
    CaricaGriglia("frmArticoli", articles, layouts, false, true, pc);
    // The first call stores the layout and the second loads it back, so the colours below are
    // those after a restored layout.
    CaricaGriglia("frmArticoli", articles, layouts, false, true, pc);
    EXPECT_EQ(articles.column(0).color, ui::clWindow);
    EXPECT_EQ(articles.column(1).color, ui::rgb(240, 189, 15));
    EXPECT_EQ(articles.column(2).color, ui::clWindow);
}

TEST_F(GridLayouts, GridWithoutColumnsStoresNothing) {
    ui::DBGrid empty{&form, "Vuota", &form_DB->Source5};
    CaricaGriglia("vuota", empty, layouts, false, false, pc);
    layouts.requery();
    EXPECT_TRUE(layouts.isEmpty());
    // Browse shows that no half-made insert is left pending on the shared query.
    EXPECT_EQ(layouts.state(), db::DataSetState::Browse);
}

TEST_F(GridLayouts, HidingAndShowingAColumnByField) {
    // A second column on the same field: hiding by field touches the first match alone, so this
    // one stays visible at index 3.
    grid.addColumn("Banca", "Di nuovo", 50);
    NascondiColonnaGriglia("Banca", grid);
    NascondiColonnaGriglia("banca", grid);
    NascondiColonnaGriglia("Assente", grid);
    std::vector<bool> visible;
    for (int i = 0; i < grid.columnCount(); ++i) visible.push_back(grid.column(i).visible);
    EXPECT_EQ(visible, (std::vector<bool>{false, true, true, true}));
    MostraColonnaGriglia("Banca", grid);
    EXPECT_TRUE(grid.column(0).visible);
}

}  // namespace
