#include "shared/Tform_DB.h"

#include <gtest/gtest.h>

#include "data_module_fixture.h"

namespace {

TEST_F(DataModuleTest, EveryDesignStatementOpensOnAFreshArchive) {
    auto queries = form_DB->queries();
    ASSERT_EQ(queries.size(), 103u);
    for (db::Query* q : queries) {
        SCOPED_TRACE(q->name);
        EXPECT_FALSE(q->sql.empty());
        EXPECT_NO_THROW(q->open());
    }
}

}  // namespace
