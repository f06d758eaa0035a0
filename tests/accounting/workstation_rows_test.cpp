// The work tables each workstation fills for its prints: whatever its name holds, a workstation replaces only its
// own rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/vat_books.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "support/archive_fixture.h"

namespace {

// Runs the two writers of per-workstation work tables on a fresh archive and reads the rows back
// over the same connection. The fixture opens the connection, and rows() turns a table into
// "name:amount" strings that are compared as a whole list. Each round seeds a row for another
// workstation beside the tested one, so a delete that misses its own row and one that reaches too
// far both change the list.
class WorkstationRows : public ::testing::Test {
protected:
    WorkstationRows() {
        c.connectionString = archive.connectionString();
        c.open();
    }
    // "NomeComputer:amount" of every row, in the order they were written.
    std::vector<std::string> rows(const std::string& table, const char* amount) {
        db::Query q(&c);
        q.sql.setText("select * from " + table + " order by rowid");
        q.open();
        std::vector<std::string> out;
        for (q.first(); !q.eof(); q.next())
            out.push_back(q.fieldByName("NomeComputer").asString() + ":" + q.fieldByName(amount).asString());
        return out;
    }
    // Declared before the connection, so it is built first and destroyed last: the connection
    // never outlives its archive.
    testing_support::ArchiveFixture archive;
    db::Connection c;
};

TEST_F(WorkstationRows, AHostileNameReplacesOnlyItsOwnRows) {
    for (const std::string name : {"PC' or '1'='1", "x'); delete from TempBilancio; --", "Sala d'attesa"}) {
        c.execute("delete from TempBilancio");
        c.execute("delete from TempContabilitaConto");
        for (const char* who : {"ALTRO", name.c_str()}) {
            c.execute("insert into TempBilancio (NomeComputer, TotaleImponibile) values (:n, 1)", {{"n", who}});
            c.execute("insert into TempContabilitaConto (NomeComputer, TotaleImponibile) values (:n, 1)", {{"n", who}});
        }
        accounting::ScriviBilancio(c, {{std::nullopt, 7}}, "Dal 01/01/2024 al 31/12/2024", name);
        EXPECT_EQ(rows("TempBilancio", "TotaleImponibile"), (std::vector<std::string>{"ALTRO:1", name + ":7"})) << name;
        // The seeded row of this workstation must go although no new row takes its place; ALTRO's
        // stays.
        accounting::ScriviSituazioneConto(c, 1, "01/01/2024", "31/12/2024", name);
        EXPECT_EQ(rows("TempContabilitaConto", "TotaleImponibile"), (std::vector<std::string>{"ALTRO:1"})) << name;
    }
}

}  // namespace
