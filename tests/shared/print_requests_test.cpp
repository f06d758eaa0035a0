/*
 * Drives the print request builder behind form_DB->Button2Click and reads back the row it leaves
 * in TempStampa for the report program. A test sets CodiceStampa, prepares the options, tables or
 * forms that the code reads, registers the expected message and only then clicks. The fixture
 * deletes the report program, so an ordinary request saves its row and then ends in a start error.
 * ExportRequests puts a shell script in that place to follow an export to its end. The settings
 * are globals, so the fixture's constructor sets them afresh.
 */
#include "shared/print_requests.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sqlite3.h>

#include "data_module_fixture.h"
#include "platform/db/errors.h"
#include "platform/os/system_info.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/text_helpers.h"

namespace {

// Gives a test a named workstation, open request and option tables, and no report program. The
// workstation name holds an apostrophe, so a statement that puts it in a literal without doubling
// it breaks.
class PrintRequests : public DataModuleTest {
protected:
    PrintRequests() {
        NomeComputerLocale = "PC dell'ufficio";
        CodiceStampa = 0;
        ModalitaEsportazione = false;
        ModuloStampa = {"01/03/2024", "31/03/2024", 1, 3, 2024, 1, "100,5"};  // the accounting print form's
        // This dataset sees only the rows of this workstation; storedRows() counts those of the
        // others too.
        requests.sql.setText("select * from TempStampa where NomeComputer ='" + DuplicaApici(NomeComputerLocale) + "'");
        requests.open();
        // Must be open before setOption(), which only requeries it.
        form_DB->TableOpzioni.open();
        std::filesystem::remove(program);
    }
    // Removes the script that an ExportRequests test may have left under the program's name.
    ~PrintRequests() override { std::filesystem::remove(program); }

    // The text goes unchanged into the update statement, so one call can set several columns
    // separated by commas. Without the requery the open option table could still hold the old
    // values.
    void setOption(const std::string& assignment) {
        form_DB->Connessione.execute("update opzioni set " + assignment);
        form_DB->TableOpzioni.requery();
    }
    // Runs the builder, expecting the message of the missing report program.
    void request(int code) {
        CodiceStampa = code;
        // The expectation has to stand before the click, because the message appears during it.
        // The request row is already saved by then, which is why tests can read it after this
        // helper returns.
        backEnd.expectMessage("Impossibile avviare il programma di stampa:\n" + program, ui::IDOK, "Stampa");
        form_DB->Button2Click();
    }
    // The saved request of this workstation, read straight from the archive.
    std::string stored(const std::string& column) {
        // A query of its own shows what really reached the archive, not what the builder's dataset
        // holds in memory. The count check also proves that a new request replaces the old one of
        // this workstation.
        db::Query q(&form_DB->Connessione);
        q.sql.setText("select * from TempStampa where NomeComputer = 'PC dell''ufficio'");
        q.open();
        EXPECT_EQ(q.recordCount(), 1);
        return q.fieldByName(column).asString();
    }
    int storedRows() {
        db::Query q(&form_DB->Connessione);
        q.sql.setText("select * from TempStampa");
        q.open();
        return q.recordCount();
    }
    void addInvoice() {
        // Date literals put the month first, so this is 5 March. The invoice number is 7 while its
        // Id is 1, so a statement that filters by the wrong one of the two is noticed.
        form_DB->Connessione.execute("insert into fattura (Num, Data) values (7, #3/5/2024#)");
        form_DB->Table3.open();
    }

