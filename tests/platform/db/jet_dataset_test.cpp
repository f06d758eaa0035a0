// Jet statements of the suite run through the dataset layer on an archive made from declared tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/fixture.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"

namespace {

using db::TableDef;
using db::Value;

// Declares the tables with the column names the statements below use. The counter columns matter
// most: SetUp names no key in its inserts, so the first row of a table gets 1, the second 2, and
// both the foreign keys in the seed rows and the expected values rest on that numbering.
db::SchemaRegistry tables() {
    db::SchemaRegistry s;
    s.add(TableDef("ClientiCategoria").counter("ID").text("Descrizione", 50).longInt("Colore"));
    s.add(TableDef("Clienti")
              .counter("Id")
              .text("NominativoVisualizzato", 80)
              .text("NominativoDocumenti", 80)
              .text("Nome", 50)
              .longInt("Categoria_ID")
              .longInt("ColoreCategoria")
              .yesNo("Annullato")
              .memo("Note"));
    s.add(TableDef("fattura")
              .counter("ID")
              .longInt("Num")
              .dateTime("Data")
              .longInt("Cliente_ID")
              .text("Cliente", 80)
              .yesNo("Storico")
              .yesNo("Carico")
              .yesNo("FattNota")
              .yesNo("NonNumerare")
              .yesNo("ScissionePagamenti"));
    s.add(TableDef("fattdett").counter("ID").longInt("NumFatt").doubleReal("Sconto").doubleReal("ValoreUnitario"));
    s.add(TableDef("PreventiTestata").counter("Id").longInt("Numero").dateTime("Data").longInt("Cliente_Id"));
    s.add(TableDef("ContrattiTestata").counter("Id").longInt("Numero").longInt("Cliente_Id"));
    s.add(TableDef("ContrattiRighe").counter("Idx").longInt("Contratto_Id").dateTime("DataPagamento"));
    s.add(TableDef("TotaliCo").counter("ID").yesNo("Fatturato"));
    s.add(TableDef("FatturaContiRighe").counter("ID").longInt("Fattura_ID").longInt("Conto_ID"));
    s.add(TableDef("finanzia").counter("Id").dateTime("data").doubleReal("Entrata").longInt("Fattura_ID"));
    s.add(TableDef("Personale").counter("Id").text("Personale", 30).text("Cognome", 30).text("Nome", 30).text(
        "Iva", 11).yesNo("Annullato"));
    return s;
}

// GoogleTest builds a new fixture object for each test, so each one starts from its own archive
// with the same seed rows. Updates, deletes and inserts in one test therefore can't shift the
// counts or keys another expects.
class JetDataset : public ::testing::Test {
protected:
    // The archive has to be on disk with its tables before the connection opens it, and the
    // connection has to be open before the seed rows go in through it.
    void SetUp() override {
        db::createArchive(file.path, tables());
        conn.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;User ID=admin;Data Source=" + file.path +
                                ";Mode=Share Deny None;Jet OLEDB:Engine Type=5";
        conn.open();
        // Order matters here, since later rows point at keys given to earlier ones: category 1 is
        // Privati and 2 Aziende, customer 1 is Rossi, 2 Città Nuova, 3 Àlfa. Several rows exist
        // for an edge: invoice 2 is stored at 23:30 to test end-of-day bounds and has no finanzia
        // row, one ContrattiRighe row has no date, and P2 has no Iva. Changing a row here changes
        // expected values in several tests.
        for (const char* s : {
                 "INSERT INTO ClientiCategoria (Descrizione, Colore) VALUES ('Privati', 255)",
                 "INSERT INTO ClientiCategoria (Descrizione, Colore) VALUES ('Aziende', 65280)",
                 "INSERT INTO Clienti (NominativoVisualizzato, NominativoDocumenti, Nome, Categoria_ID, "
                 "ColoreCategoria, Annullato) VALUES ('ROSSI MARIO', 'Rossi Mario', 'Rossana', 1, 255, false)",
                 "INSERT INTO Clienti (NominativoVisualizzato, NominativoDocumenti, Nome, Categoria_ID, "
                 "ColoreCategoria, Annullato) VALUES ('Città Nuova Srl', 'Città Nuova', 'Rosé', 2, 65280, false)",
                 "INSERT INTO Clienti (NominativoVisualizzato, NominativoDocumenti, Nome, Categoria_ID, "
                 "ColoreCategoria, Annullato) VALUES ('Àlfa Spa', 'Alfa', 'Anna', 1, 255, true)",
                 "INSERT INTO fattura (Num, Data, Cliente_ID, Storico, Carico, FattNota, NonNumerare, "
                 "ScissionePagamenti) VALUES (1, #3/5/2024 10.30.00#, 1, false, false, false, false, false)",
                 "INSERT INTO fattura (Num, Data, Cliente_ID, Storico, Carico, FattNota, NonNumerare, "
                 "ScissionePagamenti) VALUES (2, #3/5/2024 23.30.00#, 2, false, false, false, false, true)",
                 "INSERT INTO fattura (Num, Data, Cliente_ID, Storico, Carico, FattNota, NonNumerare, "
                 "ScissionePagamenti) VALUES (3, #3/6/2024#, 1, false, false, true, false, false)",
                 "INSERT INTO fattdett (NumFatt, Sconto, ValoreUnitario) VALUES (1, 10, 50)",
                 "INSERT INTO fattdett (NumFatt, Sconto, ValoreUnitario) VALUES (3, 0, 70)",
                 "INSERT INTO PreventiTestata (Numero, Data, Cliente_Id) VALUES (7, #3/5/2024#, 1)",
                 "INSERT INTO ContrattiTestata (Numero, Cliente_Id) VALUES (11, 1)",
                 "INSERT INTO ContrattiRighe (Contratto_Id, DataPagamento) VALUES (1, #1/31/2024#)",
                 "INSERT INTO ContrattiRighe (Contratto_Id, DataPagamento) VALUES (1, #2/29/2024#)",
                 "INSERT INTO ContrattiRighe (Contratto_Id) VALUES (1)",
                 "INSERT INTO TotaliCo (Fatturato) VALUES (true)",
                 "INSERT INTO TotaliCo (Fatturato) VALUES (true)",
                 "INSERT INTO FatturaContiRighe (Fattura_ID, Conto_ID) VALUES (1, 1)",
                 "INSERT INTO finanzia (data, Entrata, Fattura_ID) VALUES (#3/5/2024 12.00.00#, 100, 1)",
                 "INSERT INTO finanzia (data, Entrata, Fattura_ID) VALUES (#1/2/2023#, 40, 3)",
                 "INSERT INTO Personale (Personale, Cognome, Nome, Iva, Annullato) VALUES ('P1', 'Neri', "
                 "'Ugo', '0123', false)",
                 "INSERT INTO Personale (Personale, Cognome, Nome, Annullato) VALUES ('P2', 'Blu', 'Eva', false)",
             })
            conn.execute(s);
    }

