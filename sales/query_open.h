#pragma once
// A query of the sales rules, opened on a statement they compose from numbers and quoted texts.
#include <memory>
#include <string>

#include "platform/db/query.h"

namespace sales {

inline std::unique_ptr<db::Query> apriQuery(db::Connection& c, const std::string& sql) {
    auto q = std::make_unique<db::Query>(&c);
    q->sql.setText(sql);
    q->open();
    return q;
}

}  // namespace sales
