// The VAT books worked by hand: the VAT of a document at a rate, the settlement of a quarter and of its months
// through the lists and cards, the registers, the balance, the account situation and the history.
#include <gtest/gtest.h>

#include "accounting/TfrmContabilitaChiusuraIva.h"
#include "accounting/TfrmContabilitaChiusuraIvaMensile.h"
#include "accounting/TfrmGrigliaContabilitaChiusuraIva.h"
#include "accounting/TfrmGrigliaContabilitaChiusuraIvaMensile.h"
#include "accounting/TfrmStampaContabilita.h"
#include "accounting/TfrmStampaSituazioneConto.h"
#include "accounting/TfrmStoriaContabilita.h"
#include "accounting/vat_books.h"
#include "accounting_forms_fixture.h"
#include "platform/os/datetime.h"
#include "platform/os/system_info.h"
#include "shared/vat_summary.h"
#include "vat_books_archive.h"

namespace {

using ui::test::click;
using vat_fixture::Kind;

TEST(VatOfADocument, OneFigurePerDocumentAndRate) {
    const struct {
        const char* caso;
        double netti, aliquota, imponibile, imposta;
    } casi[] = {
        {"a line of 100 and a discount line of -10 at 22 %", 100 - 10, 22, 90, 19.80},
        {"three lines of 1 x 0.333 at 22 %", 0.333 * 3, 22, 1.00, 0.22},
        {"an exact rate of 10.5 %", 100, 10.5, 100, 10.50},
        {"a credit to the rate", -50, 22, -50, -11},
        {"a rate of 0", 70, 0, 70, 0},
        {"halves away from zero", 0.125 + 0.0001, 4, 0.13, 0.01},
    };
    for (const auto& c : casi) {
        const ImportiAliquota r = IvaDocumentoPerAliquota(c.netti, c.aliquota);
        EXPECT_DOUBLE_EQ(r.imponibile, c.imponibile) << c.caso;
        EXPECT_DOUBLE_EQ(r.imposta, c.imposta) << c.caso;
    }
}

// The rounding belongs to the document and rate, not to the account. The exact sum is 0.67 with
// VAT of 0.1474, stated as 0.15, whereas two rows of 0.34 and 0.07 would add up to 0.68 and 0.14.
// The checks look at sums alone, so which account takes the odd cent is left open.
TEST(VatOfADocument, OneRateOnSeveralAccountsAddsUpToTheDocument) {
    using accounting::RigaDocumento;
    // 0.335 + 0.335 at 22 %: the document states 0.67 and 0.15; each account alone would round to 0.34 and 0.07.
    std::vector<RigaDocumento> righe(2);
    // Source, document and rate are the same on both lines and the account alone differs (10 and
    // 11), which makes them two shares of one document figure.
    for (int i = 0; i < 2; ++i) {
        righe[i].fonte = accounting::Fonte::Vendite;
        righe[i].documento = 7;
        righe[i].iva = 1;
        righe[i].aliquota = 22;
        righe[i].netto = 0.335;
        righe[i].conto = 10 + i;
    }
    const auto rows = accounting::RigheRegistro(righe);
    // An assertion rather than an expectation, because the lines below index both rows and a
    // shorter result would be read out of bounds.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[0].imponibile + rows[1].imponibile, 0.67);
    EXPECT_DOUBLE_EQ(rows[0].imposta + rows[1].imposta, 0.15);
    EXPECT_DOUBLE_EQ(rows[0].totale + rows[1].totale, 0.82);
}

// The rule is credit plus carried credit less debit, with zero as the floor: 100 + 50 - 120
// carries 30, while 100 + 50 - 200 is a debt of 50 and carries nothing. The results 30, 1100 and
// 27.14 come back in the database tests below, where the forms have to reach them from stored
// periods.
TEST(CarriedCredit, CreditPlusCarriedLessDebitWhenPositive) {
    const struct {
        double credito, riportato, debito, atteso;
    } casi[] = {{100, 50, 120, 30}, {100, 50, 200, 0}, {1500, 0, 400, 1100}, {400, 0, 1500, 0}, {33, 30, 35.86, 27.14}};
    for (const auto& c : casi)
        EXPECT_DOUBLE_EQ(accounting::CreditoRiportato(c.credito, c.riportato, c.debito), c.atteso)
            << c.credito << " " << c.riportato << " " << c.debito;
}

// Fixture for the tests that drive the settlement lists and cards. Input is written through docs
// or plain SQL, the forms are operated by clicks, and the results are mostly read back from the
// tables, so a test covers the form, the calculation and the storage together.
class VatBooks : public AccountingFormsTest {
protected:
    // The base class is constructed before docs, so form_DB and its connection are there when the
    // archive takes them. Documents written by docs and the queries of the forms therefore share
    // one connection.
    VatBooks() : docs(form_DB->Connessione) {
        // The temporary print tables are shared between workstations and keyed by NomeComputer.
        // This name has to match the 'PC' in the queries of this file, otherwise the tests would
        // look for their rows under another workstation.
        NomeComputerLocale = "PC";
        form_DB->TableTempStampa.sql.setText("select * from TempStampa where NomeComputer ='PC'");
        form_DB->TableTempStampa.open();
        for (db::Query* q : {&form_DB->TableContabilitaChiusuraIvaTrimestre, &form_DB->TableContabilitaChiusuraIvaMensile,
                             &form_DB->TableContabilitaChiusuraIvaTrimestreRighe,
                             &form_DB->TableContabilitaChiusuraIvaMensileRighe,
                             &form_DB->TableContabilitaChiusuraIvaTrimestreRigheNonSoggetta,
                             &form_DB->TableContabilitaChiusuraIvaMensileRigheNonSoggetta,
                             &form_DB->TableContabilitaTrimestri})
            q->open();
        form_DB->cmdFiltriClick();
        docs.basics();
        // These two datasets are read again after basics(), so that the forms work with the rates
        // and accounts as basics() leaves them.
        for (db::Query* q : {&form_DB->TableIva, &form_DB->TableContabilitaCercaConti}) q->requery();
        // The element type is spelled out because the three pointers have different classes and a
        // plain braced list could not deduce a common one.
        for (ui::Form* f : std::initializer_list<ui::Form*>{frmGrigliaContabilitaChiusuraIva,
                                                           frmGrigliaContabilitaChiusuraIvaMensile, frmStampaContabilita})
            f->show();
    }

