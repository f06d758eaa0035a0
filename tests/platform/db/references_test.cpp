/*
 * Checks the rules for rows that refer to a deleted row: the delete is refused with a message, or
 * the referring columns are cleared. Rules are declared on a schema registry and reach an archive
 * file when it is created or upgraded; they then act on plain SQL and on deletes through a query
 * alike. Tests on an archive start from a new file, change or delete rows and compare what remains
 * as text, closing the connection before an upgrade and opening it again after. The last test
 * needs no archive and checks which declarations are rejected.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"

namespace {

namespace fs = std::filesystem;
using db::TableDef;

// Customers grouped in categories; invoices and appointments name the customer; a category may have a parent.
db::SchemaRegistry shop() {
    db::SchemaRegistry s;
    s.add(TableDef("Categorie").counter("Id").text("Descrizione").longInt("Padre_ID"));
    s.add(TableDef("Clienti").counter("ID").text("Nome").longInt("Categoria_ID").text("Categoria").longInt("Colore"));
    s.add(TableDef("Fatture").counter("Id").longInt("Cliente_ID").text("Cliente"));
    s.add(TableDef("Appuntamenti").counter("Id").longInt("Cliente_ID"));
    s.refuseDelete("Fatture", "Cliente_ID", "Clienti", "fatture");
    s.refuseDelete("Appuntamenti", "Cliente_ID", "Clienti", "appuntamenti");
    // Categoria and Colore are tied to the link and cleared together with Categoria_ID; otherwise
    // a customer would keep the name of a deleted category.
    s.clearOnDelete("Clienti", "Categoria_ID", "Categorie", {"Categoria", "Colore"});
    s.clearOnDelete("Categorie", "Padre_ID", "Categorie");
    return s;
}

class References : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so it needs a writable buffer, and each test gets a
        // folder of its own.
        std::string templ = (fs::temp_directory_path() / "references-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
        path = (dir / "archivio.mdb").string();
    }
    void TearDown() override {
        conn.close();
        fs::remove_all(dir);
    }

    void open(const db::SchemaRegistry& schema) {
        db::createArchive(path, schema);
        connect();
    }
    void connect() {
        conn.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path;
        conn.open();
    }
    // Two categories (the second under the first), customers Rossi and Bianchi in the first, Verdi in the second;
    // an invoice and an appointment of Rossi.
    void fill() {
        // The order matters: the counters of a new archive start at 1, and the later rows name the
        // earlier ones by those numbers. Call this once, right after open.
        for (const char* sql : {
                 "INSERT INTO Categorie (Descrizione, Padre_ID) VALUES ('Privati', NULL), ('Famiglie', 1)",
                 "INSERT INTO Clienti (Nome, Categoria_ID, Categoria, Colore) VALUES ('Rossi', 1, 'Privati', 255), "
                 "('Bianchi', 1, 'Privati', 255), ('Verdi', 2, 'Famiglie', 0)",
                 "INSERT INTO Fatture (Cliente_ID, Cliente) VALUES (1, 'Rossi')",
                 "INSERT INTO Appuntamenti (Cliente_ID) VALUES (1)"})
            conn.execute(sql);
    }
    // Puts a whole result in one string to compare: rows parted by a line break, columns by |,
    // null as -. Null thus differs from zero and from empty text: a cleared customer reads
    // Rossi|-|-|-, while an untouched colour 0 reads 0. No rows give an empty string.
    std::string rows(const std::string& sql) {
        db::Query q(&conn);
        q.sql.setText(sql);
        q.open();
        std::string out;
        for (q.first(); !q.eof(); q.next()) {
            if (!out.empty()) out += "\n";
            for (int i = 0; i < q.fieldCount(); ++i)
                out += (i ? "|" : "") + (q.fields(i).isNull() ? std::string("-") : q.fields(i).asString());
        }
        return out;
    }
    // The message of the error a statement fails with; empty when it runs.
    std::string failure(const std::string& sql) {
        try {
            conn.execute(sql);
        } catch (const db::DatabaseError& e) {
            return e.what();
        }
        return {};
    }

    fs::path dir;
    std::string path;
    db::Connection conn;
};

TEST_F(References, ARowStillReferredToIsNotDeletedAndTheMessageSaysByWhat) {
    open(shop());
    fill();
    // Rossi has both an invoice and an appointment, but the message names one kind at a time;
    // appointments come up once the invoices are gone.
    EXPECT_EQ(failure("DELETE FROM Clienti WHERE ID = 1"),
              "Impossibile eliminare: ci sono ancora fatture che vi fanno riferimento (Fatture.Cliente_ID).");
    EXPECT_EQ(rows("SELECT Nome FROM Clienti ORDER BY ID"), "Rossi\nBianchi\nVerdi");

    conn.execute("DELETE FROM Fatture");
    EXPECT_EQ(failure("DELETE FROM Clienti WHERE ID = 1"),
              "Impossibile eliminare: ci sono ancora appuntamenti che vi fanno riferimento "
              "(Appuntamenti.Cliente_ID).");
    conn.execute("DELETE FROM Appuntamenti");
    EXPECT_EQ(failure("DELETE FROM Clienti WHERE ID = 1"), "");
    EXPECT_EQ(rows("SELECT Nome FROM Clienti ORDER BY ID"), "Bianchi\nVerdi");
}

TEST_F(References, DeletingAGroupClearsTheRowsThatNamedIt) {
    open(shop());
    fill();
    conn.execute("DELETE FROM Categorie WHERE Id = 1");
    // Both customers of category 1 lose the link and the two columns tied to it; Verdi, in
    // category 2, keeps them. Famiglie loses its parent but is not deleted with it.
    EXPECT_EQ(rows("SELECT Nome, Categoria_ID, Categoria, Colore FROM Clienti ORDER BY ID"),
              "Rossi|-|-|-\nBianchi|-|-|-\nVerdi|2|Famiglie|0");
    EXPECT_EQ(rows("SELECT Descrizione, Padre_ID FROM Categorie"), "Famiglie|-");
}

TEST_F(References, OneStatementDeletingSeveralRowsIsAllOrNothing) {
    open(shop());
    fill();
    // Rossi and Bianchi could go, Verdi cannot: none goes.
    conn.execute("DELETE FROM Fatture");
    conn.execute("DELETE FROM Appuntamenti");
    conn.execute("INSERT INTO Fatture (Cliente_ID) VALUES (3)");
    EXPECT_NE(failure("DELETE FROM Clienti"), "");
    EXPECT_EQ(rows("SELECT count(*) FROM Clienti"), "3");

    // A refused delete of a group clears nothing either.
    db::SchemaRegistry s = shop();
    s.add(TableDef("Listini").counter("Id").longInt("Categoria_ID"));
    s.refuseDelete("Listini", "Categoria_ID", "Categorie", "listini");
    conn.close();
    db::upgradeArchive(path, s);
    connect();
    // Category 1 is now under both kinds of rule: Clienti would be cleared, Listini refuses.
    // Nothing cleared on the way may outlast the refusal, so Rossi still reads 1|Privati.
    conn.execute("INSERT INTO Listini (Categoria_ID) VALUES (1)");
    EXPECT_EQ(failure("DELETE FROM Categorie WHERE Id = 1"),
              "Impossibile eliminare: ci sono ancora listini che vi fanno riferimento (Listini.Categoria_ID).");
    EXPECT_EQ(rows("SELECT Categoria_ID, Categoria FROM Clienti WHERE ID = 1"), "1|Privati");
}

TEST_F(References, AQueryDeletingItsCurrentRowIsRefusedAndKeepsIt) {
    open(shop());
    fill();
    db::Query clienti(&conn);
    clienti.sql.setText("select * from Clienti order by Nome");
    clienti.open();
    ASSERT_TRUE(clienti.locate("Nome", db::Value("Rossi")));
    // The refusal also has to leave the query as it was: Rossi is still current and still counted
    // among the three. Bianchi, named by no row, can then be deleted.
    EXPECT_THROW(clienti.deleteRecord(), db::DatabaseError);
    EXPECT_EQ(clienti.fieldByName("Nome").asString(), "Rossi");
    EXPECT_EQ(clienti.recordCount(), 3);
    ASSERT_TRUE(clienti.locate("Nome", db::Value("Bianchi")));
    clienti.deleteRecord();
    EXPECT_EQ(rows("SELECT Nome FROM Clienti ORDER BY ID"), "Rossi\nVerdi");
}

TEST_F(References, KeyZeroOrNullRefersToNothing) {
    open(shop());
    conn.execute("INSERT INTO Clienti (Nome) VALUES ('Rossi')");
    // A zero key is accepted although no customer 0 exists, which a strict foreign key would
    // refuse; neither row stops the delete.
    conn.execute("INSERT INTO Fatture (Cliente_ID) VALUES (0), (NULL)");
    EXPECT_EQ(failure("DELETE FROM Clienti"), "");
}

TEST_F(References, AnUpgradePutsTheReferencesAsDeclaredNow) {
    db::SchemaRegistry before;
    before.add(TableDef("Categorie").counter("Id").text("Descrizione"));
    before.add(TableDef("Clienti").counter("ID").longInt("Categoria_ID"));
    open(before);
    conn.execute("INSERT INTO Categorie (Descrizione) VALUES ('Privati'), ('Aziende')");
    conn.execute("INSERT INTO Clienti (Categoria_ID) VALUES (1), (2)");
    conn.close();

    // Declared later: the upgrade brings the reference to the archive.
    db::SchemaRegistry clearing = before;
    clearing.clearOnDelete("Clienti", "Categoria_ID", "Categorie");
    db::upgradeArchive(path, clearing);
    connect();
    conn.execute("DELETE FROM Categorie WHERE Id = 1");
    EXPECT_EQ(rows("SELECT Categoria_ID FROM Clienti ORDER BY ID"), "-\n2");
    conn.close();

    // Changed: the old rule goes.
    db::SchemaRegistry refusing = before;
    refusing.refuseDelete("Clienti", "Categoria_ID", "Categorie", "clienti");
    EXPECT_NE(refusing.version(), clearing.version());
    db::upgradeArchive(path, refusing);
    connect();
    // The refused delete keeps category 2 and the link of the second customer, which the last step
    // needs: there the same delete works with no rule left, although a row still names category 2.
    EXPECT_NE(failure("DELETE FROM Categorie WHERE Id = 2"), "");
    EXPECT_EQ(rows("SELECT Categoria_ID FROM Clienti ORDER BY ID"), "-\n2");
    conn.close();

    // Dropped from the declarations: nothing kept.
    db::upgradeArchive(path, before);
    connect();
    EXPECT_EQ(failure("DELETE FROM Categorie WHERE Id = 2"), "");
}

TEST_F(References, AnArchiveInStepIsNotWrittenByAnUpgrade) {
    open(shop());
    conn.close();
    const auto bytes = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    db::upgradeArchive(path, shop());
    // Compared with == inside EXPECT_TRUE, so a failure does not print the whole file. The
    // connection was closed before the first reading, so a difference would come from the upgrade.
    EXPECT_TRUE(bytes() == before);
}

TEST_F(References, AReferenceToATableNotInTheArchiveIsLeftOut) {
    db::SchemaRegistry s;
    s.add(TableDef("Fatture").counter("Id").longInt("Cliente_ID").longInt("Banca_ID"));
    s.add(TableDef("Banche").text("Sigla"));  // no counter, no key named
    s.refuseDelete("Fatture", "Cliente_ID", "Clienti", "fatture");
    s.refuseDelete("Fatture", "Banca_ID", "Banche", "fatture");
    s.refuseDelete("Fatture", "Id", "Banche", "fatture", "Nessuna");
    // Three ways to have no target: Clienti is not declared, Banche has no counter to serve as the
    // default key, and Nessuna is not a column of Banche. Such rules are accepted and the archive
    // is still created.
    ASSERT_EQ(s.unresolvedReferences().size(), 3u);
    EXPECT_EQ(s.unresolvedReferences()[0]->target, "Clienti");
    EXPECT_NO_THROW(open(s));
    // Once Clienti is declared its reference resolves, and with no key named the target column is
    // the counter, ID. The two to Banche stay unresolved.
    s.add(TableDef("Clienti").counter("ID"));
    EXPECT_EQ(s.unresolvedReferences().size(), 2u);
    EXPECT_EQ(s.targetColumnOf(s.references()[0]), "ID");
}

TEST(ReferenceDeclarations, MalformedOnesAreRefused) {
    const auto base = [] {
        db::SchemaRegistry s;
        s.add(TableDef("Clienti").counter("ID").longInt("Categoria_ID").yesNo("Annullato").text("Nome").notNull());
        s.add(TableDef("Categorie").counter("Id"));
        return s;
    };
    using Declare = void (*)(db::SchemaRegistry&);
    // In order: unknown table, unknown column, empty target, an extra column that is unknown, one
    // that is yes/no, one that may not be null, a yes/no reference column, a refusal without words
    // for its message, a refusal with columns to clear, and a second rule for a column that has
    // one.
    const Declare cases[] = {
        [](db::SchemaRegistry& s) { s.clearOnDelete("Fornitori", "Categoria_ID", "Categorie"); },
        [](db::SchemaRegistry& s) { s.clearOnDelete("Clienti", "Gruppo_ID", "Categorie"); },
        [](db::SchemaRegistry& s) { s.clearOnDelete("Clienti", "Categoria_ID", ""); },
        [](db::SchemaRegistry& s) { s.clearOnDelete("Clienti", "Categoria_ID", "Categorie", {"Colore"}); },
        [](db::SchemaRegistry& s) { s.clearOnDelete("Clienti", "Categoria_ID", "Categorie", {"Annullato"}); },
        [](db::SchemaRegistry& s) { s.clearOnDelete("Clienti", "Categoria_ID", "Categorie", {"Nome"}); },
        [](db::SchemaRegistry& s) { s.clearOnDelete("Clienti", "Annullato", "Categorie"); },
        [](db::SchemaRegistry& s) { s.refuseDelete("Clienti", "Categoria_ID", "Categorie", ""); },
        [](db::SchemaRegistry& s) {
            s.addReference({"Clienti", "Categoria_ID", "Categorie", "", db::OnDelete::Refuse, {"Nome"}, "clienti"});
        },
        [](db::SchemaRegistry& s) {
            // The second call names the same table and column in another case, and must count as
            // the same reference.
            s.clearOnDelete("Clienti", "Categoria_ID", "Categorie");
            s.refuseDelete("clienti", "categoria_id", "Categorie", "clienti");
        },
    };
    for (const Declare declare : cases) {
        db::SchemaRegistry s = base();
        EXPECT_THROW(declare(s), std::invalid_argument);
    }
    db::SchemaRegistry s = base();
    s.clearOnDelete("clienti", "categoria_id", "Categorie");
    EXPECT_EQ(s.references()[0].table, "Clienti");  // the declared spelling
    EXPECT_EQ(s.references()[0].column, "Categoria_ID");
}

}  // namespace
