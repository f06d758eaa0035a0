// The company window as a user works it, opened by "Carica ditta" after Ctrl+D: the VAT-number check on leaving
// the field and on saving, the municipality, the online-database password, unsaved edits on closing.
#include <gtest/gtest.h>

#include "platform/os/secrets.h"
#include "platform/ui/test_db.h"
#include "shared/text_helpers.h"
#include "shell/TfrmDitta.h"
#include "startup_fixture.h"

namespace {

using ui::test::choose;
using ui::test::click;
using ui::test::type;

const char* const partitaIvaNonValida = "Attenzione la partita Iva appena inserita non è valida!!!";
// Ten digits and their check digit.
const char* const partitaIvaValida = "01234567897";

// Gives the company row known values, starts the program on them and hands each test the open
// company window through company(). Tests compare what the window shows with what scalar() reads
// from the archive.
class CompanyTest : public StartupTest {
protected:
    CompanyTest() {
        sql("update ditta set RagSoc = 'Onoranze Rossi', PIva = '', Cap = '35100', Provincia = 'PD', "
            "RegimeFiscale = 'RF01'");
        // This municipality has a province but no postal code, and its ZZ differs from the
        // company's PD, so a test can tell a copied value from one left as it was.
        sql("insert into Comuni (Comune, Cap, Provincia) values ('Borgo Prova', '', 'ZZ')");
        start();
        form_DB->Table8.requery();
        Form1->MainMenu1.dispatchShortcut({ui::Key::D, {.ctrl = true}});
    }
    // The company window, opened from the main window, worked by `steps`, which must leave it.
    void company(const std::function<void(TfrmDitta&)>& steps) {
        // The handler has to be in place before the click, since the window is modal and its steps
        // run while click() is still waiting. That is also why steps may be captured by reference.
        backEnd.onModal("frmDitta", [&](ui::Form& f) { steps(static_cast<TfrmDitta&>(f)); });
        click(Form1->Button2);
        // Replaces the handler, whose reference to steps would dangle once this call returns.
        backEnd.onModal("frmDitta", {});
    }
    // Empties the field by keystrokes, so the edit goes through the same key handling as a user's.
    // The loop ends only when the text is empty, so the field must accept Backspace.
    static void clear(ui::Edit& e) {
        ui::test::focus(e);
        while (!e.text().empty()) ui::test::pressKey(e, ui::Key::Backspace);
    }
};

TEST_F(CompanyTest, CaricaDittaOpensTheWindowWithItsCodeListsFilled) {
    company([&](TfrmDitta& d) {
        EXPECT_EQ(d.caption(), "Ditta");
        EXPECT_EQ(d.windowState, ui::WindowState::Maximized);
        EXPECT_EQ(d.DBEdit1.text(), "Onoranze Rossi");
        EXPECT_FALSE(d.DBLookupComboBox3.listItems().empty());
        EXPECT_TRUE(d.TablePA_IscrizRea_SocioUnico.active());
        EXPECT_TRUE(d.TablePA_IscrizRea_StatoLiquidazione.active());
        EXPECT_EQ(d.DBEdit24.dataField(), "CodEori");
        d.close();  // nothing changed: no question
    });
    EXPECT_FALSE(frmDitta->visible());
}

TEST_F(CompanyTest, LeavingTheVatNumberWarnsWhenItFailsTheCheck) {
    ASSERT_TRUE(ControllaPartitaIva(partitaIvaValida));
    struct Case {
        const char* piva;
        bool warns;
    };
    // For 0123456789 the digits in odd places add up to 20; those in even places, doubled and less
    // 9 when above 9, give 2+6+1+5+9 = 23. The sum 43 needs 7 to reach a multiple of ten. The
    // wrong cases are a check digit of 1, ten digits, twelve digits and a final letter; an empty
    // field passes.
    const Case cases[] = {
        {"", false},           {partitaIvaValida, false}, {"01234567891", true},
        {"0123456789", true},  {"012345678970", true},    {"0123456789A", true},
    };
    company([&](TfrmDitta& d) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.piva);
            clear(d.DBEdit8);
            type(d.DBEdit8, c.piva);
            // Announced before the focus moves, because leaving the field is what brings up the
            // warning.
            if (c.warns) backEnd.expectMessage(partitaIvaNonValida);
            ui::test::focus(d.DBEdit10);
            EXPECT_TRUE(backEnd.unmet().empty());
        }
        // The last number typed was never saved, so closing asks; No drops it and PIva stays empty
        // in the archive.
        backEnd.expectMessage("I dati della ditta sono stati modificati: salvare le modifiche?", ui::IDNO,
                              "Messaggio di avviso");
        d.close();
    });
    EXPECT_EQ(scalar("select PIva from ditta"), "");
}

TEST_F(CompanyTest, AWrongItalianVatNumberIsWarnedAboutAndSavedAsTyped) {
    company([&](TfrmDitta& d) {
        type(d.DBEdit8, "01234567891");
        backEnd.expectMessage(partitaIvaNonValida);
        ui::test::focus(d.DBEdit10);
        click(d.bitSalva);
        EXPECT_TRUE(backEnd.unmet().empty());
        EXPECT_EQ(scalar("select PIva from ditta"), "01234567891");
        // For a company seated abroad the number is no Italian one: leaving the field tells nothing.
        choose(d.DBLookupComboBox5, "Francia");
        // The field is entered again so that there is a leaving to test; its text is still the
        // number that was warned about.
        ui::test::focus(d.DBEdit8);
        ui::test::focus(d.DBEdit10);
        click(d.bitSalva);
        d.close();
    });
    EXPECT_EQ(scalar("select PIva from ditta"), "01234567891");
    EXPECT_EQ(scalar("select IdPaese from ditta"), "FR");
}

