// The supplier credit notes' rules on a fresh archive: the list's filter, numbering (also from two workstations),
// totals and instalments, the lines with their stock, the delete, and the lines copied from a purchase invoice.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/connection.h"
#include "platform/os/format.h"
#include "purchases/purchase_money.h"
#include "purchases/supplier_credit_notes.h"
#include "support/invoice_archive.h"

namespace {

using purchases::TipoAcquisto;
using sales::ModoScadenze;

// Dates in the expected filters go through the same formatting helper as the program, so the cases
// compare against its date text and not against a fixed spelling.
std::string giorno(int y, int m, int d) { return os::dateToStr(os::encodeDate(y, m, d)); }

// Needs no archive, since the filter is built from the criteria alone. An empty text, a lone "*",
// a blank date mask and a half-typed date such as "01/02/20" add no condition. A progressive that
// is not a number, or a complete but impossible date such as 31/02/2025, turns the whole filter
// into "ID = 0" instead of being skipped. An apostrophe in the number is doubled, and the
// conditions are joined in a fixed order with the supplier last.
TEST(SupplierCreditNoteRules, TheFilterInItsOrderNeverTakingTheTextAsItIs) {
    struct Case {
        purchases::CriteriNoteCreditoFornitori k;
        std::string filtro;
    } cases[] = {
        {{}, ""},
        {{"*", "*", "  /  /    ", "", "", "", std::nullopt}, ""},
        {{"12", "", "", "", "", "", std::nullopt}, "NumeroCarico like '12*'"},
        {{"l'A", "", "", "", "", "", std::nullopt}, "NumeroCarico like 'l''A*'"},
        {{"", "7", "01/02/2025", "", "", "", 4},
         "ProgressivoCarico = 7 and Data >= #" + giorno(2025, 2, 1) + "# and Fornitore_ID = 4"},
        {{"", "", "", "28/02/2025", "01/01/2025", "31/12/2025", std::nullopt},
         "Data <= #" + giorno(2025, 2, 28) + "# and DataRegistrazione >= #" + giorno(2025, 1, 1) +
             "# and DataRegistrazione <= #" + giorno(2025, 12, 31) + "#"},
        {{"", "", "01/02/20  ", "", "", "", 9}, "Fornitore_ID = 9"},
        {{"", "1 or 1=1", "", "", "", "", std::nullopt}, "ID = 0"},
        {{"", "", "31/02/2025", "", "", "", std::nullopt}, "ID = 0"},
    };
    // The message shows only the number and the progressive; for the cases built on dates both are
    // empty, and the expected filter in the failure tells them apart.
    for (const Case& c : cases)
        EXPECT_EQ(purchases::FiltroNoteCreditoFornitori(c.k), c.filtro) << c.k.numero << "|" << c.k.progressivo;
}

// Every test starts from one supplier, one payment method with three instalments, one current note
// without lines and one article with a stock of 10. The tests then call the rules directly and
// read the tables back as text, with the fields of a row joined by "|".
class SupplierCreditNotes : public salestest::InvoiceArchive {
protected:
    // GoogleTest calls only this override, so the base class's set-up has to be called by hand,
    // and before the first insert.
    void SetUp() override {
        InvoiceArchive::SetUp();
        fornitore = std::to_string(insert("INSERT INTO Fornitor (Fornitore) VALUES ('Marmi Rossi')"));
        metodo = std::to_string(insert("INSERT INTO ModPagamento (Descrizione, NumeroScadenze, GG1Scadenza, "
                                       "GG2Scadenza, GG3Scadenza) VALUES ('30/60/90', 3, 30, 60, 90)"));
        // The # literals put the month first: the note is dated 10 March and registered on 12
        // March. The two dates differ on purpose of the checks below, which can then tell which
        // one reached an instalment, a cash-book row or a line.
        nota = insert("INSERT INTO fattura (Carico, FattNota, Storico, ProgressivoCarico, NumeroCarico, Data, "
                      "DataRegistrazione, Fornitore_ID, ModPagamento_Id) VALUES (true, true, false, 1, 'NC5', "
                      "#3/10/2025#, #3/12/2025#, " + fornitore + ", " + metodo + ")");
        n = std::to_string(nota);
        articolo = insert("INSERT INTO prezziar (Codice, Descrizione, Giacenza, Annullato) VALUES ('A1', 'Lapide', "
                          "10, false)");
        a = std::to_string(articolo);
    }
    // Writes a line straight into the table, with the values as SQL text in the order quantity,
    // unit value, VAT rate, kind, article. No rule runs here: the stock stays at 10 and the note's
    // totals stay as they were until a test calls the function that changes them.
    long long riga(const std::string& valori) {
        return insert("INSERT INTO NotaCreditoCaricoRighe (NotaCredito_ID, Um, ValoreUnitario, AliquotaIva, TipoRiga, "
                      "Articolo_ID) VALUES (" + n + ", " + valori + ")");
    }
    // Reads the stock again from the table at each call and returns it as text, so it can be
    // compared before and after a change.
    std::string giacenza() { return scalar("SELECT Giacenza FROM prezziar WHERE Id = " + a); }
    purchases::OpzioniNotaCreditoFornitore opzioni;
    // The same ids as below, kept as text because they are spliced into the SQL of nearly every
    // check.
    std::string fornitore, metodo, n, a;
    long long nota = 0, articolo = 0;
};

// Three lines of 1 x 0,333 at 22 %: the net sum 0,999 rounded once to 1,00, VAT 0,21978 to 0,22; the 1,22 in three
// instalments that add up, with the texts of a supplier credit note and its own cash-book row in Uscita.
TEST_F(SupplierCreditNotes, TheWorkedTotalsAndAnInstalmentSplitThatAddsUp) {
    for (int i = 0; i < 3; ++i) riga("1, 0.333, 22, 'A', Null");
    // The instalments are generated before the totals are recalculated, while the refund test
    // below does it the other way round. The amounts checked here are those standing after both
    // calls.
    purchases::GeneraScadenzeEPrimaNotaCarico(connection, nota, ModoScadenze::Rigenera, true, TipoAcquisto::NotaCredito);
    purchases::RicalcolaTotaliCarico(connection, nota, true, TipoAcquisto::NotaCredito);
    EXPECT_EQ(row("SELECT TotImponibile, TotImposta, TotFattura FROM fattura WHERE Id = " + n), "1|0,22|1,22");
    // 1,22 / 3 = 0,4067, so the first instalments are rounded to 0,41 and the last takes what is
    // left: 1,22 - 0,82 = 0,40. Rounding all three alike would give 1,23. The text carries the
    // note's own date, 10 March.
    EXPECT_EQ(row("SELECT Importo, Tipo, Pagato, Fornitore_id, Operazione FROM FatturaScadenze WHERE Numero = 1"),
              "0,41|B|False|" + fornitore + "|1° Rata Nota di credito Fornitore  N° NC5  Data: 10/03/2025 ");
    EXPECT_EQ(scalar("SELECT Importo FROM FatturaScadenze WHERE Numero = 3"), "0,4");
    EXPECT_NEAR(number("SELECT Sum(Importo) FROM FatturaScadenze WHERE Fattura_ID = " + n), 1.22, 1e-9);
    // The cash-book row is dated by the registration, 12 March, although its text quotes the
    // note's date, 10 March.
    EXPECT_EQ(row("SELECT Uscita, Entrata, Data, Operazione FROM finanzia WHERE Tipo = '4' AND Fattura_ID = " + n),
              "1,22||12/03/2025|Ricevuta Nota di credito n° NC5  Data: 10/03/2025 ");
    // Instalments not yet paid have no cash-book row of their own, so the note's row is the only
    // one.
    EXPECT_EQ(scalar("SELECT Count(*) FROM finanzia"), "1");
    // The link is kept on both sides: the row holds the note's id and the note holds the row's id.
    EXPECT_EQ(scalar("SELECT Finanzia_id FROM fattura WHERE Id = " + n), scalar("SELECT ID FROM finanzia"));

    // 100,00 in three: 33,33 + 33,33 + 33,34
    connection.execute("UPDATE NotaCreditoCaricoRighe SET ValoreUnitario = 100, AliquotaIva = 0");
    // Leaves only the line with the lowest IDX, so the net sum is 1 x 100 and not 300.
    connection.execute("DELETE FROM NotaCreditoCaricoRighe WHERE IDX <> (SELECT Min(IDX) FROM NotaCreditoCaricoRighe)");
    // Only the recalculation runs this time. It has to spread the new total over the instalments
    // already there and keep the single cash-book row instead of adding a second one.
    purchases::RicalcolaTotaliCarico(connection, nota, true, TipoAcquisto::NotaCredito);
    EXPECT_EQ(scalar("SELECT Importo FROM FatturaScadenze WHERE Numero = 2"), "33,33");
    EXPECT_EQ(scalar("SELECT Importo FROM FatturaScadenze WHERE Numero = 3"), "33,34");
    EXPECT_EQ(scalar("SELECT Count(*) FROM finanzia WHERE Tipo = '4'"), "1");
}

// A refund on the spot: one paid instalment on the note's date, its cash-book row "B" in Entrata dated so too.
TEST_F(SupplierCreditNotes, ARefundOnTheSpot) {
    // A method with no instalments counts as paid at once, which is what turns the note into a
    // refund on the spot.
    connection.execute("UPDATE ModPagamento SET NumeroScadenze = 0");
    riga("2, 50, 0, 'A', Null");
    purchases::RicalcolaTotaliCarico(connection, nota, true, TipoAcquisto::NotaCredito);
    purchases::GeneraScadenzeEPrimaNotaCarico(connection, nota, ModoScadenze::Rigenera, true, TipoAcquisto::NotaCredito);
    EXPECT_EQ(row("SELECT Pagato, DataPagamento, Importo, Tipo, Operazione FROM FatturaScadenze"),
              "True|10/03/2025|100|B|Nota di credito da Fornitore  N° NC5  Data: 10/03/2025 ");
    const std::string rata = scalar("SELECT Id FROM FatturaScadenze");
    // The paid instalment is followed from its id to its own cash-book row. Money refunded by the
    // supplier comes in, so the amount stands in Entrata and Uscita stays empty.
    EXPECT_EQ(row("SELECT Tipo, Entrata, Uscita, Data FROM finanzia WHERE FatturaScadenze_Id = " + rata),
              "B|100||10/03/2025");
    // The payment's row comes on top of the row the note itself has.
    EXPECT_EQ(scalar("SELECT Count(*) FROM finanzia"), "2");
}

// Numbering: after the current notes, or after every purchase document with the shared numbering; archived ones
// never count; the new note carries the options' bank and method, then a default of the table.
TEST_F(SupplierCreditNotes, NumberingWithAndWithoutTheSharedSequence) {
    // Three numbers compete: 12 on the current note, 40 on a current purchase invoice and 90 on an
    // archived note. Separate numbering must give 12 + 1 = 13, and shared numbering 40 + 1 = 41;
    // counting the archived note would give 91.
    connection.execute("UPDATE fattura SET ProgressivoCarico = 12");
    insert("INSERT INTO fattura (Carico, FattNota, Storico, ProgressivoCarico) VALUES (true, false, false, 40)");
    insert("INSERT INTO fattura (Carico, FattNota, Storico, ProgressivoCarico) VALUES (true, true, true, 90)");
    const long long banca = insert("INSERT INTO Bank (Banca) VALUES ('Banca Uno')");
    opzioni.bancaId = banca;
    opzioni.modPagamentoId = std::stoll(metodo);
    const auto e = purchases::CreaNotaCreditoFornitore(connection, false, os::encodeDate(2025, 4, 1), opzioni);
    EXPECT_EQ(e.progressivo, 13);
    // The date passed in fills both the document date and the registration date, and the false
    // argument comes back as Storico.
    EXPECT_EQ(row("SELECT Carico, FattNota, Storico, Data, DataRegistrazione, Banca_ID, ModPagamento_Id FROM fattura "
                  "WHERE Id = " + std::to_string(e.id)),
              "True|True|False|01/04/2025|01/04/2025|" + std::to_string(banca) + "|" + metodo);
    // The instalments exist as soon as the note is created, before it has a line; their number
    // comes from the payment method in the options.
    EXPECT_EQ(scalar("SELECT Count(*) FROM FatturaScadenze WHERE Tipo = 'B' AND Fattura_ID = " + std::to_string(e.id)),
              "3");

    opzioni.numerazioneUnica = true;
    // The callback receives the new record after the options have been written to it: the method
    // is still set in the options, yet the stored field ends up empty. The true argument makes an
    // archived note, which still takes its number from the current documents.
    const auto unica = purchases::CreaNotaCreditoFornitore(connection, true, os::encodeDate(2025, 4, 1), opzioni,
                                                           [](db::Query& q) { q.fieldByName("ModPagamento_Id").clear(); });
    EXPECT_EQ(unica.progressivo, 41);
    EXPECT_EQ(row("SELECT Storico, ModPagamento_Id FROM fattura WHERE Id = " + std::to_string(unica.id)), "True|");
    // A missing payment method does not stop the creation. The note is stored and the result
    // carries a warning that names what is missing.
    EXPECT_NE(unica.avviso.find("modalità di pagamento"), std::string::npos) << unica.avviso;
}

// Both threads read the highest number and write the next one in the same archive, so two notes
// would share a number if the reading and the writing could be interleaved.
TEST_F(SupplierCreditNotes, TwoWorkstationsNumberingAtOnceNeverShareANumber) {
    // Each thread appends only to its own vector, so no lock is needed; the two are merged after
    // both threads have been joined.
    std::vector<long long> numeri[2];
    std::vector<std::thread> postazioni;
    for (int p = 0; p < 2; ++p)
        postazioni.emplace_back([&, p] {
            // Each thread opens its own connection to the same archive, as a separate workstation
            // would; sharing the fixture's connection would not test the locking between them.
            db::Connection c;
            c.connectionString = archive.connectionString();
            c.open();
            for (int i = 0; i < 15; ++i)
                numeri[p].push_back(
                    purchases::CreaNotaCreditoFornitore(c, false, os::encodeDate(2025, 3, 4), opzioni).progressivo);
        });
    for (std::thread& t : postazioni) t.join();
    std::set<long long> tutti(numeri[0].begin(), numeri[0].end());
    tutti.insert(numeri[1].begin(), numeri[1].end());
    EXPECT_EQ(tutti.size(), 30u);
    // The fixture's note already has number 1. Thirty different numbers with 31 as the highest are
    // exactly 2 to 31, so none was skipped either.
    EXPECT_EQ(*tutti.rbegin(), 31);
}

// A saved line takes out of stock only its change of quantity, and only as an article line of kind "N"; its
// amounts are the worked example's; a missing quantity or a discount of 100 % writes nothing.
TEST_F(SupplierCreditNotes, SavingALineMovesTheStockByTheDifference) {
    // Both lines point to the same article and differ only in their kind, so a movement of the
    // stock shows which kind caused it. Inserting them has left the stock at 10.
    const long long stoccata = riga("3, 10, 22, 'N', " + a);
    const long long libera = riga("3, 10, 22, 'A', " + a);
    // The cases build on each other. From 3 to 5 pieces takes 2 more, 10 - 2 = 8; from 5 to 1
    // gives 4 back, 12; saving 1 again moves nothing; the free line going from 3 to 7 leaves 12.
    struct Caso {
        long long riga;
        double quantita;
        std::string giacenza;
    } casi[] = {{stoccata, 5, "8"}, {stoccata, 1, "12"}, {stoccata, 1, "12"}, {libera, 7, "12"}};
    for (const Caso& k : casi) {
        // Neither the article nor the kind is filled in here; the id leads to the stored line,
        // whose old quantity is needed for the difference.
        purchases::RigaNotaCreditoFornitore r;
        r.id = k.riga;
        r.quantita = k.quantita;
        r.valoreUnitario = 10;
        r.aliquotaIva = 22;
        const auto e = purchases::SalvaRigaNotaCreditoFornitore(connection, r, false);
        EXPECT_TRUE(e.rifiuto.empty());
        EXPECT_EQ(giacenza(), k.giacenza) << k.riga << " " << k.quantita;
    }

    // The discounts apply one after the other: 2 x 10 = 20, less 10 % = 18, less 5 % = 17,10. VAT
    // at 22 % is 3,762, so the total 20,862 is stored as 20,86. The quantity goes from 1 to 2,
    // which takes the stock from 12 to 11.
    purchases::RigaNotaCreditoFornitore r;
    r.id = stoccata;
    r.quantita = 2;
    r.valoreUnitario = 10;
    r.sconti[0] = 10;
    r.sconti[1] = 5;
    r.aliquotaIva = 22;
    purchases::SalvaRigaNotaCreditoFornitore(connection, r, false);
    EXPECT_EQ(row("SELECT TotaleImponibile, ValoreTotale FROM NotaCreditoCaricoRighe WHERE IDX = " +
                  std::to_string(stoccata)),
              "17,1|20,86");
    EXPECT_EQ(giacenza(), "11");

    // A quantity that was never entered is different from 0, and is refused with its own message.
    r.quantita.reset();
    EXPECT_EQ(purchases::SalvaRigaNotaCreditoFornitore(connection, r, false).rifiuto, purchases::kMancaQuantita);
    // Had this been saved, the quantity 9 would have taken 7 more pieces. The quantity still at 2
    // and the stock still at 11 show that the refusal comes before the first write.
    r.quantita = 9;
    r.sconti[2] = 100;
    EXPECT_EQ(purchases::SalvaRigaNotaCreditoFornitore(connection, r, false).rifiuto, purchases::kScontoTroppoAlto);
    EXPECT_EQ(scalar("SELECT Um FROM NotaCreditoCaricoRighe WHERE IDX = " + std::to_string(stoccata)), "2");
    EXPECT_EQ(giacenza(), "11");
}

// A new line's total follows the default rate; deleting it brings the note's totals back.
TEST_F(SupplierCreditNotes, ANewFreeLineAndItsDelete) {
    riga("1, 50, 0, 'A', Null");
    purchases::RicalcolaTotaliCarico(connection, nota, false, TipoAcquisto::NotaCredito);
    opzioni.aliquotaIva = 10;
    opzioni.contoMerce = 77;
    // The date of today passed here is not the one stored: the note has its own date, 10 March,
    // and the line takes that.
    const long long nuova = purchases::AggiungiRigaNotaCreditoFornitore(connection, nota, opzioni, os::today());
    // One piece at 1 with 10 % VAT gives 1,1. The line is a free one of kind "A", on the goods
    // account of the options.
    EXPECT_EQ(row("SELECT NumeroRiga, Descrizione, Um, ValoreUnitario, AliquotaIva, ValoreTotale, TipoRiga, "
                  "ContabilitaConti_ID, Data FROM NotaCreditoCaricoRighe WHERE IDX = " + std::to_string(nuova)),
              "2|Articolo da inserire|1|1|10|1,1|A|77|10/03/2025");
    purchases::RicalcolaTotaliCarico(connection, nota, false, TipoAcquisto::NotaCredito);
    EXPECT_EQ(scalar("SELECT TotFattura FROM fattura WHERE Id = " + n), "51,1");
    // No recalculation is called after this: deleting a line brings the note's total from 51,1
    // back to 50 by itself.
    purchases::EliminaRigaNotaCreditoFornitore(connection, nuova, false);
    EXPECT_EQ(scalar("SELECT TotFattura FROM fattura WHERE Id = " + n), "50");
}

// The delete gives back what the stocked lines took out (a quantity of 0 nothing) and leaves nothing of the note.
TEST_F(SupplierCreditNotes, DeletingANoteGivesItsStockBackAndLeavesNothing) {
    // The second article has a stock of its own, so the line with quantity 0 can be checked apart
    // from the others.
    const long long altro = insert("INSERT INTO prezziar (Codice, Giacenza, Annullato) VALUES ('A2', 4, false)");
    riga("3, 10, 22, 'N', " + a);
    riga("0, 10, 22, 'N', " + std::to_string(altro));
    // A free line on the stocked article: giving back its 5 pieces as well would make the stock 18
    // and not 13.
    riga("5, 10, 22, 'A', " + a);
    purchases::RicalcolaTotaliCarico(connection, nota, true, TipoAcquisto::NotaCredito);
    // A cash-book row tied to no document must survive both deletes below.
    insert("INSERT INTO finanzia (Operazione, Tipo) VALUES ('non di un documento', 'X')");
    ASSERT_TRUE(purchases::EliminaNotaCreditoFornitore(connection, nota));
    EXPECT_EQ(giacenza(), "13");
    EXPECT_EQ(scalar("SELECT Giacenza FROM prezziar WHERE Id = " + std::to_string(altro)), "4");
    for (const char* sql : {"SELECT Count(*) FROM NotaCreditoCaricoRighe", "SELECT Count(*) FROM FatturaScadenze",
                            "SELECT Count(*) FROM fattura"})
        EXPECT_EQ(scalar(sql), "0") << sql;
    EXPECT_EQ(scalar("SELECT Count(*) FROM finanzia"), "1");
    // The id 0 stands for no note. The call has to return false and must not match rows that
    // merely lack a document, such as the cash-book row above.
    EXPECT_FALSE(purchases::EliminaNotaCreditoFornitore(connection, 0));
    EXPECT_EQ(scalar("SELECT Count(*) FROM finanzia"), "1");
}

// A note made from a purchase invoice: its lines (not the stock-unload rows) copied with their accounts and the
// invoice's reference, the stock taken out once however often it is imported, the totals and instalments
// recomputed; a refund instalment paid stays paid through a later change of the lines.
TEST_F(SupplierCreditNotes, ANoteFromAPurchaseInvoiceWithImportaRighe) {
    opzioni.duplicaPrimaNota = true;
    // Each account gets a different number, so the account on a copied line shows which rule chose
    // it.
    opzioni.contoMerce = 1;
    opzioni.contoSpeseIncasso = 2;
    opzioni.contoSpeseTrasporto = 3;
    // This article has its own account for purchase credit notes, 9, which goes before the general
    // goods account 1.
    const long long conConto = insert("INSERT INTO prezziar (Codice, Giacenza, Annullato, "
                                      "ContabilitaContoNoteCreditoAcquisto_ID) VALUES ('A3', 20, false, 9)");
    const long long fattura = insert("INSERT INTO fattura (Carico, FattNota, NumeroCarico, Data, Fornitore_ID) VALUES "
                                     "(true, false, 'F88', #2/1/2025#, " + fornitore + ")");
    const std::string f = std::to_string(fattura);
    // Adds a row to the invoice, with the values in the order line number, quantity, unit value,
    // VAT rate, full price, kind, article, description and unload flag.
    const auto movimento = [&](const std::string& valori) {
        insert("INSERT INTO Movimenti (Fattura_ID, NumeroRiga, Um, ValoreUnitario, AliquotaIva, PrezzoCompleto, "
               "TipoRiga, Articolo_ID, Descrizione, Scarico) VALUES (" + f + ", " + valori + ")");
    };
    movimento("1, 2, 100, 22, 244, 'N', " + a + ", 'Lapide', false");
    movimento("2, 1, 10, 22, 12.2, 'S', Null, 'Incasso', false");
    movimento("3, 1, 20, 22, 24.4, 'T', Null, 'Trasporto', false");
    // The kind is compared with its case: a small "t" is not a transport line, so this row ends up
    // on the goods account.
    movimento("4, 1, 5, 22, 6.1, 't', Null, 'trasporto minuscolo', false");
    movimento("5, 4, 1, 22, 4.88, 'N', " + std::to_string(conConto) + ", 'Con conto', false");
    // A stock-unload row, marked by the last value. Copied by mistake it would add a sixth line
    // and take 3 more pieces out of stock.
    movimento("6, 3, 50, 22, 183, 'N', " + a + ", 'Scarico del magazzino', true");

    // Without a reference invoice on the note the import stops and asks for one.
    EXPECT_EQ(purchases::ImportaRigheDaFattura(connection, nota, opzioni).messaggio, purchases::kScegliFattura);
    ASSERT_TRUE(purchases::ScriviFatturaRiferimento(connection, nota, fattura));
    EXPECT_EQ(row("SELECT NCFattIDRif, NCFattNumRifCarico, NCFattDataRif FROM fattura WHERE Id = " + n),
              f + "|F88|01/02/2025");
    riga("1, 1, 0, 'A', Null");  // a line by hand stays
    // The second import has to replace the lines of the first. Adding them again would leave 11
    // lines instead of 6, and the stock at 6 instead of 8.
    for (int volta = 0; volta < 2; ++volta) {
        const auto e = purchases::ImportaRigheDaFattura(connection, nota, opzioni);
        EXPECT_EQ(e.messaggio, purchases::kImportazioneRiuscita);
        EXPECT_EQ(e.righe, 5);
    }
    EXPECT_EQ(scalar("SELECT Count(*) FROM NotaCreditoCaricoRighe WHERE NotaCredito_ID = " + n), "6");
    // The invoice line of 2 pieces is taken out once, 10 - 2 = 8, and for the other article 20 - 4
    // = 16.
    EXPECT_EQ(giacenza(), "8");
    EXPECT_EQ(scalar("SELECT Giacenza FROM prezziar WHERE Id = " + std::to_string(conConto)), "16");
    // An imported line is dated by the note's registration, 12 March, while a line added by hand
    // takes the note's date. The invoice is kept both as an id and as readable text in Note.
    EXPECT_EQ(row("SELECT Um, ValoreTotale, ContabilitaConti_ID, Fattura_ID, Data, Note FROM NotaCreditoCaricoRighe "
                  "WHERE Descrizione = 'Lapide'"),
              "2|244|1|" + f + "|12/03/2025| Fattura numero: F88 Data: 01/02/2025");
    // Collection costs and transport take their own accounts, and the article's account wins over
    // the general one.
    for (auto [descrizione, conto] : {std::pair{"Incasso", "2"}, {"Trasporto", "3"}, {"trasporto minuscolo", "1"},
                                      {"Con conto", "9"}})
        EXPECT_EQ(scalar(std::string("SELECT ContabilitaConti_ID FROM NotaCreditoCaricoRighe WHERE Descrizione = '") +
                         descrizione + "'"),
                  conto)
            << descrizione;
    // 200 + 10 + 20 + 5 + 4 + 1 = 240, VAT 22 % of 239 = 52,58
    EXPECT_EQ(row("SELECT TotImponibile, TotImposta, TotFattura FROM fattura WHERE Id = " + n), "240|52,58|292,58");
    EXPECT_NEAR(number("SELECT Sum(Importo) FROM FatturaScadenze WHERE Fattura_ID = " + n), 292.58, 1e-9);

    // the first refund is received; a later change of the lines keeps it paid with its amount
    const std::string pagata = scalar("SELECT Id FROM FatturaScadenze WHERE Numero = 1");
    // 292,58 / 3 gives a first instalment of 97,53. It is marked as paid directly in the table, to
    // check only what a later change of the lines does to it.
    connection.execute("UPDATE FatturaScadenze SET Pagato = true, DataPagamento = #4/10/2025# WHERE Id = " + pagata);
    purchases::RigaNotaCreditoFornitore r;
    r.id = std::stoll(scalar("SELECT IDX FROM NotaCreditoCaricoRighe WHERE Descrizione = 'Lapide'"));
    r.descrizione = "Lapide";
    // One piece less takes 100 off the net sum: 140, with VAT on 139 = 30,58, so 170,58 in all.
    // The paid 97,53 stays, and the two open instalments share the remaining 73,05.
    r.quantita = 1;
    r.valoreUnitario = 100;
    r.aliquotaIva = 22;
    purchases::SalvaRigaNotaCreditoFornitore(connection, r, true);
    EXPECT_EQ(giacenza(), "9");
    EXPECT_EQ(row("SELECT Pagato, Importo, DataPagamento FROM FatturaScadenze WHERE Id = " + pagata),
              "True|97,53|10/04/2025");
    EXPECT_NEAR(number("SELECT Sum(Importo) FROM FatturaScadenze WHERE Fattura_ID = " + n), 170.58, 1e-9);
    // The note's cash-book row follows the new total as well, although one instalment has already
    // been paid.
    EXPECT_EQ(scalar("SELECT Uscita FROM finanzia WHERE Tipo = '4' AND Fattura_ID = " + n), "170,58");

    // an invoice without lines says so and copies nothing
    const long long vuota = insert("INSERT INTO fattura (Carico, FattNota, NumeroCarico, Fornitore_ID) VALUES "
                                   "(true, false, 'F89', " + fornitore + ")");
    // The reference can be changed after an import; the next import then reads the new invoice.
    purchases::ScriviFatturaRiferimento(connection, nota, vuota);
    const auto e = purchases::ImportaRigheDaFattura(connection, nota, opzioni);
    EXPECT_EQ(e.righe, 0);
    EXPECT_EQ(e.messaggio, purchases::kFatturaSenzaRighe);
}

}  // namespace
