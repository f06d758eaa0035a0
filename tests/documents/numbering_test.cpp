/*
 * Checks how sales documents get their numbers and how a new document's date is compared with the
 * one numbered before it. The plain tests call the text and warning functions directly, while the
 * fixture tests first seed rows through the archive helpers and then run the functions on an open
 * connection. Dates appear in two notations that must not be mixed: the seeded SQL rows use
 * month/day/year, and everything passed to the sales functions uses day/month/year. Most cases sit
 * in tables whose expected values follow from the few rows seeded at the top of the same test, so
 * changing a seeded row shifts several expectations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "documents/numbering.h"
#include "platform/os/format.h"
#include "shared/text_helpers.h"
#include "support/invoice_archive.h"

using sales::Numerazione;

namespace {

// Dereferences the parsed result without a check, so the text must be a valid day/month/year date.
os::DateTime data(const char* testo) { return *os::strToDate(testo); }

class Numbering : public salestest::InvoiceArchive {
protected:
    // A sales invoice (or credit note) with its number, date, series and flags.
    void fattura(int num, const char* data, const char* serie = nullptr, bool storico = false,
                 bool nonNumerare = false, bool nota = false, long long interno = 0) {
        // The date goes between # signs as month/day/year, so 12 March is written 3/12/2025. A
        // null series is stored as Null rather than as an empty text, and apostrophes in a series
        // are doubled to keep the literal whole. Carico is false in each seeded row.
        insert("INSERT INTO fattura (Num, Data, SerieFatturazione, Storico, NonNumerare, FattNota, Carico, "
               "DatiTrasmissione_NumeroInterno) VALUES (" + std::to_string(num) + ", #" + data + "#, " +
               (serie ? "'" + DuplicaApici(serie) + "'" : "Null") + ", " + (storico ? "true" : "false") + ", " +
               (nonNumerare ? "true" : "false") + ", " + (nota ? "true" : "false") + ", false, " +
               std::to_string(interno) + ")");
    }
    // The date, bank 2 and payment 4 are read back literally by the test on the empty archive, so
    // change them together.
    sales::NuovaFattura nuova() {
        sales::NuovaFattura v;
        v.data = data("20/06/2025");
        v.bancaId = 2;
        v.modPagamentoId = 4;
        return v;
    }
};

}  // namespace

TEST(DocumentTexts, NumbersAreReadAsNumbers) {
    // Blanks around the digits are dropped and zero counts as a number, but a sign, a decimal
    // point or trailing text rejects the whole input instead of yielding its leading digits. The
    // ten digits of 1234567890 are refused too, although they would fit a long long.
    struct Caso {
        const char* testo;
        std::optional<long long> numero;
    } casi[] = {{"12", 12},         {" 7 ", 7},          {"0", 0},      {"", std::nullopt},
                {"*", std::nullopt}, {"12a", std::nullopt}, {"1.5", std::nullopt}, {"-3", std::nullopt},
                {"5 OR 1=1", std::nullopt}, {"5; DELETE FROM fattura", std::nullopt}, {"1234567890", std::nullopt}};
    for (const Caso& c : casi) EXPECT_EQ(sales::LeggiNumeroDocumento(c.testo), c.numero) << c.testo;
}

TEST(DocumentTexts, DatesAreDayMonthYear) {
    // 13/01/2025 and 01/13/2025 together fix the order: the first is 13 January, the second must
    // fail rather than be swapped round. An unfilled input mask, an impossible day such as 31
    // February and a trailing apostrophe all give no date.
    struct Caso {
        const char* testo;
        int anno, mese, giorno;  // anno 0: not a date
    } casi[] = {{"05/03/2024", 2024, 3, 5}, {"5/3/2024", 2024, 3, 5}, {"31/12/2025", 2025, 12, 31},
                {"13/01/2025", 2025, 1, 13}, {"01/13/2025", 0, 0, 0}, {"31/02/2024", 0, 0, 0},
                {"__/__/____", 0, 0, 0},     {"", 0, 0, 0},           {"05/03/2024'", 0, 0, 0}};
    for (const Caso& c : casi) {
        const auto d = sales::LeggiDataDocumento(c.testo);
        if (c.anno == 0) {
            EXPECT_FALSE(d.has_value()) << c.testo;
            continue;
        }
        // Stops the test here on a missing date, because the next step dereferences it.
        ASSERT_TRUE(d.has_value()) << c.testo;
        const auto p = os::decode(*d);
        // Packs the three parts into one integer, so 5 March 2024 becomes 20240305 and a single
        // comparison covers year, month and day.
        EXPECT_EQ(p.year * 10000 + p.month * 100 + p.day, c.anno * 10000 + c.mese * 100 + c.giorno) << c.testo;
    }
}

TEST_F(Numbering, TheFirstInvoiceOfAnEmptyArchive) {
    const auto n = sales::CreaFatturaNumerata(connection, {}, nuova());
    EXPECT_EQ(n.num, 1);
    EXPECT_EQ(n.numeroInterno, 1);
    EXPECT_EQ(row("SELECT Num, DatiTrasmissione_NumeroInterno, DatiTrasmissione_ProgressivoInvio, DatiGenerali_Divisa, "
                  "Data, Banca_ID, ModPagamento_Id, Storico, FattNota, Carico, NonNumerare FROM fattura WHERE Id = " +
                  std::to_string(n.id)),
              "1|1|1|EUR|20/06/2025|2|4|False|False|False|False");
}

TEST_F(Numbering, NextNumberAfterTheHighestThatCounts) {
    fattura(12, "3/1/2025", nullptr, false, false, false, 30);
    fattura(40, "3/2/2025", nullptr, false, true, false, 31);   // NonNumerare
    fattura(90, "6/1/2024", nullptr, true, false, false, 29);   // archived
    fattura(13, "3/3/2025", nullptr, false, false, true, 32);   // credit note
    // Ordinary live invoices reach only 12, hence 13. Sharing the sequence with credit notes
    // brings in number 13, hence 14. Neither 40 nor 90 may count in either case.
    struct Caso {
        const char* cosa;
        bool unica;
        long long atteso;
    } casi[] = {{"invoices alone", false, 13}, {"one sequence with credit notes", true, 14}};
    for (const Caso& c : casi) {
        Numerazione n;
        n.numerazioneUnicaNoteCredito = c.unica;
        EXPECT_EQ(sales::ProssimoNumeroFattura(connection, n), c.atteso) << c.cosa;
    }
    // The transmission number continues over every row: 32 + 1
    EXPECT_EQ(sales::CreaFatturaNumerata(connection, {}, nuova()).numeroInterno, 33);
}

TEST_F(Numbering, SeriesAndHistory) {
    fattura(5, "3/1/2025", "A");
    fattura(2, "3/2/2025", "B");
    fattura(3, "3/3/2025", "O'B");
    fattura(9, "11/30/2023", "A", true);
    fattura(4, "12/30/2023", "B", true);
    fattura(6, "5/5/2024", "A", true);
    // Live rows hold A 5, B 2 and O'B 3, so series B continues at 3, and a search over all series
    // finds 5 and gives 6. In history the year narrows the search: 2023 holds A 9 and B 4, giving
    // 10 and 5, while the 6 of 2024 stays out. A year with no rows starts again at 1.
    struct Caso {
        const char* cosa;
        bool storico;
        int anno;
        bool multipla;
        std::optional<std::string> serie;
        long long atteso;
    } casi[] = {
        {"series B", false, 0, true, "B", 3},
        {"series A", false, 0, true, "A", 6},
        {"a series with an apostrophe", false, 0, true, "O'B", 4},
        {"no series chosen: over all", false, 0, true, std::nullopt, 6},
        {"empty series: over all", false, 0, true, "", 6},
        {"one sequence", false, 0, false, "B", 6},
        {"history 2023, series A", true, 2023, true, "A", 10},
        {"history 2023, one sequence", true, 2023, false, std::nullopt, 10},
        {"history 2023, series B", true, 2023, true, "B", 5},
        {"history 2022: empty year", true, 2022, false, std::nullopt, 1},
    };
    for (const Caso& c : casi) {
        Numerazione n;
        n.storico = c.storico;
        n.annoStorico = c.anno;
        n.fatturazioneMultipla = c.multipla;
        n.serie = c.serie;
        EXPECT_EQ(sales::ProssimoNumeroFattura(connection, n), c.atteso) << c.cosa;
    }
    // Two new invoices in series B, then one in A.
    Numerazione b;
    b.fatturazioneMultipla = true;
    b.serie = "B";
    EXPECT_EQ(sales::CreaFatturaNumerata(connection, b, nuova()).num, 3);
    // Gets 4 only because the previous call has already stored its 3 in the archive.
    EXPECT_EQ(sales::CreaFatturaNumerata(connection, b, nuova()).num, 4);
    // The copy keeps multiple series switched on, so only the series differs. A continues from its
    // own 5 and ignores the 3 and 4 just given to B.
    Numerazione a = b;
    a.serie = "A";
    const auto na = sales::CreaFatturaNumerata(connection, a, nuova());
    EXPECT_EQ(na.num, 6);
    EXPECT_EQ(scalar("SELECT SerieFatturazione FROM fattura WHERE Id = " + std::to_string(na.id)), "A");
    // A history invoice of 2023 is archived, numbered after 9, with transmission number 1.
    Numerazione h;
    h.storico = true;
    h.annoStorico = 2023;
    auto v = nuova();
    // nuova() dates the invoice in 2025, so the date is moved into the history year being
    // numbered.
    v.data = data("15/12/2023");
    const auto nh = sales::CreaFatturaNumerata(connection, h, v);
    EXPECT_EQ(nh.num, 10);
    // Three invoices were stored just above, yet 1 is expected: a history invoice does not
    // continue their transmission numbers.
    EXPECT_EQ(nh.numeroInterno, 1);
    EXPECT_EQ(scalar("SELECT Storico FROM fattura WHERE Id = " + std::to_string(nh.id)), "True");
}

TEST_F(Numbering, TheDefaultsOfTheTableAreAppliedBeforeTheRowIsStored) {
    // The callback receives the query while the new row is still being filled, so a field it sets
    // is saved together with the number.
    const auto n = sales::CreaFatturaNumerata(connection, {}, nuova(),
                                              [](db::Query& q) { q.fieldByName("Causale").setAsString("Vendita"); });
    EXPECT_EQ(scalar("SELECT Causale FROM fattura WHERE Id = " + std::to_string(n.id)), "Vendita");
}

// Two workstations adding invoices at the same moment, each on its own connection: every number once.
TEST_F(Numbering, TwoWorkstationsNeverTakeTheSameNumber) {
    constexpr int kPerPostazione = 15;
    // Each thread writes only to the elements at its own index, so no lock is needed, and the main
    // thread reads them after both joins.
    std::vector<long long> numeri[2], interni[2];
    std::string errori[2];
    auto postazione = [&](int i) {
        // An exception leaving a thread function would terminate the whole test program, so its
        // text is kept and checked by the main thread.
        try {
            db::Connection c;
            c.connectionString = archive.connectionString();
            c.open();
            for (int k = 0; k < kPerPostazione; ++k) {
                const auto n = sales::CreaFatturaNumerata(c, {}, nuova());
                numeri[i].push_back(n.num);
                interni[i].push_back(n.numeroInterno);
            }
        } catch (const std::exception& e) {
            errori[i] = e.what();
        }
    };
    std::thread a(postazione, 0), b(postazione, 1);
    a.join();
    b.join();
    // Checked before the counts, since a workstation that stopped early would leave too few
    // numbers and hide the real cause.
    ASSERT_EQ(errori[0], "");
    ASSERT_EQ(errori[1], "");
    // Sets drop duplicates: 30 distinct invoice numbers with 30 as the highest mean the sequence
    // from 1 has neither repeats nor gaps.
    std::set<long long> tutti, tuttiInterni;
    for (int i = 0; i < 2; ++i) {
        tutti.insert(numeri[i].begin(), numeri[i].end());
        tuttiInterni.insert(interni[i].begin(), interni[i].end());
    }
    EXPECT_EQ(tutti.size(), 2u * kPerPostazione);
    EXPECT_EQ(*tutti.rbegin(), 2 * kPerPostazione);
    EXPECT_EQ(tuttiInterni.size(), 2u * kPerPostazione);
    // Repeats the check on the stored rows, as the values returned to the callers could differ
    // from what the table holds.
    EXPECT_EQ(scalar("SELECT count(DISTINCT Num) FROM fattura"), std::to_string(2 * kPerPostazione));
}

// ---- date order of consecutive numbers ----

TEST(DateOrder, TheWarningTexts) {
    const sales::DocumentoPrecedente quattro{4, data("12/03/2025")};
    // Texts are compared exactly, including the space that ends the invoice and delivery note
    // warnings but not the credit note one. The credit note text also says "fattura".
    struct Caso {
        sales::DocumentoOrdinato tipo;
        const char* digitata;
        std::optional<std::string> avviso;
    } casi[] = {
        {sales::DocumentoOrdinato::Fattura, "10/03/2025",
         "Attenzione la fattura precedente: la numero 4 presenta una data maggiore di quella che si sta registrando "},
        {sales::DocumentoOrdinato::NotaCredito, "10/03/2025",
         "Attenzione la fattura precedente: la numero 4 presenta una data maggiore di quella che si sta registrando"},
        {sales::DocumentoOrdinato::Ddt, "10/03/2025",
         "Attenzione il ddt precedente: il numero 4 presenta una data maggiore di quella che si sta registrando "},
        {sales::DocumentoOrdinato::Fattura, "12/03/2025", std::nullopt},  // an equal date passes
        {sales::DocumentoOrdinato::Fattura, "13/03/2025", std::nullopt},
    };
    for (const Caso& c : casi) EXPECT_EQ(sales::AvvisoDataPrecedente(c.tipo, quattro, data(c.digitata)), c.avviso) << c.digitata;
    // With no previous document there is nothing to compare, so no warning is given.
    EXPECT_EQ(sales::AvvisoDataPrecedente(sales::DocumentoOrdinato::Fattura, std::nullopt, data("10/03/2025")),
              std::nullopt);
}

TEST_F(Numbering, DateOrderLooksAtTheNearestLowerNumberOfTheYear) {
    fattura(3, "3/8/2025");                   // 08/03
    fattura(4, "3/12/2025", "B");             // 12/03, series B
    fattura(2, "3/20/2025", nullptr, false, false, true);  // credit note 2 of 20/03
    fattura(6, "12/30/2024");                 // last year
    fattura(1, "6/1/1999");                   // before 2000: never compared
    // Invoice 5 of 10/03 meets number 4 of 12/03, which is later, so the warning names 4. Invoice
    // 3 of 15/03 meets credit note 2 of 20/03 only when both share one sequence; otherwise no
    // lower invoice of 2025 exists. The 1999 case has a later number 1 in its year and still stays
    // silent. In the last case, an apostrophe that closed the SQL literal would make the condition
    // true for every row and bring up number 4.
    struct Caso {
        const char* cosa;
        sales::DocumentoOrdinato tipo;
        const char* data;
        const char* numero;
        const char* serie;
        bool multipla, unica;
        std::optional<long long> avvisaPer;  // the number the warning names
    } casi[] = {
        {"number 4 is later", sales::DocumentoOrdinato::Fattura, "10/03/2025", "5", "", false, false, 4},
        {"same date passes", sales::DocumentoOrdinato::Fattura, "12/03/2025", "5", "", false, false, std::nullopt},
        {"series A has no lower number", sales::DocumentoOrdinato::Fattura, "10/03/2025", "5", "A", true,
         false, std::nullopt},
        {"series B: 4", sales::DocumentoOrdinato::Fattura, "10/03/2025", "5", "B", true, false, 4},
        {"empty series: not filtered", sales::DocumentoOrdinato::Fattura, "10/03/2025", "5", "", true, false, 4},
        {"number 4 against 3 of 08/03", sales::DocumentoOrdinato::Fattura, "07/03/2025", "4", "", false, false, 3},
        {"the first of a year", sales::DocumentoOrdinato::Fattura, "02/01/2025", "1", "", false, false, std::nullopt},
        {"a number of 2024 within 2024", sales::DocumentoOrdinato::Fattura, "01/12/2024", "7", "", false, false, 6},
        {"credit note 3 against credit note 2", sales::DocumentoOrdinato::NotaCredito, "15/03/2025", "3", "", false,
         false, 2},
        {"one sequence: invoice against credit note", sales::DocumentoOrdinato::Fattura, "15/03/2025", "3", "",
         false, true, 2},
        {"without one sequence the credit note is not compared", sales::DocumentoOrdinato::Fattura, "15/03/2025",
         "3", "", false, false, std::nullopt},
        {"before 2000 never compared", sales::DocumentoOrdinato::Fattura, "01/01/1999", "2", "", false, true,
         std::nullopt},
        {"empty number: no check", sales::DocumentoOrdinato::Fattura, "10/03/2025", "", "", false, false,
         std::nullopt},
        {"empty date: no check", sales::DocumentoOrdinato::Fattura, "", "5", "", false, false, std::nullopt},
        {"a number that is not one", sales::DocumentoOrdinato::Fattura, "10/03/2025", "5 OR 1=1", "", false, false,
         std::nullopt},
        {"a series with an apostrophe", sales::DocumentoOrdinato::Fattura, "10/03/2025", "5", "B' OR '1'='1", true,
         false, std::nullopt},
    };
    for (const Caso& c : casi) {
        sales::ControlloData k;
        k.tipo = c.tipo;
        k.data = c.data;
        k.numero = c.numero;
        k.serie = c.serie;
        k.fatturazioneMultipla = c.multipla;
        k.numerazioneUnicaNoteCredito = c.unica;
        std::optional<std::string> avviso;
        // The assignment sits inside the macro so that an exception is reported with the name of
        // its case.
        ASSERT_NO_THROW(avviso = sales::ControllaDataPrecedente(connection, k)) << c.cosa;
        if (!c.avvisaPer) {
            EXPECT_EQ(avviso, std::nullopt) << c.cosa;
            continue;
        }
        ASSERT_TRUE(avviso.has_value()) << c.cosa;
        // The words on both sides of the number make the match exact, so an expected 4 is not
        // satisfied by 40.
        EXPECT_NE(avviso->find("la numero " + std::to_string(*c.avvisaPer) + " presenta"), std::string::npos)
            << c.cosa << ": " << *avviso;
    }
}

TEST_F(Numbering, DateOrderOfDeliveryNotes) {
    // The stored date is 10 April. Note 9 dated 09/04 is therefore a day too early and warns,
    // while the same day passes.
    insert("INSERT INTO Ddt (Numero, Data) VALUES (8, #4/10/2025#)");
    sales::ControlloData k;
    k.tipo = sales::DocumentoOrdinato::Ddt;
    k.data = "09/04/2025";
    k.numero = "9";
    EXPECT_EQ(sales::ControllaDataPrecedente(connection, k),
              "Attenzione il ddt precedente: il numero 8 presenta una data maggiore di quella che si sta registrando ");
    k.data = "10/04/2025";
    EXPECT_EQ(sales::ControllaDataPrecedente(connection, k), std::nullopt);
}
