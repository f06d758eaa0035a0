/*
 * Checks the functions behind the sales document lists. The filter text, the next number, a line's
 * stock movement and the time text run on tables of cases without a database; numbering by
 * document kind and deletion run on an archive. The archive fixtures inherit from InvoiceArchive,
 * whose insert gives back the new row's key and whose scalar reads one value as text. A deletion
 * test fills a document with the same six lines through righe, deletes it and compares stock,
 * lines and headers. Where a second document of the same kind is present, it shows that the rest
 * stays.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/db/errors.h"
#include "sales/document_lists.h"
#include "support/invoice_archive.h"

namespace {

using sales::DocumentoVendita;

// The criteria as the list's controls hold them.
sales::CriteriLista K(std::string numero = "", std::string interno = "", std::string serie = "", std::string da = "",
                      std::string a = "", std::optional<long long> cliente = std::nullopt) {
    // Every argument has an empty default, so a case names what it tests and passes "" for the
    // positions before it: K("", "", "", "05/03/2026") sets daData and nothing else.
    sales::CriteriLista k;
    k.numero = std::move(numero);
    k.numeroInterno = std::move(interno);
    k.serie = std::move(serie);
    k.daData = std::move(da);
    k.aData = std::move(a);
    k.cliente = cliente;
    return k;
}

// What each criterion adds, and what a text that is not a number or a day does: it lets no document through
// (no key is 0) instead of reaching the filter.
TEST(DocumentListFilter, EachCriterionAsTypedAndHostileTextsNeverReachTheFilter) {
    // filtro is the whole expected text, empty when nothing restricts the list. A refused text
    // replaces the entire filter, not just its own part: K("A", "7) or (1=1") gives "Id = 0"
    // although "A" alone would be a valid beginning. The key and the customer column are spelled
    // as the kind's table spells them, hence "ID = 0" for Ddt and Cliente_Id for Buono.
    struct Caso {
        const char* cosa;
        DocumentoVendita tipo;
        sales::CriteriLista k;
        std::string filtro;
    } casi[] = {
        {"nothing typed", DocumentoVendita::Preventivo, K(), ""},
        {"a star alone", DocumentoVendita::Preventivo, K("*"), ""},
        {"a number", DocumentoVendita::Preventivo, K(" 12 "), "Numero = 12"},
        {"letters in the number", DocumentoVendita::Buono, K("12a"), "Id = 0"},
        {"a condition in the number", DocumentoVendita::Ddt, K("1 or 1=1"), "ID = 0"},
        {"a decimal number", DocumentoVendita::Preventivo, K("1.5"), "Id = 0"},
        {"an order's number begins with the text", DocumentoVendita::OrdineCliente, K("O'B"),
         "Numero like 'O''B*'"},
        {"an order's internal number", DocumentoVendita::OrdineCliente, K("", "7"), "NumeroInterno = 7"},
        {"an internal number that is no number", DocumentoVendita::OrdineCliente,
         K("A", "7) or (1=1"), "Id = 0"},
        {"a from date", DocumentoVendita::Preventivo, K("", "", "", "05/03/2026"), "Data >= #05/03/2026#"},
        {"a date typed half way", DocumentoVendita::Preventivo, K("", "", "", "05/03/    ", "  /  /    "), ""},
        {"a day that does not exist", DocumentoVendita::Preventivo, K("", "", "", "", "31/02/2026"), "Id = 0"},
        {"a to date takes the whole day", DocumentoVendita::Buono, K("", "", "", "", "31/12/2026"),
         "Data <= #31/12/2026 23.59.59#"},
        {"a series with an apostrophe", DocumentoVendita::Ddt, K("", "", "A' or 'x'='x"),
         "SerieFatturazione = 'A'' or ''x''=''x'"},
        {"the series counts for delivery notes only", DocumentoVendita::Preventivo, K("", "", "A"), ""},
        {"a customer", DocumentoVendita::Preventivo, K("", "", "", "", "", 9), "Cliente_ID = 9"},
        {"a voucher's customer", DocumentoVendita::Buono, K("", "", "", "", "", 9), "Cliente_Id = 9"},
        {"all of a delivery note's, in order", DocumentoVendita::Ddt,
         K("4", "", "B", "01/01/2026", "31/01/2026", 3),
         "Numero = 4 and Data >= #01/01/2026# and SerieFatturazione = 'B' and Data <= #31/01/2026 23.59.59# and "
         "Cliente_ID = 3"},
        {"all of an order's", DocumentoVendita::OrdineCliente,
         K("12", "3", "", "01/01/2026", "", 3),
         "Numero like '12*' and NumeroInterno = 3 and Data >= #01/01/2026# and Cliente_ID = 3"},
    };
    // The texts are compared character by character, so the order of the criteria, the doubled
    // apostrophes and the time 23.59.59 on the last day all count. A half-typed date such as
    // "05/03/" is treated as not typed, while a complete but impossible one such as 31/02/2026
    // empties the list.
    for (const Caso& c : casi) EXPECT_EQ(sales::FiltroLista(c.tipo, c.k), c.filtro) << c.cosa;
}

// The number is the highest all-digit text by value plus one, so "3", "10", "2" give 11. With no
// such text, as in an empty list or one holding just "R-77", numbering starts at 1.
TEST(DocumentListNumbering, TheNextNumberFollowsTheHighestNumberNotTheLastText) {
    struct Caso {
        std::vector<std::string> numeri;
        long long prossimo;
    } casi[] = {
        {{}, 1},
        {{"3", "10", "2"}, 11},          // lexically "3" would be the highest
        {{"R-77", "7", "", "12/a"}, 8},  // references the customer typed as text do not count
        {{"R-77"}, 1},
    };
    // The four lists have different sizes (0, 3, 4 and 1), so the printed size is enough to tell
    // which case failed.
    for (const Caso& c : casi) EXPECT_EQ(sales::NumeroSuccessivo(c.numeri), c.prossimo) << c.numeri.size();
}

// An empty movimento means no stock movement, which is not the same as a movement of 0: both a
// quantity of 0 and a missing one give empty. Type N counts in either letter case, while types T
// and A and the article key 0 move nothing.
TEST(DocumentListDelete, OnlyArticleLinesWithAQuantityGiveStockBack) {
    struct Caso {
        long long articolo;
        const char* tipo;
        std::optional<double> quantita;
        std::optional<double> movimento;
    } casi[] = {
        {4, "N", 2.0, 2.0}, {4, "n", 1.5, 1.5}, {4, "N", 0.0, std::nullopt}, {4, "N", std::nullopt, std::nullopt},
        {4, "T", 2.0, std::nullopt}, {4, "A", 2.0, std::nullopt}, {0, "N", 2.0, std::nullopt},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(sales::QuantitaDaRestituire(c.articolo, c.tipo, c.quantita), c.movimento) << c.tipo;
}

// Hour and minute are both padded to two digits and joined by a point, so 9 and 5 become 09.05 and
// not 9.5.
TEST(DocumentListNumbering, ADeliveryNoteIsTimedWithLeadingZeros) {
    EXPECT_EQ(sales::OraDdt(9, 5), "09.05");
    EXPECT_EQ(sales::OraDdt(17, 30), "17.30");
}

class DocumentListArchive : public salestest::InvoiceArchive {};

// Archived documents never count; with numbering per series each series has its own sequence; a delivery
// note without a series follows all the non-archived ones.
TEST_F(DocumentListArchive, EachListNumbersAfterItsCurrentDocumentsAndSeries) {
    // Where a table has current rows too, its archived row carries the highest number (12, 40,
    // 50), so counting it by mistake would change the expected result. TotaliCo has just an
    // archived row. Order numbers are texts, and '9' beside '10' shows that they are compared by
    // value.
    for (const char* sql : {"INSERT INTO Ddt (Numero, SerieFatturazione, Storico) VALUES (5, 'A', false)",
                            "INSERT INTO Ddt (Numero, SerieFatturazione, Storico) VALUES (9, 'B''X', false)",
                            "INSERT INTO Ddt (Numero, SerieFatturazione, Storico) VALUES (12, 'A', true)",
                            "INSERT INTO Ddt (Numero, Storico) VALUES (3, false)",
                            "INSERT INTO PreventiTestata (Numero, Storico) VALUES (40, true)",
                            "INSERT INTO PreventiTestata (Numero, Storico) VALUES (2, false)",
                            "INSERT INTO TotaliCo (Numero, Storico) VALUES (6, true)",
                            "INSERT INTO OrdiniClientiTestata (Numero, Storico) VALUES ('9', false)",
                            "INSERT INTO OrdiniClientiTestata (Numero, Storico) VALUES ('10', false)",
                            "INSERT INTO OrdiniClientiTestata (Numero, Storico) VALUES ('R-77', false)",
                            "INSERT INTO OrdiniClientiTestata (Numero, Storico) VALUES ('50', true)"})
        insert(sql);
    // The first member of n says whether numbering runs per series, the second names the series.
    // With {true, "A"} the highest current number is 5, so 6 follows; without a series the current
    // 5, 9 and 3 all count, so 10 follows. With {false, "A"} the series is ignored and the result
    // is again 10.
    struct Caso {
        const char* cosa;
        DocumentoVendita tipo;
        sales::NumerazioneLista n;
        long long prossimo;
    } casi[] = {
        {"series A", DocumentoVendita::Ddt, {true, "A"}, 6},
        {"series with an apostrophe", DocumentoVendita::Ddt, {true, "B'X"}, 10},
        {"a new series", DocumentoVendita::Ddt, {true, "C"}, 1},
        {"no series", DocumentoVendita::Ddt, {true, std::nullopt}, 10},
        {"one sequence", DocumentoVendita::Ddt, {false, "A"}, 10},
        {"quotes: the archived 40 does not count", DocumentoVendita::Preventivo, {}, 3},
        {"vouchers: only archived ones, the first number again", DocumentoVendita::Buono, {}, 1},
        {"orders by the value of their numbers", DocumentoVendita::OrdineCliente, {}, 11},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(sales::ProssimoNumeroDocumento(connection, c.tipo, c.n), c.prossimo) << c.cosa;
}

class DocumentDelete : public salestest::InvoiceArchive {
protected:
    // GoogleTest runs just the most derived SetUp, so the base one is called by hand, and first,
    // so that the inserts find what it prepares. The keys are kept as text because they are joined
    // into SQL.
    void SetUp() override {
        InvoiceArchive::SetUp();
        vite = std::to_string(insert("INSERT INTO prezziar (Descrizione, Giacenza) VALUES ('Vite', 10)"));
        dado = std::to_string(insert("INSERT INTO prezziar (Descrizione) VALUES ('Dado')"));  // no stock yet
    }
    // The document's lines: 2 screws, 1,5 nuts, a screw line of 0 and one without quantity, a transport charge
    // naming the screw, a free line.
    void righe(const std::string& tabella, const std::string& collegamento, long long id) {
        // Each entry is the end of a VALUES list: article, line type, quantity. The first two move
        // stock; the other four are there to be deleted without moving any. Table and link column
        // are parameters because they differ by document kind.
        for (const std::string& v : {vite + ", 'N', 2", dado + ", 'N', 1.5", vite + ", 'N', 0", vite + ", 'N', Null",
                                     vite + ", 'T', 4", std::string("Null, 'A', 3")})
            insert("INSERT INTO " + tabella + " (" + collegamento + ", Articolo_ID, TipoRiga, Um) VALUES (" +
                   std::to_string(id) + ", " + v + ")");
    }
    // A missing stock reads as an empty text, so before any deletion the result is "10|".
    std::string giacenze() { return scalar("SELECT Giacenza FROM prezziar WHERE Id = " + vite) + "|" +
                                    scalar("SELECT Giacenza FROM prezziar WHERE Id = " + dado); }
    std::string vite, dado;
};

TEST_F(DocumentDelete, ADeliveryNoteOrVoucherGoesWithItsLinesAndGivesItsArticlesBack) {
    // The stock is not reset between cases, so the expected values build on each other and the
    // order matters: 10 + 2 = 12 and 0 + 1,5 = 1,5 after the delivery note, then 14 and 3 after
    // the voucher. Quotes and orders must leave 14|3 as it is.
    struct Caso {
        DocumentoVendita tipo;
        const char* testata;
        const char* chiave;
        const char* righe;
        const char* collegamento;
        std::string giacenze;
    } casi[] = {
        {DocumentoVendita::Ddt, "Ddt", "ID", "DDTRighe", "DDT_ID", "12|1,5"},
        {DocumentoVendita::Buono, "TotaliCo", "Id", "Conti", "Testata_ID", "14|3"},
        // quotes and orders move no stock
        {DocumentoVendita::Preventivo, "PreventiTestata", "Id", "PreventiRighe", "Prev_ID", "14|3"},
        {DocumentoVendita::OrdineCliente, "OrdiniClientiTestata", "Id", "OrdiniClientiRighe", "Ordine_ID", "14|3"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testata);
        const long long id = insert(std::string("INSERT INTO ") + c.testata + " (Numero) VALUES (1)");
        const long long altro = insert(std::string("INSERT INTO ") + c.testata + " (Numero) VALUES (2)");
        righe(c.righe, c.collegamento, id);
        righe(c.righe, c.collegamento, altro);
        const auto e = sales::EliminaDocumento(connection, c.tipo, id);
        // The count covers the deleted lines, including the four that moved no stock.
        EXPECT_EQ(e.righe, 6);
        EXPECT_EQ(giacenze(), c.giacenze);
        const std::string conta = std::string("SELECT count(*) FROM ") + c.righe + " WHERE " + c.collegamento + " = ";
        EXPECT_EQ(scalar(conta + std::to_string(id)), "0");
        EXPECT_EQ(scalar(conta + std::to_string(altro)), "6");
        EXPECT_EQ(scalar(std::string("SELECT count(*) FROM ") + c.testata + " WHERE " + c.chiave + " = " +
                         std::to_string(id)),
                  "0");
        EXPECT_EQ(scalar(std::string("SELECT count(*) FROM ") + c.testata), "1");
        // Plain SQL clears the second document without giving its articles back, so the next case
        // starts from the expected stock.
        connection.execute(std::string("DELETE FROM ") + c.righe);
        connection.execute(std::string("DELETE FROM ") + c.testata);
    }
}

// A kind declared as a purchase declares itself (a supplier, lines that brought goods in): its list searches
// its party and its delete takes the goods back out of stock.
TEST_F(DocumentDelete, AKindWhoseLinesBroughtGoodsInTakesThemOutAgain) {
    // The description is passed in place of a DocumentoVendita value. direzioneGiacenza reverses
    // the stock movement of a deletion, and parte names the column that the cliente criterion is
    // compared with.
    const sales::TabelleDocumento acquisto{
        .testata = "fattura",
        .chiave = "Id",
        .righe = {.tabella = "Movimenti", .chiave = "ID", .documento = "Fattura_ID", .tipoDocumento = 0,
                  .direzioneGiacenza = GiacenzaInEntrata},
        .parte = "Fornitore_ID"};
    EXPECT_EQ(sales::FiltroLista(acquisto, K("3", "", "", "", "", 4)), "Numero = 3 and Fornitore_ID = 4");
    const long long id = insert("INSERT INTO fattura (Num, Carico) VALUES (1, true)");
    const long long altra = insert("INSERT INTO fattura (Num, Carico) VALUES (2, true)");
    righe("Movimenti", "Fattura_ID", id);
    righe("Movimenti", "Fattura_ID", altra);
    const auto e = sales::EliminaDocumento(connection, acquisto, id);
    EXPECT_EQ(e.righe, 6);
    EXPECT_EQ(e.articoliMossi, 2);
    // The two moving lines are subtracted: 10 - 2 = 8, and the nuts' missing stock counts as 0,
    // giving -1,5. Stock may go below zero.
    EXPECT_EQ(giacenze(), "8|-1,5");
    EXPECT_EQ(scalar("SELECT count(*) FROM Movimenti WHERE Fattura_ID = " + std::to_string(altra)), "6");
    EXPECT_EQ(scalar("SELECT count(*) FROM fattura WHERE Id = " + std::to_string(id)), "0");
}

// The header's delete is refused after the lines and the stock went: nothing is lost.
TEST_F(DocumentDelete, AFailureHalfWayLeavesTheDocumentItsLinesAndTheStock) {
    const long long id = insert("INSERT INTO Ddt (Numero) VALUES (1)");
    righe("DDTRighe", "DDT_ID", id);
    // RAISE(ABORT) undoes just the statement that fired the trigger. The line deletions and stock
    // updates made before it come back only if EliminaDocumento rolls back its own transaction.
    ASSERT_EQ(sqlite3_exec(connection.handle(),
                           "CREATE TRIGGER rifiuta BEFORE DELETE ON Ddt BEGIN SELECT RAISE(ABORT, 'rifiutata'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_THROW(sales::EliminaDocumento(connection, DocumentoVendita::Ddt, id), db::DatabaseError);
    // Depth 0 shows that the transaction was closed, so the reads below see the stored state and
    // not one still pending.
    EXPECT_EQ(connection.transactionDepth(), 0);
    EXPECT_EQ(giacenze(), "10|");
    EXPECT_EQ(scalar("SELECT count(*) FROM DDTRighe"), "6");
    EXPECT_EQ(scalar("SELECT count(*) FROM Ddt"), "1");
}

}  // namespace
