/*
 * Holds the sales table declarations against the Jet statements that read and change those tables.
 * The first test fills a bare registry; the SalesArchive tests build a SQLite archive from the
 * same declarations and ask it to prepare each statement, so a column missing from a declaration
 * shows up as an error text. The SalesIndexes tests add the index declarations, insert invoices,
 * gather statistics and then read SQLite's query plans. Each test gets a new fixture with its own
 * archive object, so no test needs another to have run before it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

#include "platform/db/jet_sql.h"
#include "platform/db/schema.h"
#include "sales/tables.h"
#include "support/declared_archive.h"

namespace {

// The registry test compares these names letter for letter, so their case must match the
// declarations. The SQL further down may write Fattura or Fattdett, because SQLite ignores case in
// table and column names. A table added to the sales declarations has to be added here too.
const std::set<std::string> kTables = {"fattura", "fattdett", "NotaCreditoRighe", "FatturaScadenze",
                                       "TempFatturaScadenzeCumulativo", "SerieFatturazione", "FatturaPreventiviRighe",
                                       "FatturaContrattiRighe", "FatturaContiRighe",
                                       "PreventiTestata", "PreventiRighe", "OrdiniClientiTestata", "OrdiniClientiRighe",
                                       "Ddt", "DDTRighe", "TotaliCo", "Conti"};

TEST(SalesTables, RegisterEveryTable) {
    db::SchemaRegistry r;
    // A failure to declare ends the test here, since a half-filled registry would only give a
    // misleading list of names below.
    ASSERT_NO_THROW(sales::declareTables(r));
    // Collecting into a set makes the comparison independent of the order in which the tables are
    // declared.
    std::set<std::string> names;
    for (const auto& t : r.tables()) names.insert(t.name);
    EXPECT_EQ(names, kTables);
}

// A new archive of the sales tables, with the few columns of other tables that their statements join, on a raw
// handle.
class SalesArchive : public ::testing::Test {
protected:
    // These five tables carry just a key and the one column that the joins below read, for example
    // Bank.Iban or Iva.Pa_Natura_Codice. A new statement that reads another of their columns needs
    // that column here, or it fails for a reason unrelated to the sales tables.
    testing_support::DeclaredArchive archive{sales::declareTables,
                                             {db::TableDef("Clienti").counter("Id").text("NominativoDocumenti"),
                                              db::TableDef("Fornitor").counter("Id").text("Fornitore"),
                                              db::TableDef("ModPagamento").counter("Id").text("Descrizione"),
                                              db::TableDef("Bank").counter("ID").text("Iban"),
                                              db::TableDef("Iva").counter("ID").text("Pa_Natura_Codice")}};
};

TEST_F(SalesArchive, HoldsEveryTable) {
    // An empty string from preparesJet means that the statement was accepted; any other text is
    // printed as the failure, together with the table name.
    for (const auto& name : kTables)
        EXPECT_EQ(archive.preparesJet("select * from " + name), "") << name;
}

// What counts is whether the names resolve, not which rows come back: the archive is given no rows
// here, and keys such as 3, 4 or 9 are arbitrary. The text stays in the Jet dialect on purpose.
// SQLite does not accept TOP 1, delete * or #01/01/2024# as they stand, so a statement passes only
// if its translation works as well as its columns. When a statement of the program gains a column,
// its copy here has to change with it.
TEST_F(SalesArchive, StatementsFindTheirColumns) {
    const char* statements[] = {
        // due-date list
        "SELECT FatturaScadenze.Id, FatturaScadenze.Numero, FatturaScadenze.DataScadenza, FatturaScadenze.Operazione,"
        " FatturaScadenze.DataPagamento, FatturaScadenze.Dettagli, Fornitor.Fornitore, Clienti.NominativoDocumenti as"
        " Cliente, ModPagamento.Descrizione AS ModalitaPagamento, FatturaScadenze.Tipo, FatturaScadenze.Importo,"
        " FatturaScadenze.Note, FatturaScadenze.Pagato, Bank.Iban, fattura.Data AS DataFattura, fattura.Num AS"
        " NumeroFattura, fattura.SerieFatturazione FROM ((((FatturaScadenze LEFT JOIN Fornitor ON"
        " FatturaScadenze.Fornitore_id = Fornitor.Id) LEFT JOIN Clienti ON FatturaScadenze.Cliente_id = Clienti.Id)"
        " LEFT JOIN ModPagamento ON FatturaScadenze.ModPagamento_Id = ModPagamento.id) LEFT JOIN Bank ON"
        " FatturaScadenze.Banca_ID = Bank.Id) LEFT JOIN fattura ON FatturaScadenze.Fattura_ID = fattura.ID where"
        " FatturaScadenze.DataPagamento is Null and (FatturaScadenze.Tipo<>'C' and FatturaScadenze.Tipo<>'B') order by"
        " FatturaScadenze.DataScadenza,FatturaScadenze.Numero",
        // cumulative payment
        "SELECT FatturaScadenze.*, fattura.Data as DataFattura, fattura.Num as NumeroFattura,"
        " fattura.DataRegistrazione as FatturaDataRegistrazione, fattura.ProgressivoCarico as FatturaProgressivoCarico"
        " FROM FatturaScadenze INNER JOIN fattura ON FatturaScadenze.Fattura_ID = fattura.ID Where"
        " Fattura.Fornitore_id = 4 AND FatturaScadenze.Pagato=False AND fattura.FattNota=False AND fattura.Carico=True"
        " ORDER BY FatturaScadenze.DataScadenza",
        "select FatturaScadenze.Importo, FatturaScadenze.Operazione, FatturaScadenze.DataScadenza,"
        " TempFatturaScadenzeCumulativo.NomeComputer, TempFatturaScadenzeCumulativo.Scadenza_Id,"
        " TempFatturaScadenzeCumulativo.id FROM TempFatturaScadenzeCumulativo INNER JOIN FatturaScadenze ON"
        " TempFatturaScadenzeCumulativo.Scadenza_Id = FatturaScadenze.Id where"
        " TempFatturaScadenzeCumulativo.NomeComputer ='PC1'",
        "update FatturaScadenze set TemporaneaSelezionata=false where Cliente_id=3",
        "UPDATE FatturaScadenze SET Pagato = true where Pagato = false and DataPagamento Is Not Null",
        "delete * FROM FatturaScadenze where Fattura_ID =9",
        // invoices: last price, numbering, date order, search, reference of a credit note
        "SELECT TOP 1 fattdett.Sconto,fattdett.ValoreUnitario, fattura.Data, fattura.Num FROM fattdett INNER JOIN"
        " fattura ON fattdett.NumFatt = fattura.ID WHERE (((fattura.FattNota)=false) AND ((fattura.Carico)=False)) and"
        " fattura.Cliente_ID=3 and fattura.ID<>9 and fattdett.Articolo_ID=5 ORDER BY fattura.Data DESC",
        "SELECT top 1 Num from fattura where Storico = false and Carico = false and NonNumerare=false and"
        " SerieFatturazione = 'B' and FattNota = false  order by num desc",
        "SELECT max(DatiTrasmissione_NumeroInterno) as Nume from fattura",
        "SELECT top 1 Num,Data FROM fattura where Data>#01/01/2000# and Carico=false and Num < 5 and Year(Data)=2024"
        " and SerieFatturazione = 'B' and FattNota = false ORDER BY Num desc",
        "SELECT ID, Data, Num as Numero, SerieFatturazione,TotFattura as TotaleFattura  FROM fattura WHERE"
        " FattNota=False AND Carico=false AND fattura.Cliente_ID =3 order by Data, Num",
        "SELECT * FROM Fattura Where Carico = true and  FattNota = false and Storico = false Order by"
        " ProgressivoCarico, DataRegistrazione,Data",
        "UPDATE fattura INNER JOIN Clienti ON fattura.Cliente_ID = Clienti.Id SET"
        " fattura.DatiTrasmissione_FormatoTrasmissione='FPA12' where Clienti.Id=3",
        // deleting an invoice releases its vouchers and quotes
        "UPDATE FatturaContiRighe INNER JOIN TotaliCo ON FatturaContiRighe.Conto_ID = TotaliCo.ID SET"
        " TotaliCo.Fatturato = False where FatturaContiRighe.Fattura_ID = 9",
        "UPDATE FatturaPreventiviRighe INNER JOIN PreventiTestata ON FatturaPreventiviRighe.Preventivo_Id ="
        " PreventiTestata.ID SET PreventiTestata.Fatturato = False where FatturaPreventiviRighe.Fattura_ID = 9",
        "select * from FatturaContrattiRighe where Fattura_ID = 9 order by Data,NumeroRiga",
        "select * from FatturaPreventiviRighe where Fattura_ID = 9 order by Data",
        // electronic invoice: VAT summary of a document
        "SELECT DISTINCT NotaCreditoRighe.AliquotaIva, Iva.Pa_Natura_Codice, Iva.Id as Iva_Id  FROM NotaCreditoRighe"
        " INNER JOIN Iva ON NotaCreditoRighe.Iva_Id = Iva.ID where NotaCreditoRighe.NotaCredito_ID =9 Order by"
        " AliquotaIva",
        // accounting of sales lines
        "SELECT fattdett.Um, fattdett.ValoreUnitario, fattdett.Sconto, fattdett.AliquotaIva,"
        " fattdett.Iva_ID,fattdett.Descrizione,fattura.Data,fattura.Num,fattura.SerieFatturazione FROM fattdett INNER"
        " JOIN fattura ON fattdett.NumFatt = fattura.ID where fattura.Data >=#01/01/2024# and"
        " fattdett.ContabilitaConti_ID=4 and fattura.Carico = false and FattNota = false and"
        " fattura.ScissionePagamenti=0",
        "SELECT ((NotaCreditoRighe.Um * NotaCreditoRighe.ValoreUnitario)  -  (((NotaCreditoRighe.Um *"
        " NotaCreditoRighe.ValoreUnitario) /100) * NotaCreditoRighe.Sconto)) as TotaleImponibile, fattura.Data,"
        " fattura.Num, fattura.SerieFatturazione, NotaCreditoRighe.ValoreTotale FROM NotaCreditoRighe INNER JOIN"
        " fattura ON NotaCreditoRighe.NotaCredito_ID = fattura.ID where fattura.Data >=#01/01/2024# and"
        " fattura.Data<=#12/31/2024# and NotaCreditoRighe.ContabilitaConti_ID = 4",
        "SELECT Um FROM Fattdett WHERE IDX =7",
        "SELECT Um FROM NotaCreditoRighe WHERE IDX =7",
        // other sales documents
        "SELECT PreventiTestata.Id, 'N° ' & [Numero]  & ' Data: ' & [Data] as Scelta,Numero,Data,Cliente_Id FROM"
        " PreventiTestata Where Fatturato = false and Cliente_ID = 3",
        "select * from PreventiRighe where Prev_ID = 4 order by NumeroRiga",
        "SELECT max(numero) as cont  from OrdiniClientiTestata where Storico = false",
        "select * from OrdiniClientiRighe where Ordine_ID = 4 order by NumeroRiga",
        "SELECT top 1 Numero,Data FROM Ddt where Data>#01/01/2000# and Numero < 5 and Year(Data)=2024 and"
        " SerieFatturazione = 'B' ORDER BY Numero desc",
        "SELECT Um,ValoreUnitario, Sconto,AliquotaIva,ValoreTotale FROM DDTRighe Where DDTRighe.DDT_ID = 4",
        "SELECT Um FROM DDTRighe WHERE ID =7",
        "UPDATE Ddt INNER JOIN Clienti ON Ddt.Cliente_ID = Clienti.Id SET Ddt.Cliente ="
        " [Clienti].[NominativoDocumenti] where Clienti.Id=3",
        "UPDATE Ddt SET Storico = true where Storico = false and Data < #01/01/2026#",
        "SELECT max(numero) as cont  from TotaliCo where Storico = false",
        "select * from Conti where Testata_ID = 4 order by NumeroRiga",
        "SELECT Um FROM Conti WHERE IDX =7",
    };
    // EXPECT rather than ASSERT lets the loop go on after a failure, so one run lists every
    // statement that does not prepare, each with its Jet text.
    for (const char* jet : statements) EXPECT_EQ(archive.preparesJet(jet), "") << jet;
}

// The data module filters these queries with "Annullato = false" at every activation of the main window.
TEST_F(SalesArchive, StandardFilterFindsAnnullato) {
    // Six tables of kTables are left out: the two of customer orders, the three that tie invoices
    // to quotes, contracts and vouchers, and TempFatturaScadenzeCumulativo. Nothing here requires
    // an Annullato column of them.
    for (const char* table : {"fattura", "fattdett", "NotaCreditoRighe", "FatturaScadenze", "SerieFatturazione",
                              "PreventiTestata", "PreventiRighe", "Ddt", "DDTRighe", "TotaliCo", "Conti"})
        EXPECT_EQ(archive.preparesJet(std::string("select * from ") + table + " where Annullato = false"), "") << table;
}

// The editors show the second field of their lines query as memo text: that field is the description.
TEST_F(SalesArchive, DescriptionIsTheSecondFieldOfTheLines) {
    // Position matters here, not just presence: a column declared between the first one and
    // Descrizione would push the description to index 2 and fail this test, although every
    // statement above would still prepare.
    for (const char* table : {"fattdett", "NotaCreditoRighe", "PreventiRighe"}) {
        const std::vector<std::string> columns = archive.columnNames(table);
        // Must stop the test, because columns[1] on a shorter list would read past the end of the
        // vector.
        ASSERT_GE(columns.size(), 2u) << table;
        EXPECT_EQ(columns[1], "Descrizione") << table;
    }
}

// The tables with their indexes, on an archive of invoices and a few credit notes whose statistics were counted.
class SalesIndexes : public ::testing::Test {
protected:
    // The archive takes a single declaring function, so this one joins the two steps. The tables
    // go first because the indexes are built on their columns. It is static so that it can be
    // handed over while the fixture is still being constructed.
    static void declare(db::SchemaRegistry& schema) {
        sales::declareTables(schema);
        sales::declareIndexes(schema);
    }
    // No tables from outside the sales declarations are added, so the statements of these tests
    // have to stay within the sales tables.
    testing_support::DeclaredArchive archive{declare};

    // SQLite's plan of a statement, one line per step.
    std::string plan(const std::string& sql) const {
        // If the statement does not prepare, st stays null: the step then returns an error code
        // instead of a row, finalizing null does nothing, and the result is an empty string next
        // to the failure already recorded.
        sqlite3_stmt* st = nullptr;
        // ASSERT cannot be used in a function that returns a value, hence EXPECT.
        EXPECT_EQ(sqlite3_prepare_v2(archive.handle(), ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr), SQLITE_OK)
            << sqlite3_errmsg(archive.handle());
        // Column 3 of EXPLAIN QUERY PLAN holds the readable text of a step; the columns before it
        // are numbers that link the steps into a tree.
        std::string out;
        while (sqlite3_step(st) == SQLITE_ROW) out += reinterpret_cast<const char*>(sqlite3_column_text(st, 3)) + std::string("\n");
        sqlite3_finalize(st);
        return out;
    }
    // Joins the first column of the rows as integers, in the order SQLite returns them, so that
    // one comparison checks both which rows came and their order: keys 6003 and 6004 give
    // "6003,6004", and no row gives an empty string.
    std::string firstColumn(const std::string& sql) const {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(archive.handle(), sql.c_str(), -1, &st, nullptr), SQLITE_OK);
        std::string out;
        while (sqlite3_step(st) == SQLITE_ROW) out += (out.empty() ? "" : ",") + std::to_string(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        return out;
    }
};

// The customers' current credit notes are read by key through their own index, not by walking every invoice in
// key order until the first page is full (a few notes among thousands of invoices, the last ones); the invoice
// list keeps its index.
TEST_F(SalesIndexes, TheCurrentCreditNotesOfCustomersAreReadThroughTheirIndex) {
    // Of the 6000 invoices 2000 are Storico, 1500 are Carico and 500 are both, which leaves 3000
    // current customer invoices and no credit note. A walk in key order would therefore pass all
    // 6000 before it met the first note.
    ASSERT_EQ(archive.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
                           "INSERT INTO fattura (ID, Num, Storico, Carico, FattNota, Annullato) "
                           "SELECT i, i, i % 3 = 0, i % 4 = 0, 0, 0 FROM n"),
              "");
    // Current customer notes 6001, 6003, 6004; a past one, a supplier's, and one of each kind's other flags.
    ASSERT_EQ(archive.exec("INSERT INTO fattura (ID, Num, Storico, Carico, FattNota, Annullato) VALUES "
                           "(6001, 1, 0, 0, 1, 0), (6002, 2, 1, 0, 1, 0), (6003, 3, 0, 0, 1, 1), (6004, 4, 0, 0, 1, 0), "
                           "(6005, 5, 0, 1, 1, 0); ANALYZE"),
              "");
    // Only the Jet part goes through the translation; the ORDER BY on rowid and the LIMIT are
    // added afterwards, in SQLite's own syntax. The statement does not test Annullato, so note
    // 6003 is expected although it is cancelled.
    const std::string notes =
        db::translateJet("select * from Fattura where storico = false and FattNota = true and Carico = false");
    const std::string index = "USING INDEX fattura.NoteCreditoClienti.ID";
    // The first statement reads from the start, the second goes on after key 6001, as a following
    // page would. Both have to use the index, with the key condition and without it.
    for (const auto& [sql, rows] : {std::pair{notes + " ORDER BY Fattura.rowid LIMIT 65", "6001,6003,6004"},
                                    std::pair{notes + " AND Fattura.rowid > 6001 ORDER BY Fattura.rowid LIMIT 65", "6003,6004"}}) {
        EXPECT_EQ(firstColumn(sql), rows) << sql;
        const std::string steps = plan(sql);
        EXPECT_NE(steps.find(index), std::string::npos) << sql << "\n" << steps;
        // SQLite reports a separate sort as a TEMP B-TREE step. Its absence shows that the index
        // already delivers the notes in key order, so the LIMIT can stop early without collecting
        // and sorting them first.
        EXPECT_EQ(steps.find("TEMP B-TREE"), std::string::npos) << sql << "\n" << steps;
    }
    const std::string count = "SELECT count(*) FROM (" + notes + ")";
    EXPECT_EQ(firstColumn(count), "3");
    // A plan without SCAN reaches the notes by a search. The index name is not checked here, since
    // a count may be answered from the index alone and SQLite words that step differently.
    EXPECT_EQ(plan(count).find("SCAN"), std::string::npos) << plan(count);
    // The translated text has to end with its ORDER BY, because the check below appends a second
    // sort key to it. The rowid settles equal numbers, and an SQLite index stores it after its own
    // columns, so with the three flags fixed the index can supply the whole order.
    const std::string list = db::translateJet(
        "select * from fattura where Storico = false and Carico = false and FattNota = false order by num");
    EXPECT_NE(plan(list + ", fattura.rowid LIMIT 65").find("SEARCH fattura USING INDEX fattura.Storico.Carico.FattNota.Num"),
              std::string::npos)
        << plan(list);
}

}  // namespace