    // The query is built on the address of the fixture's connection, so what is returned must not
    // outlive the fixture. Tests keep it in a local variable or use it within one expression.
    std::unique_ptr<db::Query> open(const std::string& sql) {
        auto q = std::make_unique<db::Query>(&conn);
        q->sql.add(sql);
        q->open();
        return q;
    }

    // One column of every row a query shows, as text.
    static std::vector<std::string> column(db::Query& q, const char* name) {
        // Starting from first() lets a test call this again on the same query after changing its
        // filter or sort. Afterwards the query stands at eof, not on the row it had before the
        // call.
        std::vector<std::string> out;
        for (q.first(); !q.eof(); q.next()) out.push_back(q.fieldByName(name).asString());
        return out;
    }

    // Reads the first column of the first row by position, so the statement's alias doesn't
    // matter. The query lives only for this call; the text is taken before it is destroyed.
    std::string one(const std::string& sql) {
        auto q = open(sql);
        return q->fields(0).asString();
    }

    // Members are destroyed in reverse order of declaration, so conn goes first and file last.
    // Swapping the two would end the temporary path while the connection still exists.
    dbtest::TempPath file{".mdb"};
    db::Connection conn;
};

// Checks each kind through its typed reader and, for dates, through its text too. Storico must
// also report YesNo as its column kind, not just a number that happens to convert to false.
TEST_F(JetDataset, ColumnKindsReadBackAsTheScreensExpect) {
    auto q = open("SELECT * FROM fattura where ID = 1");
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->fieldByName("Data").asDateTime(), os::encodeDateTime(2024, 3, 5, 10, 30, 0));
    EXPECT_EQ(q->fieldByName("Data").asString(), "05/03/2024 10:30:00");
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 1);
    EXPECT_FALSE(q->fieldByName("Storico").asBoolean());
    EXPECT_EQ(q->fieldByName("Storico").jetType(), db::JetType::YesNo);
    // The date was inserted as #3/5/2024#, month first and without a time. As text it comes back
    // day first, and a midnight time is left out, whereas invoice 1 above shows its 10:30:00.
    auto p = open("SELECT * FROM PreventiTestata");
    EXPECT_EQ(p->fieldByName("Data").asString(), "05/03/2024");
    EXPECT_TRUE(open("SELECT * FROM Clienti where Id = 3")->fieldByName("Annullato").asBoolean());
}