    // The report program is missing from the test's program folder: a print request ends with this message.
    void expectPrintRequest() {
        // Call this before the click that prints, once for each print. The path is built from the
        // running program's folder, so the expected text does not depend on where the tests are
        // run.
        backEnd.expectMessage("Impossibile avviare il programma di stampa:\n" + os::programFolder() + "Stampa",
                              ui::IDOK, "Stampa");
    }

    // Aggiungi on the list, then Calcola on the card it opens, then Indietro.
    void addAndCompute(ListaChiusureIva& list, const char* card, const char* question,
                       const std::string& leftOut = "") {
        // The handler must be registered before the click on Aggiungi, because it operates the
        // card while that click is still being handled. It takes its own copies of the question
        // pointer and of the leftOut text.
        onModal<SchedaChiusuraIva>(card, [this, question, leftOut](SchedaChiusuraIva& s) {
            // Messages are announced in the order in which the card shows them: first the
            // question, answered Yes, then the list of rows left out. An empty leftOut means that
            // no such list is expected.
            backEnd.expectMessage(question, ui::IDYES, "Messaggio di avviso");
            if (!leftOut.empty()) backEnd.expectMessage(leftOut, ui::IDOK, "Messaggio di avviso!!");
            click(s.SpeedButton3);
            click(s.ToolBar1.spdIndietro);
        });
        click(list.ToolBar1.spdInserisci);
    }
    // Aggiungi picks the period itself: the one after the latest stored quarter. A test chooses
    // the quarter to compute by first storing its predecessor, for example 2023/4 to obtain
    // 2024/1.
    void addQuarter(const std::string& leftOut = "") {
        addAndCompute(*frmGrigliaContabilitaChiusuraIva, "frmContabilitaChiusuraIva",
                      "Sei sicuro di voler ricalcolare questo Trimestre ?", leftOut);
    }
    // The monthly card is handled through the same SchedaChiusuraIva type as the quarterly one.
    // The list, the card name and the wording of the question are what differs.
    void addMonth() {
        addAndCompute(*frmGrigliaContabilitaChiusuraIvaMensile, "frmContabilitaChiusuraIvaMensile",
                      "Sei sicuro di voler ricalcolare questo mese ?");
    }
    // Rows of a settlement as "kind rate taxable vat".
    std::vector<std::string> rows(const std::string& table, const std::string& key, long long id) {
        // A query of its own reads what is stored, without moving the cursor of the dataset the
        // forms are using.
        db::Query q(&form_DB->Connessione);
        // The order is purchases, sales, takings, and within each the rate description compared as
        // text. This is why "Iva 4%" comes after "Iva 22%" in the expected lists.
        q.sql.setText("select * from " + table + " where " + key + " = " + std::to_string(id) +
                      " order by Carico desc, Corrispettivi, IvaDescrizione");
        q.open();
        std::vector<std::string> out;
        // Carico is tested first and marks a purchase. Corrispettivi then separates takings from
        // sales, so a row with neither flag is a sale.
        for (q.first(); !q.eof(); q.next())
            out.push_back(std::string(q.fieldByName("Carico").asBoolean()          ? "acquisti"
                                      : q.fieldByName("Corrispettivi").asBoolean() ? "corrispettivi"
                                                                                   : "vendite") +
                          " " + q.fieldByName("IvaDescrizione").asString() + " " +
                          q.fieldByName("TotaleImponibile").asString() + " " + q.fieldByName("TotaleIva").asString());
        return out;
    }
    std::string header(const std::string& table, long long id, const std::string& column) {
        const auto v = stored("select * from " + table + " where Id = " + std::to_string(id), column);
        return v.empty() ? "<none>" : v.front();
    }
    // The period argument is the name of the column, "Trimestre" or "Mese", and n is the number
    // looked for in it. Ids are looked up this way because the card creates the row and the test
    // does not know its id beforehand.
    long long settlement(const std::string& table, const std::string& period, int year, int n) {
        return docs.id("select Id from " + table + " where Anno = " + std::to_string(year) + " and " + period + " = " +
                       std::to_string(n));
    }

