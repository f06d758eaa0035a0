// The receipt search: created with the other forms, a picker of the usual shape over its own query.
#include <gtest/gtest.h>

#include "registries/TfrmTrovaRegCassa.h"
#include "registry_forms_fixture.h"

namespace {

using ui::test::click;

class ReceiptSearch : public RegistryFormsTest {
protected:
    ReceiptSearch() {
        // The rows are stored before the query is first opened. Sorted by name, Bra is the second
        // row, the one double-clicked later.
        form_DB->Connessione.execute("insert into Bank (Banca, Annullato) values ('Alba', false), ('Bra', false)");
        // Nothing gives it a statement of its own yet: the banks stand in.
        frmTrovaRegCassa->TableTrovaRegCassa.sql.setText("select Banca from Bank order by Banca");
    }
};

TEST_F(ReceiptSearch, LooksAsDesignedAndWaitsForAStatement) {
    auto& f = *frmTrovaRegCassa;
    EXPECT_EQ(f.caption(), "Trova Scontrino");
    std::vector<std::string> buttons;
    // The cast is unchecked: the tool bar may hold only speed buttons.
    for (ui::Control* c : f.ToolBar1.children()) buttons.push_back(static_cast<ui::SpeedButton*>(c)->caption());
    EXPECT_EQ(buttons, (std::vector<std::string>{"Aiuto", "Ricarica", "Indietro", "Avanti"}));
    EXPECT_TRUE(f.DBGrid1.readOnly);
    EXPECT_FALSE(f.TableTrovaRegCassa.active());
}

TEST_F(ReceiptSearch, AvantiAndTheDoubleClickChooseIndietroDoesNotAndTitlesSort) {
    auto& f = *frmTrovaRegCassa;
    // The control that closes the form, and the value the shared flag must have afterwards.
    struct Case {
        ui::Control* leave;
        bool cancelled;
    };
    f.show();
    click(f.spdAggiorna);  // the first Ricarica opens the query
    ASSERT_TRUE(f.TableTrovaRegCassa.active());
    EXPECT_EQ(f.TableTrovaRegCassa.recordCount(), 2);
    // Shown only to reach Ricarica; the loop opens the same form again, this time modally.
    f.hide();
    for (const Case& c : {Case{&f.spdIndietro, true}, Case{&f.spdAvanti, false}, Case{&f.spdIndietro, true},
                          Case{&f.DBGrid1, false}}) {
        SCOPED_TRACE(c.leave->name());
        // Starts from the opposite of the expected value, so a control that leaves the flag
        // untouched fails its case.
        RicercaRegCassaAnnullata = !c.cancelled;
        backEnd.onModal("frmTrovaRegCassa", [&](ui::Form&) {
            // The grid is no speed button, so it has to be told apart before the cast.
            if (c.leave == &f.DBGrid1)
                ui::test::dblClickRow(f.DBGrid1, 2);
            else
                click(*static_cast<ui::SpeedButton*>(c.leave));
        });
        f.showModal();
        EXPECT_EQ(RicercaRegCassaAnnullata, c.cancelled);
        EXPECT_FALSE(f.visible());
    }
    f.show();
    // Gives the title clicks below a column to act on.
    f.DBGrid1.addColumn("Banca");
    for (const char* sort : {"Banca ASC", "Banca DESC", "Banca ASC"}) {
        ui::test::clickTitle(f.DBGrid1, 0);
        EXPECT_EQ(f.TableTrovaRegCassa.sort(), sort);
    }
    form_DB->Connessione.execute("insert into Bank (Banca, Annullato) values ('Cuneo', false)");
    // A bank added while the query is open is counted only after Ricarica: two rows become three.
    click(f.spdAggiorna);
    EXPECT_EQ(f.TableTrovaRegCassa.recordCount(), 3);
}

}  // namespace
