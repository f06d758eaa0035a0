// The VAT rate list and card as a user drives them.
#include <gtest/gtest.h>

#include "registries/TfrmGrigliaIva.h"
#include "registries/TfrmModificaIva.h"
#include "small_registry_fixture.h"

namespace {

using ui::test::click;
using ui::test::type;

// Each test starts with the list open on three rates that differ in what matters here: an exempt
// one at 0 with nature N4, a protected one at 22 and a plain one at 10. The card is reached
// through the list's buttons, so a script for it has to be handed over before the click that opens
// it.
class VatRates : public SmallRegistryTest {
protected:
    VatRates() {
        // Both tables are emptied first, so counts such as the four rates seen while a new one is
        // open depend on these rows alone. The natures go in before the rates because a rate
        // points to its nature by code.
        fill("delete from PA_Natura", form_DB->TablePa_Natura);
        fill("insert into PA_Natura (Codice, Descrizione) values ('N2.2', 'Non soggette'), ('N4', 'Esenti')",
             form_DB->TablePa_Natura);
        fill("delete from Iva", form_DB->TableIva);
        fill("insert into Iva (Descrizione, Iva, NumeroRepartoFiscale, Pa_Natura_Codice, NonEliminabile) values "
             "('Esente art. 10', 0, 3, 'N4', false), ('Ordinaria', 22, 1, null, true), "
             "('Ridotta', 10, 2, null, false)",
             form_DB->TableIva);
        // With the module off no department number is asked for, which lets a test save a rate
        // without one.
        cashRegister(false, 1);
        frmGrigliaIva->show();
    }
    void cashRegister(bool module, int kind) {
        // The update has no condition and opzioni is left with a single row, so the two settings
        // hold whatever was there before. The cases further down show the pair at work: the
        // department number is demanded with the module on and kind 2, not with kind 1.
        fill("update ApplicazioneModuli set RegistratoreCassa = " + std::string(module ? "true" : "false"),
             form_DB->TableModuli);
        form_DB->Connessione.execute("delete from opzioni");
        fill("insert into opzioni (RegistratoreCassa_ID) values (" + std::to_string(kind) + ")", form_DB->TableOpzioni);
        form_DB->TableModuli.open();
        form_DB->TableOpzioni.open();
    }
    std::vector<std::string> storedRates() { return stored("select * from Iva order by Descrizione", "Descrizione"); }
    void onCard(std::function<void(TfrmModificaIva&)> action) { onModal("frmModificaIva", action); }
    // A new rate with these entries, left with Indietro; the messages it meets are expected by the caller.
    void addRate(const char* descrizione, const char* aliquota, const char* reparto, const char* natura) {
        onCard([=](TfrmModificaIva& card) {
            type(card.DBEdit2, descrizione);
            // A new rate starts at 0, so the box is emptied first; otherwise the case with no rate
            // at all would be tested as a rate of zero.
            card.DBEdit1.clear();
            type(card.DBEdit1, aliquota);
            type(card.DBEdit3, reparto);
            if (*natura) ui::test::choose(card.DBLookupComboBox10, natura);
            click(card.ToolBar1.spdIndietro);
            // Still modal means a check refused the rate. Annulla then closes the card, without
            // which the click that opened it would not return.
            if (card.inModal()) click(card.ToolBar1.spdAnnulla);
        });
        click(frmGrigliaIva->ToolBar1.spdInserisci);
    }
};

TEST_F(VatRates, CaptionsButtonsAndGrid) {
    auto& f = *frmGrigliaIva;
    EXPECT_EQ(f.caption(), "Iva");
    EXPECT_EQ(f.helpContext, 20300);
    std::vector<std::string> buttons;
    for (ui::Control* c : f.ToolBar1.children()) buttons.push_back(static_cast<ui::SpeedButton*>(c)->caption());
    EXPECT_EQ(buttons, (std::vector<std::string>{"Aiuto", "Ricarica", "Indietro", "Elimina", "Aggiungi", "Avanti"}));
    std::vector<std::string> titles;
    for (const ui::GridColumn& c : f.DBGrid1.shownColumns()) titles.push_back(c.fieldName + " " + c.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Iva Aliquota Iva", "Pa_Natura_Codice esenzione",
                                                "Descrizione Descrizione", "NumeroRepartoFiscale N° Rep.Fisc."}));
    EXPECT_EQ(frmModificaIva->caption(), "Iva");
    EXPECT_EQ(frmModificaIva->helpContext, 20400);
    EXPECT_EQ(frmModificaIva->DBLookupComboBox10.hint, "Tipologia di esenzione iva");
    EXPECT_FALSE(frmModificaIva->ToolBar1.spdSalva.visible());
}

TEST_F(VatRates, TitleClicksAlternateTheDirection) {
    // Title 0 is the Iva column, so ascending order puts the rate at 0 first and the second click
    // brings the one at 22 to the top.
    ui::test::clickTitle(frmGrigliaIva->DBGrid1, 0);
    EXPECT_EQ(form_DB->TableIva.sort(), "Iva ASC");
    EXPECT_EQ(column(form_DB->TableIva, "Descrizione").front(), "Esente art. 10");
    ui::test::clickTitle(frmGrigliaIva->DBGrid1, 0);
    EXPECT_EQ(form_DB->TableIva.sort(), "Iva DESC");
    EXPECT_EQ(column(form_DB->TableIva, "Descrizione").front(), "Ordinaria");
}