    vat_fixture::Archive docs;
};

// Follows one credit through three periods: 30 left from 2023/4, then 27.14 left from 2024/1 and
// shown as carried in 2024/2. It then computes the first quarter again while a later one already
// exists.
TEST_F(VatBooks, TheWorkedQuarterCarriesItsCreditIntoTheNext) {
    docs.workedQuarter();
    // The previous quarter: credit 100, carried 50, debit 120, so 30 carried on.
    exec("insert into ContabilitaChiusuraIvaTrimestre (Anno, Trimestre, TotaleIvaCredito, "
         "CreditoResiduoTrimestrePassato, TotaleIvaDebito) values (2023, 4, 100, 50, 120)");
    // The row was inserted by SQL behind the open dataset. Without reading it again the list would
    // not see 2023/4 and could not propose 2024/1 after it.
    form_DB->TableContabilitaChiusuraIvaTrimestre.requery();
    addQuarter();
    const long long q1 = settlement("ContabilitaChiusuraIvaTrimestre", "Trimestre", 2024, 1);
    ASSERT_GT(q1, 0);
    // One row for each kind and rate, with credit notes already deducted: purchases are 200 - 50 =
    // 150 with VAT 44 - 11 = 33, and sales are 108 - 45 = 63 with VAT 23.76 - 9.90 = 13.86.
    EXPECT_EQ(rows("ContabilitaChiusuraIvaTrimestreRighe", "ContabilitaChiusuraIvaTrimestre_ID", q1),
              (std::vector<std::string>{"acquisti Iva 22% 150 33", "vendite Iva 22% 63 13,86",
                                        "corrispettivi Iva 22% 100 22"}));
    // The debit joins sales and takings, 13.86 + 22 = 35.86, while the credit is the purchase VAT
    // alone, 33. The carried 30 is kept in a column of its own and is not part of
    // TotaleIvaCredito.
    const std::pair<const char*, const char*> totals[] = {
        {"CreditoResiduoTrimestrePassato", "30"}, {"TotaleIvaDebito", "35,86"}, {"TotaleIvaCredito", "33"},
        {"AcquistiImponibile", "150"},           {"VenditaImposta", "13,86"},  {"CorrispettiviImposta", "22"}};
    for (auto [column, value] : totals)
        EXPECT_EQ(header("ContabilitaChiusuraIvaTrimestre", q1, column), value) << column;
    // The next quarter carries 33 + 30 - 35.86.
    addQuarter();
    const long long q2 = settlement("ContabilitaChiusuraIvaTrimestre", "Trimestre", 2024, 2);
    EXPECT_EQ(header("ContabilitaChiusuraIvaTrimestre", q2, "CreditoResiduoTrimestrePassato"), "27,14");
    // Computing again gives the same rows.
    form_DB->TableContabilitaChiusuraIvaTrimestre.locate("Id", db::Value(q1));
    // Avanti opens the card on the current row of the list, so the locate above has to come first.
    // After the second addQuarter the current row is not relied upon to be quarter 1.
    onModal<SchedaChiusuraIva>("frmContabilitaChiusuraIva", [this](SchedaChiusuraIva& s) {
        backEnd.expectMessage("Sei sicuro di voler ricalcolare questo Trimestre ?", ui::IDYES);
        click(s.SpeedButton3);
        click(s.ToolBar1.spdIndietro);
    });
    click(frmGrigliaContabilitaChiusuraIva->ToolBar1.spdAvanti);
    // Still three rows, not six: a new calculation replaces the rows of the period. The carried
    // credit stays at 30 although quarter 2 is now stored, so it is taken from the preceding
    // period and not from the latest one.
    EXPECT_EQ(rows("ContabilitaChiusuraIvaTrimestreRighe", "ContabilitaChiusuraIvaTrimestre_ID", q1).size(), 3u);
    EXPECT_EQ(header("ContabilitaChiusuraIvaTrimestre", q1, "CreditoResiduoTrimestrePassato"), "30");
}

// Settles the same documents month by month. The three months must add up to the quarter's debit
// of 35.86 and credit of 33, although single months differ widely and may be negative.
TEST_F(VatBooks, TheSameMonthsSettledMonthlyGiveTheQuartersFigures) {
    docs.workedQuarter();
    setOption("ChiusuraIvaMensile = true");
    exec("insert into ContabilitaChiusuraIvaMensile (Anno, Mese, TotaleIvaCredito, CreditoResiduoMesePassato, "
         "TotaleIvaDebito) values (2023, 12, 100, 50, 120)");
    form_DB->TableContabilitaChiusuraIvaMensile.requery();
    double debito = 0, credito = 0;
    for (int mese = 1; mese <= 3; ++mese) {
        // Each call adds the month after the latest one stored, so starting from December 2023 the
        // three turns create January, February and March 2024. The assertion on the id stops the
        // test if that sequence breaks.
        addMonth();
        const long long m = settlement("ContabilitaChiusuraIvaMensile", "Mese", 2024, mese);
        ASSERT_GT(m, 0) << mese;
        // The header is text with a decimal comma, and db::Value turns it back into a number. The
        // sums are compared with a tolerance because adding binary fractions may leave a tiny
        // remainder.
        debito += db::Value(header("ContabilitaChiusuraIvaMensile", m, "TotaleIvaDebito")).asFloat();
        credito += db::Value(header("ContabilitaChiusuraIvaMensile", m, "TotaleIvaCredito")).asFloat();
    }
    EXPECT_NEAR(debito, 35.86, 1e-9);
    EXPECT_NEAR(credito, 33, 1e-9);
    const long long marzo = settlement("ContabilitaChiusuraIvaMensile", "Mese", 2024, 3);
    // March has no purchases and so no purchase row, rather than a row of zeros. Its sales are
    // negative because only the credit note of 45 falls in it, and the sign is kept in both
    // figures.
    EXPECT_EQ(rows("ContabilitaChiusuraIvaMensileRighe", "ContabilitaChiusuraIvaMensile_ID", marzo),
              (std::vector<std::string>{"vendite Iva 22% -45 -9,9", "corrispettivi Iva 22% 100 22"}));
    // January carries 30 from December; February carries January's 44 + 30 - 0.
    const long long gennaio = settlement("ContabilitaChiusuraIvaMensile", "Mese", 2024, 1);
    const long long febbraio = settlement("ContabilitaChiusuraIvaMensile", "Mese", 2024, 2);
    EXPECT_EQ(header("ContabilitaChiusuraIvaMensile", gennaio, "CreditoResiduoMesePassato"), "30");
    EXPECT_EQ(header("ContabilitaChiusuraIvaMensile", febbraio, "CreditoResiduoMesePassato"), "74");
}

// Checks which table a line ends up in. Taxed rates and the exempt N4 go to the ordinary rows,
// even though N4 has no VAT, while N2.1 and N2.2 go to the rows not subject to VAT and have totals
// of their own.
TEST_F(VatBooks, RatesNegativeLinesAndRatesNotSubjectToVat) {
    // The line fields are quantity, price, discount percentage, rate id, rate and account. Dates
    // given to docs are month first, so this is 2 April, whereas the messages and the date boxes
    // of the forms put the day first.
    docs.document(Kind::Sale, "4/2/2024", {{1, 100, 0, docs.iva22, 22, docs.contoA},
                                           {1, -10, 0, docs.iva22, 22, docs.contoA},
                                           {1, 50, 0, docs.iva10, 10, docs.contoA},
                                           {1, 25, 0, docs.iva4, 4, docs.contoA},
                                           {1, 30, 0, docs.n21, 0, docs.contoA},
                                           {1, 20, 0, docs.n22, 0, docs.contoA},
                                           {1, 15, 0, docs.n4, 0, docs.contoA}});
    // Split payment sales are left out; a purchase not subject to VAT, a taking not subject to VAT.
    docs.document(Kind::Sale, "4/3/2024", {{1, 999, 0, docs.iva22, 22, docs.contoA}}, true);
    docs.document(Kind::Purchase, "5/3/2024", {{1, 40, 0, docs.n21, 0, docs.contoA}});
    // 30 June is the last day of the quarter and its 12 is expected below, so the closing day is
    // included.
    docs.taking("6/30/2024", 12, docs.n22, 0);
    // A line and a taking without a rate are named, not counted.
    docs.document(Kind::Sale, "5/20/2024", {{1, 33, 0, 0, 22, docs.contoA}});
    docs.taking("5/15/2024", 50, 0, 22);
    // A bare quarter 1 is enough to make Aggiungi open quarter 2, where the documents above are
    // dated.
    exec("insert into ContabilitaChiusuraIvaTrimestre (Anno, Trimestre) values (2024, 1)");
    form_DB->TableContabilitaChiusuraIvaTrimestre.requery();
    // The sale without a rate id is reported although its line carries the number 22, so the id
    // decides and not the percentage. One message names both groups, invoices first and takings
    // after. Neither the 33 nor the 50 appears in the rows below.
    addQuarter("Le seguenti righe non hanno l'aliquota Iva e non sono state conteggiate:\nFattura Data:20/05/2024  "
               "Numero:4  Cliente:Rossi Mario\nI seguenti corrispettivi non hanno l'aliquota Iva e non sono stati "
               "conteggiati:\nCorrispettivo del 15/05/2024: 50\n");
    const long long q2 = settlement("ContabilitaChiusuraIvaTrimestre", "Trimestre", 2024, 2);
    // The two lines at 22 % are merged into 100 - 10 = 90 with VAT 19.80. The split payment sale
    // of 999 has the same rate and would show up in this row if it were counted.
    EXPECT_EQ(rows("ContabilitaChiusuraIvaTrimestreRighe", "ContabilitaChiusuraIvaTrimestre_ID", q2),
              (std::vector<std::string>{"vendite Esente N4 15 0", "vendite Iva 10% 50 5", "vendite Iva 22% 90 19,8",
                                        "vendite Iva 4% 25 1"}));
    EXPECT_EQ(rows("ContabilitaChiusuraIvaTrimestreRigheNonSoggetta", "ContabilitaChiusuraIvaTrimestre_ID", q2),
              (std::vector<std::string>{"acquisti Fuori campo N2.1 40 0", "vendite Fuori campo N2.1 30 0",
                                        "vendite Non soggetta N2.2 20 0", "corrispettivi Non soggetta N2.2 12 0"}));
    // 19.80 + 5 + 1 from the three taxed rates. The sales not subject to VAT are totalled apart,
    // 30 + 20 = 50.
    EXPECT_EQ(header("ContabilitaChiusuraIvaTrimestre", q2, "VenditaImposta"), "25,8");
    EXPECT_EQ(header("ContabilitaChiusuraIvaTrimestre", q2, "AcquistiImponibileNonSoggetta"), "40");
    EXPECT_EQ(header("ContabilitaChiusuraIvaTrimestre", q2, "VenditaImponibileNonSoggetta"), "50");
    EXPECT_EQ(header("ContabilitaChiusuraIvaTrimestre", q2, "CorrispettiviImponibileNonSoggetta"), "12");
}

TEST_F(VatBooks, TheYearEndAndThePeriodChecks) {
    exec("insert into ContabilitaChiusuraIvaTrimestre (Anno, Trimestre, TotaleIvaCredito, TotaleIvaDebito) values "
         "(2024, 4, 1500, 400)");
    form_DB->TableContabilitaChiusuraIvaTrimestre.requery();
    // An invoice registered on the last day of the year with a time of day belongs to quarter 4 of 2024.
    docs.document(Kind::Purchase, "12/31/2024 17:45:00", {{1, 100, 0, docs.iva22, 22, docs.contoA}});
    // The last argument is the registration date, 2 January 2025. Only this invoice counts in the
    // new quarter, 22 % of 10 = 2.20. If the one of 31 December at 17:45 slipped in, the credit
    // would read 24,2.
    docs.document(Kind::Purchase, "1/2/2025", {{1, 10, 0, docs.iva22, 22, docs.contoA}}, false, "1/2/2025");
    addQuarter();
    const long long q1 = settlement("ContabilitaChiusuraIvaTrimestre", "Trimestre", 2025, 1);
    ASSERT_GT(q1, 0);
    // The carried credit crosses the year: quarter 1 of 2025 looks back to quarter 4 of 2024 and
    // finds 1500 - 400 = 1100.
    EXPECT_EQ(header("ContabilitaChiusuraIvaTrimestre", q1, "CreditoResiduoTrimestrePassato"), "1100");
    EXPECT_EQ(header("ContabilitaChiusuraIvaTrimestre", q1, "TotaleIvaCredito"), "2,2");
    // The card refuses a year of five characters and a period that exists already.
    form_DB->TableContabilitaChiusuraIvaTrimestre.locate("Id", db::Value(q1));
    onModal<SchedaChiusuraIva>("frmContabilitaChiusuraIva", [this](SchedaChiusuraIva& s) {
        s.DBEdit2.setText("");
        ui::test::type(s.DBEdit2, "20255");
        // The question comes before the check of the year, so both messages are expected from a
        // single click on Calcola.
        backEnd.expectMessage("Sei sicuro di voler ricalcolare questo Trimestre ?", ui::IDYES);
        backEnd.expectMessage("Attenzione E' necessario definire correttamente l'anno di calcolo...", ui::IDOK,
                              "Messaggio di avviso!!");
        click(s.SpeedButton3);
        db::Query& q = form_DB->TableContabilitaChiusuraIvaTrimestre;
        // Fields can be assigned only while the dataset is being edited. Typing in the year box
        // may already have started that, hence the test of the state before edit().
        if (q.state() == db::DataSetState::Browse) q.edit();
        q.fieldByName("Anno").setAsInteger(2024);
        q.fieldByName("Trimestre").setAsInteger(4);
        backEnd.expectMessage("Attenzione questo trimestre è già presente", ui::IDOK, "Messaggio di Errore");
        click(s.ToolBar1.spdIndietro);
        // The refused save leaves the card open with 2024/4 still in its fields. The original
        // 2025/1 has to be put back before Indietro can save and close the card.
        EXPECT_TRUE(s.salvataggio.failed);
        q.fieldByName("Anno").setAsInteger(2025);
        q.fieldByName("Trimestre").setAsInteger(1);
        click(s.ToolBar1.spdIndietro);
    });
    click(frmGrigliaContabilitaChiusuraIva->ToolBar1.spdAvanti);
    // Deleting a period takes its rows with it.
    backEnd.expectMessage("Sei sicuro di voler eliminare questo Trimestre ?", ui::IDYES);
    click(frmGrigliaContabilitaChiusuraIva->ToolBar1.spdElimina);
    // The rows are counted by the id noted earlier, because the header can no longer be found by
    // year and quarter once it is deleted.
    EXPECT_EQ(docs.id("select count(*) from ContabilitaChiusuraIvaTrimestreRighe where "
                      "ContabilitaChiusuraIvaTrimestre_ID = " + std::to_string(q1)),
              0);
}

// Adds the print form, set to the whole of 2024 before each test. A print fills temporary tables
// for this workstation and then asks for the report program, so the tests announce that request
// and examine the tables.
class VatRegisters : public VatBooks {
protected:
    VatRegisters() {
        frmStampaContabilita->maskDa.setText("01/01/2024");
        frmStampaContabilita->maskA.setText("31/12/2024");
    }
    // Register rows of this workstation as "document account taxable vat total".
    std::vector<std::string> registerRows(const std::string& table) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText("select * from " + table + " where NomeComputer = 'PC' order by Fattura_ID, ContabilitaConti_ID");
        q.open();
        // Each text holds the quarter number, the taxable amount, the VAT and the total. "3 1 0,22
        // 1,22" is therefore a row of the third quarter with 1.00 taxable. The document and the
        // account only set the order.
        std::vector<std::string> out;
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.fieldByName("TempTrimestreNumero").asString() + " " +
                          q.fieldByName("TotaleImponibile").asString() + " " +
                          q.fieldByName("TotaleImposta").asString() + " " + q.fieldByName("Totale").asString());
        return out;
    }
};

