/*
 * Checks the translation of Jet SQL into SQLite SQL at two levels. The first tests compare text:
 * the exact SQL translateJet produces, the errors it raises for what it refuses, and how
 * returnsRows classifies a statement. The others run translated statements on an in-memory SQLite
 * database that the fixture creates and fills afresh for each test, so that the result is judged
 * and not just the wording. There, run() translates, executes and returns rows as text, change()
 * builds on it to count changed rows, and raw() sends SQLite SQL past the translation for seeding.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/db/errors.h"
#include "platform/db/jet_sql.h"
#include "platform/db/jet_types.h"
#include "platform/db/sqlite_functions.h"

namespace {

// A pair of texts used in two ways: in the first test the second field is the whole expected SQL,
// in the refusal test it is a fragment the error message must contain.
struct Translation {
    const char* jet;
    const char* sqlite;
};

// The comparison is exact, so it also fixes the layout of the output: one space around operators,
// line breaks and tabs reduced to spaces, a final ";" dropped, and most keywords in the case they
// were written in. A change in spacing alone fails these cases, though SQLite would run both forms
// alike.
TEST(JetSqlTranslation, Statements) {
    // Reasons behind some outputs: "/" gains "* 1.0" because SQLite divides two integers as
    // integers, so 5 / 2 would be 2. In a joined UPDATE the join condition moves into the WHERE,
    // with both parts in brackets so that an OR inside one can't regroup with the other. SQLite
    // allows one primary key per table, so beside an AUTOINCREMENT column a text PRIMARY KEY
    // becomes UNIQUE. An added Yes/No column carries DEFAULT 0 because SQLite refuses to add a NOT
    // NULL column without a default.
    const Translation cases[] = {
        // TOP n goes to the very end, after the ORDER BY the caller appended.
        {"SELECT top 1 Num from fattura where Storico = false and Carico = false and NonNumerare=false"
         " and FattNota = false  order by num desc",
         "SELECT Num from fattura where Storico = 0 and Carico = 0 and NonNumerare = 0 and FattNota = 0"
         " order by num desc LIMIT 1"},
        {"SELECT DISTINCT TOP 1 Numero FROM Ddt", "SELECT DISTINCT Numero FROM Ddt LIMIT 1"},
        // Date literals: no leading zeros, leading zeros, "." and ":" times, glued to the next keyword.
        {"select * from Fattura WHERE Data >= #3/5/2024# AND Data <= #12/31/2025 23.59.59#and FattNota = true",
         "select * from Fattura WHERE Data >= '2024-03-05 00:00:00' AND Data <= '2025-12-31 23:59:59' and"
         " FattNota = 1"},
        {"select * from t where DataPagamento>#01/01/2000# and d <#12/31/2024 23.59# and e = #1/2/2024 7:05#",
         "select * from t where DataPagamento > '2000-01-01 00:00:00' and d < '2024-12-31 23:59:00' and"
         " e = '2024-01-02 07:05:00'"},
        {"SELECT * FROM t WHERE a=True OR b=FALSE OR c = TRUE",
         "SELECT * FROM t WHERE a = 1 OR b = 0 OR c = 1"},
        // Booleans only as bare words: texts and names keep them.
        {"select * from t where Note = 'true or false' and [True] = 1",
         "select * from t where Note = 'true or false' and \"True\" = 1"},
        {"delete * from TempStampa where NomeComputer ='PC d''ufficio'",
         "delete from TempStampa where NomeComputer = 'PC d''ufficio'"},
        {"delete from finanzia where FatturaScadenze_Id = 4", "delete from finanzia where FatturaScadenze_Id = 4"},
        {"UPDATE fattura INNER JOIN Clienti ON fattura.Cliente_ID = Clienti.Id SET fattura.Cliente ="
         " [Clienti].[NominativoDocumenti] where Clienti.Id=4",
         "UPDATE fattura SET Cliente = \"Clienti\".\"NominativoDocumenti\" FROM Clienti where"
         " (fattura.Cliente_ID = Clienti.Id) AND (Clienti.Id = 4)"},
        {"UPDATE FatturaContiRighe INNER JOIN TotaliCo ON FatturaContiRighe.Conto_ID = TotaliCo.ID SET"
         " TotaliCo.Fatturato = False where FatturaContiRighe.Fattura_ID = 5",
         "UPDATE TotaliCo SET Fatturato = 0 FROM FatturaContiRighe where"
         " (FatturaContiRighe.Conto_ID = TotaliCo.ID) AND (FatturaContiRighe.Fattura_ID = 5)"},
        {"UPDATE ContrattiRighe SET Fatturato = True, Fattura_ID=12 where idX = 3",
         "UPDATE ContrattiRighe SET Fatturato = 1, Fattura_ID = 12 where idX = 3"},
        {"SELECT PreventiTestata.Id, 'N° ' & [Numero]  & ' Data: ' & [Data] as Scelta,Numero FROM PreventiTestata",
         "SELECT PreventiTestata.Id, 'N° ' || jet_text(\"Numero\") || ' Data: ' || jet_text(\"Data\") as Scelta,"
         " Numero FROM PreventiTestata"},
        {"Select *, (Personale & ' - ' & Cognome) as Nominativo from Personale where Iva<>'' order by Personale",
         "Select *, (jet_text(Personale) || ' - ' || jet_text(Cognome)) as Nominativo from Personale where"
         " Iva <> '' order by Personale"},
        // "&" binds looser than arithmetic and tighter than comparison.
        {"SELECT a + b & 'x' FROM t WHERE c & 'y' = 'zy'",
         "SELECT jet_text(a + b) || 'x' FROM t WHERE jet_text(c) || 'y' = 'zy'"},
        {"SELECT ((fattdett.Um * fattdett.ValoreUnitario) /100) as T, a / b / c FROM fattdett",
         "SELECT ((fattdett.Um * fattdett.ValoreUnitario) * 1.0 / 100) as T, a * 1.0 / b * 1.0 / c FROM fattdett"},
        {"SELECT @@IDENTITY as ID;", "SELECT last_insert_rowid() as ID"},
        {"SELECT @@IDENTITY", "SELECT last_insert_rowid() AS ID"},
        {"SELECT max(Numero) as cont from ContrattiTestata where Year(Data)=2024 and Month(Data) = 3 and Day(Data)=5",
         "SELECT max(Numero) as cont from ContrattiTestata where Year(Data) = 2024 and Month(Data) = 3 and"
         " Day(Data) = 5"},
        {"SELECT FatturaScadenze.* FROM (Clienti LEFT JOIN ClientiCategoria ON Clienti.Categoria_ID ="
         " ClientiCategoria.Id) where DataPagamento Is Not Null or x Is Null",
         "SELECT FatturaScadenze.* FROM (Clienti LEFT JOIN ClientiCategoria ON Clienti.Categoria_ID ="
         " ClientiCategoria.Id) where DataPagamento Is Not Null or x Is Null"},
        {"insert into TempAvvisiClienti (NomeComputer, Cliente_ID) VALUES('PC1',3)",
         "insert into TempAvvisiClienti(NomeComputer, Cliente_ID) VALUES ('PC1', 3)"},
        {"SELECT\r\n  a\n\tFROM   t  ;", "SELECT a FROM t"},
        {"SELECT \"x\" FROM [Order]", "SELECT 'x' FROM \"Order\""},
        {"SELECT IIf(a > 1, 'x', 'y') FROM t", "SELECT (CASE WHEN a > 1 THEN 'x' ELSE 'y' END) FROM t"},
        {"SELECT Nz(a, 0) FROM t", "SELECT coalesce(a, 0) FROM t"},
        // DDL through the archive's column kinds.
        {"CREATE TABLE Prova (Id COUNTER, Nome TEXT(50) NOT NULL, Note MEMO, Attivo YESNO DEFAULT true, Vecchio BIT,"
         " Importo CURRENCY, Data DATETIME, N LONG, S SHORT, B BYTE, D DOUBLE, F SINGLE, I INTEGER, V VARCHAR(10),"
         " Logo LONGBINARY, CONSTRAINT pk PRIMARY KEY (Id))",
         "CREATE TABLE Prova(Id INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT(50) COLLATE JET NOT NULL,"
         " Note MEMOTEXT COLLATE JET, Attivo YESNOINT NOT NULL DEFAULT 1, Vecchio YESNOINT NOT NULL DEFAULT 0,"
         " Importo CURRENCYREAL, Data DATETIME, N LONGINT, S SHORTINT, B BYTEINT, D DOUBLE, F SINGLEREAL,"
         " I LONGINT, V TEXT(10) COLLATE JET, Logo BLOB)"},
        {"CREATE TABLE Codici (Codice TEXT(10) PRIMARY KEY, Riga AUTOINCREMENT, Data DATETIME DEFAULT #1/1/2000#)",
         "CREATE TABLE Codici(Codice TEXT(10) COLLATE JET UNIQUE, Riga INTEGER PRIMARY KEY AUTOINCREMENT,"
         " Data DATETIME DEFAULT '2000-01-01 00:00:00')"},
        {"ALTER TABLE Prova ADD COLUMN Flag YESNO", "ALTER TABLE Prova ADD COLUMN Flag YESNOINT NOT NULL DEFAULT 0"},
        {"ALTER TABLE Prova ADD Descr TEXT(80)", "ALTER TABLE Prova ADD COLUMN Descr TEXT(80) COLLATE JET"},
        {"alter table Prova drop Flag", "ALTER TABLE Prova DROP COLUMN Flag"},
        {"DROP TABLE Prova", "DROP TABLE Prova"},
        {"CREATE UNIQUE INDEX ixNome ON Prova (Nome, Data DESC)",
         "CREATE UNIQUE INDEX ixNome ON Prova(Nome, Data DESC)"},
        {"DROP INDEX ixNome ON Prova", "DROP INDEX ixNome"},
    };
    // translateJet throws on what it can't translate, and an exception here would end the whole
    // loop. EXPECT lets the later cases run after a mere mismatch, and the Jet text is added to
    // tell which case failed.
    for (const auto& c : cases) EXPECT_EQ(db::translateJet(c.jet), c.sqlite) << c.jet;
}

// Refusing must be explicit and must name the cause, as SQLite would otherwise report an error
// about text the caller never wrote. Dates are checked as calendar dates: #2/30/2024# and an hour
// of 24 are refused, and #13/1/2025# is not retried with day and month exchanged.
TEST(JetSqlTranslation, RefusesWhatItDoesNotKnowByName) {
    const Translation cases[] = {
        {"TRANSFORM Sum(x) SELECT a FROM t GROUP BY a PIVOT b", "TRANSFORM"},
        {"SELECT a FROM t PIVOT b", "PIVOT"},
        {"SELECT a INTO b FROM c", "SELECT … INTO"},
        {"SELECT DISTINCTROW a FROM t", "DISTINCTROW"},
        {"SELECT Format(Data, 'yyyy') FROM t", "Format"},
        {"SELECT Left(Nome, 3) FROM t", "Left"},
        {"SELECT a Mod 2 FROM t", "Mod"},
        {"SELECT TOP 10 PERCENT a FROM t", "PERCENT"},
        {"UPDATE a LEFT JOIN b ON a.x = b.x SET a.y = 1", "LEFT"},
        {"DELETE FROM a INNER JOIN b ON a.x = b.x", "più tabelle"},
        {"DELETE * FROM a; DELETE * FROM b", "più istruzioni"},
        {"EXEC qryPulizia", "EXEC"},
        {"ALTER TABLE t ALTER COLUMN a LONG", "ALTER"},
        {"ALTER TABLE t ADD COLUMN Id COUNTER", "COUNTER"},
        {"CREATE TABLE t (a CHISSA)", "CHISSA"},
        {"SELECT @@ROWCOUNT", "@@ROWCOUNT"},
        // Broken literals fail clearly, naming the piece of text.
        {"select * from t where a = 'abc", "Testo non terminato: 'abc"},
        {"select * from t where d >= #3/5/2024 and x = 1", "Data non terminata: #3/5/2024"},
        {"select * from [fattura where 1", "Nome tra parentesi quadre non terminato"},
        {"select * from t where d = #2/30/2024#", "#2/30/2024#"},
        {"select * from t where d = #12/31/2025 24.00.00#", "#12/31/2025 24.00.00#"},
        {"select * from t where d = #13/1/2025#", "#13/1/2025#"},
        {"select * from t where (a = 1", "Parentesi"},
        {"select a ^ 2 from t", "^"},
    };
    for (const auto& c : cases) {
        // ADD_FAILURE records the failure without throwing, so the loop goes on to the next case.
        // An exception of another type isn't caught here and fails the test as a whole.
        try {
            db::translateJet(c.jet);
            ADD_FAILURE() << "no error for " << c.jet;
        } catch (const db::UnsupportedSqlError& e) {
            // A search, not an equality, so the message may be reworded as long as it still
            // contains the fragment.
            EXPECT_NE(std::string(e.what()).find(c.sqlite), std::string::npos) << c.jet << " → " << e.what();
            // The error must carry the Jet statement as the caller passed it, not a partly
            // rewritten form.
            EXPECT_EQ(e.statement(), c.jet);
        }
    }
}

// The first word decides, after leading spaces and an opening bracket are skipped and without
// regard to case. It has to be a whole word: "selector" begins with "select" and still returns
// false.
TEST(JetSqlTranslation, ReturnsRows) {
    EXPECT_TRUE(db::returnsRows("SELECT * FROM t"));
    EXPECT_TRUE(db::returnsRows("  (select a from t)"));
    EXPECT_TRUE(db::returnsRows("SELECT @@IDENTITY as ID;"));
    EXPECT_FALSE(db::returnsRows("delete * from t"));
    EXPECT_FALSE(db::returnsRows("UPDATE t SET a = 1"));
    EXPECT_FALSE(db::returnsRows("selector"));
}

// Translated statements run on an in-memory archive with the archive's column kinds.
class JetSqlOnSqlite : public ::testing::Test {
protected:
    // The order is fixed: SQLite ties functions and collations to one connection, so they are
    // registered right after opening and before any table or statement relies on them. A :memory:
    // database belongs to its connection too and vanishes when that closes, so nothing passes from
    // one test to the next.
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body but still call TearDown,
        // which is why db_ starts as null: closing a null handle does nothing in SQLite.
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        db::registerJetFunctions(db_);
        using db::JetType;
        // Column types come from sqliteColumnType and not from handwritten SQL, so the tables have
        // the same declared types as a real archive. Comparison and default rules hang on those
        // declarations.
        table("Clienti", {{"Id", JetType::Counter}, {"NominativoDocumenti", JetType::Text, 80},
                          {"Comune", JetType::Text, 50}, {"Categoria_ID", JetType::Long},
                          {"ColoreCategoria", JetType::Long}, {"Annullato", JetType::YesNo}});
        table("ClientiCategoria", {{"ID", JetType::Counter}, {"descrizione", JetType::Text, 50}});
        table("fattura", {{"ID", JetType::Counter}, {"Num", JetType::Long}, {"Data", JetType::DateTime},
                          {"Cliente_ID", JetType::Long}, {"Cliente", JetType::Text, 80}, {"FattNota", JetType::YesNo},
                          {"Carico", JetType::YesNo}, {"DataPagamento", JetType::DateTime}});
        table("fattdett", {{"Id", JetType::Counter}, {"NumFatt", JetType::Long}, {"Um", JetType::Double},
                           {"ValoreUnitario", JetType::Currency}, {"Sconto", JetType::Double},
                           {"Quantita", JetType::Long}});
        table("TotaliCo", {{"ID", JetType::Counter}, {"Fatturato", JetType::YesNo}});
        table("FatturaContiRighe", {{"Id", JetType::Counter}, {"Fattura_ID", JetType::Long},
                                    {"Conto_ID", JetType::Long}});
        table("ContrattiTestata", {{"Id", JetType::Counter}, {"Numero", JetType::Long}, {"Cliente_id", JetType::Long}});
        table("ContrattiRighe", {{"IDX", JetType::Counter}, {"Testata_ID", JetType::Long},
                                 {"DataPagamento", JetType::DateTime}});
        table("Personale", {{"Id", JetType::Counter}, {"Personale", JetType::Text, 50}, {"Cognome", JetType::Text, 50},
                            {"Nome", JetType::Text, 50}, {"Iva", JetType::Text, 20}});
        table("PreventiTestata", {{"Id", JetType::Counter}, {"Numero", JetType::Long}, {"Data", JetType::DateTime},
                                  {"Importo", JetType::Double}});
        table("ContabilitaClassi", {{"Id", JetType::Counter}, {"Descrizione", JetType::Text, 50}});
        table("ContabilitaRaggruppamenti", {{"Id", JetType::Counter}, {"Descrizione", JetType::Text, 50},
                                            {"Classe_ID", JetType::Long}});
        table("ContabilitaConti", {{"ID", JetType::Counter}, {"Descrizione", JetType::Text, 50},
                                   {"Raggruppamento_ID", JetType::Long}});
        table("tempStoriaContabilitaTestata", {{"id", JetType::Counter}, {"ContabilitaConti_ID", JetType::Long}});
        // Keys are written out here because the customers below refer to them. Category 9, given
        // to customer 3, does not exist and customer 4 has none at all; the LEFT JOIN cases need
        // both to give NULL.
        raw("INSERT INTO ClientiCategoria (ID, descrizione) VALUES (1, 'Privati'), (2, 'Aziende')");
        raw("INSERT INTO Clienti (Id, NominativoDocumenti, Comune, Categoria_ID, ColoreCategoria, Annullato) VALUES"
            " (1, 'Rossi Mario', 'Forlì', 1, 255, 0), (2, 'bianchi srl', 'FORLI', 2, 128, 1),"
            " (3, 'Àlfa spa', 'Roma', 9, 64, 0), (4, 'Verdi', 'roma', NULL, 32, 0)");
        // The dates sit on the edges of the ranges tested: invoice 1 is one second before 5 March,
        // invoice 2 exactly at its midnight, invoice 3 late on 31 December and invoice 4 at the
        // next midnight. They are in the stored form, year first with fixed width, in which
        // comparing as text gives the order in time.
        raw("INSERT INTO fattura (ID, Num, Data, Cliente_ID, FattNota, Carico, DataPagamento) VALUES"
            " (1, 1, '2024-03-04 23:59:59', 1, 0, 0, NULL), (2, 2, '2024-03-05 00:00:00', 1, 0, 0, NULL),"
            " (3, 3, '2025-12-31 18:30:00', 2, 0, 1, '2026-01-10 00:00:00'), (4, 4, '2026-01-01 00:00:00', 3, 1, 0,"
            " NULL)");
        // The second row has no Sconto, so that a total computed from it must come out null.
        raw("INSERT INTO fattdett (NumFatt, Um, ValoreUnitario, Sconto, Quantita) VALUES (2, 2, 10.5, 10, 5),"
            " (3, 1, 100, NULL, 3)");
    }
    // sqlite3_close refuses while a prepared statement is still open, so whoever prepares one on
    // db_ has to finalize it before the test ends.
    void TearDown() override { sqlite3_close(db_); }

    // The size counts for the Text columns; the other kinds are listed without it and get 0.
    struct Column {
        const char* name;
        db::JetType type;
        int size = 0;
    };
    // Needs at least one column, because the end of the statement is made by overwriting the last
    // separator.
    void table(const std::string& name, std::initializer_list<Column> columns) {
        std::string sql = "CREATE TABLE " + name + " (";
        for (const Column& c : columns)
            sql += std::string(c.name) + " " + db::sqliteColumnType(c.type, c.size) + ", ";
        // Each column has added ", " after itself, so the text ends like "Id ..., Nome ..., ".
        // Replacing those two characters with ")" closes the list.
        sql.replace(sql.size() - 2, 2, ")");
        raw(sql);
    }
    // Takes SQLite SQL as it is, so dates must be in stored form and booleans 0 or 1. ASSERT works
    // here because the function returns void, but it leaves just this function: the calling test
    // carries on after a failure.
    void raw(const std::string& sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
    }
    // Runs a Jet statement; the rows it returns, columns joined by "|", Null written as "NULL".
    std::vector<std::string> run(const std::string& jet) {
        // An unsupported statement throws from here, before anything has been prepared, so no
        // statement handle is left open.
        const std::string sql = db::translateJet(jet);
        sqlite3_stmt* stmt = nullptr;
        std::vector<std::string> rows;
        // ADD_FAILURE with a return stands in for ASSERT, which GoogleTest allows only in
        // functions returning void. When preparing fails SQLite sets stmt to null, so the early
        // return has nothing to finalize.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << sql;
            return rows;
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // SQLite converts the value to text, so a real shows its point ("2.5", "5.0") and
                // an integer doesn't. Null is the one value that gives a null pointer. The bytes
                // belong to SQLite and last until the next step, so they are copied into row at
                // once.
                const unsigned char* v = sqlite3_column_text(stmt, i);
                row += (i ? "|" : "") + (v ? std::string(reinterpret_cast<const char*>(v)) : std::string("NULL"));
            }
            rows.push_back(row);
        }
        // The loop also ends when a step fails. Without this check, an error halfway through, or a
        // violated constraint, would pass for a shorter or empty result.
        if (rc != SQLITE_DONE) ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << sql;
        sqlite3_finalize(stmt);
        return rows;
    }
    // Runs a Jet command; the number of rows it changed.
    int change(const std::string& jet) {
        // A command gives no rows, so anything returned means the text was not a command. run()
        // has finalized the statement by the time the count is read.
        EXPECT_TRUE(run(jet).empty());
        // SQLite keeps the count of the latest INSERT, UPDATE or DELETE and doesn't reset it for
        // CREATE, ALTER or DROP. The result therefore means something after the first three alone,
        // and the data definition test ignores it.
        return sqlite3_changes(db_);
    }
    using Rows = std::vector<std::string>;
    sqlite3* db_ = nullptr;
};

// A Jet statement and the rows run() must return, in order, with columns joined by "|".
struct Selection {
    const char* jet;
    std::vector<std::string> rows;
};

// A date literal without a time means midnight: "<= #12/31/2025#" leaves out invoice 3, stored at
// 18:30 that day, while the bound with 23.59.59 takes it in. Folding makes two towns of four
// spellings, Forlì with FORLI and Roma with roma, so the DISTINCT count is 2. LIKE has to match
// the whole value: 'r_MA' finds Roma and 'rm' finds nothing.
TEST_F(JetSqlOnSqlite, ComparesDatesBooleansNullsAndTextsAsJet) {
    const Selection cases[] = {
        {"select Num from Fattura WHERE Data >= #3/5/2024# AND Data <= #12/31/2025 23.59.59#and FattNota = false"
         " order by num",
         {"2", "3"}},
        {"select Num from fattura where Data <= #12/31/2025# order by Num", {"1", "2"}},
        {"select Num from fattura where Data < #03/05/2024# or Data > #12/31/2025 23.59.59#", {"1", "4"}},
        {"select Num from fattura where Data = #3/5/2024#", {"2"}},
        {"select Num from fattura where Year(Data)=2025 or (Month(Data) = 3 and Day(Data)=4)", {"1", "3"}},
        {"SELECT Num FROM fattura WHERE (((fattura.FattNota)=false) AND ((fattura.Carico)=False)) order by Num",
         {"1", "2"}},
        {"select Num from fattura where Carico = true or FattNota=True order by Num", {"3", "4"}},
        {"select Id from Clienti WHERE (((Clienti.Annullato)=0)) order by Clienti.NominativoDocumenti",
         {"3", "1", "4"}},
        {"select Num from fattura where DataPagamento Is Null and Cliente_ID <> 3", {"1", "2"}},
        {"select Num from fattura where DataPagamento is not null", {"3"}},
        // Texts: = , LIKE with % * _, ORDER BY and DISTINCT blind to case and accents.
        {"select Id from Clienti where Comune = 'forli' order by Id", {"1", "2"}},
        {"select Id from Clienti where Comune like 'FOR%' or NominativoDocumenti like 'alfa*' order by Id",
         {"1", "2", "3"}},
        {"select Id from Clienti where Comune like 'r_MA' order by Id", {"3", "4"}},
        {"select Id from Clienti where Comune like 'rm'", {}},
        {"select NominativoDocumenti from Clienti order by NominativoDocumenti",
         {"Àlfa spa", "bianchi srl", "Rossi Mario", "Verdi"}},
        {"SELECT count(*) FROM (select distinct Comune from Clienti)", {"2"}},
        {"SELECT top 1 Num from fattura where Carico = false order by num desc", {"4"}},
        {"SELECT max(Num) as Nume, min(Num), sum(Num), avg(Num), count(Id) from fattura", {"4|1|10|2.5|4"}},
        {"SELECT max(Num) as Nume from fattura where Num > 4", {"NULL"}},
        {"select IIf(Carico = true, 'C', 'V') & Num, Nz(DataPagamento, 'mai') from fattura where Num > 2 order by Num",
         {"C3|2026-01-10 00:00:00", "V4|mai"}},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.jet), c.rows) << c.jet;
}

// "&" treats null as an empty text, where SQLite's own "||" would make the whole result null. Two
// columns in turn are left null in the seed rows to show it.
TEST_F(JetSqlOnSqlite, ConcatenatesAsJet) {
    raw("INSERT INTO Personale (Personale, Cognome, Nome, Iva) VALUES ('Trasporti Neri', NULL, 'Ugo', '123'),"
        " (NULL, 'Gialli', 'Eva', '456'), ('Senza Iva', 'X', 'Y', '')");
    raw("INSERT INTO PreventiTestata (Numero, Data, Importo) VALUES (7, '2024-03-05 00:00:00', 12.5),"
        " (8, '2024-03-06 14:30:00', 3)");
    // The row without Cognome keeps both spaces around the gap: "Trasporti Neri -  Ugo". The row
    // with an empty Iva is filtered out, and the null Personale comes first because SQLite sorts
    // nulls lowest.
    EXPECT_EQ(run("Select *, (Personale & ' - ' & Cognome & ' ' & Nome) as Nominativo from Personale where"
                  " Iva<>'' order by Personale, Cognome"),
              (Rows{"2|NULL|Gialli|Eva|456| - Gialli Eva", "1|Trasporti Neri|NULL|Ugo|123|Trasporti Neri -  Ugo"}));
    // Numbers joined to text get a decimal comma and lose an empty fraction. 7 / 2 gives "3,5" and
    // 8 / 2 gives "4", which also shows the division being done before the "&". A date shows its
    // time unless that is midnight.
    EXPECT_EQ(run("SELECT 'N° ' & [Numero]  & ' Data: ' & [Data] as Scelta, Importo & '', Numero / 2 & ''"
                  " FROM PreventiTestata order by Numero"),
              (Rows{"N° 7 Data: 05/03/2024|12,5|3,5", "N° 8 Data: 06/03/2024 14:30:00|3|4"}));
    // Only a value of the stored date-time form is a date; a text literal of that form stays text.
    EXPECT_EQ(run("SELECT #3/5/2024# & '', '2024-03-05 00:00:00' & '', Null & 'x', max(Data) & ''"
                  " FROM PreventiTestata"),
              (Rows{"05/03/2024|2024-03-05 00:00:00|x|06/03/2024 14:30:00"}));
}

// For the first row, Quantita is 5: 5 / 2 = 2.5, halved again 1.25, and 10 - 2.5 * 2 = 5.0, where
// integer division would give 2, 1 and 6. Its total is 2 * 10.5 = 21, less 21 / 100 * 10 = 2.1, so
// 18.9. The second row's total is null through its null Sconto. The decimal point stays because no
// "&" turns these values into Jet text.
TEST_F(JetSqlOnSqlite, DividesInFloatingPoint) {
    EXPECT_EQ(run("SELECT Quantita / 2, Quantita / 2 / 2, 10 - Quantita / 2 * 2,"
                  " ((fattdett.Um * fattdett.ValoreUnitario) - (((fattdett.Um * fattdett.ValoreUnitario) /100) *"
                  " fattdett.Sconto)) as TotaleImponibile"
                  " FROM fattdett order by Id"),
              (Rows{"2.5|1.25|5.0|18.9", "1.5|0.75|7.0|NULL"}));
}

// Row contents are read back after each update, since the count alone wouldn't show which rows, or
// which table, had been changed.
TEST_F(JetSqlOnSqlite, JoinedUpdateTakesTheTargetFromTheSetColumns) {
    // Target first: only customers of the category lose their colour.
    EXPECT_EQ(change("UPDATE Clienti INNER JOIN ClientiCategoria ON Clienti.Categoria_ID = ClientiCategoria.ID SET"
                     " Clienti.ColoreCategoria = null WHERE Clienti.Categoria_ID = 1"),
              1);
    EXPECT_EQ(run("select Id, ColoreCategoria from Clienti order by Id"),
              (Rows{"1|NULL", "2|128", "3|64", "4|32"}));
    // Two columns are set at once, one from the joined table and one from a boolean word. Invoices
    // 1 and 2 belong to customer 1. Invoice 3 shows Carico 1 as well, but had it from the seed
    // rows; its null Cliente proves it was left alone.
    EXPECT_EQ(change("UPDATE fattura INNER JOIN Clienti ON fattura.Cliente_ID = Clienti.Id SET fattura.Cliente ="
                     " [Clienti].[NominativoDocumenti], fattura.Carico = true where Clienti.Id=1"),
              2);
    EXPECT_EQ(run("select Num, Cliente, Carico from fattura order by Num"),
              (Rows{"1|Rossi Mario|1", "2|Rossi Mario|1", "3|NULL|1", "4|NULL|0"}));

    // Target second: the joined table's rows are the ones changed.
    raw("INSERT INTO TotaliCo (ID, Fatturato) VALUES (1, 1), (2, 1), (3, 1)");
    // Invoice 5 is linked to totals 1 and 3, invoice 6 to total 2. The update must therefore clear
    // 1 and 3 and leave 2 set, and the linking table must still have its three rows.
    raw("INSERT INTO FatturaContiRighe (Fattura_ID, Conto_ID) VALUES (5, 1), (5, 3), (6, 2)");
    EXPECT_EQ(change("UPDATE FatturaContiRighe INNER JOIN TotaliCo ON FatturaContiRighe.Conto_ID = TotaliCo.ID SET"
                     " TotaliCo.Fatturato = False where FatturaContiRighe.Fattura_ID = 5"),
              2);
    EXPECT_EQ(run("select ID, Fatturato from TotaliCo order by ID"), (Rows{"1|0", "2|1", "3|0"}));
    EXPECT_EQ(run("select count(*) from FatturaContiRighe"), (Rows{"3"}));
}

// The bracketed joins have to keep their grouping, because moving a bracket around an outer join
// can change which rows survive. The seed rows below have gaps on purpose, so that a wrong
// grouping shows as a lost or an extra row.
TEST_F(JetSqlOnSqlite, NestedJoins) {
    // Contract 20 gets no ContrattiRighe rows and contract 10 gets one without a date, so a null
    // date can come from the join or from the stored row. Contract 30 belongs to another customer
    // and must be kept out by the WHERE.
    raw("INSERT INTO ContrattiTestata (Id, Numero, Cliente_id) VALUES (1, 10, 1), (2, 20, 1), (3, 30, 2)");
    raw("INSERT INTO ContrattiRighe (Testata_ID, DataPagamento) VALUES (1, '2024-01-01 00:00:00'),"
        " (1, '2024-02-01 00:00:00'), (1, NULL), (3, '2025-01-01 00:00:00')");
    // The chain of accounts breaks at a different level each time: Cassa has a group and a class,
    // Vario has a group whose class 9 does not exist, Sciolto has no group. INNER JOINs therefore
    // keep Cassa alone, while LEFT JOINs keep all three with NULL from the break on.
    raw("INSERT INTO ContabilitaClassi (Id, Descrizione) VALUES (1, 'Attività')");
    raw("INSERT INTO ContabilitaRaggruppamenti (Id, Descrizione, Classe_ID) VALUES (1, 'Banche', 1), (2, 'Orfani', 9)");
    raw("INSERT INTO ContabilitaConti (ID, Descrizione, Raggruppamento_ID) VALUES (1, 'Cassa', 1), (2, 'Vario', 2),"
        " (3, 'Sciolto', NULL)");
    raw("INSERT INTO tempStoriaContabilitaTestata (ContabilitaConti_ID) VALUES (1), (2), (3)");
    // SQLite sorts nulls lowest, so a descending date puts them last and TOP 1 returns the dated
    // row. The longer version of that statement adds Numero as a second key, which settles the
    // order of the two null rows: 10 before 20. In the invoice case, 3 falls out for having a
    // payment date and 4 for being dated 2026.
    const Selection cases[] = {
        // Right-nested RIGHT JOIN: a contract without rows still gives a row, without a date, after dated ones.
        {"SELECT TOP 1 ContrattiTestata.Numero, ContrattiRighe.DataPagamento FROM ContrattiRighe RIGHT JOIN"
         " (ContrattiTestata INNER JOIN Clienti ON ContrattiTestata.Cliente_id = Clienti.Id) ON"
         " ContrattiRighe.Testata_ID = ContrattiTestata.Id Where Clienti.Id=1"
         " ORDER BY ContrattiRighe.DataPagamento DESC",
         {"10|2024-02-01 00:00:00"}},
        {"SELECT ContrattiTestata.Numero, ContrattiRighe.DataPagamento FROM ContrattiRighe RIGHT JOIN"
         " (ContrattiTestata INNER JOIN Clienti ON ContrattiTestata.Cliente_id = Clienti.Id) ON"
         " ContrattiRighe.Testata_ID = ContrattiTestata.Id Where Clienti.Id=1"
         " ORDER BY ContrattiRighe.DataPagamento DESC,"
         " ContrattiTestata.Numero",
         {"10|2024-02-01 00:00:00", "10|2024-01-01 00:00:00", "10|NULL", "20|NULL"}},
        // Right-nested INNER JOINs, three deep.
        {"SELECT ContabilitaConti.Descrizione as Conto, ContabilitaRaggruppamenti.Descrizione as Raggruppamento,"
         " ContabilitaClassi.Descrizione as Classe, tempStoriaContabilitaTestata.id as Ide FROM"
         " tempStoriaContabilitaTestata INNER JOIN (ContabilitaConti INNER JOIN (ContabilitaRaggruppamenti INNER JOIN"
         " ContabilitaClassi ON ContabilitaRaggruppamenti.Classe_ID = ContabilitaClassi.Id) ON"
         " ContabilitaConti.Raggruppamento_ID = ContabilitaRaggruppamenti.Id) ON"
         " tempStoriaContabilitaTestata.ContabilitaConti_ID = ContabilitaConti.ID",
         {"Cassa|Banche|Attività|1"}},
        // Right-nested LEFT JOINs: every account, with what it has.
        {"SELECT ContabilitaClassi.Descrizione as Classe, ContabilitaRaggruppamenti.Descrizione as Raggruppamento,"
         " ContabilitaConti.Descrizione as Conto, ContabilitaConti.ID  FROM ContabilitaConti LEFT JOIN"
         " (ContabilitaRaggruppamenti LEFT JOIN ContabilitaClassi ON ContabilitaRaggruppamenti.Classe_ID ="
         " ContabilitaClassi.Id) ON ContabilitaConti.Raggruppamento_ID = ContabilitaRaggruppamenti.Id order by"
         " ContabilitaConti.ID",
         {"Attività|Banche|Cassa|1", "NULL|Orfani|Vario|2", "NULL|NULL|Sciolto|3"}},
        // Left-nested LEFT JOINs with unqualified columns in the WHERE.
        {"SELECT fattura.Num, Clienti.NominativoDocumenti as Cliente, ClientiCategoria.descrizione FROM ((fattura"
         " LEFT JOIN Clienti ON fattura.Cliente_ID = Clienti.Id) LEFT JOIN ClientiCategoria ON Clienti.Categoria_ID ="
         " ClientiCategoria.ID) LEFT JOIN ContrattiTestata ON ContrattiTestata.Id = fattura.ID Where DataPagamento is"
         " null and Data <=#12/31/2025 23.59.59# ORDER BY fattura.Num",
         {"1|Rossi Mario|Privati", "2|Rossi Mario|Privati"}},
        {"SELECT Clienti.Id, ClientiCategoria.descrizione AS Categoria FROM (Clienti LEFT JOIN ClientiCategoria ON"
         " Clienti.Categoria_ID = ClientiCategoria.Id) where Clienti.Id >= 2 order by Clienti.Id",
         {"2|Aziende", "3|NULL", "4|NULL"}},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.jet), c.rows) << c.jet;
}

// SetUp used customer keys 1 to 4, so the insert gets 5. The identity is asked for twice, with and
// without an alias, and the first SELECT must not disturb the second. The doubled quote is stored
// as one, and Annullato, not given in the insert, takes its default 0.
TEST_F(JetSqlOnSqlite, InsertIdentityAndDelete) {
    EXPECT_EQ(change("insert into Clienti (NominativoDocumenti, Comune) VALUES('Dell''Orto', 'Cesena')"), 1);
    EXPECT_EQ(run("SELECT @@IDENTITY as ID;"), (Rows{"5"}));
    EXPECT_EQ(run("SELECT @@IDENTITY"), (Rows{"5"}));
    EXPECT_EQ(run("select NominativoDocumenti, Annullato from Clienti where Id = 5"), (Rows{"Dell'Orto|0"}));
    // Three spellings of DELETE are used across the tests: with a star, with table.* and with
    // neither. Invoices 1 and 2 belong to customer 1, the next statement takes invoice 3, and
    // invoice 4 must be what is left.
    EXPECT_EQ(change("delete * FROM fattura where Cliente_ID =1"), 2);
    EXPECT_EQ(change("DELETE fattura.* FROM fattura WHERE Num = 3"), 1);
    EXPECT_EQ(run("select Num from fattura"), (Rows{"4"}));
}

// The steps build on one another: the rows must be there before the columns are added, so that
// their values in existing rows can be seen. Counts from change() are ignored, but it still
// records a failure if a statement doesn't run.
TEST_F(JetSqlOnSqlite, DataDefinition) {
    change("CREATE TABLE Prova (Id COUNTER, Nome TEXT(50) NOT NULL, Importo CURRENCY, CONSTRAINT pk PRIMARY KEY (Id))");
    change("insert into Prova (Nome, Importo) VALUES ('Àncora', 1.5)");
    change("insert into Prova (Nome) VALUES ('bosco')");
    // A Yes/No column added to a table with rows gives them No.
    change("ALTER TABLE Prova ADD COLUMN Attivo YESNO");
    change("ALTER TABLE Prova ADD Nota MEMO");
    // Neither Attivo nor Nota existed when the rows were inserted: the Yes/No column shows 0 and
    // the memo NULL. 'ANCORA' finds Àncora, so a text column made by a translated CREATE TABLE
    // folds case and accents like those made by table().
    EXPECT_EQ(run("select Id, Nome, Attivo, Nota from Prova where Nome = 'ANCORA' or Nome like 'BOS*' order by Nome"),
              (Rows{"1|Àncora|0|NULL", "2|bosco|0|NULL"}));
    change("CREATE UNIQUE INDEX ixNome ON Prova (Nome)");
    // Run directly because this insert has to fail, and run() would record that as a test failure.
    // The index takes its comparison from the column, so BOSCO collides with the bosco already
    // there.
    EXPECT_NE(sqlite3_exec(db_, db::translateJet("insert into Prova (Nome) VALUES ('BOSCO')").c_str(), nullptr,
                           nullptr, nullptr),
              SQLITE_OK);  // unique without regard to case
    change("DROP INDEX ixNome ON Prova");
    change("ALTER TABLE Prova DROP COLUMN Nota");
    // The star shows the columns that remain, Id, Nome, Importo and Attivo, with Nota gone. Two
    // rows also confirm that the refused BOSCO left nothing behind.
    EXPECT_EQ(run("select * from Prova where Attivo = false order by Id"), (Rows{"1|Àncora|1.5|0", "2|bosco|NULL|0"}));
    change("DROP TABLE Prova");
    EXPECT_EQ(run("select count(*) from sqlite_master where name = 'Prova'"), (Rows{"0"}));
}

TEST_F(JetSqlOnSqlite, LikeWithEscapeAndQuotedNames) {
    // Sends the SQL to SQLite without translation, to test the replaced LIKE itself, and gives
    // back the first column of the first row. "error" can't be taken for a result, since a
    // comparison yields 0 or 1.
    const auto plain = [&](const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        std::string out = sqlite3_step(stmt) == SQLITE_ROW ? std::to_string(sqlite3_column_int(stmt, 0)) : "error";
        sqlite3_finalize(stmt);
        return out;
    };
    // The character after "!" stands for itself, so "50!%" needs a real percent sign: 'Città 50%'
    // matches and 'Città 500' doesn't, while case and accents are still ignored.
    EXPECT_EQ(plain("SELECT 'Città 50%' LIKE 'CITTA 50!%' ESCAPE '!'"), "1");
    EXPECT_EQ(plain("SELECT 'Città 500' LIKE 'CITTA 50!%' ESCAPE '!'"), "0");
    EXPECT_EQ(plain("SELECT 'a_b' LIKE '%!_%' ESCAPE '!'"), "1");
    EXPECT_EQ(plain("SELECT 'ab' LIKE '%!_%' ESCAPE '!'"), "0");
    // A double-quoted name that no column has is an error, not a text.
    sqlite3_stmt* stmt = nullptr;
    // By default SQLite may read a double-quoted name that matches no column as a text. Bracketed
    // Jet names are translated into double-quoted ones, so a misspelt [Nome] would then return its
    // own name on each row in place of an error.
    EXPECT_NE(sqlite3_prepare_v2(db_, "SELECT \"Nessuna\" FROM Clienti", -1, &stmt, nullptr), SQLITE_OK);
    // After a failed prepare stmt is null, and finalizing null does nothing; the call matters if
    // the prepare ever succeeds, as an open statement would keep TearDown from closing the
    // database.
    sqlite3_finalize(stmt);
    EXPECT_EQ(run("SELECT [Id] FROM [Clienti] WHERE [Clienti].[Comune] = 'ROMA' ORDER BY [Id]"), (Rows{"3", "4"}));
}

}  // namespace
