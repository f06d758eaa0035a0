#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "documents/instalments.h"
#include "documents/numbering.h"
#include "platform/db/errors.h"
#include "sales/credit_note_delete.h"
#include "sales/credit_note_import.h"
#include "sales/invoice_recalc.h"
#include "support/invoice_archive.h"

namespace {

// Credit note 3 of 15/01/2025 referring to invoice 7 (series A, 10/01/2025) of the same customer, with one line
// typed by hand; invoice 8 of the customer has one line of its own.
class CreditNote : public salestest::InvoiceArchive {
protected:
    void SetUp() override {
        InvoiceArchive::SetUp();
        vite = insert("INSERT INTO prezziar (Descrizione, Giacenza, ContabilitaContoNoteCreditoVendita_ID, Annullato) "
                      "VALUES ('Vite', 10, 0, false)");
        dado = insert("INSERT INTO prezziar (Descrizione, Giacenza, ContabilitaContoNoteCreditoVendita_ID, Annullato) "
                      "VALUES ('Dado', 5, 41, false)");
        // cancelled since the invoice: the goods account, its stock moved all the same
        bullone = insert("INSERT INTO prezziar (Descrizione, Giacenza, ContabilitaContoNoteCreditoVendita_ID, "
                         "Annullato) VALUES ('Bullone', 0, 42, true)");
        metodo = std::to_string(insert("INSERT INTO ModPagamento (Descrizione, NumeroScadenze, GG1Scadenza, "
                                       "GG2Scadenza, GG3Scadenza) VALUES ('30/60/90', 3, 30, 60, 90)"));
        fattura = insert("INSERT INTO fattura (Num, SerieFatturazione, Data, Carico, FattNota, Cliente_ID) "
                         "VALUES (7, 'A', #1/10/2025#, false, false, 1)");
        altra = insert("INSERT INTO fattura (Num, Data, Carico, FattNota, Cliente_ID) VALUES (8, #1/12/2025#, false, "
                       "false, 1)");
        const std::string f = std::to_string(fattura);
        rigaFattura(f, 1, std::to_string(vite), "'N'", "2", "30", "10", "22");
        rigaFattura(f, 2, std::to_string(dado), "'N'", "1", "15.5", "-10", "10");
        rigaFattura(f, 3, std::to_string(bullone), "'N'", "3", "0.333", "0", "22");
        rigaFattura(f, 4, "Null", "'t'", "1", "0", "0", "22");
        rigaFattura(f, 5, "Null", "'s'", "1", "0", "0", "22");
        rigaFattura(std::to_string(altra), 1, std::to_string(vite), "'N'", "4", "1", "0", "22");
        nota = insert("INSERT INTO fattura (Num, Data, Carico, FattNota, Cliente_ID, RitAccontoAziende, ModPagamento_Id, "
                      "NCFattIDRif, NCFattNumRif, NCFatSerieRif, NCFattDataRif) VALUES (3, #1/15/2025#, false, true, 1, "
                      "true, " + metodo + ", " + f + ", 7, 'A', #1/10/2025#)");
        insert("INSERT INTO NotaCreditoRighe (NotaCredito_ID, NumeroRiga, Descrizione, Um, ValoreUnitario, TipoRiga) "
               "VALUES (" + std::to_string(nota) + ", 1, 'a mano', 1, 0, 'A')");
        o.conti = {31, 32, 33};
        o.incrementaNumeroRiga = true;
        o.totali.ritenutaAcconto = true;
        o.totali.marcaDaBolloDocumenti = true;
        o.totali.limiteMaxMarcaBollo = 50;
        o.totali.marcaBolloVirtuale = true;
        o.totali.importoMarcaBollo = 2;
        o.duplicaPrimaNota = true;
    }
    void rigaFattura(const std::string& f, int numero, const std::string& articolo, const std::string& tipo,
                     const std::string& um, const std::string& prezzo, const std::string& sconto,
                     const std::string& iva) {
        insert("INSERT INTO fattdett (NumFatt, NumeroRiga, Articolo_ID, TipoRiga, Um, ValoreUnitario, Sconto, "
               "AliquotaIva, Descrizione, Codice, Note, ContabilitaConti_ID) VALUES (" + f + ", " +
               std::to_string(numero) + ", " + articolo + ", " + tipo + ", " + um + ", " + prezzo + ", " + sconto +
               ", " + iva + ", 'riga " + std::to_string(numero) + "', 'C" + std::to_string(numero) +
               "', 'nota della fattura', 99)");
    }
    std::string stock() {
        return row("SELECT (SELECT Giacenza FROM prezziar WHERE Id = " + std::to_string(vite) +
                   "), (SELECT Giacenza FROM prezziar WHERE Id = " + std::to_string(dado) +
                   "), (SELECT Giacenza FROM prezziar WHERE Id = " + std::to_string(bullone) + ")");
    }
    // Every line of the note: number, description, account, invoice and note.
    std::string lines() {
        db::Query q(&connection);
        q.sql.setText("SELECT NumeroRiga, Descrizione, ContabilitaConti_ID, Fattura_ID, Note FROM NotaCreditoRighe "
                      "WHERE NotaCredito_ID = " + std::to_string(nota) + " ORDER BY NumeroRiga");
        q.open();
        std::string s;
        for (q.first(); !q.eof(); q.next())
            s += q.fields(0).asString() + " " + q.fields(1).asString() + " " + q.fields(2).asString() + " " +
                 q.fields(3).asString() + "|" + q.fields(4).asString() + "\n";
        return s;
    }
    // Every row, its columns joined with "|", each row ended by ";".
    std::string rows(const std::string& sql) {
        db::Query q(&connection);
        q.sql.setText(sql);
        q.open();
        std::string s;
        for (q.first(); !q.eof(); q.next()) {
            for (int i = 0; i < q.fieldCount(); ++i) s += (i ? "|" : "") + q.fields(i).asString();
            s += ";";
        }
        return s;
    }
    std::string notaId() const { return std::to_string(nota); }