// The registers list documents one by one where the settlement merges them, yet both must reach
// the same totals: 23.76 - 9.90 = 13.86 for sales and 44 - 11 = 33 for purchases.
TEST_F(VatRegisters, TheRegistersAgreeWithTheDocumentsAndTheSettlement) {
    docs.workedQuarter();
    // Three lines of 1 x 0.333 at 22 %: the document says 1.00 + 0.22 = 1.22.
    docs.document(Kind::Sale, "7/1/2024", {{1, 0.333, 0, docs.iva22, 22, docs.contoA},
                                           {1, 0.333, 0, docs.iva22, 22, docs.contoA},
                                           {1, 0.333, 0, docs.iva22, 22, docs.contoA}});
    expectPrintRequest();
    click(frmStampaContabilita->SpeedButton3);
    EXPECT_EQ(registerRows("TempContabilitaRegistroVendite"),
              (std::vector<std::string>{"1 108 23,76 131,76", "1 -45 -9,9 -54,9", "3 1 0,22 1,22"}));
    // Four quarter rows are expected for the year. Those without documents stay in the list with
    // an empty VAT figure instead of a zero.
    EXPECT_EQ(stored("select * from TempContabilitaRegistroVenditeTrimestre where NomeComputer = 'PC' order by "
                     "NumeroTrimestre",
                     "TotaleImposta"),
              (std::vector<std::string>{"13,86", "", "0,22", ""}));
    expectPrintRequest();
    click(frmStampaContabilita->SpeedButton2);
    EXPECT_EQ(registerRows("TempContabilitaRegistroAcquisti"),
              (std::vector<std::string>{"1 200 44 244", "1 -50 -11 -61"}));
    EXPECT_EQ(stored("select * from TempContabilitaRegistroAcquistiTrimestre where NomeComputer = 'PC' and "
                     "NumeroTrimestre = 1",
                     "Descrizione"),
              (std::vector<std::string>{" Primo Trimestre 2024"}));
}

