// The staff register as a user keeps it: rates, a member's deadlines, costs and salaries, the name copied into
// the calendar, the delete with the sub-rows, the card opened from another screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "agenda/staff_rules.h"
#include "agenda_forms_fixture.h"

namespace {

using ui::test::choose;
using ui::test::click;
using ui::test::pressKey;
using ui::test::type;

// The expected figures divide the monthly pay by 21 for a day and the day by 8 for an hour, each
// rounded to the cent: 1000 gives 47.619, kept as 47.62, and then 5.9525, kept as 5.95. Pay of
// zero or below has no rate at all, which is an empty optional and not a 0.
TEST(StaffRates, DayAndHourRatesToTheCent) {
    struct Case {
        double paga;
        std::optional<double> giorno, ora;
    };
    const Case cases[] = {{2100, 100.00, 12.50}, {1000, 47.62, 5.95}, {1500, 71.43, 8.93}, {0, {}, {}}, {-5, {}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paga);
        EXPECT_EQ(agenda::TariffaGiornaliera(c.paga), c.giorno);
        // The hourly rate starts from the daily one, so it is checked only where the case has a
        // daily rate to dereference.
        if (c.giorno) EXPECT_EQ(agenda::TariffaOraria(*c.giorno), c.ora);
    }
    EXPECT_EQ(agenda::TariffaOraria(1.00), 0.13);  // half away from zero
    EXPECT_EQ(agenda::TariffaOraria(0), std::nullopt);
}

// The exact comparison of doubles is deliberate. Plain addition of 0.1 and 0.2 gives
// 0.30000000000000004, which would fail here, so the sum has to be brought back to whole cents
// before it is returned.
TEST(StaffRates, PartialTotalIsBaseTravelChargesLessCreditsInCents) {
    EXPECT_EQ(agenda::TotaleParziale(1500, 200, 50, 100), 1650.0);
    EXPECT_EQ(agenda::TotaleParziale(1500, 0, 0, 0), 1500.0);
    // Sums that doubles would leave a hair off the cent come out exact.
    EXPECT_EQ(agenda::TotaleParziale(0.1, 0.2, 0, 0), 0.3);
    // Half cents on both sides of the subtraction: 1234.555 less 0.005 must give 1234.55, without
    // a stray cent from rounding.
    EXPECT_EQ(agenda::TotaleParziale(1234.555, 0, 0, 0.005), 1234.55);
}

// Starts each test with the staff grid on screen and the lookup lists holding two kinds of cost
// and one kind of deadline, which the tests choose by their text.
class Staff : public AgendaFormsTest {
protected:
    Staff() {
        sql("insert into TipologiaCostiPersonale (Descrizione) values ('Formazione'), ('Vestiario')");
        sql("insert into TipologiaScadenzePersonale (Descrizione) values ('Patente')");
        // The rows above went in through SQL, behind the back of the open tables, so these are
        // read again before a card offers their contents.
        form_DB->TableTipologiaCostiPersonale.requery();
        form_DB->TableTipologiaScadenzePersonale.requery();
        frmGrigliaPersonale->show();
    }
    // Adds a member with the least a valid card needs, a name and a nation, and returns his key.
    // The name is pasted into the statement between quotes, so an apostrophe in it must arrive
    // already doubled.
    long long member(const std::string& name) {
        sql("insert into Personale (Personale, IdPaese, Annullato) values ('" + name + "', 'IT', false)");
        form_DB->TablePersonale.requery();
        return form_DB->Connessione.lastInsertId();
    }
};

// Handlers and expected messages are registered before the click that sets them off, because the
// modal card runs inside that click. The sub-cards nest in the same way: each handler is set just
// before the button that opens its form.
TEST_F(Staff, ANewMemberWithACostADeadlineAndASalaryWorkedOut) {
    onModal<TfrmPersonaleDettaglio>("frmPersonaleDettaglio", [this](TfrmPersonaleDettaglio& c) {
        EXPECT_TRUE(c.ToolBar1.spdAnnulla.visible());
        type(c.DBEditPersonale, "Mario Rossi");
        c.PageControl1.userSelect(c.TabSheet2);
        backEnd.expectMessage("Attenzione Inserisci la paga mensile per poter calcolare la tariffa giornaliera!",
                              ui::IDOK, "Messaggio di errore");
        // With no monthly pay yet there is nothing to divide, so the first click brings only the
        // message. The same button works once 2100 is typed, and the second button then derives
        // the hour from the day: 2100 / 21 = 100, 100 / 8 = 12.50.
        click(c.Button1);
        type(c.DBEditPaga, "2100");
        click(c.Button1);
        click(c.Button2);
        EXPECT_EQ(c.DBEditGiornaliera.text(), "100,00");
        EXPECT_EQ(c.DBEditOraria.text(), "12,50");
        // Arriving on the deadlines saves the member, so his rows have someone to belong to.
        c.PageControl1.userSelect(c.TabSheet4);
        // Nothing is left pending once the page change has saved the member.
        EXPECT_FALSE(c.modified);
        onModal<TfrmPersonaleScadenze>("frmPersonaleScadenze", [this](TfrmPersonaleScadenze& s) {
            EXPECT_TRUE(s.ToolBar1.spdAnnulla.visible());
            backEnd.expectMessage("Attenzione manca la Descrizione", ui::IDOK, "Messaggio di errore");
            // Leaving is refused while the description is missing and the card stays open, which
            // is why the handler can go on filling it and press the same button again.
            click(s.ToolBar1.spdIndietro);
            s.DBLookupComboBox4.userChoose("Patente");
            type(s.DBEdit1, "Rinnovo patente C");
            click(s.ToolBar1.spdIndietro);
        });
        click(c.spdInserisciDett);
        c.PageControl1.userSelect(c.TabSheet5);
        onModal<TfrmPersonaleCosti>("frmPersonaleCosti", [this](TfrmPersonaleCosti& s) {
            type(s.DBEdit2, "120,50");
            backEnd.expectMessage("Attenzione manca la Tipologia", ui::IDOK, "Messaggio di errore");
            click(s.ToolBar1.spdIndietro);
            s.DBLookupComboBox2.userChoose("Vestiario");
            // A second choice replaces the first: the row read back at the end says Formazione,
            // not Vestiario.
            s.DBLookupComboBox2.userChoose("Formazione");
            click(s.ToolBar1.spdIndietro);
        });
        click(c.SpeedButton19);
        c.PageControl1.userSelect(c.TabSheet6);
        onModal<TfrmPersonaleStipendi>("frmPersonaleStipendi", [this](TfrmPersonaleStipendi& s) {
            // The base is filled in from the monthly pay typed on the member's card, before
            // anything is entered here.
            EXPECT_EQ(s.DBEditBase.text(), "2.100,00");
            for (auto [box, value] : {std::pair{&s.DBEditTrasferta, "200"}, std::pair{&s.DBEditAddebiti, "50"},
                                      std::pair{&s.DBEditAccrediti, "100"}, std::pair{&s.DBEditAssegni, "80"},
                                      std::pair{&s.DBEditBonifico, "1650"}})
                type(*box, value);
            click(s.Button1);
            // 2100 base + 200 travel + 50 charges - 100 credits = 2250. The 80 by cheque and the
            // 1650 by transfer say how the salary is paid and stay out of the total.
            EXPECT_EQ(s.DBEditTotale.text(), "2.250,00");
            backEnd.expectMessage("Attenzione manca il Mese", ui::IDOK, "Messaggio di errore");
            click(s.ToolBar1.spdIndietro);
            // The month is kept as two-digit text, so the stored value is compared as 03 further
            // down.
            choose(s.DBComboMese, "03");
            click(s.ToolBar1.spdIndietro);
        });
        click(c.SpeedButton14);
        EXPECT_EQ(c.DBGrid1.columnCount(), 12);
        click(c.ToolBar1.spdIndietro);
    });
    click(frmGrigliaPersonale->ToolBar1.spdInserisci);

    // The table was empty before this card, so the one row found is the new member and its key can
    // be compared with those in the sub-rows.
    const std::string id = rows("select Id from Personale");
    // In the text that rows() returns, a bar separates columns and a semicolon separates records.
    // Numbers come without padding: 12,5 here, where the card showed 12,50.
    EXPECT_EQ(rows("select Personale, IdPaese, Annullato, TariffaGiornaliera, TariffaOraria from Personale"),
              "Mario Rossi|IT|False|100|12,5");
    EXPECT_EQ(rows("select Personale_ID, Tipologia, Descrizione, Validato from PersonaleScadenze"),
              id + "|Patente|Rinnovo patente C|False");
    EXPECT_EQ(rows("select Personale_ID, Importo, TipologiaCosto from PersonaleCosti"), id + "|120,5|Formazione");
    // Nobody typed the year. It comes from the current date, so the expectation is built from
    // today and does not go stale.
    EXPECT_EQ(rows("select Personale_ID, Anno, Mese, TotaleParziale from PersonaleStipendi"),
              id + "|" + std::to_string(os::decode(os::today()).year) + "|03|2250");
    // New rows carry dates, not text.
    for (const char* read : {"select Data from PersonaleCosti", "select DataPagamento from PersonaleStipendi",
                             "select DataScadenza from PersonaleScadenze"}) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(read);
        q.open();
        // Checks the type held in the field before its value: text that merely looks like a date
        // would fail here. The assertion stops the test, since reading the date makes no sense
        // after that. None of the three dates was typed, so each must default to today.
        ASSERT_TRUE(std::holds_alternative<os::DateTime>(q.fields(0).value().data())) << read;
        EXPECT_EQ(q.fields(0).asDateTime(), os::today()) << read;
    }
}