    long long vite = 0, dado = 0, bullone = 0, fattura = 0, altra = 0, nota = 0;
    std::string metodo;
    sales::OpzioniImportazione o;
};

}  // namespace

TEST(CreditNoteRules, TheAccountOfAnImportedLine) {
    const sales::ContiNotaCredito conti{31, 32, 33};
    struct Caso {
        const char* tipo;
        std::optional<long long> contoArticolo;
        long long atteso;
    } casi[] = {
        {"S", 41, 32}, {"s", std::nullopt, 32},        // collection charges
        {"T", 41, 33}, {"t", std::nullopt, 33},        // transport charges
        {"N", 41, 41},                                 // the article's own account
        {"N", 0, 31},                                  // an article without one: goods
        {"N", std::nullopt, 31},                       // no such article, or cancelled: goods
        {"A", std::nullopt, 31},                       // a free line: goods
    };
    for (const Caso& c : casi)
        EXPECT_EQ(sales::ContoRigaImportata(c.tipo, c.contoArticolo, conti), c.atteso) << c.tipo;
}

TEST(CreditNoteRules, TheNoteOfAnImportedLine) {
    EXPECT_EQ(sales::NotaRigaImportata("7", "A", os::encodeDate(2025, 1, 10)), " Fattura numero: 7 Serie: A Data: 10/01/2025");
    EXPECT_EQ(sales::NotaRigaImportata("7", "", std::nullopt), " Fattura numero: 7 Serie:  Data: ");
}