    // These initialisers run after the DataModuleTest base is built and before the constructor
    // body, so form_DB must already be set by then.
    db::Query& requests = form_DB->TableTempStampa;
    const std::string folder = os::programFolder();
    // Built from folder, which therefore has to be declared first.
    const std::string program = folder + "Stampa";
};

TEST_F(PrintRequests, RequestRowCarriesTheReportAndTheWorkstation) {
    addInvoice();
    setOption("DocumentiRigaIvato = true, StampanteDefault = false");
    request(8);
    EXPECT_EQ(stored("NomeProgramma"), "Quiescia");
    EXPECT_EQ(stored("NomeReport"), folder + "Fatture.rpt");
    EXPECT_EQ(stored("NomeReportLandscape"), folder + "FattureLan.rpt");
    EXPECT_EQ(stored("NomeComputer"), "PC dell'ufficio");
    EXPECT_EQ(stored("Filtro"), "False");
    // StampanteDefault = false asks for the printer setup. An export with the same option stores
    // False, as WaitForTheReportProgram shows.
    EXPECT_EQ(stored("Setup"), "True");
    EXPECT_EQ(stored("PresenzaTestata"), "True");
    EXPECT_EQ(stored("Esportazione"), "False");
    EXPECT_NE(stored("Query").find("WHERE fattura.Id = 1 order by fattdett.NumeroRiga"), std::string::npos);
    EXPECT_NE(stored("QuerySottoreport1").find("FatturaScadenze.Fattura_ID = 1"), std::string::npos);
}

// Lines print by their number and, sharing one (each new line is 1 while the lines are not numbered), as entered:
// an article's line first, then a free line added after it.
TEST_F(PrintRequests, DocumentLinesPrintInTheOrderTheyWereEntered) {
    addInvoice();
    for (const bool numbered : {false, true}) {
        // Clears the lines of the previous pass; otherwise the second pass would print four.
        form_DB->Connessione.execute("delete from fattdett");
        // Both the description and the line type of this first line sort after those of the second
        // ("Zinco" after "Aggiunta", 'A' after the empty text). A tie on NumeroRiga broken by
        // either column would therefore swap the two and fail the test.
        form_DB->Connessione.execute("insert into fattdett (NumFatt, NumeroRiga, TipoRiga, Descrizione) values "
                                     "(1, 1, 'A', 'Zinco da codice')");
        form_DB->Connessione.execute("insert into fattdett (NumFatt, NumeroRiga, TipoRiga, Descrizione) values "
                                     "(1, " + std::string(numbered ? "2" : "1") + ", '', 'Aggiunta libera')");
        request(8);
        db::Query lines(&form_DB->Connessione);
        // Runs the saved statement itself, so the order checked is the one the report would
        // receive.
        lines.sql.setText(stored("Query"));
        lines.open();
        std::vector<std::string> order;
        for (lines.first(); !lines.eof(); lines.next()) order.push_back(lines.fieldByName("Descrizione").asString());
        EXPECT_EQ(order, (std::vector<std::string>{"Zinco da codice", "Aggiunta libera"})) << numbered;
    }
}

// "Codice destinatario" prints only a recipient code: seven letters or digits.
TEST_F(PrintRequests, TheRecipientCodePrintsOnlyWhenTheCustomersCodeIsOne) {
    addInvoice();
    form_DB->Connessione.execute("insert into fattdett (NumFatt, NumeroRiga, Descrizione) values (1, 1, 'Riga')");
    form_DB->Connessione.execute("insert into Clienti (Cliente) values ('Rossi')");
    form_DB->Connessione.execute("update fattura set Cliente_ID = (select max(ID) from Clienti)");
    // "AB 1234" has seven characters but one is a space, and "C0001" has only five, so both print
    // as blank. Seven zeros do count as a code.
    const std::pair<const char*, const char*> cases[] = {
        {"M5UXCR1", "M5UXCR1"}, {"0000000", "0000000"}, {"C0001", ""}, {"AB 1234", ""}, {"rossi@pec.it", ""}};
    for (const auto& [code, printed] : cases) {
        form_DB->Connessione.execute("update Clienti set Codice = '" + std::string(code) + "'");
        request(8);
        db::Query lines(&form_DB->Connessione);
        lines.sql.setText(stored("Query"));
        lines.open();
        // Makes sure that an expected blank is read from a real line and not from an empty result.
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.fieldByName("CodiceDestinatario").asString(), printed) << code;
    }
}

