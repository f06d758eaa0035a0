// The contract rules on their own: the list's filter and the quick searches' condition, the closed state, the
// missing payments, and on an archive the numbers of contracts and receipts, the delete and the closed state.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "cemetery/contract_rules.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "support/archive_fixture.h"

namespace {

using cemetery::CasellaContratti;
using cemetery::CasellaRicerca;

// Each filled box gives one term, and the terms are joined with "and" in two spellings: filtro
// with bare field names and the date as typed, condizione with the table's name and the date month
// first. A box that is refused leaves both texts empty and is named in casella, with the reason in
// messaggio.
TEST(ContractFilter, EachBoxGivesItsConditionAndUserTextStaysOut) {
    // The expected casella defaults to Nessuna, so only the cases that are refused have to name a
    // box.
    struct Case {
        const char* what;
        cemetery::FiltroContratti f;
        std::string filtro, condizione, messaggio;
        CasellaContratti casella = CasellaContratti::Nessuna;
    };
    // 05/03/2024 is 5 March, hence #3/5/2024# in condizione. The upper date carries 23.59.59
    // because a bare date means midnight and would drop contracts dated later that day. The two
    // contracts of a deceased stand in brackets because "and" binds tighter than "or": without
    // them contract 9 would be listed whoever its customer is. A deceased in no contract replaces
    // all the other terms with an id that is meant to match nothing.
    const Case cases[] = {
        {"nothing", {}, "", ""},
        {"empty masks", {.dallaData = "__/__/____", .allaData = "  /  /    "}, "", ""},
        {"from date, as typed and month first",
         {.dallaData = "05/03/2024"}, "Data >= #05/03/2024#", "ContrattiTestata.Data >= #3/5/2024#"},
        {"to date takes in the whole day",
         {.allaData = "05/03/2024"}, "Data <= #05/03/2024 23.59.59#", "ContrattiTestata.Data <= #3/5/2024 23.59.59#"},
        {"two-digit year ignored without a word", {.dallaData = "05/03/24__"}, "", ""},
        {"no such day", {.dallaData = "31/02/2024"}, "", "", "Attenzione la data 31/02/2024 non è valida",
         CasellaContratti::DallaData},
        {"number", {.numero = " 12 "}, "Numero = 12", "ContrattiTestata.Numero = 12"},
        {"star is no number", {.numero = "*"}, "", ""},
        {"a condition typed as the number", {.numero = "1 or Numero > 0"}, "", "",
         "Attenzione il numero 1 or Numero > 0 non è valido", CasellaContratti::Numero},
        {"a quote typed as the number", {.numero = "1'); delete from ContrattiTestata; --"}, "", "",
         "Attenzione il numero 1'); delete from ContrattiTestata; -- non è valido", CasellaContratti::Numero},
        {"customer", {.cliente = 3}, "Cliente_ID = 3", "ContrattiTestata.Cliente_ID = 3"},
        {"deceased in no contract empties the list whatever the rest",
         {.dallaData = "01/01/2024", .numero = "4", .cliente = 3, .defunto = 8}, "id = -1",
         "ContrattiTestata.Id = -1"},
        {"deceased in one contract", {.defunto = 8, .contrattiDelDefunto = {5}}, "id = 5", "ContrattiTestata.Id = 5"},
        {"deceased in two contracts, with the customer",
         {.cliente = 3, .defunto = 8, .contrattiDelDefunto = {5, 9}}, "Cliente_ID = 3 and (id = 5 or id = 9)",
         "ContrattiTestata.Cliente_ID = 3 and (ContrattiTestata.Id = 5 or ContrattiTestata.Id = 9)"},
        {"every box, in order",
         {.dallaData = "01/01/2024", .allaData = "31/12/2024", .numero = "7", .cliente = 2},
         "Data >= #01/01/2024# and Data <= #31/12/2024 23.59.59# and Numero = 7 and Cliente_ID = 2",
         "ContrattiTestata.Data >= #1/1/2024# and ContrattiTestata.Data <= #12/31/2024 23.59.59# and "
         "ContrattiTestata.Numero = 7 and ContrattiTestata.Cliente_ID = 2"},
    };
    // Both spellings are checked in every case, since a change to one can leave the other behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const cemetery::CondizioniContratti r = cemetery::CondizioniDelFiltro(c.f);
        EXPECT_EQ(r.filtro, c.filtro);
        EXPECT_EQ(r.condizione, c.condizione);
        EXPECT_EQ(r.messaggio, c.messaggio);
        EXPECT_EQ(r.casella, c.casella);
    }
}

