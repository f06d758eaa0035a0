#include "shared/print_requests.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sqlite3.h>

#include "data_module_fixture.h"
#include "platform/db/errors.h"
#include "platform/os/system_info.h"
#include "shared/text_helpers.h"

namespace {

class PrintRequests : public DataModuleTest {
protected:
    PrintRequests() {
        NomeComputerLocale = "PC dell'ufficio";
        CodiceStampa = 0;
        ModalitaEsportazione = false;
        ModuloStampa = {"01/03/2024", "31/03/2024", 1, 3, 2024, 1, "100,5"};
        requests.sql.setText("select * from TempStampa where NomeComputer ='" + DuplicaApici(NomeComputerLocale) + "'");
        requests.open();
        form_DB->TableOpzioni.open();
        std::filesystem::remove(program);
    }
    ~PrintRequests() override { std::filesystem::remove(program); }

    void setOption(const std::string& assignment) {
        form_DB->Connessione.execute("update opzioni set " + assignment);
        form_DB->TableOpzioni.requery();
    }
    // Runs the builder, expecting the message of the missing report program.
    void request(int code) {
        CodiceStampa = code;
        backEnd.expectMessage("Impossibile avviare il programma di stampa:\n" + program, ui::IDOK, "Stampa");
        form_DB->Button2Click();
    }
    // The saved request of this workstation, read straight from the archive.
    std::string stored(const std::string& column) {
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
        form_DB->Connessione.execute("insert into fattura (Num, Data) values (7, #3/5/2024#)");
        form_DB->Table3.open();
    }

    db::Query& requests = form_DB->TableTempStampa;
    const std::string folder = os::programFolder();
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
    EXPECT_EQ(stored("Setup"), "True");
    EXPECT_EQ(stored("PresenzaTestata"), "True");
    EXPECT_EQ(stored("Esportazione"), "False");
    EXPECT_NE(stored("Query").find("WHERE fattura.Id = 1 order by fattdett.NumeroRiga"), std::string::npos);
    EXPECT_NE(stored("QuerySottoreport1").find("FatturaScadenze.Fattura_ID = 1"), std::string::npos);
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
    EXPECT_EQ(storedRows(), 1);
}

TEST_F(PrintRequests, CodesWithoutAReportWriteOnlyTheCommonColumns) {
    form_DB->Connessione.execute("insert into TempStampa (NomeComputer, NomeReport) values ('ALTRO', 'x.rpt')");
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
    for (auto* q : {&form_DB->TableNotaCredito, &form_DB->Table3, &form_DB->TableContrattiTestata}) q->open();
    for (int code : {4, 8, 68}) {
        SCOPED_TRACE(code);
        CodiceStampa = code;
        backEnd.expectMessage("Nessun documento da stampare: salvare prima il documento.", ui::IDOK,
                              "Messaggio di avviso");
        EXPECT_FALSE(form_DB->Button2Click());
        EXPECT_EQ(storedRows(), 0);
        EXPECT_EQ(requests.state(), db::DataSetState::Browse);
    }
}

TEST_F(PrintRequests, QuotesWithoutAQuoteNameNoReportFile) {
    form_DB->Table16.open();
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
    ASSERT_EQ(sqlite3_exec(form_DB->Connessione.handle(),
                           "CREATE TRIGGER rifiuta BEFORE INSERT ON TempStampa BEGIN SELECT RAISE(ABORT, 'archivio "
                           "pieno'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    CodiceStampa = 1;
    EXPECT_THROW(form_DB->Button2Click(), db::DatabaseError);
    EXPECT_EQ(stored("NomeReport"), "x.rpt");
    EXPECT_EQ(requests.state(), db::DataSetState::Browse);
    EXPECT_EQ(requests.recordCount(), 1);
}

TEST_F(PrintRequests, LandscapeOnlyReportsAndHeaderlessCodes) {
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
        auto r = RichiestaPerCodice(*form_DB, code, stop);
        ASSERT_TRUE(r && !stop);
        EXPECT_FALSE(r->query.empty());
        for (const std::string* statement : {&r->query, &r->sotto1, &r->sotto2, &r->sotto3}) {
            if (statement->empty()) continue;
            db::Query q(&form_DB->Connessione);
            q.sql.setText(*statement);
            EXPECT_NO_THROW(q.open()) << *statement;
        }
    }
}

TEST_F(PrintRequests, CashBookOfOneMonthAndOneBank) {
    request(87);
    EXPECT_NE(stored("Query").find("WHERE Month(Finanzia.Data)=3 AND Year(Finanzia.Data)=2024 and "
                                   "Finanzia.Banca_ID=1 ORDER BY finanzia.Data, finanzia.Operazione"),
              std::string::npos);
    EXPECT_EQ(stored("Parametro"), "100,5");
    ModuloStampa = {};
    request(84);
    EXPECT_TRUE(stored("Query").ends_with("ON fattura.Cliente_ID = Clienti.ID ORDER BY "
                                          "Clienti.NominativoDocumenti,fattura.Data"));
}

// A stand-in report program: a shell script in the program folder.
class ExportRequests : public PrintRequests {
protected:
    void standIn(const std::string& script) {
        {
            std::ofstream file(program);
            file << "#!/bin/sh\n" << script << "\n";
        }
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        std::filesystem::remove(exported);
        ModalitaEsportazione = true;
        FileDocumentoEsportato = exported;
        CodiceStampa = 1;
    }
    ~ExportRequests() override {
        ModalitaEsportazione = false;
        std::filesystem::remove(exported);
    }
    const std::string exported = folder + "esportazione_prova.pdf";
};

TEST_F(ExportRequests, WaitForTheReportProgram) {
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
    EXPECT_FALSE(form_DB->Button2Click());
    EXPECT_EQ(stored("NomeReport"), folder + "Clienti.rpt");
}

}  // namespace