// Imported twice, the invoice's lines are there once and the stock is as after one import; the line typed by hand
// stays; a new reference replaces the lines of the earlier one.
TEST_F(CreditNote, ImportingAgainReplacesTheEarlierImport) {
    const std::string atteso =
        "1 a mano  |\n"
        "2 riga 1 31 " + std::to_string(fattura) + "| Fattura numero: 7 Serie: A Data: 10/01/2025\n"
        "3 riga 2 41 " + std::to_string(fattura) + "| Fattura numero: 7 Serie: A Data: 10/01/2025\n"
        "4 riga 3 31 " + std::to_string(fattura) + "| Fattura numero: 7 Serie: A Data: 10/01/2025\n"
        "5 riga 4 33 " + std::to_string(fattura) + "| Fattura numero: 7 Serie: A Data: 10/01/2025\n"
        "6 riga 5 32 " + std::to_string(fattura) + "| Fattura numero: 7 Serie: A Data: 10/01/2025\n";
    ASSERT_EQ(stock(), "10|5|0");

    auto e = sales::ImportaRigheFattura(connection, nota, o);
    EXPECT_EQ(e.importate, 5);
    EXPECT_EQ(e.rimosse, 0);
    EXPECT_EQ(e.messaggio, sales::kImportazioneRiuscita);
    EXPECT_EQ(lines(), atteso);
    EXPECT_EQ(stock(), "12|6|3");  // the goods come back: 10 + 2, 5 + 1, 0 + 3
    EXPECT_EQ(row("SELECT Um, ValoreUnitario, Sconto, AliquotaIva, Codice, TipoRiga, Data FROM NotaCreditoRighe "
                  "WHERE NumeroRiga = 3"),
              "1|15,5|-10|10|C2|N|15/01/2025");

    e = sales::ImportaRigheFattura(connection, nota, o);
    EXPECT_EQ(e.importate, 5);
    EXPECT_EQ(e.rimosse, 5);
    EXPECT_EQ(lines(), atteso);
    EXPECT_EQ(stock(), "12|6|3");

    // The note now refers to invoice 8: the lines of invoice 7 go with their stock, the one of 8 comes.
    connection.execute("UPDATE fattura SET NCFattIDRif = " + std::to_string(altra) +
                       ", NCFattNumRif = 8, NCFatSerieRif = Null, NCFattDataRif = #1/12/2025# WHERE Id = " + notaId());
    e = sales::ImportaRigheFattura(connection, nota, o);
    EXPECT_EQ(e.rimosse, 5);
    EXPECT_EQ(lines(), "1 a mano  |\n2 riga 1 31 " + std::to_string(altra) +
                           "| Fattura numero: 8 Serie:  Data: 12/01/2025\n");
    EXPECT_EQ(stock(), "14|5|0");  // 12 - 2 + 4, 6 - 1, 3 - 3
}

// The worked example, recomputed with the invoice's rule (withholding and stamp duty included) after the import
// and again by the lines' recomputation, which agree:
//   riga 1: 2 x 30,00 = 60,00 less 10 % = 54,00; VAT 22 % 11,88
//   riga 2: 1 x 15,50, discount -10 takes nothing off: 15,50; VAT 10 % 1,55
//   riga 3: 3 x 0,333 = 0,999; VAT 22 % 0,21978
//   righe 4, 5 and the line by hand: price 0, nothing
//   taxable 70,499 -> 70,50; VAT 13,64978 -> 13,65; withholding 20 % of 70,50 = 14,10;
//   stamp 2,00 (70,50 is above the limit of 50); total 70,50 + 13,65 - 14,10 + 2,00 = 72,05
//   three instalments: 72,05 / 3 = 24,0166 -> 24,02, 24,02 and the rest 72,05 - 48,04 = 24,01
TEST_F(CreditNote, TotalsInstalmentsAndCashBookOfTheWorkedExample) {
    sales::GeneraScadenzeEPrimaNotaNotaCredito(connection, nota, sales::ModoScadenze::Rigenera, true);
    const auto e = sales::ImportaRigheFattura(connection, nota, o);
    EXPECT_TRUE(e.avviso.empty()) << e.avviso;
    const std::string totali = "SELECT TotImponibile, TotImposta, RitenutaAcconto, ImportoMarcaBollo, "
                               "MarcaBolloVirtuale, TotFattura FROM fattura WHERE Id = " + notaId();
    EXPECT_EQ(row(totali), "70,5|13,65|14,1|2|True|72,05");
    EXPECT_EQ(rows("SELECT Tipo, Importo, Operazione FROM FatturaScadenze WHERE Fattura_ID = " + notaId() +
                   " ORDER BY Numero"),
              "N|24,02|1° Rata Nota di credito  N° 3  Data: 15/01/2025 ;"
              "N|24,02|2° Rata Nota di credito  N° 3  Data: 15/01/2025 ;"
              "N|24,01|3° Rata Nota di credito  N° 3  Data: 15/01/2025 ;");
    // The note's own cash-book row: type 2, money in.
    EXPECT_EQ(row("SELECT Tipo, Entrata, Uscita, Operazione FROM finanzia WHERE Fattura_ID = " + notaId()),
              "2|72,05||Emessa Nota di Credito n° 3  Data: 15/01/2025 ");
    EXPECT_EQ(scalar("SELECT Finanzia_id FROM fattura WHERE Id = " + notaId()),
              scalar("SELECT ID FROM finanzia WHERE Fattura_ID = " + notaId()));

    const auto r = sales::RicalcolaTotaliNotaCredito(connection, nota, o.totali, true);
    EXPECT_DOUBLE_EQ(r.totali.totFattura, 72.05);
    EXPECT_EQ(row(totali), "70,5|13,65|14,1|2|True|72,05");
    EXPECT_EQ(scalar("SELECT count(*) FROM finanzia WHERE Fattura_ID = " + notaId()), "1");
}

