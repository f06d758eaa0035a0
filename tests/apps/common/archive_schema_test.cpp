#include <gtest/gtest.h>

#include "apps/common/archive_schema.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/reference_data.h"
#include "platform/db/schema.h"
#include "support/archive_fixture.h"

namespace {

int countRows(db::Connection& c, const std::string& sql) {
    db::Query q(&c);
    q.sql.add(sql);
    q.open();
    return q.recordCount();
}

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
    EXPECT_GT(main.references().size(), 100u);
    for (const db::ReferenceDef* r : main.unresolvedReferences())
        ADD_FAILURE() << r->table << "." << r->column << " refers to " << r->target << " " << r->targetColumn;
}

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
        db::Connection c;
        c.connectionString = archive.connectionString();
        c.open();
        c.execute("insert into Bank (Banca) values ('Banca di prova')");
    }
    db::SchemaRegistry main;
    apps::declareMainArchive(main);
    db::upgradeArchive(archive.archivePath(), main);
    db::upgradeArchive(archive.archivePath(), main);
    db::Connection c;
    c.connectionString = archive.connectionString();
    c.open();
    EXPECT_EQ(countRows(c, "select * from Bank where Banca = 'BANCA DI PROVA'"), 1);
}

}  // namespace
