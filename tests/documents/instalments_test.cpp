/*
 * Checks how an invoice's amount is split into instalments, first on plain values and then in an
 * archive. The value tests build a document, a payment method and the rows already there, ask
 * PianificaScadenzeFattura for a plan and compare its rows, its lists of kept and deleted ids, its
 * texts and its warning. The archive tests call GeneraScadenzeEPrimaNotaFattura and read back with
 * SQL what it left in FatturaScadenze, finanzia and fattura. Several of them generate twice,
 * because the second call has to respect what was paid or changed after the first.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "documents/instalments.h"
#include "platform/db/errors.h"
#include "platform/os/format.h"
#include "support/invoice_archive.h"

using sales::DocumentoScadenze;
using sales::ModalitaPagamento;
using sales::ModoScadenze;
using sales::PianificaScadenzeFattura;
using sales::RataEsistente;

namespace {

// Far below a cent in spite of the name. It absorbs the error of binary fractions and nothing
// more, so an amount left unrounded, such as 33.3333 for 33.33, fails the comparison.
constexpr double kCent = 1e-9;

// Takes day/month/year. The result of strToDate is dereferenced at once, so the text must be a
// date that exists.
os::DateTime data(const char* testo) { return *os::strToDate(testo); }
// Dates are compared as text so that a failed check prints a readable day.
std::string testo(os::DateTime d) { return os::dateToStr(d); }

// 30/60/90 days, end of month.
ModalitaPagamento trentaSessantaNovantaFm() {
    ModalitaPagamento m;
    // The count is kept apart from the day offsets, so the two must be set to agree: three
    // instalments, three offsets.
    m.numeroScadenze = 3;
    m.giorni = {30, 60, 90};
    // The move to the month's end comes after the days are added. The other order would give other
    // dates: 15/01 -> 31/01, + 30 = 02/03 -> 31/03, where the tests expect 28/02.
    m.fineMese = true;
    return m;
}

// The amount goes into daPagare, the figure that is split. The series stays unset, so the texts
// show number and date alone until a test gives one. The number and the date appear in the
// expected texts; the ids are not checked by the tests that use this helper.
DocumentoScadenze fattura7(double importo) {
    DocumentoScadenze d;
    d.id = 1;
    d.num = 7;
    d.data = data("15/01/2025");
    d.clienteId = 3;
    d.bancaId = 2;
    d.modPagamentoId = 4;
    d.daPagare = importo;
    return d;
}

}  // namespace

TEST(InvoiceInstalments, SplitsAddUpTheLastTakingTheRemainder) {
    struct Caso {
        double totale;
        int n;
        std::vector<double> parti;
    } casi[] = {
        {100.00, 3, {33.33, 33.33, 33.34}},                           // 3 x 33,33 = 99,99: the last takes 0,01 more
        {100.00, 6, {16.67, 16.67, 16.67, 16.67, 16.67, 16.65}},      // 5 x 16,67 = 83,35; 100 - 83,35 = 16,65
        {1000.00, 1, {1000.00}},                                      // one instalment: the whole amount
        {1000.00, 0, {1000.00}},                                      // immediate payment
        {10.00, 4, {2.50, 2.50, 2.50, 2.50}},
        {-100.00, 3, {-33.33, -33.33, -33.34}},
        {0.01, 2, {0.01, 0.00}},                                      // 0,005 rounds to 0,01; nothing is left
        {1222.00, 12, {101.83, 101.83, 101.83, 101.83, 101.83, 101.83, 101.83, 101.83, 101.83, 101.83, 101.83,
                       101.87}},                                      // 11 x 101,83 = 1120,13; 1222 - 1120,13
    };
    for (const Caso& c : casi) {
        const auto parti = sales::RipartisciImporto(c.totale, c.n);
        // Stops the test when the sizes differ, since the loop below indexes both vectors with the
        // same i.
        ASSERT_EQ(parti.size(), c.parti.size()) << c.totale << "/" << c.n;
        double somma = 0;
        for (size_t i = 0; i < parti.size(); ++i) {
            EXPECT_NEAR(parti[i], c.parti[i], kCent) << c.totale << "/" << c.n << " #" << i;
            somma += parti[i];
        }
        // The tolerance is wider than for a single part because the error of up to twelve
        // additions piles up in the sum.
        EXPECT_NEAR(somma, c.totale, 1e-6) << c.totale << "/" << c.n;
    }
}

// Invoice 7 of 15/01/2025 for 1000,00, paid in 30/60/90 days end of month:
//   15/01 + 30 = 14/02 -> 28/02/2025; + 60 = 16/03 -> 31/03/2025; + 90 = 15/04 -> 30/04/2025
//   1000 / 3 = 333,33 twice, the last 1000 - 666,66 = 333,34
TEST(InvoiceInstalments, ThirtySixtyNinetyEndOfMonth) {
    // No rows exist yet, so the whole plan is new. The day passed as today, 01/06/2025, lies after
    // all three due dates and changes nothing: with a dated document the offsets count from the
    // document, and instalments already overdue are still planned as unpaid.
    const auto p = PianificaScadenzeFattura(ModoScadenze::Rigenera, fattura7(1000), trentaSessantaNovantaFm(), {},
                                            data("01/06/2025"));
    ASSERT_EQ(p.rate.size(), 3u);
    const char* scadenze[] = {"28/02/2025", "31/03/2025", "30/04/2025"};
    const double importi[] = {333.33, 333.33, 333.34};
    for (int k = 0; k < 3; ++k) {
        // Numbering starts at 1 when no paid instalment is kept.
        EXPECT_EQ(p.rate[k].numero, k + 1);
        EXPECT_EQ(testo(p.rate[k].dataScadenza), scadenze[k]) << k;
        EXPECT_NEAR(p.rate[k].importo, importi[k], kCent) << k;
        EXPECT_FALSE(p.rate[k].pagato);
        // A row without an id is one to be created; an update of an existing row carries that
        // row's id.
        EXPECT_FALSE(p.rate[k].id.has_value());
    }
    // The text is compared to the last blank: two spaces before N° and before Data, one after the
    // date. The immediate payment below has another wording, and the document's own text writes n°
    // in lower case.
    EXPECT_EQ(p.rate[0].operazione, "1° Rata Fattura  N° 7  Data: 15/01/2025 ");
    EXPECT_EQ(p.rate[2].operazione, "3° Rata Fattura  N° 7  Data: 15/01/2025 ");
    EXPECT_EQ(p.testoDocumento, "Emessa fattura n° 7  Data: 15/01/2025 ");
    EXPECT_NEAR(p.importoDocumento, 1000, kCent);
    EXPECT_TRUE(p.avviso.empty());
}

// A method left at its defaults means immediate payment: one instalment, already paid, due and
// settled on the document's date and not on the 01/06/2025 passed as today. Its text has no
// ordinal, since there is no series of instalments to count.
TEST(InvoiceInstalments, ImmediatePaymentAndTexts) {
    ModalitaPagamento immediato;
    auto d = fattura7(250);
    // The series is written between the number and the date, as in "7 B  Data:".
    d.serie = "B";
    auto p = PianificaScadenzeFattura(ModoScadenze::Rigenera, d, immediato, {}, data("01/06/2025"));
    ASSERT_EQ(p.rate.size(), 1u);
    EXPECT_EQ(p.rate[0].numero, 1);
    EXPECT_TRUE(p.rate[0].pagato);
    EXPECT_TRUE(p.rate[0].pagamentoImmediato);
    EXPECT_EQ(testo(p.rate[0].dataScadenza), "15/01/2025");
    EXPECT_EQ(testo(*p.rate[0].dataPagamento), "15/01/2025");
    EXPECT_EQ(p.rate[0].operazione, "Pagamento Fattura  N° 7 B  Data: 15/01/2025 ");
    EXPECT_EQ(p.testoDocumento, "Emessa fattura n° 7 B  Data: 15/01/2025 ");

    // Without a date the due dates start from today and no text carries the date.
    d.data.reset();
    // With the series and the date both gone, the text must end right after the number and its
    // blank.
    d.serie.reset();
    p = PianificaScadenzeFattura(ModoScadenze::Rigenera, d, trentaSessantaNovantaFm(), {}, data("10/06/2025"));
    ASSERT_EQ(p.rate.size(), 3u);
    EXPECT_EQ(testo(p.rate[0].dataScadenza), "31/07/2025");  // 10/06 + 30 = 10/07 -> 31/07
    EXPECT_EQ(p.rate[0].operazione, "1° Rata Fattura  N° 7 ");

    // A text longer than 199 characters keeps its first 198 characters, whole: "Emessa fattura n° 7 " is 20,
    // then 178 of the series' "è".
    std::string serie;
    // In UTF-8 "è" takes two bytes, so the series is 250 characters but 500 bytes. A limit counted
    // in bytes would cut at another place than one counted in characters.
    for (int i = 0; i < 250; ++i) serie += "è";
    d.serie = serie;
    const std::string cut = sales::TestoDocumentoFattura(d);
    size_t characters = 0;
    // Bytes of the form 10xxxxxx continue a character and are skipped, so each character counts
    // once. For "è", the bytes C3 A8, the first is counted and the second is not.
    for (unsigned char ch : cut) characters += (ch & 0xC0) != 0x80;
    EXPECT_EQ(characters, 198u);
    // substr counts bytes, hence 178 * 2 = 356 bytes for 178 characters.
    EXPECT_EQ(cut, "Emessa fattura n° 7 " + serie.substr(0, 178 * 2));
    d.serie = std::string(179, 'S');  // 20 + 179 + 1 = 200 characters: cut
    EXPECT_EQ(sales::TestoDocumentoFattura(d), "Emessa fattura n° 7 " + std::string(178, 'S'));
    d.serie = std::string(178, 'S');  // 199 characters: kept whole
    // Compared with the cut text above, the closing blank is the sole difference: 20 + 178 + 1 =
    // 199 characters, the longest text that is kept whole.
    EXPECT_EQ(sales::TestoDocumentoFattura(d), "Emessa fattura n° 7 " + std::string(178, 'S') + " ");
}

// Instalment 1 of 300,00 was paid; the customer is chosen again with a 30/60 method. The paid instalment stays,
// the other two rows go, and 1000 - 300 = 700 is split into 350 + 350, numbered 2 and 3.
TEST(InvoiceInstalments, ARegenerationKeepsThePaidInstalments) {
    // Each row gives id, number, due date, amount and whether it is paid. The ids 11 to 13 differ
    // from the numbers 1 to 3, so the lists checked below can't pass by holding numbers.
    const std::vector<RataEsistente> esistenti = {{11, 1, data("28/02/2025"), 300, true},
                                                  {12, 2, data("31/03/2025"), 350, false},
                                                  {13, 3, data("30/04/2025"), 350, false}};
    ModalitaPagamento m;
    m.numeroScadenze = 2;
    m.giorni = {30, 60};
    const auto p = PianificaScadenzeFattura(ModoScadenze::Rigenera, fattura7(1000), m, esistenti, data("01/06/2025"));
    // The kept row is reported by its id and does not appear among the planned rows, so nothing in
    // the plan rewrites it.
    EXPECT_EQ(p.mantenute, std::vector<long long>{11});
    EXPECT_EQ(p.daEliminare, (std::vector<long long>{12, 13}));
    ASSERT_EQ(p.rate.size(), 2u);
    // Numbers go on after the kept instalment, so that no two rows of the invoice share one.
    EXPECT_EQ(p.rate[0].numero, 2);
    EXPECT_EQ(p.rate[1].numero, 3);
    // The method's offsets start again from the first although the number is 2: this row takes 30
    // days, not 60.
    EXPECT_EQ(testo(p.rate[0].dataScadenza), "14/02/2025");  // 15/01 + 30
    EXPECT_EQ(testo(p.rate[1].dataScadenza), "16/03/2025");  // 15/01 + 60
    EXPECT_NEAR(p.rate[0].importo, 350, kCent);
    EXPECT_NEAR(p.rate[1].importo, 350, kCent);
    EXPECT_NE(p.avviso.find("già pagata"), std::string::npos) << p.avviso;
    // The warning names the amount left to split, 1000 - 300, written with a decimal comma.
    EXPECT_NE(p.avviso.find("700,00"), std::string::npos) << p.avviso;

    // Everything paid: nothing new, and the user is told.
    const std::vector<RataEsistente> pagate = {{11, 1, data("28/02/2025"), 1000, true}};
    // The 1000 paid covers the total of 1000. The plan must then be empty, not hold two
    // instalments of 0,00, and the paid row must not be listed for deletion.
    const auto q = PianificaScadenzeFattura(ModoScadenze::Rigenera, fattura7(1000), m, pagate, data("01/06/2025"));
    EXPECT_TRUE(q.rate.empty());
    EXPECT_TRUE(q.daEliminare.empty());
    EXPECT_NE(q.avviso.find("non resta"), std::string::npos) << q.avviso;

    // A paid instalment of 0,00 paid nothing: it is regenerated like the others.
    const std::vector<RataEsistente> zero = {{11, 1, data("15/01/2025"), 0, true}};
    const auto z = PianificaScadenzeFattura(ModoScadenze::Rigenera, fattura7(1000), m, zero, data("01/06/2025"));
    // The paid flag alone does not protect a row; its amount must also differ from zero. Here the
    // full 1000 is split again over two rows and, as nothing counts as paid, there is no warning.
    EXPECT_EQ(z.daEliminare, std::vector<long long>{11});
    EXPECT_EQ(z.rate.size(), 2u);
    EXPECT_TRUE(z.avviso.empty());
}

// The total goes from 1000 to 1300 with instalment 1 (400,00) paid: it stays paid with its amount, the other two
// share 1300 - 400 = 900, 450 + 450, on their own due dates.
TEST(InvoiceInstalments, AnUpdateNeverTurnsAPaidInstalmentUnpaid) {
    const std::vector<RataEsistente> esistenti = {{11, 1, data("28/02/2025"), 400, true},
                                                  {12, 2, data("31/03/2025"), 300, false},
                                                  {13, 3, data("05/05/2025"), 300, false}};
    const auto p = PianificaScadenzeFattura(ModoScadenze::Aggiorna, fattura7(1300), trentaSessantaNovantaFm(),
                                            esistenti, data("01/06/2025"));
    EXPECT_EQ(p.mantenute, std::vector<long long>{11});
    // An update reuses the unpaid rows in place: they come back in the plan with their ids and new
    // amounts, and none is deleted as a regeneration would do.
    EXPECT_TRUE(p.daEliminare.empty());
    ASSERT_EQ(p.rate.size(), 2u);
    EXPECT_EQ(*p.rate[0].id, 12);
    EXPECT_EQ(*p.rate[1].id, 13);
    EXPECT_EQ(testo(p.rate[1].dataScadenza), "05/05/2025");  // the row's own date, moved by hand
    EXPECT_NEAR(p.rate[0].importo, 450, kCent);
    EXPECT_NEAR(p.rate[1].importo, 450, kCent);
    EXPECT_FALSE(p.rate[0].pagato);

    // Fewer rows than the method's instalments: the missing ones are created with their due dates.
    // 1200: 400 + 400 + 400
    const auto q = PianificaScadenzeFattura(ModoScadenze::Aggiorna, fattura7(1200), trentaSessantaNovantaFm(),
                                            {{12, 1, data("28/02/2025"), 300, false}}, data("01/06/2025"));
    // The method's count decides how many rows come out, here three, even though one exists.
    ASSERT_EQ(q.rate.size(), 3u);
    EXPECT_EQ(*q.rate[0].id, 12);
    EXPECT_FALSE(q.rate[1].id.has_value());
    EXPECT_EQ(q.rate[2].numero, 3);
    // Third offset of the method: 15/01 + 90 = 15/04, moved to the end of April.
    EXPECT_EQ(testo(q.rate[2].dataScadenza), "30/04/2025");
    // The existing row's 300 is replaced too, so the three amounts add up to the new total of
    // 1200.
    for (const auto& r : q.rate) EXPECT_NEAR(r.importo, 400, kCent);

    // Every instalment paid and the total changed: nothing rewritten, the user is told by how much.
    const auto z = PianificaScadenzeFattura(ModoScadenze::Aggiorna, fattura7(1100), trentaSessantaNovantaFm(),
                                            {{11, 1, data("28/02/2025"), 400, true},
                                             {12, 2, data("31/03/2025"), 300, true},
                                             {13, 3, data("30/04/2025"), 300, true}},
                                            data("01/06/2025"));
    EXPECT_TRUE(z.rate.empty());
    // The paid rows hold 400 + 300 + 300 = 1000 against a total of 1100. The 100,00 has no unpaid
    // row to go to, so it is reported in the message.
    EXPECT_NE(z.avviso.find("100,00"), std::string::npos) << z.avviso;
}

// ---- written to the archive ----

namespace {

// Starts each test with one invoice of 1000 on a 30/60/90 end-of-month method and no instalments
// yet. A second, immediate method is ready for the test that switches to it. The tests generate
// the instalments themselves, since the mode and the cash-book flag are part of what they check.
class InstalmentsInArchive : public salestest::InvoiceArchive {
protected:
    void SetUp() override {
        // Comes before the inserts, which go into the archive the base class provides.
        InvoiceArchive::SetUp();
        metodo = insert(
            "INSERT INTO ModPagamento (Descrizione, NumeroScadenze, GG1Scadenza, GG2Scadenza, GG3Scadenza, "
            "FatturaFineMese) VALUES ('30/60/90 fm', 3, 30, 60, 90, true)");
        // Zero instalments is how a stored method says immediate payment.
        immediato = insert("INSERT INTO ModPagamento (Descrizione, NumeroScadenze) VALUES ('Rimessa diretta', 0)");
        // Dates between # signs are month/day/year, so this is 15/01/2025. Net and tax add up to
        // the total, 819.67 + 180.33 = 1000, and the total is the amount the instalments must
        // reach.
        fattura = insert(
            "INSERT INTO fattura (Num, Data, Cliente_ID, Banca_ID, ModPagamento_Id, TotImponibile, TotImposta, "
            "TotFattura, Carico, FattNota) VALUES (7, #1/15/2025#, 3, 2, " + std::to_string(metodo) +
            ", 819.67, 180.33, 1000, false, false)");
    }
    double sumInstalments() {
        return number("SELECT sum(Importo) FROM FatturaScadenze WHERE Fattura_ID = " + std::to_string(fattura));
    }
    long long metodo = 0, immediato = 0, fattura = 0;
};

}  // namespace

// The last argument asks for the document's row in finanzia as well. That row has Tipo '1' and is
// linked both ways: it carries Fattura_ID, and the invoice's Finanzia_id holds the id that the
// call returns.
TEST_F(InstalmentsInArchive, GeneratedWithTheDocumentsCashBookRow) {
    const auto e = sales::GeneraScadenzeEPrimaNotaFattura(connection, fattura, ModoScadenze::Rigenera, true);
    EXPECT_TRUE(e.avviso.empty());
    const std::string f = std::to_string(fattura);
    EXPECT_EQ(scalar("SELECT count(*) FROM FatturaScadenze WHERE Fattura_ID = " + f), "3");
    EXPECT_NEAR(sumInstalments(), 1000, 1e-6);
    EXPECT_EQ(scalar("SELECT Importo FROM FatturaScadenze WHERE Fattura_ID = " + f + " AND Numero = 3"), "333,34");
    // Customer, bank and method are copied from the invoice to the instalment. The row helper
    // joins the columns with "|".
    EXPECT_EQ(row("SELECT Tipo, Cliente_id, Banca_ID, ModPagamento_Id FROM FatturaScadenze "
                     "WHERE Numero = 1"),
              "F|3|2|" + std::to_string(metodo));
    EXPECT_EQ(scalar("SELECT Uscita FROM finanzia WHERE Tipo = '1' AND Fattura_ID = " + f), "1000");
    EXPECT_EQ(scalar("SELECT Operazione FROM finanzia WHERE Tipo = '1'"), "Emessa fattura n° 7  Data: 15/01/2025 ");
    EXPECT_EQ(scalar("SELECT Finanzia_id FROM fattura WHERE Id = " + f), std::to_string(*e.finanziaDocumento));

    // The total changes to 1200: the amounts follow, the document's cash-book row too, still one.
    connection.execute("UPDATE fattura SET TotFattura = 1200 WHERE Id = " + f);
    sales::GeneraScadenzeEPrimaNotaFattura(connection, fattura, ModoScadenze::Aggiorna, true);
    EXPECT_NEAR(sumInstalments(), 1200, 1e-6);
    // The second call must find and rewrite the row made by the first; adding another would enter
    // the invoice twice in the cash book.
    EXPECT_EQ(scalar("SELECT count(*) FROM finanzia WHERE Fattura_ID = " + f), "1");
    EXPECT_EQ(scalar("SELECT Uscita FROM finanzia WHERE Tipo = '1'"), "1200");
}

// Instalment 1 is paid with its cash-book row; then the customer is chosen again (regeneration).
TEST_F(InstalmentsInArchive, PaidThenRegeneratedKeepsThePayment) {
    const std::string f = std::to_string(fattura);
    sales::GeneraScadenzeEPrimaNotaFattura(connection, fattura, ModoScadenze::Rigenera, true);
    // The id is read before the second generation, so the checks below follow this very row. A
    // copy made afresh with the same number would have another id and would fail them.
    const std::string prima = scalar("SELECT Id FROM FatturaScadenze WHERE Numero = 1 AND Fattura_ID = " + f);
    connection.execute("UPDATE FatturaScadenze SET Pagato = true, DataPagamento = #3/1/2025#, Dettagli = 'bonifico' "
                       "WHERE Id = " + prima);
    // Instalment and payment refer to each other: this row holds FatturaScadenze_Id, and the
    // update after it stores the payment's id in the instalment. Regeneration must leave both ends
    // in place.
    const long long pagamento = insert(
        "INSERT INTO finanzia (Data, Operazione, Entrata, Tipo, Fattura_ID, FatturaScadenze_Id) VALUES "
        "(#3/1/2025#, 'Pagamento rata 1', 333.33, 'F', " + f + ", " + prima + ")");
    connection.execute("UPDATE FatturaScadenze SET Finanzia_id = " + std::to_string(pagamento) + " WHERE Id = " + prima);

    const auto e = sales::GeneraScadenzeEPrimaNotaFattura(connection, fattura, ModoScadenze::Rigenera, true);
    EXPECT_NE(e.avviso.find("già pagata"), std::string::npos) << e.avviso;
    // The date, the details and the link exist on this row alone, so deleting it and creating it
    // again would lose them.
    EXPECT_EQ(row("SELECT Pagato, DataPagamento, Dettagli, Importo, Finanzia_id "
                     "FROM FatturaScadenze WHERE Id = " + prima),
              "True|01/03/2025|bonifico|333,33|" + std::to_string(pagamento));
    EXPECT_EQ(scalar("SELECT Entrata FROM finanzia WHERE ID = " + std::to_string(pagamento)), "333,33");
    // 1000 - 333,33 = 666,67 over three instalments: 222,22 + 222,22 + 222,23, numbered 2, 3, 4
    EXPECT_EQ(scalar("SELECT count(*) FROM FatturaScadenze WHERE Fattura_ID = " + f), "4");
    // Kept and new rows together still make the invoice: 333,33 + 666,67 = 1000.
    EXPECT_NEAR(sumInstalments(), 1000, 1e-6);
    EXPECT_EQ(scalar("SELECT Importo FROM FatturaScadenze WHERE Numero = 4"), "222,23");
    // The document's own row and the payment: nothing else, nothing lost.
    EXPECT_EQ(scalar("SELECT count(*) FROM finanzia WHERE Fattura_ID = " + f), "2");
}

TEST_F(InstalmentsInArchive, ImmediatePaymentIsLinkedBothWays) {
    const std::string f = std::to_string(fattura);
    // The method is changed before anything is generated, so there are no earlier instalments to
    // replace.
    connection.execute("UPDATE fattura SET ModPagamento_Id = " + std::to_string(immediato) + " WHERE Id = " + f);
    sales::GeneraScadenzeEPrimaNotaFattura(connection, fattura, ModoScadenze::Rigenera, true);
    EXPECT_EQ(scalar("SELECT count(*) FROM FatturaScadenze WHERE Fattura_ID = " + f), "1");
    const std::string rata = scalar("SELECT Id FROM FatturaScadenze WHERE Fattura_ID = " + f);
    EXPECT_EQ(row("SELECT Pagato, DataPagamento, Importo FROM FatturaScadenze WHERE Id = " + rata),
              "True|15/01/2025|1000");
    // Goes from the instalment to its cash-book row and reads there the id that leads back. The
    // payment is booked under Entrata with Tipo F, while the document's own row uses Uscita and
    // Tipo 1.
    EXPECT_EQ(row("SELECT Entrata, Tipo, FatturaScadenze_Id FROM finanzia WHERE ID = "
                     "(SELECT Finanzia_id FROM FatturaScadenze WHERE Id = " + rata + ")"),
              "1000|F|" + rata);
}

// Null and 0 both count as no method, while 999 is an id that no method has and gets its own
// message. The rows made by the first call, three instalments and one cash-book row, must still be
// there after each refusal.
TEST_F(InstalmentsInArchive, NoPaymentMethodSaysSoAndKeepsWhatThereIs) {
    const std::string f = std::to_string(fattura);
    sales::GeneraScadenzeEPrimaNotaFattura(connection, fattura, ModoScadenze::Rigenera, true);
    struct Caso {
        const char* modPagamento;
        const char* messaggio;
    } casi[] = {{"Null", "non ha una modalità di pagamento"}, {"0", "non ha una modalità di pagamento"},
                {"999", "non esiste più"}};
    for (const Caso& c : casi) {
        // The value is pasted in as SQL text, which lets the same statement write Null as well as
        // a number.
        connection.execute(std::string("UPDATE fattura SET ModPagamento_Id = ") + c.modPagamento + " WHERE Id = " + f);
        // Caught by hand, not with EXPECT_THROW, because the wording of the message is checked
        // too. ADD_FAILURE reports a call that returns without throwing.
        try {
            sales::GeneraScadenzeEPrimaNotaFattura(connection, fattura, ModoScadenze::Rigenera, true);
            ADD_FAILURE() << c.modPagamento;
        } catch (const sales::DocumentoNonCalcolabile& e) {
            EXPECT_NE(std::string(e.what()).find(c.messaggio), std::string::npos) << e.what();
        }
        EXPECT_EQ(scalar("SELECT count(*) FROM FatturaScadenze WHERE Fattura_ID = " + f), "3") << c.modPagamento;
        EXPECT_EQ(scalar("SELECT count(*) FROM finanzia WHERE Fattura_ID = " + f), "1") << c.modPagamento;
    }
}

// A write that fails half way (the cash-book row is refused) leaves the old instalments as they were.
TEST_F(InstalmentsInArchive, AFailedRegenerationLeavesEverything) {
    const std::string f = std::to_string(fattura);
    // Generated without the cash book on purpose: no row exists in finanzia, so the next call must
    // insert one and runs into the trigger.
    sales::GeneraScadenzeEPrimaNotaFattura(connection, fattura, ModoScadenze::Rigenera, false);
    // A regeneration for 600 would leave rows adding up to 600, so finding 1000 at the end shows
    // that the old amounts are back.
    connection.execute("UPDATE fattura SET TotFattura = 600 WHERE Id = " + f);
    // SQLite's ABORT undoes the failing statement but leaves the transaction open with its earlier
    // changes. Bringing the old instalments back is thus left to the code under test.
    ASSERT_EQ(sqlite3_exec(connection.handle(),
                           "CREATE TRIGGER rifiuta BEFORE INSERT ON finanzia BEGIN SELECT RAISE(ABORT, 'rifiutata'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_THROW(sales::GeneraScadenzeEPrimaNotaFattura(connection, fattura, ModoScadenze::Rigenera, true),
                 db::DatabaseError);
    // A failed call must also close its transaction; otherwise later writes on this connection
    // would stay inside it.
    EXPECT_EQ(connection.transactionDepth(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM FatturaScadenze WHERE Fattura_ID = " + f), "3");
    EXPECT_NEAR(sumInstalments(), 1000, 1e-6);
}

// A regeneration with the cash book: of the document's cash-book rows only its own row and the payments of the paid
// instalments stay; the rows and cumulative-payment choices of the instalments made again go; another document's
// rows are left alone. For an invoice (own row "1") and a credit note (own row "2").
TEST_F(InstalmentsInArchive, ARegenerationKeepsOnlyTheOwnRowAndThePaymentsOfTheDocument) {
    const long long altra = insert("INSERT INTO fattura (Num, Carico, FattNota) VALUES (8, false, false)");
    // Belongs to invoice 8, which is never regenerated here, and must survive both cases.
    const long long estranea = insert("INSERT INTO finanzia (Operazione, Fattura_ID) VALUES ('altra', " +
                                      std::to_string(altra) + ")");
    // Besides the kind of document, each case gives the Tipo of its own row and the Tipo of its
    // instalments' payments: 1 and F for an invoice, 2 and N for a credit note.
    struct Caso {
        bool notaCredito;
        const char* propria;
        const char* altroTipo;  // the other kind's own-row type, stale on this document
        const char* rata;
    } casi[] = {{false, "1", "2", "F"}, {true, "2", "1", "N"}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.propria);
        const std::string f = std::to_string(
            insert("INSERT INTO fattura (Num, Data, Cliente_ID, Banca_ID, ModPagamento_Id, TotFattura, Carico, "
                   "FattNota) VALUES (9, #1/15/2025#, 3, 2, " + std::to_string(metodo) + ", 900, false, " +
                   (k.notaCredito ? "true" : "false") + ")"));
        const long long id = std::stoll(f);
        sales::GeneraScadenzeEPrimaNotaFattura(connection, id, ModoScadenze::Rigenera, true, k.notaCredito);
        const std::string prima = scalar("SELECT Id FROM FatturaScadenze WHERE Numero = 1 AND Fattura_ID = " + f);
        const std::string seconda = scalar("SELECT Id FROM FatturaScadenze WHERE Numero = 2 AND Fattura_ID = " + f);
        connection.execute("UPDATE FatturaScadenze SET Pagato = true, DataPagamento = #3/1/2025# WHERE Id = " + prima);
        // The payment of the paid instalment, which must stay. The next one hangs on unpaid
        // instalment 2 and must go together with it.
        const long long pagamento =
            insert("INSERT INTO finanzia (Operazione, Tipo, Fattura_ID, FatturaScadenze_Id) VALUES ('rata 1', '" +
                   std::string(k.rata) + "', " + f + ", " + prima + ")");
        insert("INSERT INTO finanzia (Operazione, Tipo, Fattura_ID, FatturaScadenze_Id) VALUES ('rata 2', '" +
               std::string(k.rata) + "', " + f + ", " + seconda + ")");
        insert("INSERT INTO finanzia (Operazione, Fattura_ID) VALUES ('senza tipo', " + f + ")");
        insert("INSERT INTO finanzia (Operazione, Tipo, Fattura_ID) VALUES ('altro', '" + std::string(k.altroTipo) +
               "', " + f + ")");
        insert("INSERT INTO TempFatturaScadenzeCumulativo (NomeComputer, Scadenza_Id) VALUES ('PC1', " + seconda + ")");
        // Read before the regeneration, to show that the own row is kept and not replaced by a new
        // one.
        const std::string propria = scalar("SELECT ID FROM finanzia WHERE Fattura_ID = " + f + " AND Tipo = '" +
                                           k.propria + "'");

        sales::GeneraScadenzeEPrimaNotaFattura(connection, id, ModoScadenze::Rigenera, true, k.notaCredito);
        // Five rows stood here before: the own row, two payments, one without a type and one of
        // the other kind. The own row and the first payment remain, and the next check identifies
        // them by id.
        EXPECT_EQ(scalar("SELECT count(*) FROM finanzia WHERE Fattura_ID = " + f), "2");
        EXPECT_EQ(scalar("SELECT count(*) FROM finanzia WHERE ID IN (" + propria + ", " + std::to_string(pagamento) +
                         ")"),
                  "2");
        EXPECT_EQ(scalar("SELECT Finanzia_id FROM fattura WHERE Id = " + f), propria);
        EXPECT_EQ(scalar("SELECT count(*) FROM FatturaScadenze WHERE Id = " + seconda), "0");
        EXPECT_EQ(scalar("SELECT count(*) FROM TempFatturaScadenzeCumulativo"), "0");
        // Instalment 1 of 300 is kept, and the method makes three new ones from the remaining 600.
        EXPECT_EQ(scalar("SELECT count(*) FROM FatturaScadenze WHERE Fattura_ID = " + f), "4");
        EXPECT_EQ(scalar("SELECT Operazione FROM finanzia WHERE ID = " + std::to_string(estranea)), "altra");
    }
}