// Going to the costs page has already saved the member, so Annulla cannot just drop an unsaved
// record: it has to delete the stored member together with the cost added under him.
TEST_F(Staff, ANewMemberLeftWithAnnullaGoesWithTheRowsAddedToHim) {
    onModal<TfrmPersonaleDettaglio>("frmPersonaleDettaglio", [this](TfrmPersonaleDettaglio& c) {
        type(c.DBEditPersonale, "Provvisorio");
        c.PageControl1.userSelect(c.TabSheet5);
        onModal<TfrmPersonaleCosti>("frmPersonaleCosti", [](TfrmPersonaleCosti& s) {
            type(s.DBEdit2, "10");
            s.DBLookupComboBox2.userChoose("Formazione");
            click(s.ToolBar1.spdIndietro);
        });
        click(c.SpeedButton19);
        click(c.ToolBar1.spdAnnulla);
    });
    click(frmGrigliaPersonale->ToolBar1.spdInserisci);
    EXPECT_EQ(rows("select count(*) from Personale"), "0");
    EXPECT_EQ(rows("select count(*) from PersonaleCosti"), "0");
}

// An existing member is made incomplete in two ways, first without a name and then without a
// nation. Each gap must block both the move to the rows' pages and the way out, with its own
// message, until it is filled.
TEST_F(Staff, ANameOrNationMissingKeepsTheCardOpenAndHidesTheRowsTabs) {
    member("Da completare");
    onModal<TfrmPersonaleDettaglio>("frmPersonaleDettaglio", [this](TfrmPersonaleDettaglio& c) {
        c.DBEditPersonale.clear();
        type(c.DBEditPersonale, "");
        pressKey(c.DBEditPersonale, ui::Key::Backspace);
        // "Da completare" is 13 characters long, so these keys are enough to empty the box by
        // keyboard whatever the calls above left in it.
        for (int i = 0; i < 13; ++i) pressKey(c.DBEditPersonale, ui::Key::Backspace);
        backEnd.expectMessage("Attenzione manca il nominativo !", ui::IDOK, "Messaggio di errore");
        c.PageControl1.userSelect(c.TabSheet4);
        // The refused page change goes back to the first page and keeps the group with the rows
        // hidden, so no row can be entered under a member who was not saved.
        EXPECT_FALSE(c.GroupBox1.visible());
        EXPECT_EQ(c.PageControl1.activePage(), &c.TabSheet1);
        type(c.DBEditPersonale, "Completo");
        // Delete empties the nation lookup, which has no text to erase with Backspace.
        pressKey(c.DBLookupNazione, ui::Key::Delete);
        backEnd.expectMessage("Attenzione manca la nazione !", ui::IDOK, "Messaggio di errore");
        click(c.ToolBar1.spdIndietro);
        c.DBLookupNazione.userChoose("Italia");
        c.PageControl1.userSelect(c.TabSheet4);
        EXPECT_TRUE(c.GroupBox1.visible());
        click(c.ToolBar1.spdIndietro);
    });
    // The handler above runs here: this button opens the card of the grid's current row, the only
    // member there is.
    click(frmGrigliaPersonale->ToolBar1.spdAvanti);
    EXPECT_EQ(rows("select Personale, IdPaese from Personale"), "Completo|IT");
}