// One statement, the column to read from its result, and that column's text for each row in order.
// The order counts in the comparison even when the statement has no ORDER BY.
struct Case {
    const char* sql;
    const char* column;
    std::vector<std::string> values;
};

// Each statement passes through translation, SQLite and the dataset's text conversion, so a wrong
// value may come from any of the three. Numbers are expected with a decimal comma: NumFatt / 2 for
// invoice 1 is 0.5 and reads "0,5". With ValoreUnitario 50 and Sconto 10 the total is 50 - (50 /
// 100) * 10 = 45.
TEST_F(JetDataset, StatementsReturnTheRowsJetWould) {
    // How some values arise: invoice 2, at 23:30, passes both the 23.59.59 and the 23.59 bound. P2
    // drops out of the Nominativo case because a null Iva compared with '' is not true. In the
    // three-way LEFT JOIN, invoices 1 and 3 have a payment, so Entrata is null just for invoice 2,
    // whose customer belongs to Aziende. 'rose' has no wildcard, so it matches Rosé but not
    // Rossana.
    const std::vector<Case> cases = {
        // date literals and the end-of-day bound against stored times
        {"SELECT * FROM fattura WHERE Data >= #3/5/2024# AND Data <= #3/5/2024 23.59.59# order by Num", "Num",
         {"1", "2"}},
        {"SELECT * FROM fattura WHERE Data >= #03/05/2024# AND Data <= #03/05/2024 23.59#", "Num", {"1", "2"}},
        {"SELECT * FROM fattura where Data>#01/01/2000# and Data < #3/6/2024#and FattNota = false", "Num",
         {"1", "2"}},
        {"SELECT * FROM finanzia where data >=#01/01/2024# and data <= #12/31/2024 23.59.59#", "Entrata", {"100"}},
        // booleans
        {"SELECT * FROM fattura where FattNota = true", "Num", {"3"}},
        {"SELECT * FROM fattura where FattNota=False order by Num", "Num", {"1", "2"}},
        {"SELECT * FROM fattura where fattura.ScissionePagamenti=0 order by Num", "Num", {"1", "3"}},
        {"SELECT * FROM Clienti WHERE (((Clienti.Annullato)=0)) order by Id", "Id", {"1", "2"}},
        {"SELECT * FROM fattura WHERE (((fattura.FattNota)=false) AND ((fattura.Carico)=False)) order by Num",
         "Num", {"1", "2"}},
        // concatenation with numbers, dates and nulls
        {"SELECT PreventiTestata.Id, 'N° ' & [Numero]  & ' Data: ' & [Data] as Scelta,Numero,Data,Cliente_Id "
         "FROM PreventiTestata",
         "Scelta", {"N° 7 Data: 05/03/2024"}},
        {"Select *, (Personale & ' - ' & Cognome & ' ' & Nome) as Nominativo from Personale where "
         "Annullato=false and Iva<>'' order by Personale, Cognome",
         "Nominativo", {"P1 - Neri Ugo"}},
        // TOP 1 with ORDER BY added after the conditions
        {"SELECT top 1 Num from fattura where Storico = false and Carico = false and NonNumerare=false "
         "order by num desc",
         "Num", {"3"}},
        // nested joins, nulls last on a descending date
        {"SELECT TOP 1 ContrattiTestata.Numero, ContrattiRighe.DataPagamento FROM ContrattiRighe RIGHT JOIN "
         "(ContrattiTestata INNER JOIN Clienti ON ContrattiTestata.Cliente_Id = Clienti.Id) ON "
         "ContrattiRighe.Contratto_Id = ContrattiTestata.Id ORDER BY ContrattiRighe.DataPagamento DESC",
         "DataPagamento", {"29/02/2024"}},
        {"SELECT Clienti.Id, ClientiCategoria.Descrizione FROM (Clienti LEFT JOIN ClientiCategoria ON "
         "Clienti.Categoria_ID = ClientiCategoria.ID) order by Clienti.Id",
         "Descrizione", {"Privati", "Aziende", "Privati"}},
        {"SELECT fattura.Num, ClientiCategoria.Descrizione FROM ((fattura LEFT JOIN Clienti ON fattura.Cliente_ID "
         "= Clienti.Id) LEFT JOIN ClientiCategoria ON Clienti.Categoria_ID = ClientiCategoria.ID) LEFT JOIN "
         "finanzia ON finanzia.Fattura_ID = fattura.ID where Entrata is null",
         "Descrizione", {"Aziende"}},
        {"SELECT TOP 1 fattdett.Sconto,fattdett.ValoreUnitario, fattura.Data, fattura.Num FROM fattdett INNER "
         "JOIN fattura ON fattdett.NumFatt = fattura.ID ORDER BY fattura.Data DESC",
         "ValoreUnitario", {"70"}},
        // arithmetic, floating division
        {"SELECT (fattdett.ValoreUnitario  -  ((fattdett.ValoreUnitario /100) * fattdett.Sconto)) as T, "
         "NumFatt / 2 as H FROM fattdett where NumFatt = 1",
         "H", {"0,5"}},
        {"SELECT (fattdett.ValoreUnitario  -  ((fattdett.ValoreUnitario /100) * fattdett.Sconto)) as T "
         "FROM fattdett where NumFatt = 1",
         "T", {"45"}},
        // LIKE on accents and case
        {"SELECT * FROM Clienti where NominativoVisualizzato like '%citta%'", "Id", {"2"}},
        {"SELECT * FROM Clienti where NominativoVisualizzato like '%ROSSI%'", "Id", {"1"}},
        {"SELECT * FROM Clienti where Nome like 'rose'", "Id", {"2"}},
        // aggregates and Year()
        {"SELECT count(Id) as nume from Clienti where Annullato = false", "nume", {"2"}},
        {"SELECT max(Num) as Nume from fattura where Year(Data)=2024", "Nume", {"3"}},
        {"SELECT DISTINCT Cliente_ID FROM fattura order by Cliente_ID", "Cliente_ID", {"1", "2"}},
    };
    // The trace puts the statement into any failure message, since all cases share the same
    // expectation line. Each case opens a query of its own, so no filter or position carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        auto q = open(c.sql);
        EXPECT_EQ(column(*q, c.column), c.values);
    }
}

