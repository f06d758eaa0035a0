// Placeholder until the workgroup file is implemented.
#include "platform/db/workgroup.h"

#include "platform/db/errors.h"

namespace db {

void setWorkgroupAccount(const std::string&, const std::string&, const std::string&) {
    throw DatabaseError("workgroup file not implemented");
}

void verifyWorkgroupLogin(const std::string&, const std::string&, const std::string&) {
    throw DatabaseError("workgroup file not implemented");
}

}  // namespace db