// An appointment holds its own copy of the member's name beside his key. Mario has one open and
// one historical appointment and Anna has one, so the test can tell apart a rename that misses
// history and one that touches someone else.
TEST_F(Staff, ARenameReachesEveryAppointmentOfTheMemberInTheSave) {
    const long long id = member("Mario Rossi");
    const std::string s = std::to_string(id);
    const long long other = member("Anna Neri");
    sql("insert into Calendario (Data, Personale_Id, Personale, Storico, Conclusa) values "
        "('2026-03-01', " + s + ", 'Mario Rossi', false, false), ('2025-01-01', " + s + ", 'Mario Rossi', true, true), "
        "('2026-03-02', " + std::to_string(other) + ", 'Anna Neri', false, false)");
    form_DB->TableCalendario.requery();
    // A change that leaves the name alone leaves the copies alone.
    sql("update Calendario set Personale = 'copia vecchia' where Storico = true");
    // Only the phone changes. The false name planted in the historical row works as a marker: had
    // the save rewritten the copies, it would be gone.
    onModal<TfrmPersonaleDettaglio>("frmPersonaleDettaglio", [](TfrmPersonaleDettaglio& c) {
        type(c.DBEditTel, "051 123456");
        click(c.ToolBar1.spdIndietro);
    });
    frmGrigliaPersonale->showStaffCard(id);
    // By date the historical row of 2025 comes first, then Mario's of 1 March and Anna's of 2
    // March.
    EXPECT_EQ(rows("select Personale from Calendario order by Data"), "copia vecchia;Mario Rossi;Anna Neri");

    onModal<TfrmPersonaleDettaglio>("frmPersonaleDettaglio", [](TfrmPersonaleDettaglio& c) {
        // Typing adds to the text already in the box, so the name becomes "Mario Rossi jr.".
        type(c.DBEditPersonale, " jr.");
        click(c.ToolBar1.spdIndietro);
    });
    frmGrigliaPersonale->showStaffCard(id);
    // The rename follows the key and not the old text, so the row reading "copia vecchia" is
    // brought into line too.
    EXPECT_EQ(rows("select Personale from Calendario order by Data"), "Mario Rossi jr.;Mario Rossi jr.;Anna Neri");
    // The calendar's list shows the new name at once.
    form_DB->TableCalendario.first();
    // The list runs from the latest date down, which puts Anna's appointment of 2 March ahead of
    // Mario's of 1 March.
    EXPECT_EQ(form_DB->TableCalendario.fieldByName("Personale").asString(), "Anna Neri");
    form_DB->TableCalendario.next();
    EXPECT_EQ(form_DB->TableCalendario.fieldByName("Personale").asString(), "Mario Rossi jr.");
}