// On a box that cannot be read the statement is empty, so a caller has to look at messaggio before
// running sql.
TEST(QuickSearchStatement, BoxesThatCannotBeReadAreToldAndMakeNoStatement) {
    struct Case {
        cemetery::RicercaVeloce r;
        std::string messaggio;
        CasellaRicerca casella;
    };
    // The first year has a letter O in place of the zero. "1=1 " is four characters long, so a
    // check on length alone would let it into the statement; its message keeps the typed blank,
    // which is why two spaces stand before "non". The dates have the right shape but name no day
    // of the calendar.
    const Case cases[] = {
        {{.anno = "2O23"}, "Attenzione l'anno 2O23 non è valido", CasellaRicerca::Anno},
        {{.anno = "1=1 "}, "Attenzione l'anno 1=1  non è valido", CasellaRicerca::Anno},
        {{.dallaData = "30/02/2023"}, "Attenzione la data 30/02/2023 non è valida", CasellaRicerca::DallaData},
        {{.allaData = "99/99/9999"}, "Attenzione la data 99/99/9999 non è valida", CasellaRicerca::AllaData},
    };
    for (const Case& c : cases) {
        const cemetery::StatementRicerca s = cemetery::SqlRicercheVeloci(c.r);
        EXPECT_EQ(s.messaggio, c.messaggio);
        EXPECT_EQ(s.casella, c.casella);
        EXPECT_EQ(s.sql, "");
    }
    // A year of another length is no condition, as with an empty box.
    EXPECT_EQ(cemetery::SqlRicercheVeloci({.anno = "23"}).sql, cemetery::SqlRicercheVeloci({}).sql);
}

