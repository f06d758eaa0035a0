// The real program drawing its windows offscreen from a fresh program folder, and an invoice archive of an
// older build brought up to the current tables with its rows kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "billora_fixture.h"
#include "platform/os/process.h"

namespace {

namespace fs = std::filesystem;

// The program runs as a separate process from a copy, so its own folder holds nothing but the
// executable when the first form is drawn.
TEST(BilloraProcess, DrawsItsWindowsFromAFreshFolderWithoutOpeningAnArchive) {
    // mkdtemp replaces the six X in place, so this must be a writable array, not a pointer to a
    // literal.
    char pattern[] = "/tmp/billora-XXXXXX";
    const fs::path folder = mkdtemp(pattern);
    const std::string bin = TEST_PROGRAM_DIR;
    fs::copy_file(bin + "/Billora", folder / "Billora");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const char* form : {"Form1", "frmModifica_PA_Body", "frmGriglia_CessionarioCommittente"}) {
        SCOPED_TRACE(form);
        const std::string png = (folder / (std::string(form) + ".png")).string();
        ASSERT_EQ(os::runAndWait((folder / "Billora").string(), {"--screenshot", form, png}), 0);
        const std::string bytes = os::readBinaryFile(png);
        // The size is asserted before substr(1, 3), which throws on an empty string. A PNG starts
        // with a non-letter byte, so the letters are at 1 to 3.
        ASSERT_GT(bytes.size(), 1000u);
        EXPECT_EQ(bytes.substr(1, 3), "PNG");
    }
    EXPECT_FALSE(fs::exists(folder / "percorso.txt"));
    EXPECT_NE(os::runAndWait((folder / "Billora").string(), {"--screenshot", "frmNonEsiste", "x.png"}), 0);
    fs::remove_all(folder);
}

TEST_F(BilloraTest, AnOlderInvoiceArchiveGetsTheNewTablesAndColumnsAndKeepsItsRows) {
    const std::string path = folder() + "vecchio.mdb";
    db::SchemaRegistry vecchio;
    // The old table has two columns only, so Esportato and PA_FE_Body_DatiSAL below can come only
    // from upgradeArchive.
    vecchio.add(db::TableDef("PA_FE_Body").counter("Id").text("DatiGenerali_Numero"));
    db::createArchive(path, vecchio);
    sql("insert into PA_FE_Body (DatiGenerali_Numero) values ('17')", "vecchio.mdb");
    db::upgradeArchive(path, invoiceSchema());
    EXPECT_EQ(joined("select DatiGenerali_Numero from PA_FE_Body", "vecchio.mdb"), "17");
    // Null and false both count as not exported, whichever the added column gives an old row.
    EXPECT_EQ(joined("select count(*) from PA_FE_Body where Esportato is null or Esportato = false", "vecchio.mdb"), "1");
    EXPECT_EQ(joined("select Id from PA_FE_Body_DatiSAL", "vecchio.mdb"), "");
}

}  // namespace