// SUM or max over no rows still gives one row, holding null. The oldest payment is from 2023 and
// no contract has a negative key, so both conditions match nothing. The numeric readers turn that
// null into 0, which means isNull() is what tells an empty sum from a real zero.
TEST_F(JetDataset, EmptyAggregatesReadAsNull) {
    for (const char* sql : {"SELECT SUM(Entrata) as Entrate  from finanzia where data < #1/1/2000#",
                            "SELECT max(Numero) as cont from ContrattiTestata where Id < 0"}) {
        SCOPED_TRACE(sql);
        auto q = open(sql);
        ASSERT_EQ(q->recordCount(), 1);
        EXPECT_TRUE(q->fields(0).isNull());
        EXPECT_EQ(q->fields(0).asFloat(), 0.0);
        EXPECT_EQ(q->fields(0).asInteger(), 0);
    }
}

// A joined UPDATE must change the table named in SET, whether it stands first or second in the
// join. The returned count is checked as well as the rows, because a wrong join condition could
// reach too many rows with a plausible value.
TEST_F(JetDataset, JoinedUpdatesChangeTheTableNamedBySet) {
    db::Query q(&conn);
    q.sql.add("UPDATE Clienti INNER JOIN ClientiCategoria ON Clienti.Categoria_ID = ClientiCategoria.ID SET "
              "Clienti.ColoreCategoria = null");
    // The condition is added as a second piece of the SQL text, and both must run as one
    // statement. Customers 1 and 3 are in category 1, hence 2 rows. Had the WHERE been lost,
    // customer 2 would also lose the colour 65280.
    q.sql.add(" WHERE Clienti.Categoria_ID = 1");
    EXPECT_EQ(q.execSQL(), 2);
    EXPECT_EQ(column(*open("SELECT * FROM Clienti order by Id"), "ColoreCategoria"),
              (std::vector<std::string>{"", "65280", ""}));

    // setText replaces the earlier pieces, where add would append to them. Here the target is the
    // second table of the join: the single FatturaContiRighe row links invoice 1 to total 1, so
    // one row changes and total 2 stays true.
    q.sql.setText("UPDATE FatturaContiRighe INNER JOIN TotaliCo ON FatturaContiRighe.Conto_ID = TotaliCo.ID SET "
                  "TotaliCo.Fatturato = False where FatturaContiRighe.Fattura_ID = 1");
    EXPECT_EQ(q.execSQL(), 1);
    auto t = open("SELECT * FROM TotaliCo order by ID");
    EXPECT_FALSE(t->fieldByName("Fatturato").asBoolean());
    t->next();
    EXPECT_TRUE(t->fieldByName("Fatturato").asBoolean());

    // The new value comes from the joined table. Invoices 1 and 3 belong to customer 1 and take
    // "Rossi Mario"; invoice 2 keeps its null, which column() shows as an empty text.
    q.sql.setText("UPDATE fattura INNER JOIN Clienti ON fattura.Cliente_ID = Clienti.Id SET fattura.Cliente = "
                  "[Clienti].[NominativoDocumenti] where Clienti.Id=1");
    EXPECT_EQ(q.execSQL(), 2);
    EXPECT_EQ(column(*open("SELECT * FROM fattura order by ID"), "Cliente"),
              (std::vector<std::string>{"Rossi Mario", "", "Rossi Mario"}));
}

