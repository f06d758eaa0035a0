// The chart of accounts as a user keeps it: classes, groupings and accounts created through their lists and
// cards, the pickers, and the deletes that would leave something pointing at nothing refused.
#include <gtest/gtest.h>

#include "accounting/TCassaDettaglio.h"
#include "accounting/TfrmArchivioContabilita.h"
#include "accounting/TfrmContabilitaClassiDettaglio.h"
#include "accounting/TfrmContabilitaConti.h"
#include "accounting/TfrmContabilitaRaggruppamentiDettaglio.h"
#include "accounting/TfrmGrigliaContabilitaClassi.h"
#include "accounting/TfrmGrigliaContabilitaConti.h"
#include "accounting/TfrmGrigliaContabilitaRaggruppamenti.h"
#include "accounting/chart_of_accounts.h"
#include "accounting_forms_fixture.h"

namespace {

using ui::test::click;
using ui::test::type;

// Runs the chart-of-accounts forms against an archive whose chart tables start empty. The
// constructor shows the menu form, whose buttons open the three lists. Tests that need existing
// data call withChart first; the others build it through the cards. Results are read two ways:
// accounts() asks the archive itself, shownAccounts() walks the dataset the list is showing,
// filter included.
class ChartForms : public AccountingFormsTest {
protected:
    ChartForms() { frmArchivioContabilita->show(); }
    // Fills the chart behind the forms' backs. Class 3 has two groupings but no accounts, so it
    // may be deleted; classes 1 and 2 hold accounts through groupings 10 and 20.
    void withChart() {
        exec("insert into ContabilitaClassi (Id, Descrizione) values (1, 'Costi'), (2, 'Ricavi'), (3, 'Vuota')");
        exec(
            "insert into ContabilitaRaggruppamenti (Id, Descrizione, Classe_ID) values (10, 'Acquisti', 1), "
            "(20, 'Vendite', 2), (30, 'Senza conti', 3), (31, 'Anche', 3)");
        // Account 400 names grouping 0, which has no row. It stands for an account outside the
        // hierarchy and must still show up in the lists, with an empty class and grouping.
        exec(
            "insert into ContabilitaConti (ID, Descrizione, Raggruppamento_ID) values (100, 'Merci', 10), "
            "(200, 'Prestazioni', 20), (201, 'Lapidi', 20), (400, 'Sciolto', 0)");
        // The rows were written by plain SQL, so the datasets read them again here; otherwise
        // locating a key or choosing a name in a test would work on what was loaded before.
        for (db::Query* q : {&form_DB->TableContabilitaClassi, &form_DB->TableContabilitaCercaRaggruppamenti,
                             &form_DB->TableContabilitaCercaConti})
            q->requery();
    }
    // Wraps the list's own SQL as a subquery and runs it afresh, so the joins are those of the
    // list while the dataset's cursor and filter play no part. A row comes back as one string,
    // such as "Costi|Acquisti|Merci".
    std::vector<std::string> accounts() {
        return stored("SELECT Classe & '|' & Raggruppamento & '|' & Conto as Riga FROM (" +
                          form_DB->TableContabilitaCercaConti.sql.text() + ")",
                      "Riga");
    }
    // Reads the rows through the live dataset, in its order and under its filter. The walk leaves
    // the cursor at the end, so a test that needs a current row must locate it after this call,
    // not before.
    std::vector<std::string> shownAccounts() {
        std::vector<std::string> rows;
        db::Query& q = form_DB->TableContabilitaCercaConti;
        for (q.first(); !q.eof(); q.next())
            rows.push_back(q.fieldByName("Classe").asString() + "|" + q.fieldByName("Raggruppamento").asString() + "|" +
                           q.fieldByName("Conto").asString());
        return rows;
    }
};

// Fixes the texts and help numbers a user meets. The same caption is used by a list and its card,
// so the form name is added to a failure to tell them apart.
TEST_F(ChartForms, CaptionsAndHelpOfTheSevenForms) {
    // The forms are held by reference, so the checks read the live objects that the globals point
    // to.
    const struct {
        ui::Form& form;
        const char* caption;
        int help;
    } forms[] = {{*frmArchivioContabilita, "Contabilità", 21800},
                 {*frmGrigliaContabilitaClassi, "Classi", 2750},
                 {*frmGrigliaContabilitaRaggruppamenti, "Raggruppamenti", 2740},
                 {*frmGrigliaContabilitaConti, "Conti", 2730},
                 {*frmContabilitaClassiDettaglio, "Classi", 2780},
                 {*frmContabilitaRaggruppamentiDettaglio, "Raggruppamenti", 2770},
                 {*frmContabilitaConti, "Conti", 2760}};
    for (const auto& f : forms) {
        EXPECT_EQ(f.form.caption(), f.caption) << f.form.name();
        EXPECT_EQ(f.form.helpContext, f.help) << f.form.name();
    }
    // The casts give the three toolbars one common pointer type, which the braced list needs in
    // order to be looped over.
    for (ui::ToolBar* tools : {static_cast<ui::ToolBar*>(&frmGrigliaContabilitaClassi->ToolBar1),
                               static_cast<ui::ToolBar*>(&frmGrigliaContabilitaRaggruppamenti->ToolBar1),
                               static_cast<ui::ToolBar*>(&frmGrigliaContabilitaConti->ToolBar1)}) {
        std::vector<std::string> buttons;
        // Children are compared in the order the toolbar holds them, so a moved button fails as
        // well as a renamed one. The cast takes for granted that a toolbar child is a SpeedButton;
        // a separator or another control there would break it.
        for (ui::Control* c : tools->children()) buttons.push_back(static_cast<ui::SpeedButton*>(c)->caption());
        EXPECT_EQ(buttons,
                  (std::vector<std::string>{"Aiuto", "Ricarica", "Indietro", "Elimina", "Aggiungi", "Avanti"}));
    }
    std::vector<std::string> titles;
    // Hidden columns are left out of shownColumns, so this checks both which columns the user sees
    // and their order.
    for (const ui::GridColumn& c : frmGrigliaContabilitaConti->DBGrid2.shownColumns()) titles.push_back(c.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Classe", "Raggruppamento", "Conto"}));
    EXPECT_EQ(frmGrigliaContabilitaClassi->DBGrid2.shownColumns().at(0).title, "Classi");
    EXPECT_FALSE(frmGrigliaContabilitaClassi->PopupMenu1.ResetGriglia1.visible);
    EXPECT_EQ(frmContabilitaConti->SpeedButton14.hint, "Cerca il tipo di Conto");
    // The account card has no visible save button: leaving it with Indietro is what saves, as the
    // next test relies on.
    EXPECT_FALSE(frmContabilitaConti->ToolBar1.spdSalva.visible());
}

// A class, a grouping in it and an account in that grouping, each through its list and card.
TEST_F(ChartForms, AnAccountCreatedThroughTheThreeLevels) {
    // The steps for a modal form are handed over before the click that opens it, because that
    // click returns only once the form has closed. Steps for a card are therefore nested inside
    // the steps of the list that opens it.
    onModal<TfrmGrigliaContabilitaClassi>("frmGrigliaContabilitaClassi", [this](TfrmGrigliaContabilitaClassi& list) {
        onModal<TfrmContabilitaClassiDettaglio>("frmContabilitaClassiDettaglio", [](TfrmContabilitaClassiDettaglio& c) {
            // A card opened for a new row offers Annulla and starts with an empty description.
            EXPECT_TRUE(c.ToolBar1.spdAnnulla.visible());
            EXPECT_EQ(c.DBEdit2.text(), "");
            type(c.DBEdit2, "Costi");
            // Indietro on the card saves the row and closes the card, which hands control back to
            // the list's steps.
            click(c.ToolBar1.spdIndietro);
        });
        click(list.ToolBar1.spdInserisci);
        click(list.ToolBar1.spdIndietro);
    });
    click(frmArchivioContabilita->btnContabilitaClassi);
    // Reads the classes again before the next level, where the new class is chosen by its
    // description.
    form_DB->TableContabilitaClassi.requery();

    onModal<TfrmGrigliaContabilitaRaggruppamenti>(
        "frmGrigliaContabilitaRaggruppamenti", [this](TfrmGrigliaContabilitaRaggruppamenti& list) {
            onModal<TfrmContabilitaRaggruppamentiDettaglio>("frmContabilitaRaggruppamentiDettaglio",
                                                            [](TfrmContabilitaRaggruppamentiDettaglio& c) {
                                                                type(c.DBEdit2, "Acquisti");
                                                                ui::test::choose(c.DBLookupComboBox1, "Costi");
                                                                click(c.ToolBar1.spdIndietro);
                                                            });
            click(list.ToolBar1.spdInserisci);
            // Checked while the list is still open and with no requery here: closing the card must
            // by itself bring the new grouping into the list.
            EXPECT_EQ(column(form_DB->TableContabilitaCercaRaggruppamenti, "Raggruppamento"),
                      (std::vector<std::string>{"Acquisti"}));
            click(list.ToolBar1.spdIndietro);
        });
    click(frmArchivioContabilita->btnContabilitaRaggruppamenti);

    onModal<TfrmGrigliaContabilitaConti>("frmGrigliaContabilitaConti", [this](TfrmGrigliaContabilitaConti& list) {
        // Opened from the menu the list allows inserting. The same form opened as a picker from
        // the cash-book card has this button disabled.
        EXPECT_TRUE(list.ToolBar1.spdInserisci.enabled());
        onModal<TfrmContabilitaConti>("frmContabilitaConti", [this](TfrmContabilitaConti& c) {
            type(c.DBEdit2, "Merci");
            // The grouping from its picker.
            onModal<TfrmGrigliaContabilitaRaggruppamenti>("frmGrigliaContabilitaRaggruppamenti",
                                                          [](TfrmGrigliaContabilitaRaggruppamenti& picker) {
                                                              // The groupings form serves as both list and picker,
                                                              // and this global flag tells it which. It has to be
                                                              // true while the picker is open and false again
                                                              // afterwards.
                                                              EXPECT_TRUE(SelezioneRaggruppamento);
                                                              // Typing narrows the picker to groupings starting
                                                              // with "Acq", and Avanti then takes the current row
                                                              // as the choice instead of opening its card.
                                                              type(picker.Edit2, "Acq");
                                                              click(picker.ToolBar1.spdAvanti);
                                                          });
            click(c.SpeedButton14);
            // The choice has reached the account card, and the picker has cleaned up after itself:
            // its filter is gone and the flag is down. A filter left here would hide groupings
            // from whoever uses the same dataset next.
            EXPECT_EQ(c.DBLookupComboBox1.text(), "Acquisti");
            EXPECT_EQ(form_DB->TableContabilitaCercaRaggruppamenti.filter(), "");
            EXPECT_FALSE(SelezioneRaggruppamento);
            click(c.ToolBar1.spdIndietro);
        });
        click(list.ToolBar1.spdInserisci);
        // First the row in the open list, then, after the list has closed, the same row read from
        // the archive. The two together show that the account was both stored and displayed.
        EXPECT_EQ(shownAccounts(), (std::vector<std::string>{"Costi|Acquisti|Merci"}));
        click(list.ToolBar1.spdIndietro);
    });
    click(frmArchivioContabilita->btnContabilitaConti);
    EXPECT_EQ(accounts(), (std::vector<std::string>{"Costi|Acquisti|Merci"}));
}

// Inserting stores a row at once and opens the card on it, so the card must not be left with the
// description empty. The same path is run for classes, groupings and accounts.
TEST_F(ChartForms, ADescriptionIsRequiredAndAnnullaLeavesNoBlankRow) {
    const struct {
        // The action that inserts a row and opens its card. It returns after the card has closed,
        // which is why the steps are registered before it is called.
        std::function<void()> open;
        std::string card;
        std::string message;
        std::string table;
    } cases[] = {
        {[] { frmGrigliaContabilitaClassi->lista.insert(); }, "frmContabilitaClassiDettaglio",
         "Attenzione manca la Descrizione", "ContabilitaClassi"},
        {[] { frmGrigliaContabilitaRaggruppamenti->spdInserisciClick(); }, "frmContabilitaRaggruppamentiDettaglio",
         "Attenzione manca la Descrizione", "ContabilitaRaggruppamenti"},
        {[] { frmGrigliaContabilitaConti->spdInserisciClick(); }, "frmContabilitaConti",
         "Attenzione manca la Descrizione del Conto", "ContabilitaConti"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        // The three cards are different types, so the steps are registered by form name and
        // receive the common base form.
        backEnd.onModal(c.card, [&](ui::Form& card) {
            // The blank row is already in the table while the card is open. That is what Annulla
            // has to take away again.
            EXPECT_EQ(stored("select count(*) as n from " + c.table, "n"), (std::vector<std::string>{"1"}));
            // The expected message and its answer are set before the click, since the message is
            // shown during it.
            backEnd.expectMessage(c.message, ui::IDOK, "Messaggio di Errore");
            // The base form has no toolbar members, so the button is looked up by its control
            // name.
            click(*static_cast<ui::SpeedButton*>(ui::findControl(card, "spdIndietro")));
            EXPECT_TRUE(card.visible());
            // Only Annulla leaves the new row, and takes it away without a question.
            click(*static_cast<ui::SpeedButton*>(ui::findControl(card, "spdAnnulla")));
        });
        c.open();
        // With one row during the card and none after it, the cancelled insert has left nothing
        // behind.
        EXPECT_EQ(stored("select count(*) as n from " + c.table, "n"), (std::vector<std::string>{"0"}));
    }
}

// Refused deletes first, then permitted ones on the same data. The refusals cover a class and a
// grouping holding accounts, an account on a cash-book row and an account set as a default in the
// options.
TEST_F(ChartForms, DeletesThatWouldLeaveAKeyPointingAtNothingAreRefused) {
    withChart();
    exec("insert into finanzia (Operazione, ContabilitaConti_ID) values ('affitto', 201)");
    // Account 200 is used by nothing but this option, and account 201 by nothing but the cash-book
    // row above, so each refusal can name a single use.
    exec("update opzioni set conto_ID_Predefinito_su_FattureVendita_Merce = 200");
    // A case gives the step that makes a row current, the delete button to press and the exact
    // message. The account messages come from the same function the program uses; their wording is
    // checked in the chart-of-accounts tests.
    const struct {
        std::function<void()> select;
        ui::SpeedButton& elimina;
        std::string message;
    } refused[] = {
        {[] { form_DB->TableContabilitaClassi.locate("Id", db::Value(2)); },
         frmGrigliaContabilitaClassi->ToolBar1.spdElimina, accounting::classHasAccounts},
        {[] { form_DB->TableContabilitaCercaRaggruppamenti.locate("Id", db::Value(10)); },
         frmGrigliaContabilitaRaggruppamenti->ToolBar1.spdElimina, accounting::groupingHasAccounts},
        {[] { form_DB->TableContabilitaCercaConti.locate("ID", db::Value(201)); },
         frmGrigliaContabilitaConti->ToolBar1.spdElimina, accounting::accountInUseMessage({"righe di prima nota"})},
        {[] { form_DB->TableContabilitaCercaConti.locate("ID", db::Value(200)); },
         frmGrigliaContabilitaConti->ToolBar1.spdElimina, accounting::accountInUseMessage({"opzioni"})},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.message);
        // The list is shown before the row is located, so the row just selected is the current one
        // when the button is pressed.
        r.elimina.form()->show();
        r.select();
        // The refusal comes in place of the confirmation question: one message is expected, with
        // OK as its answer.
        backEnd.expectMessage(r.message, ui::IDOK, "Messaggio di errore");
        click(r.elimina);
        r.elimina.form()->close();
    }
    // Compared after the four refusals together: the accounts and groupings inserted by withChart
    // are still there, key by key.
    EXPECT_EQ(stored("select * from ContabilitaConti order by ID", "ID"),
              (std::vector<std::string>{"100", "200", "201", "400"}));
    EXPECT_EQ(stored("select * from ContabilitaRaggruppamenti order by Id", "Id"),
              (std::vector<std::string>{"10", "20", "30", "31"}));

    // What nothing uses goes, after the question: an unused account, then a class with its empty groupings.
    frmGrigliaContabilitaConti->show();
    // Account 400 is on no row and in no option, so the program goes on to ask.
    form_DB->TableContabilitaCercaConti.locate("ID", db::Value(400));
    // Answered with No first. The second click follows without locating the row again, so it also
    // shows that a declined delete leaves the list standing on the same account.
    backEnd.expectMessage("Sei sicuro di voler eliminare il Conto ?", ui::IDNO, "Messaggio di avviso");
    click(frmGrigliaContabilitaConti->ToolBar1.spdElimina);
    backEnd.expectMessage("Sei sicuro di voler eliminare il Conto ?", ui::IDYES, "Messaggio di avviso");
    click(frmGrigliaContabilitaConti->ToolBar1.spdElimina);
    frmGrigliaContabilitaConti->close();
    frmGrigliaContabilitaClassi->show();
    // Class 3 holds no accounts, but groupings 30 and 31 name it. They must go with it, or they
    // would keep a key to a class that is no longer there.
    form_DB->TableContabilitaClassi.locate("Id", db::Value(3));
    backEnd.expectMessage("Sei sicuro di voler eliminare la Classe ?", ui::IDYES, "Messaggio di avviso");
    click(frmGrigliaContabilitaClassi->ToolBar1.spdElimina);
    EXPECT_EQ(stored("select * from ContabilitaConti order by ID", "ID"),
              (std::vector<std::string>{"100", "200", "201"}));
    EXPECT_EQ(stored("select * from ContabilitaClassi order by Id", "Id"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(stored("select * from ContabilitaRaggruppamenti order by Id", "Id"),
              (std::vector<std::string>{"10", "20"}));
    // The groupings dataset has to show the deletion too, although it was the classes list that
    // did the deleting; a stale one would still offer 30 and 31.
    EXPECT_EQ(column(form_DB->TableContabilitaCercaRaggruppamenti, "Id"), (std::vector<std::string>{"10", "20"}));
}

// What is typed in the three boxes must give this filter text and these rows. No button is
// pressed: the filter follows the typing.
TEST_F(ChartForms, SearchBoxesJoinTheirTerms) {
    withChart();
    struct Case {
        const char* classe;
        const char* raggruppamento;
        const char* conto;
        const char* filter;
        std::vector<std::string> rows;
    };
    // A term gets a star at its end, so "Ric" becomes 'Ric*', and "L*i" becomes 'L*i*', which
    // finds Lapidi but not Prestazioni. A lone star adds no condition, like an empty box. Terms
    // from several boxes are joined with "and". The last case also shows that emptying the boxes
    // removes the previous filter.
    const Case cases[] = {
        {"Ric", "", "", "Classe like 'Ric*'", {"Ricavi|Vendite|Lapidi", "Ricavi|Vendite|Prestazioni"}},
        {"*", "", "L*i", "Conto like 'L*i*'", {"Ricavi|Vendite|Lapidi"}},
        {"", "Ven", "Pre", "Raggruppamento like 'Ven*' and Conto like 'Pre*'", {"Ricavi|Vendite|Prestazioni"}},
        // An account without grouping or class is listed too, first.
        {"", "", "", "", {"||Sciolto", "Costi|Acquisti|Merci", "Ricavi|Vendite|Lapidi", "Ricavi|Vendite|Prestazioni"}},
    };
    auto& list = *frmGrigliaContabilitaConti;
    list.show();
    for (const Case& c : cases) {
        // The form stays open across the cases, so the boxes are emptied to keep one case's terms
        // out of the next.
        for (ui::Edit* box : {&list.Edit1, &list.Edit2, &list.Edit3}) box->clear();
        type(list.Edit1, c.classe);
        type(list.Edit2, c.raggruppamento);
        type(list.Edit3, c.conto);
        // The filter is compared before the rows are read, so a failure shows whether the text was
        // built wrongly or matched wrongly.
        EXPECT_EQ(form_DB->TableContabilitaCercaConti.filter(), c.filter);
        EXPECT_EQ(shownAccounts(), c.rows) << c.filter;
    }
}

// An account picked from the cash-book card: the picker's search is gone afterwards, so the other account
// lookups of the program see every account again.
TEST_F(ChartForms, AnAccountPickedFromALookupLeavesNoSearchBehind) {
    withChart();
    exec(
        "insert into finanzia (ID, Data, Operazione, Tipo, ContabilitaConti_ID) values (1, #3/5/2024#, 'affitto', "
        "'A', 100)");
    // Points the cash-book card at the one row inserted above, which carries account 100.
    TCassaDettaglio::selezionaRiga("select * from finanzia where ID = 1");
    onModal<TCassaDettaglio>("CassaDettaglio", [this](TCassaDettaglio& card) {
        EXPECT_EQ(card.DBLookupComboBox7.text(), "Merci");
        onModal<TfrmGrigliaContabilitaConti>("frmGrigliaContabilitaConti", [](TfrmGrigliaContabilitaConti& picker) {
            // As with groupings, a global flag turns the accounts list into a picker. Inserting
            // and deleting are disabled meanwhile, so picking an account cannot change the chart.
            EXPECT_TRUE(SelezioneConto);
            EXPECT_FALSE(picker.ToolBar1.spdInserisci.enabled());
            EXPECT_FALSE(picker.ToolBar1.spdElimina.enabled());
            // Edit3 searches the account description; "Lap" leaves Lapidi, account 201, as the row
            // Avanti takes.
            type(picker.Edit3, "Lap");
            click(picker.ToolBar1.spdAvanti);
        });
        click(card.SpeedButton14);
        EXPECT_EQ(card.DBLookupComboBox7.text(), "Lapidi");
        // Filter, search box and flag are checked separately. If the box kept its text while the
        // filter was gone, the picker would next open showing a term it was not applying.
        EXPECT_EQ(form_DB->TableContabilitaCercaConti.filter(), "");
        EXPECT_EQ(frmGrigliaContabilitaConti->Edit3.text(), "");
        EXPECT_FALSE(SelezioneConto);
        // The four accounts of withChart are visible again, including the one without a grouping.
        EXPECT_EQ(form_DB->TableContabilitaCercaConti.recordCount(), 4);
        // Leaving the picker with Indietro chooses nothing.
        onModal<TfrmGrigliaContabilitaConti>("frmGrigliaContabilitaConti", [](TfrmGrigliaContabilitaConti& picker) {
            // The search leaves Merci as the current row, so a picker that took the current row on
            // Indietro would change the card from Lapidi to Merci. The search must be removed on
            // this way out as well.
            type(picker.Edit3, "Mer");
            click(picker.ToolBar1.spdIndietro);
        });
        click(card.SpeedButton14);
        EXPECT_EQ(card.DBLookupComboBox7.text(), "Lapidi");
        EXPECT_EQ(form_DB->TableContabilitaCercaConti.filter(), "");
        click(card.ToolBar1.spdIndietro);
    });
    // Opens the card and runs the steps registered above; the stored key is read once it has
    // closed. Account 201 shows that the first pick was saved and the abandoned one was not.
    CassaDettaglio->mostra(false);
    EXPECT_EQ(stored("select ContabilitaConti_ID from finanzia", "ContabilitaConti_ID"),
              (std::vector<std::string>{"201"}));
}

}  // namespace