// The same delete is tried twice, with an appointment naming the member and then without. Costs,
// deadlines and salaries belong to him and go with him, while an appointment blocks the delete.
TEST_F(Staff, ADeleteIsRefusedWhileAnAppointmentNamesTheMemberThenTakesHisRows) {
    const long long id = member("Mario Rossi");
    const std::string s = std::to_string(id);
    member("Anna Neri");
    sql("insert into PersonaleCosti (Personale_ID, Importo, Data) values (" + s + ", 10, '2026-01-01')");
    sql("insert into PersonaleScadenze (Personale_ID, Descrizione) values (" + s + ", 'Visita')");
    sql("insert into PersonaleStipendi (Personale_ID, Anno, Mese) values (" + s + ", 2026, '01'), (" + s +
        ", 2026, '02')");
    sql("insert into Calendario (Data, Personale_Id, Personale, Storico) values ('2026-03-01', " + s +
        ", 'Mario Rossi', false)");
    db::Query& personale = form_DB->TablePersonale;
    // The delete button acts on the current row, so the table must stand on Mario first. The test
    // stops if he is not found, since going on would delete somebody else.
    ASSERT_TRUE(personale.locate("Id", db::Value(static_cast<int>(id))));
    // Two messages are queued in the order they appear: the question, answered yes, and then the
    // refusal, which names the column that still refers to the member.
    backEnd.expectMessage("Sei sicuro di voler eliminare il personale?", ui::IDYES, "Messaggio di avviso");
    backEnd.expectMessage(
        "Impossibile eliminare il personale:\nImpossibile eliminare: ci sono ancora appuntamenti del calendario che "
        "vi fanno riferimento (Calendario.Personale_Id).",
        ui::IDOK, "Messaggio di errore");
    click(frmGrigliaPersonale->ToolBar1.spdElimina);
    EXPECT_EQ(rows("select count(*) from Personale"), "2");
    // One cost, one deadline and two salaries make 4. The count proves that a refused delete is
    // undone as a whole and does not leave the member stripped of his rows.
    EXPECT_EQ(rows("select (select count(*) from PersonaleCosti) + (select count(*) from PersonaleScadenze) + "
                   "(select count(*) from PersonaleStipendi)"),
              "4");

    sql("delete from Calendario");
    // Located again, because the failed delete may have left the table on another row.
    ASSERT_TRUE(personale.locate("Id", db::Value(static_cast<int>(id))));
    backEnd.expectMessage("Sei sicuro di voler eliminare il personale?", ui::IDYES, "Messaggio di avviso");
    click(frmGrigliaPersonale->ToolBar1.spdElimina);
    EXPECT_EQ(rows("select Personale from Personale"), "Anna Neri");
    EXPECT_EQ(rows("select (select count(*) from PersonaleCosti) + (select count(*) from PersonaleScadenze) + "
                   "(select count(*) from PersonaleStipendi)"),
              "0");
    // After the delete the table stands on the member who is left, not on the vanished row.
    EXPECT_EQ(personale.fieldByName("Personale").asString(), "Anna Neri");
}