// The two seeded payments belong to invoices 1 and 3. One goes through the connection with the
// star, the other through a query without it, and both ways must report the number of rows
// deleted.
TEST_F(JetDataset, DeleteWithAndWithoutStar) {
    EXPECT_EQ(conn.execute("delete * FROM finanzia where Fattura_ID = 1"), 1);
    db::Query q(&conn);
    q.sql.add("delete from finanzia where Fattura_ID = 3");
    EXPECT_EQ(q.execSQL(), 1);
    EXPECT_EQ(one("SELECT count(Id) as n from finanzia"), "0");
}

TEST_F(JetDataset, IdentityAfterAPostAndAfterAnInsert) {
    // The statement shows one row of three, yet the appended row must be numbered from the whole
    // table: keys 1 to 3 are taken, so the new one is 4.
    auto q = open("select top 1 * from Clienti");
    q->append();
    q->fieldByName("NominativoVisualizzato").setAsString("Nuovo");
    q->post();
    // The key must be readable from the posted row itself, without reopening. It is kept in a
    // variable because the same query object is then closed and reused for @@IDENTITY, which has
    // to agree with it.
    const int key = q->fieldByName("Id").asInteger();
    EXPECT_EQ(key, 4);
    q->close();
    q->sql.setText("SELECT @@IDENTITY as ID;");
    q->open();
    EXPECT_EQ(q->fieldByName("ID").asInteger(), key);

    // The identity follows the latest insert on the connection, whatever the table: Personale
    // already has keys 1 and 2, so the answer moves from 4 to 3.
    conn.execute("insert into Personale (Personale, Cognome) VALUES('P3', 'Gialli')");
    EXPECT_EQ(one("SELECT @@IDENTITY as ID;"), "3");
}