// Paid at once: one paid instalment of the whole amount, its cash-book row of type N as money out.
TEST_F(CreditNote, AnImmediatePaymentIsMoneyOut) {
    const std::string subito =
        std::to_string(insert("INSERT INTO ModPagamento (Descrizione, NumeroScadenze) VALUES ('Rimessa diretta', 0)"));
    connection.execute("UPDATE fattura SET ModPagamento_Id = " + subito + ", TotFattura = 50 WHERE Id = " + notaId());
    sales::GeneraScadenzeEPrimaNotaNotaCredito(connection, nota, sales::ModoScadenze::Rigenera, true);
    EXPECT_EQ(row("SELECT Tipo, Importo, Pagato, Operazione FROM FatturaScadenze WHERE Fattura_ID = " + notaId()),
              "N|50|True|Pagamento Nota di credito  N° 3  Data: 15/01/2025 ");
    EXPECT_EQ(row("SELECT Entrata, Uscita FROM finanzia WHERE Tipo = 'N' AND Fattura_ID = " + notaId()), "|50");
    EXPECT_EQ(row("SELECT Entrata, Uscita FROM finanzia WHERE Tipo = '2' AND Fattura_ID = " + notaId()), "50|");
}

TEST_F(CreditNote, ImportWithoutReferenceOrFromAnInvoiceWithoutLines) {
    const std::string prima = lines() + stock();
    connection.execute("UPDATE fattura SET NCFattIDRif = 0 WHERE Id = " + notaId());
    try {
        sales::ImportaRigheFattura(connection, nota, o);
        ADD_FAILURE() << "imported without a reference";
    } catch (const sales::DocumentoNonCalcolabile& e) {
        EXPECT_STREQ(e.what(), sales::kMancaFatturaRiferimento);
    }
    EXPECT_EQ(lines() + stock(), prima);

    // An import from invoice 7, then its lines deleted: the import says so and leaves no stale copy.
    connection.execute("UPDATE fattura SET NCFattIDRif = " + std::to_string(fattura) + " WHERE Id = " + notaId());
    sales::ImportaRigheFattura(connection, nota, o);
    connection.execute("DELETE FROM fattdett WHERE NumFatt = " + std::to_string(fattura));
    const auto e = sales::ImportaRigheFattura(connection, nota, o);
    EXPECT_EQ(e.messaggio, sales::kFatturaSenzaRighe);
    EXPECT_EQ(e.importate, 0);
    EXPECT_EQ(lines() + stock(), prima);
}