// The two towns get different postal codes on purpose. If choosing Alba as place of birth also
// wrote the code, the box would turn from 40100 to 12051.
TEST_F(Staff, TheResidenceGivesThePostalCodeAndThePlaceOfBirthLeavesIt) {
    sql("update Comuni set CAP = '40100' where Comune = 'Bologna'");
    sql("update Comuni set CAP = '12051' where Comune = 'Alba'");
    // The postal codes were changed through SQL, so the table of towns is read again before the
    // card picks from it.
    form_DB->Table8.requery();
    member("Mario Rossi");
    onModal<TfrmPersonaleDettaglio>("frmPersonaleDettaglio", [](TfrmPersonaleDettaglio& c) {
        c.DBLookupComune.userChoose("Bologna");
        EXPECT_EQ(c.DBEditCap.text(), "40100");
        c.PageControl1.userSelect(c.TabSheet3);
        c.DBLookupLuogo.userChoose("Alba");
        EXPECT_EQ(c.DBEditCap.text(), "40100");
        click(c.ToolBar1.spdIndietro);
    });
    click(frmGrigliaPersonale->ToolBar1.spdAvanti);
    EXPECT_EQ(rows("select Cap from Personale"), "40100");
}

// Both deadlines have a notice date long past and only Bruno's is marked done, so the red
// background depends on that mark alone.
TEST_F(Staff, TheCardOpenedFromAnotherScreenShowsThatMembersRows) {
    const long long a = member("Anna Neri");
    const long long b = member("Bruno Verdi");
    for (auto [id, text] : {std::pair{a, "Scadenza di Anna"}, std::pair{b, "Scadenza di Bruno"}})
        sql("insert into PersonaleScadenze (Personale_ID, Descrizione, DataAvviso) values (" + std::to_string(id) +
            ", '" + text + "', '2020-01-01')");
    sql("update PersonaleScadenze set Validato = true where Descrizione = 'Scadenza di Bruno'");
    onModal<TfrmPersonaleDettaglio>("frmPersonaleDettaglio", [](TfrmPersonaleDettaglio& c) {
        EXPECT_EQ(form_DB->TablePersonaleScadenze.fieldByName("Descrizione").asString(), "Scadenza di Anna");
        EXPECT_EQ(c.DBGrid2.cellStyle(0).background, ui::clRed);  // past its notice, not done
        click(c.ToolBar1.spdIndietro);
    });
    // The card is opened by key, whichever row the grid is on. The handler set just before finds
    // the deadlines already narrowed to this member.
    frmGrigliaPersonale->showStaffCard(a);
    onModal<TfrmPersonaleDettaglio>("frmPersonaleDettaglio", [](TfrmPersonaleDettaglio& c) {
        // Exactly one row: Anna's deadline, shown a moment ago, must not linger when the card
        // opens on Bruno.
        EXPECT_EQ(form_DB->TablePersonaleScadenze.recordCount(), 1);
        EXPECT_EQ(form_DB->TablePersonaleScadenze.fieldByName("Descrizione").asString(), "Scadenza di Bruno");
        EXPECT_NE(c.DBGrid2.cellStyle(0).background, ui::clRed);  // done
        click(c.ToolBar1.spdIndietro);
    });
    // As the invoice editor and the appointment card open it.
    formOffering<StaffRegister>(app, "frmGrigliaPersonale").showStaffCard(b);
    // No handler is waiting for this call, so a card opened for key 0 would have nobody to answer
    // it.
    formOffering<StaffRegister>(app, "frmGrigliaPersonale").showStaffCard(0);  // no member: nothing
}