// The two gaps are treated differently. A line without an account stops the print, so no print
// request is expected after the first click, while a line without a rate is named and the print
// goes on without it.
TEST_F(VatRegisters, LinesWithoutAccountStopAndLinesWithoutRateAreNamed) {
    docs.document(Kind::Purchase, "2/1/2024", {{1, 10, 0, docs.iva22, 22, 0}});
    exec("insert into TempContabilitaRegistroAcquisti (NomeComputer, Fattura_ID) values ('ALTRO', 1)");
    backEnd.expectMessage("Le seguenti fatture hanno alcune righe senza collegato il conto di riferimento ! Prego "
                          "verificare e correggere prima di andare avanti:\nData Registrazione:01/02/2024  "
                          "Numero:F1  Fornitore:Marmi Srl\n",
                          ui::IDOK, "Messaggio di avviso!!");
    click(frmStampaContabilita->SpeedButton2);
    // Gives the line its account and takes its rate away in one step, so the next click passes the
    // first check and meets the second.
    exec("update Movimenti set ContabilitaConti_ID = " + std::to_string(docs.contoA) + ", Iva_ID = null");
    backEnd.expectMessage("Le seguenti righe non hanno l'aliquota Iva e non sono state conteggiate:\nFattura Data "
                          "Registrazione:01/02/2024  Numero:F1  Fornitore:Marmi Srl\n",
                          ui::IDOK, "Messaggio di avviso!!");
    expectPrintRequest();
    click(frmStampaContabilita->SpeedButton2);
    EXPECT_TRUE(registerRows("TempContabilitaRegistroAcquisti").empty());
    // Another workstation's rows stay.
    EXPECT_EQ(docs.id("select count(*) from TempContabilitaRegistroAcquisti where NomeComputer = 'ALTRO'"), 1);
    // Stock unloads are no purchases.
    exec("update Movimenti set Iva_ID = " + std::to_string(docs.iva22) + ", Scarico = true");
    expectPrintRequest();
    click(frmStampaContabilita->SpeedButton2);
    EXPECT_TRUE(registerRows("TempContabilitaRegistroAcquisti").empty());
    // With the flag cleared the same line appears, 10 + 2.20 = 12.20, which shows that the flag
    // alone kept it out. A single row after several prints also shows that a print replaces this
    // workstation's earlier rows.
    exec("update Movimenti set Scarico = false");
    expectPrintRequest();
    click(frmStampaContabilita->SpeedButton2);
    EXPECT_EQ(registerRows("TempContabilitaRegistroAcquisti"), (std::vector<std::string>{"1 10 2,2 12,2"}));
}

