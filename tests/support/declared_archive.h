#pragma once
// A new archive of some declared tables in a temporary folder, opened on a raw handle with the Jet functions, for
// the tests that check which statements the tables can answer.
#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/db/schema.h"

namespace testing_support {

class DeclaredArchive {
public:
    using Declare = void (*)(db::SchemaRegistry&);

    // The tables of one folder, and the tables of other folders that its statements join standing in with the
    // columns they read.
    explicit DeclaredArchive(Declare declare, std::vector<db::TableDef> standIns = {},
                             const std::string& fileName = "archivio.mdb");
    ~DeclaredArchive();
    DeclaredArchive(const DeclaredArchive&) = delete;
    DeclaredArchive& operator=(const DeclaredArchive&) = delete;

    const db::SchemaRegistry& schema() const { return schema_; }
    sqlite3* handle() const { return handle_; }

    // Empty when the statement prepares, else SQLite's message.
    std::string prepares(const std::string& sql) const;
    // The same for a Jet statement, translated first; a statement the translation refuses gives its reason.
    std::string preparesJet(const std::string& jet) const;
    // Empty when the statements run, else SQLite's message.
    std::string exec(const std::string& sql) const;
    // The first column of the first row, empty for none or NULL; throws when the statement does not prepare.
    std::string scalar(const std::string& sql) const;

    std::set<std::string> tableNames() const;
    // The columns of "select * from <table>", in order; throws when the table is missing.
    std::vector<std::string> columnNames(const std::string& table) const;

private:
    db::SchemaRegistry schema_;
    std::filesystem::path folder_;
    sqlite3* handle_ = nullptr;
};

}  // namespace testing_support
