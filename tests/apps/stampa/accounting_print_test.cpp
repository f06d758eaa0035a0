// The accounting reports: the VAT registers, the settlements, the balance, the account situation and the history
// of the worked quarter (2025 here, beside the fixture's documents of 2024), exported to PDF and read back.
#include <gtest/gtest.h>

#include "accounting/vat_books.h"
#include "accounting/vat_books_archive.h"
#include "report_program_fixture.h"

namespace {

using vat_fixture::Kind;

// Fixture for the accounting reports. The constructor fills the archive with 2025 documents, a
// test has the accounting functions write their result rows under NomeComputerLocale, and
// esporta(code) then yields the printed report as text to search. The order matters: the report
// shows what was written before the export.
class AccountingPrint : public ReportProgramFolder {
protected:
    // The base class is constructed before docs, so docs works on the same connection as the
    // report helpers.
    AccountingPrint() : docs(form_DB->Connessione) {
        docs.basics();
        docs.document(Kind::Purchase, "1/15/2025", {{1, 200, 0, docs.iva22, 22, docs.contoA}});
        docs.document(Kind::SupplierNote, "2/10/2025", {{1, 50, 0, docs.iva22, 22, docs.contoA}});
        // The line values are quantity, price, discount, rate id, rate and account: 2 x 60 less 10
        // % gives 108,00 taxable, 23,76 VAT and 131,76 in total.
        docs.document(Kind::Sale, "2/20/2025", {{2, 60, 10, docs.iva22, 22, docs.contoA}});
        docs.document(Kind::CustomerNote, "3/5/2025", {{1, 45, 0, docs.iva22, 22, docs.contoA}});
        // Three lines of 0,333 make 0,999, printed as 1,00. Rounding the lines first would give
        // 0,99, so this document shows where the rounding happens.
        docs.document(Kind::Sale, "7/1/2025", {{1, 0.333, 0, docs.iva22, 22, docs.contoB},
                                               {1, 0.333, 0, docs.iva22, 22, docs.contoB},
                                               {1, 0.333, 0, docs.iva22, 22, docs.contoB}});
        // The taking is gross: 122 at 22 % splits into 100,00 taxable and 22,00 VAT.
        docs.taking("3/31/2025", 122, docs.iva22, 22);
        // These limits are written day first, unlike the month-first dates of the documents above.
        ModuloStampa.dataDa = "01/01/2025";
        ModuloStampa.dataA = "31/12/2025";
    }
    // Invoices come first and their credit notes are appended. Purchases are selected by
    // registration date, sales by document date.
    std::vector<accounting::RigaDocumento> lines(bool purchases) {
        const std::string column = purchases ? "fattura.DataRegistrazione" : "fattura.Data";
        auto a = accounting::LeggiRighe(form_DB->Connessione,
                                        purchases ? accounting::Fonte::Acquisti : accounting::Fonte::Vendite,
                                        accounting::CondizioneDate(column, "01/01/2025", "31/12/2025"));
        auto b = accounting::LeggiRighe(form_DB->Connessione,
                                        purchases ? accounting::Fonte::NoteFornitori : accounting::Fonte::NoteClienti,
                                        accounting::CondizioneDate(column, "01/01/2025", "31/12/2025"));
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // The same lines are passed twice, once turned into register rows and once as read. Call this
    // before exporting 56 or 57.
    void writeRegister(bool purchases) {
        const auto l = lines(purchases);
        accounting::ScriviRegistro(form_DB->Connessione, purchases, accounting::RigheRegistro(l), l, 2025,
                                   "01/01/2025", NomeComputerLocale);
    }
    // A missing piece does not stop the loop, so one run reports them all.
    static void contains(const std::string& text, const std::vector<std::string>& pieces) {
        for (const std::string& p : pieces) EXPECT_NE(text.find(p), std::string::npos) << p << "\n" << text;
    }

    vat_fixture::Archive docs;
};

// The rate's totals join both quarters: 108 - 45 + 1 = 64,00 taxable, 23,76 - 9,90 + 0,22 = 14,08
// VAT, 78,08 together. The taking of March stays out of them.
TEST_F(AccountingPrint, TheSalesRegisterShowsItsQuartersAndTheRatesTotals) {
    writeRegister(false);
    // Another workstation's rows do not show.
    docs.exec("insert into TempContabilitaRegistroVenditeTrimestre (NomeComputer, NumeroTrimestre, Descrizione) "
              "values ('ALTRO', 1, 'Altro')");
    const std::string text = esporta(57);
    contains(text, {"Registro Iva delle vendite", " Primo Trimestre 2025", " terzo Trimestre 2025", "108,00",
                    "23,76", "131,76", "-45,00", "-9,90", "-54,90", "1,22", "Riepilogo per aliquota", "64,00",
                    "14,08", "78,08"});
    EXPECT_EQ(text.find("Altro"), std::string::npos);
}

// The invoice of 200,00 + 44,00 less the note of 50,00 + 11,00 leaves 150,00, 33,00 and 183,00.
TEST_F(AccountingPrint, ThePurchaseRegisterNetsTheCreditNote) {
    writeRegister(true);
    contains(esporta(56), {"Registro Iva degli acquisti", "200,00", "44,00", "244,00", "-61,00", "150,00", "33,00",
                           "183,00"});
}

// First quarter: VAT due is 23,76 - 9,90 on sales plus 22,00 on takings, 35,86; the credit is
// 44,00 - 11,00 = 33,00. March holds just the note and the taking: 22,00 - 9,90 = 12,10.
TEST_F(AccountingPrint, TheQuarterlyAndTheMonthlySettlementsPrint) {
    docs.exec("insert into ContabilitaChiusuraIvaTrimestre (Anno, Trimestre) values (2025, 1)");
    docs.exec("insert into ContabilitaChiusuraIvaMensile (Anno, Mese) values (2025, 3)");
    std::string senzaIva;
    // The closing row must exist already, since its Id is passed in. The leading flag tells
    // monthly from quarterly, and the last number is the month or the quarter.
    accounting::RicalcolaChiusura(form_DB->Connessione,
                                  {false, docs.id("select Id from ContabilitaChiusuraIvaTrimestre"), 2025, 1}, senzaIva);
    accounting::RicalcolaChiusura(form_DB->Connessione,
                                  {true, docs.id("select Id from ContabilitaChiusuraIvaMensile"), 2025, 3}, senzaIva);
    contains(esporta(58), {"Chiusura Iva trimestrale", "1° Trimestre", "debito 35,86", "credito 33,00", "Acquisti",
                           "150,00", "Vendite", "63,00", "13,86", "Corrispettivi", "100,00", "22,00"});
    contains(esporta(28), {"Chiusura Iva mensile", "Marzo 2025", "debito 12,10", "-45,00", "-9,90"});
}

TEST_F(AccountingPrint, TheBalanceTheSituationAndTheHistoryPrint) {
    std::vector<accounting::RigaDocumento> all = lines(true);
    const auto sales = lines(false);
    all.insert(all.end(), sales.begin(), sales.end());
    accounting::ScriviBilancio(form_DB->Connessione,
                               accounting::CalcolaBilancio({docs.contoA, docs.contoB}, all, {}, {}, std::nullopt),
                               "Dal 01/01/2025 al 31/12/2025", NomeComputerLocale);
    // A: -200 + 50 + 108 - 45 = -87; B: 1.
    contains(esporta(59), {"Bilancio per conto", "Dal 01/01/2025 al 31/12/2025", "Conto A", "-87,00", "Conto B",
                           "1,00", "-86,00"});
    accounting::ScriviSituazioneConto(form_DB->Connessione, docs.contoA, "01/01/2025", "31/12/2025",
                                      NomeComputerLocale);
    contains(esporta(29), {"Situazione conto", "Conto A", "Fatture di Acquisto", "200,00", "Note di credito di Vendita",
                           "45,00", "Fatture di Vendita", "108,00"});
    // ScriviStoriaContabilita receives no account, so this header row, tied to the workstation,
    // has to name it beforehand.
    docs.exec("insert into tempStoriaContabilitaTestata (ContabilitaConti_ID, NomeComputer) values (" +
              std::to_string(docs.contoB) + ", '" + DuplicaApici(NomeComputerLocale) + "')");
    accounting::ScriviStoriaContabilita(form_DB->Connessione, "01/01/2025", "31/12/2025", NomeComputerLocale);
    contains(esporta(79), {"Storia contabilità", "Conto B", "Fatture di Vendita", "0,33", "1,00"});
}

}  // namespace

namespace {

// Eighty sales of 10,00 add 800,00 and 176,00 VAT to the 64,00 and 14,08 of the fixture: 864,00,
// 190,08 and 1.054,08.
TEST_F(AccountingPrint, ALongRegisterCarriesItsTotalsFromPageToPage) {
    for (int n = 0; n < 80; ++n) docs.document(Kind::Sale, "10/1/2025", {{1, 10, 0, docs.iva22, 22, docs.contoA}});
    writeRegister(false);
    const std::string text = esporta(57);
    contains(text, {"Pagina 2 di", "A riportare", "Riporto", "Totale generale"});
    // What a page carries is what the next one starts from.
    const size_t carried = text.find("A riportare");
    // If the first label is missing, the search from npos finds nothing either, so the assertion
    // below covers both labels.
    const size_t resumed = text.find("Riporto", carried);
    ASSERT_NE(resumed, std::string::npos);
    // Drops the label and keeps the line from its first digit or minus sign, so that two lines
    // with different labels can be compared by their amounts.
    auto amounts = [&](size_t at) {
        const size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        return line.substr(line.find_first_of("0123456789-"));
    };
    EXPECT_EQ(amounts(carried), amounts(resumed)) << text;
    contains(text, {"864,00", "190,08", "1.054,08"});
}

}  // namespace