TEST_F(VatRegisters, ThePeriodChecksOfThePrintForm) {
    frmStampaContabilita->maskDa.setText("01/12/2018");
    frmStampaContabilita->maskA.setText("31/01/2019");
    backEnd.expectMessage("Attenzione E' necessario che la data di inizio e la data di fine abbiano lo stesso anno...",
                          ui::IDOK, "Messaggio di avviso!!");
    click(frmStampaContabilita->SpeedButton3);
    frmStampaContabilita->maskDa.setText("");
    backEnd.expectMessage("Attenzione E' necessario definire la data di inizio...", ui::IDOK, "Messaggio di avviso!!");
    click(frmStampaContabilita->btnContabilita);
    frmStampaContabilita->maskDa.setText("15/02/2019");
    frmStampaContabilita->maskA.setText("");
    // The exit handler is called directly because setting the text does not leave the box. An
    // empty end date is filled with the last day of the year of the start date.
    frmStampaContabilita->maskDaExit();
    EXPECT_EQ(frmStampaContabilita->maskA.text(), "31/12/2019");
    // The settlement print follows the option.
    for (const auto& [option, code] : {std::pair{"false", "ChiusuraIva.rpt"}, {"true", "ChiusuraIvaMensile.rpt"}}) {
        // The form stays open while the option changes, so the option must be read at each print
        // and not once when the form is shown.
        setOption(std::string("ChiusuraIvaMensile = ") + option);
        expectPrintRequest();
        click(frmStampaContabilita->SpeedButton1);
        const auto name = stored("select * from TempStampa", "NomeReport");
        // TempStampa must hold one row after each print, otherwise front() could return the report
        // of the earlier turn. The searched names include the extension, so "ChiusuraIva.rpt" is
        // not found inside "ChiusuraIvaMensile.rpt".
        ASSERT_EQ(name.size(), 1u);
        EXPECT_NE(name.front().find(code), std::string::npos) << name.front();
    }
}

