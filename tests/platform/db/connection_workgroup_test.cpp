// Which accounts open an archive whose connection string names a workgroup file, present or missing.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/fixture.h"
#include "platform/db/workgroup.h"

namespace {

TEST(ConnectionWorkgroup, TheDefaultAccountNeedsNoFileButAFileThatExistsAlwaysDecides) {
    dbtest::TempPath archive(".mdb");
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(archive.path.c_str(), &h), SQLITE_OK);
    dbtest::exec(h, "CREATE TABLE t (a)");  // an empty file is no archive
    sqlite3_close(h);
    dbtest::TempPath workgroup(".mdw");

    struct Case {
        const char* user;
        const char* password;
        bool fileExists;
        bool opens;
    };
    const Case cases[] = {
        {"Admin", "", false, true},    // Jet's default account, no workgroup file installed
        {"admin", "", false, true},    // user names compare as Jet compares them
        {"Admin", "x", false, false},  // a password without a file to check it against
        {"ufficio", "", false, false},
        {"Admin", "", true, false},    // the file exists and does not list the default account
        {"ufficio", "segreta", true, true},
        {"ufficio", "Segreta", true, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(workgroup.path);
        if (c.fileExists) db::setWorkgroupAccount(workgroup.path, "ufficio", "segreta");
        db::Connection conn;
        conn.connectionString = std::string("Provider=Microsoft.Jet.OLEDB.4.0;User ID=") + c.user +
                                ";Data Source=" + archive.path + ";Password=" + c.password +
                                ";Jet OLEDB:System database=" + workgroup.path;
        try {
            conn.open();
        } catch (const db::DatabaseError&) {
        }
        EXPECT_EQ(conn.connected(), c.opens) << c.user << "/" << c.password << " file " << c.fileExists;
    }
}

}  // namespace
