/*
 * Deletes one invoice from an archive holding two and checks that all its dependent rows go, that
 * its articles return to stock and that the quote, voucher and contract row it billed are freed.
 * The fixture's SetUp builds both invoices; state and stockAndFlags turn the archive into short
 * texts that the tests compare before and after. A deletion either does all of this or, when a
 * statement fails or a credit note refers to the invoice, leaves the compared state as it was.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "documents/instalments.h"
#include "platform/db/errors.h"
#include "sales/invoice_delete.h"
#include "support/invoice_archive.h"

namespace {

// Invoice 7 with everything that can hang on it, and invoice 8 with one of each, which must stay.
class InvoiceDelete : public salestest::InvoiceArchive {
protected:
    // Articles and invoices are inserted first because the rows after them are linked by their
    // keys.
    void SetUp() override {
        InvoiceArchive::SetUp();
        vite = insert("INSERT INTO prezziar (Descrizione, Giacenza) VALUES ('Vite', 10)");
        dado = insert("INSERT INTO prezziar (Descrizione) VALUES ('Dado')");  // no stock yet
        fattura = insert("INSERT INTO fattura (Num, Data, Carico, FattNota) VALUES (7, #3/1/2025#, false, false)");
        altra = insert("INSERT INTO fattura (Num, Data, Carico, FattNota) VALUES (8, #3/2/2025#, false, false)");
        const std::string f = std::to_string(fattura), v = std::to_string(vite), d = std::to_string(dado);
        // lines: 3 + 2 screws, 4 nuts, a contract line of 5 screws, a free line, a line without quantity
        riga(f, v, "'N'", "3", "0");
        // A null contract row counts like 0: this is an ordinary line and its 2 screws go back to
        // stock.
        riga(f, v, "'N'", "2", "Null");
        riga(f, d, "'N'", "4", "0");
        // The contract row key, here 12, is what keeps these 5 screws out of the stock movement.
        riga(f, v, "'N'", "5", "12");
        riga(f, "Null", "'A'", "1", "0");
        riga(f, v, "'N'", "Null", "0");
        riga(std::to_string(altra), v, "'N'", "1", "0");
        for (const std::string& id : {f, std::to_string(altra)}) {
            const long long rata = insert("INSERT INTO FatturaScadenze (Fattura_ID, Numero, Importo, Pagato) VALUES (" +
                                          id + ", 1, 100, false)");
            // This table refers to the instalment and not to the invoice. Once the instalment is
            // gone, a search through it would miss a row left behind, so the workstation name
            // carries the invoice's key and state looks for that.
            insert("INSERT INTO TempFatturaScadenzeCumulativo (NomeComputer, Scadenza_Id) VALUES ('PC" + id + "', " +
                   std::to_string(rata) + ")");
            insert("INSERT INTO finanzia (Fattura_ID, Tipo, Uscita) VALUES (" + id + ", '1', 100)");
            insert("INSERT INTO Fattura_Allegati (Fattura_Id, NomeAttachment) VALUES (" + id + ", 'ordine.pdf')");
        }
        // There is one quote and one voucher in the archive, which is why stockAndFlags can read
        // their flags without a condition.
        const long long preventivo = insert("INSERT INTO PreventiTestata (Numero, Fatturato) VALUES (3, true)");
        insert("INSERT INTO FatturaPreventiviRighe (Fattura_ID, Preventivo_Id) VALUES (" + f + ", " +
               std::to_string(preventivo) + ")");
        const long long buono = insert("INSERT INTO TotaliCo (Numero, Fatturato) VALUES (4, true)");
        insert("INSERT INTO FatturaContiRighe (Fattura_ID, Conto_ID) VALUES (" + f + ", " + std::to_string(buono) + ")");
        contratto = insert("INSERT INTO ContrattiRighe (Testata_ID, Fatturato, Fattura_ID) VALUES (1, true, " + f + ")");
        // Both contract rows belong to contract 1, so freeing rows by contract instead of by
        // invoice would show up here.
        altroContratto =
            insert("INSERT INTO ContrattiRighe (Testata_ID, Fatturato, Fattura_ID) VALUES (1, true, " +
                   std::to_string(altra) + ")");
        insert("INSERT INTO FatturaContrattiRighe (Fattura_ID, Riga_ID) VALUES (" + f + ", " + std::to_string(contratto) + ")");
        insert("INSERT INTO FatturaOrdiniClientiRighe (Fattura_ID, Ordine_ID) VALUES (" + f + ", 1)");
    }
    // The arguments go into the SQL as they are, so a text value brings its own quotes and a
    // missing one is the word Null.
    void riga(const std::string& f, const std::string& articolo, const std::string& tipo, const std::string& um,
              const std::string& contrattoRiga) {
        insert("INSERT INTO fattdett (NumFatt, Articolo_ID, TipoRiga, Um, ContrattoRiga_ID) VALUES (" + f + ", " +
               articolo + ", " + tipo + ", " + um + ", " + contrattoRiga + ")");
    }
    // What hangs on the invoice, counted table by table, with the stock and the billed flags.
    std::string state(long long id) {
        // The result is ten counts, each followed by a space. Invoice 7 starts as "6 1 1 1 1 1 1 1
        // 1 1 " and invoice 8, which bills no quote, voucher or order, as "1 1 1 1 0 0 0 0 1 1 ".
        const std::string f = std::to_string(id);
        std::string s;
        for (const char* t : {"fattdett WHERE NumFatt", "FatturaScadenze WHERE Fattura_ID",
 "finanzia WHERE Fattura_ID",
                              "Fattura_Allegati WHERE Fattura_Id", "FatturaPreventiviRighe WHERE Fattura_ID",
                              "FatturaContiRighe WHERE Fattura_ID", "FatturaContrattiRighe WHERE Fattura_ID",
                              "FatturaOrdiniClientiRighe WHERE Fattura_ID", "fattura WHERE Id"})
            s += scalar(std::string("SELECT count(*) FROM ") + t + " = " + f) + " ";
        // the instalment chosen for a cumulative payment on workstation "PC<id>"
        return s + scalar("SELECT count(*) FROM TempFatturaScadenzeCumulativo WHERE NomeComputer = 'PC" + f + "'") + " ";
    }
    std::string stockAndFlags() {
        // Six values in one row: screw stock, nut stock, the billed flags of quote, voucher and
        // contract row, and the invoice that the contract row names.
        return row("SELECT (SELECT Giacenza FROM prezziar WHERE Id = " + std::to_string(vite) +
                   "), (SELECT Giacenza FROM prezziar WHERE Id = " + std::to_string(dado) +
                   "), (SELECT Fatturato FROM PreventiTestata), (SELECT Fatturato FROM TotaliCo), "
                   "(SELECT Fatturato FROM ContrattiRighe WHERE IDX = " + std::to_string(contratto) +
                   "), (SELECT Fattura_ID FROM ContrattiRighe WHERE IDX = " + std::to_string(contratto) + ")");
    }
    long long vite = 0, dado = 0, fattura = 0, altra = 0, contratto = 0, altroContratto = 0;
};

}  // namespace

TEST_F(InvoiceDelete, RemovesEverythingThatHangsOnTheInvoice) {
    ASSERT_EQ(state(fattura), "6 1 1 1 1 1 1 1 1 1 ");
    const std::string altraPrima = state(altra);
    const auto e = sales::EliminaFattura(connection, fattura);
    EXPECT_EQ(e.righe, 6);
    // Moved lines are counted, not different articles: 3 and 2 screws and 4 nuts make 3.
    EXPECT_EQ(e.articoliMossi, 3);
    EXPECT_EQ(state(fattura), "0 0 0 0 0 0 0 0 0 0 ");
    // screws 10 + 3 + 2 (not the contract's 5, not the line without quantity) = 15; nuts 0 + 4 = 4;
    // the quote and the voucher no longer invoiced; the contract row billable again
    EXPECT_EQ(stockAndFlags(), "15|4|False|False|False|0");
    EXPECT_EQ(state(altra), altraPrima);
    EXPECT_EQ(row("SELECT Fatturato, Fattura_ID FROM ContrattiRighe WHERE IDX = " + std::to_string(altroContratto)),
              "True|" + std::to_string(altra));
}

// The line delete fails half way through (after the instalments, cash-book rows and links went): nothing is lost.
TEST_F(InvoiceDelete, AFailureHalfWayLeavesEverything) {
    const std::string prima = state(fattura), flagsPrima = stockAndFlags();
    // The trigger's ABORT cancels just the failing statement, so what was deleted before it
    // returns only through the rollback of the whole transaction.
    ASSERT_EQ(sqlite3_exec(connection.handle(),
                           "CREATE TRIGGER rifiuta BEFORE DELETE ON fattdett BEGIN SELECT RAISE(ABORT, 'rifiutata'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_THROW(sales::EliminaFattura(connection, fattura), db::DatabaseError);
    EXPECT_EQ(connection.transactionDepth(), 0);
    EXPECT_EQ(state(fattura), prima);
    EXPECT_EQ(stockAndFlags(), flagsPrima);
    // Checking the starting values too proves that there was something to lose; otherwise two
    // equally empty states would pass.
    EXPECT_EQ(flagsPrima, "10||True|True|True|" + std::to_string(fattura));
}

TEST_F(InvoiceDelete, AnInvoiceACreditNoteRefersToIsKept) {
    const std::string prima = state(fattura);
    // A credit note can refer to an invoice in its header, through NCFattIDRif, or in one of its
    // lines, through NotaCreditoRighe. Either reference must block the deletion.
    struct Caso {
        const char* cosa;
        std::string sql;
    } casi[] = {
        {"credit note on the invoice",
         "INSERT INTO fattura (Num, FattNota, Carico, NCFattIDRif) VALUES (2, true, false, " + std::to_string(fattura) + ")"},
        {"credit-note line from the invoice",
         "INSERT INTO NotaCreditoRighe (NotaCredito_ID, Fattura_ID) VALUES ((SELECT max(Id) FROM fattura), " +
             std::to_string(fattura) + ")"},
    };
    for (const Caso& c : casi) {
        // The previous case's note is removed so that each case tests one kind of reference.
        // Invoices 7 and 8 have FattNota false and stay.
        connection.execute("DELETE FROM fattura WHERE FattNota = true");
        connection.execute("DELETE FROM NotaCreditoRighe");
        // The case's description steers the test: the one containing "line" needs a note header
        // first, because its SQL takes max(Id), the header just inserted, as the note's key.
        // Rewording the descriptions can break this.
        if (std::string(c.cosa).find("line") != std::string::npos)
            insert("INSERT INTO fattura (Num, FattNota, Carico) VALUES (2, true, false)");
        insert(c.sql);
        // A try block is used because the message matters as well: it must name credit note 2, so
        // the user knows which document is in the way.
        try {
            sales::EliminaFattura(connection, fattura);
            ADD_FAILURE() << c.cosa;
        } catch (const sales::DocumentoNonCalcolabile& e) {
            EXPECT_NE(std::string(e.what()).find("nota di credito n° 2"), std::string::npos) << e.what();
        }
        EXPECT_EQ(state(fattura), prima) << c.cosa;
    }
}
