/*
 * Builds a new archive from the accounting table declarations for each test and asks whether the
 * program's own statements can be prepared against it. The statements are kept in their Jet
 * wording, so the translation is tried together with the table and column names. An empty string
 * from the archive means success; any other text is the failure and is printed beside the
 * statement. Most tests need no rows, because only the names matter; the last one inserts two to
 * check a default value. When a statement or a declared table changes, the copies and lists here
 * have to change with it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "accounting/tables.h"
#include "platform/db/jet_sql.h"
#include "support/declared_archive.h"

namespace {

// A new archive of this folder's tables, opened raw, with the registries that the statements below join
// standing in with the columns they read.
class AccountingTables : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sql : {"CREATE TABLE Iva (ID INTEGER PRIMARY KEY, Descrizione, Pa_Natura_Codice)",
                                "CREATE TABLE Clienti (Id INTEGER PRIMARY KEY, NominativoDocumenti)",
                                "CREATE TABLE Fornitor (Id INTEGER PRIMARY KEY, Fornitore)",
                                "CREATE TABLE ModPagamento (id INTEGER PRIMARY KEY, Descrizione)",
                                "CREATE TABLE Bank (Id INTEGER PRIMARY KEY, Banca, Iban)"})
            ASSERT_EQ(archive.exec(sql), "") << sql;
    }
    // Takes Jet text, translates it and gives the single value back as a string, which is why
    // callers compare with "1" and not with a number. Statements passed to archive.exec in this
    // fixture are written in the archive's own dialect instead.
    std::string scalar(const std::string& jet) { return archive.scalar(db::translateJet(jet)); }

    // The archive is a member, and the test framework builds a new fixture object for each test,
    // so rows inserted by one test are not seen by another.
    testing_support::DeclaredArchive archive{accounting::declareTables};
};

// The two checks complete each other: the count fails when a table is declared but not listed
// here, the names fail when a listed one is missing or renamed.
TEST_F(AccountingTables, ArchiveHoldsEveryDeclaredTable) {
    const std::string tables[] = {"finanzia",
                                  "TipologiaPrimaNota",
                                  "TipologiaContabilitaCorrispettivi",
                                  "ContabilitaClassi",
                                  "ContabilitaRaggruppamenti",
                                  "ContabilitaConti",
                                  "TempContabilitaConto",
                                  "tempStoriaContabilitaTestata",
                                  "tempStoriaContabilitaRighe",
                                  "ContabilitaChiusuraIvaTrimestre",
                                  "ContabilitaChiusuraIvaMensile",
                                  "ContabilitaChiusuraIvaTrimestreRighe",
                                  "ContabilitaChiusuraIvaMensileRighe",
                                  "ContabilitaChiusuraIvaTrimestreRigheNonSoggetta",
                                  "ContabilitaChiusuraIvaMensileRigheNonSoggetta",
                                  "ContabilitaTrimestri",
                                  "Mesi",
                                  "TempContabilitaRegistroAcquisti",
                                  "TempContabilitaRegistroAcquistiTrimestre",
                                  "TempContabilitaRegistroVendite",
                                  "TempContabilitaRegistroVenditeTrimestre",
                                  "TempBilancio"};
    // The count is taken from the declared schema and not from the names in the archive, since
    // SetUp has added five tables that are not declared there.
    EXPECT_EQ(archive.schema().tables().size(), std::size(tables));
    const std::set<std::string> names = archive.tableNames();
    // A std::set compares letter by letter, so the spelling must match in upper and lower case
    // too, for example the small t of tempStoriaContabilitaTestata.
    for (const std::string& t : tables) EXPECT_EQ(names.count(t), 1u) << t;
}

// Statements of the cash book, the chart of accounts and the account situation and history.
TEST_F(AccountingTables, StatementsFindTheirColumns) {
    // The texts keep the habits of Jet that the translation has to cope with: "top 1", "delete *",
    // dates between # signs with the month first, times written with points, true and false, and
    // nested joins in brackets. Some spell TempStoriaContabilitaRighe with a capital T though the
    // table is declared with a small one, so they also rely on names being matched without regard
    // to case.
    const char* statements[] = {
        "select top 1 * from finanzia where storico = false order by Data desc, Operazione",
        "SELECT finanzia.Data, finanzia.Operazione, Fornitor.Fornitore, Clienti.NominativoDocumenti as Cliente, "
        "finanzia.Entrata, finanzia.Uscita, finanzia.Note, finanzia.ID, ModPagamento.Descrizione AS ModPagamento, "
        "finanzia.Tipologia_ID, finanzia.Tipo, Bank.Id AS IdeBanca, Bank.Banca, Bank.Iban, "
        "TipologiaPrimaNota.Descrizione AS Tipologia, finanzia.Fattura_ID, finanzia.Reparto FROM ((((finanzia LEFT "
        "JOIN Clienti ON finanzia.Cliente_id=Clienti.Id) LEFT JOIN Fornitor ON finanzia.Fornitore_id=Fornitor.Id) LEFT "
        "JOIN ModPagamento ON finanzia.ModPagamento_Id=ModPagamento.id) LEFT JOIN Bank ON finanzia.Banca_ID=Bank.Id) "
        "LEFT JOIN TipologiaPrimaNota ON finanzia.Tipologia_ID=TipologiaPrimaNota.Id  where finanzia.storico = false "
        "and finanzia.data >=#01/01/2026# order by finanzia.Data desc, finanzia.Operazione",
        "SELECT SUM(Uscita) as Uscite  from finanzia where data < #3/1/2025# and Banca_ID=2",
        "SELECT * FROM finanzia where Corrispettivi=true and Data >= #1/1/2025# and  Data <=#3/31/2025 23.59.59#",
        "SELECT Entrata,Data,Operazione FROM finanzia  where Entrata>0 and Data >= #1/1/2025# and Data <=#12/31/2025 "
        "23.59.59# and ContabilitaConti_ID=4 order by Data",
        "Select * from finanzia where FatturaScadenze_Id = 9 and Iva_Id > 0 and AliquotaIva > 0",
        "UPDATE finanzia SET Storico = true where Storico = false and Data < #01/01/2026#",
        "SELECT * from TipologiaContabilitaCorrispettivi",
        "SELECT ContabilitaClassi.Descrizione as Classe, ContabilitaRaggruppamenti.Descrizione as Raggruppamento, "
        "ContabilitaConti.Descrizione as Conto, ContabilitaConti.ID  FROM ContabilitaConti LEFT JOIN "
        "(ContabilitaRaggruppamenti LEFT JOIN ContabilitaClassi ON ContabilitaRaggruppamenti.Classe_ID = "
        "ContabilitaClassi.Id) ON ContabilitaConti.Raggruppamento_ID = ContabilitaRaggruppamenti.Id order by "
        "ContabilitaClassi.Descrizione, ContabilitaRaggruppamenti.Descrizione, ContabilitaConti.Descrizione",
        "delete * from ContabilitaConti WHERE Raggruppamento_ID = 5",
        "SELECT * from TempContabilitaConto where NomeComputer='PC'",
        "SELECT TempContabilitaConto.DescrizioneData, ContabilitaConti.Descrizione AS Conto, "
        "ContabilitaRaggruppamenti.Descrizione AS Raggruppamento, ContabilitaClassi.Descrizione AS Classe, "
        "ContabilitaClassi.Id AS IdeClasse, TempContabilitaConto.TotaleImponibile, TempContabilitaConto.Descrizione, "
        "TempContabilitaConto.Tipologia, TempContabilitaConto.NumeroDocumento, TempContabilitaConto.SerieFatturazione, "
        "TempContabilitaConto.DataDocumento, TempContabilitaConto.DataRegistrazione, "
        "TempContabilitaConto.ProgressivoCarico, TempContabilitaConto.DescrizioneTipologia FROM ((TempContabilitaConto "
        "LEFT JOIN ContabilitaConti ON TempContabilitaConto.ContabilitaConti_ID = ContabilitaConti.ID) LEFT JOIN "
        "ContabilitaRaggruppamenti ON ContabilitaConti.Raggruppamento_ID = ContabilitaRaggruppamenti.Id) LEFT JOIN "
        "ContabilitaClassi ON ContabilitaRaggruppamenti.Classe_ID = ContabilitaClassi.Id WHERE "
        "TempContabilitaConto.NomeComputer = 'PC' ORDER BY TempContabilitaConto.DescrizioneTipologia, "
        "TempContabilitaConto.NumeroDocumento",
        "SELECT ContabilitaConti.Descrizione as Conto, ContabilitaRaggruppamenti.Descrizione as Raggruppamento, "
        "ContabilitaClassi.Descrizione as Classe, tempStoriaContabilitaTestata.id as Ide, "
        "tempStoriaContabilitaTestata.ContabilitaConti_ID, tempStoriaContabilitaTestata.NomeComputer FROM "
        "tempStoriaContabilitaTestata INNER JOIN (ContabilitaConti INNER JOIN (ContabilitaRaggruppamenti INNER JOIN "
        "ContabilitaClassi ON ContabilitaRaggruppamenti.Classe_ID = ContabilitaClassi.Id) ON "
        "ContabilitaConti.Raggruppamento_ID = ContabilitaRaggruppamenti.Id) ON "
        "tempStoriaContabilitaTestata.ContabilitaConti_ID = ContabilitaConti.ID where "
        "tempStoriaContabilitaTestata.NomeComputer ='PC'",
        "delete * from tempStoriaContabilitaRighe",
        "SELECT ContabilitaConti.Descrizione AS Conto, ContabilitaClassi.Descrizione AS Classe, "
        "ContabilitaRaggruppamenti.Descrizione AS Raggruppamento, TempStoriaContabilitaRighe.Imponibile, "
        "TempStoriaContabilitaRighe.ValoreTotale, TempStoriaContabilitaRighe.TipologiaOperazione, "
        "TempStoriaContabilitaRighe.DocumentoNumero, TempStoriaContabilitaRighe.DocumentoSerie, "
        "TempStoriaContabilitaRighe.DocumentoNumeroRegistrazione, TempStoriaContabilitaRighe.DocumentoData, "
        "TempStoriaContabilitaRighe.DocumentoDataRegistrazione, TempStoriaContabilitaRighe.TipoRiga FROM "
        "((ContabilitaConti INNER JOIN (tempStoriaContabilitaTestata INNER JOIN TempStoriaContabilitaRighe ON "
        "tempStoriaContabilitaTestata.ContabilitaConti_ID = TempStoriaContabilitaRighe.ContabilitaConti_ID) ON "
        "ContabilitaConti.ID = tempStoriaContabilitaTestata.ContabilitaConti_ID) INNER JOIN "
        "ContabilitaRaggruppamenti ON ContabilitaConti.Raggruppamento_ID = ContabilitaRaggruppamenti.Id) INNER JOIN "
        "ContabilitaClassi ON ContabilitaRaggruppamenti.Classe_ID = ContabilitaClassi.Id WHERE "
        "tempStoriaContabilitaTestata.NomeComputer = 'PC' ORDER BY ContabilitaConti.Descrizione, "
        "TempStoriaContabilitaRighe.TipoRiga, TempStoriaContabilitaRighe.DocumentoDataRegistrazione DESC, "
        "TempStoriaContabilitaRighe.DocumentoNumeroRegistrazione",
        "select * from Mesi  order by numero",
        "select * from ContabilitaTrimestri order by Numero",
    };
    // EXPECT and not ASSERT, so one run lists every statement that fails; the text is printed
    // because the loop gives no other hint which one it was.
    for (const char* sql : statements) EXPECT_EQ(archive.preparesJet(sql), "") << sql;
}

// The quarterly and the monthly VAT settlement are twins: the same statements with their own names.
TEST_F(AccountingTables, SettlementStatementsFindTheirColumns) {
    // Holds the three names in which the twins differ: the settlement's table, the column of its
    // period and the column of the credit carried over. The names of the row tables and of the key
    // are built from the first.
    struct Kind {
        std::string settlement, period, credit;
    };
    for (const Kind& k : {Kind{"ContabilitaChiusuraIvaTrimestre", "Trimestre", "CreditoResiduoTrimestrePassato"},
                          Kind{"ContabilitaChiusuraIvaMensile", "Mese", "CreditoResiduoMesePassato"}}) {
        // The monthly kind, for example, gives ContabilitaChiusuraIvaMensileRighe for the rows and
        // ContabilitaChiusuraIvaMensileRigheNonSoggetta for those not subject to VAT. A table that
        // breaks this pattern could not be tested in this loop.
        const std::string rows = k.settlement + "Righe", notSubject = k.settlement + "RigheNonSoggetta";
        // Both row tables point to their settlement by the same column name, such as
        // ContabilitaChiusuraIvaMensile_ID.
        const std::string key = k.settlement + "_ID";
        // Some columns stand without their table, such as Carico and TotaleImponibile in the sum
        // over the rows not subject to VAT, or Anno and IvaDescrizione in the last join. They
        // resolve only while just one of the joined tables has a column of that name, so adding an
        // equal name to the other one would make the statement ambiguous and fail here.
        const std::vector<std::string> statements = {
            "select * from " + k.settlement + " order by Anno, " + k.period,
            "SELECT " + k.credit + ", TotaleIvaDebito, TotaleIvaCredito FROM " + k.settlement +
                " where Anno = 2024 and " + k.period + " = 4",
            "select * from " + rows + " where " + key + " = 3 order by Iva_ID",
            "select * from " + notSubject + " where " + key + " = 3 order by Iva_ID",
            "SELECT Sum(" + rows + ".TotaleIva) AS TotImposta, Sum(" + rows +
                ".TotaleImponibile) AS TotImponibile FROM " + rows + " INNER JOIN Iva ON " + rows +
                ".Iva_ID = Iva.ID where " + rows + "." + key + " = 3 and " + rows + ".Carico=true and " + rows +
                ".Corrispettivi=false",
            "SELECT Sum(TotaleImponibile) AS TotImponibile FROM " + notSubject + " INNER JOIN Iva ON " + notSubject +
                ".Iva_ID = Iva.ID where " + notSubject + "." + key +
                " = 3 and Carico = false and Corrispettivi = false",
            "SELECT Anno, " + k.period + ", AcquistiImponibile, AcquistiImposta, VenditaImponibile, VenditaImposta, "
                "CorrispettiviImponibile, CorrispettiviImposta, AcquistiImponibileNonSoggetta, "
                "VenditaImponibileNonSoggetta, CorrispettiviImponibileNonSoggetta, IvaDescrizione FROM " +
                k.settlement + " INNER JOIN " + rows + " ON " + k.settlement + ".Id = " + rows + "." + key,
        };
        // The loop runs within each kind, so a column declared for the quarter but forgotten for
        // the month fails with the monthly names in the message.
        for (const std::string& sql : statements) EXPECT_EQ(archive.preparesJet(sql), "") << sql;
    }
    // This stays outside the loop because it is asked of the monthly settlement alone and has no
    // counterpart in Kind.
    EXPECT_EQ(archive.preparesJet("SELECT DescrizioneMese FROM ContabilitaChiusuraIvaMensile"), "");
}

// This workstation's rows of the registers and of the balance, as the start-up selects and deletes them and as
// the register report joins a document row to its quarter.
TEST_F(AccountingTables, WorkstationTablesFindTheirColumns) {
    // The loop variable is a std::string by value on purpose: the list holds plain literals, and
    // the + below needs a string on one side.
    for (const std::string table : {"TempContabilitaRegistroAcquisti", "TempContabilitaRegistroVendite"}) {
        // Each register has a companion table named after it, for example
        // TempContabilitaRegistroVenditeTrimestre for the sales.
        const std::string quarters = table + "Trimestre";
        // Both the document rows and the quarters carry NomeComputer, so each can be selected and
        // deleted for one workstation without touching the rows of the others.
        for (const std::string& t : {table, quarters}) {
            EXPECT_EQ(archive.preparesJet("delete * from " + t + " where NomeComputer ='PC'"), "") << t;
            EXPECT_EQ(archive.preparesJet("select * from " + t + " where NomeComputer ='PC'"), "") << t;
        }
        // The join matches on the quarter's number alone, and those numbers repeat from one
        // workstation to the next. Both sides are therefore filtered by computer; without the
        // second condition a document would also be paired with another workstation's quarter of
        // the same number. The totals are written with their table because both tables have
        // TotaleImponibile and TotaleImposta.
        const std::string report =
            "SELECT " + table + ".ContabilitaConti_ID, " + table + ".Fattura_ID, " + table + ".Iva_ID, " + table +
            ".TotaleImponibile, " + table + ".TotaleImposta, " + table + ".Totale, " + quarters + ".Data, " + quarters +
            ".Descrizione, " + quarters + ".TotaleImponibile, " + quarters + ".TotaleImposta, " + quarters +
            ".TotaleTrimestre FROM " + table + " INNER JOIN " + quarters + " ON " + table +
            ".TempTrimestreNumero = " + quarters + ".NumeroTrimestre WHERE " + table + ".NomeComputer = 'PC' and " +
            quarters + ".NomeComputer = 'PC'";
        EXPECT_EQ(archive.preparesJet(report), "") << report;
    }
    // Besides the workstation, this names the account, an amount and a text column, so all four
    // have to exist in TempBilancio.
    EXPECT_EQ(archive.preparesJet("select * from TempBilancio where NomeComputer ='PC' and ContabilitaConti_ID = 4 and "
                           "TotaleImponibile <> 0 and DescrizioneData <> ''"),
              "");
}

// The reference rows of the fixed code lists are loaded by the columns that the first line of their file names.
TEST_F(AccountingTables, ReferenceFilesNameDeclaredColumns) {
    // For each list the first line of the file is put as it stands between SELECT and FROM, so a
    // header "a,b" would be tried as "SELECT a,b FROM Mesi". The header must therefore be plain
    // column names separated by commas. The rows under it are not looked at.
    for (const std::string table : {"Mesi", "ContabilitaTrimestri", "TipologiaPrimaNota"}) {
        // TEST_SOURCE_DIR comes from the build, so the files are found whatever folder the test is
        // started in.
        std::ifstream file(std::string(TEST_SOURCE_DIR) + "/data/reference/" + table + ".csv");
        std::string header;
        // A file that is missing or empty ends the test here; going on would only prepare a select
        // without columns.
        ASSERT_TRUE(std::getline(file, header)) << table;
        // A file saved with Windows line ends can leave a carriage return at the end of the line,
        // which would otherwise become part of the last column's name.
        if (!header.empty() && header.back() == '\r') header.pop_back();
        EXPECT_EQ(archive.preparesJet("SELECT " + header + " FROM " + table), "") << table;
    }
}

// The data module filters the cash book on "Annullato = false": a fresh row passes, a cancelled one does not.
TEST_F(AccountingTables, StandardFilterShowsNewCashBookRows) {
    // No column is given, so Annullato takes its declared default. Without a default it would be
    // null, and null = false is not true in SQL, so a new row would vanish from the cash book.
    ASSERT_EQ(archive.exec("INSERT INTO finanzia DEFAULT VALUES"), "");
    // This row is written past the translation, so the flag is given as the number 1 instead of
    // true.
    ASSERT_EQ(archive.exec("INSERT INTO finanzia (Annullato) VALUES (1)"), "");
    // A count of 0 would mean that the default is missing, a count of 2 that the cancelled row
    // gets through.
    EXPECT_EQ(scalar("SELECT count(*) FROM finanzia WHERE Annullato = false"), "1");
}

}  // namespace
