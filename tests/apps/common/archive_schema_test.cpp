/*
 * Checks the whole archive as the applications declare it: the reference files fit the tables,
 * every reference points to a declared key, deletes respect those references, and new or upgraded
 * archives hold the right rows. The first two tests work on the declarations in memory. The others
 * open an archive on disk through a connection and look at the rows left after each statement,
 * each with a fresh archive so that keys start from 1 and nothing carries over.
 */
#include <gtest/gtest.h>

#include "apps/common/archive_schema.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/reference_data.h"
#include "platform/db/schema.h"
#include "support/archive_fixture.h"

namespace {

// Opens the query and takes its record count, so it accepts any select, not just a count(*).
int countRows(db::Connection& c, const std::string& sql) {
    db::Query q(&c);
    q.sql.add(sql);
    q.open();
    return q.recordCount();
}

// The main archive and the Pa one have separate registries and folders, and each set of files is
// loaded against its own tables. A row that does not fit makes the load throw, which fails the
// test.
TEST(ArchiveSchema, EveryReferenceFileFitsTheDeclaredTables) {
    db::SchemaRegistry main, pa;
    apps::declareMainArchive(main);
    apps::declarePaArchive(pa);
    EXPECT_NO_THROW(db::loadReferenceRows(main, TEST_SOURCE_DIR "/data/reference"));
    EXPECT_NO_THROW(db::loadReferenceRows(pa, TEST_SOURCE_DIR "/data/reference/archivioPa"));
}

TEST(ArchiveSchema, EveryReferenceNamesADeclaredKey) {
    db::SchemaRegistry main;
    apps::declareMainArchive(main);
    // Without this floor an empty list of references would pass the loop below with nothing
    // checked.
    EXPECT_GT(main.references().size(), 100u);
    // Each unresolved reference is reported as its own failure, so one run shows them all with
    // table, column and missing target.
    for (const db::ReferenceDef* r : main.unresolvedReferences())
        ADD_FAILURE() << r->table << "." << r->column << " refers to " << r->target << " " << r->targetColumn;
}

// A row named by another: deleting it is refused, or the other loses the reference.
TEST(ArchiveSchema, DeletesKeepTheReferencesTheFoldersDeclare) {
    struct Case {
        const char* parent;     // inserted first, key 1
        const char* child;      // naming it
        const char* remove;     // the delete
        const char* check;      // what is left of the child afterwards ("" when refused)
        const char* expected;
    };
    // The first group has an empty check and expects a refusal. In the second the delete goes
    // through and the child row survives with its link emptied: Nz turns a null into '-', so "--"
    // means that both the key and the value copied beside it, such as the category's name or
    // colour, were cleared.
    const Case cases[] = {
        {"insert into Clienti (Cognome) values ('Rossi')", "insert into fattura (Cliente_ID) values (1)",
         "delete from Clienti", "", ""},
        {"insert into Clienti (Cognome) values ('Rossi')", "insert into Calendario (Cliente_ID) values (1)",
         "delete from Clienti", "", ""},
        {"insert into Fornitor (Fornitore) values ('Marmi')", "insert into OrdiniTestata (Fornitore_ID) values (1)",
         "delete from Fornitor", "", ""},
        {"insert into prezziar (Descrizione) values ('Rose')", "insert into fattdett (Articolo_ID) values (1)",
         "delete from prezziar", "", ""},
        {"insert into prezziar (Descrizione) values ('Rose')", "insert into ContrattiRighe (Articolo_ID) values (1)",
         "delete from prezziar", "", ""},
        {"insert into prezziar (Descrizione) values ('Rose')", "insert into Movimenti (Articolo_ID) values (1)",
         "delete from prezziar", "", ""},
        {"insert into ModPagamento (Descrizione) values ('Rimessa')", "update opzioni set ModPagamento_Id = 1",
         "delete from ModPagamento", "", ""},
        {"insert into ModPagamento (Descrizione) values ('Rimessa')",
         "insert into FatturaScadenze (ModPagamento_Id) values (1)", "delete from ModPagamento", "", ""},
        {"insert into ContabilitaConti (Descrizione) values ('Merci')",
         "insert into finanzia (ContabilitaConti_ID) values (1)", "delete from ContabilitaConti", "", ""},
        {"insert into Bank (Banca) values ('Credito')", "insert into fattura (Banca_ID) values (1)",
         "delete from Bank", "", ""},
        {"insert into Personale (Personale) values ('Bianchi')",
         "insert into PersonaleCosti (Personale_ID) values (1)", "delete from Personale", "", ""},
        // Rows that only group or place others.
        {"insert into ClientiCategoria (Descrizione) values ('Privati')",
         "insert into Clienti (Categoria_ID, ColoreCategoria) values (1, 255)", "delete from ClientiCategoria",
         "select Nz(Categoria_ID, '-') & Nz(ColoreCategoria, '-') from Clienti", "--"},
        {"insert into ModPagamento (Descrizione) values ('Rimessa')", "insert into Clienti (Pagamento_ID) values (1)",
         "delete from ModPagamento", "select Nz(Pagamento_ID, '-') from Clienti", "-"},
        {"insert into PrezziarCategorie (Descrizione) values ('Fiori')",
         "insert into prezziar (categoria_id, categoria) values (1, 'Fiori')", "delete from PrezziarCategorie",
         "select Nz(categoria_id, '-') & Nz(categoria, '-') from prezziar", "--"},
        {"insert into Reparti (Descrizione) values ('Vivai')",
         "insert into prezziar (Reparto_id, Reparto) values (1, 'Vivai')", "delete from Reparti",
         "select Nz(Reparto_id, '-') & Nz(Reparto, '-') from prezziar", "--"},
        {"insert into ContabilitaConti (Descrizione) values ('Merci')",
         "insert into prezziar (ContabilitaContoFattureVendita_ID) values (1)", "delete from ContabilitaConti",
         "select Nz(ContabilitaContoFattureVendita_ID, '-') from prezziar", "-"},
        {"insert into AreeCimitero (Descrizione) values ('Campo 1')", "insert into Defunti (Area_Id) values (1)",
         "delete from AreeCimitero", "select Nz(Area_Id, '-') from Defunti", "-"},
        {"insert into CategoriePersonale (Descrizione) values ('Autisti')",
         "insert into Personale (CategoriaPersonale_ID) values (1)", "delete from CategoriePersonale",
         "select Nz(CategoriaPersonale_ID, '-') from Personale", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        // A new archive for every case, because the child statements name the parent by key 1.
        testing_support::ArchiveFixture archive;
        db::Connection conn;
        conn.connectionString = archive.connectionString();
        conn.open();
        conn.execute(c.parent);
        conn.execute(c.child);
        // Skips the 12 characters of "delete from " to leave the table name, so each delete in the
        // list must be written exactly that way, with nothing after the table.
        const std::string table = std::string(c.remove).substr(12);
        if (std::string(c.check).empty()) {
            EXPECT_THROW(conn.execute(c.remove), db::DatabaseError);
            // The parent is still there, alone: the refused delete changed nothing, and the table
            // held no reference rows to begin with.
            EXPECT_EQ(countRows(conn, "select * from " + table), 1);
        } else {
            conn.execute(c.remove);
            EXPECT_EQ(countRows(conn, "select * from " + table), 0);
            db::Query left(&conn);
            left.sql.add(c.check);
            left.open();
            EXPECT_EQ(left.fields(0).asString(), c.expected);
        }
    }
}

// Tables whose content may grow are checked against a minimum, as with the towns and the 22 rate.
// Those with a fixed size, the single-row settings and the twelve months, are checked exactly.
TEST(ArchiveSchema, NewArchiveHoldsTheReferenceRows) {
    testing_support::ArchiveFixture archive;
    db::Connection c;
    c.connectionString = archive.connectionString();
    c.open();
    EXPECT_GT(countRows(c, "select * from Comuni order by Comune"), 7000);
    EXPECT_EQ(countRows(c, "select * from Comuni where Comune = 'forli'"), 1);  // case and accents folded
    EXPECT_EQ(countRows(c, "select * from ditta"), 1);
    EXPECT_EQ(countRows(c, "select * from opzioni"), 1);
    EXPECT_EQ(countRows(c, "select * from ApplicazioneModuli"), 1);
    EXPECT_EQ(countRows(c, "select * from Mesi"), 12);
    EXPECT_GE(countRows(c, "select * from Iva where Iva = 22"), 1);
}

TEST(ArchiveSchema, UpgradeKeepsTheUsersRows) {
    testing_support::ArchiveFixture archive;
    {
        // The inner block closes this connection before the upgrade opens the same archive by its
        // path.
        db::Connection c;
        c.connectionString = archive.connectionString();
        c.open();
        c.execute("insert into Bank (Banca) values ('Banca di prova')");
    }
    db::SchemaRegistry main;
    apps::declareMainArchive(main);
    db::upgradeArchive(archive.archivePath(), main);
    // Run twice on purpose: upgrading an archive that is already up to date must change nothing.
    db::upgradeArchive(archive.archivePath(), main);
    db::Connection c;
    c.connectionString = archive.connectionString();
    c.open();
    // Exactly one row, so the user's bank was neither lost nor duplicated. The capitals find it
    // because text comparison ignores case.
    EXPECT_EQ(countRows(c, "select * from Bank where Banca = 'BANCA DI PROVA'"), 1);
}

}  // namespace
