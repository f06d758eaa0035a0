// The lines page's operations on an invoice: lines from chosen articles, from a typed code and free lines, the
// line found by its code, and the delete that gives back stock and what the line was imported from.
#include "documents/line_tables.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/os/datetime.h"
#include "support/invoice_archive.h"

namespace {

using sales::RigheFattura;

// With counting on, the number is the lines present plus one, so 2 gives 3. With it off the answer
// is 1 however many lines there are.
TEST(NewLineNumber, AfterTheLinesOnlyWhenAsked) {
    struct Case {
        int present;
        bool increment;
        int number;
    } cases[] = {{0, true, 1}, {2, true, 3}, {0, false, 1}, {5, false, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(sales::NumeroNuovaRiga(c.present, c.increment), c.number) << c.present << " " << c.increment;
}

// Sets up what a new line is filled from: a customer with a 5 % discount, a dated invoice, the
// default rate and account in the options, and four articles with ten pieces each. Helpers read a
// line back as one string joined with "|", so a test can compare many columns at once.
class InvoiceLines : public salestest::InvoiceArchive {
protected:
    void SetUp() override {
        InvoiceArchive::SetUp();
        cliente = insert("INSERT INTO Clienti (Cliente, Sconto) VALUES ('Rossi', 5)");
        fattura = insert("INSERT INTO fattura (Num, Data, Cliente_ID, Carico, FattNota) VALUES (7, #3/15/2025#, " +
                         std::to_string(cliente) + ", false, false)");
        conto = insert("INSERT INTO ContabilitaConti (Descrizione) VALUES ('Merci')");
        iva22 = insert("INSERT INTO Iva (Descrizione, Iva) VALUES ('Iva 22', 22)");
        // Changes the options row that the archive already has. Its rate, Iva_Id and account are
        // the defaults for new lines, and some tests alter them again before they call opzioni().
        connection.execute("UPDATE opzioni SET IncrementaNumeroRigaArticoli = true, AliquotaIva = 22, Iva_Id = " +
                           std::to_string(iva22) + ", conto_ID_Predefinito_su_FattureVendita_Merce = " +
                           std::to_string(conto));
        // Zeta 100 at 22 %, Alfa 10 at 10 % with its own discount that the customer's replaces, Beta with a
        // fixed discount of 10, a cancelled article.
        zeta = articolo("'Z1'", "'Zeta'", "100", "22", "Null", "false", "false");
        alfa = articolo("'A1'", "'Alfa'", "10", "10", "20", "false", "false");
        beta = articolo("'B1'", "'Beta'", "50", "22", "10", "true", "false");
        // Has a code and a price like the others, so when its code is refused the cancelled flag
        // is the reason.
        annullato = articolo("'X1'", "'Vecchio'", "1", "22", "Null", "false", "true");
    }
    // The arguments are SQL literals pasted into the statement: text brings its own quotes, and
    // Null can be passed where a value is missing. Stock starts at 10, the base for the quantities
    // checked later.
    long long articolo(const std::string& codice, const std::string& descrizione, const std::string& prezzo,
                       const std::string& iva, const std::string& sconto, const std::string& imposto,
                       const std::string& annullatoFlag) {
        return insert("INSERT INTO prezziar (Codice, Descrizione, Prezzo, AliquotaIva, Sconto, PrezzoImposto, "
                      "Annullato, Giacenza) VALUES (" + codice + ", " + descrizione + ", " + prezzo + ", " + iva +
                      ", " + sconto + ", " + imposto + ", " + annullatoFlag + ", 10)");
    }
    // Repeats by hand the id, customer and date of the invoice inserted in SetUp, so the two must
    // be kept in step.
    sales::DocumentoRighe documento() {
        return {fattura, cliente, os::encodeDate(2025, 3, 15)};
    }
    // A trigger that makes the archive refuse a write.
    void refuse(const std::string& when) {
        // The text passed in holds the timing, the table and, if wanted, a WHEN condition. The
        // trigger's name is fixed, so a test can call this once: SQLite refuses a second trigger
        // of the same name.
        const std::string sql = "CREATE TRIGGER rifiuta " + when + " BEGIN SELECT RAISE(ABORT, 'rifiutata'); END";
        // A failed ASSERT here leaves this helper but not the test that called it, which goes on
        // with the failure recorded.
        ASSERT_EQ(sqlite3_exec(connection.handle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Reads the options again at each call, so an UPDATE made just before is taken into account.
    sales::OpzioniRighe opzioni() { return sales::LeggiOpzioniRighe(connection); }
    std::string line(long long id, const std::string& columns) {
        return row("SELECT " + columns + " FROM fattdett WHERE IDX = " + std::to_string(id));
    }
    std::string count(const std::string& where) { return scalar("SELECT Count(*) FROM fattdett WHERE " + where); }

    // A fixed today in another year than the invoice. A date in 2025 on a line must come from the
    // invoice and one in 2026 from here, so the expected strings tell the two sources apart.
    const os::DateTime oggi = os::encodeDate(2026, 6, 10);
    long long cliente = 0, fattura = 0, conto = 0, iva22 = 0, zeta = 0, alfa = 0, beta = 0, annullato = 0;
};

TEST_F(InvoiceLines, ChosenArticlesComeInTheListsSortOrElseTheArchivesOrder) {
    const std::string where = "where id = " + std::to_string(zeta) + " or id =" + std::to_string(alfa) +
                              " or id =" + std::to_string(beta);
    EXPECT_EQ(sales::ArticoliScelti(connection, where, "Descrizione ASC"), (std::vector<long long>{alfa, beta, zeta}));
    EXPECT_EQ(sales::ArticoliScelti(connection, where, "Descrizione DESC"),
              (std::vector<long long>{zeta, beta, alfa}));
    // With no sort the articles come as they were inserted: Zeta, Alfa, Beta.
    EXPECT_EQ(sales::ArticoliScelti(connection, where, ""), (std::vector<long long>{zeta, alfa, beta}));
    // An empty condition means that nothing was chosen. Taken as a query without a filter, it
    // would return the whole archive of articles.
    EXPECT_TRUE(sales::ArticoliScelti(connection, "", "Descrizione ASC").empty());
}

TEST_F(InvoiceLines, ChosenArticlesBecomeLinesFilledFromTheArticleAndTheCustomer) {
    // Inserted without a NumeroRiga, yet the first new line below gets 2: the number comes from
    // how many lines the invoice has.
    insert("INSERT INTO fattdett (NumFatt, Descrizione) VALUES (" + std::to_string(fattura) + ", 'esistente')");
    const std::vector<long long> righe =
        sales::AggiungiRigheDaArticoli(connection, RigheFattura(), documento(), {zeta, alfa, beta}, opzioni(), oggi);
    ASSERT_EQ(righe.size(), 3u);
    // TotaleImponibile is expected before the discount and ValoreTotale after discount and tax, so
    // Zeta shows 100 and 115,9. Data is the invoice's date, while the period is the whole year of
    // today's date, 2026.
    const std::string colonne =
        "NumFatt, NumeroRiga, Codice, Descrizione, Articolo_ID, Um, ValoreUnitario, Sconto, AliquotaIva, "
        "TotaleImponibile, ValoreTotale, TipoRiga, Storico, Data, DataInizioPeriodo, DataFinePeriodo, "
        "ContabilitaConti_ID";
    const std::string f = std::to_string(fattura), c = std::to_string(conto);
    // Zeta: 100 + 22 % with the customer's 5 % off = 115.90; Alfa: the customer's 5 replaces the article's 20,
    // 10 - 5 % + 10 % = 10.45; Beta keeps its fixed 10: 50 - 10 % + 22 % = 54.90. Numbered after the one line there.
    EXPECT_EQ(line(righe[0], colonne), f + "|2|Z1|Zeta|" + std::to_string(zeta) +
                                           "|1|100|5|22|100|115,9|N|False|15/03/2025|01/01/2026|31/12/2026|" + c);
    EXPECT_EQ(line(righe[1], colonne), f + "|3|A1|Alfa|" + std::to_string(alfa) +
                                           "|1|10|5|10|10|10,45|N|False|15/03/2025|01/01/2026|31/12/2026|" + c);
    EXPECT_EQ(line(righe[2], colonne), f + "|4|B1|Beta|" + std::to_string(beta) +
                                           "|1|50|10|22|50|54,9|N|False|15/03/2025|01/01/2026|31/12/2026|" + c);
    // Each line takes its one piece out of stock.
    EXPECT_EQ(scalar("SELECT Giacenza FROM prezziar WHERE Id = " + std::to_string(zeta)), "9");
}

TEST_F(InvoiceLines, WithoutIncrementingEveryNewLineIsNumberOneAndAnUndatedInvoiceGivesToday) {
    connection.execute("UPDATE opzioni SET IncrementaNumeroRigaArticoli = false");
    const long long undated = insert("INSERT INTO fattura (Num, Cliente_ID) VALUES (8, " + std::to_string(cliente) + ")");
    db::Query testata(&connection);
    testata.sql.setText("select * from fattura where Id = " + std::to_string(undated));
    testata.open();
    // Reads the document from the row on which the open query stands. A missing date stays empty
    // here; the day's date is put in later, when the lines are made.
    const sales::DocumentoRighe senzaData = sales::DocumentoCorrente(testata);
    EXPECT_EQ(senzaData.id, undated);
    EXPECT_EQ(senzaData.cliente, cliente);
    EXPECT_FALSE(senzaData.data);
    const auto righe =
        sales::AggiungiRigheDaArticoli(connection, RigheFattura(), senzaData, {zeta, alfa, beta}, opzioni(), oggi);
    // Three lines with the same number, since counting is off, all dated with the day passed as
    // today.
    for (long long r : righe) EXPECT_EQ(line(r, "NumeroRiga, Data"), "1|10/06/2026");
}

TEST_F(InvoiceLines, ALineRefusedByTheArchiveAddsNoneOfTheChosenArticles) {
    // The archive refuses the third line.
    refuse("BEFORE INSERT ON fattdett WHEN NEW.Articolo_ID = " + std::to_string(beta));
    // Zeta and Alfa come before Beta in the list, so their lines can already be written when Beta
    // is refused. The count of 0 afterwards shows that the chosen articles are added together or
    // not at all.
    EXPECT_ANY_THROW(
        sales::AggiungiRigheDaArticoli(connection, RigheFattura(), documento(), {zeta, alfa, beta}, opzioni(), oggi));
    EXPECT_EQ(count("NumFatt = " + std::to_string(fattura)), "0");
}

TEST_F(InvoiceLines, ATypedCodeAddsItsArticleOrSaysItIsNotInTheArchive) {
    articolo("'D''AMA'", "'Dama'", "4", "22", "Null", "false", "false");
    // A code is matched whatever its case, and an apostrophe in it is part of the text. The last
    // code would turn the condition into one true for all rows if it were pasted into the SQL as
    // it stands; it must be looked up as a plain code and not found. X1 exists but is cancelled,
    // and gets the same answer as a code that is missing.
    struct Case {
        std::string code;
        std::string description;  // "" when no line is added
    } cases[] = {{"Z1", "Zeta"}, {"z1", "Zeta"}, {"D'AMA", "Dama"}, {"X1", ""}, {"Q9", ""}, {"' OR ''='", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Lines pile up from case to case, so a refused code is checked against the count just
        // before it and not against a fixed number.
        const std::string before = count("NumFatt = " + std::to_string(fattura));
        if (c.description.empty()) {
            try {
                sales::AggiungiRigaDaCodice(connection, RigheFattura(), documento(), c.code, opzioni(), oggi);
                ADD_FAILURE() << "a line was added";
            } catch (const sales::RigaNonAggiunta& e) {
                EXPECT_STREQ(e.what(), "Attenzione il codice non risulta in archivio!!!");
            }
            EXPECT_EQ(count("NumFatt = " + std::to_string(fattura)), before);
        } else {
            const long long r =
                sales::AggiungiRigaDaCodice(connection, RigheFattura(), documento(), c.code, opzioni(), oggi);
            EXPECT_EQ(line(r, "Descrizione, TipoRiga, Um"), c.description + "|N|1");
        }
    }
}

TEST_F(InvoiceLines, AFreeLineTotalsOneUnitAtTheDefaultRate) {
    struct Case {
        std::string rate;
        std::string total;
    } cases[] = {{"22", "1,22"}, {"10", "1,1"}, {"4", "1,04"}, {"0", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        connection.execute("UPDATE opzioni SET AliquotaIva = " + c.rate);
        const long long r = sales::AggiungiRigaLibera(connection, RigheFattura(), documento(), opzioni(), oggi);
        // One unit at price 1, so the total is 1 plus the rate: at 22 it is 1,22. The customer's 5
        // % does not apply, and Articolo_ID is empty because no article stands behind the line.
        // Iva_Id stays the one from the options even when the rate is changed to 10, 4 or 0, since
        // the two are separate settings.
        EXPECT_EQ(line(r, "Descrizione, TipoRiga, Um, ValoreUnitario, TotaleImponibile, Sconto, AliquotaIva, "
                          "ValoreTotale, Iva_Id, ContabilitaConti_ID, Articolo_ID, Storico, Data"),
                  "Articolo da inserire|A|1|1|1|0|" + c.rate + "|" + c.total + "|" + std::to_string(iva22) + "|" +
                      std::to_string(conto) + "||False|15/03/2025");
    }
    // The four cases add to the same invoice with counting on, so the last line is number 4.
    EXPECT_EQ(scalar("SELECT Max(NumeroRiga) FROM fattdett"), "4");
}

TEST_F(InvoiceLines, F3FindsTheFirstLineWithExactlyThatCode) {
    // The rows are 1 A1, 2 b1, 3 B1, 4 without a code, 5 B1. B1 must stop at 3, passing the
    // lower-case b1 before it and not reaching 5.
    for (const char* codice : {"'A1'", "'b1'", "'B1'", "Null", "'B1'"})
        insert("INSERT INTO fattdett (NumFatt, Codice) VALUES (" + std::to_string(fattura) + ", " + codice + ")");
    db::Query righe(&connection);
    righe.sql.setText("select * from fattdett where NumFatt = " + std::to_string(fattura) + " order by IDX");
    righe.open();
    righe.first();
    struct Case {
        std::string code;
        bool found;
        int recNo;  // where the query stands afterwards
    } cases[] = {{"B1", true, 3}, {"A1", true, 1}, {"b1", true, 2}, {"a1", false, 2}, {"B", false, 2}};
    // The cases share one query and depend on their order. A1 is found from row 3, so the search
    // starts at the top and not at the current row. The two codes that fail leave the query on row
    // 2, where b1 had put it.
    for (const Case& c : cases) {
        EXPECT_EQ(sales::TrovaRigaPerCodice(righe, c.code), c.found) << c.code;
        EXPECT_EQ(righe.recNo(), c.recNo) << c.code;
    }
}

// Deleting lines: stock given back, imports released.
class LineDelete : public InvoiceLines {
protected:
    void SetUp() override {
        // The base fixture goes first because the rows below need its customer and invoice.
        InvoiceLines::SetUp();
        contratto = insert("INSERT INTO ContrattiTestata (Numero, Cliente_ID) VALUES (1, " + std::to_string(cliente) + ")");
        // The contract row is marked as billed on this invoice, and the link table holds a
        // matching entry. Releasing it must undo both: flag and invoice id here, and the entry
        // there.
        rigaContratto = insert("INSERT INTO ContrattiRighe (Testata_ID, Fatturato, Fattura_ID) VALUES (" +
                               std::to_string(contratto) + ", true, " + std::to_string(fattura) + ")");
        insert("INSERT INTO FatturaContrattiRighe (Fattura_ID, Contratto_Id, Riga_ID) VALUES (" +
               std::to_string(fattura) + ", " + std::to_string(contratto) + ", " + std::to_string(rigaContratto) + ")");
        preventivo = insert("INSERT INTO PreventiTestata (Numero, Fatturato) VALUES (3, true)");
        insert("INSERT INTO FatturaPreventiviRighe (Fattura_ID, Preventivo_Id) VALUES (" + std::to_string(fattura) +
               ", " + std::to_string(preventivo) + ")");
        movimento = insert("INSERT INTO Movimenti (Fatturato) VALUES (true)");
    }
    // Writes the line straight into the table, so no stock is taken for it: it stays at 10 until a
    // delete gives some back. The last two arguments tie the line to an import through one column;
    // left out, they set Note to Null, which ties it to nothing.
    long long riga(const std::string& articolo, const std::string& tipo, const std::string& um,
                   const std::string& colonna = "Note", const std::string& valore = "Null") {
        return insert("INSERT INTO fattdett (NumFatt, Articolo_ID, TipoRiga, Um, " + colonna + ") VALUES (" +
                      std::to_string(fattura) + ", " + articolo + ", " + tipo + ", " + um + ", " + valore + ")");
    }
    std::string stock() { return scalar("SELECT Giacenza FROM prezziar WHERE Id = " + std::to_string(zeta)); }
    // Reads as billed flag, invoice id and number of links: "True|<invoice>|1" while imported,
    // "False||0" once released.
    std::string contractRow() {
        return row("SELECT Fatturato, Fattura_ID FROM ContrattiRighe WHERE IDX = " + std::to_string(rigaContratto)) +
               "|" + scalar("SELECT Count(*) FROM FatturaContrattiRighe");
    }
    std::string quote() {
        return scalar("SELECT Fatturato FROM PreventiTestata WHERE Id = " + std::to_string(preventivo)) + "|" +
               scalar("SELECT Count(*) FROM FatturaPreventiviRighe");
    }
    std::string movement() {
        return scalar("SELECT Fatturato FROM Movimenti WHERE ID = " + std::to_string(movimento));
    }

    long long contratto = 0, rigaContratto = 0, preventivo = 0, movimento = 0;
};

TEST_F(LineDelete, AnArticleLineGivesItsWholeQuantityBackAndOtherLinesNone) {
    const std::string z = std::to_string(zeta);
    struct Case {
        // Stock comes back for a line of kind N, in either case of the letter, with an article and
        // a quantity: 10 + 3 = 13, 10 + 2.5 = 12,5. Other kinds, an article of Null or 0 and a
        // quantity of Null or 0 leave the 10 as it is, but the line is deleted all the same.
        std::string article, kind, quantity;
        std::string stock;
    } cases[] = {
        {z, "'N'", "3", "13"},       {z, "'n'", "2.5", "12,5"}, {z, "'A'", "3", "10"},
        {z, "'T'", "3", "10"},       {z, "'N'", "Null", "10"},  {z, "'N'", "0", "10"},
        {"Null", "'N'", "3", "10"},  {"0", "'N'", "3", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.article + " " + c.kind + " " + c.quantity);
        // Puts the stock back to 10 so that the cases don't build on each other.
        connection.execute("UPDATE prezziar SET Giacenza = 10 WHERE Id = " + z);
        const long long r = riga(c.article, c.kind, c.quantity);
        EXPECT_TRUE(sales::EliminaRiga(connection, RigheFattura(), r).eliminata);
        EXPECT_EQ(stock(), c.stock);
        EXPECT_EQ(count("IDX = " + std::to_string(r)), "0");
    }
    // An id that no line has is no error; the result just says that nothing was deleted.
    EXPECT_FALSE(sales::EliminaRiga(connection, RigheFattura(), 9999).eliminata);
}

TEST_F(LineDelete, AContractRowsLineMakesTheRowBillableAgainAndMovesNoStock) {
    // Article, kind and quantity would give 2 pieces back on an ordinary line. The link to the
    // contract row is what keeps the stock at 10.
    const long long r = riga(std::to_string(zeta), "'N'", "2", "ContrattoRiga_ID", std::to_string(rigaContratto));
    EXPECT_EQ(contractRow(), "True|" + std::to_string(fattura) + "|1");
    const auto esito = sales::EliminaRiga(connection, RigheFattura(), r);
    EXPECT_TRUE(esito.contrattoLiberato);
    EXPECT_EQ(contractRow(), "False||0");
    EXPECT_EQ(stock(), "10");
    EXPECT_EQ(quote(), "True|1");  // the other imports stay
}

TEST_F(LineDelete, AQuoteIsReleasedWithItsLastLineAndItsStockComesBack) {
    const std::string p = std::to_string(preventivo);
    const long long prima = riga(std::to_string(zeta), "'N'", "2", "Prev_ID", p);
    const long long seconda = riga(std::to_string(zeta), "'N'", "1", "Prev_ID", p);
    // Another line still comes from the same quote, so the quote stays billed, though these 2
    // pieces return at once: 10 + 2 = 12.
    EXPECT_FALSE(sales::EliminaRiga(connection, RigheFattura(), prima).preventivoLiberato);
    EXPECT_EQ(quote(), "True|1");
    EXPECT_EQ(stock(), "12");
    EXPECT_TRUE(sales::EliminaRiga(connection, RigheFattura(), seconda).preventivoLiberato);
    EXPECT_EQ(quote(), "False|0");
    EXPECT_EQ(stock(), "13");
    // The contract row on the same invoice has no part in this and stays billed.
    EXPECT_EQ(contractRow(), "True|" + std::to_string(fattura) + "|1");
}

TEST_F(LineDelete, AMovementsLineMakesTheMovementNotBilled) {
    // A free line without an article, which leaves the movement as the one thing to release.
    const long long r = riga("Null", "'A'", "1", "Scarico_ID", std::to_string(movimento));
    EXPECT_EQ(movement(), "True");
    EXPECT_TRUE(sales::EliminaRiga(connection, RigheFattura(), r).movimentoLiberato);
    EXPECT_EQ(movement(), "False");
}

TEST_F(LineDelete, ADeleteThatFailsHalfWayLeavesEverything) {
    const long long r = riga(std::to_string(zeta), "'N'", "2", "ContrattoRiga_ID", std::to_string(rigaContratto));
    // Ties the same line to the quote and the movement too, so that one delete has three imports
    // to release and earlier steps to undo when the movement is refused.
    connection.execute("UPDATE fattdett SET Prev_ID = " + std::to_string(preventivo) + ", Scarico_ID = " +
                       std::to_string(movimento) + " WHERE IDX = " + std::to_string(r));
    // The archive refuses the last step.
    refuse("BEFORE UPDATE ON Movimenti");
    EXPECT_ANY_THROW(sales::EliminaRiga(connection, RigheFattura(), r));
    // The line, the contract row and the quote must all be as before: the delete and the releases
    // form a single unit.
    EXPECT_EQ(count("IDX = " + std::to_string(r)), "1");
    EXPECT_EQ(contractRow(), "True|" + std::to_string(fattura) + "|1");
    EXPECT_EQ(quote(), "True|1");
}

TEST_F(LineDelete, TheCurrentLineGoesAndTheQueryStandsOnItsNeighbour) {
    std::vector<long long> righe;
    for (int i = 0; i < 4; ++i) righe.push_back(riga("Null", "'A'", "1"));
    db::Query q(&connection);
    q.sql.setText("select * from fattdett where NumFatt = " + std::to_string(fattura) + " order by IDX");
    q.open();
    // Taking out the third line moves the query back to the second, although a line follows.
    // Taking out the first leaves nothing before it, so the query goes to the next one. After the
    // last is deleted it again stands on the second, the one line left.
    struct Case {
        long long deleted, current;
    } cases[] = {{righe[2], righe[1]}, {righe[0], righe[1]}, {righe[3], righe[1]}};
    for (const Case& c : cases) {
        // Stops the test if the line isn't found, because the delete acts on whatever row is
        // current.
        ASSERT_TRUE(q.locate("IDX", db::Value(c.deleted)));
        EXPECT_TRUE(sales::EliminaRigaCorrente(q, RigheFattura()));
        EXPECT_EQ(q.fieldByName("IDX").asLargeInt(), c.current);
        EXPECT_EQ(count("IDX = " + std::to_string(c.deleted)), "0");
    }
    EXPECT_TRUE(sales::EliminaRigaCorrente(q, RigheFattura()));
    EXPECT_TRUE(q.isEmpty());
    // On an empty query there is no current line, and the answer is false without an error.
    EXPECT_FALSE(sales::EliminaRigaCorrente(q, RigheFattura()));
}

}  // namespace