// Sales and money in count as positive, purchases and money out as negative, and credit notes turn
// the sign round. Each amount may enter through one source only, the document or the cash book.
TEST_F(VatRegisters, TheBalanceTakesEachSourceOnce) {
    // A: purchase 100 and sales 2 x 60 less 10 % -> 8; B: a supplier credit note of 30; C: a sale of 100 and a
    // customer credit note of 45 -> 55; D (A's cash-book rows): 200 in, 50 out, a document row and a payment
    // row that belong to the documents; takings 122 and 61 at 22 % on the default account.
    docs.document(Kind::Purchase, "3/1/2024", {{1, 100, 0, docs.iva22, 22, docs.contoA}});
    docs.document(Kind::Sale, "3/2/2024", {{2, 60, 10, docs.iva22, 22, docs.contoA}});
    docs.document(Kind::SupplierNote, "3/3/2024", {{1, 30, 0, docs.iva22, 22, docs.contoB}});
    docs.document(Kind::Sale, "3/4/2024", {{1, 100, 0, docs.iva22, 22, docs.contoC}});
    docs.document(Kind::CustomerNote, "3/5/2024", {{1, 45, 0, docs.iva22, 22, docs.contoC}});
    docs.taking("4/1/2024", 122, docs.iva22, 22);
    docs.taking("4/2/2024", 61, docs.iva22, 22);
    const std::string a = std::to_string(docs.contoA);
    // The rows of type '1' and 'F' carry 131.76, the gross total of the sale above (108 + 23.76).
    // Counting them would add the same sale again on top of its document.
    exec("insert into finanzia (Data, Entrata, Uscita, Tipo, ContabilitaConti_ID, Corrispettivi) values "
         "(#5/1/2024#, 200, 0, 'A', " + a + ", false), (#5/2/2024#, 0, 50, 'A', " + a + ", false), "
         "(#5/3/2024#, 131.76, 0, '1', " + a + ", false), (#5/4/2024#, 131.76, 0, 'F', " + a + ", false)");
    // The takings are written without an account, and this option decides where they go, here to
    // account C.
    setOption("conto_ID_Predefinito_su_Corrispettivi = " + std::to_string(docs.contoC));
    // A line without an account is named and left out.
    docs.document(Kind::Purchase, "3/6/2024", {{1, 77, 0, docs.iva22, 22, 0}});
    // Unlike the purchase register, the balance does not stop at a line without an account: it
    // names the line, leaves its 77 out and prints.
    backEnd.expectMessage("Le seguenti righe non hanno un conto del piano dei conti e non sono state conteggiate nel "
                          "bilancio:\nFattura Data Registrazione:06/03/2024  Numero:F6  Fornitore:Marmi Srl\n",
                          ui::IDOK, "Messaggio di avviso!!");
    expectPrintRequest();
    click(frmStampaContabilita->btnContabilita);
    // Account A joins documents and cash book: 108 - 100 + 200 - 50 = 158. B has the 30 of the
    // supplier note. C has two rows, 100 - 45 = 55 from documents and, apart from them, takings
    // without their VAT, 122 / 1.22 + 61 / 1.22 = 150.
    EXPECT_EQ(stored("select * from TempBilancio where NomeComputer = 'PC' order by ContabilitaConti_ID, "
                     "TotaleImponibile",
                     "TotaleImponibile"),
              (std::vector<std::string>{"158", "30", "55", "150"}));
    EXPECT_EQ(stored("select * from TempBilancio where NomeComputer = 'PC'", "DescrizioneData").front(),
              "Dal 01/01/2024 al 31/12/2024");
}

TEST_F(VatRegisters, TheSituationAndTheHistoryOfAnAccount) {
    docs.document(Kind::Purchase, "12/31/2024 09:00:00", {{1, 100, 0, docs.iva22, 22, docs.contoA}});
    // Dated 30 December 2024 but registered on 1 January 2025. Its 7 is missing from both results
    // below, so purchases are selected by registration date. The invoice of 31 December at 09:00
    // is still inside the period.
    docs.document(Kind::Purchase, "12/30/2024", {{1, 7, 0, docs.iva22, 22, docs.contoA}}, false, "1/1/2025");
    docs.document(Kind::Sale, "6/1/2024", {{3, 20, 10, docs.iva22, 22, docs.contoA}});
    exec("insert into finanzia (Data, Operazione, Entrata, Uscita, ContabilitaConti_ID) values (#6/2/2024#, "
         "'Affitto', 10, 4, " + std::to_string(docs.contoA) + ")");
    onModal<TfrmStampaSituazioneConto>("frmStampaSituazioneConto", [this](TfrmStampaSituazioneConto& f) {
        // Without an account the first click is refused and the form stays open, so the same card
        // can go on to choose one and print.
        backEnd.expectMessage("Attenzione manca il conto da esaminare", ui::IDOK, "Messaggio di avviso");
        click(f.btnStampaSituazioneConto);
        f.DBLookupComboBox2.setKeyValue(db::Value(docs.contoA));
        expectPrintRequest();
        click(f.btnStampaSituazioneConto);
        click(f.spdIndietro);
    });
    click(frmStampaContabilita->SpeedButton6);
    // The sale is 3 x 20 less 10 %, that is 54. The single cash-book row gives two lines, 10 in
    // and 4 out, instead of a net 6.
    EXPECT_EQ(stored("select * from TempContabilitaConto where NomeComputer = 'PC' order by Tipologia",
                     "TotaleImponibile"),
              (std::vector<std::string>{"54", "100", "10", "4"}));
    // The history lists the account once even when it was chosen twice, and only this workstation's rows.
    exec("insert into tempStoriaContabilitaTestata (ContabilitaConti_ID, NomeComputer) values (" +
         std::to_string(docs.contoA) + ", 'PC'), (" + std::to_string(docs.contoA) + ", 'PC')");
    exec("insert into tempStoriaContabilitaRighe (ContabilitaConti_ID, Imponibile, NomeComputer) values (" +
         std::to_string(docs.contoA) + ", 999, 'ALTRO')");
    click(frmStampaContabilita->btnStampeStoria);
    // The history form takes over the end date of the print form, so the period does not have to
    // be typed again.
    EXPECT_EQ(frmStoriaContabilita->maskA.text(), "31/12/2024");
    expectPrintRequest();
    click(frmStoriaContabilita->bitStampaNormali);
    // Choosing the account twice would double these lines if the selection were not reduced to
    // distinct accounts. The cash-book amounts 10 and 4 are not among these rows.
    EXPECT_EQ(stored("select * from tempStoriaContabilitaRighe where NomeComputer = 'PC' order by TipoRiga",
                     "Imponibile"),
              (std::vector<std::string>{"54", "100"}));
    EXPECT_EQ(docs.id("select count(*) from tempStoriaContabilitaRighe where NomeComputer = 'ALTRO'"), 1);
}

}  // namespace