// Dates are read differently in the two places. The statement's literals are month first, so
// #3/1/2024# is 1 March; the filter's are day first, so #06/03/2024# is 6 March and finds invoice
// 3. Read month first, that filter would mean 3 June and find nothing.
TEST_F(JetDataset, ClientFilterOnAJetStatement) {
    auto q = open("SELECT * FROM fattura WHERE Data >= #3/1/2024# AND Data <= #3/31/2024 23.59.59#");
    ASSERT_EQ(q->recordCount(), 3);
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"Data >= #05/03/2024# and Data <= #05/03/2024 23.59.59#", {"1", "2"}},
        {"Data >= #06/03/2024# and Data <= #06/03/2024 23.59.59#", {"3"}},
        {"FattNota = false", {"1", "2"}},
        {"ScissionePagamenti = 0", {"1", "3"}},
        {"FattNota = true and Data >= #06/03/2024#", {"3"}},
    };
    for (const auto& [filter, nums] : cases) {
        SCOPED_TRACE(filter);
        // A new filter replaces the one before and is applied to all three fetched rows. The third
        // case shows it: after a filter that left just invoice 3, "FattNota = false" must bring
        // back 1 and 2.
        q->setFilter(filter);
        q->setFiltered(true);
        EXPECT_EQ(column(*q, "Num"), nums);
    }
}

TEST_F(JetDataset, YesNoAndPrefixFiltersOnFoldedText) {
    auto q = open("SELECT * FROM Clienti order by Id");
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"Annullato = false", {"1", "2"}},
        {"Annullato = 0", {"1", "2"}},
        {"Annullato = true", {"3"}},
        {"Nome like 'ro*'", {"1", "2"}},
        {"Nome like 'ROS*'", {"1", "2"}},
        {"Nome like 'rose'", {"2"}},
        {"NominativoVisualizzato like '*citta*'", {"2"}},
    };
    // There is no setFiltered call here, so the expected rows require setFilter alone to put the
    // filter into effect. The like patterns use * as wildcard and ignore case and accents: 'rose'
    // finds Rosé, and 'ROS*' finds Rossana too.
    for (const auto& [filter, ids] : cases) {
        SCOPED_TRACE(filter);
        q->setFilter(filter);
        EXPECT_EQ(column(*q, "Id"), ids);
    }
}

TEST_F(JetDataset, SortTogglesOnAccentedText) {
    // The condition lets all three customers through and the statement has no ORDER BY, so the
    // order seen comes from setSort. Accents are folded: Àlfa, Città, ROSSI gives 3, 2, 1. A byte
    // comparison would put À after the plain letters and give 2, 1, 3. Sorting ascending a second
    // time checks that the descending sort left nothing behind.
    auto q = open("SELECT * FROM Clienti where Annullato = false or Annullato = true");
    q->setSort("NominativoVisualizzato ASC");
    EXPECT_EQ(column(*q, "Id"), (std::vector<std::string>{"3", "2", "1"}));
    q->setSort("NominativoVisualizzato DESC");
    EXPECT_EQ(column(*q, "Id"), (std::vector<std::string>{"1", "2", "3"}));
    q->setSort("NominativoVisualizzato ASC");
    EXPECT_EQ(column(*q, "Id"), (std::vector<std::string>{"3", "2", "1"}));
}

// Text given to a date field is read day first, so "05/03/2024" is stored as 5 March. It must end
// up in the same stored form as a date written by a literal, or the range below would find row 7
// and not row 8.
TEST_F(JetDataset, DateTypedAsTextIsFoundByADateLiteral) {
    auto q = open("select top 1 * from PreventiTestata");
    q->append();
    q->fieldByName("Numero").setAsString("8");
    q->fieldByName("Data").setAsString("05/03/2024");
    q->post();
    auto r = open("SELECT * FROM PreventiTestata where Data >= #3/5/2024# and Data <= #3/5/2024 23.59.59# order "
                  "by Numero");
    EXPECT_EQ(column(*r, "Numero"), (std::vector<std::string>{"7", "8"}));
    // column() has already walked r to eof, so this read relies on the last row still being
    // current there. The value is the text typed above, back in the same form.
    EXPECT_EQ(r->fieldByName("Data").asString(), "05/03/2024");
    // #5/3/2024# is 3 May in a statement. A count of 0 shows that the typed text was not stored
    // with day and month exchanged.
    EXPECT_EQ(one("SELECT count(Id) as n FROM PreventiTestata where Data = #5/3/2024#"), "0");
}

}  // namespace