TEST_F(CompanyTest, TheMunicipalityFillsOnlyWhatItHasAndCancellaLeavesEmptyText) {
    company([&](TfrmDitta& d) {
        choose(d.DBLookupComboBox1, "Borgo Prova");
        EXPECT_EQ(d.DBEdit4.text(), "35100");  // no postal code to copy
        EXPECT_EQ(d.DBEdit5.text(), "ZZ");
        click(d.bitSalva);
        EXPECT_EQ(scalar("select Comune from ditta"), "Borgo Prova");
        EXPECT_EQ(scalar("select Provincia from ditta"), "ZZ");
        click(d.Button4);
        EXPECT_EQ(d.DBEdit5.text(), "");
        // Backspace in a code list empties its column.
        ui::test::pressKey(d.DBLookupComboBox3, ui::Key::Backspace);
        click(d.bitSalva);
        d.close();
    });
    // In SQL a null never equals '', so the count of 1 shows that the three columns hold empty
    // text. RegimeFiscale, which began as RF01, is instead emptied to null.
    EXPECT_EQ(scalar("select count(*) from ditta where Comune = '' and Cap = '' and Provincia = ''"), "1");
    EXPECT_EQ(scalar("select count(*) from ditta where RegimeFiscale is null"), "1");
}

TEST_F(CompanyTest, TheOnlineDatabasePasswordIsStoredEncrypted) {
    company([&](TfrmDitta& d) {
        EXPECT_EQ(d.DBEdit15.passwordChar, U'*');
        type(d.DBEdit15, "segreto-db");
        click(d.bitSalva);
        d.close();
    });
    const std::string salvata = scalar("select PasswordDbOnline from ditta");
    EXPECT_TRUE(os::isProtectedSecret(salvata));
    EXPECT_EQ(os::unprotectSecret(salvata), "segreto-db");
    company([&](TfrmDitta& d) {
        EXPECT_EQ(d.DBEdit15.text(), "segreto-db");
        d.close();
    });
    // One kept in clear by an older version is encrypted at the next save.
    sql("update ditta set PasswordDbOnline = 'in chiaro'");
    // The row was changed straight in the archive, so the open table must read it again or the
    // window would go on with the value it had before.
    form_DB->Table12.requery();
    company([&](TfrmDitta& d) {
        click(d.bitSalva);
        d.close();
    });
    EXPECT_EQ(os::unprotectSecret(scalar("select PasswordDbOnline from ditta")), "in chiaro");
}

TEST_F(CompanyTest, UnsavedEditsAreSavedOrDroppedOnClosingNeverLeftPending) {
    const char* domanda = "I dati della ditta sono stati modificati: salvare le modifiche?";
    company([&](TfrmDitta& d) {
        type(d.DBEdit11, "333 1234567");
        // Cancel leaves the window open with the edit still pending, which is what lets the second
        // close() in the same visit ask again.
        backEnd.expectMessage(domanda, ui::IDCANCEL, "Messaggio di avviso");
        d.close();
        EXPECT_TRUE(d.visible());
        backEnd.expectMessage(domanda, ui::IDNO, "Messaggio di avviso");
        d.close();
    });
    EXPECT_FALSE(frmDitta->visible());
    EXPECT_EQ(form_DB->Table12.state(), db::DataSetState::Browse);
    EXPECT_EQ(form_DB->Table12.fieldByName("Cell").asString(), "");
    // Another window posting the company row stores nothing of it.
    form_DB->Table12.edit();
    form_DB->Table12.post();
    EXPECT_EQ(scalar("select Cell from ditta"), "");

    company([&](TfrmDitta& d) {
        type(d.DBEdit11, "333 1234567");
        backEnd.expectMessage(domanda, ui::IDYES, "Messaggio di avviso");
        d.close();
    });
    EXPECT_EQ(scalar("select Cell from ditta"), "333 1234567");
    EXPECT_EQ(form_DB->Table12.state(), db::DataSetState::Browse);
}

TEST_F(CompanyTest, TheLabelsOpenTheEditorsOfTheInvoiceParties) {
    std::vector<std::string> opened;
    // Both handlers are registered first, as the editors open while the company window is itself
    // still modal. Each one must leave its editor, or the click on the label would not return.
    for (const char* editor : {"frmModificaRappresentanteFiscale", "frmModificaTerzoIntermediario"})
        backEnd.onModal(editor, [&](ui::Form& f) {
            opened.push_back(f.caption());
            click(*static_cast<ui::SpeedButton*>(ui::findControl(f, "spdIndietro")));
        });
    company([&](TfrmDitta& d) {
        click(d.Label46);
        click(d.Label33);
        d.close();
    });
    EXPECT_EQ(opened, (std::vector<std::string>{"Rappresentante Fiscale", "Terzo Intermediario"}));
}

}  // namespace
