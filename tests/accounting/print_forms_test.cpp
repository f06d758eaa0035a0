// The print menus of the cash book and of the due dates as a user drives them: the codes they request, what the
// request takes from their boxes, their checks, and the opening balance of a month.
#include <gtest/gtest.h>

#include "accounting/TfrmPrimaNotaStampaBanca.h"
#include "accounting/TfrmPrimaNotaStampaMese.h"
#include "accounting/TfrmStampaPrimNota.h"
#include "accounting/TfrmStampaPrimaNotaSituazioneClienti.h"
#include "accounting/TfrmStampaPrimaNotaSituazioneFornitori.h"
#include "accounting/TfrmStampaScadenziario.h"
#include "accounting_forms_fixture.h"
#include "platform/os/datetime.h"
#include "platform/os/system_info.h"
#include "shared/print_requests.h"
#include "shared/text_helpers.h"

namespace {

using ui::test::click;
using ui::test::type;

// Each test gets its own fixture with two banks, one customer and one supplier, and with the cash
// book's print menu already on screen. A test clicks a print button through requesting() and then
// reads the row left in TempStampa with stored() or report(). The request row is therefore what
// the tests judge, not a printed page.
class PrintForms : public AccountingFormsTest {
protected:
    // The workstation name is set before anything is shown, and the select on TempStampa is
    // narrowed to the same name, so the two must stay equal. If one changed alone, the opened
    // table would no longer match the rows of this workstation.
    PrintForms() {
        NomeComputerLocale = "PC";
        form_DB->TableTempStampa.sql.setText("select * from TempStampa where NomeComputer ='PC'");
        form_DB->TableTempStampa.open();
        // The second bank has a null opening balance on purpose: the test of Calcola expects -30
        // for it, which is nothing plus its one outgoing movement of 30.
        exec(
            "insert into Bank (ID, Banca, SaldoInizioAnno, Annullato) values (1, 'Credito', 500, false), "
            "(2, 'Popolare', null, false)");
        exec(
            "insert into Clienti (Id, NominativoVisualizzato, NominativoDocumenti, Annullato) values (4, 'Rossi "
            "Mario', 'Rossi Mario', false)");
        exec("insert into Fornitor (Id, Fornitore, Annullato) values (6, 'Fiori Srl', false)");
        // These tables are read again after the inserts, since a query opened earlier would not
        // hold the rows just added and the boxes could not offer them.
        for (db::Query* q : {&form_DB->Table5, &form_DB->Table7, &form_DB->Table9}) q->requery();
        form_DB->cmdFiltriClick();
        frmStampaPrimNota->show();
    }
    // The user's click that asks for a report; the report program is missing in the test's program folder.
    void requesting(ui::Control& button) {
        // The message has to be announced before the click, because it appears while the click is
        // being handled. The request has been written all the same, so its row can be read
        // afterwards.
        backEnd.expectMessage("Impossibile avviare il programma di stampa:\n" + os::programFolder() + "Stampa",
                              ui::IDOK, "Stampa");
        click(button);
    }
    // Gives the column of the one request row. With no row or several it gives a text such as "<0
    // rows>" or "<2 rows>", so that a failed comparison shows how many there were instead of
    // reading past the end of the vector. The select has no workstation filter, so a row of
    // another name would count as well.
    std::string stored(const std::string& column) {
        const std::vector<std::string> v = AccountingFormsTest::stored("select * from TempStampa", column);
        return v.size() == 1 ? v.front() : "<" + std::to_string(v.size()) + " rows>";
    }
    // Keeps the part after the last slash, so the tests do not depend on the folder of the
    // reports. Without a slash, find_last_of gives npos, npos + 1 wraps to 0 and the whole text
    // stays; a "<0 rows>" from stored() thus comes through unchanged.
    std::string report() {
        const std::string name = stored("NomeReport");
        return name.substr(name.find_last_of('/') + 1);
    }
    // Counts rows instead of reading one, for the checks that must leave no request behind.
    int requests() {
        return static_cast<int>(AccountingFormsTest::stored("select * from TempStampa", "NomeReport").size());
    }
    // Read once when the fixture is built, so the expectations follow the calendar and need no
    // yearly change.
    const int year = os::decode(os::today()).year;
};

TEST_F(PrintForms, TheMenusAskForTheirCodes) {
    const struct {
        ui::Control& button;
        const char* report;
    } cases[] = {
        {frmStampaPrimNota->SpeedButton1, "PrimaNota.rpt"},
        {frmStampaPrimNota->SpeedButton2, "PrimaNotaClienti.rpt"},
        {frmStampaPrimNota->SpeedButton3, "PrimaNotaFornitori.rpt"},
        {frmStampaScadenziario->btnStampeScadenziarioScadenzeClienti, "Scadenziario.rpt"},
        {frmStampaScadenziario->btnStampeScadenziarioPagamentiClienti, "Pagamenti.rpt"},
        {frmStampaScadenziario->btnStampeScadenziarioSituazioneClienti, "SituazioneClienti.rpt"},
        {frmStampaScadenziario->btnStampeScadenziarioScadenzeFornitori, "ScadenziarioFornitori.rpt"},
        {frmStampaScadenziario->btnStampeScadenziarioPagamentiFornitori, "PagamentiFornitori.rpt"},
        {frmStampaScadenziario->btnStampeScadenziarioSituazioneFornitori, "SituazioneFornitori.rpt"},
    };
    setOption("SaldoInizialePrimaNota = 250");
    // The fixture shows only the cash book's menu; this one has to be opened before its buttons
    // are clicked.
    frmStampaScadenziario->show();
    // The clicks follow one another without clearing TempStampa. As stored() accepts exactly one
    // row, each request must replace the one before it and not add to it.
    for (const auto& c : cases) {
        requesting(c.button);
        EXPECT_EQ(report(), c.report);
    }
    // The staff report is asked for through the landscape column and leaves NomeReport empty, so
    // report() cannot check it and both columns are read directly.
    requesting(frmStampaScadenziario->btnStampePersonale);
    EXPECT_EQ(stored("NomeReport"), "");
    EXPECT_NE(stored("NomeReportLandscape").find("PersonaleScadenzeLan.rpt"), std::string::npos);
    EXPECT_EQ(frmStampaScadenziario->caption(), "Stampa Scadenziario");
    EXPECT_EQ(frmStampaPrimNota->caption(), "Prima nota");
}

// The boxes are first filled with 1999 and 12, so the test shows that opening the forms from the
// menu overwrites old entries and does not merely find fresh ones.
TEST_F(PrintForms, TheMonthFormsAreShownWithThisYearAndNoOpeningBalance) {
    frmPrimaNotaStampaMese->txtAnno.setText("1999");
    frmPrimaNotaStampaMese->txtSaldoIniziale.setText("12");
    click(frmStampaPrimNota->SpeedButton6);
    click(frmStampaPrimNota->SpeedButton7);
    // The element type is written out so that both pointers convert to the form type they share
    // and one loop can check them.
    for (StampaPrimaNotaMese* f :
         std::initializer_list<StampaPrimaNotaMese*>{frmPrimaNotaStampaMese, frmPrimaNotaStampaBanca}) {
        EXPECT_TRUE(f->visible()) << f->name();
        EXPECT_EQ(f->txtAnno.text(), std::to_string(year));
        EXPECT_EQ(f->txtSaldoIniziale.text(), "0");
    }
    // Printing without Calcola passes the "0" as opening balance.
    ui::test::choose(frmPrimaNotaStampaMese->DBLookupComboBox2, "Marzo");
    requesting(frmPrimaNotaStampaMese->SpeedButton6);
    EXPECT_EQ(report(), "PrimaNotaMese.rpt");
    EXPECT_EQ(stored("Parametro"), "0");
    // The chosen name Marzo reaches the query as month 3, and the year is the one the menu put in
    // the box, as nobody typed another.
    EXPECT_NE(stored("Query").find("WHERE Month(Finanzia.Data)=3 AND Year(Finanzia.Data)=" + std::to_string(year)),
              std::string::npos);
    click(frmStampaPrimNota->SpeedButton4);
    click(frmStampaPrimNota->SpeedButton5);
    EXPECT_TRUE(frmStampaPrimaNotaSituazioneClienti->visible());
    EXPECT_TRUE(frmStampaPrimaNotaSituazioneFornitori->visible());
}

// The steps share the two forms and build on each other: each fill supplies what the previous
// message asked for, so the next missing box is the one reported. The month form asks for month,
// year and balance in that order. Reordering the rows would make the wrong message appear.
TEST_F(PrintForms, MonthAndBankChecksInTheirOrder) {
    auto& month = *frmPrimaNotaStampaMese;
    auto& bank = *frmPrimaNotaStampaBanca;
    month.show();
    bank.show();
    const struct {
        StampaPrimaNotaMese& form;
        ui::Control& button;
        // A std::function is needed because each lambda has a type of its own. They capture month
        // and bank by reference, which is fine as both outlive the table.
        std::function<void()> fill;  // what the user gives before this check
        const char* message;
        ui::Control& box;
    } steps[] = {
        {month, month.SpeedButton6, [] {}, "Attenzione E' necessario definire il mese...", month.DBLookupComboBox2},
        {month, month.SpeedButton6, [&] { ui::test::choose(month.DBLookupComboBox2, "Aprile"); },
         "Attenzione E' necessario definire l'anno...", month.txtAnno},
        {month, month.SpeedButton6, [&] { type(month.txtAnno, "2024"); },
         "Attenzione E' necessario definire il Saldo Iniziale...", month.txtSaldoIniziale},
        {bank, bank.SpeedButton6, [&] { ui::test::choose(bank.DBLookupComboBox2, "Aprile"); },
         "Attenzione E' necessario definire la Banca...", bank.DBLookupComboBox4},
        {bank, bank.Calcola, [&] { ui::test::choose(bank.DBLookupComboBox4, "Credito"); },
         "Attenzione E' necessario definire l'anno...", bank.txtAnno},
    };
    // Every refusal is checked twice, by its message and by the focus, which must land on the box
    // the user has to fill. The last step clicks Calcola, so that button is shown to check the
    // year too.
    for (const auto& s : steps) {
        s.fill();
        backEnd.expectMessage(s.message, ui::IDOK, "Messaggio di avviso!!");
        click(s.button);
        EXPECT_TRUE(s.box.focused()) << s.message;
    }
    // None of the five refused clicks may have left a request row.
    EXPECT_EQ(requests(), 0);
    // The year box takes digits only, four at most.
    type(bank.txtAnno, "2o0245");
    // Of "2o0245" the letter is dropped, leaving 20245, and the fifth digit no longer fits, which
    // gives 2024.
    EXPECT_EQ(bank.txtAnno.text(), "2024");
    type(bank.txtSaldoIniziale, "10.5");
    requesting(bank.SpeedButton6);
    EXPECT_EQ(report(), "PrimaNotaBanca.rpt");
    // The balance typed with a point is passed to the report with a decimal comma.
    EXPECT_EQ(stored("Parametro"), "10,5");
    // Aprile becomes month 4 and Credito becomes its ID 1. The bank condition comes after the
    // period, and the order is part of the expected text.
    EXPECT_NE(stored("Query").find("WHERE Month(Finanzia.Data)=4 AND Year(Finanzia.Data)=2024 and Finanzia.Banca_ID=1 "
                                   "ORDER BY finanzia.Data, finanzia.Operazione"),
              std::string::npos);
}

// Calcola: the opening balance of the month from the option's (or the bank's) balance and the cash movements
// before the month; a document's own row moves no money.
TEST_F(PrintForms, CalcolaWritesTheOpeningBalanceOfTheMonth) {
    // The option is the starting point of the month form only; the bank form starts from
    // SaldoInizioAnno of the chosen bank.
    setOption("SaldoInizialePrimaNota = 1000");
    auto& month = *frmPrimaNotaStampaMese;
    auto& bank = *frmPrimaNotaStampaBanca;
    month.show();
    bank.show();
    ui::test::choose(month.DBLookupComboBox2, "Marzo");
    month.txtAnno.setText("2024");
    click(month.Calcola);
    // No movement has been entered yet, so the sum over none must count as zero and leave the
    // option's 1000.
    EXPECT_EQ(month.txtSaldoIniziale.text(), "1000");
    // The dates are month first. The five rows cover an entry, an outgoing sum of the year before,
    // a document's row of type '1', a row of type 'F' and a movement on the first day of the month
    // itself.
    exec(
        "insert into finanzia (Data, Tipo, Entrata, Uscita, Banca_ID) values (#2/10/2024#, 'A', 100, null, 1), "
        "(#12/1/2023#, 'A', null, 30, 2), (#2/20/2024#, '1', null, 400, 1), (#2/21/2024#, 'F', 150.25, null, 1), "
        "(#3/1/2024#, 'A', 9, null, 1)");
    click(month.Calcola);
    // 1000 + 100 - 30 + 150.25 = 1220.25. The 400 of type '1' is left out, and so is the 9 of 1
    // March, which is not before the month. The 30 of December 2023 counts, so the sum does not
    // stop at the start of the year.
    EXPECT_EQ(month.txtSaldoIniziale.text(), "1220,25");
    ui::test::choose(bank.DBLookupComboBox2, "Marzo");
    bank.txtAnno.setText("2024");
    const struct {
        const char* bank;
        const char* balance;
    } banks[] = {{"Credito", "750,25"}, {"Popolare", "-30"}};
    // The same movements split by bank: Credito gives 500 + 100 + 150.25 = 750.25, Popolare has
    // only its outgoing 30. The option's 1000 enters neither.
    for (const auto& b : banks) {
        ui::test::choose(bank.DBLookupComboBox4, b.bank);
        click(bank.Calcola);
        EXPECT_EQ(bank.txtSaldoIniziale.text(), b.balance) << b.bank;
    }
    // A year that gives no date writes nothing.
    month.txtAnno.setText("0");
    backEnd.expectMessage("Attenzione l'anno 0 non è valido", ui::IDOK, "Messaggio di errore");
    click(month.Calcola);
    EXPECT_EQ(month.txtSaldoIniziale.text(), "1220,25");
}

TEST_F(PrintForms, TheSituationFormsTakeTheirBoxes) {
    auto& customers = *frmStampaPrimaNotaSituazioneClienti;
    auto& suppliers = *frmStampaPrimaNotaSituazioneFornitori;
    customers.show();
    suppliers.show();
    EXPECT_EQ(customers.caption(), "Stampa Situazione Clienti - Prima Nota");
    EXPECT_EQ(suppliers.caption(), "Stampa Prima Nota Situazione Fornitori");
    // Every box empty: every customer over every date.
    requesting(customers.SpeedButton4);
    EXPECT_EQ(report(), "PrimaNotaSituazioneClienti.rpt");
    // The ending is compared as a whole: the last join is followed directly by ORDER BY, which
    // proves that no where clause was added.
    EXPECT_TRUE(
        stored("Query").ends_with("ON fattura.Cliente_ID = Clienti.ID ORDER BY "
                                  "Clienti.NominativoDocumenti,fattura.Data"));
    ui::test::choose(customers.DBLookupComboBox2, "Rossi Mario");
    type(customers.maskA, "31032024");
    requesting(customers.SpeedButton4);
    // The date is typed day first and written month first. The time 23.59.59 keeps documents that
    // carry a time on the last day within the range.
    EXPECT_NE(stored("Query").find("where Clienti.ID = 4 and fattura.Data <= #3/31/2024 23.59.59#"), std::string::npos);
    // Escape in a date box empties it and goes to the customer; Delete there empties the customer.
    ui::test::pressKey(customers.maskA, ui::Key::Escape);
    EXPECT_TRUE(customers.maskA.empty());
    EXPECT_TRUE(customers.DBLookupComboBox2.focused());
    ui::test::pressKey(customers.DBLookupComboBox2, ui::Key::Delete);
    EXPECT_EQ(customers.DBLookupComboBox2.text(), "");
    // A date typed only in part is told, and nothing is requested.
    type(customers.maskDa, "0103");
    backEnd.expectMessage("Attenzione la data 01/03/____ è incompleta", ui::IDOK, "Messaggio di avviso!!");
    click(customers.SpeedButton4);
    // The stored query still names customer 4 although the box is now empty. A new request would
    // have lost that condition, so this is the earlier row left untouched.
    EXPECT_NE(stored("Query").find("Clienti.ID = 4"), std::string::npos);

    // The suppliers' situation needs both dates; the supplier may stay empty.
    backEnd.expectMessage("Attenzione E' necessario definire la data di inizio...", ui::IDOK, "Messaggio di avviso!!");
    // The two dates are asked for one at a time, the start first; the second click gets past it
    // only because maskDa was filled in between.
    click(suppliers.SpeedButton4);
    type(suppliers.maskDa, "01032024");
    backEnd.expectMessage("Attenzione E' necessario definire la data di fine...", ui::IDOK, "Messaggio di avviso!!");
    click(suppliers.SpeedButton4);
    type(suppliers.maskA, "31032024");
    requesting(suppliers.SpeedButton4);
    EXPECT_EQ(report(), "PrimaNotaSituazioneFornitori.rpt");
    // This form's conditions are read from QuerySottoreport1, not from Query. With no supplier
    // chosen, the where clause begins straight with the start date.
    EXPECT_NE(stored("QuerySottoreport1")
                  .find("where finanzia.Data >= #3/1/2024# and finanzia.Data <= #3/31/2024 "
                        "23.59.59# order by finanzia.Data"),
              std::string::npos);
    ui::test::choose(suppliers.DBLookupComboBox2, "Fiori Srl");
    requesting(suppliers.SpeedButton4);
    // A chosen supplier is put in front of the dates, which stay in the boxes from the request
    // before.
    EXPECT_NE(stored("QuerySottoreport1").find("where finanzia.Fornitore_id = 6 and"), std::string::npos);
}

}  // namespace
