#pragma once
// A fresh main archive with its connection open, for the accounting rules that read and write it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "support/archive_fixture.h"

class AccountingArchive : public ::testing::Test {
protected:
    AccountingArchive() {
        connection.connectionString = archive.connectionString();
        connection.open();
    }
    void exec(const std::string& jet) { connection.execute(jet); }
    // One column of every row of a statement, as text.
    std::vector<std::string> column(const std::string& sql, const std::string& field) {
        db::Query q(&connection);
        q.sql.setText(sql);
        q.open();
        std::vector<std::string> out;
        for (; !q.eof(); q.next()) out.push_back(q.fieldByName(field).asString());
        return out;
    }
    std::string scalar(const std::string& sql, const std::string& field) {
        const std::vector<std::string> values = column(sql, field);
        return values.empty() ? "<none>" : values.front();
    }

    testing_support::ArchiveFixture archive;
    db::Connection connection;
};