TEST_F(VatRates, AggiungiStartsAtZeroAndIndietroSavesACompleteRate) {
    onCard([this](TfrmModificaIva& card) {
        // The new row is in the database before anything is typed: three rates plus one.
        EXPECT_EQ(storedRates().size(), 4u);
        EXPECT_TRUE(card.ToolBar1.spdAnnulla.visible());
        EXPECT_EQ(form_DB->TableIva.fieldByName("Iva").asFloat(), 0);
        type(card.DBEdit2, "Non soggetta");
        // The rate is left at 0, so a nature is required. It is chosen by its description and
        // stored by its code.
        ui::test::choose(card.DBLookupComboBox10, "Non soggette");
        EXPECT_EQ(card.DBText1.caption(), "N2.2");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmGrigliaIva->ToolBar1.spdInserisci);
    EXPECT_FALSE(frmModificaIva->visible());
    EXPECT_EQ(stored("select * from Iva where Descrizione = 'Non soggetta'", "Pa_Natura_Codice"),
              (std::vector<std::string>{"N2.2"}));
}

TEST_F(VatRates, ChecksRefuseInTheirOrderAndAnnullaRemovesTheRate) {
    struct Case {
        const char *descrizione, *aliquota, *reparto, *natura;
        bool module;
        int kind;
        std::vector<std::string> messages;
        bool saved;
    };
    const std::string descr = "Attenzione manca la Descrizione", aliq = "Attenzione manca l' Aliquota Iva",
                      rep = "Attenzione manca Il reparto Fiscale",
                      nat = "Attenzione si deve specificare la natura di esenzione dell' Aliquota Iva";
    // Read downwards, the cases give the order of the checks: description, rate, department,
    // nature. The third and fourth both lack department and nature; with the module off the nature
    // is reported, with it on and kind 2 the department comes first. At 4 no nature is needed.
    const Case cases[] = {
        {"", "", "", "", false, 1, {descr}, false},
        {"Nuova", "", "", "", false, 1, {aliq}, false},
        {"Nuova", "0", "", "", false, 1, {nat}, false},
        {"Nuova", "0", "", "", true, 2, {rep}, false},
        {"Nuova", "4", "", "", true, 1, {}, true},
        {"Nuova", "4", "", "", true, 2, {rep}, false},
        {"Nuova", "4", "5", "", true, 2, {}, true},
        {"Nuova", "0", "5", "Esenti", true, 2, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.descrizione) + "/" + c.aliquota + "/" + c.reparto + "/" + c.natura +
                     (c.module ? " module " : " ") + std::to_string(c.kind));
        cashRegister(c.module, c.kind);
        for (const std::string& m : c.messages) backEnd.expectMessage(m, ui::IDOK, "Messaggio di Errore");
        addRate(c.descrizione, c.aliquota, c.reparto, c.natura);
        EXPECT_EQ(stored("select * from Iva where Descrizione = 'Nuova'", "Descrizione").size(), c.saved ? 1u : 0u);
        // A rate saved by this case would still be counted by the next one. The requery brings
        // TableIva back in line with a deletion made behind it.
        form_DB->Connessione.execute("delete from Iva where Descrizione = 'Nuova'");
        form_DB->TableIva.requery();
    }
}

TEST_F(VatRates, ARateThatIsNoLongerZeroLosesItsNature) {
    ASSERT_TRUE(form_DB->TableIva.locate("Descrizione", db::Value("Esente art. 10")));
    onCard([](TfrmModificaIva& card) {
        card.DBEdit1.clear();
        type(card.DBEdit1, "22");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmGrigliaIva->ToolBar1.spdAvanti);
    // The row must still be there with its N4 gone: one empty value, not an empty list.
    EXPECT_EQ(stored("select * from Iva where Descrizione = 'Esente art. 10'", "Pa_Natura_Codice"),
              (std::vector<std::string>{""}));
}

TEST_F(VatRates, EliminaProtectsMarkedRatesAndAsksForTheOthers) {
    ASSERT_TRUE(form_DB->TableIva.locate("Descrizione", db::Value("Ordinaria")));
    backEnd.expectMessage("Aliquota Iva non Eliminabile", ui::IDOK, "Messaggio di avviso");
    click(frmGrigliaIva->ToolBar1.spdElimina);
    EXPECT_EQ(storedRates().size(), 3u);

    const std::string question = "Sei sicuro di voler eliminare questa aliquota Iva ?";
    ASSERT_TRUE(form_DB->TableIva.locate("Descrizione", db::Value("Ridotta")));
    backEnd.expectMessage(question, ui::IDNO, "Messaggio di avviso");
    click(frmGrigliaIva->ToolBar1.spdElimina);
    EXPECT_EQ(storedRates().size(), 3u);
    // After the No the cursor is still on Ridotta, so the second click concerns the same rate.
    backEnd.expectMessage(question, ui::IDYES, "Messaggio di avviso");
    click(frmGrigliaIva->ToolBar1.spdElimina);
    EXPECT_EQ(storedRates(), (std::vector<std::string>{"Esente art. 10", "Ordinaria"}));
}

}  // namespace