// A null state counts as open, so one row never marked is enough to keep a contract open. A
// contract without rows has nothing open and is therefore closed.
TEST(ContractClosedState, ClosedExactlyWhenNoRowIsOpen) {
    struct Case {
        std::vector<db::Value> righe;
        bool chiuso;
    } cases[] = {
        {{}, true},
        {{db::Value(true)}, true},
        {{db::Value(true), db::Value(true)}, true},
        {{db::Value(true), db::Value(false)}, false},
        {{db::Value(true), db::Value()}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(cemetery::ChiusoDaRighe(c.righe), c.chiuso) << c.righe.size();
}

// A customer is listed when the latest payment over all their contracts falls before the given
// year, or when there is none at all. The contract named is the one holding that latest payment;
// on equal dates, or with no payment, the highest number wins.
TEST(MissingPayments, TheLastPaymentOfAllRowsDecides) {
    using R = cemetery::RigaPagamento;
    const auto d = [](int y, int m, int g) { return std::optional(os::encodeDate(y, m, g)); };
    // Each entry is customer, contract number and payment date. For customer 1 the latest date is
    // 31/12/2025, in contract 4: before 2026, so the customer is listed with 4, and the unpaid row
    // changes nothing. Customer 2 has unpaid rows too, but the payment of 1 January 2026 settles
    // it.
    const std::vector<R> righe = {
        // 1: paid last on 31/12/2025 in contract 4, earlier in contract 2
        {1, 2, d(2024, 6, 1)}, {1, 4, d(2025, 12, 31)}, {1, 4, std::nullopt},
        // 2: paid on 1 January of this year, other rows unpaid
        {2, 5, d(2026, 1, 1)}, {2, 5, std::nullopt}, {2, 6, std::nullopt},
        // 3: contracts 7 and 9 without rows or payments
        {3, 7, std::nullopt}, {3, 9, std::nullopt},
        // 4: a payment dated next year counts as paid
        {4, 10, d(2027, 1, 15)},
        // 5: the same last date in two contracts names the higher one
        {5, 11, d(2020, 3, 3)}, {5, 12, d(2020, 3, 3)},
    };
    // Customers 2 and 4 are absent because their latest payments are not before 2026. The vectors
    // are compared in order, so the result has to come by ascending customer as well.
    const std::vector<cemetery::PagamentoMancante> expected = {
        {.cliente = 1, .ultimaDataPagamento = d(2025, 12, 31), .contrattoNumero = 4},
        {.cliente = 3, .ultimaDataPagamento = std::nullopt, .contrattoNumero = 9},
        {.cliente = 5, .ultimaDataPagamento = d(2020, 3, 3), .contrattoNumero = 12},
    };
    EXPECT_EQ(cemetery::PagamentiMancanti(righe, 2026), expected);
    EXPECT_TRUE(cemetery::PagamentiMancanti({}, 2026).empty());
}

// ---------------------------------------------------------------------------------------------------------------

class ContractArchive : public ::testing::Test {
protected:
    // Opens the connection on the test's own archive; the tests below add the customers, contracts
    // and rows they need.
    ContractArchive() {
        connection.connectionString = archive.connectionString();
        connection.open();
    }
    // With several rows in one statement the id returned is that of the last one.
    long long insert(const std::string& sql) {
        connection.execute(sql);
        return connection.lastInsertId();
    }
    // Gives the first field of the first row as text. No row and a null field both give empty
    // text, so a test that must tell them apart has to count the rows too.
    std::string scalar(const std::string& sql) {
        db::Query q(&connection);
        q.sql.setText(sql);
        q.open();
        return q.isEmpty() ? "" : q.fields(0).asString();
    }
    // Goes straight to the SQLite handle instead of through connection.execute. A failed ASSERT
    // here leaves only this helper, not the test that called it.
    void trigger(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(connection.handle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // A new contract numbered as the list numbers it, in its write transaction.
    long long nuovo() {
        // The number is read, used and registered before the one commit, so a header and its
        // registered number are stored together.
        db::Transaction t(connection);
        const long long numero = cemetery::ProssimoNumeroContratto(connection);
        insert("INSERT INTO ContrattiTestata (Numero, Storico) VALUES (" + std::to_string(numero) + ", false)");
        // What is registered outlives the header. With 7 deleted the highest number left in the
        // table is 6, and the table alone would give 7 a second time.
        cemetery::RegistraNumeroContratto(connection, numero);
        t.commit();
        return numero;
    }
    testing_support::ArchiveFixture archive;
    db::Connection connection;
};

// Each step takes away something the next number could be read from: the highest header, then the
// current contracts, then all headers. The sequence still goes on by one.
TEST_F(ContractArchive, ANumberIsNeverGivenTwiceNeitherAfterArchivingNorAfterDeleting) {
    EXPECT_EQ(nuovo(), 1);
    for (int i = 2; i <= 7; ++i) nuovo();
    // the highest deleted: its number stays taken
    connection.execute("DELETE FROM ContrattiTestata WHERE Numero = 7");
    EXPECT_EQ(nuovo(), 8);
    // every current contract archived
    connection.execute("UPDATE ContrattiTestata SET Storico = true");
    EXPECT_EQ(nuovo(), 9);
    // every contract deleted
    connection.execute("DELETE FROM ContrattiTestata");
    EXPECT_EQ(nuovo(), 10);
    // a number typed by hand above the sequence moves it on
    connection.execute("UPDATE ContrattiTestata SET Numero = 40");
    // The only header left, number 10, now bears 40. The table's highest is above the registered
    // 10, so the next number follows the table.
    EXPECT_EQ(nuovo(), 41);
}

// The next receipt number is the highest of the given year plus one, and a year without receipts
// starts at 1.
TEST_F(ContractArchive, ReceiptNumbersCountInTheReceiptsOwnYear) {
    // The literals are month first. Receipt 5 is dated on the evening of 31 December: a year
    // ending at that day's midnight would miss it and give 3 for 2026 instead of 6. Receipt 9
    // belongs to 2025, and counted across years it would push 2026 to 10.
    for (const char* r : {"1, #2/1/2026#", "2, #3/1/2026#", "5, #12/31/2026 18:30:00#", "9, #12/31/2025#"})
        insert(std::string("INSERT INTO ContrattiTestata (NumeroRicevuta, DataRicevuta) VALUES (") + r + ")");
    EXPECT_EQ(cemetery::ProssimoNumeroRicevuta(connection, 2026), 6);
    EXPECT_EQ(cemetery::ProssimoNumeroRicevuta(connection, 2025), 10);
    EXPECT_EQ(cemetery::ProssimoNumeroRicevuta(connection, 2024), 1);
    // a receipt dated last year is numbered in last year's sequence
    EXPECT_EQ(cemetery::AnnoRicevuta(db::Value(os::encodeDate(2025, 11, 3)), 2026), 2025);
    // Without a receipt date the year passed in is used.
    EXPECT_EQ(cemetery::AnnoRicevuta(db::Value(), 2026), 2026);
}

// One article with a stock of 10, a contract with three rows and a link to a deceased, and a
// second contract with a row on the same article, which shows whether a delete reaches too far.
// The base constructor has already opened the connection when these inserts run, and the headers
// go in first because the rows need their ids.
class ContractDelete : public ContractArchive {
protected:
    ContractDelete() {
        vite = insert("INSERT INTO prezziar (Descrizione, Giacenza) VALUES ('Lume', 10)");
        contratto = insert("INSERT INTO ContrattiTestata (Numero) VALUES (1)");
        altro = insert("INSERT INTO ContrattiTestata (Numero) VALUES (2)");
        defunto = insert("INSERT INTO Defunti (Cognome) VALUES ('Rossi')");
        const std::string c = std::to_string(contratto), v = std::to_string(vite);
        // an article row of 3, a free row, an article row without quantity
        riga = insert("INSERT INTO ContrattiRighe (Testata_ID, Articolo_ID, TipoRiga, Um) VALUES (" + c + ", " + v +
                      ", 'N', 3)");
        insert("INSERT INTO ContrattiRighe (Testata_ID, TipoRiga, Um) VALUES (" + c + ", 'A', 1)");
        insert("INSERT INTO ContrattiRighe (Testata_ID, Articolo_ID, TipoRiga) VALUES (" + c + ", " + v + ", 'N')");
        insert("INSERT INTO ContrattiDefunti (Testata_ID, Defunto_ID) VALUES (" + c + ", " + std::to_string(defunto) + ")");
        insert("INSERT INTO ContrattiRighe (Testata_ID, Articolo_ID, TipoRiga, Um) VALUES (" + std::to_string(altro) +
               ", " + v + ", 'N', 1)");
    }
    // Rows, links and header of the contract, and the article's stock.
    std::string state() {
        // The four counts make one text, "3 1 1 10" at the start, so a single comparison shows
        // whether any part of the contract or the stock has moved.
        const std::string c = std::to_string(contratto);
        return scalar("SELECT count(*) FROM ContrattiRighe WHERE Testata_ID = " + c) + " " +
               scalar("SELECT count(*) FROM ContrattiDefunti WHERE Testata_ID = " + c) + " " +
               scalar("SELECT count(*) FROM ContrattiTestata WHERE Id = " + c) + " " +
               scalar("SELECT Giacenza FROM prezziar WHERE Id = " + std::to_string(vite));
    }
    long long vite = 0, contratto = 0, altro = 0, defunto = 0, riga = 0;
};

// Only the article row with a quantity moves stock: 10 + 3 = 13. The free row has no article and
// the third row no quantity, so three rows are deleted but articoliMossi is 1.
TEST_F(ContractDelete, RowsAndLinksGoAndArticleRowsGiveTheirQuantityBack) {
    ASSERT_EQ(state(), "3 1 1 10");
    const cemetery::EliminazioneContratto e = cemetery::EliminaContratto(connection, contratto);
    EXPECT_TRUE(e.eliminato);
    EXPECT_EQ(e.righe, 3);
    EXPECT_EQ(e.articoliMossi, 1);
    EXPECT_EQ(state(), "0 0 0 13");
    // the other contract and the deceased stay
    EXPECT_EQ(scalar("SELECT count(*) FROM ContrattiRighe"), "1");
    EXPECT_EQ(scalar("SELECT count(*) FROM Defunti"), "1");
}

// A row can be tied to an invoice in four places, and each of them alone has to stop the delete.
// Every case therefore sets just one tie and removes it before the next.
TEST_F(ContractDelete, IsRefusedWhileAnInvoiceHoldsOneOfItsRows) {
    const long long fattura = insert("INSERT INTO fattura (Num, Carico, FattNota) VALUES (5, false, false)");
    const std::string f = std::to_string(fattura), r = std::to_string(riga), c = std::to_string(contratto);
    // set makes the tie and unset takes it away. A tie left behind would have the following case
    // refused for the wrong reason.
    struct Case {
        const char* what;
        std::string set, unset;
    } cases[] = {
        {"the row's invoice", "UPDATE ContrattiRighe SET Fatturato = true, Fattura_ID = " + f + " WHERE IDX = " + r,
         "UPDATE ContrattiRighe SET Fatturato = false, Fattura_ID = Null"},
        {"the invoice's link to the row",
         "INSERT INTO FatturaContrattiRighe (Fattura_ID, Riga_ID) VALUES (" + f + ", " + r + ")",
         "DELETE FROM FatturaContrattiRighe"},
        {"the invoice's link to the contract",
         "INSERT INTO FatturaContrattiRighe (Fattura_ID, Contratto_Id) VALUES (" + f + ", " + c + ")",
         "DELETE FROM FatturaContrattiRighe"},
        {"an invoice line copied from the row",
         "INSERT INTO fattdett (NumFatt, ContrattoRiga_ID) VALUES (" + f + ", " + r + ")", "DELETE FROM fattdett"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        connection.execute(k.set);
        const cemetery::EliminazioneContratto e = cemetery::EliminaContratto(connection, contratto);
        EXPECT_FALSE(e.eliminato);
        EXPECT_EQ(e.motivo, "Impossibile eliminare il Contratto: alcune righe risultano fatturate.");
        // A refusal changes nothing: the rows, the link, the header and the stock are as before.
        EXPECT_EQ(state(), "3 1 1 10");
        connection.execute(k.unset);
    }
    // billed and then un-billed (the invoice's line deleted): the row is free again
    connection.execute("UPDATE ContrattiRighe SET Fatturato = true, Fattura_ID = 0 WHERE IDX = " + r);
    // Fatturato is still true here, but Fattura_ID 0 names no invoice. The flag on its own does
    // not hold the contract.
    EXPECT_TRUE(cemetery::EliminaContratto(connection, contratto).eliminato);
}

// The delete is all or nothing, and the database's error reaches the caller.
TEST_F(ContractDelete, AFailureHalfWayLeavesEverythingAsItWas) {
    // the rows and the stock went before the links are refused
    trigger("CREATE TRIGGER rifiuta BEFORE DELETE ON ContrattiDefunti BEGIN SELECT RAISE(ABORT, 'rifiutata'); END");
    EXPECT_THROW(cemetery::EliminaContratto(connection, contratto), db::DatabaseError);
    // The transaction is already ended when the error arrives. One left open would draw the
    // caller's next writes into it.
    EXPECT_EQ(connection.transactionDepth(), 0);
    // The stock reads 10 again, not 13, so the quantity given back was undone along with the
    // deleted rows.
    EXPECT_EQ(state(), "3 1 1 10");
}

// The closed state is worked out from the rows in the database at each call, then both returned
// and written to the header. The header query is opened once and stays on the same contract while
// rows are added and changed behind it.
TEST_F(ContractArchive, TheClosedStateFollowsTheStoredRows) {
    const long long id = insert("INSERT INTO ContrattiTestata (Numero, Chiuso) VALUES (1, false)");
    const std::string c = std::to_string(id);
    db::Query testata(&connection);
    testata.sql.setText("select * from ContrattiTestata where Storico = false order by Data desc");
    testata.open();
    // without rows: closed
    EXPECT_TRUE(cemetery::AggiornaChiusuraContratto(testata));
    EXPECT_EQ(scalar("SELECT Chiuso FROM ContrattiTestata WHERE Id = " + c), "True");
    insert("INSERT INTO ContrattiRighe (Testata_ID, Chiuso) VALUES (" + c + ", true)");
    // One open row among two is enough to reopen the contract. Its id is kept so that it can be
    // closed below.
    const long long aperta = insert("INSERT INTO ContrattiRighe (Testata_ID, Chiuso) VALUES (" + c + ", false)");
    EXPECT_FALSE(cemetery::AggiornaChiusuraContratto(testata));
    EXPECT_EQ(scalar("SELECT Chiuso FROM ContrattiTestata WHERE Id = " + c), "False");
    connection.execute("UPDATE ContrattiRighe SET Chiuso = true WHERE IDX = " + std::to_string(aperta));
    EXPECT_TRUE(cemetery::AggiornaChiusuraContratto(testata));
    EXPECT_EQ(scalar("SELECT Chiuso FROM ContrattiTestata WHERE Id = " + c), "True");
}

// The run that the main window's "Pagamenti mancanti" makes, on two workstations.
TEST_F(ContractArchive, MissingPaymentsAreWrittenPerWorkstation) {
    // Ids come back as text, ready to be put into the next statement.
    const auto cliente = [this](const char* nome, bool annullato) {
        return std::to_string(insert(std::string("INSERT INTO Clienti (NominativoVisualizzato, Annullato) VALUES ('") +
                                     nome + "', " + (annullato ? "true" : "false") + ")"));
    };
    const std::string bianchi = cliente("Bianchi", false), rossi = cliente("Rossi", false),
                      verdi = cliente("Verdi", false), neri = cliente("Neri", true), gialli = cliente("Gialli", false);
    const auto contratto = [this](const std::string& c, int numero, bool chiuso) {
        return std::to_string(insert("INSERT INTO ContrattiTestata (Numero, Cliente_ID, Chiuso) VALUES (" +
                                     std::to_string(numero) + ", " + c + ", " + (chiuso ? "true" : "false") + ")"));
    };
    // pagata goes into the statement as it stands, so it is either a date literal between # signs
    // or Null.
    const auto riga = [this](const std::string& t, const char* pagata, bool chiusa) {
        insert("INSERT INTO ContrattiRighe (Testata_ID, DataPagamento, Chiuso) VALUES (" + t + ", " + pagata + ", " +
               (chiusa ? "true" : "false") + ")");
    };
    // Bianchi paid last on 31/12/2025 (a closed row of a closed contract: it counts all the same)
    riga(contratto(bianchi, 3, true), "#12/31/2025#", true);
    // Rossi paid on 1 January, another row unpaid
    const std::string r = contratto(rossi, 4, false);
    riga(r, "#1/1/2026#", false);
    riga(r, "Null", false);
    // Verdi has a contract without rows; Neri is cancelled; Gialli has no contract
    contratto(verdi, 5, false);
    riga(contratto(neri, 6, false), "Null", false);
    // An earlier result for both workstations. Gialli has no contract, so the new run cannot write
    // this customer again: on PC1 the row has to go, on PC2 it has to stay.
    connection.execute("INSERT INTO TempPagamentiMancanti (Cliente_ID, NomeComputer) VALUES (" + gialli +
                       ", 'PC1'), (" + gialli + ", 'PC2')");

    // The two are Bianchi, last paid in 2025, and Verdi, never paid. Rossi's payment on 1 January
    // 2026 is enough despite the unpaid row, and Neri is left out as cancelled although the
    // contract is unpaid.
    EXPECT_EQ(cemetery::RegistraPagamentiMancanti(connection, "PC1", 2026), 2);
    // Sorted by name, so the comparison does not depend on the order in which the rows were
    // written.
    const auto righe = [this](const char* pc) {
        db::Query q(&connection);
        q.sql.setText(std::string("SELECT Clienti.NominativoVisualizzato, UltimaDataPagamento, ContrattoNumero FROM "
                                  "TempPagamentiMancanti INNER JOIN Clienti ON TempPagamentiMancanti.Cliente_ID = "
                                  "Clienti.Id WHERE NomeComputer = '") + pc + "' ORDER BY Clienti.NominativoVisualizzato");
        std::vector<std::string> out;
        for (q.open(); !q.eof(); q.next())
            out.push_back(q.fields(0).asString() + "|" + q.fields(1).asString() + "|" + q.fields(2).asString());
        return out;
    };
    // Verdi's date is empty because nothing was ever paid, yet the contract is still named.
    EXPECT_EQ(righe("PC1"), (std::vector<std::string>{"Bianchi|31/12/2025|3", "Verdi||5"}));
    // the other workstation's rows are left alone
    EXPECT_EQ(righe("PC2"), (std::vector<std::string>{"Gialli||"}));
    // everyone paid this year: nothing written, and the earlier result gone
    connection.execute("UPDATE ContrattiRighe SET DataPagamento = #3/3/2026#");
    // The update above reaches only rows that exist. Verdi's contract has none, so a paid row is
    // added for it.
    connection.execute("INSERT INTO ContrattiRighe (Testata_ID, DataPagamento) VALUES ((SELECT Id FROM "
                       "ContrattiTestata WHERE Numero = 5), #3/3/2026#)");
    // The result counts the rows written, not those removed: it is 0 although the two earlier rows
    // go.
    EXPECT_EQ(cemetery::RegistraPagamentiMancanti(connection, "PC1", 2026), 0);
    EXPECT_TRUE(righe("PC1").empty());
}

// The run stops half way: the workstation's earlier result stays whole.
TEST_F(ContractArchive, MissingPaymentsAreWrittenInOneGo) {
    // Neither customer has a payment, so both belong in the new result and the run has to write
    // two rows.
    const std::string c = std::to_string(insert("INSERT INTO Clienti (NominativoVisualizzato, Annullato) VALUES ('A', false)"));
    const std::string d = std::to_string(insert("INSERT INTO Clienti (NominativoVisualizzato, Annullato) VALUES ('B', false)"));
    insert("INSERT INTO ContrattiTestata (Numero, Cliente_ID) VALUES (1, " + c + "), (2, " + d + ")");
    connection.execute("INSERT INTO TempPagamentiMancanti (Cliente_ID, NomeComputer) VALUES (" + c + ", 'PC1')");
    // Only the second customer's row is refused, so the failure can come after the old result was
    // removed and the first customer's row written.
    trigger("CREATE TRIGGER rifiuta BEFORE INSERT ON TempPagamentiMancanti WHEN NEW.Cliente_ID = " + d +
            " BEGIN SELECT RAISE(ABORT, 'rifiutata'); END");
    EXPECT_THROW(cemetery::RegistraPagamentiMancanti(connection, "PC1", 2026), db::DatabaseError);
    EXPECT_EQ(connection.transactionDepth(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM TempPagamentiMancanti WHERE NomeComputer = 'PC1'"), "1");
    // The count alone would not tell the old row from a new one for the same customer. The old row
    // was stored without a contract number, while a new one would hold 1.
    EXPECT_EQ(scalar("SELECT ContrattoNumero FROM TempPagamentiMancanti WHERE NomeComputer = 'PC1'"), "");
}

}  // namespace
