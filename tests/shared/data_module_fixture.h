#pragma once
// The data module on a fresh archive, created as the program creates it, with its connection open.
#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "shared/Tform_DB.h"
#include "support/archive_fixture.h"

class DataModuleTest : public ::testing::Test {
protected:
    DataModuleTest() {
        app.createForm(form_DB);
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
    }
    ~DataModuleTest() override { EXPECT_TRUE(backEnd.unmet().empty()); }

    testing_support::ArchiveFixture archive;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
};