namespace {

// Covers the list when it is empty, its year filter, and a deletion answered No. The sale is dated
// in the current year, because an empty list proposes that year and Calcola needs a document to
// produce rows that Annulla can remove.
TEST_F(VatBooks, TheListAddsFiltersAndCancelsPeriods) {
    db::Query& quarters = form_DB->TableContabilitaChiusuraIvaTrimestre;
    // With no period yet, Aggiungi starts at quarter 1 of this year with no credit; Annulla after a Calcola takes
    // the period and its rows away.
    docs.document(Kind::Sale, "1/10/" + std::to_string(os::decode(os::today()).year),
                  {{1, 10, 0, docs.iva22, 22, docs.contoA}});
    onModal<SchedaChiusuraIva>("frmContabilitaChiusuraIva", [this](SchedaChiusuraIva& s) {
        EXPECT_TRUE(s.ToolBar1.spdAnnulla.visible());
        EXPECT_EQ(s.DBEdit2.text(), std::to_string(os::decode(os::today()).year));
        EXPECT_EQ(s.DBLookupComboBox10.text(), "1° Trimestre (gennaio - marzo)");
        EXPECT_EQ(s.DBEdit11.text(), "0,00");
        backEnd.expectMessage("Sei sicuro di voler ricalcolare questo Trimestre ?", ui::IDYES);
        click(s.SpeedButton3);
        click(s.ToolBar1.spdAnnulla);
    });
    click(frmGrigliaContabilitaChiusuraIva->ToolBar1.spdInserisci);
    // Header and rows are both checked, since Calcola has already stored rows by the time Annulla
    // is clicked and removing the header alone would leave them behind.
    EXPECT_EQ(docs.id("select count(*) from ContabilitaChiusuraIvaTrimestre"), 0);
    EXPECT_EQ(docs.id("select count(*) from ContabilitaChiusuraIvaTrimestreRighe"), 0);
    // The year box narrows the list; "*", nothing or a text that is no number show every year.
    exec("insert into ContabilitaChiusuraIvaTrimestre (Anno, Trimestre) values (2023, 4), (2024, 1), (2024, 2)");
    quarters.requery();
    ui::Edit& anno = frmGrigliaContabilitaChiusuraIva->Edit1;
    // Setting the text is enough to filter, with no button to press. "20x4" must count as no
    // number at all: reading just its leading 20 would leave the list empty instead of showing all
    // three periods.
    for (const auto& [text, count] : {std::pair{"2024", 2}, {"*", 3}, {"", 3}, {"20x4", 3}, {"2023", 1}}) {
        anno.setText(text);
        EXPECT_EQ(quarters.recordCount(), count) << text;
    }
    // Elimina answered No keeps the period.
    backEnd.expectMessage("Sei sicuro di voler eliminare questo Trimestre ?", ui::IDNO);
    click(frmGrigliaContabilitaChiusuraIva->ToolBar1.spdElimina);
    EXPECT_EQ(docs.id("select count(*) from ContabilitaChiusuraIvaTrimestre"), 3);
}

}  // namespace

namespace {

// The month is stored twice, as a number and as a name, and choosing a name must change both. The
// period starts as month 1 without a name, and after "Marzo" the table holds 3 and "Marzo".
TEST_F(VatBooks, TheMonthlyCardNamesItsMonth) {
    exec("insert into ContabilitaChiusuraIvaMensile (Anno, Mese) values (2024, 1)");
    form_DB->TableContabilitaChiusuraIvaMensile.requery();
    onModal<SchedaChiusuraIva>("frmContabilitaChiusuraIvaMensile", [this](SchedaChiusuraIva& s) {
        EXPECT_EQ(s.caption(), "Chiusura Iva Mensile");
        EXPECT_FALSE(s.TabSheet7.tabVisible());
        s.DBLookupComboBox10.userChoose("Marzo");
        // Checked while the card is still open: the name reaches the dataset as soon as it is
        // chosen, before Indietro saves the record.
        EXPECT_EQ(form_DB->TableContabilitaChiusuraIvaMensile.fieldByName("DescrizioneMese").asString(), "Marzo");
        click(s.ToolBar1.spdIndietro);
    });
    click(frmGrigliaContabilitaChiusuraIvaMensile->ToolBar1.spdAvanti);
    EXPECT_EQ(stored("select * from ContabilitaChiusuraIvaMensile", "Mese"), (std::vector<std::string>{"3"}));
    EXPECT_EQ(stored("select * from ContabilitaChiusuraIvaMensile", "DescrizioneMese"),
              (std::vector<std::string>{"Marzo"}));
    // Backspace empties the month, and Indietro then refuses the period.
    onModal<SchedaChiusuraIva>("frmContabilitaChiusuraIvaMensile", [this](SchedaChiusuraIva& s) {
        ui::test::pressKey(s.DBLookupComboBox10, ui::Key::Backspace);
        backEnd.expectMessage("Attenzione manca il mese", ui::IDOK, "Messaggio di Errore");
        click(s.ToolBar1.spdIndietro);
        EXPECT_TRUE(s.salvataggio.failed);
        // After the refusal the card is still open with no month. A valid one has to be chosen so
        // that the second Indietro can save and close it.
        s.DBLookupComboBox10.userChoose("Aprile");
        click(s.ToolBar1.spdIndietro);
    });
    click(frmGrigliaContabilitaChiusuraIvaMensile->ToolBar1.spdAvanti);
    EXPECT_EQ(stored("select * from ContabilitaChiusuraIvaMensile", "DescrizioneMese"),
              (std::vector<std::string>{"Aprile"}));
}

}  // namespace
