/*
 * Checks how table declarations become SQLite archives: the DDL written for each column kind, the
 * declarations the registry refuses, and the files that creation and upgrade leave behind. Small
 * factories build TableDef values, registryOf gathers them, and createArchive or upgradeArchive
 * applies them to a file. The result is then mostly read back through Handle, a plain sqlite3
 * connection, so it is judged apart from db::Connection. Both fixtures hand a test a path with no
 * file on it, because createArchive refuses an existing one. Tests that expect an archive to stay
 * untouched compare its bytes before and after.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <unistd.h>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/sqlite_functions.h"

namespace {

namespace fs = std::filesystem;
using db::TableDef;

// Returned by value, so a test can chain further columns or indexes onto its own copy without
// affecting the others. Banca is the one column an insert must supply: ID is a counter and
// Annullato gets an implied default of 0.
TableDef banche() {
    return TableDef("Banche")
        .counter("ID")
        .text("Banca", 80).notNull()
        .text("Iban", 34)
        .yesNo("Annullato")
        .memo("Note");
}

// The rows list Mese before Numero, the reverse of the column order, so they come out right only
// if values are matched through rowColumns. The unique index on Numero is what
// FailedCreationLeavesNoFile violates with a second row numbered 2.
TableDef mesi() {
    return TableDef("Mesi")
        .shortInt("Numero")
        .text("Mese", 20)
        .uniqueIndex({"Numero"})
        .rowColumns({"Mese", "Numero"})
        .row({"Gennaio", 1})
        .row({"Febbraio", 2});
}

// A column of each kind with a default, and one row that gives none of them.
TableDef opzioni() {
    // Its only row names just Note, so the insert has to leave the other columns to their
    // defaults. Anteprima declares none and still reads 0, as a Yes/No column does.
    return TableDef("opzioni")
        .counter("ID")
        .text("Valuta", 3).defaultValue("EUR")
        .text("Motto", 40).defaultValue("l'anno")
        .longInt("Copie").defaultValue(2)
        .currency("Iva").defaultValue(22.0)
        .doubleReal("Sconto").defaultValue(0.5)
        .yesNo("Stampa").defaultValue(true)
        .yesNo("Anteprima")
        .dateTime("Dal").defaultValue(os::encodeDateTime(2024, 3, 5, 14, 30, 0))
        .binary("Logo").defaultValue(db::Blob{0x0A, 0xFF})
        .memo("Note")
        .rowColumns({"Note"})
        .row({nullptr});
}

// Tables are added in the order given. A malformed or repeated one makes add throw
// std::invalid_argument out of this helper, so callers pass valid sets unless they expect that.
db::SchemaRegistry registryOf(std::vector<TableDef> tables) {
    db::SchemaRegistry r;
    for (auto& t : tables) r.add(std::move(t));
    return r;
}

// A raw handle on an archive, as another program would open it.
class Handle {
public:
    // Without SQLITE_OPEN_CREATE a missing archive is an error here instead of a new empty file,
    // which would hide a failed creation.
    explicit Handle(const std::string& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        // Text columns are declared COLLATE JET, which stock SQLite does not know; statements that
        // compare or index them on this connection need it registered first.
        db::registerJetFunctions(db_);
    }
    // A temporary such as Handle(path).exec(...) closes its connection at the end of the
    // statement, before the next line upgrades the file or reads its bytes.
    ~Handle() { sqlite3_close(db_); }

    // A failing statement is reported with its SQL and SQLite's message, but the test carries on,
    // since this is an EXPECT and not an ASSERT.
    void exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
        // SQLite allocates the message, so it must be released with sqlite3_free, which ignores
        // the null left by a successful run.
        sqlite3_free(error);
    }
    // True for an error of whatever kind, a syntax error included, so the statement passed must be
    // valid apart from the constraint under test.
    bool refuses(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK;
    }
    // Every row of the result, columns joined by "|", rows by "\n"; null reads "NULL".
    std::string rows(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql << ": "
                                                                                  << sqlite3_errmsg(db_);
        std::string out;
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (!out.empty()) out += "\n";
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                // SQLite converts each value to text, so a real 22 reads "22.0" and an integer 22
                // reads "22". The pointer is null for SQL NULL, and it lasts only until the next
                // step, hence the copy into a std::string.
                const unsigned char* t = sqlite3_column_text(st, i);
                out += (i ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "NULL");
            }
        }
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// Gives each test its own empty directory and a path inside it where no file exists yet.
class Schema : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the XXXXXX in place, so it needs a writable buffer, and templ holds
        // the real directory name only after the call.
        std::string templ = (fs::temp_directory_path() / "schema-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
        path = (dir / "archivio.mdb").string();
    }
    // Removing the whole directory also clears whatever SQLite may have left beside the archive.
    void TearDown() override { fs::remove_all(dir); }

    // Reads in binary mode so that the comparison covers the exact bytes. A missing file gives an
    // empty string, so tests about absence use fs::exists instead.
    std::string fileBytes() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
    std::string path;
};

TEST(SchemaDdl, ColumnOfEachKind) {
    // One table with a single column, and the exact definition expected between the parentheses of
    // its CREATE TABLE.
    struct Case {
        TableDef table;
        const char* column;
    };
    // Several pairs fix details that are easy to lose. A text without a size gets 255; a quote
    // inside a name or a value is doubled. Yes/No is NOT NULL with a default even when nothing is
    // asked, and asking for notNull() does not write it twice. A default keeps the kind it was
    // given: 22.0 stays "22.0" and 0 stays "0" in the same currency column.
    const Case cases[] = {
        {TableDef("T").counter("ID"), R"("ID" INTEGER PRIMARY KEY AUTOINCREMENT)"},
        {TableDef("T").text("Banca", 80), R"("Banca" TEXT(80) COLLATE JET)"},
        {TableDef("T").text("Banca"), R"("Banca" TEXT(255) COLLATE JET)"},
        {TableDef("T").text("Banca", 80).notNull(), R"("Banca" TEXT(80) COLLATE JET NOT NULL)"},
        {TableDef("T").text("Motto").defaultValue("l'anno"), R"("Motto" TEXT(255) COLLATE JET DEFAULT 'l''anno')"},
        {TableDef("T").memo("Note"), R"("Note" MEMOTEXT COLLATE JET)"},
        {TableDef("T").longInt("Copie").defaultValue(-2), R"("Copie" LONGINT DEFAULT -2)"},
        {TableDef("T").shortInt("Anno"), R"("Anno" SHORTINT)"},
        {TableDef("T").byteInt("Mese"), R"("Mese" BYTEINT)"},
        {TableDef("T").doubleReal("Sconto").defaultValue(0.5), R"("Sconto" DOUBLE DEFAULT 0.5)"},
        {TableDef("T").singleReal("Peso").defaultValue(1e-7), R"("Peso" SINGLEREAL DEFAULT 1e-07)"},
        {TableDef("T").currency("Iva").defaultValue(22.0), R"("Iva" CURRENCYREAL DEFAULT 22.0)"},
        {TableDef("T").currency("Iva").defaultValue(0), R"("Iva" CURRENCYREAL DEFAULT 0)"},
        {TableDef("T").yesNo("Annullato"), R"("Annullato" YESNOINT NOT NULL DEFAULT 0)"},
        {TableDef("T").yesNo("Annullato").notNull(), R"("Annullato" YESNOINT NOT NULL DEFAULT 0)"},
        {TableDef("T").yesNo("Stampa").defaultValue(true), R"("Stampa" YESNOINT NOT NULL DEFAULT 1)"},
        {TableDef("T").yesNo("Stampa").defaultValue(false), R"("Stampa" YESNOINT NOT NULL DEFAULT 0)"},
        {TableDef("T").dateTime("Dal").defaultValue(os::encodeDateTime(2024, 3, 5, 14, 30, 0)),
         R"("Dal" DATETIME DEFAULT '2024-03-05 14:30:00')"},
        {TableDef("T").dateTime("Dal").defaultValue(nullptr), R"("Dal" DATETIME DEFAULT NULL)"},
        {TableDef("T").binary("Logo").defaultValue(db::Blob{0x0A, 0xFF}), R"("Logo" BLOB DEFAULT X'0AFF')"},
        {TableDef("T").text(R"(Il "nome")"), R"("Il ""nome""" TEXT(255) COLLATE JET)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::createTableSql(c.table), std::string(R"(CREATE TABLE "T" ()") + c.column + ")");
}

TEST(SchemaDdl, TableAndIndexes) {
    const TableDef t = banche().index({"Banca", "Iban"}).uniqueIndex({"Iban"});
    EXPECT_EQ(db::createTableSql(t),
              R"(CREATE TABLE "Banche" ("ID" INTEGER PRIMARY KEY AUTOINCREMENT, "Banca" TEXT(80) COLLATE JET )"
              R"(NOT NULL, "Iban" TEXT(34) COLLATE JET, "Annullato" YESNOINT NOT NULL DEFAULT 0, )"
              R"("Note" MEMOTEXT COLLATE JET))");
    // An index name is the table and its columns joined by dots, so Banca and Iban on Banche give
    // "Banche.Banca.Iban". IF NOT EXISTS lets the same statement run on an archive that already
    // has the index.
    EXPECT_EQ(db::createIndexSql(t),
              (std::vector<std::string>{
                  R"(CREATE INDEX IF NOT EXISTS "Banche.Banca.Iban" ON "Banche" ("Banca", "Iban"))",
                  R"(CREATE UNIQUE INDEX IF NOT EXISTS "Banche.Iban" ON "Banche" ("Iban"))"}));
}

TEST(SchemaRegistry, MalformedDeclarationsAreRefused) {
    // Each entry breaks one rule: a table without columns, an empty name, a column repeated in
    // another case, two counters, a size outside the limits or on a kind that takes none, a
    // default or row value of the wrong kind, or an index or row naming an unknown column. A row
    // that lists fewer values than there are columns is refused too.
    const TableDef cases[] = {
        TableDef("Vuota"),
        TableDef("").longInt("A"),
        TableDef("T").longInt("A").text("a"),
        TableDef("T").longInt(""),
        TableDef("T").counter("A").counter("B"),
        TableDef("T").text("A", 256),
        TableDef("T").text("A", -1),
        TableDef("T").column("A", db::JetType::Long, 4),
        TableDef("T").counter("A").defaultValue(1),
        TableDef("T").yesNo("A").defaultValue(nullptr),
        TableDef("T").yesNo("A").defaultValue(2),
        TableDef("T").text("A").notNull().defaultValue(nullptr),
        TableDef("T").text("A").defaultValue(1),
        TableDef("T").longInt("A").defaultValue("1"),
        TableDef("T").longInt("A").defaultValue(1.5),
        TableDef("T").doubleReal("A").defaultValue(std::numeric_limits<double>::infinity()),
        TableDef("T").dateTime("A").defaultValue("2024-01-01"),
        TableDef("T").longInt("A").index({"B"}),
        TableDef("T").longInt("A").index({}),
        TableDef("T").longInt("A").rowColumns({"B"}).row({1}),
        TableDef("T").longInt("A").text("B").row({1}),
        TableDef("T").shortInt("Numero").text("Mese").row({"Gennaio", 1}),  // values swapped
        TableDef("T").longInt("A").yesNo("B").rowColumns({"B"}).row({nullptr}),
    };
    for (const auto& t : cases) {
        // A fresh registry for each case shows that a refused table is not left half added.
        db::SchemaRegistry r;
        EXPECT_THROW(r.add(t), std::invalid_argument) << db::createTableSql(t);
        EXPECT_TRUE(r.tables().empty());
    }
    // This one fails in the builder itself, before a registry is involved: notNull() applies to
    // the last declared column, and there is none.
    EXPECT_THROW(TableDef("T").notNull(), std::invalid_argument);
}

TEST(SchemaRegistry, TablesAreFoundIgnoringCaseAndDeclaredOnce) {
    db::SchemaRegistry r = registryOf({banche(), mesi()});
    ASSERT_NE(r.find("BANCHE"), nullptr);
    // The lookup ignores case, but the name keeps the spelling of its declaration.
    EXPECT_EQ(r.find("BANCHE")->name, "Banche");
    EXPECT_EQ(r.find("banche")->findColumn("iban")->size, 34);
    EXPECT_EQ(r.find("Clienti"), nullptr);
    // "mesi" collides with "Mesi" although its columns differ, and the refusal leaves the count at
    // two.
    EXPECT_THROW(r.add(TableDef("mesi").longInt("X")), std::invalid_argument);
    EXPECT_EQ(r.tables().size(), 2u);
}

TEST(SchemaRegistry, VersionFollowsTheDeclarationsNotTheirOrder) {
    // The version is a 16-character string that changes with a column, an index or a table. It
    // must not depend on the order of registration, or the same schema would look like a different
    // one.
    const std::string v = registryOf({banche(), mesi()}).version();
    EXPECT_EQ(v.size(), 16u);
    EXPECT_EQ(registryOf({mesi(), banche()}).version(), v);
    EXPECT_NE(registryOf({banche().text("Swift", 11), mesi()}).version(), v);
    EXPECT_NE(registryOf({banche().index({"Iban"}), mesi()}).version(), v);
    EXPECT_NE(registryOf({banche()}).version(), v);
}

// Amounts are declared with their table; the archive stores them as the numbers they are declared, and a query's
// column read from one of them (under any name) says it is an amount.
TEST_F(Schema, AmountsAreDeclaredWithTheirTableAndKnownToTheColumnsReadFromThem) {
    // A function rather than a shared value, so every use starts from a table with no amounts
    // marked.
    auto listino = [] {
        return TableDef("ListinoImporti").counter("ID").text("Codice", 10).doubleReal("Prezzo").doubleReal("Sconto");
    };
    EXPECT_THROW(listino().money({"Costo"}), std::invalid_argument);
    db::SchemaRegistry r = registryOf({listino().money({"prezzo"})});
    EXPECT_TRUE(r.find("ListinoImporti")->findColumn("Prezzo")->money);
    EXPECT_FALSE(r.find("ListinoImporti")->findColumn("Sconto")->money);
    EXPECT_EQ(r.version(), registryOf({listino()}).version());  // nothing of it reaches the archive's DDL
    EXPECT_THROW(r.addMoney("Listino", {"Prezzo"}), std::invalid_argument);
    EXPECT_THROW(r.addMoney("ListinoImporti", {"Costo"}), std::invalid_argument);
    // Amounts can also be marked on a table already in the registry; the two refusals above show
    // that both the table and the column must be known.
    r.addMoney("ListinoImporti", {"Sconto"});
    EXPECT_TRUE(r.find("ListinoImporti")->findColumn("Sconto")->money);

    db::createArchive(path, registryOf({listino().money({"Prezzo"})}));
    // Creating the archive does not publish which columns are amounts. isMoneyColumn takes no
    // registry and answers from what showAmountsOf has been given, so that call has to come before
    // the query below.
    EXPECT_FALSE(db::isMoneyColumn("ListinoImporti", "Prezzo"));
    db::showAmountsOf(registryOf({listino().money({"Prezzo"})}));
    EXPECT_TRUE(db::isMoneyColumn("listinoimporti", "PREZZO"));
    db::Connection c;
    c.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path;
    c.open();
    c.execute("INSERT INTO ListinoImporti (Codice, Prezzo, Sconto) VALUES ('A', 1234.56, 10)");
    db::Query q(&c);
    q.sql.setText("SELECT Codice, Prezzo, Prezzo AS Importo, Prezzo * 2 AS Doppio, Sconto FROM ListinoImporti");
    q.open();
    // Importo is Prezzo under another name and remains an amount; Doppio is computed, so it has no
    // source column to take the mark from.
    const std::pair<const char*, bool> columns[] = {
        {"Codice", false}, {"Prezzo", true}, {"Importo", true}, {"Doppio", false}, {"Sconto", false}};
    for (auto [name, money] : columns) EXPECT_EQ(q.fieldByName(name).money(), money) << name;
    // The mark is separate from the type: an amount declared as doubleReal still reports Double.
    EXPECT_EQ(q.fieldByName("Prezzo").jetType(), db::JetType::Double);
}

TEST_F(Schema, NewArchiveHoldsTablesDefaultsAndReferenceRows) {
    const db::SchemaRegistry r = registryOf({banche().index({"Banca"}), mesi(), opzioni()});
    db::createArchive(path, r);
    Handle h(path);

    // The filter drops sqlite_sequence, which SQLite adds for AUTOINCREMENT. The names sort by
    // byte value, so the underscore falls between the capitals and the lower-case "opzioni".
    EXPECT_EQ(h.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY 1"),
              "Banche\nMesi\n_schema_tables\n_schema_version\nopzioni");
    // Indexes that SQLite makes by itself have no SQL text, so this condition leaves only the
    // declared ones.
    EXPECT_EQ(h.rows("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY 1"),
              "Banche.Banca\nMesi.Numero");
    EXPECT_EQ(h.rows("SELECT Numero, Mese FROM Mesi ORDER BY Numero"), "1|Gennaio\n2|Febbraio");
    EXPECT_EQ(h.rows("SELECT version FROM _schema_version"), r.version());
    // The columns field holds the DDL of the table's columns, which is why a definition can be
    // searched for inside it.
    EXPECT_EQ(h.rows("SELECT name FROM _schema_tables WHERE columns LIKE '%\"Iban\" TEXT(34)%'"), "Banche");

    // The reference row gave only Note: every other column took its default, in its stored form.
    EXPECT_EQ(h.rows("SELECT ID, Valuta, Motto, typeof(Copie), Copie, typeof(Iva), Iva, Sconto, Stampa, Anteprima, "
                     "Dal, hex(Logo), Note FROM opzioni"),
              "1|EUR|l'anno|integer|2|real|22.0|0.5|1|0|2024-03-05 14:30:00|0AFF|NULL");
}

TEST_F(Schema, ReferenceRowsAreWrittenInStoredForm) {
    // The second row covers the edges: a null counter takes the next key, 8 after 7; 1 << 40 needs
    // more than 32 bits and must survive whole; and the integer 3 in a currency column must be
    // stored as the real 3.0.
    db::createArchive(path, registryOf({TableDef("Valori")
                                            .counter("ID")
                                            .text("Testo", 10)
                                            .longInt("Intero")
                                            .currency("Importo")
                                            .yesNo("Flag")
                                            .dateTime("Data")
                                            .binary("Dati")
                                            .row({7, "l'uno", -3, 12.5, true, os::encodeDate(2025, 12, 31),
                                                  db::Blob{0x00, 0x7F}})
                                            .row({nullptr, nullptr, 1LL << 40, 3, false, nullptr, nullptr})}));
    // hex() of NULL is an empty string, so the second row ends in "||null": nothing between the
    // bars, then the type of the missing blob.
    EXPECT_EQ(Handle(path).rows("SELECT ID, Testo, Intero, typeof(Importo), Importo, Flag, Data, hex(Dati), "
                                "typeof(Dati) FROM Valori ORDER BY ID"),
              "7|l'uno|-3|real|12.5|1|2025-12-31 00:00:00|007F|blob\n"
              "8|NULL|1099511627776|real|3.0|0|NULL||null");
}

TEST_F(Schema, ArchiveBehavesAsTheColumnKindsSay) {
    db::createArchive(path, registryOf({banche()}));
    Handle h(path);
    h.exec("INSERT INTO Banche (Banca) VALUES ('Banca di Forlì')");
    h.exec("INSERT INTO Banche (Banca, Annullato) VALUES ('Cassa Rurale', 1)");
    // Deleting the highest key is the telling case: a plain INTEGER PRIMARY KEY would hand out 2
    // again, while AUTOINCREMENT goes on to 3.
    h.exec("DELETE FROM Banche WHERE ID = 2");
    h.exec("INSERT INTO Banche (Banca) VALUES ('Terza')");
    EXPECT_EQ(h.rows("SELECT ID, Annullato FROM Banche ORDER BY ID"), "1|0\n3|0");  // keys never reused
    EXPECT_EQ(h.rows("SELECT ID FROM Banche WHERE Banca = 'BANCA DI FORLI'"), "1");  // case and accents ignored
    EXPECT_EQ(h.rows("SELECT count(*) FROM Banche WHERE Iban IS NULL"), "2");
    EXPECT_TRUE(h.refuses("INSERT INTO Banche (Iban) VALUES ('IT00')"));  // Banca is required
    // The default fills in only a column that is left out; an explicit NULL still meets the NOT
    // NULL constraint.
    EXPECT_TRUE(h.refuses("INSERT INTO Banche (Banca, Annullato) VALUES ('X', NULL)"));
}

TEST_F(Schema, ExistingFileIsNeverOverwritten) {
    // The temporary stream is closed at the end of the statement, so the four bytes are on disk
    // before createArchive looks at the path.
    std::ofstream(path) << "dati";
    EXPECT_THROW(db::createArchive(path, registryOf({banche()})), db::DatabaseError);
    EXPECT_EQ(fileBytes(), "dati");
}

TEST_F(Schema, FailedCreationLeavesNoFile) {
    // Two reference rows break the unique index.
    const auto r = registryOf({banche(), mesi().row({"Marzo", 2})});
    // The duplicate shows up only while the archive is being filled, so the unfinished file has to
    // be removed. Left in place, it would make the next attempt fail as an existing file.
    EXPECT_THROW(db::createArchive(path, r), db::DatabaseError);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(Schema, UpgradeAddsTablesAndColumnsAndKeepsRows) {
    db::createArchive(path, registryOf({banche()}));
    {
        Handle h(path);
        h.exec("INSERT INTO Banche (Banca, Iban, Annullato) VALUES ('Prima', 'IT01', 1), ('Seconda', NULL, 0)");
    }
    // The next build: names in other case, two new columns, an index and a new table.
    const db::SchemaRegistry next = registryOf({
        TableDef("BANCHE")
            .counter("id")
            .text("BANCA", 80).notNull()
            .text("Iban", 34)
            .yesNo("Annullato")
            .memo("Note")
            .text("Swift", 11).defaultValue("-")
            .yesNo("Estera")
            .dateTime("Dal")
            .index({"Swift"}),
        mesi(),
    });
    db::upgradeArchive(path, next);
    Handle h(path);
    // Rows already present take the defaults of the new columns: "-" for Swift, 0 for the Yes/No
    // column, and NULL for Dal, which declares none.
    EXPECT_EQ(h.rows("SELECT ID, Banca, Iban, Annullato, Swift, Estera, Dal FROM Banche ORDER BY ID"),
              "1|Prima|IT01|1|-|0|NULL\n2|Seconda|NULL|0|-|0|NULL");
    // Five old columns plus three new ones. BANCA and id were matched to the existing columns
    // despite their case, not added again.
    EXPECT_EQ(h.rows("SELECT count(*) FROM pragma_table_info('Banche')"), "8");
    // The index name follows the spelling of the new declaration, BANCHE, though the table in the
    // file is still Banche.
    EXPECT_EQ(h.rows("SELECT name FROM pragma_index_list('Banche')"), "BANCHE.Swift");
    EXPECT_EQ(h.rows("SELECT Mese FROM Mesi ORDER BY Numero"), "Gennaio\nFebbraio");
    EXPECT_EQ(h.rows("SELECT version FROM _schema_version"), next.version());
    EXPECT_EQ(h.rows("SELECT count(*) FROM _schema_tables"), "2");
    h.exec("INSERT INTO Banche (Banca) VALUES ('Terza')");
    EXPECT_EQ(h.rows("SELECT ID, Swift, Estera FROM Banche WHERE Banca = 'terza'"), "3|-|0");

    const std::string before = fileBytes();
    db::upgradeArchive(path, next);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files.
    EXPECT_TRUE(fileBytes() == before);  // nothing left to do: not a byte written
}

TEST_F(Schema, UpgradeTakesInAnArchiveMadeElsewhere) {
    {
        // This archive has neither the version nor the table list, and its columns are declared
        // differently: ID without AUTOINCREMENT, banca without a size or NOT NULL. The upgrade
        // keeps them, adds the missing ones and writes its own records.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE banche (ID INTEGER PRIMARY KEY, banca TEXT); "
                                    "INSERT INTO banche (banca) VALUES ('Prima');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    const auto r = registryOf({banche()});
    db::upgradeArchive(path, r);
    Handle h(path);
    EXPECT_EQ(h.rows("SELECT ID, banca, Iban, Annullato FROM Banche"), "1|Prima|NULL|0");
    EXPECT_EQ(h.rows("SELECT version FROM _schema_version"), r.version());
    EXPECT_EQ(h.rows("SELECT name FROM _schema_tables"), "Banche");
}

TEST_F(Schema, RefusedUpgradeLeavesTheArchiveAsItWas) {
    db::createArchive(path, registryOf({banche()}));
    Handle(path).exec("INSERT INTO Banche (Banca) VALUES ('Prima')");
    const std::string before = fileBytes();
    // A new table first, then columns SQLite cannot add to a table that holds rows.
    for (auto table : {banche().text("Codice", 5).notNull(), banche().counter("Numero")}) {
        // Dropping ID keeps the second table valid for the registry, which allows one counter;
        // otherwise registryOf would throw std::invalid_argument before the upgrade ran.
        table.columns.erase(table.columns.begin());  // leave one counter
        EXPECT_THROW(db::upgradeArchive(path, registryOf({mesi(), table})), db::DatabaseError);
        // Equal bytes also mean that nothing of the new Mesi table stays behind.
        EXPECT_TRUE(fileBytes() == before);
    }
}

TEST_F(Schema, UpgradeNeedsAnArchive) {
    EXPECT_THROW(db::upgradeArchive(path, registryOf({banche()})), db::DatabaseError);
    // The failed upgrade must not create the file as a side effect, which opening a missing path
    // with SQLite's default flags can do.
    EXPECT_FALSE(fs::exists(path));
    const std::string other = "not an archive";
    std::ofstream(path, std::ios::binary) << other;
    EXPECT_THROW(db::upgradeArchive(path, registryOf({banche()})), db::DatabaseError);
    EXPECT_EQ(fileBytes(), other);
}

}  // namespace

namespace {

TEST(SchemaIndexes, IndexesDeclaredApartFromTheTableAreChecked) {
    db::SchemaRegistry r = registryOf({banche()});
    // Each inner list is one index. The table is found ignoring case, and so are the columns, as
    // "annullato" shows.
    r.addIndexes("BANCHE", {{"Iban"}, {"annullato", "Banca"}});
    r.addIndex("Banche", {"Banca"}, true);
    const TableDef& t = *r.find("Banche");
    ASSERT_EQ(t.indexes.size(), 3u);
    // The statement takes the table's name from its declaration but the column's spelling from the
    // index request, hence Banche beside annullato.
    EXPECT_EQ(db::createIndexSql(t)[1],
              "CREATE INDEX IF NOT EXISTS \"Banche.annullato.Banca\" ON \"Banche\" (\"annullato\", \"Banca\")");
    EXPECT_TRUE(t.indexes[2].unique);
    EXPECT_THROW(r.addIndex("Clienti", {"Banca"}), std::invalid_argument);
    EXPECT_THROW(r.addIndex("Banche", {"Swift"}), std::invalid_argument);
    EXPECT_THROW(r.addIndex("Banche", {}), std::invalid_argument);
    EXPECT_EQ(r.find("Banche")->indexes.size(), 3u);
}

// Here the tests share one file name within a process, so TearDown must delete it or the next
// createArchive would be refused. The process id keeps test programs running at the same time
// apart.
class SchemaUpgradeIndexes : public ::testing::Test {
protected:
    void TearDown() override { fs::remove(path); }
    const std::string path = (fs::temp_directory_path() / ("schema_ix_" + std::to_string(::getpid()) + ".mdb")).string();
};

// An archive in use gets the new indexes, and the tables that hold rows their statistics, so that the archive
// does not take an index over a Yes/No column for a narrow one; an empty table has nothing to count.
TEST_F(SchemaUpgradeIndexes, NewIndexesOfTablesThatHoldRowsComeWithStatistics) {
    db::createArchive(path, registryOf({banche(), TableDef("Vuota").counter("ID").yesNo("Annullato")}));
    Handle(path).exec("INSERT INTO Banche (Banca, Annullato) VALUES ('Prima', 0), ('Seconda', 0), ('Terza', 1)");
    db::SchemaRegistry next = registryOf({banche(), TableDef("Vuota").counter("ID").yesNo("Annullato")});
    next.addIndexes("Banche", {{"Annullato"}, {"Banca"}});
    next.addIndex("Vuota", {"Annullato"});
    db::upgradeArchive(path, next);
    {
        Handle h(path);
        EXPECT_EQ(h.rows("SELECT name FROM pragma_index_list('Banche') ORDER BY 1"), "Banche.Annullato\nBanche.Banca");
        EXPECT_EQ(h.rows("SELECT name FROM pragma_index_list('Vuota')"), "Vuota.Annullato");
        // A stat is the row count followed by the average number of rows per distinct key, rounded
        // up. Annullato has 2 values over 3 rows, 1.5, written as 2; the three names of Banca are
        // all different, so 1.
        EXPECT_EQ(h.rows("SELECT idx, stat FROM sqlite_stat1 WHERE tbl = 'Banche' ORDER BY idx"),
                  "Banche.Annullato|3 2\nBanche.Banca|3 1");
        EXPECT_EQ(h.rows("SELECT count(*) FROM sqlite_stat1 WHERE tbl = 'Vuota'"), "0");
        EXPECT_EQ(h.rows("SELECT Banca FROM Banche ORDER BY ID"), "Prima\nSeconda\nTerza");
    }
    std::ifstream in(path, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), {});
    db::upgradeArchive(path, next);
    std::ifstream again(path, std::ios::binary);
    EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(again)), {}) == before);  // nothing new: nothing counted
}

// A partial index: refused without a name or a condition; an upgrade adds it, and the archive counts and walks the
// rows meeting its condition in it alone (no table row read, no sort), in the key's order on ties.
TEST_F(SchemaUpgradeIndexes, APartialIndexServesTheStatementsWhoseConditionItHolds) {
    // An index name with a space is refused as well as an empty one, and after the four refusals
    // the table still has no index.
    db::SchemaRegistry bad = registryOf({banche()});
    EXPECT_THROW(bad.addPartialIndex("Banche", "", {"Banca"}, "Annullato = 0"), std::invalid_argument);
    EXPECT_THROW(bad.addPartialIndex("Banche", "Vive", {"Banca"}, ""), std::invalid_argument);
    EXPECT_THROW(bad.addPartialIndex("Banche", "Vive Ora", {"Banca"}, "Annullato = 0"), std::invalid_argument);
    EXPECT_THROW(bad.addPartialIndex("Banche", "Vive", {"Swift"}, "Annullato = 0"), std::invalid_argument);
    EXPECT_TRUE(bad.find("Banche")->indexes.empty());

    db::createArchive(path, registryOf({banche()}));
    // Only rows 1 and 4 meet the condition used below: row 2 is cancelled, and in row 3 the
    // comparison of a NULL Iban with 'y' gives NULL, which does not count as true.
    Handle(path).exec("INSERT INTO Banche (Banca, Iban, Annullato) VALUES ('B', 'x', 0), ('A', 'y', 1), ('B', NULL, 0), "
                      "('a', 'z', 0)");
    db::SchemaRegistry next = registryOf({banche()});
    // The key carries every column the statements read, Iban and Annullato included, so that
    // SQLite can answer from the index without going to the table.
    next.addPartialIndex("Banche", "Vive", {"Banca", "ID", "Iban", "Annullato"}, "Annullato = 0 AND Iban <> 'y'");
    EXPECT_NE(next.version(), registryOf({banche()}).version());
    db::upgradeArchive(path, next);
    Handle h(path);
    EXPECT_EQ(h.rows("SELECT name, partial FROM pragma_index_list('Banche')"), "Banche.Vive.Banca.ID.Iban.Annullato|1");
    // The condition has parentheses that the declared one lacks; SQLite has to recognise its terms
    // all the same to use the partial index.
    const std::string where = " FROM Banche WHERE Annullato = 0 AND (Iban <> 'y')";
    EXPECT_EQ(h.rows("SELECT count(*)" + where), "2");
    // 'a' comes before 'B' because the order ignores case.
    EXPECT_EQ(h.rows("SELECT ID" + where + " ORDER BY Banca, ID"), "4\n1");
    for (const std::string& statement : {"SELECT count(*)" + where, "SELECT ID" + where + " ORDER BY Banca, ID"}) {
        const std::string plan = h.rows("EXPLAIN QUERY PLAN " + statement);
        // COVERING INDEX in the plan means no table row is read, and a TEMP B-TREE would be the
        // sign of a separate sort.
        EXPECT_NE(plan.find("SCAN Banche USING COVERING INDEX Banche.Vive.Banca.ID.Iban.Annullato"), std::string::npos) << plan;
        EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
    }
}

// Statistics an earlier version counted on a sample of the rows (each Yes/No value seemed to hold about the
// sample's size) are counted again over every row when the archive is next opened, and only that once.
TEST_F(SchemaUpgradeIndexes, SampledStatisticsAreCountedAgainInFullAtTheFirstOpening) {
    db::createArchive(path, registryOf({banche()}));
    {
        Handle h(path);
        h.exec("CREATE INDEX \"Banche.Annullato\" ON Banche (Annullato)");
        // Generates i from 1 to 5000 and stores i % 2, so each Yes/No value holds exactly 2500
        // rows and a full count must give "5000 2500".
        h.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
               "INSERT INTO Banche (Banca, Annullato) SELECT 'b' || i, i % 2 FROM n");
        h.exec("PRAGMA analysis_limit = 100; ANALYZE");
        // Makes sure the limited ANALYZE really produced a different figure; otherwise the check
        // after the opening would prove nothing.
        EXPECT_NE(h.rows("SELECT stat FROM sqlite_stat1 WHERE idx = 'Banche.Annullato'"), "5000 2500");
    }
    // Opening is all that is needed to trigger the recount; the connection goes away when the
    // lambda returns.
    auto open = [&] {
        db::Connection c;
        c.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path;
        c.open();
    };
    open();
    Handle h(path);
    EXPECT_EQ(h.rows("SELECT stat FROM sqlite_stat1 WHERE idx = 'Banche.Annullato'"), "5000 2500");
    // Plants a figure that no count would produce. If the second opening counted again it would
    // become 2500, so finding 7 afterwards shows that the statistics were left alone.
    h.exec("UPDATE sqlite_stat1 SET stat = '5000 7' WHERE idx = 'Banche.Annullato'");
    open();
    EXPECT_EQ(h.rows("SELECT stat FROM sqlite_stat1 WHERE idx = 'Banche.Annullato'"), "5000 7");
}

}  // namespace