// Pairs each button with the report code it must leave in CodiceStampa.
TEST_F(Staff, ThePrintMenuAsksEachReportByItsCode) {
    std::vector<int> codes;
    const std::pair<ui::BitBtn*, int> buttons[] = {{&frmStampaPersonale->btnStampePersonale, 25},
                                                   {&frmStampaPersonale->BitBtn2, 73},
                                                   {&frmStampaPersonale->btnStampaPersonaleStipendi, 76},
                                                   {&frmStampaPersonale->BitBtn1, 77},
                                                   {&frmStampaPersonale->BitBtn3, 78},
                                                   {&frmStampaPersonale->BitBtn4, 75}};
    EXPECT_EQ(frmStampaPersonale->caption(), "Stampa del Personale");
    frmStampaPersonale->show();
    for (const auto& [button, code] : buttons) {
        SCOPED_TRACE(code);
        expectPrint();
        click(*button);
        EXPECT_EQ(CodiceStampa, code);
        // One row for this workstation after every click, not one more each time: a print request
        // replaces the previous one.
        EXPECT_EQ(rows("select count(*) from TempStampa where NomeComputer = 'PC1'"), "1");
    }
}

}  // namespace

namespace {

// Three members, the middle one without an address, so that a list of addresses has a gap to skip.
class StaffContacts : public AgendaFormsTest {
protected:
    StaffContacts() : AgendaFormsTest({"frmIndirizziEmail"}) {
        sql("insert into Personale (Personale, Email, IdPaese, Annullato) values ('Anna', 'anna@example.it', 'IT', "
            "false), ('Bruno', null, 'IT', false), ('Carla', 'carla@example.it', 'IT', false)");
        form_DB->TablePersonale.requery();
        frmGrigliaPersonale->show();
    }
};

TEST_F(StaffContacts, CopiaEmailListsTheAddressesOfTheSelectedMembers) {
    auto& list = *frmGrigliaPersonale;
    backEnd.expectMessage("Attenzione devi selezionare i contatti da copiare le email", ui::IDOK,
                          "Messaggio di errore");
    // Nothing is selected yet, so the click brings the message and opens no list. The second
    // click, after selecting everyone, opens it.
    click(list.spdCopyEmail);
    click(list.Selezionatutti1);
    std::string shown;
    backEnd.onModal("frmIndirizziEmail", [&shown](ui::Form& f) {
        // The text has to be taken while the form is open, before close(). The control is found by
        // name and cast without a check, so RichEdit1 must remain a text control.
        shown = static_cast<ui::TextControl*>(ui::findControl(f, "RichEdit1"))->text();
        f.close();
    });
    click(list.spdCopyEmail);
    // Bruno has no address and leaves no blank entry. The separator follows every address, the
    // last one included.
    EXPECT_EQ(shown, "anna@example.it, \ncarla@example.it, \n");
}

// Goes through the states of a member's folder in turn: not set, dialog cancelled, chosen, then
// deleted from disk while the path is still stored.
TEST_F(StaffContacts, TheDataFolderIsChosenWithItsSeparatorAndAMissingOneIsTold) {
    const std::string folder = archive.folder().string() + "/Anna";
    std::filesystem::create_directory(folder);
    form_DB->TablePersonale.first();
    onModal<TfrmPersonaleDettaglio>("frmPersonaleDettaglio", [&](TfrmPersonaleDettaglio& c) {
        backEnd.expectMessage("Attenzione manca la Cartella di Lavoro", ui::IDOK, "Messaggio di errore");
        click(c.SpeedButton12);
        backEnd.expectFolderDialog(std::nullopt);
        click(c.SpeedButton11);
        // Cancelling the dialog must not mark the card as changed, or leaving it would save for
        // nothing.
        EXPECT_FALSE(c.modified);
        backEnd.expectFolderDialog(folder);
        click(c.SpeedButton11);
        // The dialog gives the path without a final slash and the card adds it, so the stored
        // folder can be joined directly with a file name.
        EXPECT_EQ(c.DBEditCartella.text(), folder + "/");
        click(c.ToolBar1.spdIndietro);
    });
    click(frmGrigliaPersonale->ToolBar1.spdAvanti);
    EXPECT_EQ(rows("select CartellaServer from Personale where Personale = 'Anna'"), folder + "/");
    // This removes only an empty directory, which it still is. The member's record keeps the path,
    // and that is the case the second card checks.
    std::filesystem::remove(folder);
    onModal<TfrmPersonaleDettaglio>("frmPersonaleDettaglio", [&](TfrmPersonaleDettaglio& c) {
        backEnd.expectMessage("la Cartella: " + folder + "/ non esiste più o non è raggiungibile!!!", ui::IDOK,
                              "Messaggio di errore");
        click(c.SpeedButton12);
        click(c.ToolBar1.spdIndietro);
    });
    click(frmGrigliaPersonale->ToolBar1.spdAvanti);
}

}  // namespace
