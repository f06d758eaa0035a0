#pragma once
// A fresh archive on an open connection, with helpers to add rows and read one value back.
#include <gtest/gtest.h>

#include <string>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "support/archive_fixture.h"

namespace salestest {

class InvoiceArchive : public ::testing::Test {
protected:
    void SetUp() override {
        connection.connectionString = archive.connectionString();
        connection.open();
    }
    long long insert(const std::string& sql) {
        connection.execute(sql);
        return connection.lastInsertId();
    }
    // The first column of the first row as text ("" for none or null).
    std::string scalar(const std::string& sql) {
        db::Query q(&connection);
        q.sql.setText(sql);
        q.open();
        return q.isEmpty() || q.fields(0).isNull() ? "" : q.fields(0).asString();
    }
    // Every column of the first row as text, joined with "|" (Yes/No as True/False, dates dd/mm/yyyy).
    std::string row(const std::string& sql) {
        db::Query q(&connection);
        q.sql.setText(sql);
        q.open();
        if (q.isEmpty()) return "(none)";
        std::string s;
        for (int i = 0; i < q.fieldCount(); ++i) s += (i ? "|" : "") + q.fields(i).asString();
        return s;
    }
    double number(const std::string& sql) {
        db::Query q(&connection);
        q.sql.setText(sql);
        q.open();
        return q.isEmpty() ? -1 : q.fields(0).asFloat();
    }

    testing_support::ArchiveFixture archive;
    db::Connection connection;
};

}  // namespace salestest