// The copy fails on the last line: nothing of the import stays, the earlier import and its stock included.
TEST_F(CreditNote, AnImportThatFailsChangesNothing) {
    sales::ImportaRigheFattura(connection, nota, o);
    const std::string prima = lines() + stock() + row("SELECT TotFattura FROM fattura WHERE Id = " + notaId());
    ASSERT_EQ(sqlite3_exec(connection.handle(),
                           "CREATE TRIGGER rifiuta BEFORE INSERT ON NotaCreditoRighe WHEN NEW.Descrizione = 'riga 5' "
                           "BEGIN SELECT RAISE(ABORT, 'rifiutata'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_THROW(sales::ImportaRigheFattura(connection, nota, o), db::DatabaseError);
    EXPECT_EQ(connection.transactionDepth(), 0);
    EXPECT_EQ(lines() + stock() + row("SELECT TotFattura FROM fattura WHERE Id = " + notaId()), prima);
}

class CreditNoteDelete : public CreditNote {
protected:
    void SetUp() override {
        CreditNote::SetUp();
        sales::GeneraScadenzeEPrimaNotaNotaCredito(connection, nota, sales::ModoScadenze::Rigenera, true);
        sales::ImportaRigheFattura(connection, nota, o);
        insert("INSERT INTO Fattura_Allegati (Fattura_Id, NomeAttachment) VALUES (" + notaId() + ", 'reso.pdf')");
        insert("INSERT INTO TempFatturaScadenzeCumulativo (NomeComputer, Scadenza_Id) VALUES ('PC1', (SELECT min(Id) "
               "FROM FatturaScadenze WHERE Fattura_ID = " + notaId() + "))");
    }
    std::string state() {
        std::string s;
        for (const char* t : {"NotaCreditoRighe WHERE NotaCredito_ID", "FatturaScadenze WHERE Fattura_ID",
                              "finanzia WHERE Fattura_ID", "Fattura_Allegati WHERE Fattura_Id", "fattura WHERE Id"})
            s += scalar(std::string("SELECT count(*) FROM ") + t + " = " + notaId()) + " ";
        return s + scalar("SELECT count(*) FROM TempFatturaScadenzeCumulativo");
    }
};

TEST_F(CreditNoteDelete, RemovesEverythingThatHangsOnTheNote) {
    ASSERT_EQ(state(), "6 3 1 1 1 1");
    ASSERT_EQ(stock(), "12|6|3");
    const auto e = sales::EliminaNotaCredito(connection, nota);
    EXPECT_EQ(e.righe, 6);
    EXPECT_EQ(e.articoliMossi, 3);
    EXPECT_EQ(state(), "0 0 0 0 0 0");
    EXPECT_EQ(stock(), "10|5|0");  // the goods the note gave back go out again
    EXPECT_EQ(scalar("SELECT count(*) FROM fattdett WHERE NumFatt = " + std::to_string(fattura)), "5");
}

TEST_F(CreditNoteDelete, AFailureHalfWayLeavesEverything) {
    const std::string prima = state() + stock();
    ASSERT_EQ(sqlite3_exec(connection.handle(),
                           "CREATE TRIGGER rifiuta BEFORE DELETE ON fattura BEGIN SELECT RAISE(ABORT, 'rifiutata'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_THROW(sales::EliminaNotaCredito(connection, nota), db::DatabaseError);
    EXPECT_EQ(connection.transactionDepth(), 0);
    EXPECT_EQ(state() + stock(), prima);
}

// Invoices 1 to 7 and credit notes 1 and 2 of this year, an unnumbered and an archived note that do not count.
class CreditNoteNumbering : public salestest::InvoiceArchive {};

TEST_F(CreditNoteNumbering, WithAndWithoutTheSharedSequence) {
    for (int n = 1; n <= 7; ++n)
        insert("INSERT INTO fattura (Num, Data, Carico, FattNota, NonNumerare, Storico) VALUES (" + std::to_string(n) +
               ", #3/1/2025#, false, false, false, false)");
    for (int n = 1; n <= 2; ++n)
        insert("INSERT INTO fattura (Num, Data, Carico, FattNota, NonNumerare, Storico) VALUES (" + std::to_string(n) +
               ", #3/2/2025#, false, true, false, false)");
    insert("INSERT INTO fattura (Num, Data, Carico, FattNota, NonNumerare, Storico) VALUES (40, #3/3/2025#, false, "
           "true, true, false)");
    insert("INSERT INTO fattura (Num, Data, Carico, FattNota, NonNumerare, Storico) VALUES (50, #3/3/2024#, false, "
           "true, false, true)");
    sales::NuovaFattura v;
    v.data = os::encodeDate(2025, 3, 4);
    sales::Numerazione propria;
    propria.notaCredito = true;
    const auto n3 = sales::CreaFatturaNumerata(connection, propria, v);
    EXPECT_EQ(n3.num, 3);
    EXPECT_EQ(row("SELECT FattNota, Carico, Storico FROM fattura WHERE Id = " + std::to_string(n3.id)),
              "True|False|False");

    sales::Numerazione unica = propria;
    unica.numerazioneUnicaNoteCredito = true;
    EXPECT_EQ(sales::CreaFatturaNumerata(connection, unica, v).num, 8);  // after invoice 7
    sales::Numerazione fatture;
    fatture.numerazioneUnicaNoteCredito = true;
    EXPECT_EQ(sales::CreaFatturaNumerata(connection, fatture, v).num, 9);  // the next invoice after note 8

    // No credit note yet this year: the first is 1 although invoices exist.
    connection.execute("DELETE FROM fattura WHERE FattNota = true AND Storico = false");
    EXPECT_EQ(sales::ProssimoNumeroFattura(connection, propria), 1);
    // History mode: after the archived notes of that year, transmission number 1.
    sales::Numerazione storico = propria;
    storico.storico = true;
    storico.annoStorico = 2024;
    const auto h = sales::CreaFatturaNumerata(connection, storico, v);
    EXPECT_EQ(h.num, 51);
    EXPECT_EQ(h.numeroInterno, 1);
}