TEST_F(PrintRequests, OptionsChooseTheReportFile) {
    addInvoice();
    form_DB->Connessione.execute("insert into PreventiTestata (Numero) values (1)");
    form_DB->Table16.open();
    struct Case {
        int code;
        const char* options;
        const char* report;
        const char* landscape;
    } cases[] = {
        {8, "DocumentiRigaIvato = false", "FattureNoRigaIva.rpt", "FattureNoRigaIvaLan.rpt"},
        {5, "PrezzoPreventivo = false, DocumentiRigaIvato = false", "Preventivi2.rpt", "PreventiviLan2.rpt"},
        {5, "PrezzoPreventivo = true, DocumentiRigaIvato = false", "PreventiviNoRigaIva.rpt",
         "PreventiviNoRigaIvaLan.rpt"},
        {5, "PrezzoPreventivo = true, DocumentiRigaIvato = true", "Preventivi.rpt", "PreventiviLan.rpt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        setOption(c.options);
        request(c.code);
        EXPECT_EQ(stored("NomeReport"), folder + c.report);
        EXPECT_EQ(stored("NomeReportLandscape"), folder + c.landscape);
    }
    // Four requests leave one row, since each replaces the one before.
    EXPECT_EQ(storedRows(), 1);
}

TEST_F(PrintRequests, CodesWithoutAReportWriteOnlyTheCommonColumns) {
    form_DB->Connessione.execute("insert into TempStampa (NomeComputer, NomeReport) values ('ALTRO', 'x.rpt')");
    // 0 and 105 lie just outside the range 1 to 104, in which EveryStatementRunsOnTheArchive
    // expects a statement for each code.
    for (int code : {0, 105}) {
        SCOPED_TRACE(code);
        request(code);
        EXPECT_EQ(stored("NomeReport"), "");
        EXPECT_EQ(stored("NomeReportLandscape"), "");
        EXPECT_EQ(stored("Query"), "");
        EXPECT_EQ(stored("PresenzaTestata"), "True");
    }
    EXPECT_EQ(storedRows(), 2);  // the other workstation's request stays
}

TEST_F(PrintRequests, DocumentReportsWithoutADocumentRequestNothingAndSaySo) {
    // The tables are open but hold no record, which is the state the builder has to detect.
    for (auto* q : {&form_DB->TableNotaCredito, &form_DB->Table3, &form_DB->TableContrattiTestata}) q->open();
    for (int code : {4, 8, 68}) {
        SCOPED_TRACE(code);
        CodiceStampa = code;
        backEnd.expectMessage("Nessun documento da stampare: salvare prima il documento.", ui::IDOK,
                              "Messaggio di avviso");
        // The refusal comes before anything is written: no row is stored, and the request dataset
        // is not left in the middle of an insert.
        EXPECT_FALSE(form_DB->Button2Click());
        EXPECT_EQ(storedRows(), 0);
        EXPECT_EQ(requests.state(), db::DataSetState::Browse);
    }
}

TEST_F(PrintRequests, QuotesWithoutAQuoteNameNoReportFile) {
    form_DB->Table16.open();
    // Without a quote, code 5 saves a row with no report and no statement. Code 6 below names no
    // report either but still stores a statement, with 0 as the quote's Id, which finds no quote.
    request(5);
    EXPECT_EQ(stored("NomeReport"), "");
    EXPECT_EQ(stored("NomeReportLandscape"), "");
    EXPECT_EQ(stored("Query"), "");
    request(6);
    EXPECT_EQ(stored("NomeReport"), "");
    EXPECT_EQ(stored("NomeReportLandscape"), "");
    EXPECT_NE(stored("Query").find("WHERE PreventiTestata.Id = 0 Order by PreventiRighe.NumeroRiga"),
              std::string::npos);
}

TEST_F(PrintRequests, ARefusedRequestKeepsThePreviousOne) {
    form_DB->Connessione.execute(
        "insert into TempStampa (NomeComputer, NomeReport) values ('PC dell''ufficio', 'x.rpt')");
    // The earlier request has to be inserted before this trigger exists, since from here on any
    // insert into TempStampa fails.
    ASSERT_EQ(sqlite3_exec(form_DB->Connessione.handle(),
                           "CREATE TRIGGER rifiuta BEFORE INSERT ON TempStampa BEGIN SELECT RAISE(ABORT, 'archivio "
                           "pieno'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    CodiceStampa = 1;
    EXPECT_THROW(form_DB->Button2Click(), db::DatabaseError);
    // The old row survives the failed insert. A builder that deleted it first and did not undo the
    // deletion would lose it.
    EXPECT_EQ(stored("NomeReport"), "x.rpt");
    // The error must also leave the dataset usable: out of insert mode and showing the old row
    // again.
    EXPECT_EQ(requests.state(), db::DataSetState::Browse);
    EXPECT_EQ(requests.recordCount(), 1);
}

TEST_F(PrintRequests, LandscapeOnlyReportsAndHeaderlessCodes) {
    // Code 23 has a landscape report only and prints without the header; code 77 is landscape only
    // as well but keeps it.
    request(23);
    EXPECT_EQ(stored("NomeReport"), "");
    EXPECT_EQ(stored("NomeReportLandscape"), folder + "PersonaleLan.rpt");
    EXPECT_EQ(stored("PresenzaTestata"), "False");
    request(77);
    EXPECT_EQ(stored("NomeReportLandscape"), folder + "PersonaleStipendiMeseLan.rpt");
    EXPECT_EQ(stored("PresenzaTestata"), "True");
}

TEST_F(PrintRequests, EveryStatementRunsOnTheArchive) {
    addInvoice();
    // The rows must exist before the tables are opened below, because document codes such as 4, 8
    // and 68 request nothing without a current document.
    form_DB->Connessione.execute("update fattura set FattNota = true");
    form_DB->Connessione.execute("insert into ContrattiTestata (Numero) values (1)");
    form_DB->Connessione.execute("insert into PreventiTestata (Numero) values (1)");
    for (auto* q : {&form_DB->TableNotaCredito, &form_DB->TableContrattiTestata, &form_DB->Table7, &form_DB->Table9,
                    &form_DB->TablePersonale, &form_DB->Table16, &form_DB->TableOrdiniClientiTestata,
                    &form_DB->TableDefunti})
        q->open();
    for (int code = 1; code <= 104; ++code) {
        SCOPED_TRACE(code);
        bool stop = false;
        // Calls the builder's inner step directly, so no row is saved and no message appears. This
        // test creates none of the cash-book forms, so codes 81 to 87 must yield a statement
        // without them as well.
        auto r = RichiestaPerCodice(*form_DB, code, stop);
        // Ends the test at the first code without a request, because r is dereferenced right
        // after.
        ASSERT_TRUE(r && !stop);
        EXPECT_FALSE(r->query.empty());
        // The main statement is required, while the three sub-report statements may be empty.
        // Opening each one proves that the archive accepts its syntax and column names; the rows
        // are not looked at.
        for (const std::string* statement : {&r->query, &r->sotto1, &r->sotto2, &r->sotto3}) {
            if (statement->empty()) continue;
            db::Query q(&form_DB->Connessione);
            q.sql.setText(*statement);
            EXPECT_NO_THROW(q.open()) << *statement;
        }
    }
}

// A cash-book print form as the builder sees it: the boxes it reads, under their names.
struct CashBookPrintForm : ui::Form {
    CashBookPrintForm(ui::Application& app, std::string name) : ui::Form(app, std::move(name)) {
        for (ui::DBLookupComboBox* box : {&DBLookupComboBox2, &DBLookupComboBox4}) {
            box->keyField = "ID";
            box->listField = "Descrizione";
            box->setListSource(&list);
        }
        // One list serves both boxes, so 3 stands for the month and also for a customer, and 7 for
        // the bank and also for a supplier.
        rows.sql.setText("select 3 as ID, 'Marzo' as Descrizione union select 7, 'Banca Sette'");
        rows.open();
    }
    // The data source is built on rows, so rows comes first. The boxes are declared after both and
    // are destroyed before the list they point to.
    db::Query rows{&form_DB->Connessione};
    db::DataSource list{&rows};
    // With nothing typed in, the box reads "__/__/____"; the tests set that text to leave a date
    // limit out.
    ui::MaskEdit maskDa{this, "maskDa", "!99/99/0000;1;_"};
    ui::MaskEdit maskA{this, "maskA", "!99/99/0000;1;_"};
    ui::DBLookupComboBox DBLookupComboBox2{this, "DBLookupComboBox2"};
    ui::DBLookupComboBox DBLookupComboBox4{this, "DBLookupComboBox4"};
    ui::Edit txtAnno{this, "txtAnno"};
    ui::Edit txtSaldoIniziale{this, "txtSaldoIniziale"};
};

// Codes 86 and 87 read the month, the year, the bank and the opening balance of their form.
TEST_F(PrintRequests, CashBookOfOneMonthAndOneBankFromTheirForm) {
    // Both forms exist at the same time, so each code has to find its own by name.
    CashBookPrintForm month(app, "frmPrimaNotaStampaMese"), bank(app, "frmPrimaNotaStampaBanca");
    for (CashBookPrintForm* f : {&month, &bank}) {
        f->DBLookupComboBox2.setKeyValue(db::Value(3));
        f->txtAnno.setText("2024");
        f->txtSaldoIniziale.setText("100,5");
    }
    bank.DBLookupComboBox4.setKeyValue(db::Value(7));
    request(86);
    EXPECT_NE(stored("Query").find("WHERE Month(Finanzia.Data)=3 AND Year(Finanzia.Data)=2024 ORDER BY "
                                   "finanzia.Tipologia_ID,finanzia.Data, finanzia.Operazione"),
              std::string::npos);
    EXPECT_EQ(stored("Parametro"), "100,5");
    // Now the two forms differ, so the 0 stored for code 87 can only come from the bank form. The
    // balance is saved as typed, decimal comma included.
    bank.txtSaldoIniziale.setText("0");
    request(87);
    EXPECT_NE(stored("Query").find("WHERE Month(Finanzia.Data)=3 AND Year(Finanzia.Data)=2024 and "
                                   "Finanzia.Banca_ID=7 ORDER BY finanzia.Data, finanzia.Operazione"),
              std::string::npos);
    EXPECT_EQ(stored("Parametro"), "0");
    // A year that is no whole number requests nothing.
    bank.txtAnno.setText("20a4");
    CodiceStampa = 87;
    backEnd.expectMessage("Attenzione l'anno 20a4 non è un numero intero", ui::IDOK, "Messaggio di avviso!!");
    EXPECT_FALSE(form_DB->Button2Click());
    // Still the value of the last accepted request, so the refusal did not touch the saved row.
    EXPECT_EQ(stored("Parametro"), "0");
}

// Codes 81 to 85 take the customer or supplier when its box shows one, and each date box typed in.
TEST_F(PrintRequests, SituationOfTheCashBookFromItsForm) {
    CashBookPrintForm customers(app, "frmStampaPrimaNotaSituazioneClienti"),
        suppliers(app, "frmStampaPrimaNotaSituazioneFornitori");
    struct Case {
        CashBookPrintForm& form;
        int code;
        const char* from;
        const char* to;
        // No value means an empty box, and so no condition on the customer or supplier.
        std::optional<int> party;
        const char* documents;  // the conditions and order of the statement
        const char* rows;       // those of the sub-report
    };
    // The first date becomes #3/1/2024#, month first, and the last one gets 23.59.59 so that
    // entries made during that day are included. Customers' documents are filtered by Data and
    // suppliers' by DataRegistrazione, while the sub-report uses finanzia.Data for both. With no
    // condition at all the statement goes from the join straight to ORDER BY, without a "where".
    const Case cases[] = {
        {customers, 84, "__/__/____", "__/__/____", std::nullopt,
         "ON fattura.Cliente_ID = Clienti.ID ORDER BY Clienti.NominativoDocumenti,fattura.Data",
         "ModPagamento.Id order by finanzia.Data"},
        {customers, 84, "01/03/2024", "__/__/____", 3,
         "ON fattura.Cliente_ID = Clienti.ID where Clienti.ID = 3 and fattura.Data >= #3/1/2024# ORDER BY",
         " where Finanzia.Cliente_id = 3 and finanzia.Data >= #3/1/2024# order by finanzia.Data"},
        {suppliers, 85, "01/03/2024", "31/03/2024", std::nullopt,
         " where fattura.DataRegistrazione >= #3/1/2024# and fattura.DataRegistrazione <= #3/31/2024 23.59.59# "
         "ORDER BY Fornitor.Fornitore,fattura.DataRegistrazione",
         " where finanzia.Data >= #3/1/2024# and finanzia.Data <= #3/31/2024 23.59.59# order by finanzia.Data"},
        {suppliers, 85, "__/__/____", "15/04/2024", 7, " where Fornitor.ID = 7 and fattura.DataRegistrazione <= "
         "#4/15/2024 23.59.59#", " where finanzia.Fornitore_id = 7 and finanzia.Data <= #4/15/2024 23.59.59#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.documents);
        c.form.maskDa.setText(c.from);
        c.form.maskA.setText(c.to);
        // The forms are reused from case to case, so a case without a party has to clear the box
        // with a null value.
        c.form.DBLookupComboBox2.setKeyValue(c.party ? db::Value(*c.party) : db::Value());
        request(c.code);
        EXPECT_NE(stored("Query").find(c.documents), std::string::npos) << stored("Query");
        EXPECT_NE(stored("QuerySottoreport1").find(c.rows), std::string::npos) << stored("QuerySottoreport1");
    }
    // A date box typed in only in part, or with a day that does not exist, requests nothing.
    const struct {
        const char* date;
        const char* message;
    } refused[] = {{"01/03/20__", "Attenzione la data 01/03/20__ è incompleta"},
                   {"30/02/2024", "Attenzione la data 30/02/2024 non è valida"}};
    for (const auto& r : refused) {
        // Only the second date is at fault: the first box still holds 01/03/2024 from the last
        // customer case.
        customers.maskA.setText(r.date);
        CodiceStampa = 84;
        backEnd.expectMessage(r.message, ui::IDOK, "Messaggio di avviso!!");
        EXPECT_FALSE(form_DB->Button2Click());
    }
}

// A stand-in report program: a shell script in the program folder.
class ExportRequests : public PrintRequests {
protected:
    // Installs the script as the report program and switches to export mode. It has to be called
    // in the test body, since the base constructor deletes the program and turns export mode off.
    void standIn(const std::string& script) {
        {
            // The inner block closes the file before it is run. While it is open for writing its
            // text may still sit in the buffer, and the system may refuse to execute it.
            std::ofstream file(program);
            file << "#!/bin/sh\n" << script << "\n";
        }
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        // With older output gone, a file found after the click was written by this run.
        std::filesystem::remove(exported);
        ModalitaEsportazione = true;
        FileDocumentoEsportato = exported;
        CodiceStampa = 1;
    }
    // Runs before the base destructor, which then deletes the script itself.
    ~ExportRequests() override {
        ModalitaEsportazione = false;
        std::filesystem::remove(exported);
    }
    const std::string exported = folder + "esportazione_prova.pdf";
};

TEST_F(ExportRequests, WaitForTheReportProgram) {
    // The file appears only after 0.2 seconds, so a click that returned without waiting would fail
    // the exists check below. The script derives its folder from its own path and so writes
    // exactly the file named in exported.
    standIn("sleep 0.2\necho esportato > \"$(dirname \"$0\")/esportazione_prova.pdf\"");
    setOption("StampanteDefault = false, TipoEsportazione = 2");
    EXPECT_TRUE(form_DB->Button2Click());
    EXPECT_TRUE(std::filesystem::exists(exported));
    EXPECT_EQ(stored("Esportazione"), "True");
    EXPECT_EQ(stored("Setup"), "False");
    EXPECT_EQ(stored("FileEsportazione"), exported);
    EXPECT_EQ(stored("TipoEsportazione"), "2");
    EXPECT_EQ(FileDocumentoEsportato, exported);
}

TEST_F(ExportRequests, AFailedExportIsReportedAndNotTakenForDone) {
    // Text on the error output is shown as the reason. A silent failure shows the exit code, here
    // 128 + 9 = 137 for a process ended by signal 9. Exit code 0 is not enough either: the file
    // must exist.
    struct Case {
        const char* script;
        std::string message;
    } cases[] = {
        {"echo \"Impossibile scrivere il file\" >&2\nexit 1", "Esportazione non riuscita:\nImpossibile scrivere il file"},
        {"kill -9 $$", "Esportazione non riuscita:\nil programma di stampa è terminato con il codice 137."},
        {"exit 0", "Esportazione non riuscita:\nil file " + exported + " non è stato scritto."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        standIn(c.script);
        backEnd.expectMessage(c.message, ui::IDOK, "Stampa");
        EXPECT_FALSE(form_DB->Button2Click());
        EXPECT_FALSE(std::filesystem::exists(exported));
    }
}

TEST_F(PrintRequests, AMissingReportProgramIsNotTakenForAPrint) {
    CodiceStampa = 1;
    backEnd.expectMessage("Impossibile avviare il programma di stampa:\n" + program, ui::IDOK, "Stampa");
    // The result is false although the request row is complete, so callers must not read a saved
    // row as a finished print.
    EXPECT_FALSE(form_DB->Button2Click());
    EXPECT_EQ(stored("NomeReport"), folder + "Clienti.rpt");
}

}  // namespace
